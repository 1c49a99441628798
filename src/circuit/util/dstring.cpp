/*
 * Keeps a text in the caller's buffer and moves it to a heap block once it no longer fits.
 * Appending and resizing both grow through one helper, and comparing buffer with inlineBuffer
 * tells whether a block is owned. Formatted appending first estimates the length, makes that much
 * room, formats, and formats a second time if the estimate was too small. Between calls capacity
 * stays above length, which leaves a byte for the terminating NUL.
 */
#include "circuit/util/dstring.h"

#include "circuit/util/memory.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Moves the text to a new zero-filled block of the given capacity. The old
// block is released unless it is the caller's inline buffer.
void dstr_move_to_heap(DynString* ds, int capacity)
{
    auto* block = static_cast<char*>(mem_alloc(static_cast<size_t>(capacity)));
    // At most capacity - 1 characters are kept, so a zero byte of the new block always ends the
    // text.
    int keep = ds->length < capacity ? ds->length : capacity - 1;
    if (keep > 0)
        std::memcpy(block, ds->buffer, static_cast<size_t>(keep));
    // The release must follow the copy, since the old block is its source.
    if (ds->buffer != ds->inlineBuffer)
        mem_release(ds->buffer);
    ds->buffer = block;
    ds->capacity = capacity;
}

// The length modifiers that change which argument type a conversion takes.
enum class ArgSize { plain, charSize, shortSize, longSize, longLongSize, sizeSize, maxSize, ptrdiffSize, longDouble };

// Steps over one integer argument by its real type; reading the wrong size would misalign each
// argument after it.
void dstr_skip_integer(va_list* arguments, ArgSize size)
{
    switch (size) {
    case ArgSize::longSize: (void)va_arg(*arguments, long); break;
    case ArgSize::longLongSize: (void)va_arg(*arguments, long long); break;
    case ArgSize::sizeSize: (void)va_arg(*arguments, size_t); break;
    case ArgSize::maxSize: (void)va_arg(*arguments, intmax_t); break;
    case ArgSize::ptrdiffSize: (void)va_arg(*arguments, ptrdiff_t); break;
    // A char or short passed through "..." is promoted to int, so those sizes are read as int too.
    default: (void)va_arg(*arguments, int); break;
    }
}

} // namespace

void dstr_init(DynString* ds, char* array, int size)
{
    ds->buffer = array;
    ds->inlineBuffer = array;
    ds->length = 0;
    ds->capacity = size;
    array[0] = '\0';
}

void dstr_free(DynString* ds)
{
    // Only a heap block differs from the inline buffer, so the caller's array is not released.
    if (ds->buffer != ds->inlineBuffer)
        mem_release(ds->buffer);
    ds->buffer = ds->inlineBuffer;
    ds->length = 0;
    if (ds->buffer)
        ds->buffer[0] = '\0';
}

char* dstr_append(const char* text, DynString* ds, int n)
{
    // A negative n takes the whole text; otherwise strnlen stops at n, so the text needs no NUL
    // within its first n characters.
    if (n < 0)
        n = static_cast<int>(std::strlen(text));
    else
        n = static_cast<int>(strnlen(text, static_cast<size_t>(n)));
    // The comparison is >= because the NUL needs a byte as well. With capacity 200, length 150 and
    // 60 more characters, 210 does not fit and the capacity becomes 420. The text must not lie in
    // a heap block owned by ds, which is released here before the copy below.
    if (ds->length + n >= ds->capacity)
        dstr_move_to_heap(ds, 2 * (ds->length + n));
    std::memcpy(ds->buffer + ds->length, text, static_cast<size_t>(n));
    ds->length += n;
    ds->buffer[ds->length] = '\0';
    return ds->buffer;
}

char* dstr_resize(int n, DynString* ds)
{
    if (n < 0)
        n = 0;
    // Growth is exact here, not doubled as in dstr_append: n characters and one byte for the NUL.
    if (n >= ds->capacity)
        dstr_move_to_heap(ds, n + 1);
    ds->length = n;
    return ds->buffer;
}

