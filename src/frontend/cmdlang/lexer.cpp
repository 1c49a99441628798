// The lexer and cp_parse_line.
#include "frontend/cmdlang/lexer.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"
#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/words.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

unsigned char cp_char_class[128];
FILE* cp_input_stream = nullptr;
int cp_event_number = 1;
char cp_comment_char = '#';
char* cp_alt_prompt = nullptr;
int cp_eof_count = 0;

namespace {

constexpr int LEX_LIMIT = 1023;       // characters of a line, and of a word
constexpr int LEX_TOO_LONG = -2;      // the line went past LEX_LIMIT
constexpr int CTRL_D = 4;
constexpr int CTRL_V = 22;
constexpr int ESCAPE = 27;
constexpr unsigned char QUOTE_BIT = 0x80;

// The state of one line being lexed.
struct Lexer {
    const char* text;       // the text lexed, or null for the command input
    size_t position;        // next character of the text
    FILE* stream;           // the command input
    bool terminalMode;      // reading a terminal with completion on
    std::string line;       // every character read, for redrawing
    std::string word;
    int depth;
    int braces;             // '{' not yet closed: commas inside stay in the word
    WordListNode* head;
    WordListNode* current;
    bool tooLong;
    WordListNode* result;   // what the line gives, once it is done
};

// What a step of the lexer leaves to the next: the character goes on to
// the next step, the next character is read, or the line is done (its
// result in the lexer's `result`).
enum class LexStep { goOn, nextCharacter, lineDone };

void lex_start_line(Lexer& lx)
{
    lx.line.clear();
    lx.word.clear();
    lx.depth = 0;
    lx.braces = 0;
    wordlist_free(lx.head);
    lx.head = lx.current = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
}

// The next character: from the text (its end reads as a newline, an escape
// as '[', a Ctrl-D as a blank: a text comes from a file or another command,
// never from the terminal, so it cannot end the session), or from the
// command input. Characters go into the line buffer;
// the one that would make the line longer than the limit gives
// LEX_TOO_LONG.
int lex_get(Lexer& lx)
{
    int c;
    if (lx.text) {
        c = lx.text[lx.position] ? static_cast<unsigned char>(lx.text[lx.position++]) : '\n';
        if (c == ESCAPE)
            c = '[';
        else if (c == CTRL_D)
            c = ' ';
    } else {
        c = cp_read_char(lx.stream);
    }
    if (c == EOF)
        return c;
    cp_eof_count = 0;
    if (c == ESCAPE || c == CTRL_D)
        return c;
    if (c != '\n' && static_cast<int>(lx.line.size()) >= LEX_LIMIT)
        return LEX_TOO_LONG;
    lx.line.push_back(static_cast<char>(c));
    return c;
}

void lex_end_word(Lexer& lx)
{
    lx.current->word = txt_clone(lx.word.c_str());
    auto* next = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
    next->prev = lx.current;
    lx.current->next = next;
    lx.current = next;
    lx.word.clear();
}

void lex_append(Lexer& lx, int c)
{
    if (static_cast<int>(lx.word.size()) >= LEX_LIMIT) {
        std::fputs("Warning: word too long.\n", stderr);
        if (!lx.word.empty())
            lex_end_word(lx);
    }
    lx.word.push_back(static_cast<char>(c));
}

// Reads and drops the rest of an over-long line.
void lex_drop_rest(Lexer& lx)
{
    if (lx.text)
        return;
    int c;
    do
        c = cp_read_char(lx.stream);
    while (c != EOF && c != '\n');
}

// An empty line, the result of a line that went past the limit: its rest
// is read and dropped, and none of it runs.
WordListNode* lex_too_long(Lexer& lx)
{
    std::fputs("Warning: line too long.\n", stderr);
    lex_drop_rest(lx);
    lex_start_line(lx);
    WordListNode* empty = lx.head;
    lx.head = nullptr;
    return empty;
}

// The empty line of an end of input that only prompts again.
WordListNode* lex_empty_line(Lexer& lx)
{
    WordListNode* empty = lx.head;
    lx.head = nullptr;
    return empty;
}

void lex_echo(const WordListNode* words)
{
    if (!cp_echo_flag || cp_debug_flag)
        return;
    std::fputs("Command> ", stderr);
    for (; words; words = words->next)
        std::fprintf(stderr, "%s ", words->word ? words->word : "");
    std::fputs("\n", stderr);
}

// The line is complete: the empty last element goes unless it is the only
// one.
WordListNode* lex_finish(Lexer& lx)
{
    if (!lx.word.empty())
        lex_end_word(lx);
    if (lx.current != lx.head && !lx.current->word) {
        lx.current->prev->next = nullptr;
        mem_release(lx.current);
    }
    WordListNode* result = lx.head;
    lx.head = lx.current = nullptr;
    if (result->word)
        lex_echo(result);
    return result;
}

void lex_redraw(Lexer& lx, const char* erase)
{
    std::fputs(erase, stdout);
    cp_print_prompt();
    std::fwrite(lx.line.data(), 1, lx.line.size(), stdout);
    std::fflush(stdout);
}

// The end of the command input with nothing typed: quit, with status 1
// when a block is left open; otherwise through the quit command, which
// returns when the user at a terminal declines.
void lex_quit_at_end()
{
    if (cp_block_open()) {
        cp_reset_control();
        std::fputs("quit\n", stdout);
        ft_quit(1);
    }
    std::fputs("quit\n", stdout);
    com_quit(nullptr);
}


// The steps of one character, in the order cp_lex_line takes them.

LexStep lex_done(Lexer& lx, WordListNode* result)
{
    lx.result = result;
    return LexStep::lineDone;
}

// The end of a non-interactive input, or a comment line of a text: no line.
LexStep lex_no_line(Lexer& lx)
{
    wordlist_free(lx.head);
    lx.head = nullptr;
    return lex_done(lx, nullptr);
}

// The line typed so far is abandoned and drawn again from the prompt.
LexStep lex_restart(Lexer& lx, const char* erase)
{
    lex_redraw(lx, erase);
    lex_start_line(lx);
    return LexStep::nextCharacter;
}

// 1. A line past the limit, the end of the input and an escape. The last
//    line of an input without a final newline runs (the end becomes a
//    newline); at a terminal the end either draws the line again, prompts
//    again (ignoreeof) or quits. Then the character loses bit 7.
LexStep lex_input_end(Lexer& lx, int* c)
{
    if (*c == LEX_TOO_LONG)
        return lex_done(lx, lex_too_long(lx));
    if (*c == EOF || *c == CTRL_D) {
        bool typed = !lx.line.empty();
        if (!lx.text && typed && !lx.terminalMode) {
            *c = '\n';
        } else if (!cp_interactive_input) {
            return lex_no_line(lx);
        } else if (!lx.terminalMode) {
            lex_quit_at_end();
            return lex_done(lx, lex_empty_line(lx));
        } else if (typed) {
            return lex_restart(lx, "\r");
        } else if (cp_ignoreeof_flag && cp_eof_count < 23) {
            cp_eof_count++;
            std::fputs("Use \"quit\" to quit.\n", stdout);
            return lex_done(lx, lex_empty_line(lx));
        } else {
            lex_quit_at_end();
            return lex_done(lx, lex_empty_line(lx));
        }
    }
    if (*c == ESCAPE) {
        if (lx.terminalMode)
            return lex_restart(lx, "\b\b  \b\b\r");
        lx.line.push_back(static_cast<char>(*c));
    }
    *c &= 0x7f;
    return LexStep::goOn;
}

// 2. Ctrl-V protects the next character.
LexStep lex_control_v(Lexer& lx, int c)
{
    if (c != CTRL_V)
        return LexStep::goOn;
    int quoted = lex_get(lx);
    if (quoted == LEX_TOO_LONG)
        return lex_done(lx, lex_too_long(lx));
    if (quoted == EOF)
        return LexStep::nextCharacter;  // the next read meets the end of input again
    lex_append(lx, (quoted & 0x7f) | QUOTE_BIT);
    return LexStep::nextCharacter;
}

// 3. In command files, a line that begins with the comment character.
LexStep lex_comment_line(Lexer& lx, int c)
{
    if (cp_interactive_input || c != cp_comment_char || lx.line.size() != 1)
        return LexStep::goOn;
    if (lx.text)
        return lex_no_line(lx);
    lex_drop_rest(lx);
    lex_start_line(lx);
    return LexStep::nextCharacter;
}

// 4. The depth of parentheses, brackets and braces.
void lex_count_brackets(Lexer& lx, int c)
{
    if (c == '(' || c == '[')
        lx.depth++;
    else if (c == ')' || c == ']')
        lx.depth--;
    else if (c == '{')
        lx.braces++;
    else if (c == '}' && lx.braces > 0)
        lx.braces--;
}

// The characters of a quoted text up to its closing quote; the character
// that ended it (the quote itself, or a newline, escape, end of input or
// LEX_TOO_LONG, which end the quoting).
int lex_read_quoted(Lexer& lx, int quote)
{
    int d;
    for (;;) {
        d = lex_get(lx);
        if (d == LEX_TOO_LONG || d == EOF || d == CTRL_D || d == '\n' || d == ESCAPE)
            return d;
        d &= 0x7f;
        if (d == quote) {
            if (quote != '\'')
                lex_append(lx, quote);
            return d;
        }
        if (quote == '\'') {
            lex_append(lx, d | QUOTE_BIT);
        } else if (d == '\\') {
            int e = lex_get(lx);
            if (e == LEX_TOO_LONG || e == EOF || e == CTRL_D || e == ESCAPE)
                return e;
            if (static_cast<int>(lx.word.size()) < LEX_LIMIT - 1)
                lex_append(lx, (e & 0x7f) | QUOTE_BIT);
        } else if (static_cast<int>(lx.word.size()) < LEX_LIMIT - 1) {
            lex_append(lx, d);
        }
    }
}

// 5. A quoted text. Single quotes protect what they enclose and are
//    dropped; double quotes and backquotes stay in the word. A newline,
//    escape or end of input inside it ends the quoting and is handled as
//    usual.
LexStep lex_quoted_text(Lexer& lx, int c)
{
    if (c != '\'' && c != '"' && c != '`')
        return LexStep::goOn;
    if (c != '\'')
        lex_append(lx, c);
    int d = lex_read_quoted(lx, c);
    if (d == LEX_TOO_LONG)
        return lex_done(lx, lex_too_long(lx));
    if (d == '\n')
        return lex_done(lx, lex_finish(lx));
    if (d == EOF || d == CTRL_D) {
        // Ends the line like an end of input after typed characters.
        if (!lx.text && !lx.terminalMode)
            return lex_done(lx, lex_finish(lx));
        if (!cp_interactive_input)
            return lex_no_line(lx);
        if (lx.text || !lx.terminalMode)
            lex_quit_at_end();
        return lex_restart(lx, "\r");
    }
    if (d == ESCAPE && lx.terminalMode)
        return lex_restart(lx, "\b\b  \b\b\r");
    if (d == ESCAPE)
        lex_append(lx, d);
    return LexStep::nextCharacter;
}

// 6. Blanks, the end of the line, and the characters whose meaning
//    depends on where they stand: a ',' outside parentheses and braces
//    ends a word; ';' inside parentheses, "$&" and a "<=" or ">=" of a
//    text stay in the word.
LexStep lex_separator(Lexer& lx, int c)
{
    switch (c) {
    case ' ':
    case '\t':
        if (!lx.word.empty())
            lex_end_word(lx);
        return LexStep::nextCharacter;
    case '\n': return lex_done(lx, lex_finish(lx));
    case ',':
        if (lx.depth < 1 && lx.braces < 1 && !lx.word.empty()) {
            lex_end_word(lx);
            return LexStep::nextCharacter;
        }
        lex_append(lx, c);
        return LexStep::nextCharacter;
    case ';':
        if (lx.depth > 0) {
            lex_append(lx, c);
            return LexStep::nextCharacter;
        }
        break;
    case '&':
        if (lx.word == "$") {
            lex_append(lx, c);
            return LexStep::nextCharacter;
        }
        break;
    case '<':
    case '>':
        if (lx.text && lx.word.empty() && lx.text[lx.position] == '=') {
            lex_append(lx, c);
            return LexStep::nextCharacter;
        }
        break;
    default: break;
    }
    return LexStep::goOn;
}

// 7. Any other character joins the word; its class may end the word
//    before it or after it ("$<" stays one word).
void lex_ordinary(Lexer& lx, int c)
{
    bool afterDollar = c == '<' && !lx.word.empty() && lx.word.back() == '$';
    if ((cp_char_class[c] & 8) && !lx.word.empty() && !afterDollar)
        lex_end_word(lx);
    lex_append(lx, c);
    if ((cp_char_class[c] & 4) && !afterDollar)
        lex_end_word(lx);
}

} // namespace

