// History substitution, the history list and the history command.
//
// A reference is an unquoted '!' and the text after it: "!!" the previous
// line, "!-n" the n-th line before the previous one counted from it
// ("!-1" is the previous line), "!n" line n, "!?text?" the newest line
// holding text, "!prefix" the newest line beginning with prefix; then
// modifiers (":n", ":n-m", ":$", ":*", ":p", ":s/old/new/") select or
// change its words.
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

history_event* cp_history_first = nullptr;
history_event* cp_history_last = nullptr;
// One more than the number of entries held: it starts at 1 for an empty list, which is why
// cp_add_history compares it less 1 with the limit.
int cp_history_count = 1;
bool cp_history_did_subst = false;

namespace {

using Words = std::vector<std::string>;

// A list whose first word is null: the line is dropped.
WordListNode* history_failed()
{
    // The node goes back as allocated, so its null word and null next depend on mem_alloc giving
    // zeroed memory.
    return static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
}

const history_event* history_by_number(int number)
{
    for (const history_event* e = cp_history_last; e; e = e->previous) {
        if (e->number == number)
            return e;
    }
    return nullptr;
}

// Compares with the first word of each line alone, newest first: "pl" finds "plot a", but a prefix
// does not reach into the second word.
const history_event* history_by_prefix(const std::string& prefix)
{
    for (const history_event* e = cp_history_last; e; e = e->previous) {
        const char* first = e->words && e->words->word ? e->words->word : "";
        if (std::strncmp(first, prefix.c_str(), prefix.size()) == 0)
            return e;
    }
    return nullptr;
}

const history_event* history_by_content(const std::string& part)
{
    for (const history_event* e = cp_history_last; e; e = e->previous) {
        // Words are searched one at a time, so text that spans two words is not found.
        for (const WordListNode* w = e->words; w; w = w->next) {
            if (w->word && std::strstr(w->word, part.c_str()))
                return e;
        }
    }
    return nullptr;
}

bool history_is_modifier_start(char c)
{
    // The test of c comes first because strchr also finds the terminating null of the set, which
    // would make '\0' count as a modifier.
    return c && std::strchr(":^$*-%", c);
}

int history_read_number(const std::string& text, size_t* at)
{
    int value = 0;
    while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at])))
        value = value * 10 + (text[(*at)++] - '0');
    return value;
}

// Keeps words first..last (clamped to the words there are).
bool history_range(Words* words, int first, int last)
{
    // Words count from 0, the command itself. With four words, 1..9 is cut to 1..3 and 4..5 is an
    // error; a reversed range such as 2..1 leaves an empty list and still succeeds.
    int lastWord = static_cast<int>(words->size()) - 1;
    if (first > lastWord) {
        std::fprintf(stderr, "Error: bad event number %d\n", first);
        return false;
    }
    if (last > lastWord)
        last = lastWord;
    Words kept;
    for (int i = first; i <= last; i++)
        kept.push_back((*words)[static_cast<size_t>(i)]);
    *words = kept;
    return true;
}

