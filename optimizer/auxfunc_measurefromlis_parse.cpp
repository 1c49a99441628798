// The extraction rows of MEASURE_VAR lines, the transistor table offsets
// and the math rows.
#include "auxfunc_measurefromlis.h"

#include "pruvex.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

struct QuantityOffset {
    const char* name;
    // Becomes P_LINE of an extraction row, which the scan counts down once per line: ID with 3 is
    // read from the third line below the table header.
    int offset;
};

// name, line offset below the header
const QuantityOffset eldoQuantities[] = {
    { "ID", 3 },   { "VGS", 4 },  { "VDS", 5 },  { "VBS", 6 },  { "VTH", 7 },    { "VDSAT", 8 },  { "GM", 9 },
    { "GDS", 10 }, { "GMB", 11 }, { "Cdd", 12 }, { "Cdg", 13 }, { "Cds", 14 },   { "Cdb", 15 },   { "Cgd", 16 },
    { "Cgg", 17 }, { "Cgs", 18 }, { "Cgb", 19 }, { "Csd", 20 }, { "Csg", 21 },   { "Css", 22 },   { "Csb", 23 },
    { "Cbd", 24 }, { "Cbg", 25 }, { "Cbs", 26 }, { "Cbb", 27 }, { "PHI", 28 },   { "VBI", 29 },   { "Region", 30 },
    { "VTH_D", 31 },
};
static_assert(sizeof eldoQuantities / sizeof eldoQuantities[0] == 29);

// name, line offset below the header before the release correction
const QuantityOffset hspiceQuantities[] = {
    { "id", 2 },     { "ibs", 3 },    { "ibd", 4 },    { "vgs", 5 },    { "vds", 6 },  { "vbs", 7 },   { "vth", 8 },
    { "vdsat", 9 },  { "beta", 10 },  { "gam eff", 11 }, { "gm", 12 },  { "gds", 13 }, { "gmb", 14 },  { "cdtot", 15 },
    { "cgtot", 16 }, { "cstot", 17 }, { "cbtot", 18 }, { "cgs", 19 },   { "cgd", 20 },
};
static_assert(sizeof hspiceQuantities / sizeof hspiceQuantities[0] == 19);

// Whether a text is a whole (signed) number; its value in *number.
bool parse_integer(const char* text, long* number)
{
    // An empty text needs its own test, because strtol would consume nothing and stop at the
    // terminator, which the final check would take for a number.
    if (text[0] == '\0')
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a value left from an earlier call
    // would make a good number fail.
    errno = 0;
    *number = std::strtol(text, &end, 10);
    return *end == '\0' && errno == 0;
}

// Calls item(text) for every ":"-separated item of the text, blanks
// stripped, until the items run out or item returns false.
template <typename Item>
void parse_each_item(const char* text, Item item)
{
    int length = static_cast<int>(std::strlen(text));
    // position is 1-based and is moved on by ReadSubKey, so the loop still runs with position at
    // the last character. An empty text gives no call of item at all.
    for (int position = 1; position < length + 1;) {
        char field[LONGSTRINGSIZE];
        ReadSubKey(field, text, &position, ':', ':', 0);
        StripSpaces(field);
        if (!item(field))
            return;
    }
}

// The HSPICE offsets are one line further than the base table unless the
// probe file's first line tells the 2000 release.
int cmos_hspice_correction(const char* probe, const char* routine)
{
    OptFile file = OptOpen(probe, "r");
    if (!file)
        OptFail("auxfunc_measurefromlis - %s -- Cannot open output file: %s\n", routine, probe);
    char line[LONGSTRINGSIZE] = "";
    fgets2(line, LONGSTRINGSIZE, file.get());
    // The pattern is six characters long, so release[6] is the digit after it, or at worst the
    // terminator: "-- 2000" gives 0, "-- 2001" gives 1. An empty file or a line without the
    // pattern also gives 1.
    const char* release = std::strstr(line, "-- 200");
    return release && release[6] == '0' ? 0 : 1;
}