WordListNode* cp_lex_line(const char* text)
{
    Lexer lx {};
    lx.text = text;
    if (!text) {
        if (!cp_input_stream)
            cp_input_stream = cp_cur_in;
        lx.stream = cp_input_stream;
        lx.terminalMode = cp_interactive_input && !cp_no_completion && isatty(fileno(lx.stream));
        if (cp_interactive_input)
            cp_print_prompt();
    }
    lex_start_line(lx);

    for (;;) {
        int c = lex_get(lx);
        LexStep step = lex_input_end(lx, &c);
        if (step == LexStep::goOn)
            step = lex_control_v(lx, c);
        if (step == LexStep::goOn)
            step = lex_comment_line(lx, c);
        if (step == LexStep::goOn) {
            lex_count_brackets(lx, c);
            step = lex_quoted_text(lx, c);
        }
        if (step == LexStep::goOn)
            step = lex_separator(lx, c);
        if (step == LexStep::goOn)
            lex_ordinary(lx, c);
        if (step == LexStep::lineDone)
            return lx.result;
    }
}

void cp_print_prompt()
{
    if (!cp_interactive_input)
        return;
    const char* prompt = cp_alt_prompt ? cp_alt_prompt : (cp_prompt_text ? cp_prompt_text : "-> ");
    for (const char* p = prompt; *p; p++) {
        char c = static_cast<char>(*p & 0x7f);
        if (c == '!') {
            std::printf("%d", cp_event_number);
        } else if (c == '\\' && p[1]) {
            p++;
            std::putchar(*p & 0x7f);
        } else {
            std::putchar(c);
        }
    }
    std::fflush(stdout);
}

