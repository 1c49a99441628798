// Dynamic strings: a growable text buffer that starts in a buffer the caller
// provides (usually an array on its stack) and moves to the heap only when
// it outgrows it.
//
// Use:
//   1. char array[200]; DynString ds; dstr_init(&ds, array, sizeof array);
//   2. dstr_append / dstr_appendf / dstr_resize as needed; `buffer` always
//      holds the text (NUL-terminated after append and appendf);
//   3. txt_clone(ds.buffer) when the text must outlive the string, then
//      dstr_free(&ds), which releases the heap block if there is one.
#pragma once

#include <cstdarg>

struct DynString {
    char* buffer;        // the text, NUL-terminated
    int length;          // characters in use
    int capacity;        // bytes available in buffer
    char* inlineBuffer;  // the caller's initial buffer; never released here
};

// Sets the string up in the caller's array of the given size (at least 1)
// with an empty text.
void dstr_init(DynString* ds, char* array, int size);

// Releases the heap block, if the text moved to one, and puts the string
// back into its inline buffer with an empty text.
void dstr_free(DynString* ds);

// Appends n characters of the text (the whole text when n is negative, at
// most the text's own length) and keeps a terminating NUL. When length + n
// reaches the capacity, the capacity becomes 2 * (length + n) and the text
// moves to a new zero-filled block. Returns the buffer.
char* dstr_append(const char* text, DynString* ds, int n);

// Sets the length to n (0 when negative); when n is at or above the
// capacity, the capacity becomes n + 1 and the text moves to a new
// zero-filled block. Text beyond the old length is not cleared and no NUL is
// written. Returns the buffer.
char* dstr_resize(int n, DynString* ds);

// Appends printf-style formatted text; returns the buffer, or null (and
// appends nothing) for a null format.
char* dstr_appendf(DynString* ds, const char* format, ...) __attribute__((format(printf, 2, 3)));
char* dstr_vappendf(DynString* ds, const char* format, va_list arguments);

// An estimate of the formatted length of a format and its arguments: an
// ordinary character or "%%" counts 1; a conversion counts its width (read
// after one '-' or '.', when above 0) plus 35 for e E f F g G a A, 10 for
// d i o u x X, 1 for c, 18 for p and the length of the text for s (0 for a
// null text). A '%' at the very end stops the walk. The arguments are
// consumed by type, as printf would consume them.
int dstr_format_length(const char* format, va_list arguments);
