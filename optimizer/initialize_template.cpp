// Step 4 of the set-up: the deck template, and the two substitutions of
// deck and command lines.
#include "initialize.h"

#include "auxfunc_measurefromlis.h"
#include "pruvex.h"
#include "rfmodule.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The probe file of the transistor offsets: the null device, whose first
// line is empty.
const char* const probeFile = "/dev/null";

// line must be a buffer of LONGSTRINGSIZE characters; a text that has outgrown it through
// substitution is cut to fit.
void initialize_copy_back(char* line, const std::string& text)
{
    std::snprintf(line, LONGSTRINGSIZE, "%s", text.c_str());
}

// The parameter row of a placeholder's name; the first row with an empty
// symbol ends the search.
const OptParameter* initialize_find_symbol(const std::string& name)
{
    // The match is exact, case included, and the first of two rows with the same symbol wins. A
    // name without a row ends the program, so callers never get a null pointer.
    for (const OptParameter& row : parameters) {
        if (row.symbol[0] == '\0')
            break;
        if (name == row.symbol)
            return &row;
    }
    OptFail("initialize - ReplaceSymbol -- Symbol in <inputfile>.* not found in <inputfile>.cfg: %s\n", name.c_str());
}

// The default key and label of measurement row i in the extraction row.
void initialize_default_key(int i, OptMeasureVar& row)
{
    // The name already carries its row index. For "gain0" the forms give " ZGAIN0 =", " zgain0=",
    // "zgain0:", "Zgain0" padded to 18 characters and followed by " =", "Zgain0" and "zgain0", in
    // the order of the cases.
    const char* name = measurements[i].name;
    std::string key;
    switch (SimulatorCurrent()->keyForm) {
    case DefaultKeyForm::BlankUpperEquals: key = std::string(" Z") + name + " ="; break;
    case DefaultKeyForm::BlankLowerEquals: key = std::string(" Z") + name + "="; break;
    case DefaultKeyForm::LowerColon: key = std::string("Z") + name + ":"; break;
    case DefaultKeyForm::Padded: key = std::string("Z") + name; key.resize(std::max<size_t>(key.size(), 18), ' '); key += " ="; break;
    case DefaultKeyForm::Plain:
    case DefaultKeyForm::Lower: key = std::string("Z") + name; break;
    }
    std::snprintf(row.search, sizeof row.search, "%s", key.c_str());
    // The case is changed only in the search key. The label below keeps the spelling of the
    // configuration file, whatever the simulator prints.
    switch (SimulatorCurrent()->keyForm) {
    case DefaultKeyForm::BlankUpperEquals: ToUpperCase(row.search); break;
    case DefaultKeyForm::Plain:
    case DefaultKeyForm::Padded: break;
    default: ToLowerCase(row.search); break;
    }
    std::snprintf(row.label, sizeof row.label, "Z%s", name);
    row.defaultKey = 1;
}

// The first extraction row from row 1 on with an empty label.
int initialize_first_free_row()
{
    // Starts at 1 because row 0 is never used. With no free row the result is MAXMEASUREVARS,
    // which is not a row of the table.
    int a = 1;
    while (a < MAXMEASUREVARS && measureVars[a].label[0] != '\0')
        a++;
    return a;
}

// Step 4, Spectre: the measurement aliases open in <host>.mdl, one per
// analysis line of the circuit file.
void initialize_spectre_aliases(FILE* circuit, FILE* mdl)
{
    // analysis word, alias line
    static const char* const analyses[][2] = {
        { " dc ", "alias measurement dc_run {\n" },
        { " ac ", "alias measurement ac_run {\n" },
        { " tran ", "alias measurement tran_run {\n" },
    };
    static_assert(sizeof analyses / sizeof analyses[0] == 3);
    char line[LONGSTRINGSIZE];
    // The circuit was already read by the deck copy, so the search has to start again from the
    // top.
    std::rewind(circuit);
    while (fgets2(line, LONGSTRINGSIZE, circuit)) {
        if (line[0] == '*' || line[0] == '\0' || std::strstr(line, "//"))
            continue;
        StripSpaces(line);
        // The analysis word is looked for in a lower-case copy, and the name is cut from the line
        // itself so that it keeps its case. Example: in "Tran1 tran stop=1u" the match " tran "
        // starts at index 5, so the first 5 characters, "Tran1", are the name.
        char folded[LONGSTRINGSIZE];
        std::strcpy(folded, line);
        ToLowerCase(folded);
        for (const auto& analysis : analyses) {
            if (const char* found = std::strstr(folded, analysis[0])) {
                char name[LONGSTRINGSIZE];
                CopySubstring(name, line, 1, static_cast<int>(found - folded));
                StripSpaces(name);
                // The brace opened here stays open: the measurement commands are written next, and
                // initialize_spectre_run closes it.
                std::fputs(analysis[1], mdl);
                std::fprintf(mdl, "run %s\n", name);
                break;
            }
        }
    }
}

