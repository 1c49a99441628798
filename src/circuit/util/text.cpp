/*
 * Compares, edits and cuts up text for parsing. A tokeniser skips leading blanks, finds the end of
 * the token, copies it and moves the caller's cursor past whatever may follow. The tokenisers
 * differ in the characters that end a token and in those skipped behind it, and three of them are
 * thin calls to tok_read_until. New texts are left to the caller; only txt_lower and txt_upper
 * change a text in place.
 */
#include "circuit/util/text.h"

#include "circuit/util/memory.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

bool txt_is_blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

int txt_fold(char c)
{
    return std::tolower(static_cast<unsigned char>(c));
}

char* txt_from_string(const std::string& s)
{
    return txt_clone(s.c_str());
}

void txt_skip_blanks(const char** cursor)
{
    while (**cursor && txt_is_blank(**cursor))
        (*cursor)++;
}

// Reads a token after skipping blanks: it ends at a blank or at one of the
// given stop characters; behind it the characters of `after` (and blanks)
// are skipped.
char* tok_read_until(const char** cursor, const char* stops, const char* after)
{
    txt_skip_blanks(cursor);
    if (!**cursor)
        return nullptr;
    const char* start = *cursor;
    const char* p = start;
    // strchr also finds the terminator, so *p is tested first. A stop character right at the
    // cursor gives an empty token, and when `after` does not list it the cursor stays there, so
    // the caller has to step over it.
    while (*p && !txt_is_blank(*p) && !std::strchr(stops, *p))
        p++;
    char* token = txt_copy_range(start, p);
    while (*p && (txt_is_blank(*p) || std::strchr(after, *p)))
        p++;
    *cursor = p;
    return token;
}

} // namespace

bool txt_is_prefix(const char* prefix, const char* text)
{
    while (*prefix) {
        if (*prefix != *text)
            return false;
        prefix++;
        text++;
    }
    return true;
}

bool txt_contains(const char* text, const char* needle)
{
    if (!text || !needle || !*text || !*needle)
        return false;
    return std::strstr(text, needle) != nullptr;
}

bool txt_equal_nocase(const char* a, const char* b)
{
    while (*a && *b) {
        if (txt_fold(*a) != txt_fold(*b))
            return false;
        a++;
        b++;
    }
    // At least one text has ended here, so this holds only when both have.
    return *a == *b;
}

bool txt_abbrev_nocase(const char* keyword, const char* token, int n)
{
    if (!keyword || !token)
        return false;
    int length = static_cast<int>(std::strlen(token));
    if (length < n)
        return false;
    // The token must be a beginning of the keyword with at least n characters. For "temperature"
    // and n = 4, "temp" and "TEMPER" match, but "tem" and "temperatures" do not.
    for (int i = 0; i < length; i++) {
        if (!keyword[i] || txt_fold(keyword[i]) != txt_fold(token[i]))
            return false;
    }
    return true;
}

int txt_common_prefix_nocase(const char* a, const char* b)
{
    if (!a || !b)
        return 0;
    int n = 0;
    while (a[n] && b[n] && txt_fold(a[n]) == txt_fold(b[n]))
        n++;
    return n;
}

int txt_leading_int(const char* text)
{
    // Signs and blanks are not read, so "-5" gives 0 and "12ab" gives 12. The digits must fit in
    // an int.
    int value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        value = value * 10 + (*text - '0');
        text++;
    }
    return value;
}

bool txt_has_arith_char(const char* text)
{
    // A sign is enough, so "-3" and "1e-9" count as well.
    return std::strpbrk(text, "+-*/()<>?|&^") != nullptr;
}

