// Brace and tilde expansion of command words, and backquote handling.
//
// a{b,c{d,e}}f gives abf acdf acef: each alternative of a brace group is
// combined with the text before and after it, inner groups are expanded in
// turn. A leading "~" becomes the home directory. There is no matching of
// file-name patterns. Backquotes are removed in pairs; the commands between
// them are not run, their text stays in the word.
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

constexpr size_t GLOB_WORD_LIMIT = 511;

// Expands the brace groups of one word into out; false when a '}' is
// missing.
bool glob_braces(const std::string& word, Words* out)
{
    size_t open = word.find('{');
    if (open == std::string::npos) {
        out->push_back(word.size() > GLOB_WORD_LIMIT ? word.substr(0, GLOB_WORD_LIMIT) : word);
        return true;
    }
    int depth = 0;
    size_t close = std::string::npos;
    std::vector<size_t> commas;
    for (size_t i = open; i < word.size(); i++) {
        char c = word[i];
        if (c == '{') {
            depth++;
        } else if (c == '}') {
            if (--depth == 0) {
                close = i;
                break;
            }
        } else if (c == ',' && depth == 1) {
            commas.push_back(i);
        }
    }
    if (close == std::string::npos) {
        std::fputs("Error: missing }.\n", stderr);
        return false;
    }
    std::string before = word.substr(0, open);
    std::string after = word.substr(close + 1);
    size_t start = open + 1;
    commas.push_back(close);
    for (size_t end : commas) {
        std::string alternative = word.substr(start, end - start);
        if (!glob_braces(before + alternative + after, out))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

WordListNode* cp_glob_words(WordListNode* list)
{
    Words result;
    bool failed = false;
    for (const WordListNode* node = list; node && !failed; node = node->next) {
        if (!node->word)
            continue;
        Words expanded;
        if (!glob_braces(node->word, &expanded)) {
            failed = true;
            break;
        }
        for (std::string& w : expanded) {
            if (!w.empty() && w[0] == '~') {
                char* home = path_expand_home(w.c_str());
                if (home) {
                    w = home;
                    mem_release(home);
                } else if (!cp_nonomatch_flag) {
                    w.clear();
                }
            }
            result.push_back(w);
        }
    }
    wordlist_free(list);
    WordListNode* out = wordlist_from_strings(result);
    if (failed || !out) {
        if (!out)
            out = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
        mem_release(out->word);
        out->word = nullptr;
    }
    return out;
}

WordListNode* cp_backquote(WordListNode* list)
{
    for (WordListNode* node = list; node; node = node->next) {
        if (!node->word)
            continue;
        std::string w = node->word;
        std::vector<size_t> quotes;
        for (size_t i = 0; i < w.size(); i++) {
            if (w[i] == '`')
                quotes.push_back(i);
        }
        if (quotes.size() < 2)
            continue;
        size_t pairs = quotes.size() / 2 * 2;
        std::string out;
        size_t q = 0;
        for (size_t i = 0; i < w.size(); i++) {
            if (q < pairs && i == quotes[q]) {
                q++;
                continue;
            }
            out += w[i];
        }
        mem_release(node->word);
        node->word = txt_clone(out.c_str());
    }
    return list;
}
