/*
 * Turns a circuit deck template into one whose element values and transistor sizes are drawn from
 * Gaussian distributions. MonteCarloPass drives it: MCnetlist reads the spreads, walks the
 * template line by line and hands element lines, picked by their first letter, to MCpassive or
 * MCmosfet. These print a .param line and then the element line that refers to it. One counter,
 * owned by MCnetlist and passed by pointer, numbers the parameters of both. The result goes to a
 * second file, because the template is still being read, and is copied back afterwards.
 */
#include "auxfunc_monte.h"

#include "auxfunc.h"
#include "errfunc.h"
#include "initialize.h"
#include "pruvex.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Two independent devices with a spread of s / sqrt(2) each differ from one another by a spread of
// s, because variances add.
constexpr double squareRootOf2 = 1.4142135623730951;

// The end character of each of the nine value lines.
const char mosEnds[9] = { 'm', '%', 'm', '%', 'u', 'm', '%', 'm', '%' };
// The line that holds the short-channel length.
constexpr int lengthLine = 4;

// The number between a line's first ":" and the end character.
double monte_value(const char* line, char end)
{
    char field[LONGSTRINGSIZE];
    int position = 1;
    ReadSubKey(field, line, &position, ':', end, 5);
    double value = 0;
    // "%lg" also reads nan and inf, which are no spread.
    if (std::sscanf(field, "%lg", &value) != 1 || !std::isfinite(value))
        OptFail("auxfunc_monte - MCnetlist -- Incorrect line format: %s\n", line);
    return value;
}

// Step 2 of MCnetlist. A missing spread line is a spread of 0, and the
// search for the next one starts where it started.
MonteCarloSettings monte_read_section(FILE* cfg, const char* cfgName)
{
    MonteCarloSettings settings {};
    char line[LONGSTRINGSIZE];
    FindKeyLine(line, "#Monte Carlo#", cfg);
    if (std::strncmp(line, "#Monte Carlo#", 13) != 0)
        OptFail("auxfunc_monte - #Monte Carlo# key not found\n");
    // The lines are positional: k picks both the end character and the slot in mos, and the labels
    // are not checked. The length at index 4 is a limit and no spread, so it skips the division.
    for (int k = 0; k < 9; k++) {
        fgets2Required(line, LONGSTRINGSIZE, cfg, cfgName);
        double value = monte_value(line, mosEnds[k]);
        settings.mos[k] = k == lengthLine ? value : value / squareRootOf2;
    }
    const char* keys[3] = { "R_DELTA", "L_DELTA", "C_DELTA" };
    for (int k = 0; k < 3; k++) {
        // Remembered because a failed search reads on past the other keys; without going back, a
        // missing R_DELTA would hide L_DELTA and C_DELTA too. A failed search shows as an empty
        // line.
        long start = std::ftell(cfg);
        FindKeyLine(line, keys[k], cfg);
        if (line[0] == '\0') {
            std::clearerr(cfg);
            std::fseek(cfg, start, SEEK_SET);
            continue;
        }
        settings.spread[k] = monte_value(line, '%') / squareRootOf2;
    }
    return settings;
}

// A line folded to lower case, and stripped when asked.
std::string monte_folded(const char* line, bool strip)
{
    // The helpers edit in place, so a copy is folded and the caller's line keeps its case. The
    // line must fit in LONGSTRINGSIZE with its terminator.
    char folded[LONGSTRINGSIZE];
    std::strcpy(folded, line);
    if (strip)
        StripSpaces(folded);
    ToLowerCase(folded);
    return folded;
}

void monte_not_varied(const char* line, FILE* out)
{
    std::printf("INFO:  auxfunc_monte - element not varied: %s\n", line);
    std::fprintf(out, "%s\n", line);
}

// Step 3 of MCpassive: the 0-based start and end of the value in the
// stripped line, and whether it stands in single quotes.
bool passive_value(const std::string& line, size_t* begin, size_t* end)
{
    // Quotes are tried first because a quoted expression may hold blanks. An empty pair fails the
    // test below and falls through to the last-word search.
    size_t open = line.find('\'');
    size_t close = open == std::string::npos ? std::string::npos : line.find('\'', open + 1);
    if (close != std::string::npos && close > open + 1) {
        *begin = open + 1;
        *end = close;
        return true;
    }
    // Without quotes the value is the last word before an inline comment. marker is 1-based with 0
    // for none, so marker - 1 is the exclusive end. For "r1 a b 10k", last is 10 and the blank
    // before the value is at 6, giving begin 7 and end 10.
    size_t last = line.size();
    if (int marker = inlinestrpos(line.c_str()))
        last = static_cast<size_t>(marker - 1);
    while (last > 0 && line[last - 1] == ' ')
        last--;
    size_t blank = line.rfind(' ', last == 0 ? 0 : last - 1);
    *begin = blank == std::string::npos || last == 0 ? 0 : blank + 1;
    *end = last;
    return false;
}

} // namespace

