// Paged output of long listings.
#include "frontend/cmdlang/more.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

bool cp_more_active = true;
int cp_more_columns = 0;
int cp_more_lines = 0;
int cp_more_line = 0;
int cp_more_column = 0;
bool cp_more_continuous = false;
bool cp_more_discard = false;

namespace {

constexpr int MORE_BUFFER_SIZE = 512;
char more_buffer[MORE_BUFFER_SIZE];
int more_fill = 0;

void more_flush()
{
    if (more_fill > 0)
        std::fwrite(more_buffer, 1, static_cast<size_t>(more_fill), cp_cur_out);
    more_fill = 0;
}

bool more_is_terminal(FILE* stream)
{
    int fd = stream ? fileno(stream) : -1;
    return fd >= 0 && isatty(fd);
}

// The page prompt; answers go on, print the rest or discard it.
void more_prompt()
{
    for (;;) {
        std::fputs("\n\t-- hit return for more, ? for help -- ", cp_cur_out);
        std::fflush(cp_cur_out);
        char* answer = cp_read_line(cp_cur_in, 16);
        int first = answer ? (answer[0] ? answer[0] : '\n') : 'q';
        mem_release(answer);
        switch (first) {
        case '\n':
        case ' ': return;
        case 'c': cp_more_continuous = true; return;
        case 'q': cp_more_discard = true; return;
        case '?':
            std::fputs("\nPossible responses:\n\t<cr>   : Print another screenful\n\tq <cr> : Discard the rest of "
                       "the output\n\tc <cr> : Continuously print the rest of the output\n\t? <cr> : Print this "
                       "help message\n",
                       cp_cur_out);
            break;
        default: std::fprintf(cp_cur_out, "Character %d is no good\n", first); break;
        }
    }
}

} // namespace

void cp_more_init()
{
    cp_more_continuous = false;
    cp_more_discard = false;
    if (cp_getvar("nomoremode", CP_BOOL, nullptr)) {
        cp_more_active = false;
        return;
    }
    // Pages stop only for a person: commands read from a terminal and the
    // output going to one.
    if (!cp_interactive_input || !more_is_terminal(cp_cur_in) || !more_is_terminal(cp_cur_out)) {
        cp_more_active = false;
        return;
    }
    if (cp_more_active) {
        int32_t width = 0;
        int32_t height = 0;
        cp_more_columns = cp_getvar("width", CP_INT, &width) && width != 0 ? width : 80;
        cp_more_lines = cp_getvar("height", CP_INT, &height) && height != 0 ? height - 2 : 22;
        if (cp_more_columns < 1)
            cp_more_columns = 80;
        if (cp_more_lines < 1)
            cp_more_lines = 1;
        cp_more_line = 0;
        cp_more_column = 0;
    }
}

void cp_more_puts(const char* text)
{
    if (cp_more_discard || !text)
        return;
    // A page size not yet set (no cp_more_init since start-up) pages nothing.
    if (!cp_more_active || cp_more_continuous || cp_more_columns < 1 || cp_more_lines < 1) {
        std::fputs(text, cp_cur_out);
        return;
    }
    for (const char* p = text; *p; p++) {
        char c = *p;
        if (c == '\t') {
            cp_more_column = (cp_more_column / 8 + 1) * 8;
        } else if (c == '\n') {
            cp_more_line++;
            cp_more_column = 0;
        } else if (c == '\f') {
            cp_more_line = cp_more_lines;
            cp_more_column = 0;
        } else {
            cp_more_column++;
        }
        while (cp_more_column >= cp_more_columns) {
            cp_more_column -= cp_more_columns;
            cp_more_line++;
        }
        if (cp_more_line >= cp_more_lines) {
            more_flush();
            more_prompt();
            std::fflush(cp_cur_out);
            cp_more_line = 0;
            cp_more_column = 0;
            if (cp_more_continuous) {
                // "c": the rest goes out without stopping.
                std::fputs(p, cp_cur_out);
                return;
            }
        }
        more_buffer[more_fill++] = c;
        if (more_fill == MORE_BUFFER_SIZE)
            more_flush();
    }
    more_flush();
}

void cp_more_printf(const char* format, ...)
{
    static char text[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    cp_more_puts(text);
}

void cp_more_env_size()
{
    if (cp_more_columns == 0) {
        const char* cols = std::getenv("COLS");
        int value = cols ? std::atoi(cols) : 0;
        cp_more_columns = value < 1 ? 0 : value;
    }
    if (cp_more_lines == 0) {
        const char* lines = std::getenv("LINES");
        int value = lines ? std::atoi(lines) : 0;
        cp_more_lines = value < 1 ? 0 : value;
    }
}
