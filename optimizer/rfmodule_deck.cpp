// Mode 1 of the RF module: in each deck, the parasitic values of an
// instance line interpolated in its table at the component's value.
#include "rfmodule.h"

#include "initialize.h"
#include "pruvex.h"

#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// The number of " name=<text>" (or of its first "=") in a row, as text.
std::string deck_value_text(const std::string& row, size_t equals)
{
    // The text ends at the next blank, or at the end of the row when no blank follows.
    size_t end = row.find(' ', equals + 1);
    return row.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
}

// The first value of row k; rows beyond those loaded read as 0.
double deck_row_value(const RFSubcircuit& entry, int k)
{
    // deck_rows scans up to MAXTABLELINES rows whatever the count. A row read as 0 can't reach a
    // positive component value, so a value above the table finds no row and ends in OptFail.
    if (k >= entry.rowCount)
        return 0;
    std::string row = entry.rows[k];
    size_t equals = row.find('=');
    return equals == std::string::npos ? 0 : asc2realText(deck_value_text(row, equals).c_str());
}

// The device compares without regard to case because the caller cuts it from a lower-cased copy of
// the line. The table name comes from the original comment and must match exactly.
RFSubcircuit* deck_entry(const std::string& device, const std::string& table)
{
    for (RFSubcircuit& entry : rfTable) {
        if (entry.device[0] != '\0' && strcasecmp(entry.device, device.c_str()) == 0
            && table == entry.characterization)
            return &entry;
    }
    return nullptr;
}

// Step 8: the rows lo and hi around x (x put on the first row below it).
void deck_rows(const RFSubcircuit& entry, double* x, const char* text, const char* line, int* lo, int* hi)
{
    int i = 0;
    // Written as a negated <= so that a NaN value also enters the search, where no row satisfies
    // the comparison and OptFail reports it. The code below relies on OptFail not returning, since
    // i would still be -1.
    if (!(*x <= deck_row_value(entry, 0))) {
        i = -1;
        for (int k = 1; k < MAXTABLELINES; k++) {
            if (deck_row_value(entry, k) >= *x) {
                i = k;
                break;
            }
        }
        if (i < 0)
            OptFail("rfmodule - Step9.1 -- Value (%s) higher than the last value in table: %s\n", text, line);
    }
    // A value equal to a row moves i one further, so that lo lands on that row itself. With first
    // values 1, 2, 5: x = 3 gives lo 1 and hi 2, while x = 2 gives lo = hi = 1.
    if (CompareReals(deck_row_value(entry, i), *x) == 0)
        i++;
    // Only a value below the first row still has i at 0. With a first row of 1, x = 0.5 becomes 1
    // and both lo and hi end at 0, so the result is held at the first row instead of extrapolated.
    if (i == 0) {
        *x = deck_row_value(entry, 0);
        i = 1;
    }
    *lo = i - 1;
    *hi = -1;
    for (int k = *lo; k < MAXTABLELINES; k++) {
        if (deck_row_value(entry, k) >= *x) {
            *hi = k;
            break;
        }
    }
    if (*hi < 0)
        OptFail("rfmodule - Step9.1 -- Device value (%s) outside table boundaries: %s\n", text, line);
}

// Step 9 for one parameter: its value in the row, by " name=".
double deck_parameter(const RFSubcircuit& entry, int k, const std::string& name, const char* line, int which)
{
    std::string row = entry.rows[k];
    // The leading blank keeps "c=" from matching inside "rc=". It also means that a name at the
    // very start of a row isn't found.
    std::string key = " " + name + "=";
    size_t at = row.find(key);
    if (at == std::string::npos)
        OptFail("rfmodule - Step9.2 -- %d Incorrect format: '%s' from line '%s' is not found in rfmodule.cfg line "
                "'%s'\n",
                which, key.c_str(), line, row.c_str());
    // The position passed is that of the "=", the last character of the key.
    return asc2realText(deck_value_text(row, at + key.size() - 1).c_str());
}

} // namespace

void ReplaceRFValue(char* line, double value)
{
    std::string text = line;
    std::string comment;
    // The marker position is 1-based, with 0 for no comment. The comment is split off before the
    // search, so an "_RF_" inside it stays as it is.
    if (int marker = inlinestrpos(line)) {
        comment = text.substr(static_cast<size_t>(marker - 1));
        text.resize(static_cast<size_t>(marker - 1));
    }
    size_t at = text.find("_RF_");
    if (at != std::string::npos) {
        char number[64];
        std::snprintf(number, sizeof number, "%E", value);
        text.replace(at, 4, number);
    }
    // The buffer behind line must hold LONGSTRINGSIZE characters, because the new number is longer
    // than the "_RF_" it replaces.
    std::snprintf(line, LONGSTRINGSIZE, "%s", (text + comment).c_str());
}