void MCpassive(char letter, double spread, const char* text, int* counter, FILE* out)
{
    // Step 1.
    if (CompareReals(spread, 0) == 0) {
        std::fprintf(out, "%s\n", text);
        return;
    }
    // Steps 2 and 3.
    char stripped[LONGSTRINGSIZE];
    std::strcpy(stripped, text);
    StripSpaces(stripped);
    std::string line = stripped;
    size_t begin = 0;
    size_t end = 0;
    bool quoted = passive_value(line, &begin, &end);
    std::string value = line.substr(begin, end - begin);
    // A name=value word after the value is no value to vary.
    if (value.empty() || (!quoted && value.find('=') != std::string::npos)) {
        monte_not_varied(text, out);
        return;
    }
    // Raised after the last early return, so a line that is passed through uses up no number.
    int n = ++*counter;
    // Steps 4 and 5.
    double fraction = spread / 100;
    double v = asc2realText(value.c_str());
    // For a numeric value the spread is worked out here: 1000 with a stored spread of 2 gives
    // fraction 0.02 and s = 20. A value that reads as 0 is left to the simulator as text; if rval
    // does, the line holds AGAUSS(rval, rval*0.020000, 1).
    if (CompareReals(v, 0) != 0) {
        double s = v * fraction;
        int exponent = EngineeringExponent(&s);
        std::fprintf(out, ".param %c%d=AGAUSS(%s, %0.2fe%d, 1)\n", letter, n, value.c_str(), s, exponent);
    } else {
        std::fprintf(out, ".param %c%d=AGAUSS(%s, %s*%f, 1)\n", letter, n, value.c_str(), value.c_str(), fraction);
    }
    // Step 6: the quotes go with the value.
    size_t head = quoted ? begin - 1 : begin;
    size_t tail = quoted ? end + 1 : end;
    // In "r1 a b '2*x' tc=1" the value spans 8 to 11, so head is 7 and tail 12. With n = 5 the
    // line becomes "r1 a b r5 tc=1".
    std::fprintf(out, "%.*s%c%d%s\n", static_cast<int>(head), line.c_str(), letter, n, line.c_str() + tail);
}

// The key is found in lower but the value is cut from line, so the two must match position for
// position. A value that ends the line returns strlen + 1, one past the last character, which lets
// callers treat both cases alike.
int ReadDeviceDimension(const char* line, const char* lower, const char* key, char* text, double* value)
{
    int at = SubstringPosition(lower, key, 1);
    if (at == 0)
        return 0;
    int first = at + static_cast<int>(std::strlen(key));
    int blank = SubstringPosition(line, " ", first);
    if (blank == 0)
        blank = static_cast<int>(std::strlen(line)) + 1;
    CopySubstring(text, line, first, blank - first);
    StripSpaces(text);
    size_t length = std::strlen(text);
    if (length >= 2 && text[length - 1] == '\'') {
        std::memmove(text, text + 1, length - 2);
        text[length - 2] = '\0';
    }
    *value = asc2realText(text) * 1e6;
    return blank;
}