char* dstr_vappendf(DynString* ds, const char* format, va_list arguments)
{
    if (!format)
        return nullptr;
    const int start = ds->length;
    va_list walk;
    // A va_list cannot be reused after its arguments have been read, so the estimate and each
    // formatting pass work on a copy of their own.
    va_copy(walk, arguments);
    const int estimate = dstr_format_length(format, walk);
    va_end(walk);
    // The extra 1 makes the capacity at least start + estimate + 2, so the NUL written next is
    // within the buffer.
    dstr_resize(start + estimate + 1, ds);
    ds->buffer[start + estimate + 1] = '\0';

    va_list first;
    va_copy(first, arguments);
    int room = ds->capacity - start;
    int written = std::vsnprintf(ds->buffer + start, static_cast<size_t>(room), format, first);
    va_end(first);
    if (written < 0) {
        // An encoding error: keep the text as it was.
        ds->buffer[start] = '\0';
        // vsnprintf returns the length without the NUL, so a result equal to room has already lost
        // its last character.
        written = 0;
    } else if (written >= room) {
        // The estimate was short (a long integer, a huge precision): make
        // exact room and format again, so nothing is cut off.
        dstr_resize(start + written, ds);
        va_list second;
        va_copy(second, arguments);
        std::vsnprintf(ds->buffer + start, static_cast<size_t>(ds->capacity - start), format, second);
        va_end(second);
    }
    // The length follows what was written, not the estimate: "x=%d" with 7 is estimated at 12
    // characters but adds 3.
    ds->length = start + written;
    return ds->buffer;
}

char* dstr_appendf(DynString* ds, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    char* result = dstr_vappendf(ds, format, arguments);
    va_end(arguments);
    return result;
}

// The result may be too high or too low; dstr_vappendf corrects both, so it only has to be close.
// What must be exact is the type of each argument read, because a later %s is dereferenced.
int dstr_format_length(const char* format, va_list arguments)
{
    va_list args;
    // The walk reads from a copy, so the caller's list is not advanced.
    va_copy(args, arguments);
    int total = 0;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            total++;
            p++;
            continue;
        }
        p++;
        if (!*p)
            break;
        if (*p == '%') {
            total++;
            p++;
            continue;
        }
        // Just one sign is skipped, so "%-30s" counts 30 plus its text and "%.10g" counts 10 + 35
        // = 45.
        if (*p == '-' || *p == '.')
            p++;
        int width = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            // Further digits are skipped once the value has nine of them, so it stays at or below
            // 999999999 and fits an int.
            if (width < 100000000)
                width = width * 10 + (*p - '0');
            p++;
        }
        if (width > 0)
            total += width;

        ArgSize size = ArgSize::plain;
        // Flags, a later precision and length modifiers are passed here until the conversion
        // letter. In "%8.3f" the ".3" adds nothing, giving 8 + 35 = 43.
        while (*p && !std::strchr("diouxXeEfFgGaAcspn", *p)) {
            switch (*p) {
            case '*': {
                // A width or precision taken from the arguments.
                int starWidth = va_arg(args, int);
                // A negative star argument adds nothing to the estimate, but it has been consumed
                // all the same.
                if (starWidth > 0)
                    total += starWidth;
                break;
            }
            // A repeated letter changes the size again: "hh" is a char and "ll" a long long.
            case 'h': size = size == ArgSize::shortSize ? ArgSize::charSize : ArgSize::shortSize; break;
            case 'l': size = size == ArgSize::longSize ? ArgSize::longLongSize : ArgSize::longSize; break;
            case 'q': size = ArgSize::longLongSize; break;
            case 'j': size = ArgSize::maxSize; break;
            case 'z': size = ArgSize::sizeSize; break;
            case 't': size = ArgSize::ptrdiffSize; break;
            case 'L': size = ArgSize::longDouble; break;
            default: break;
            }
            p++;
        }
        if (!*p)
            break;
        switch (*p) {
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            if (size == ArgSize::longDouble)
                (void)va_arg(args, long double);
            else
                (void)va_arg(args, double);
            total += 35;
            break;
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
            dstr_skip_integer(&args, size);
            total += 10;
            break;
        case 'c':
            (void)va_arg(args, int);
            total += 1;
            break;
        case 's': {
            const char* text = va_arg(args, const char*);
            // A null text is not measured; it counts as 0, and the formatting pass finds the real
            // length.
            if (text)
                total += static_cast<int>(std::strlen(text));
            break;
        }
        case 'p':
            (void)va_arg(args, void*);
            total += 18;
            break;
        // Prints nothing, but its pointer must still be consumed to keep the later arguments in
        // step.
        case 'n':
            (void)va_arg(args, void*);
            break;
        default:
            break;
        }
        p++;
    }
    va_end(args);
    return total;
}
