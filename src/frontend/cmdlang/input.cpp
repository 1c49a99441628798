// The input layer shared by every reader of the command input, and the
// readers of commands that ask for their missing arguments.
#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/plot_hooks.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int cp_read_char(FILE* stream)
{
    if (plotHooks.inputPoll)
        plotHooks.inputPoll(stream);
    int fd = fileno(stream);
    if (fd >= 0 && isatty(fd)) {
        // A terminal is read byte by byte, so that nothing waits in a
        // buffer for a reader that reads another way.
        unsigned char byte = 0;
        ssize_t n;
        do
            n = read(fd, &byte, 1);
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            std::perror("read");
            return EOF;
        }
        if (n == 0 || byte == 4)
            return EOF;
        return byte;
    }
    return std::getc(stream);
}

char* cp_read_line(FILE* stream, int size)
{
    std::string line;
    int c;
    bool any = false;
    while ((c = cp_read_char(stream)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (static_cast<int>(line.size()) < size - 1)
            line.push_back(static_cast<char>(c));
    }
    if (c == EOF)
        std::clearerr(stream);
    if (!any)
        return nullptr;
    return txt_clone(line.c_str());
}

char* cp_input_line()
{
    return cp_read_line(cp_cur_in, 100);
}

void cp_prompt_args(const char* prompt, const command_entry* row)
{
    std::printf("%s: ", prompt);
    std::fflush(stdout);
    char* line = cp_input_line();
    if (!line)
        return;
    auto* words = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
    words->word = line;
    words = cp_dollar_subst(words);
    if (!words)
        return;
    words = cp_backquote(words);
    words = cp_glob_words(words);
    if (words && words->word && row && row->handler) {
        cp_strip_quote_bits(words);
        row->handler(words);
    }
    wordlist_free(words);
}

void cp_ask_variable(WordListNode* words, const command_entry* row)
{
    if (!words)
        cp_prompt_args("which variable", row);
}

void cp_ask_vector(WordListNode* words, const command_entry* row)
{
    if (!words)
        cp_prompt_args("which vector", row);
}

void cp_run_no_args(WordListNode* words, const command_entry* row)
{
    if (row && row->handler)
        row->handler(words);
}

void cp_noop(WordListNode*, const command_entry*)
{
}
