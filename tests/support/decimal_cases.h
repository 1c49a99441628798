// Number texts with the plain decimal text whose strtod value each must read
// as, for the tests of every number reader: a reader returns the correctly
// rounded double of the decimal number it reads, scale suffix included.
//
//   1. plain exponents -308 ... 308 on mantissas with one, a few and more
//      digits than a double holds (1e23 is the classic case: 10^23 built as a
//      power times 1 lands one unit in the last place above it);
//   2. each scale suffix on the same mantissas, against the mantissa with
//      the suffix's power written as an exponent (2.2u against 2.2e-6);
//   3. mil, against 25.4 times the mantissa worked by hand.
#pragma once

#include <string>
#include <vector>

struct DecimalCase {
    std::string text; // what the reader reads
    std::string plain; // the same number as a plain decimal text for strtod
};

struct DecimalSuffix {
    const char* suffix;
    int power;
};

// The suffixes a reader knows, with their powers of ten.
inline std::vector<DecimalSuffix> decimalSuffixes(bool tera)
{
    std::vector<DecimalSuffix> suffixes = { { "g", 9 }, { "G", 9 }, { "meg", 6 }, { "MEG", 6 }, { "k", 3 },
        { "K", 3 }, { "m", -3 }, { "M", -3 }, { "u", -6 }, { "U", -6 }, { "n", -9 }, { "N", -9 }, { "p", -12 },
        { "P", -12 }, { "f", -15 }, { "F", -15 } };
    if (tera) {
        suffixes.push_back({ "t", 12 });
        suffixes.push_back({ "T", 12 });
    }
    return suffixes;
}

// tera: the reader knows t; mil: and mil; afterExponent: a suffix may
// follow an exponent (1e3k is 1e6).
inline std::vector<DecimalCase> decimalCases(bool tera, bool mil, bool afterExponent)
{
    const char* const mantissas[] = { "1", "2.2", "4.7", "0.1", "3.3", "9.999999999999999", "123456789012345678901",
        "0.30000000000000004", "6.02214076", "1.7976931348623157" };
    std::vector<DecimalCase> cases;
    for (int e = -308; e <= 308; e++) {
        for (const char* m : mantissas) {
            const std::string text = std::string(m) + "e" + std::to_string(e);
            cases.push_back({ text, text });
        }
    }
    for (const DecimalSuffix& s : decimalSuffixes(tera)) {
        for (const char* m : mantissas)
            cases.push_back({ std::string(m) + s.suffix, std::string(m) + "e" + std::to_string(s.power) });
        if (!afterExponent)
            continue;
        // A suffix on a number that has an exponent already: the powers add.
        cases.push_back({ std::string("1e23") + s.suffix, "1e" + std::to_string(23 + s.power) });
        cases.push_back({ std::string("3.3e-7") + s.suffix, "3.3e" + std::to_string(-7 + s.power) });
    }
    if (mil) {
        // 25.4e-6 times the mantissa, multiplied out by hand.
        const DecimalCase mils[] = { { "1mil", "25.4e-6" }, { "3mil", "76.2e-6" }, { "2.2mil", "55.88e-6" },
            { "0.1mil", "2.54e-6" }, { "7mil", "177.8e-6" }, { "4.7MIL", "119.38e-6" } };
        cases.insert(cases.end(), std::begin(mils), std::end(mils));
    }
    return cases;
}