// Returns 0 with nothing written when the line isn't an RF line, and 1 once the line has been
// written.
int RFModuleDeckLine(char* line, FILE* out)
{
    // Step 1.
    int marker = inlinestrpos(line);
    char group[LONGSTRINGSIZE];
    RFCommentGroup(marker ? line + marker - 1 : "", group);
    if (group[0] == '\0')
        return 0;
    // Step 3's subcircuit name first: a line that names none is no RF line.
    bool dotSub = SimulatorId == SIMULATOR_ELDO || SimulatorId == SIMULATOR_HSPICE || SimulatorId == SIMULATOR_LTSPICE;
    const char* sub = dotSub ? ".sub " : "_sub ";
    char lower[LONGSTRINGSIZE];
    std::strcpy(lower, line);
    ToLowerCase(lower);
    if (!std::strstr(lower, sub))
        return 0;
    // Step 2.
    if (InitializeHasPlaceholder(line)) {
        ReplaceSymbol(line, 1);
        // The replaced symbols can shift the text, and offsets found in the lower-cased copy are
        // used on the line itself, so the copy is made anew.
        std::strcpy(lower, line);
        ToLowerCase(lower);
    }
    // Steps 3 and 4.
    const char* found = std::strstr(lower, sub);
    if (!found) {
        std::fprintf(out, "%s\n", line);
        return 1;
    }
    // The device is the word that ends where the keyword starts: "x1 a b rx.sub r=50 c=_RF_" gives
    // "rx", and further on the first parameter "r" with the value text "50".
    std::string before(lower, static_cast<size_t>(found - lower));
    size_t blank = before.rfind(' ');
    std::string device = before.substr(blank == std::string::npos ? 0 : blank + 1);
    marker = inlinestrpos(line);
    std::string text = line;
    std::string comment = marker ? text.substr(static_cast<size_t>(marker - 1)) : std::string();
    // The table name follows the first underscore, or the first "#" when there is no underscore:
    // both "#rx_t1#" and "#t1#" give "t1".
    size_t underscore = comment.find('_');
    size_t from = underscore != std::string::npos ? underscore : comment.find('#');
    size_t to = comment.find('#', from + 1);
    std::string table = to == std::string::npos ? std::string() : comment.substr(from + 1, to - from - 1);
    const RFSubcircuit* entry = deck_entry(device, table);
    if (!entry)
        OptFail("rfmodule - Step8 -- Not found in rfmodule.cfg: %s and/or %s from line '%s'\n", device.c_str(),
                table.c_str(), line);
    // Step 5: the component's value, the first parameter's.
    size_t nameStart = static_cast<size_t>(found - lower) + std::strlen(sub);
    size_t equals = text.find('=', nameStart);
    std::string first = text.substr(nameStart, equals == std::string::npos ? std::string::npos : equals - nameStart);
    // deck_row_value takes whatever stands after a row's first "=", without looking at the name.
    // This check makes sure that the line's first parameter name occurs in each row, in the same
    // case.
    for (int k = 0; k < entry->rowCount; k++) {
        if (!std::strstr(entry->rows[k], first.c_str()))
            OptFail("rfmodule - Step8 -- Incorrect character case: '%s' is different than '%s' in rfmodule.cfg\n",
                    line, entry->rows[k]);
    }
    std::string valueText = equals == std::string::npos ? std::string() : deck_value_text(text, equals);
    double x = asc2realText(valueText.c_str());
    // Steps 6 and 7.
    size_t rf = text.find("=_RF_ ");
    // A line without a placeholder before its comment is written here, ahead of deck_rows, so a
    // component value outside the table doesn't stop it.
    if (rf == std::string::npos || (marker && rf >= static_cast<size_t>(marker - 1))) {
        std::fprintf(out, "%s\n", line);
        return 1;
    }
    // Steps 8 and 9.
    int lo = 0;
    int hi = 0;
    // x may come back raised to the first row's value. The two rows found serve all parameters of
    // the line.
    deck_rows(*entry, &x, valueText.c_str(), line, &lo, &hi);
    double vlo = deck_row_value(*entry, lo);
    double vhi = deck_row_value(*entry, hi);
    while (rf != std::string::npos && (!marker || rf < static_cast<size_t>(marker - 1))) {
        size_t start = text.rfind(' ', rf);
        std::string name = text.substr(start == std::string::npos ? 0 : start + 1,
                                       rf - (start == std::string::npos ? 0 : start + 1));
        double ylo = deck_parameter(*entry, lo, name, line, 1);
        double yhi = deck_parameter(*entry, hi, name, line, 2);
        // The equality test also covers lo = hi, where the division would be by zero. With rows at
        // 2 and 5 holding 10 and 40, x = 3 gives 10 + 1/3 * 30 = 20.
        double y = CompareReals(x, vlo) == 0 ? ylo : ylo + (x - vlo) / (vhi - vlo) * (yhi - ylo);
        if (std::isnan(y))
            OptFail("rfmodule - Step9.3 -- Interpolated value result in 'y_string' is NAN.\n");
        ReplaceRFValue(line, y);
        // Each pass fills the first remaining placeholder, which moves the rest of the line, so
        // the text, the comment position and the next placeholder are all taken afresh.
        text = line;
        marker = inlinestrpos(line);
        rf = text.find("=_RF_ ");
    }
    // Step 10.
    std::fprintf(out, "%s\n", line);
    return 1;
}