// Step 7, Spectre: the one analysis run.
void initialize_spectre_run(FILE* circuit, FILE* mdl)
{
    // analysis word, run line
    static const char* const analyses[][2] = {
        { " dc ", "run dc_run as dc1\n" },
        { " ac ", "run ac_run as ac1\n" },
        { " tran ", "run tran_run as tran1\n" },
    };
    static_assert(sizeof analyses / sizeof analyses[0] == 3);
    // Closes the alias block that initialize_spectre_aliases opened, so this must run after the
    // last measurement command.
    std::fputs("}\n\n", mdl);
    char line[LONGSTRINGSIZE];
    bool written = false;
    std::rewind(circuit);
    while (fgets2(line, LONGSTRINGSIZE, circuit)) {
        if (line[0] == '*' || line[0] == '\0' || std::strstr(line, "//"))
            continue;
        StripSpaces(line);
        ToLowerCase(line);
        for (const auto& analysis : analyses) {
            if (std::strstr(line, analysis[0])) {
                // A second analysis line ends the program, even one of the same type.
                if (written)
                    OptFail("initialize - Step4.3 -- Only one type of simulation is implememted at this time!\n");
                std::fputs(analysis[1], mdl);
                written = true;
                break;
            }
        }
    }
}

// Step 6: measurement row i's commands, and its extraction rows.
void initialize_measurement_commands(int i, FILE* out)
{
    char base[LONGSTRINGSIZE];
    // The file is found by the name without its index, so rows "gain0" and "gain2" both read
    // extract/gain.
    MeasurementBaseName(i, base);
    std::string path = std::string("extract/") + base;
    OptFile file = OptOpen(path.c_str(), "r");
    if (!file)
        OptFail("initialize - Step4.2 -- Cannot find measurement file: %s\n", path.c_str());
    char line[LONGSTRINGSIZE];
    FindKeyLine(line, "# Commands #", file.get());
    if (std::strcmp(line, "# Commands #") != 0)
        OptFail("initialize - Step4.2 -- Wrong format in file: %s\n", path.c_str());

    // The header text is itself the printf format and must take an int and then a string.
    // Measurements are numbered from 1 here, though the rows count from 0.
    std::fprintf(out, SimulatorCurrent()->extractHeader, i + 1, base);
    // An empty line or a "#" in the first column ends the commands, so a command cannot begin with
    // a placeholder.
    while (fgets2(line, LONGSTRINGSIZE, file.get()) && line[0] != '\0' && line[0] != '#') {
        if (SimulatorId == SIMULATOR_ELDO) {
            // The test works on a folded copy, so the command goes out with its own case and
            // spacing.
            char folded[LONGSTRINGSIZE];
            std::strcpy(folded, line);
            StripSpaces(folded);
            ToLowerCase(folded);
            if (std::strstr(folded, ".meas "))
                OptFail("initialize - Step4.2.1 -- .MEAS not supported in file: %s. Use .EXTRACT instead.\n",
                        path.c_str());
        }
        // A line with a single "#" is written as it stands; two or more send it through the
        // substitution, where a word other than symbol or node ends the program.
        if (const char* open = std::strchr(line, '#'); open && std::strchr(open + 1, '#'))
            DecodeSymbolNode(line, i);
        std::fprintf(out, "%s\n", line);
    }
    std::fputs("\n", out);

    bool anyMeasureVar = false;
    // MEASURE_VAR lines are looked for in the whole file, before the commands as well as after
    // them.
    std::rewind(file.get());
    while (fgets2(line, LONGSTRINGSIZE, file.get())) {
        if (std::strncmp(line, "MEASURE_VAR", 11) != 0)
            continue;
        anyMeasureVar = true;
        // Decoded before parsing, so that the label and key stored belong to this row: "#SYMBOL#"
        // in row 0 of "gain" becomes "Zgain0".
        DecodeSymbolNode(line, i);
        // The free row is searched anew for each line, which relies on the parsed row having
        // received a label; a row left without one would be used again.
        ParseMeasureVar(line, initialize_first_free_row(), probeFile);
    }
    // The default key is only for a measurement whose file names no extraction of its own.
    if (!anyMeasureVar)
        initialize_default_key(i, MeasureVarRow(initialize_first_free_row()));
}

} // namespace

