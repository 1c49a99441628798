#include "auxfunc_alter.h"

#include "auxfunc.h"
#include "errfunc.h"
#include "initialize.h"
#include "pruvex.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One counted line of the section.
struct AlterLine {
    std::string line;                 // as read, less its comment and outer blanks
    std::string text;                 // a swept line: the text before its "["
    bool swept = false;
    std::vector<std::string> values;  // a swept line's values
    size_t index = 0;                 // the current value (0-based)
};

// The template's lines, with cut those before its final ".end" line (all
// of them without one); false when it cannot be read.
bool alter_template_body(const char* templateName, std::vector<std::string>& body, bool cut = true)
{
    OptFile file = OptOpen(templateName, "r");
    if (!file)
        return false;
    char line[LONGSTRINGSIZE];
    size_t end = std::string::npos;
    while (fgets2(line, LONGSTRINGSIZE, file.get())) {
        char folded[LONGSTRINGSIZE];
        std::strcpy(folded, line);
        StripSpaces(folded);
        ToLowerCase(folded);
        if (std::strcmp(folded, ".end") == 0)
            end = body.size();
        body.emplace_back(line);
    }
    if (cut && end != std::string::npos)
        body.resize(end);
    return true;
}

// Writes the lines, each with a newline, over the template.
OptFile alter_rewrite(const char* templateName, const std::vector<std::string>& body)
{
    OptFile file = OptOpen(templateName, "w");
    if (file) {
        for (const std::string& line : body)
            std::fprintf(file.get(), "%s\n", line.c_str());
    }
    return file;
}

// The values of a swept line whose "[" stands at (1-based) position open.
void alter_read_values(const char* line, int open, AlterLine& row)
{
    if (std::strstr(line + open - 1, "  "))
        OptFail("auxfunc_alter - More than one space exist in: %s\n", line + open - 1);
    char value[LONGSTRINGSIZE];
    char stripped[LONGSTRINGSIZE];
    int position = open;
    ReadSubKey(value, line, &position, '[', ' ', 4);
    while (value[0] != '\0' && row.values.size() < ALTERVALUES) {
        StripClosingBracket(stripped, value);
        row.values.emplace_back(stripped);
        ReadSubKey(value, line, &position, ' ', ' ', 0);
    }
}

// Step 2 to 4: the counted lines of the section, with their limits.
std::vector<AlterLine> alter_read_section(FILE* cfg, long* runs)
{
    char line[LONGSTRINGSIZE];
    FindKeyLine(line, "# ALTER #", cfg);
    if (std::strncmp(line, "# ALTER #", 9) != 0)
        OptFail("auxfunc_alter - # ALTER # key not found\n");
    std::vector<AlterLine> rows;
    int swept = 0;
    *runs = 1;
    while (fgets2(line, LONGSTRINGSIZE, cfg) && line[0] != '#') {
        if (line[0] == '*')
            continue;
        if (char* comment = std::strchr(line, '$'))
            *comment = '\0';
        StripSpaces(line);
        if (rows.size() >= ALTERLINES)
            OptFail("auxfunc_alter - Maximum number of %d lines reached. Increase ALTERLINES in auxfunc_alter\n",
                    ALTERLINES);
        AlterLine row;
        row.line = line;
        const char* open = std::strchr(line, '[');
        if (!open) {
            row.text = line;
            rows.push_back(row);
            continue;
        }
        if (++swept > SWEEPLINES)
            OptFail("auxfunc_alter - Maximum number of %d variables to sweep reached. Increase SWEEPLINES in "
                    "auxfunc_alter\n",
                    SWEEPLINES);
        row.swept = true;
        row.text.assign(line, static_cast<size_t>(open - line));
        alter_read_values(line, static_cast<int>(open - line) + 1, row);
        rows.push_back(row);
    }
    // Once the swept lines are counted: at most 6^20, which needs 64 bits.
    std::int64_t product = 1;
    for (const AlterLine& row : rows)
        product *= row.swept ? static_cast<std::int64_t>(row.values.size()) : 1;
    if (product > ALTERRUNS)
        OptFail("auxfunc_alter - More than 65536 simulations reached\n");
    *runs = static_cast<long>(product);
    return rows;
}

