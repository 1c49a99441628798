#include "circuit/util/dstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

int format_length(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int n = dstr_format_length(format, arguments);
    va_end(arguments);
    return n;
}

TEST(DynStringTest, InlineBufferMovesToHeapAtTheTwoHundredthCharacter)
{
    char array[200];
    DynString ds;
    dstr_init(&ds, array, sizeof array);
    std::string expected;
    for (int i = 0; i < 199; i++) {
        char c[2] = {static_cast<char>('a' + i % 26), '\0'};
        dstr_append(c, &ds, -1);
        expected += c;
    }
    EXPECT_EQ(ds.buffer, array);
    EXPECT_EQ(ds.capacity, 200);
    EXPECT_EQ(ds.length, 199);

    // 199 + 1 reaches the capacity: 2 * 200 bytes on the heap.
    dstr_append("!", &ds, 1);
    expected += "!";
    EXPECT_NE(ds.buffer, array);
    EXPECT_EQ(ds.capacity, 400);
    EXPECT_EQ(ds.length, 200);
    EXPECT_EQ(std::string(ds.buffer), expected);
    dstr_free(&ds);
    EXPECT_EQ(ds.buffer, array);
}

TEST(DynStringTest, AppendTakesNCharactersOrTheWholeText)
{
    char array[16];
    DynString ds;
    dstr_init(&ds, array, sizeof array);
    EXPECT_STREQ(dstr_append("hello", &ds, 3), "hel");
    EXPECT_STREQ(dstr_append("-world", &ds, -1), "hel-world");
    EXPECT_STREQ(dstr_append("xyz", &ds, 0), "hel-world");
    EXPECT_EQ(ds.length, 9);

    // A long append from a non-empty inline buffer: capacity 2 * (9 + 20).
    dstr_append("abcdefghijklmnopqrst", &ds, -1);
    EXPECT_EQ(ds.capacity, 58);
    EXPECT_STREQ(ds.buffer, "hel-worldabcdefghijklmnopqrst");
    // A heap buffer is released when it grows again (the sanitizer checks).
    std::string big(100, 'q');
    dstr_append(big.c_str(), &ds, -1);
    EXPECT_EQ(ds.capacity, 2 * (29 + 100));
    EXPECT_EQ(std::strlen(ds.buffer), 129u);
    dstr_free(&ds);
}

TEST(DynStringTest, ResizeSetsLengthAndGrowsToNPlusOne)
{
    char array[8];
    DynString ds;
    dstr_init(&ds, array, sizeof array);
    dstr_append("abc", &ds, -1);
    dstr_resize(-4, &ds);
    EXPECT_EQ(ds.length, 0);
    EXPECT_EQ(ds.buffer, array);
    dstr_resize(7, &ds);  // below the capacity: stays inline
    EXPECT_EQ(ds.buffer, array);
    EXPECT_EQ(ds.length, 7);

    dstr_resize(2, &ds);
    dstr_resize(8, &ds);  // at the capacity: 9 bytes on the heap, text kept
    EXPECT_NE(ds.buffer, array);
    EXPECT_EQ(ds.capacity, 9);
    EXPECT_EQ(ds.length, 8);
    EXPECT_EQ(std::string(ds.buffer, 2), "ab");
    dstr_free(&ds);
}

TEST(DynStringTest, FormatLengthEstimates)
{
    // 3 for the text, 1 for '=', 35 for the double.
    EXPECT_EQ(format_length("%s=%g", "abc", 1.5), 39);
    EXPECT_EQ(format_length("100%%"), 4);
    EXPECT_EQ(format_length("%d", 7), 10);
    EXPECT_EQ(format_length("%10d|", 7), 21);          // width 10 + 10 + '|'
    EXPECT_EQ(format_length("%-5s", "ab"), 7);         // width after '-'
    EXPECT_EQ(format_length("%.3f", 2.0), 38);         // width after '.'
    EXPECT_EQ(format_length("%c%c", 'x', 'y'), 2);
    EXPECT_EQ(format_length("[%s]", static_cast<const char*>(nullptr)), 2);
    EXPECT_EQ(format_length("abc%"), 3);               // a trailing '%' ends the walk
    // Arguments are consumed by type: the text after a long long is found.
    EXPECT_EQ(format_length("%lld %s", 1LL << 40, "four"), 10 + 1 + 4);
    EXPECT_EQ(format_length("%*d%s", 6, 3, "ab"), 6 + 10 + 2);
}

TEST(DynStringTest, AppendfFormatsAtTheEnd)
{
    char array[200];
    DynString ds;
    dstr_init(&ds, array, sizeof array);
    dstr_append("v", &ds, -1);
    EXPECT_STREQ(dstr_appendf(&ds, "(%s)=%d", "out", 42), "v(out)=42");
    EXPECT_EQ(ds.length, 9);
    EXPECT_STREQ(dstr_appendf(&ds, " %g", 0.25), "v(out)=42 0.25");
    EXPECT_EQ(ds.length, 14);
    EXPECT_EQ(ds.buffer, array);

    EXPECT_EQ(dstr_appendf(&ds, nullptr), nullptr);
    EXPECT_STREQ(ds.buffer, "v(out)=42 0.25");
    EXPECT_EQ(ds.length, 14);

    std::string longText(300, 'k');
    dstr_appendf(&ds, "%s", longText.c_str());
    EXPECT_NE(ds.buffer, array);
    EXPECT_EQ(std::string(ds.buffer), "v(out)=42 0.25" + longText);
    EXPECT_EQ(ds.length, 314);
    dstr_free(&ds);
}

TEST(DynStringTest, AppendfNeverCutsTextWhenTheEstimateIsShort)
{
    // A 64-bit integer has 19 digits, more than the estimate's 10, and the
    // inline buffer is too small for it.
    char array[16];
    DynString ds;
    dstr_init(&ds, array, sizeof array);
    dstr_appendf(&ds, "n=%lld", 1234567890123456789LL);
    EXPECT_STREQ(ds.buffer, "n=1234567890123456789");
    EXPECT_EQ(ds.length, 21);
    dstr_free(&ds);
}

} // namespace