void txt_lower(char* text)
{
    if (!text)
        return;
    for (; *text; text++)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

void txt_upper(char* text)
{
    if (!text)
        return;
    for (; *text; text++)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

char* txt_copy_range(const char* start, const char* end)
{
    size_t length = static_cast<size_t>(end - start);
    char* copy = static_cast<char*>(mem_alloc(length + 1));
    mem_copy_bytes(copy, start, length);
    copy[length] = '\0';
    return copy;
}

int txt_split_commas(const char* text, char** array)
{
    // The array needs room for one entry more than the text has commas. Blanks are trimmed only
    // around commas: " a , b ,c " gives " a", "b" and "c ". An empty text gives one empty entry.
    int count = 0;
    const char* start = text;
    for (;;) {
        const char* comma = std::strchr(start, ',');
        if (!comma)
            break;
        const char* end = comma;
        while (end > start && txt_is_blank(end[-1]))
            end--;
        array[count++] = txt_copy_range(start, end);
        start = comma + 1;
        while (*start && txt_is_blank(*start))
            start++;
    }
    array[count++] = txt_clone(start);
    return count;
}

char* txt_squeeze_parens(const char* text)
{
    while (*text == ' ' || *text == '\t')
        text++;
    std::string out;
    const char* p = text;
    while (*p) {
        char c = *p++;
        out += c;
        if (c != '(')
            continue;
        // Drops spaces, but not tabs, up to the first closing parenthesis, without counting
        // nesting: "v( 1 , 2 ) x" becomes "v(1,2) x", and "( a ( b ) c )" becomes "(a(b) c )".
        while (*p) {
            char inner = *p++;
            if (inner != ' ')
                out += inner;
            if (inner == ')')
                break;
        }
    }
    return txt_from_string(out);
}

bool txt_skip_to_lparen(const char** cursor)
{
    // The result is true when nothing is left to read, whether the parenthesis was missing or was
    // the last character.
    const char* found = std::strchr(*cursor, '(');
    if (!found) {
        *cursor += std::strlen(*cursor);
        return true;
    }
    *cursor = found + 1;
    return **cursor == '\0';
}

bool txt_skip_to_rparen(const char** cursor)
{
    const char* found = std::strchr(*cursor, ')');
    if (!found) {
        *cursor += std::strlen(*cursor);
        return true;
    }
    *cursor = found + 1;
    return **cursor == '\0';
}

char* tok_read_balanced(const char** cursor)
{
    txt_skip_blanks(cursor);
    if (!**cursor)
        return nullptr;
    const char* start = *cursor;
    const char* p = start;
    int depth = 0;
    // A comma ends the token only outside parentheses, but a blank ends it anywhere: "v(1,2),x"
    // gives "v(1,2)", while "v(1, 2)" gives "v(1,".
    while (*p && !txt_is_blank(*p)) {
        if (*p == '(')
            depth++;
        else if (*p == ')')
            depth--;
        else if (*p == ',' && depth < 1)
            break;
        p++;
    }
    char* token = txt_copy_range(start, p);
    while (*p && (txt_is_blank(*p) || *p == ','))
        p++;
    *cursor = p;
    return token;
}

char* tok_read_plain(const char** cursor)
{
    return tok_read_until(cursor, "(),", "");
}

char* tok_read_noparen(const char** cursor)
{
    return tok_read_until(cursor, "()", "");
}

char* tok_read_node(const char** cursor)
{
    // Parentheses and commas are mere separators here, so "(a, b)" gives "a", then "b", then null.
    while (**cursor && (txt_is_blank(**cursor) || std::strchr("(),", **cursor)))
        (*cursor)++;
    return tok_read_until(cursor, "(),", "(),");
}

char* tok_read_outvar(const char** cursor)
{
    while (**cursor && (txt_is_blank(**cursor) || **cursor == '='))
        (*cursor)++;
    // Even when null is returned, the cursor has already moved past blanks and equals signs.
    char first = **cursor;
    if (first != 'v' && first != 'V' && first != 'i' && first != 'I')
        return nullptr;
    std::string token(1, first);
    const char* p = *cursor + 1;
    int depth = 0;
    // Collects up to the parenthesis that closes the first one, leaving out blanks: "= v( 1 , 2 ),
    // x" gives "v(1,2)" and leaves the cursor at "x". Without a closing parenthesis it reads to
    // the end.
    while (*p) {
        char c = *p++;
        if (txt_is_blank(c))
            continue;
        token += c;
        if (c == '(')
            depth++;
        else if (c == ')')
            depth--;
        if (depth == 0)
            break;
    }
    while (*p && (txt_is_blank(*p) || *p == ','))
        p++;
    *cursor = p;
    return txt_from_string(token);
}
