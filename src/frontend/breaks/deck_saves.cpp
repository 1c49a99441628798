// The deck's output lines as save requests: .save when the deck is loaded,
// .print, .plot, .four, .op and .tf before a batch run, so that a run keeps
// only the vectors its report needs.
#include "frontend/breaks/breakpoints.h"

#include "frontend/cmdlang/words.h"
#include "frontend/measure/measure.h"
#include "frontend/simif/circuits.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

bool deck_prefix(const char* text, const char* word)
{
    return strncasecmp(text, word, std::strlen(word)) == 0;
}

WordListNode* deck_append_word(WordListNode* list, const std::string& word)
{
    auto* node = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
    node->word = txt_clone(word.c_str());
    if (!list)
        return node;
    WordListNode* last = list;
    while (last->next)
        last = last->next;
    last->next = node;
    node->prev = last;
    return list;
}

// The words of a text split as tok_read_balanced splits it.
std::vector<std::string> deck_tokens(const char* text)
{
    std::vector<std::string> tokens;
    const char* cursor = text;
    while (char* token = tok_read_balanced(&cursor)) {
        tokens.emplace_back(token);
        mem_release(token);
    }
    return tokens;
}

// The text after the first n words of the line.
const char* deck_after_words(const char* text, int n)
{
    const char* p = text;
    for (int i = 0; i < n; i++) {
        while (*p == ' ' || *p == '\t')
            p++;
        while (*p && *p != ' ' && *p != '\t')
            p++;
    }
    return p;
}

// One line's node words become requests; a line without any warns.
bool deck_request(const char* line, const char* nodesText, const char* analysis, bool dropPlotWords)
{
    WordListNode* nodes = ft_parse_save_nodes(nodesText);
    if (dropPlotWords) {
        WordListNode* kept = nullptr;
        for (WordListNode* w = nodes; w; w = w->next) {
            const char* word = w->word ? w->word : "";
            if (std::strcmp(word, "linear") == 0 || std::strcmp(word, "xlog") == 0 ||
                std::strcmp(word, "ylog") == 0 || std::strcmp(word, "loglog") == 0)
                continue;
            kept = deck_append_word(kept, word);
        }
        wordlist_free(nodes);
        nodes = kept;
    }
    if (!nodes) {
        std::fprintf(cp_cur_err, "Warning: no nodes given: %s\n", line);
        return false;
    }
    db_append_entries(nodes, db_analysis_text(analysis), DB_SAVE);
    wordlist_free(nodes);
    return true;
}

} // namespace

WordListNode* ft_parse_save_nodes(const char* text)
{
    if (!text)
        return nullptr;
    char* squeezed = std::strchr(text, '(') ? txt_squeeze_parens(text) : txt_clone(text);
    WordListNode* words = nullptr;
    for (const std::string& token : deck_tokens(squeezed)) {
        if (token[0] == '(')
            continue;
        size_t open = token.rfind('(');
        if (open == std::string::npos) {
            words = deck_append_word(words, token);
            continue;
        }
        size_t end = token.find_first_of(",)", open + 1);
        std::string node = token.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1);
        // The letters before the "(" name the form: i, ir, ii, im, ip, idb
        // ask for a current, v, vr, vi, vm, vp, vdb for a node voltage.
        size_t form = open;
        while (form > 0 && std::isalpha(static_cast<unsigned char>(token[form - 1])))
            form--;
        if (form < open && (token[form] == 'i' || token[form] == 'I')) {
            words = deck_append_word(words, node + "#branch");
            continue;
        }
        words = deck_append_word(words, node);
        if (end != std::string::npos && token[end] == ',') {
            size_t close = token.find(')', end + 1);
            std::string second =
                token.substr(end + 1, close == std::string::npos ? std::string::npos : close - end - 1);
            words = deck_append_word(words, second);
        }
    }
    mem_release(squeezed);
    return words;
}

void ft_deck_saves()
{
    if (!current_circ)
        return;
    WordListNode* all = nullptr;
    for (const WordListNode* line = current_circ->ci_output_lines; line; line = line->next) {
        const char* text = line->word ? line->word : "";
        while (*text == ' ' || *text == '\t')
            text++;
        if (!deck_prefix(text, ".save"))
            continue;
        WordListNode* nodes = ft_parse_save_nodes(deck_after_words(text, 1));
        for (WordListNode* w = nodes; w; w = w->next)
            all = deck_append_word(all, w->word ? w->word : "");
        wordlist_free(nodes);
    }
    db_append_entries(all, nullptr, DB_SAVE);
    wordlist_free(all);
}

int ft_deck_output_saves()
{
    if (!current_circ)
        return 0;
    bool made = false;
    for (const WordListNode* line = current_circ->ci_output_lines; line; line = line->next) {
        const char* text = line->word ? line->word : "";
        while (*text == ' ' || *text == '\t')
            text++;
        std::vector<std::string> words = deck_tokens(text);
        if (words.empty())
            continue;
        if (deck_prefix(text, ".plot") || deck_prefix(text, ".print")) {
            std::string analysis = words.size() > 1 ? words[1] : "";
            made = deck_request(text, deck_after_words(text, 2), analysis.c_str(), deck_prefix(text, ".plot")) || made;
        } else if (deck_prefix(text, ".four")) {
            made = deck_request(text, deck_after_words(text, 2), "TRAN", false) || made;
        } else if (deck_prefix(text, ".meas")) {
            made = meas_add_saves(text) == 0 || made;
        } else if (deck_prefix(text, ".op")) {
            WordListNode* all = deck_append_word(nullptr, "all");
            db_append_entries(all, db_analysis_text("OP"), DB_SAVE);
            wordlist_free(all);
            made = true;
        } else if (deck_prefix(text, ".tf")) {
            WordListNode* all = deck_append_word(nullptr, "all");
            db_append_entries(all, db_analysis_text("TF"), DB_SAVE);
            wordlist_free(all);
            made = true;
        }
    }
    return made ? 1 : 0;
}
