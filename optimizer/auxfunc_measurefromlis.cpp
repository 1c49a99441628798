// The scan of a simulator output file.
#include "auxfunc_measurefromlis.h"

#include "errfunc.h"
#include "pruvex.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The countdown of a row that waits for no value line.
constexpr int countdownIdle = 255;

// The state of one scan.
struct OutputScan {
    int countdown[MAXMEASUREVARS];
    int columns[LONGSTRINGSIZE + 2];  // column starts of the last table header, then its end
    int columnCount;
    char header[LONGSTRINGSIZE];      // the header in which a transistor key last matched
    int flags;                        // 1: result sets go to WriteToMem
    bool deckError;                   // the simulator reported an error of its deck
};

bool is_key_character(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The position of the row's key in the line, 0 when it is not there. A
// default key ending in a letter or digit counts only where no letter,
// digit or "_" follows, so that zgain1 is not read out of zgain10.
int measure_key_position(const char* line, const OptMeasureVar& row)
{
    const char* key = row.search;
    int length = static_cast<int>(std::strlen(key));
    int position = SubstringPosition(line, key, 1);
    if (!row.defaultKey || length == 0 || !is_key_character(key[length - 1]))
        return position;
    while (position && is_key_character(line[position - 1 + length]))
        position = SubstringPosition(line, key, position + 1);
    return position;
}

// The column of the header that begins at a position; -1 for none.
int measure_column_at(const OutputScan& scan, int position)
{
    for (int k = 0; k < scan.columnCount; k++) {
        if (scan.columns[k] == position)
            return k;
    }
    return -1;
}

void measure_column_text(char* text, const OutputScan& scan, const char* line, int k)
{
    CopySubstring(text, line, scan.columns[k], scan.columns[k + 1] - scan.columns[k]);
}

// Step 2 for row r.
bool measure_key_matches(OutputScan& scan, int r, const char* line, bool isHeader)
{
    const OptMeasureVar& row = measureVars[r];
    const char* key = row.search;
    int length = static_cast<int>(std::strlen(key));
    if (length == 0)
        return false;
    int lineLength = static_cast<int>(std::strlen(line));
    char text[LONGSTRINGSIZE];
    bool match = false;
    if (row.S_COL != 0) {
        CopySubstring(text, line, row.S_COL, length + 2);
        StripSpaces(text);
        match = std::strcmp(text, key) == 0;
    }
    if (IsItATransistor(nullptr, 1, r, nullptr)) {
        int position = isHeader ? SubstringPosition(line, key, 1) : 0;
        int k = position ? measure_column_at(scan, position) : -1;
        if (k >= 0) {
            measure_column_text(text, scan, line, k);
            StripSpaces(text);
            if (std::strcmp(text, key) == 0) {
                match = true;
                std::strcpy(scan.header, line);
            }
        }
    } else if (row.P_COL_first || row.P_COL_last) {
        if (row.S_COL >= 1 && row.S_COL <= lineLength && std::strncmp(line + row.S_COL - 1, key, static_cast<size_t>(length)) == 0)
            match = true;
    } else if (measure_key_position(line, row)) {
        match = true;
    }
    return match;
}

// Step 3 for row r: its value from the line.
void measure_read_value(const OutputScan& scan, int r, const char* line)
{
    OptMeasureVar& row = measureVars[r];
    char* value = row.valueText;
    if (IsItATransistor(nullptr, 1, r, nullptr)) {
        int position = SubstringPosition(scan.header, row.search, 1);
        int k = position ? measure_column_at(scan, position) : -1;
        if (k >= 0)
            measure_column_text(value, scan, line, k);
        return;
    }
    if (row.P_COL_first || row.P_COL_last) {
        CopySubstring(value, line, row.P_COL_first, row.P_COL_last - row.P_COL_first + 1);
        return;
    }
    int length = static_cast<int>(std::strlen(row.search));
    CopySubstring(value, line, measure_key_position(line, row) + length, LONGSTRINGSIZE);
    StripSpaces(value);
    if (SimulatorId == SIMULATOR_ZARNELL && value[0] == '=') {
        std::memmove(value, value + 1, std::strlen(value));
        StripSpaces(value);
    }
    if (char* blank = std::strchr(value, ' '))
        *blank = '\0';
}

// A result set. Where the simulator reported an error of its deck, it
// simulated another circuit than the candidate's: every value is missing.
void measure_write_set(const OutputScan& scan, int n)
{
    if (scan.deckError) {
        for (int k = 1; k < MAXMEASUREVARS; k++)
            measureVars[k].valueText[0] = '\0';
    }
    if (scan.flags == 1)
        WriteToMem(n);
}

// zarnell_c reports an element or model card that it could not take as
// written with a header line, then the card's messages; a card with
// warnings alone is no error.
bool measure_deck_error(const char* line, const char* next)
{
    if (std::strncmp(line, "Error on line ", 14) != 0 && std::strncmp(line, "Model issue on line ", 20) != 0)
        return false;
    while (*next == ' ' || *next == '\t')
        next++;
    return strncasecmp(next, "warning", 7) != 0;
}

void measure_scan_line(OutputScan& scan, int n, const char* line, const char* next)
{
    // Step 1.
    bool isHeader = IsItATransistor(line, 0, 0, next);
    if (isHeader)
        scan.columnCount = DetectsTransistorColumns(line, scan.columns);
    // Step 2.
    for (int r = 1; r <= n; r++) {
        if (measure_key_matches(scan, r, line, isHeader))
            scan.countdown[r] = measureVars[r].P_LINE;
    }
    // Step 3.
    for (int r = 1; r <= n; r++) {
        if (scan.countdown[r] != 0)
            continue;
        if (measureVars[r].valueText[0] != '\0') {
            measure_write_set(scan, n);
            for (int k = 1; k < MAXMEASUREVARS; k++)
                measureVars[k].valueText[0] = '\0';
        }
        measure_read_value(scan, r, line);
    }
    // Step 4.
    for (int r = 1; r <= n; r++) {
        if (scan.countdown[r] == 0)
            scan.countdown[r] = countdownIdle;
        else if (scan.countdown[r] < countdownIdle)
            scan.countdown[r]--;
    }
}

// Calls visit(line, next) for the lines of the file in turn, next holding
// the line after it (empty after the last), until visit returns true;
// whether it did. line and next are buffers of LONGSTRINGSIZE.
template <typename Visit>
bool measure_each_line(FILE* file, char* line, char* next, Visit visit)
{
    bool more = fgets2(next, LONGSTRINGSIZE, file);
    while (more) {
        std::strcpy(line, next);
        more = fgets2(next, LONGSTRINGSIZE, file);
        if (!more)
            next[0] = '\0';
        if (visit(line, next))
            return true;
    }
    return false;
}

// Reads the output for a deck error and rewinds it; line and next are the
// scan's buffers. An error is reported on the console.
bool measure_find_deck_error(FILE* file, const char* path, char* line, char* next)
{
    bool found = measure_each_line(file, line, next, measure_deck_error);
    if (found)
        std::printf("INFO:  auxfunc_measurefromlis - ProcessOutputFile -- Deck error in %s, the candidate fails: %s\n",
                    path, line);
    std::rewind(file);
    return found;
}

} // namespace