namespace {

// Step 7 of MCmosfet: the spreads as expressions of the dimensions.
void mosfet_expression_line(int n, double A, double B, const char* W, const char* L, const char* m, FILE* out)
{
    char width[3 * LONGSTRINGSIZE];
    char threshold[3 * LONGSTRINGSIZE];
    // W and L are in metres here while A and B refer to micrometres. The factor 1e-6 below brings
    // the width spread to metres; 1e-9 does the same for the threshold and also turns millivolts
    // into volts.
    std::snprintf(width, sizeof width, "%0.4f/sqrt(%s*%s*%s)*%s/100", B, W, L, m, W);
    std::snprintf(threshold, sizeof threshold, "%0.4f/sqrt(%s*%s*%s)", A, W, L, m);
    // The dialects differ in quotes and blanks, not in the formula. The HSPICE form puts back the
    // single quotes that ReadDeviceDimension removed.
    switch (SimulatorId) {
    case SIMULATOR_ELDO:
        std::fprintf(out, ".param w%d=AGAUSS(%s, %s*1e-6, 1) ", n, W, width);
        std::fprintf(out, " vto%d=AGAUSS(0, %s*1e-9, 1)\n", n, threshold);
        return;
    case SIMULATOR_HSPICE:
        std::fprintf(out, ".param w%d=AGAUSS('%s', '%s*1e-6', 1) ", n, W, width);
        std::fprintf(out, " vto%d=AGAUSS(0, '%s*1e-9', 1)\n", n, threshold);
        return;
    case SIMULATOR_ZARNELL:
        std::fprintf(out, ".param w%d=AGAUSS(%s,%s*1e-6,1) ", n, W, width);
        std::fprintf(out, " vto%d=AGAUSS(0,%s*1e-9,1)\n", n, threshold);
        return;
    default: OptFail("auxfunc_monte - MCmosfet -- Monte Carlo not implemente for %s\n", SimulatorCurrent()->name);
    }
}

} // namespace

void MCmosfet(const MonteCarloSettings& settings, const char* line, const char* lower, int* counter, FILE* out)
{
    char W[LONGSTRINGSIZE] = "";
    char L[LONGSTRINGSIZE] = "";
    double w = 0;
    double l = 0;
    int wEnd = ReadDeviceDimension(line, lower, "w=", W, &w);
    int lEnd = ReadDeviceDimension(line, lower, "l=", L, &l);
    if (wEnd == 0 || lEnd == 0) {
        monte_not_varied(line, out);
        return;
    }
    // Steps 1 to 3.
    int n = ++*counter;
    // A length that reads as 0, as an expression may, cannot be compared and counts as long.
    bool isShort = settings.mos[lengthLine] >= l && CompareReals(l, 0) != 0;
    if (isShort)
        std::printf("small_1_=%s\n", lower);
    int pair = 0;
    // pair is the index of A, and B follows it. The short-channel pairs start at 5 and 7 because
    // index 4 holds the length.
    if (std::strstr(lower, "nmos"))
        pair = isShort ? 5 : 0;
    else if (std::strstr(lower, "pmos"))
        pair = isShort ? 7 : 2;
    else
        OptFail("auxfunc_corner - MCmosfet -- element not nmos or pmos %s\n", lower);
    double A = settings.mos[pair];
    double B = settings.mos[pair + 1];
    // Step 4.
    char M[LONGSTRINGSIZE] = "1";
    double m = 1;
    if (ReadDeviceDimension(line, lower, "m=", M, &m)) {
        // Takes back the micrometre factor, since a multiplier has no unit. If it reads as 0, M
        // keeps its text for the expression form below.
        m /= 1e6;
        if (CompareReals(m, 0) != 0)
            std::snprintf(M, sizeof M, "%0.2f", m);
    }
    // Steps 5 to 7.
    if (CompareReals(w, 0) != 0 && CompareReals(l, 0) != 0 && CompareReals(m, 0) != 0) {
        double root = std::sqrt(w * l * m);
        std::fprintf(out, ".param w%d=AGAUSS(%s, %0.4fu, 1) ", n, W, B / root * w / 100);
        std::fprintf(out, " vto%d=AGAUSS(0, %0.4fm, 1)\n", n, A / root);
    } else {
        mosfet_expression_line(n, A, B, W, L, M, out);
    }
    // Step 8: the width becomes w<n>; what stood between the width and the
    // length stays.
    int wKey = SubstringPosition(lower, "w=", 1);
    int lKey = SubstringPosition(lower, "l=", 1);
    std::string text = line;
    // wKey is 1-based, so wKey characters reach up to and include the "w"; the formats below
    // supply the "=".
    std::string head = text.substr(0, static_cast<size_t>(wKey));
    auto from = [&](int position) {
        size_t at = static_cast<size_t>(position - 1);
        return at < text.size() ? text.substr(at) : std::string();
    };
    // delvto follows whichever dimension comes last. With n = 3, "m1 d g s b nmos w=10u l=0.4u"
    // becomes "m1 d g s b nmos w=w3 l=0.4u delvto=vto3". When the length comes first, head already
    // holds it.
    if (wKey < lKey) {
        std::string middle = text.substr(static_cast<size_t>(wEnd - 1), static_cast<size_t>(lEnd - wEnd));
        std::fprintf(out, "%s=w%d%s delvto=vto%d%s\n", head.c_str(), n, middle.c_str(), n, from(lEnd).c_str());
    } else {
        std::fprintf(out, "%s=w%d delvto=vto%d%s\n", head.c_str(), n, n, from(wEnd).c_str());
    }
}

