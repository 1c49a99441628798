// The tokenizer of source expressions.
#include "input/inp_ptree.h"

#include "input/values.h"

#include <cstring>

namespace {

// Gives one lexeme per call from the text at a cursor and moves the cursor past it, so that
// PtParser::run can pull tokens one at a time. Blanks go first, then operators are tried, then a
// number, and what is left is a name. Signs become tokens before a number is tried, so "-3" gives
// PTT_MINUS and then 3.
bool pt_name_end(char c)
{
    return c == '\0' || c == ' ' || c == '\t' || c == '(' || c == ')' || c == '^' || c == '+' || c == '-' || c == '*'
        || c == '/' || c == ',';
}

PtLexeme pt_token(const char** cursor, PtToken token, int length)
{
    *cursor += length;
    return PtLexeme { token, 0.0, {} };
}

} // namespace

PtLexeme pt_lex(const char** cursor)
{
    const char* p = *cursor;
    while (*p == ' ' || *p == '\t')
        p++;
    *cursor = p;

    // Two-character operators first, so that "<=" is not read as "<".
    struct Pair {
        const char* text;
        PtToken token;
    };
    static const Pair pairs[] = {
        { "!=", PTT_NE },
        { "<>", PTT_NE },
        { "&&", PTT_AND },
        { "||", PTT_OR },
        { "**", PTT_POWER },
        { "==", PTT_EQ },
        { "<=", PTT_LE },
        { ">=", PTT_GE },
    };
    switch (*p) {
    // The end has length 0, so the cursor stays on the terminator and a further call gives PTT_END
    // again.
    case '\0': return pt_token(cursor, PTT_END, 0);
    case '!':
    case '<':
    case '>':
    case '&':
    case '|':
    case '*':
    case '=':
        for (const Pair& pair : pairs) {
            if (std::strncmp(p, pair.text, 2) == 0)
                return pt_token(cursor, pair.token, 2);
        }
        break;
    default: break;
    }
    switch (*p) {
    case '!': return pt_token(cursor, PTT_NOT, 1);
    case '<': return pt_token(cursor, PTT_LT, 1);
    case '>': return pt_token(cursor, PTT_GT, 1);
    case '(': return pt_token(cursor, PTT_LPAREN, 1);
    case ')': return pt_token(cursor, PTT_RPAREN, 1);
    case '+': return pt_token(cursor, PTT_PLUS, 1);
    case ',': return pt_token(cursor, PTT_COMMA, 1);
    case '-': return pt_token(cursor, PTT_MINUS, 1);
    case '/': return pt_token(cursor, PTT_DIVIDE, 1);
    case ':': return pt_token(cursor, PTT_COLON, 1);
    case '?': return pt_token(cursor, PTT_QUESTION, 1);
    case '^': return pt_token(cursor, PTT_POWER, 1);
    case '*': return pt_token(cursor, PTT_TIMES, 1);
    case '=':
    case '&':
    case '|': return pt_token(cursor, PTT_BAD, 1);
    default: break;
    }

    int error = 0;
    // The number is read through a cursor of its own, so a failed attempt leaves p at the start of
    // the word for the name scan.
    const char* numberCursor = p;
    double value = inp_parse_number(&numberCursor, &error, 1);
    if (!error) {
        *cursor = numberCursor;
        return PtLexeme { PTT_NUMBER, value, {} };
    }

    const char* start = p;
    // At least one character is taken here: those that end a name were skipped as blanks or
    // returned as tokens above.
    while (!pt_name_end(*p))
        p++;
    *cursor = p;
    // A name beyond the length limit is refused like a misplaced token.
    if (p - start > PT_NAME_LIMIT)
        return PtLexeme { PTT_BAD, 0.0, {} };
    return PtLexeme { PTT_NAME, 0.0, std::string(start, p) };
}