// The table of the chosen simulator; ends the program for one without.
const QuantityOffset* cmos_table(const char* routine, int* size)
{
    if (SimulatorId == SIMULATOR_ELDO) {
        *size = static_cast<int>(sizeof eldoQuantities / sizeof eldoQuantities[0]);
        return eldoQuantities;
    }
    if (SimulatorId == SIMULATOR_HSPICE) {
        *size = static_cast<int>(sizeof hspiceQuantities / sizeof hspiceQuantities[0]);
        return hspiceQuantities;
    }
    const SimulatorFacts* simulator = SimulatorCurrent();
    // OptFail ends the program, so callers need not test the returned table for null.
    OptFail("auxfunc_measurefromlis - %s -- %s not supported\n", routine, simulator ? simulator->name : "simulator");
}

// The label of a quantity: its name, for a number the name of that offset.
std::string parse_quantity_label(const char* quantity, const char* probe)
{
    long number = 0;
    // A name is kept in the spelling given, while a number takes the table's spelling. With Eldo,
    // "vgs" stays "vgs" but "4" becomes "VGS", which matters because math rows look labels up with
    // regard to case.
    if (!parse_integer(quantity, &number))
        return quantity;
    char name[LONGSTRINGSIZE];
    CMOSLine2Text(static_cast<int>(number), probe, name);
    return name;
}

// A transistor row: quantity q of the group whose key and label are given.
void parse_transistor_row(int a, const char* quantity, int pColFirst, const std::string& key,
                          const std::string& parenthesised, const char* probe)
{
    // S_COL is not written here and must already be 0: together with P_COL_last 0 and the
    // parentheses in the label it is what makes IsItATransistor accept the row. That test comes
    // before any use of P_COL_first in the scan, so a P_COL_first of 1 does not change how the
    // value is read.
    OptMeasureVar& row = MeasureVarRow(a);
    row.P_LINE = CMOSText2Line(quantity, probe);
    row.P_COL_first = pColFirst;
    row.P_COL_last = 0;
    std::snprintf(row.label, sizeof row.label, "%s%s", parse_quantity_label(quantity, probe).c_str(),
                  parenthesised.c_str());
    std::snprintf(row.search, sizeof row.search, "%s", key.c_str());
}

// Step 3: the transistor form's rows from row a on; the last row used.
int parse_transistor_form(const char* line, int a, const char* probe)
{
    // Key and label are copied out first because row a is itself the first row to be filled, which
    // overwrites both. Every row of the group needs them: label M1 gives the suffix "(M1)" for
    // all.
    std::string key = measureVars[a].search;
    std::string parenthesised = std::string("(") + measureVars[a].label + ")";
    std::snprintf(measureVars[a].label, sizeof measureVars[a].label, "%s", parenthesised.c_str());
    char items[LONGSTRINGSIZE];
    // strstr cannot return null here, since ParseMeasureVar takes this path only for a line that
    // holds P_LINE.
    std::snprintf(items, sizeof items, "%s", std::strstr(line, "P_LINE") + 6);
    ToLowerCase(items);
    parse_each_item(items, [&](const char* item) {
        if (item[0] == '\0')
            return true;
        // Only the first operator splits the item; whatever follows it, further operators
        // included, is the second quantity's name.
        const char* op = std::strpbrk(item, "+-*/");
        if (!op) {
            parse_transistor_row(a, item, 0, key, parenthesised, probe);
            a += 1;
            return true;
        }
        std::string first(item, static_cast<size_t>(op - item));
        std::string second(op + 1);
        char q1[LONGSTRINGSIZE], q2[LONGSTRINGSIZE];
        std::snprintf(q1, sizeof q1, "%s", first.c_str());
        std::snprintf(q2, sizeof q2, "%s", second.c_str());
        StripSpaces(q1);
        StripSpaces(q2);
        // An item with an operator takes three rows. With a = 5, "vds-vdsat" and suffix "(M1)",
        // row 5 reads vds, row 6 reads vdsat, and row 7 is labelled "vds-vdsat(M1)" with the
        // search text "math:&5:&6:-". The operands must come before the math row, whose references
        // are these row numbers.
        parse_transistor_row(a, q1, 1, key, parenthesised, probe);
        parse_transistor_row(a + 1, q2, 1, key, parenthesised, probe);
        OptMeasureVar& math = MeasureVarRow(a + 2);
        std::string compact;
        for (const char* c = item; *c; c++) {
            if (*c != ' ')
                compact += *c;
        }
        std::snprintf(math.label, sizeof math.label, "%s%s", compact.c_str(), parenthesised.c_str());
        std::snprintf(math.search, sizeof math.search, "math:&%d:&%d:%c", a, a + 1, *op);
        a += 3;
        return true;
    });
    // Within the loop a is the next free row, so the last one used is the row before it.
    return a - 1;
}

