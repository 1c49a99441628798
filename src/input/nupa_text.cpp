// Text helpers of the numeric-parameter code, over DynString buffers.
#include "input/nupa.h"

#include "circuit/util/dstring.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The text is copied first, so that it may live in the buffer itself.
void np_copy_mapped(DynString* buffer, const char* text, int (*map)(int))
{
    // The buffer is emptied after this, so reading text directly would lose a source that lives in
    // it.
    std::string source(text);
    dstr_resize(0, buffer);
    buffer->buffer[0] = '\0';
    for (const char* p = source.c_str(); *p; p++) {
        char c[2] = { static_cast<char>(map ? map(static_cast<unsigned char>(*p)) : *p), '\0' };
        dstr_append(c, buffer, 1);
    }
}

int np_map_upper(int c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

int np_map_lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

} // namespace

void np_copy_text(DynString* buffer, const char* text)
{
    np_copy_mapped(buffer, text, nullptr);
}

void np_copy_dstr(DynString* buffer, const DynString* source)
{
    // The bytes are taken before the buffer is touched, so both arguments may be one object. Going
    // through c_str() ends the copy at the first zero byte.
    std::string copy(source->buffer, static_cast<size_t>(source->length));
    np_copy_mapped(buffer, copy.c_str(), nullptr);
}

void np_copy_upper(DynString* buffer, const char* text)
{
    np_copy_mapped(buffer, text, np_map_upper);
}

void np_copy_lower(DynString* buffer, const char* text)
{
    np_copy_mapped(buffer, text, np_map_lower);
}

void np_substring(DynString* buffer, const char* text, int start, int length)
{
    std::string source(text);
    dstr_resize(0, buffer);
    buffer->buffer[0] = '\0';
    int size = static_cast<int>(source.size());
    if (start < 0 || start >= size || length <= 0)
        return;
    // Comparing with size - start avoids overflow in start + length. For "resistor" with start 5
    // and length 10, size - start is 3 and the result is "tor".
    if (length > size - start)
        length = size - start;
    dstr_append(source.c_str() + start, buffer, length);
}

void np_substring_upper(DynString* buffer, const char* text, int start, int length)
{
    np_substring(buffer, text, start, length);
    for (int i = 0; i < buffer->length; i++)
        buffer->buffer[i] = static_cast<char>(np_map_upper(static_cast<unsigned char>(buffer->buffer[i])));
}

void np_append_int(DynString* buffer, long value)
{
    dstr_appendf(buffer, "%ld", value);
}

int np_char_pos(char c, const char* text)
{
    const char* found = std::strchr(text, c);
    // strchr also finds the terminating zero, so the test of c makes a zero character count as
    // absent.
    return found && c ? static_cast<int>(found - text) : -1;
}

int np_text_pos(const char* needle, const char* text)
{
    const char* found = std::strstr(text, needle);
    return found ? static_cast<int>(found - text) : -1;
}

long np_trunc(double value)
{
    // Rounds toward zero: 2.7 gives 2 and -2.7 gives -2. The value must fit in a long, since the
    // conversion is undefined otherwise.
    return static_cast<long>(std::trunc(value));
}

bool np_read_stdin_line(DynString* buffer)
{
    dstr_resize(0, buffer);
    buffer->buffer[0] = '\0';
    int c;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        char ch[2] = { static_cast<char>(c), '\0' };
        dstr_append(ch, buffer, 1);
        any = true;
        if (c == '\n')
            break;
    }
    // The newline stays in the buffer, so a blank line gives "\n" and true. A last line without a
    // newline also gives true; false means the input ended before any character.
    return any;
}