// Applies the modifiers at the front of rest; what is left stays in rest.
bool history_modifiers(Words* words, std::string* rest)
{
    // Each pass works on the words the previous one left: on "a b c d", ":1-3:2" first keeps "b c
    // d" and then word 2 of these, "d".
    while (!rest->empty() && history_is_modifier_start((*rest)[0])) {
        // The colon may be left out before the characters history_is_modifier_start knows; digits,
        // 'p' and 's' need it, since without it they end the loop and stay in rest.
        size_t at = (*rest)[0] == ':' ? 1 : 0;
        if (at >= rest->size()) {
            rest->clear();
            break;
        }
        char c = (*rest)[at];
        int lastWord = static_cast<int>(words->size()) - 1;
        if (c == '$') {
            at++;
            if (!history_range(words, lastWord, lastWord))
                return false;
        } else if (c == '*') {
            at++;
            if (lastWord < 1) {
                std::fputs("Bad pattern specification.\n", stderr);
                return false;
            }
            history_range(words, 1, lastWord);
        } else if (c == '-') {
            at++;
            int m = lastWord;
            if (at < rest->size() && std::isdigit(static_cast<unsigned char>((*rest)[at])))
                m = history_read_number(*rest, &at);
            history_range(words, 0, m);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // On "print a b c", ":2" keeps "b", ":1-2" keeps "a b", and ":2*" and ":2-" both keep
            // "b c".
            int m = history_read_number(*rest, &at);
            int k = m;
            if (at < rest->size() && (*rest)[at] == '*') {
                at++;
                k = lastWord;
            } else if (at < rest->size() && (*rest)[at] == '-') {
                at++;
                k = lastWord;
                if (at < rest->size() && std::isdigit(static_cast<unsigned char>((*rest)[at])))
                    k = history_read_number(*rest, &at);
            }
            if (!history_range(words, m, k))
                return false;
        } else if (c == 'p') {
            // Prints the line instead of passing it on: false makes cp_history_subst return the
            // failed list. Modifiers after 'p' are not looked at.
            for (size_t i = 0; i < words->size(); i++)
                std::printf("%s%s", i ? " " : "", (*words)[i].c_str());
            std::printf("\n");
            return false;
        } else if (c == 's' && at + 1 < rest->size()) {
            // The character after 's' is the delimiter, so "s/a/b/" and "s^a^b^" work alike. The
            // last delimiter may be missing, and the new text then runs to the end.
            char delimiter = (*rest)[at + 1];
            size_t oldStart = at + 2;
            size_t oldEnd = rest->find(delimiter, oldStart);
            if (oldEnd == std::string::npos) {
                std::fputs("Bad substitute.\n", stderr);
                return false;
            }
            std::string oldText = rest->substr(oldStart, oldEnd - oldStart);
            size_t newEnd = rest->find(delimiter, oldEnd + 1);
            std::string newText = rest->substr(oldEnd + 1, newEnd == std::string::npos ? std::string::npos
                                                                                       : newEnd - oldEnd - 1);
            // Replaces one occurrence, in the first word that holds the old text. No match, or an
            // empty old text, leaves the words as they are without an error.
            for (std::string& w : *words) {
                size_t found = oldText.empty() ? std::string::npos : w.find(oldText);
                if (found != std::string::npos) {
                    w.replace(found, oldText.size(), newText);
                    break;
                }
            }
            // Text behind the closing delimiter is dropped with the rest, so a substitution is the
            // last modifier of a reference.
            rest->clear();
            return true;
        } else {
            std::fprintf(stderr, "Error: %s: bad modifier.\n", rest->c_str() + at);
            return false;
        }
        rest->erase(0, at);
    }
    return true;
}

// The words of one reference (the text after '!'); false when it failed.
bool history_event_words(const std::string& text, Words* out)
{
    // A '!' at the end of a word stands for itself: "a!" comes out as "a!".
    if (text.empty()) {
        out->push_back("!");
        return true;
    }
    const history_event* event = nullptr;
    std::string rest;
    if (text[0] == '!') {
        event = cp_history_last;
        if (!event) {
            std::fputs("0: event not found.\n", stderr);
            return false;
        }
        rest = text.substr(1);
    } else if (text[0] == '-' && text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[1]))) {
        size_t at = 1;
        int n = history_read_number(text, &at);
        int number = cp_event_number - 1 - n;
        event = history_by_number(number);
        if (!event) {
            std::fprintf(stderr, "%d: event not found.\n", number);
            return false;
        }
        rest = text.substr(at);
    } else if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        size_t at = 0;
        int number = history_read_number(text, &at);
        event = history_by_number(number);
        if (!event) {
            std::fprintf(stderr, "%d: event not found.\n", number);
            return false;
        }
        rest = text.substr(at);
    } else if (text[0] == '?') {
        // The closing '?' is optional. Without it the search text reaches to the end of the word
        // and the whole line found is used, with no modifiers.
        size_t close = text.find('?', 1);
        std::string part = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        if (part.empty()) {
            std::fputs("Bad pattern specification.\n", stderr);
            return false;
        }
        event = history_by_content(part);
        if (!event) {
            std::fprintf(stderr, "%s: event not found.\n", part.c_str());
            return false;
        }
        if (close == std::string::npos) {
            *out = wordlist_to_strings(event->words);
            return true;
        }
        rest = text.substr(close + 1);
    } else {
        size_t end = 0;
        while (end < text.size() && !history_is_modifier_start(text[end]))
            end++;
        std::string prefix = text.substr(0, end);
        // The prefix is empty when a modifier follows the '!' directly, which then refers to the
        // newest line: "!$" is its last word.
        event = prefix.empty() ? cp_history_last : history_by_prefix(prefix);
        if (!event) {
            if (prefix.empty())
                std::fputs("Event not found.\n", stderr);
            else
                std::fprintf(stderr, "%s: event not found.\n", prefix.c_str());
            return false;
        }
        rest = text.substr(end);
    }
    Words words = wordlist_to_strings(event->words);
    if (!history_modifiers(&words, &rest))
        return false;
    // Text that is no modifier is joined to the last word: after "run a", "!!x" gives "run ax".
    if (!rest.empty()) {
        if (words.empty())
            words.push_back(rest);
        else
            words.back() += rest;
    }
    *out = words;
    return true;
}

} // namespace

