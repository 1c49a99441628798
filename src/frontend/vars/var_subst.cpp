// Variables as words: cp_varwl and the $ substitution of command words.
//
// A reference is a '$' whose character carries no quoting bit, followed by
// the longest run of letters, digits and "$-_<#?@.()[]&". Its value words
// replace it; the text before the '$' is joined to the first value word and
// the text after the reference to the last one, and scanning goes on in
// that text, so values themselves are never substituted again.
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Turns variables into words and replaces the $ references in command words. cp_dollar_subst
// passes each word to subst_word, which cuts out the references and has subst_reference look up
// their values; cp_var_value enters at that lookup directly. Values become words here, in a
// function that calls itself for list elements, so nested lists come out flat and an empty list
// adds no word. A failed lookup prints its message and travels up as false, which the entry points
// turn into a null list.
void subst_value_words(const var_record* v, Words* out)
{
    char buffer[64];
    switch (v->kind) {
    case CP_BOOL: out->push_back(v->value.integer ? "TRUE" : "FALSE"); break;
    case CP_INT:
        std::snprintf(buffer, sizeof buffer, "%d", v->value.integer);
        out->push_back(buffer);
        break;
    case CP_DOUBLE:
        // %G keeps six significant digits, so 1234567 becomes 1.23457E+06 and precision is lost on
        // the way through a word.
        std::snprintf(buffer, sizeof buffer, "%G", v->value.real);
        out->push_back(buffer);
        break;
    case CP_TEXT: {
        std::string text = v->value.text ? v->value.text : "";
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        out->push_back(text);
        break;
    }
    case CP_LIST:
        for (const var_record* element = v->value.list; element; element = element->next)
            subst_value_words(element, out);
        break;
    default: std::fprintf(stderr, "cp_varwl: Internal Error: bad variable type %d\n", v->kind); break;
    }
}

bool subst_is_reference_char(char c)
{
    // The cast keeps isalnum defined for characters with the high bit set.
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("$-_<#?@.()[]&", c);
}

var_record* subst_find_global(const char* name)
{
    for (var_record* v = cp_global_vars; v; v = v->next) {
        if (v->name && std::strcmp(v->name, name) == 0)
            return v;
    }
    return nullptr;
}

// Applies an index "i", "i-j" or "i-" (counting from 1) to the words.
Words subst_apply_index(const Words& words, const std::string& index)
{
    int count = static_cast<int>(words.size());
    int first = txt_leading_int(index.c_str());
    size_t dash = index.find('-');
    int last = first;
    // "2-" runs to the last word, and an index without a dash selects a single word.
    if (dash != std::string::npos)
        last = dash + 1 < index.size() ? txt_leading_int(index.c_str() + dash + 1) : count;
    Words out;
    if (last >= first) {
        // Positions outside the list are skipped without an error: for ( a b c ), "2-9" gives b c
        // and "7" gives nothing.
        for (int i = first; i <= last; i++) {
            if (i >= 1 && i <= count)
                out.push_back(words[static_cast<size_t>(i - 1)]);
        }
    } else {
        // A falling range returns the words backwards: "3-1" on ( a b c ) gives c b a.
        for (int i = first; i >= last; i--) {
            if (i >= 1 && i <= count)
                out.push_back(words[static_cast<size_t>(i - 1)]);
        }
    }
    return out;
}

