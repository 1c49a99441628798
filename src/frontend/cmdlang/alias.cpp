// Aliases: their list, substitution and the alias and unalias commands.
//
// An alias replaces the first word of a command by its text. When the text
// holds history references they refer to the line being expanded (it was
// recorded just before), so "alias ll 'echo !:1 x'" makes "ll y" run
// "echo y x"; otherwise the command's arguments follow the text. A command
// whose first word begins with a backslash is not expanded.
#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

alias_record* cp_aliases = nullptr;

namespace {

using Words = std::vector<std::string>;

constexpr int ALIAS_EXPANSION_LIMIT = 20;

alias_record* alias_find(const char* name)
{
    for (alias_record* a = cp_aliases; a; a = a->next) {
        if (std::strcmp(a->name, name) == 0)
            return a;
    }
    return nullptr;
}

void alias_remove(alias_record* a)
{
    if (a->previous)
        a->previous->next = a->next;
    else
        cp_aliases = a->next;
    if (a->next)
        a->next->previous = a->previous;
    mem_release(a->name);
    wordlist_free(a->words);
    mem_release(a);
}

// Expands one command; false on an alias loop.
bool alias_expand_command(Words* command)
{
    if (command->empty())
        return true;
    std::string& first = (*command)[0];
    if (!first.empty() && first[0] == '\\') {
        first.erase(0, 1);
        return true;
    }
    for (int round = 0;; round++) {
        alias_record* alias = alias_find((*command)[0].c_str());
        if (!alias)
            return true;
        if (round >= ALIAS_EXPANSION_LIMIT) {
            std::fputs("Error: alias loop.\n", stderr);
            return false;
        }
        std::string expanded = (*command)[0];
        WordListNode* text = cp_history_subst(wordlist_copy(alias->words));
        bool referenced = cp_history_did_subst;
        cp_history_did_subst = false;
        if (!text || !text->word) {
            wordlist_free(text);
            return false;
        }
        Words expansion = wordlist_to_strings(text);
        if (referenced && cp_history_last) {
            wordlist_free(cp_history_last->words);
            cp_history_last->words = wordlist_copy(text);
        } else {
            expansion.insert(expansion.end(), command->begin() + 1, command->end());
        }
        wordlist_free(text);
        *command = expansion;
        if (command->empty() || (*command)[0] == expanded)
            return true;
    }
}

} // namespace

WordListNode* cp_alias_subst(WordListNode* list)
{
    Words words = wordlist_to_strings(list);
    wordlist_free(list);
    size_t start = 0;
    while (start < words.size() && words[start] == ";")
        start++;
    Words result;
    std::vector<Words> commands(1);
    for (size_t i = start; i < words.size(); i++) {
        if (words[i] == ";")
            commands.emplace_back();
        else
            commands.back().push_back(words[i]);
    }
    for (size_t c = 0; c < commands.size(); c++) {
        if (!alias_expand_command(&commands[c])) {
            WordListNode* failed = wordlist_from_strings(result);
            if (!failed)
                return static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
            mem_release(failed->word);
            failed->word = nullptr;
            return failed;
        }
        if (c > 0)
            result.push_back(";");
        result.insert(result.end(), commands[c].begin(), commands[c].end());
    }
    WordListNode* out = wordlist_from_strings(result);
    return out ? out : static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
}

void cp_alias_define(const char* name, const WordListNode* words)
{
    if (alias_record* old = alias_find(name))
        alias_remove(old);
    cp_kw_add_class_word(CC_ALIAS, name);
    const uint32_t fileMasks[4] = { 1, 1, 1, 1 };
    cp_kw_add_command(name, fileMasks);

    auto* alias = static_cast<alias_record*>(mem_alloc(sizeof(alias_record)));
    alias->name = txt_clone(name);
    alias->words = wordlist_copy(words);
    cp_strip_quote_bits(alias->words);
    alias_record* after = nullptr;
    for (alias_record* a = cp_aliases; a && std::strcmp(a->name, name) < 0; a = a->next)
        after = a;
    alias->previous = after;
    alias->next = after ? after->next : cp_aliases;
    if (alias->next)
        alias->next->previous = alias;
    if (after)
        after->next = alias;
    else
        cp_aliases = alias;
}

void cp_unalias(const char* name)
{
    cp_kw_remove(CC_ALIAS, name);
    cp_kw_remove_command(name);
    if (alias_record* a = alias_find(name))
        alias_remove(a);
}

void com_alias(WordListNode* words)
{
    if (!words) {
        for (const alias_record* a = cp_aliases; a; a = a->next) {
            std::printf("%s\t", a->name);
            wordlist_print(a->words, stdout);
            std::printf("\n");
        }
        return;
    }
    if (!words->next) {
        if (const alias_record* a = alias_find(words->word)) {
            wordlist_print(a->words, stdout);
            std::printf("\n");
        }
        return;
    }
    // A text given as one quoted word is split into its words now, so that
    // history references inside it stand alone.
    WordListNode* body = words->next;
    WordListNode* lexed = nullptr;
    if (!body->next && body->word && std::strpbrk(body->word, " \t;<>&")) {
        lexed = cp_lex_line(body->word);
        if (lexed && !lexed->word) {
            wordlist_free(lexed);
            lexed = nullptr;
        }
    }
    cp_alias_define(words->word, lexed ? lexed : body);
    wordlist_free(lexed);
}

void com_unalias(WordListNode* words)
{
    if (words && words->word && std::strcmp(words->word, "*") == 0) {
        while (cp_aliases)
            alias_remove(cp_aliases);
        return;
    }
    for (; words; words = words->next) {
        if (words->word)
            cp_unalias(words->word);
    }
}

void cp_words_reset()
{
    while (cp_aliases)
        alias_remove(cp_aliases);
    while (cp_history_first) {
        history_event* next = cp_history_first->next;
        wordlist_free(cp_history_first->words);
        mem_release(cp_history_first);
        cp_history_first = next;
    }
    cp_history_last = nullptr;
    cp_history_count = 1;
    cp_history_did_subst = false;
}
