/*
 * Reads <input>.cfg into the global tables, then has the deck template written from them and packs
 * the parameter table. InitializeFromCfg drives the steps in a fixed order, and each reader looks
 * for its own section from the top of the file, so the sections may stand in any order. A missing
 * section gives an INFO line and leaves its table or settings as they were, while a malformed line
 * ends the program through OptFail. The tables carry no row count: scale 0 ends the parameters and
 * an empty name ends the measurements, so rows must be filled without gaps. Nothing is cleared
 * before reading; InitializeReset does that for a repeated set-up.
 */
#include "initialize.h"

#include "pruvex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

OptParameter parameters[MAXPARAMETERS];
// The reader never fills the extra row, so a scan for the first empty name ends even with all 30
// measurements in use. The parameter table has no such row, and its scans need the index bound as
// well.
OptMeasurement measurements[MAXMEASUREMENTS + 1];
OptMeasureVar measureVars[MAXMEASUREVARS];
int altermc = 0;
double mincost = 0;
int rfactive = 0;

namespace {

// A section header found from the start of the file: the first line that
// begins with it must equal it.
bool initialize_find_section(FILE* file, const char* header)
{
    char line[LONGSTRINGSIZE];
    std::rewind(file);
    FindKeyLine(line, header, file);
    // A header line with anything after the closing "#" counts as a missing section.
    return std::strcmp(line, header) == 0;
}

// The next line of a section; false at an empty line, a line beginning
// with "#" or the end. Lines beginning with "*" are skipped.
bool initialize_section_line(FILE* file, char* line)
{
    for (;;) {
        if (!fgets2(line, LONGSTRINGSIZE, file) || line[0] == '\0' || line[0] == '#')
            return false;
        if (line[0] != '*')
            return true;
    }
}

// A flow line's yes or no (lines 1, 2 and 4): 1 for yes.
int initialize_flow_switch(const char* line)
{
    char folded[LONGSTRINGSIZE];
    std::strcpy(folded, line);
    // Folding the copy makes "Yes" and "YES" as good as "yes"; the words of the later sections are
    // compared in their exact case.
    ToLowerCase(folded);
    char value[LONGSTRINGSIZE];
    int position = 1;
    ReadSubKey(value, folded, &position, ':', ' ', 4);
    if (std::strcmp(value, "yes") == 0)
        return 1;
    if (std::strcmp(value, "no") != 0)
        OptFail("initialize - Step1 -- Incorrect line format: %s\n", folded);
    return 0;
}

// A number field of a section's line: a text that does not read as a
// number ends the program with the step's line-format message.
double initialize_number(const char* field, const char* line, const char* step)
{
    double value = 0;
    if (!asc2realNumber(field, &value))
        OptFail("initialize - %s -- Incorrect line format: %s\n", step, line);
    return value;
}

// Step 1: ALTER adds 2 to altermc, Monte Carlo 1; the RF module switch.
// The ALTER blocks replace the template's final ".end", which the
// simulators without one do not have.
void initialize_flow(FILE* file, const char* cfgName)
{
    // Without this section the settings keep their values, which are 0 in a fresh process: no
    // verification passes, cost limit 0 and no RF module.
    if (!initialize_find_section(file, "#Optimization Flow#")) {
        std::printf("INFO:  initialize - Step1 -- #Optimization Flow# key not found\n");
        return;
    }
    char line[LONGSTRINGSIZE];
    // The four settings are known by their position alone, and the skipping of "*" lines in
    // initialize_section_line does not apply to them.
    fgets2Required(line, LONGSTRINGSIZE, file, cfgName);
    if (initialize_flow_switch(line)) {
        if (!SimulatorCurrent()->needsEnd)
            OptFail("initialize - Step1 -- Alter pass is not available for %s\n", SimulatorCurrent()->name);
        altermc += 2;
    }
    fgets2Required(line, LONGSTRINGSIZE, file, cfgName);
    // The two switches share one number: yes to both gives 2 + 1 = 3, Monte Carlo alone 1. The sum
    // is added to altermc, not assigned, so it has to start at 0.
    altermc += initialize_flow_switch(line);
    fgets2Required(line, LONGSTRINGSIZE, file, cfgName);
    char value[LONGSTRINGSIZE];
    int position = 1;
    ReadSubKey(value, line, &position, ':', ' ', 4);
    if (!asc2realNumber(value, &mincost))
        OptFail("initialize - Step1 -- Minumum cost=%s, should be >= 0\n", value);
    if (mincost < 0)
        OptFail("initialize - Step1 -- Minumum cost=%f, should be >= 0\n", mincost);
    fgets2Required(line, LONGSTRINGSIZE, file, cfgName);
    rfactive = initialize_flow_switch(line);
}

// A word of a fixed set and its value.
struct InitializeWord {
    const char* word;
    int value;
};

// The value of a word of the set; an unknown word ends the program with
// the step's message.
template <size_t N>
int initialize_word_value(const InitializeWord (&words)[N], const char* word, const char* step)
{
    for (const InitializeWord& entry : words) {
        if (std::strcmp(entry.word, word) == 0)
            return entry.value;
    }
    OptFail("initialize - %s -- Unrecognized option: %s\n", step, word);
}

// word, ParameterScale
const InitializeWord scaleWords[] = {
    { "LIN_DOUBLE", LIN_DOUBLE }, { "LIN_INT", LIN_INT }, { "LOG_DOUBLE", LOG_DOUBLE }, { "LOG_INT", LOG_INT }
};
// Counts the rows of this table only. A new ParameterScale value needs its word added above and
// the number raised here.
static_assert(sizeof scaleWords / sizeof scaleWords[0] == 4);

// word, OptMeasurementKind
const InitializeWord kindWords[] = {
    { "MIN", MIN }, { "MAX", MAX }, { "MON", MON }, { "LE", LE }, { "GE", GE }, { "EQ", EQ }
};
static_assert(sizeof kindWords / sizeof kindWords[0] == 6);

// Step 2, one line into row k.
void initialize_parameter_line(const char* line, OptParameter& row)
{
    // Example: in "Width:#W#:10:1:100:LIN_INT:OPT" the colon has index 5, so the name is "Width"
    // and position starts at 6, the colon's column counted from 1. The reads that follow share
    // position and take the fields from left to right, so their order is the order of the fields:
    // symbol W, value 10, min 1, max 100.
    const char* colon = std::strchr(line, ':');
    if (!colon)
        OptFail("initialize - Step2 -- Incorrect line format: %s\n", line);
    std::snprintf(row.name, sizeof row.name, "%.*s", static_cast<int>(colon - line), line);
    int position = static_cast<int>(colon - line) + 1;
    ReadSubKey(row.symbol, line, &position, '#', '#', 5);
    char field[LONGSTRINGSIZE];
    row.value = initialize_number(ReadSubKey(field, line, &position, ':', ':', 5), line, "Step2");
    row.min = initialize_number(ReadSubKey(field, line, &position, ':', ':', 5), line, "Step2");
    row.max = initialize_number(ReadSubKey(field, line, &position, ':', ':', 5), line, "Step2");
    if (row.max < row.min)
        OptFail("initialize - Step2 -- Minimum is larger than Maximum in line: %s\n", line);
    row.scale = initialize_word_value(scaleWords, ReadSubKey(field, line, &position, ':', ':', 5), "Step2");
    // All three numbers must be whole for an integer scale, also in a "---" row, because the check
    // comes before min and max are overwritten below. 10.0 passes, 10.5 ends the program.
    if (row.scale == LIN_INT || row.scale == LOG_INT) {
        for (double number : { row.value, row.min, row.max }) {
            if (number != std::trunc(number))
                OptFail("initialize - Step2 -- Number defined as INT is not integer in line: '%s'\n", line);
        }
    }
    ReadSubKey(field, line, &position, ':', ':', 4);
    if (std::strcmp(field, "OPT") == 0) {
        row.optimise = 1;
    } else if (std::strcmp(field, "---") == 0) {
        row.optimise = 0;
        // A fixed parameter's range shrinks to its value, so the limits written in the file have
        // no further effect.
        row.min = row.value;
        row.max = row.value;
    } else {
        OptFail("initialize - Step2 -- Unrecognized option: %s\n", field);
    }
}

void initialize_parameters(FILE* file)
{
    if (!initialize_find_section(file, "# Parameters #")) {
        std::printf("INFO:  initialize - Step2 -- No parameters in config file\n");
        return;
    }
    char line[LONGSTRINGSIZE];
    // k counts the lines returned, not the lines read, so a skipped "*" line leaves no gap in the
    // table. Rows after an empty line are not read.
    for (int k = 0; initialize_section_line(file, line); k++) {
        // Tested before the row is written: 30 rows are accepted, and a 31st line ends the program
        // instead of writing past the table.
        if (k >= MAXPARAMETERS)
            OptFail("initialize - Step2 -- Maximum number of parameter reached (>%d). Increase MAXPARAMETERS in "
                    "initialize\n",
                    MAXPARAMETERS);
        initialize_parameter_line(line, parameters[k]);
    }
}

// Step 3, one line into row i.
void initialize_measurement_line(const char* line, int i, OptMeasurement& row)
{
    const char* colon = std::strchr(line, ':');
    if (!colon)
        OptFail("initialize - Step3 -- Incorrect line format: %s\n", line);
    // The row index makes the name unique when a measurement is listed twice: "gain" in rows 0 and
    // 2 becomes "gain0" and "gain2". MeasurementBaseName undoes this and needs the same index, so
    // measurement rows must keep their places.
    std::snprintf(row.name, sizeof row.name, "%.*s%d", static_cast<int>(std::min<long>(colon - line, 4000)), line,
                  i);
    int position = static_cast<int>(colon - line) + 1;
    ReadSubKey(row.node, line, &position, ':', ':', 5);
    char field[LONGSTRINGSIZE];
    row.kind = initialize_word_value(kindWords, ReadSubKey(field, line, &position, ':', ':', 5), "Step3");
    // The target is read for each kind, MON included, so the field must hold a number even where
    // no limit is meant.
    row.target = initialize_number(ReadSubKey(field, line, &position, ':', ':', 4), line, "Step3");
}

void initialize_measurements(FILE* file)
{
    if (!initialize_find_section(file, "# Measurements #")) {
        std::printf("INFO:  initialize - Step3 -- No measurements in config file\n");
        return;
    }
    char line[LONGSTRINGSIZE];
    for (int i = 0; initialize_section_line(file, line); i++) {
        if (i >= MAXMEASUREMENTS)
            OptFail("initialize - Step3 -- Maximum number of measurements reached (>%d). Increase MAXMEASUREMENTS in "
                    "initialize\n",
                    MAXMEASUREMENTS);
        initialize_measurement_line(line, i, measurements[i]);
    }
}

// Step 5.
void initialize_compact_parameters()
{
    int next = 0;
    // Example: with A optimised, B fixed and C optimised, A stays in row 0, B is passed over and C
    // is copied to row 1. The order of the optimised rows is kept, and since next never exceeds k,
    // no row is overwritten before it was looked at.
    for (int k = 0; k < MAXPARAMETERS && parameters[k].scale != 0; k++) {
        if (parameters[k].optimise) {
            if (next != k)
                parameters[next] = parameters[k];
            next++;
        }
    }
    // Clears the fixed rows and the stale copies of moved ones; their scale becomes 0, which ends
    // later scans after the last optimised row.
    for (int k = next; k < MAXPARAMETERS; k++)
        parameters[k] = OptParameter {};
}

} // namespace