void ProcessOutputFile(const char* path, int flags)
{
    int n = 0;
    while (n + 1 < MAXMEASUREVARS && measureVars[n + 1].label[0] != '\0')
        n++;
    static OutputScan scan;
    scan.columnCount = 0;
    scan.flags = flags;
    scan.header[0] = '\0';
    for (int r = 0; r < MAXMEASUREVARS; r++) {
        measureVars[r].valueText[0] = '\0';
        scan.countdown[r] = countdownIdle;
    }
    OptFile file = OptOpen(path, "r");
    if (!file)
        OptFail("auxfunc_measurefromlis - ProcessOutputFile -- Cannot open output file: %s\n", path);
    static char line[LONGSTRINGSIZE];
    static char next[LONGSTRINGSIZE];
    // The simulator's report of its deck comes first; it decides every
    // result set of the output.
    scan.deckError = false;
    if (SimulatorId == SIMULATOR_ZARNELL)
        scan.deckError = measure_find_deck_error(file.get(), path, line, next);
    measure_each_line(file.get(), line, next, [n](const char* current, const char* after) {
        measure_scan_line(scan, n, current, after);
        return false;
    });
    measure_write_set(scan, n);
}

int IsItATransistor(const char* text, int flag, int row, const char* next)
{
    bool tables = SimulatorId == SIMULATOR_ELDO || SimulatorId == SIMULATOR_HSPICE;
    if (!tables && !SimulatorCurrent())
        OptFail("auxfunc_measurefromlis - IsItATransistor -- Something unexpected has happened!\n");
    if (!tables)
        return 0;
    if (flag == 1) {
        const OptMeasureVar& r = measureVars[row];
        const char* open = std::strchr(r.label, '(');
        return open && std::strchr(open + 1, ')') && r.S_COL == 0 && r.P_COL_last == 0;
    }
    if (SimulatorId == SIMULATOR_ELDO) {
        bool device = std::strncmp(text, "        M", 9) == 0 || std::strncmp(text, "        X", 9) == 0;
        return device && std::strstr(next, "MODEL   ") && (std::strstr(next, "PMOS") || std::strstr(next, "NMOS"));
    }
    return std::strstr(text, "element  ") && std::strstr(text, ":m") && std::strstr(next, " model ")
        && (std::strstr(next, ":pmos") || std::strstr(next, ":nmos"));
}

int DetectsTransistorColumns(const char* header, int* columns)
{
    int length = static_cast<int>(std::strlen(header));
    int count = 0;
    auto every = [&](char c, int shift) {
        for (int p = 1; p <= length; p++) {
            if (header[p - 1] == c)
                columns[count++] = p + shift;
        }
    };
    if (SimulatorId == SIMULATOR_ELDO) {
        if (std::strstr(header, "        M"))
            every('M', 0);
        else if (std::strstr(header, "        X"))
            every('.', -6);
    } else if (SimulatorId == SIMULATOR_HSPICE) {
        every(':', -1);
    }
    columns[count] = length + 1;
    return count;
}
