// The expression lexer: one token per call, with its location in the text.
#include "frontend/expr/expr.h"

#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <cstdio>
#include <cstring>

namespace {

// Characters that end a name and that must follow a word operator.
constexpr const char* EXPR_DELIMITERS = " \t%()-^+*,/|&<>~=";

// The end of the text counts as a delimiter. '?' and ':' do not, so "a?b" is one name while "a ?
// b" is three tokens.
bool lexer_is_delimiter(char c)
{
    return c == '\0' || std::strchr(EXPR_DELIMITERS, c) != nullptr;
}

struct lexer_word_operator {
    const char* word;
    int token;
};

// In the order they are tried.
constexpr lexer_word_operator LEXER_WORD_OPERATORS[] = {
    { "gt", '>' }, { "lt", '<' }, { "ge", TOK_GE }, { "le", TOK_LE }, { "ne", TOK_NE },
    { "eq", '=' }, { "or", '|' }, { "and", '&' }, { "not", '~' },
};

void lexer_debug(int token, const expr_token_value* value)
{
    if (!ft_debug_parser)
        return;
    if (token == TOK_STR)
        std::fprintf(stderr, "lexer: TOK_STR, \"%s\"\n", value->str);
    else if (token == TOK_NUM)
        std::fprintf(stderr, "lexer: TOK_NUM, %G\n", value->num);
    else
        std::fprintf(stderr, "lexer: token %d\n", token);
}

// Moves the cursor past the token, but not past the end of the text, so further calls give TOK_END
// again. The string of a TOK_STR is a new copy that the caller has to release.
int lexer_scan(expr_token_value* value, const char** cursor)
{
    const char* s = *cursor;
    // Tried before names, in lower case and as whole words: "gt 3" begins with '>', but "gtx" is a
    // name.
    for (const lexer_word_operator& op : LEXER_WORD_OPERATORS) {
        size_t n = std::strlen(op.word);
        if (std::strncmp(s, op.word, n) == 0 && lexer_is_delimiter(s[n])) {
            *cursor = s + n;
            return op.token;
        }
    }
    char c = *s;
    switch (c) {
    case '\0': return TOK_END;
    case '"': {
        // An unclosed quote takes the rest of the text, and the cursor then stops on the
        // terminating zero, not after it.
        const char* end = std::strchr(s + 1, '"');
        if (!end)
            end = s + std::strlen(s);
        value->str = txt_copy_range(s + 1, end);
        *cursor = *end ? end + 1 : end;
        return TOK_STR;
    }
    case '%': case '&': case '(': case ')': case '*': case '+': case ',': case '-':
    case '/': case ':': case '=': case '?': case '^': case '|': case '~':
        *cursor = s + 1;
        return c;
    case '<':
    case '>': {
        // Blanks may stand inside "<>" and "><", so "a < > b" is an inequality; "<=" and ">=" must
        // be written without a gap.
        const char* next = s + 1;
        while (*next == ' ' || *next == '\t' || *next == '\n' || *next == '\r' || *next == '\f'
               || *next == '\v')
            next++;
        if ((*next == '<' || *next == '>') && *next != c) {
            *cursor = next + 1;
            return TOK_NE;
        }
        if (s[1] == '=') {
            *cursor = s + 2;
            return c == '<' ? TOK_LE : TOK_GE;
        }
        *cursor = s + 1;
        return c;
    }
    case '[':
        if (s[1] == '[') {
            *cursor = s + 2;
            return TOK_LRANGE;
        }
        *cursor = s + 1;
        return '[';
    case ']':
        // The pair is taken as one token, so nested indices need a gap between their closing
        // brackets, as in "x[y[1] ]".
        if (s[1] == ']') {
            *cursor = s + 2;
            return TOK_RRANGE;
        }
        *cursor = s + 1;
        return ']';
    default: break;
    }
    const char* after = s;
    const double* number = numparse(&after);
    if (number && *after != ':') {
        value->num = *number;
        *cursor = after;
        return TOK_NUM;
    }
    // A name: up to a delimiter; brackets end it too unless an '@' came
    // first ("@dev[param]" is one name).
    const char* end = s;
    bool seenAt = false;
    // Takes at least one character, because delimiters and brackets were handled in the switch or
    // skipped as blanks by lexer. A delimiter added without its own case would give an empty name,
    // leave the cursor in place and keep the parser's token loop running forever.
    while (!lexer_is_delimiter(*end)) {
        if (*end == '@')
            seenAt = true;
        if ((*end == '[' || *end == ']') && !seenAt)
            break;
        end++;
    }
    value->str = txt_copy_range(s, end);
    *cursor = end;
    return TOK_STR;
}

} // namespace

int lexer(expr_token_value* value, expr_location* location, const char** cursor)
{
    const char* s = *cursor;
    while (*s == ' ' || *s == '\t')
        s++;
    *cursor = s;
    // Cleared first so that the caller can release str after any token, even one that carries no
    // string.
    value->str = nullptr;
    value->num = 0.0;
    int token = lexer_scan(value, cursor);
    location->start = s;
    location->stop = *cursor;
    lexer_debug(token, value);
    return token;
}
