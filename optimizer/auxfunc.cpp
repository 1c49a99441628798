/*
 * Supplies the optimizer's line reading, field extraction, number parsing and shell quoting,
 * together with its exit path for errors. fgets2 delivers a line, ReadSubKey cuts a field out of
 * it and moves the caller's position on to the next one, and asc2real turns such text into a
 * double. The asc2real entry points trim and lower-case a private copy before asc2real_folded
 * classifies it, so the helpers beneath them expect folded text. OptFail ends in OptExit, which
 * calls the replaceable optExitFunction, the one mutable global defined here.
 */
#include "auxfunc.h"

#include "pruvex.h"

#include "circuit/util/numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void opt_default_exit(int status)
{
    std::exit(status);
}

} // namespace

OptExitFunction optExitFunction = opt_default_exit;

void OptExit(int status)
{
    // Flushed before the hook runs, because a replacement may end the process without the stdio
    // cleanup that std::exit performs.
    std::fflush(stdout);
    optExitFunction(status);
    std::abort(); // an exit function that returns
}

// Callers rely on this never returning: inlinestrpos dereferences its simulator pointer right
// after the null test that calls it.
void OptFail(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    OptExit(1);
}

OptFile OptOpen(const char* path, const char* mode)
{
    // A failed fopen yields an empty OptFile, which callers test; unique_ptr does not run its
    // closer on a null pointer.
    return OptFile(std::fopen(path, mode));
}

int AtEndOfFile(FILE* file)
{
    if (std::feof(file))
        return 1;
    // Standard input is not peeked at, since fgetc would block on a terminal or pipe until input
    // arrives.
    if (file == stdin)
        return 0;
    int c = std::fgetc(file);
    if (c == EOF)
        return 1;
    std::ungetc(c, file);
    return 0;
}

// The destination must hold the copied characters plus a terminator, and must not overlap text,
// because it is cleared before text is measured. With text "abcdef", start 5 and length 10, count
// is min(10, 6 - 5 + 1) = 2 and the result is "ef".
void CopySubstring(char* destination, const char* text, int start, int length)
{
    destination[0] = '\0';
    int size = static_cast<int>(std::strlen(text));
    if (start < 1 || length <= 0 || start > size)
        return;
    int count = std::min(length, size - start + 1);
    std::memcpy(destination, text + start - 1, static_cast<size_t>(count));
    destination[count] = '\0';
}

int SubstringPosition(const char* text, const char* pattern, int start)
{
    if (start < 1 || pattern[0] == '\0' || start > static_cast<int>(std::strlen(text)))
        return 0;
    // The search starts inside the text but the result counts from its beginning: "+" in "a+b+c"
    // from start 3 is found at offset 3, giving position 4.
    const char* found = std::strstr(text + start - 1, pattern);
    return found ? static_cast<int>(found - text) + 1 : 0;
}

int CompareReals(double a, double b)
{
    // The tolerance is absolute, so two values both far below 1e-50 in magnitude compare equal
    // whatever their ratio.
    if (std::fabs(a - b) < 1e-50)
        return 0;
    return a < b ? -1 : 1;
}

int fgets2(char* buffer, int size, FILE* file)
{
    if (!std::fgets(buffer, size, file))
        return 0;
    if (static_cast<int>(std::strlen(buffer)) > size - 2)
        std::printf("INFO:  auxfunc - fgets2 -- BUFFER OVERFLOW, maximum string size of %d characters exceeded. "
                    "Increase LONGSTRINGSIZE in auxfunc\n",
                    LONGSTRINGSIZE);
    // The newline is cut first so that the CR of a CRLF end becomes the last character: "ab\r\n"
    // turns into "ab\r", then "ab".
    if (char* newline = std::strchr(buffer, '\n'))
        *newline = '\0';
    size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\r')
        buffer[length - 1] = '\0';
    return 1;
}

void fgets2Required(char* buffer, int size, FILE* file, const char* fileName)
{
    if (!fgets2(buffer, size, file))
        OptFail("auxfunc - fgets2 -- Unexpected end of file in %s\n", fileName);
}

int inlinestrpos(const char* line)
{
    const SimulatorFacts* simulator = SimulatorCurrent();
    if (!simulator)
        OptFail("auxfunc - inlinestrpos -- Something unexpected has happened!\n");
    if (!simulator->commentMarker)
        return 0;
    return SubstringPosition(line, simulator->commentMarker, 1);
}

// The key must stand at the very start of the line. The file is left just after the matching line,
// so the caller's next fgets2 reads the first line of that section.
void FindKeyLine(char* destination, const char* key, FILE* file)
{
    char line[LONGSTRINGSIZE];
    size_t keyLength = std::strlen(key);
    while (fgets2(line, LONGSTRINGSIZE, file)) {
        if (std::strncmp(line, key, keyLength) == 0) {
            std::strcpy(destination, line);
            return;
        }
    }
    destination[0] = '\0';
}

