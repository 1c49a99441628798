// Helpers of the deck rewrites.
#include "input/inp_rewrite_util.h"

#include "input/deck_internal.h"
#include "input/nupa.h"

#include "circuit/util/memory.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Only the beginning is compared, so a longer word that starts with the keyword matches as well.
bool rw_keyword(const char* text, const char* keyword)
{
    return txt_prefix_nocase(keyword, text);
}

// The old text is released, so pointers into card->text taken before the call must not be used
// afterwards.
void rw_set_text(card_record* card, const std::string& text)
{
    mem_release(card->text);
    card->text = txt_clone(text.c_str());
}

card_record* rw_insert_after(card_record* after, const std::string& text, int* lineCounter)
{
    // Stands in for the counter when the caller passes none.
    int zero = 0;
    card_record* card = card_new(text.c_str(), lineCounter ? lineCounter : &zero);
    // The new card takes over the old successor before it is linked in; the other order would lose
    // the rest of the list. A walk standing on the earlier card meets the new one next.
    card->next = after->next;
    after->next = card;
    return card;
}

std::vector<std::string> rw_words(const std::string& text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            i++;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            i++;
        // Start equals i only when the text ended in separators, so no empty word is ever stored.
        if (start < i)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::string rw_join(const std::vector<std::string>& words)
{
    std::string out;
    for (size_t k = 0; k < words.size(); k++) {
        if (k)
            out += ' ';
        out += words[k];
    }
    return out;
}

std::vector<std::string> rw_words_noparen(const std::string& text)
{
    std::vector<std::string> words;
    size_t i = 0;
    // "x1 (a b) sub" gives x1, a, b and sub.
    auto separator = [](char c) { return c == ' ' || c == '\t' || c == '(' || c == ')'; };
    while (i < text.size()) {
        while (i < text.size() && separator(text[i]))
            i++;
        size_t start = i;
        while (i < text.size() && !separator(text[i]))
            i++;
        if (start < i)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Position i must lie within the text. In "a==b" the first "=" fails on its right neighbour and
// the second on its left one.
bool rw_assignment_equals(const std::string& text, size_t i)
{
    if (text[i] != '=')
        return false;
    if (i + 1 < text.size() && text[i + 1] == '=')
        return false;
    if (i > 0 && std::strchr("=!<>", text[i - 1]))
        return false;
    return true;
}

bool rw_operator_char(char c)
{
    // The test of c comes first because strchr also finds the terminating zero of its string.
    return c && std::strchr("&()*+-/<>?^|", c) != nullptr;
}

bool rw_ident_char(char c)
{
    // The cast matters for characters above 127: a negative char is not a valid argument of
    // isalnum.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Changes the depth, so call it once per card.
bool RwControlSection::inside(const card_record* card)
{
    if (rw_keyword(card, ".control")) {
        depth++;
        return true;
    }
    if (rw_keyword(card, ".endc")) {
        // A stray .endc leaves the depth at 0, so the next .control still opens a section.
        if (depth > 0)
            depth--;
        return true;
    }
    return depth > 0;
}

void rw_fatal(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    // Callers rely on not getting control back: they go on to use positions that would be npos
    // here.
    throw DeckAbandoned {};
}