bool InitializeHasPlaceholder(const char* line)
{
    const char* open = std::strchr(line, '#');
    // The test for the terminator keeps open + 2 inside the string. Starting there also asks for
    // at least one character between the signs, so "##" alone is no placeholder.
    if (!open || open[1] == '\0')
        return false;
    const char* close = std::strchr(open + 2, '#');
    if (!close)
        return false;
    // The marker is a column counted from 1, with 0 for no comment, hence the + 1 on the index of
    // the closing sign. Only the first pair is examined, and one that reaches into the comment
    // does not count.
    int marker = inlinestrpos(line);
    return marker == 0 || static_cast<int>(close - line) + 1 < marker;
}

int InitializeCopyDeckLines(FILE* in, FILE* out, int mode)
{
    char line[LONGSTRINGSIZE];
    while (fgets2(line, LONGSTRINGSIZE, in)) {
        // The folded copy lets ".END" or an indented ".end" stop the copying. That line is not
        // written: the caller adds its own after the measurement commands.
        char folded[LONGSTRINGSIZE];
        std::strcpy(folded, line);
        StripSpaces(folded);
        ToLowerCase(folded);
        if (std::strcmp(folded, ".end") == 0)
            return 1;
        if (line[0] == '*')
            continue;
        if (InitializeHasPlaceholder(line)) {
            // RFModule sees the line first, with its placeholders still in it. When it returns
            // true the line is finished with and must not be written again below.
            if (RFModule(line, mode, out))
                continue;
            ReplaceSymbol(line, mode);
        } else if (line[0] == '\0' || RFModule(line, mode, out)) {
            continue;
        }
        std::fprintf(out, "%s\n", line);
    }
    return 0;
}

void ReplaceSymbol(char* line, int mode)
{
    // Step 1: the inline comment is set aside.
    std::string text = line;
    std::string comment;
    // The marker counts from 1, so the comment starts at index marker - 1. It is put back
    // unchanged at the end, and a "#" inside it is never taken for a placeholder.
    if (int marker = inlinestrpos(line)) {
        comment = text.substr(static_cast<size_t>(marker - 1));
        text.resize(static_cast<size_t>(marker - 1));
    }
    // Step 2: the first placeholder must be complete.
    char name[LONGSTRINGSIZE];
    int position = 1;
    ReadSubKey(name, text.c_str(), &position, '#', '#', 5);
    size_t open = text.find('#');
    for (;;) {
        // In a text without "#", open is npos and open + 1 wraps round to 0; the search is still
        // valid and the test below ends the loop.
        size_t close = text.find('#', open + 1);
        if (open == std::string::npos || close == std::string::npos)
            break;
        // Steps 3 and 4.
        const OptParameter* row = initialize_find_symbol(text.substr(open + 1, close - open - 1));
        // An optimised placeholder stays in the line in mode 0, so the search resumes behind its
        // closing "#"; otherwise that sign would be taken as the start of the next one.
        size_t resume = close + 1;
        if (mode == 1 || !row->optimise) {
            char value[64];
            // Example in mode 0: with W fixed at 2e-6 and L optimised, "w=#W# l=#L#" becomes
            // "w=2.000000E-06 l=#L#". Six decimals are written, and further digits of the value
            // are rounded away.
            std::snprintf(value, sizeof value, "%E", row->value);
            text.replace(open, close - open + 1, value);
            resume = open + std::strlen(value);
        }
        // Step 5.
        open = text.find('#', resume);
    }
    initialize_copy_back(line, text + comment);
}