namespace {

void parse_debug(const char* stage, const WordListNode* words)
{
    if (!cp_debug_flag)
        return;
    std::fprintf(stderr, "%s : [ ", stage);
    for (; words; words = words->next)
        std::fprintf(stderr, "%s ", words->word ? words->word : "");
    std::fputs("]\n", stderr);
}

} // namespace

WordListNode* cp_parse_line(const char* text)
{
    WordListNode* words = cp_lex_line(text);
    if (!text)
        cp_event_number++;
    if (!words || !words->word)
        return words;
    parse_debug("Initial parse", words);
    words = cp_history_subst(words);
    if (!words || !words->word)
        return words;
    parse_debug("After history substitution", words);
    if (cp_history_did_subst) {
        wordlist_print(words, stdout);
        std::fputs("\n", stdout);
    }
    if (!text && words->word[0])
        cp_add_history(cp_event_number - 1, words);
    words = cp_alias_subst(words);
    parse_debug("After alias substitution", words);
    parse_debug("Returning ", words);
    return words;
}

char* cp_strip_quotes(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = std::strlen(text);
    if (n > 1 && text[0] == '"' && text[n - 1] == '"') {
        auto* copy = static_cast<char*>(mem_alloc(n - 1));
        std::memcpy(copy, text + 1, n - 2);
        return copy;
    }
    return txt_clone(text);
}

void cp_strip_quote_bits(WordListNode* words)
{
    for (; words; words = words->next) {
        for (char* p = words->word; p && *p; p++)
            *p = static_cast<char>(*p & 0x7f);
    }
}

void cp_lexer_init()
{
    std::memset(cp_char_class, 0, sizeof cp_char_class);
    for (unsigned char c : { '<', '>', ';', '&' })
        cp_char_class[c] = 12;
    int32_t history = 10000;
    cp_vset(&history, "history", CP_INT);
    cp_std_in = cp_cur_in = stdin;
    cp_std_out = cp_cur_out = stdout;
    cp_std_err = cp_cur_err = stderr;
    cp_reset_streams();
}

void cp_lexer_reset()
{
    cp_input_stream = nullptr;
    cp_event_number = 1;
    cp_comment_char = '#';
    mem_release(cp_alt_prompt);
    cp_alt_prompt = nullptr;
    cp_eof_count = 0;
}
