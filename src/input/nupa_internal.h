// What the two numeric-parameter passes share: their counters and small
// text helpers.
#pragma once

#include "input/nupa.h"

#include <cctype>
#include <string>

// Counters of one expansion.
extern int nupaCopies;
extern int nupaEvaluations;
extern long nupaPlaceholders;
extern bool nupaInControl;

// The dictionary, made when first needed.
NupaDictionary* np_dict();

inline bool np_blank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool np_name_start(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '[' || c == ']';
}

inline bool np_ident_char(char c)
{
    return np_name_start(c) || std::isdigit(static_cast<unsigned char>(c));
}

inline std::string np_upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The position of the bracket that closes the one at open (nesting
// counted), or npos.
inline size_t np_matching(const std::string& text, size_t open, char opening, char closing)
{
    int depth = 0;
    for (size_t k = open; k < text.size(); k++) {
        if (text[k] == opening)
            depth++;
        else if (text[k] == closing && --depth == 0)
            return k;
    }
    return std::string::npos;
}

inline std::string np_cut_comment(const char* text)
{
    std::string s(text ? text : "");
    size_t cut = s.find("//");
    if (cut != std::string::npos)
        s.resize(cut);
    return s;
}

// The first word of a text after its leading blanks.
inline std::string np_first_word(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && np_blank(text[start]))
        start++;
    size_t end = start;
    while (end < text.size() && !np_blank(text[end]))
        end++;
    return text.substr(start, end - start);
}

inline std::string np_last_word(const std::string& text)
{
    size_t end = text.size();
    while (end > 0 && np_blank(text[end - 1]))
        end--;
    size_t start = end;
    while (start > 0 && !np_blank(text[start - 1]))
        start--;
    return text.substr(start, end - start);
}