// Takes over list, which is freed here; the caller goes on with the returned list. One failed
// reference drops the whole line.
WordListNode* cp_history_subst(WordListNode* list)
{
    cp_history_did_subst = false;
    Words words = wordlist_to_strings(list);
    wordlist_free(list);
    // Turns the short form into a full reference: "^old^new" becomes "!!:s^old^new", where '^'
    // serves as the delimiter.
    if (!words.empty() && !words[0].empty() && words[0][0] == '^')
        words[0] = "!!:s" + words[0];
    Words result;
    for (const std::string& word : words) {
        size_t bang = word.find('!');
        if (bang == std::string::npos) {
            result.push_back(word);
            continue;
        }
        if (bang + 1 < word.size())
            cp_history_did_subst = true;
        Words expansion;
        if (!history_event_words(word.substr(bang + 1), &expansion))
            return history_failed();
        std::string before = word.substr(0, bang);
        // A reversed word range can leave no words; an empty one then gives the text before the
        // '!' a place. For "x!!" after "run a" the result is "xrun a".
        if (expansion.empty())
            expansion.push_back("");
        expansion[0] = before + expansion[0];
        result.insert(result.end(), expansion.begin(), expansion.end());
    }
    WordListNode* out = wordlist_from_strings(result);
    return out ? out : history_failed();
}

// Appends a copy of words, so the entry owns its list and frees it when dropped.
void cp_add_history(int number, const WordListNode* words)
{
    auto* event = static_cast<history_event*>(mem_alloc(sizeof(history_event)));
    event->number = number;
    event->words = wordlist_copy(words);
    event->previous = cp_history_last;
    if (cp_history_last)
        cp_history_last->next = event;
    else
        cp_history_first = event;
    cp_history_last = event;
    cp_history_count++;
    // With a limit of 3, the fourth line raises the count to 5; 4 exceeds 3, so the oldest entry
    // goes and the count is 4. The newest entry stays even with a limit of 0.
    while (cp_history_count - 1 > cp_history_limit && cp_history_first != cp_history_last) {
        history_event* oldest = cp_history_first;
        cp_history_first = oldest->next;
        cp_history_first->previous = nullptr;
        wordlist_free(oldest->words);
        mem_release(oldest);
        cp_history_count--;
    }
}

void com_history(WordListNode* words)
{
    bool reverse = false;
    if (words && words->word && std::strcmp(words->word, "-r") == 0) {
        reverse = true;
        words = words->next;
    }
    bool all = !words;
    int n = words ? std::atoi(words->word) : 0;
    // Lines are picked by number, both ends included: with cp_event_number 10 and an argument of
    // 3, numbers 6 to 9 are listed, in either direction.
    int from = cp_event_number - n - 1;
    int to = cp_event_number - 1;
    const history_event* e = reverse ? cp_history_last : cp_history_first;
    for (; e; e = reverse ? e->previous : e->next) {
        if (!all && (e->number < from || e->number > to))
            continue;
        std::printf("%d\t", e->number);
        wordlist_print(e->words, stdout);
        std::printf("\n");
    }
}