// Successive calls walk a list because the end delimiter of one field can be the start delimiter
// of the next. For "W=[1 2]" the copy has L = 8. From position 3 with '[' and ' ' the field is "1"
// and the position becomes 5; then with ' ' and ' ' it is "2]", ended by the appended blank, and
// the position becomes 8. A further call finds the position at L and returns an empty field
// without applying its check mode.
char* ReadSubKey(char* destination, const char* line, int* position, char startCharacter, char endCharacter,
                 int checkMode)
{
    // Step 1: the line with one blank appended; L is its length.
    std::string copy = std::string(line) + " ";
    int L = static_cast<int>(copy.size());
    destination[0] = '\0';
    // Step 2.
    if (*position >= L)
        return destination;
    if (*position < 1)
        OptFail("auxfunc - ReadSubKey -- start_from is zero: %s\n", line);
    // Steps 3 and 4: 1-based positions of the delimiters, L when missing.
    auto at = [&](int p) { return copy[static_cast<size_t>(p - 1)]; };
    // With no start character, start stays L, the search for the end is skipped and the copy
    // length is -1, so the field comes out empty and the position moves to L.
    int start = L;
    bool startFound = false;
    for (int p = *position; p <= L; p++) {
        if (at(p) == startCharacter) {
            start = p;
            startFound = true;
            break;
        }
    }
    int end = L;
    bool endFound = false;
    for (int p = start + 1; p <= L; p++) {
        if (at(p) == endCharacter) {
            end = p;
            endFound = true;
            break;
        }
    }
    // Step 5.
    CopySubstring(destination, copy.c_str(), start + 1, end - start - 1);
    *position = end;
    // Step 6.
    bool empty = end == start + 1 || end <= start;
    const char* failure = nullptr;
    switch (checkMode) {
    case 0: break;
    case 1: failure = startFound ? nullptr : "First not equal"; break;
    case 2: failure = endFound ? nullptr : "Last not equal"; break;
    case 3: failure = empty ? "Size is zero" : nullptr; break;
    case 4: failure = !startFound ? "First not equal" : empty ? "Size is zero" : nullptr; break;
    case 5:
        failure = !startFound ? "First not equal" : !endFound ? "Last not equal" : empty ? "Size is zero" : nullptr;
        break;
    default: OptFail("auxfunc - ReadSubKey -- Something unexpected has happened!\n");
    }
    if (failure) {
        std::printf("%s\n", failure);
        OptFail("auxfunc - ReadSubKey -- Incorrect line format: %s\n", line);
    }
    return destination;
}

void StripSpaces(char* text)
{
    size_t length = std::strlen(text);
    size_t first = 0;
    while (first < length && text[first] == ' ')
        first++;
    while (length > first && text[length - 1] == ' ')
        length--;
    // Source and target overlap, hence memmove. For a text of blanks only, first equals length and
    // the result is empty.
    std::memmove(text, text + first, length - first);
    text[length - first] = '\0';
}

void ToLowerCase(char* text)
{
    for (; *text; text++) {
        if (*text >= 'A' && *text <= 'Z')
            *text = static_cast<char>(*text - 'A' + 'a');
    }
}

void ToUpperCase(char* text)
{
    for (; *text; text++) {
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
    }
}