// "&k": the value of row k, or of the first row before s whose label holds
// the text when it is no number.
double math_reference(const char* item, int s, int n)
{
    const char* text = item + 1;
    long k = 0;
    // Zero is not taken as a row number, so "&0" goes on to the label search. A number may name a
    // math row too, but only an earlier one already holds its result, as DoMath works upwards.
    if (parse_integer(text, &k) && k != 0) {
        if (k < 1 || k > n)
            OptFail("auxfunc_measurefromlis - DoMath -- MATH %s not recognized\n", item);
        return asc2realText(measureVars[k].valueText);
    }
    int row = s <= 1 ? 1 : s;
    for (int r = 1; r < s; r++) {
        // Part of a label is enough and the lowest row wins: "&vds" picks "vdsat(M1)" if that row
        // stands before "vds(M1)".
        if (std::strstr(measureVars[r].label, text)) {
            row = r;
            break;
        }
    }
    return asc2realText(measureVars[row].valueText);
}

// One item of a math row; what it gives becomes the current value.
double math_item(const char* item, double previous, double current, int s, int n)
{
    // Used in the error messages only.
    const char* before = measureVars[s >= 1 ? s - 1 : 0].search;
    if (item[0] == '&')
        return math_reference(item, s, n);
    // A constant must begin with a digit; "-3" or ".5" matches no case below and ends the program.
    if (std::isdigit(static_cast<unsigned char>(item[0])))
        return asc2realText(item);
    if (std::strcmp(item, "+") == 0)
        return previous + current;
    if (std::strcmp(item, "-") == 0)
        return previous - current;
    if (std::strcmp(item, "*") == 0)
        return previous * current;
    if (std::strcmp(item, "/") == 0) {
        if (CompareReals(current, 0) == 0)
            OptFail("auxfunc_measurefromlis - DoMath -- MATH divided by zero => %s\n", before);
        return previous / current;
    }
    // Squares the current value and takes no exponent: 3 becomes 9.
    if (std::strcmp(item, "^") == 0)
        return current * current;
    if (std::strcmp(item, "abs") == 0)
        return std::fabs(current);
    if (std::strcmp(item, "log10") == 0) {
        if (current <= 0)
            OptFail("Error: MATH log(0) => %s\n", before);
        return std::log10(current);
    }
    if (std::strcmp(item, "sqrt") == 0)
        return std::sqrt(current);
    OptFail("auxfunc_measurefromlis - DoMath -- MATH %s not recognized\n", item);
}

} // namespace

OptMeasureVar& MeasureVarRow(int a)
{
    // Row 0 is refused as well, since extraction rows count from 1. Rows reached through this
    // function therefore stay inside measureVars.
    if (a < 1 || a >= MAXMEASUREVARS)
        OptFail("initialize - ParseMeasureVar -- Maximum number of extraction rows reached (>%d)\n",
                MAXMEASUREVARS - 1);
    return measureVars[a];
}