// zarnell_c runs a block's lines as commands: each must stand inside a
// .control ... .endc pair of the section, or it would be a circuit line
// twice and run no corner.
void alter_check_zarnell_lines(const std::vector<AlterLine>& rows)
{
    bool open = false;
    for (const AlterLine& row : rows) {
        char folded[LONGSTRINGSIZE];
        std::snprintf(folded, sizeof folded, "%s", row.text.c_str());
        ToLowerCase(folded);
        if (!row.swept && std::strcmp(folded, ".control") == 0) {
            open = true;
        } else if (!row.swept && std::strcmp(folded, ".endc") == 0) {
            open = false;
        } else if (!open && !row.line.empty()) {
            OptFail("auxfunc_alter - Line outside .control/.endc for zarnell: %s\n", row.line.c_str());
        }
    }
}

// Step 6.1: the odometer of the value indices, the last swept line fastest.
void alter_advance(std::vector<AlterLine>& rows)
{
    for (size_t k = rows.size(); k-- > 0;) {
        AlterLine& row = rows[k];
        if (!row.swept)
            continue;
        if (row.index + 1 < row.values.size()) {
            row.index++;
            return;
        }
        row.index = 0;
    }
}

// Step 6: the blocks.
void alter_write_blocks(FILE* out, std::vector<AlterLine>& rows, long runs)
{
    const char* header = SimulatorId == SIMULATOR_ZARNELL ? "*ALTER @%ld -> " : ".ALTER @%ld -> ";
    for (long run = 1; run <= runs; run++) {
        if (run > 1)
            alter_advance(rows);
        std::fprintf(out, header, run);
        for (const AlterLine& row : rows) {
            if (row.swept)
                std::fprintf(out, "%s%s; ", row.text.c_str(), row.values[row.index].c_str());
        }
        std::fputs("\n", out);
        for (const AlterLine& row : rows) {
            if (row.swept)
                std::fprintf(out, "%s%s\n", row.text.c_str(), row.values[row.index].c_str());
            else if (!row.text.empty())
                std::fprintf(out, "%s\n", row.text.c_str());
        }
        std::fputs("\n", out);
    }
}

} // namespace

void StripClosingBracket(char* destination, char* value)
{
    size_t length = std::strlen(value);
    if (length > 0 && value[length - 1] == ']')
        value[length - 1] = '\0';
    std::strcpy(destination, value);
}

void WriteAlterSweep(const char* cfgName, const char* templateName, int update)
{
    OptFile cfg = OptOpen(cfgName, "r");
    if (!cfg)
        OptFail("auxfunc_alter - Cannot open config file: %s\n", cfgName);
    std::vector<std::string> body;
    if (!alter_template_body(templateName, body, update != 0))
        OptFail("auxfunc_alter - Cannot write to output file: %s\n", templateName);
    long runs = 1;
    std::vector<AlterLine> rows = alter_read_section(cfg.get(), &runs);
    if (SimulatorId == SIMULATOR_ZARNELL)
        alter_check_zarnell_lines(rows);
    OptFile out = alter_rewrite(templateName, body);
    if (!out)
        OptFail("auxfunc_alter - Cannot write to output file: %s\n", templateName);
    alter_write_blocks(out.get(), rows, runs);
}

void AlterPass(const char* input, const char* host)
{
    // Step 1.
    ErrfuncLogPass(2);
    // Steps 2 and 3.
    std::string templateName = std::string(host) + ".tmp";
    std::vector<std::string> body;
    if (!alter_template_body(templateName.c_str(), body))
        OptFail("errfunc - Step7 -- Cannot read from tmp file: %s\n", templateName.c_str());
    if (OptFile include = OptOpen("alter.inc", "r")) {
        body.emplace_back(".INCLUDE alter.inc");
        if (!alter_rewrite(templateName.c_str(), body))
            OptFail("errfunc - Step7 -- Cannot read from tmp file: %s\n", templateName.c_str());
    } else {
        // Step 4.
        std::string cfgName = std::string(input) + ".cfg";
        WriteAlterSweep(cfgName.c_str(), templateName.c_str(), 1);
    }
    // Step 5.
    OptFile out = OptOpen(templateName.c_str(), "a");
    if (!out)
        OptFail("errfunc - Step7 -- Cannot read from tmp file: %s\n", templateName.c_str());
    std::fputs(".end\n", out.get());
    // Step 6.
    altermc -= 2;
}