namespace {

// Step 2 of asc2real: an expression rather than a number.
bool asc2real_is_expression(const char* text)
{
    if (std::strchr(text, '*') || std::strchr(text, '/'))
        return true;
    // Searching from position 2 keeps a leading sign from counting as an operator, and the
    // exponent test spares "1e+3". So "-5" is a number while "3+2" is an expression.
    if (SubstringPosition(text, "+", 2) && !std::strstr(text, "e+"))
        return true;
    if (SubstringPosition(text, "-", 2) && !std::strstr(text, "e-"))
        return true;
    return false;
}

// Step 5: the power of ten of a scale letter; false for a letter that is
// none.
bool asc2real_scale_power(char letter, int* power)
{
    // letter, power of ten
    static const struct {
        char letter;
        int power;
    } scales[] = {
        { 'a', -18 }, { 'f', -15 }, { 'p', -12 }, { 'n', -9 }, { 'u', -6 }, { 'm', -3 },
        { 'k', 3 },   { 'x', 6 },   { 'g', 9 },   { 't', 12 }, { 'z', -21 },
    };
    static_assert(sizeof scales / sizeof scales[0] == 11);
    for (const auto& scale : scales) {
        if (scale.letter == letter) {
            *power = scale.power;
            return true;
        }
    }
    return false;
}

double asc2real_leading_number(const char* text, bool* read)
{
    double value = 0;
    if (std::sscanf(text, "%lg", &value) != 1)
        return 0;
    *read = true;
    return value;
}

// The leading number times 10^power, rounded once from its decimal digits
// (2.2u is the double nearest 2.2e-6, not 2.2 times 1e-6); *read becomes
// true when a number was read.
double asc2real_scaled_number(const char* text, int power, bool* read)
{
    const char* digits = text;
    const bool negative = *digits == '-';
    if (*digits == '+' || *digits == '-')
        digits++;
    char* end = nullptr;
    // strtod only locates the end of the number; its value is dropped. For "-2.2u" the sign is
    // stepped over, the digits span the three characters "2.2", and the sign is put back after
    // scaling.
    std::strtod(digits, &end);
    if (end == digits)
        return 0;
    *read = true;
    const double value = num_decimal_text(digits, static_cast<size_t>(end - digits), power);
    return negative ? -value : value;
}

// asc2real on the stripped, folded text; *read becomes true when the text
// reads as a number.
double asc2real_folded(const char* number, bool* read)
{
    *read = false;
    int length = static_cast<int>(std::strlen(number));
    // Steps 2 to 4: texts that are no number read as 0.
    if (asc2real_is_expression(number))
        return 0;
    // An empty text leaves here too, which keeps number[length - 1] below within the buffer. A
    // number needs a digit or sign first, so ".5" reads as 0.
    if (!(number[0] == '+' || number[0] == '-' || (number[0] >= '0' && number[0] <= '9')))
        return 0;
    // Rejects names that merely begin with a digit: "2n3904" has 'n' second and reads as 0.
    // Two-character texts such as "5k" are exempt, and "1meg" passes through the "meg" search.
    if (length > 2 && !(number[1] == '.' || (number[1] >= '0' && number[1] <= '9') || number[1] == 'e')
        && !SubstringPosition(number, "meg", 2))
        return 0;
    // Step 6: "meg" replaces the factor of its final "g".
    if (length >= 3 && std::strcmp(number + length - 3, "meg") == 0)
        return asc2real_scaled_number(number, 6, read);
    // Step 5.
    char lastCharacter = number[length - 1];
    // Letters sort above '9' in ASCII, so "4.7k" is scaled by power 3, while "1e-3" ends in a
    // digit and is read as it stands.
    if (lastCharacter > '9') {
        int power = 0;
        if (!asc2real_scale_power(lastCharacter, &power))
            OptFail("auxfunc - asc2real -- Something unexpected has happened!\n");
        return asc2real_scaled_number(number, power, read);
    }
    return asc2real_leading_number(number, read);
}

} // namespace

double asc2real(const char* text, int first, int last)
{
    // Step 1.
    char number[LONGSTRINGSIZE];
    // Turns the inclusive range into a length: characters 3 to 5 of "R=10K" give "10K", which
    // folds to "10k" and reads as 10000.
    CopySubstring(number, text, first, last - first + 1);
    StripSpaces(number);
    ToLowerCase(number);
    bool read = false;
    return asc2real_folded(number, &read);
}

double asc2realText(const char* text)
{
    return asc2real(text, 1, static_cast<int>(std::strlen(text)));
}

bool asc2realNumber(const char* text, double* value)
{
    char number[LONGSTRINGSIZE];
    std::snprintf(number, sizeof number, "%s", text);
    StripSpaces(number);
    ToLowerCase(number);
    bool read = false;
    *value = asc2real_folded(number, &read);
    // A number too large for a double is none either.
    return read && std::isfinite(*value);
}

int EngineeringExponent(double* value)
{
    int exponent = 0;
    // Zero must leave early, as multiplying it by 1000 would never bring it out of the loops
    // below. Otherwise the value times 10^exponent keeps its size: 0.0047 becomes 4.7 with
    // exponent -3.
    if (CompareReals(*value, 0) == 0)
        return 0;
    if (*value > 0) {
        while (*value >= 1000) {
            *value /= 1000;
            exponent += 3;
        }
        while (*value < 1) {
            *value *= 1000;
            exponent -= 3;
        }
    } else {
        while (*value <= -1000) {
            *value /= 1000;
            exponent += 3;
        }
        while (*value > -1) {
            *value *= 1000;
            exponent -= 3;
        }
    }
    return exponent;
}

int HostNameStem(char* stem, int size)
{
    char name[65] = {};
    // The -1 stands in when errno is 0, so that a failure is not returned as the 0 that means
    // success.
    if (gethostname(name, 64) != 0)
        return errno ? errno : -1;
    // gethostname need not terminate a name it had to truncate, so the spare 65th byte guarantees
    // an end for strchr.
    name[64] = '\0';
    if (char* dot = std::strchr(name, '.'))
        *dot = '\0';
    std::snprintf(stem, static_cast<size_t>(size), "%s", name);
    return 0;
}

// Nothing is special to a shell inside single quotes except the quote itself, so each one closes
// the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'. The size must allow
// four characters per inner quote, the two outer quotes and the terminator, since a shortened
// result would lose its closing quote.
void ShellQuote(char* destination, int size, const char* text)
{
    std::string quoted = "'";
    for (const char* c = text; *c; c++) {
        if (*c == '\'')
            quoted += "'\\''";
        else
            quoted += *c;
    }
    quoted += "'";
    std::snprintf(destination, static_cast<size_t>(size), "%s", quoted.c_str());
}