bool subst_all_digits(const std::string& text)
{
    // The empty name must be refused here, since the loop would accept it.
    if (text.empty())
        return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// The words of one reference; false after the error message.
bool subst_reference(const std::string& rawReference, Words* out)
{
    std::string reference;
    // Clears the quoting bit, so that the name compares equal to the plain names in the variable
    // list.
    for (char c : rawReference)
        reference += static_cast<char>(c & 0x7f);
    // A '$' with no reference character behind it stands for itself.
    if (reference.empty()) {
        out->push_back("$");
        return true;
    }
    // "$$" gives the process number.
    if (reference == "$") {
        out->push_back(std::to_string(static_cast<long>(getpid())));
        return true;
    }
    // "$<" stands for a line of input split into words. A missing hook or a null line gives the
    // word EOF, and a blank line gives one empty word. Without a lexer the whole line becomes a
    // single word.
    if (reference == "<") {
        char* line = varScopeHooks.readCommandLine ? varScopeHooks.readCommandLine(512) : nullptr;
        if (!line) {
            out->push_back("EOF");
            return true;
        }
        WordListNode* lexed = varScopeHooks.lexText ? varScopeHooks.lexText(line) : nullptr;
        if (!varScopeHooks.lexText)
            out->push_back(line);
        mem_release(line);
        if (!lexed || !lexed->word) {
            if (varScopeHooks.lexText)
                out->push_back("");
        } else {
            Words words = wordlist_to_strings(lexed);
            out->insert(out->end(), words.begin(), words.end());
        }
        wordlist_free(lexed);
        return true;
    }
    if (reference[0] == '#' || reference[0] == '?') {
        std::string name = reference.substr(1);
        // Holds a record that cp_special_var built and that must be freed here. A global found in
        // the list stays out of it, because the list owns that record.
        var_record* made = nullptr;
        var_record* found = subst_find_global(name.c_str());
        if (!found)
            found = made = cp_special_var(name.c_str());
        if (reference[0] == '?') {
            // "$?name" answers 0 or 1 and so does not fail on an unknown name, unlike "$#name".
            out->push_back(found ? "1" : "0");
        } else if (!found) {
            std::fprintf(stderr, "Error: %s: no such variable.\n", name.c_str());
            return false;
        } else {
            // "$#name" is 0 for a boolean, the number of elements for a list, and 1 for other
            // kinds.
            int count = 1;
            if (found->kind == CP_BOOL) {
                count = 0;
            } else if (found->kind == CP_LIST) {
                count = 0;
                for (const var_record* e = found->value.list; e; e = e->next)
                    count++;
            }
            out->push_back(std::to_string(count));
        }
        cp_free_vars(made);
        return true;
    }

    std::string name = reference;
    std::string index;
    bool indexed = false;
    // "argv[2-3]" splits into the name argv and the index "2-3"; a missing closing bracket is
    // tolerated.
    size_t bracket = reference.find('[');
    if (bracket != std::string::npos) {
        name = reference.substr(0, bracket);
        index = reference.substr(bracket + 1);
        if (!index.empty() && index.back() == ']')
            index.pop_back();
        indexed = true;
    }
    // The order of the lookups sets the precedence: a global variable hides an argv element, a
    // special variable and an environment variable of the same name.
    if (var_record* global = subst_find_global(name.c_str())) {
        Words words;
        subst_value_words(global, &words);
        *out = indexed ? subst_apply_index(words, index) : words;
        return true;
    }
    // "$2" is short for the second element of argv. Past the end it adds no words and still
    // succeeds. Without an argv the search goes on below.
    if (subst_all_digits(name)) {
        if (var_record* argv = subst_find_global("argv")) {
            Words words;
            subst_value_words(argv, &words);
            Words element = subst_apply_index(words, name);
            out->insert(out->end(), element.begin(), element.end());
            return true;
        }
    }
    // For a name starting with '&' the brackets are passed along, so cp_special_var sees the whole
    // reference.
    if (var_record* special = cp_special_var(name[0] == '&' ? reference.c_str() : name.c_str())) {
        subst_value_words(special, out);
        cp_free_vars(special);
        return true;
    }
    if (const char* environment = std::getenv(name.c_str())) {
        out->push_back(environment);
        return true;
    }
    std::fprintf(stderr, "Error: %s: no such variable.\n", name.c_str());
    return false;
}

// Substitutes the references of one word into out; false when one failed.
bool subst_word(const std::string& word, Words* out)
{
    if (word.find('$') == std::string::npos) {
        out->push_back(word);
        return true;
    }
    std::string current;
    size_t i = 0;
    while (i < word.size()) {
        if (word[i] != '$') {
            current += word[i++];
            continue;
        }
        size_t end = i + 1;
        // The longest run is taken, and it includes the point: "$file.txt" looks up "file.txt",
        // while "$file/txt" looks up "file".
        while (end < word.size() && subst_is_reference_char(word[end]))
            end++;
        Words value;
        // Words already added to out stay there on failure, so the caller has to discard them, as
        // cp_dollar_subst does.
        if (!subst_reference(word.substr(i + 1, end - i - 1), &value))
            return false;
        for (size_t k = 0; k < value.size(); k++) {
            // Every further value word closes the one before it. With x = ( 1 2 ), "a$x/b" becomes
            // "a1" and "2/b".
            if (k > 0) {
                out->push_back(current);
                current.clear();
            }
            current += value[k];
        }
        i = end;
    }
    // Pushed even when empty, so a word whose reference has no value words stays as an empty word
    // and does not vanish.
    out->push_back(current);
    return true;
}

} // namespace

WordListNode* cp_varwl(const var_record* variable)
{
    Words words;
    subst_value_words(variable, &words);
    return wordlist_from_strings(words);
}

WordListNode* cp_var_value(const char* reference)
{
    Words words;
    if (!subst_reference(reference, &words))
        return nullptr;
    // Gives a successful lookup at least one word, so that an empty list does not look like the
    // null returned for an error.
    if (words.empty())
        words.push_back("");
    return wordlist_from_strings(words);
}

WordListNode* cp_dollar_subst(WordListNode* words)
{
    Words result;
    for (WordListNode* node = words; node; node = node->next) {
        if (!node->word)
            continue;
        if (!subst_word(node->word, &result)) {
            // The argument list is consumed on failure as well as on success; the caller must not
            // use or free it afterwards.
            wordlist_free(words);
            return nullptr;
        }
    }
    wordlist_free(words);
    return wordlist_from_strings(result);
}
