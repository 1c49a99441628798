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
};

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
        if (c == LEX_TOO_LONG)
            return lex_too_long(lx);
        if (c == EOF || c == CTRL_D) {
            bool typed = !lx.line.empty();
            if (!text && typed && !lx.terminalMode) {
                // The last line of an input without a final newline runs.
                c = '\n';
            } else if (!cp_interactive_input) {
                wordlist_free(lx.head);
                return nullptr;
            } else if (!lx.terminalMode) {
                lex_quit_at_end();
                return lex_empty_line(lx);
            } else if (typed) {
                lex_redraw(lx, "\r");
                lex_start_line(lx);
                continue;
            } else if (cp_ignoreeof_flag && cp_eof_count < 23) {
                cp_eof_count++;
                std::fputs("Use \"quit\" to quit.\n", stdout);
                return lex_empty_line(lx);
            } else {
                lex_quit_at_end();
                return lex_empty_line(lx);
            }
        }
        if (c == ESCAPE) {
            if (lx.terminalMode) {
                lex_redraw(lx, "\b\b  \b\b\r");
                lex_start_line(lx);
                continue;
            }
            lx.line.push_back(static_cast<char>(c));
        }
        c &= 0x7f;

        if (c == CTRL_V) {
            int quoted = lex_get(lx);
            if (quoted == LEX_TOO_LONG)
                return lex_too_long(lx);
            if (quoted == EOF)
                continue;  // the next read meets the end of input again
            lex_append(lx, (quoted & 0x7f) | QUOTE_BIT);
            continue;
        }
        if (!cp_interactive_input && c == cp_comment_char && lx.line.size() == 1) {
            if (text) {
                wordlist_free(lx.head);
                return nullptr;
            }
            lex_drop_rest(lx);
            lex_start_line(lx);
            continue;
        }
        if (c == '(' || c == '[')
            lx.depth++;
        else if (c == ')' || c == ']')
            lx.depth--;
        else if (c == '{')
            lx.braces++;
        else if (c == '}' && lx.braces > 0)
            lx.braces--;

        // A quoted text ends at its closing quote; a newline, escape or end
        // of input inside it ends the quoting and is handled as usual.
        if (c == '\'' || c == '"' || c == '`') {
            int quote = c;
            if (quote != '\'')
                lex_append(lx, quote);
            int d;
            for (;;) {
                d = lex_get(lx);
                if (d == LEX_TOO_LONG || d == EOF || d == CTRL_D || d == '\n' || d == ESCAPE)
                    break;
                d &= 0x7f;
                if (d == quote) {
                    if (quote != '\'')
                        lex_append(lx, quote);
                    break;
                }
                if (quote == '\'') {
                    lex_append(lx, d | QUOTE_BIT);
                } else if (d == '\\') {
                    int e = lex_get(lx);
                    if (e == LEX_TOO_LONG || e == EOF || e == CTRL_D || e == ESCAPE) {
                        d = e;
                        break;
                    }
                    if (static_cast<int>(lx.word.size()) < LEX_LIMIT - 1)
                        lex_append(lx, (e & 0x7f) | QUOTE_BIT);
                } else if (static_cast<int>(lx.word.size()) < LEX_LIMIT - 1) {
                    lex_append(lx, d);
                }
            }
            if (d == LEX_TOO_LONG)
                return lex_too_long(lx);
            if (d == '\n') {
                return lex_finish(lx);
            }
            if (d == EOF || d == CTRL_D) {
                // Ends the line like an end of input after typed characters.
                if (!text && !lx.terminalMode)
                    return lex_finish(lx);
                if (!cp_interactive_input) {
                    wordlist_free(lx.head);
                    return nullptr;
                }
                if (text || !lx.terminalMode)
                    lex_quit_at_end();
                lex_redraw(lx, "\r");
                lex_start_line(lx);
            } else if (d == ESCAPE && lx.terminalMode) {
                lex_redraw(lx, "\b\b  \b\b\r");
                lex_start_line(lx);
            } else if (d == ESCAPE) {
                lex_append(lx, d);
            }
            continue;
        }

        switch (c) {
        case ' ':
        case '\t':
            if (!lx.word.empty())
                lex_end_word(lx);
            continue;
        case '\n': return lex_finish(lx);
        case ',':
            if (lx.depth < 1 && lx.braces < 1 && !lx.word.empty()) {
                lex_end_word(lx);
                continue;
            }
            lex_append(lx, c);
            continue;
        case ';':
            if (lx.depth > 0) {
                lex_append(lx, c);
                continue;
            }
            break;
        case '&':
            if (lx.word == "$") {
                lex_append(lx, c);
                continue;
            }
            break;
        case '<':
        case '>':
            if (text && lx.word.empty() && text[lx.position] == '=') {
                lex_append(lx, c);
                continue;
            }
            break;
        default: break;
        }

        bool afterDollar = c == '<' && !lx.word.empty() && lx.word.back() == '$';
        if ((cp_char_class[c] & 8) && !lx.word.empty() && !afterDollar)
            lex_end_word(lx);
        lex_append(lx, c);
        if ((cp_char_class[c] & 4) && !afterDollar)
            lex_end_word(lx);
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