// Reads the label, then SEARCH_FOR and the quoted key, with one position shared by all ReadSubKey
// calls, so their order must follow the order of fields in the line. A line with SEARCH_FOR and
// P_LINE but neither S_COL nor P_COL is the transistor form and may fill several rows; any other
// fills just row a.
int ParseMeasureVar(const char* text, int a, const char* probe)
{
    // Step 1.
    char line[LONGSTRINGSIZE];
    std::snprintf(line, sizeof line, "%s", text);
    if (char* comment = std::strchr(line, '$'))
        *comment = '\0';
    StripSpaces(line);
    OptMeasureVar& row = MeasureVarRow(a);
    int position = 1;
    ReadSubKey(row.label, line, &position, ':', ':', 5);
    StripSpaces(row.label);
    char field[LONGSTRINGSIZE];
    ReadSubKey(field, line, &position, ':', ':', 0);
    StripSpaces(field);
    if (std::strcmp(field, "SEARCH_FOR") == 0)
        ReadSubKey(row.search, line, &position, '\'', '\'', 5);
    // Step 2: plain and math forms.
    if (!std::strstr(line, "SEARCH_FOR") || std::strstr(line, "S_COL") || !std::strstr(line, "P_LINE")
        || std::strstr(line, "P_COL")) {
        char folded[LONGSTRINGSIZE];
        // The search runs on a lower-case copy, but the text is taken from the original at the
        // same offset, so that label references keep their case.
        std::strcpy(folded, line);
        ToLowerCase(folded);
        if (const char* math = std::strstr(folded, "math")) {
            std::snprintf(row.search, sizeof row.search, "%s", line + (math - folded));
            return a;
        }
        int* numbers[] = { &row.S_COL, &row.P_LINE, &row.P_COL_first };
        for (int* number : numbers) {
            // The first read skips the field's name and the second gets its number. Names are not
            // checked, so the numbers must come in the order S_COL, P_LINE, P_COL. A field that is
            // no number leaves the row's old value, as sscanf then stores nothing.
            ReadSubKey(field, line, &position, ':', ':', 5);
            ReadSubKey(field, line, &position, ':', ':', 5);
            std::sscanf(field, "%d", number);
        }
        ReadSubKey(field, line, &position, ':', ':', 4);
        std::sscanf(field, "%d", &row.P_COL_last);
        return a;
    }
    // Step 3.
    return parse_transistor_form(line, a, probe);
}

// A number is returned without the correction, being taken as the real line offset already. For
// HSPICE the probe file is opened even then, so it must be readable.
int CMOSText2Line(const char* quantity, const char* probe)
{
    int size = 0;
    const QuantityOffset* table = cmos_table("CMOSText2Line", &size);
    int correction = SimulatorId == SIMULATOR_HSPICE ? cmos_hspice_correction(probe, "CMOSText2Line") : 0;
    long number = 0;
    if (parse_integer(quantity, &number))
        return static_cast<int>(number);
    for (int k = 0; k < size; k++) {
        if (strcasecmp(table[k].name, quantity) == 0)
            return table[k].offset + correction;
    }
    return correction;
}

// The reverse of CMOSText2Line, with the same correction: in HSPICE, offset 9 is vth when the
// correction is 1 but vdsat when it is 0. The buffer must hold LONGSTRINGSIZE characters.
void CMOSLine2Text(int offset, const char* probe, char* name)
{
    int size = 0;
    const QuantityOffset* table = cmos_table("CMOSLine2Text", &size);
    int correction = SimulatorId == SIMULATOR_HSPICE ? cmos_hspice_correction(probe, "CMOSLine2Text") : 0;
    for (int k = 0; k < size; k++) {
        if (table[k].offset + correction == offset) {
            std::snprintf(name, LONGSTRINGSIZE, "%s", table[k].name);
            return;
        }
    }
    std::snprintf(name, LONGSTRINGSIZE, "%d", offset);
}

// Evaluates each math row in postfix order and stores the result as text in the row, where later
// math rows can use it. Rows must be evaluated upwards for that, after the scan has filled the
// measured values.
void DoMath(int n)
{
    // Both values live outside the row loop, so a row starts with what the last math row left; one
    // that begins with its own operands does not depend on it.
    double current = 1;
    double previous = 1;
    for (int s = 0; s <= n && s < MAXMEASUREVARS; s++) {
        OptMeasureVar& row = measureVars[s];
        if (strncasecmp(row.search, "math", 4) != 0)
            continue;
        char items[LONGSTRINGSIZE];
        std::snprintf(items, sizeof items, "%s", row.search + 4);
        parse_each_item(items, [&](const char* item) {
            // An empty item ends the row, unlike in parse_transistor_form, where it is skipped.
            if (item[0] == '\0')
                return false;
            double result = math_item(item, previous, current, s, n);
            // Only two values are kept, not a stack. For "&5:&6:-" with 1.2 and 0.4, previous is
            // 1.2 and current 0.4 at the "-", giving 0.8. One-operand items shift too: after 3, -2
            // and "abs", previous is -2, so a following "-" gives -2 - 2 = -4.
            previous = current;
            current = result;
            return true;
        });
        // The blank in the format holds the place of a minus sign: 0.8 becomes " 8.00000E-01".
        // Later math rows read this text, so they work with six significant digits.
        std::snprintf(row.valueText, sizeof row.valueText, "% .5E", current);
    }
}