void MCnetlist(const char* cfgName, const char* templateName, const char* outName)
{
    // Step 1.
    OptFile cfg = OptOpen(cfgName, "r");
    if (!cfg)
        OptFail("auxfunc_corner - Cannot open config file: %s\n", cfgName);
    OptFile in = OptOpen(templateName, "r");
    if (!in)
        OptFail("auxfunc_corner - Cannot open input file: %s\n", templateName);
    // Opened last, because "w" empties the file: a config or template that cannot be opened leaves
    // an earlier output intact.
    OptFile out = OptOpen(outName, "w");
    if (!out)
        OptFail("auxfunc_corner - Cannot write to output file: %s\n", outName);
    // Steps 2 and 3.
    MonteCarloSettings settings = monte_read_section(cfg.get(), cfgName);
    // The first line is copied outside the loop, so a title that starts with r, l, c or m is not
    // taken for an element.
    char line[LONGSTRINGSIZE] = "";
    fgets2(line, LONGSTRINGSIZE, in.get());
    std::fprintf(out.get(), "%s\n", line);
    // Step 4.
    bool zarnell = SimulatorId == SIMULATOR_ZARNELL;
    bool inControl = false;
    std::vector<std::string> held;
    int counter = 0;
    while (fgets2(line, LONGSTRINGSIZE, in.get())) {
        // lower is not stripped, so an element letter counts in the first column alone; word is
        // stripped for comparing whole directive lines.
        std::string lower = monte_folded(line, false);
        std::string word = monte_folded(line, true);
        // The block's own markers are dropped, since one new pair is written around all held
        // lines, however many blocks there were.
        if (zarnell && (word == ".control" || word == ".endc")) {
            inControl = word == ".control";
            continue;
        }
        if (zarnell && inControl) {
            if (held.size() >= CONTROLLINES)
                OptFail("auxfunc_monte - MCnetlist -- Maximum number of %d control lines reached. Increase "
                        "CONTROLLINES in auxfunc_monte\n",
                        CONTROLLINES);
            held.push_back(lower);
            continue;
        }
        // continue here moves on to the next template line, so the code after the switch sees no
        // element lines. An empty line yields '\0' and takes the default.
        switch (lower[0]) {
        case 'r': MCpassive('r', settings.spread[0], line, &counter, out.get()); continue;
        case 'l': MCpassive('l', settings.spread[1], line, &counter, out.get()); continue;
        case 'c': MCpassive('c', settings.spread[2], line, &counter, out.get()); continue;
        case 'm': MCmosfet(settings, line, lower.c_str(), &counter, out.get()); continue;
        default: break;
        }
        if (zarnell && word == ".end" && !held.empty()) {
            std::fputs(".control\n", out.get());
            for (const std::string& kept : held)
                std::fprintf(out.get(), "%s\n", kept.c_str());
            std::fputs(".endc\n", out.get());
            // Emptied so that a second ".end" does not write the block again.
            held.clear();
        }
        std::fprintf(out.get(), "%s\n", line);
    }
}

void MonteCarloPass(const char* input, const char* host)
{
    // Steps 1 and 2.
    ErrfuncLogPass(1);
    std::string cfgName = std::string(input) + ".cfg";
    std::string templateName = std::string(host) + ".tmp";
    std::string mcName = std::string(host) + ".mc";
    MCnetlist(cfgName.c_str(), templateName.c_str(), mcName.c_str());
    // Step 3.
    OptFile mc = OptOpen(mcName.c_str(), "r");
    if (!mc)
        OptFail("errfunc - Step7 -- Cannot read from mc file: %s\n", mcName.c_str());
    // Opening for writing empties the template, so this waits until the Monte Carlo file is open
    // for reading.
    OptFile deckTemplate = OptOpen(templateName.c_str(), "w");
    if (!deckTemplate)
        OptFail("errfunc - Step7 -- Cannot write to tmp file: %s\n", templateName.c_str());
    char line[LONGSTRINGSIZE];
    while (fgets2(line, LONGSTRINGSIZE, mc.get()))
        std::fprintf(deckTemplate.get(), "%s\n", line);
    // Step 4.
    altermc -= 1;
}