void DecodeSymbolNode(char* line, int i)
{
    std::string text = line;
    size_t open = text.find('#');
    while (open != std::string::npos) {
        size_t close = text.find('#', open + 1);
        if (close == std::string::npos)
            break;
        char key[LONGSTRINGSIZE];
        // CopySubstring takes a start column counted from 1 and a length. In "v(a,#NODE#)" the
        // signs have indexes 4 and 9, so it copies 4 characters from column 6: "NODE".
        CopySubstring(key, text.c_str(), static_cast<int>(open) + 2, static_cast<int>(close - open) - 1);
        ToLowerCase(key);
        std::string replacement;
        if (std::strcmp(key, "symbol") == 0)
            replacement = std::string("Z") + measurements[i].name;
        else if (std::strcmp(key, "node") == 0)
            replacement = measurements[i].node;
        else
            OptFail("initialize - DecodeSymbolNode -- Unrecognized option: %s\n", key);
        text.replace(open, close - open + 1, replacement);
        // On after the inserted text: a node field holding "#node#" would
        // otherwise be replaced by itself for ever.
        open = text.find('#', open + replacement.size());
    }
    initialize_copy_back(line, text);
}

// Needs the parameter table before its compaction. Extraction rows are appended behind those
// already present, so a repeated call needs an InitializeReset and newly read tables first.
void InitializeWriteTemplate(const char* input)
{
    const SimulatorFacts* simulator = SimulatorCurrent();
    if (!simulator)
        OptFail("initialize - Step4 -- Something unexpected has happened!\n");
    // Step 1.
    std::string circuitName = std::string(input) + simulator->extension;
    // Opened before the template, so that a missing circuit file ends the program before an
    // existing template is emptied.
    OptFile circuit = OptOpen(circuitName.c_str(), "r");
    if (!circuit)
        OptFail("initialize - Step4 -- Cannot open input file: %s\n", circuitName.c_str());
    char host[65];
    if (int code = HostNameStem(host, sizeof host))
        OptFail("initialize - Step4 -- gethostname failed, ccode = %d\n", code);
    std::string templateName = std::string(host) + ".tmp";
    OptFile deckTemplate = OptOpen(templateName.c_str(), "w");
    if (!deckTemplate)
        OptFail("initialize - Step4 -- Cannot write to tmp file: %s\n", templateName.c_str());
    // Steps 2 and 3.
    char line[LONGSTRINGSIZE] = "";
    // The title line is copied as it is, without substitution or comment handling. An empty
    // circuit file leaves the empty string set above.
    fgets2(line, LONGSTRINGSIZE, circuit.get());
    std::fprintf(deckTemplate.get(), "%s\n", line);
    int ended = InitializeCopyDeckLines(circuit.get(), deckTemplate.get(), 0);
    // Step 4: from here on Spectre writes to <host>.mdl.
    if (simulator->needsEnd && !ended)
        OptFail("initialize - Step4.1 -- End not found in %s%s\n", input, simulator->extension);
    // Declared outside the branch because out only borrows the file: it must stay open until the
    // last write at the end of the function.
    OptFile mdl;
    FILE* out = deckTemplate.get();
    if (SimulatorId == SIMULATOR_SPECTRE) {
        // Closes the finished template. From here until out is set to the new file, it points to a
        // closed one and must not be written to.
        deckTemplate.reset();
        std::string mdlName = std::string(host) + ".mdl";
        mdl = OptOpen(mdlName.c_str(), "w");
        if (!mdl)
            OptFail("initialize - Step4.1 -- Cannot write to tmp file: %s\n", mdlName.c_str());
        initialize_spectre_aliases(circuit.get(), mdl.get());
        out = mdl.get();
    }
    // Steps 5 and 6.
    std::fputs("\n", out);
    // The first empty name ends the loop. For Spectre these commands land inside the alias block
    // opened just before.
    for (int i = 0; i < MAXMEASUREMENTS && measurements[i].name[0] != '\0'; i++)
        initialize_measurement_commands(i, out);
    // Step 7.
    if (simulator->needsEnd)
        std::fputs(".end\n", out);
    if (SimulatorId == SIMULATOR_SPECTRE)
        initialize_spectre_run(circuit.get(), out);
}