void InitializeReset()
{
    for (OptParameter& row : parameters)
        row = OptParameter {};
    for (OptMeasurement& row : measurements)
        row = OptMeasurement {};
    for (OptMeasureVar& row : measureVars)
        row = OptMeasureVar {};
    altermc = 0;
    mincost = 0;
    rfactive = 0;
}

int InitializeFromCfg(const char* input)
{
    std::string cfgName = std::string(input) + ".cfg";
    {
        OptFile file = OptOpen(cfgName.c_str(), "r");
        if (!file)
            OptFail("initialize - Step1 -- Cannot open config file: %s\n", cfgName.c_str());
        initialize_flow(file.get(), cfgName.c_str());
        initialize_parameters(file.get());
        initialize_measurements(file.get());
    }
    // Must come before the compaction: the template needs the fixed rows to write their values,
    // and a placeholder whose row is gone would end the program as an unknown symbol.
    InitializeWriteTemplate(input);
    initialize_compact_parameters();
    return 0;
}

// Cuts as many characters off the end as the index has digits, without comparing them. For row 12,
// "gain12" has length 6 and the index 2, so 4 characters are kept: "gain". A base name that itself
// ends in a digit survives: "vout10" in row 0 gives "vout1". An empty row gives an empty name. The
// caller's buffer must have room for the result.
void MeasurementBaseName(int i, char* name)
{
    char index[16];
    std::snprintf(index, sizeof index, "%d", i);
    size_t length = std::strlen(measurements[i].name);
    size_t indexLength = std::strlen(index);
    size_t keep = length >= indexLength ? length - indexLength : 0;
    std::memcpy(name, measurements[i].name, keep);
    name[keep] = '\0';
}
