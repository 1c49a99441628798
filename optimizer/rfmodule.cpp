// Mode 0 of the RF module: the template's marked element lines and
// instances, the subcircuit definitions and the tables loaded.
#include "rfmodule.h"

#include "initialize.h"
#include "pruvex.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

RFSubcircuit rfTable[MAXRFSUBCKT];

namespace {

const char* const configName = "rfmodule.cfg";

// rfmodule.cfg, read whole.
struct RFConfig {
    std::vector<std::string> lines;
};

// A device block.
struct RFDevice {
    std::string kind;                   // after "Device:"
    std::string terminals;              // after "Terminal:"
    std::vector<std::string> elements;  // the subcircuit's element lines
    size_t end;                         // the line after the block
};

// The kinds of "Device:": the first letter that selects the check, the
// word itself, the element letter it needs and the name in the messages.
struct RFKind {
    char first;
    const char* word;
    char element;
    const char* noun;
};
// first letter, word, element letter, noun
const RFKind rfKinds[] = {
    { 'r', "resitor", 'r', "resistor" },
    { 'i', "inductor", 'l', "inductor" },
    { 'c', "capacitor", 'c', "capacitor" },
};
static_assert(sizeof rfKinds / sizeof rfKinds[0] == 3);

// The step in the messages; the instance branch says "RFModule".
const char* rf_step(bool instance, const char* step)
{
    return instance ? "RFModule" : step;
}

bool rf_load_config(RFConfig& config)
{
    OptFile file = OptOpen(configName, "r");
    if (!file)
        return false;
    char line[LONGSTRINGSIZE];
    while (fgets2(line, LONGSTRINGSIZE, file.get()))
        config.lines.emplace_back(line);
    return true;
}

// The first line from `from` on that begins with key; the number of lines
// when none does.
size_t rf_find(const RFConfig& config, const std::string& key, size_t from)
{
    for (size_t k = from; k < config.lines.size(); k++) {
        if (config.lines[k].compare(0, key.size(), key) == 0)
            return k;
    }
    return config.lines.size();
}

std::string rf_trimmed(std::string text)
{
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Step 4 of the element branch: the kind against the element's letter.
void rf_check_kind(const RFDevice& device, const std::string& deviceLine, char letter, const char* line)
{
    for (const RFKind& kind : rfKinds) {
        if (device.kind[0] != kind.first)
            continue;
        if (device.kind != kind.word)
            OptFail("rfmodule - Step1 -- Incorrect line format, '%s' key is missing: %s\n", kind.noun,
                    deviceLine.c_str());
        if (letter != kind.element)
            OptFail("rfmodule - Step1 -- Line is not a %s: %s\n", kind.noun, line);
        return;
    }
    OptFail("rfmodule - Step1 -- Something unexpected has happened!\n");
}

// Steps 3 to 5: the device's block; letter 0 leaves the kind unchecked.
RFDevice rf_read_device(const RFConfig& config, const std::string& name, char letter, const char* line, bool instance)
{
    std::string key = "#" + name + "#";
    size_t at = rf_find(config, key, 0);
    if (at == config.lines.size() || config.lines[at] != key)
        OptFail("INFO:  rfmodule - Step1 -- %s key not found\n", key.c_str());
    auto line_at = [&](size_t k) { return k < config.lines.size() ? config.lines[k] : std::string(); };
    RFDevice device;
    std::string deviceLine = line_at(at + 1);
    if (deviceLine.compare(0, 7, "Device:") != 0)
        OptFail("rfmodule - %s -- Incorrect line format, 'Device:' key is missing: %s\n", rf_step(instance, "Step1"),
                deviceLine.c_str());
    device.kind = rf_trimmed(deviceLine.substr(7));
    if (letter)
        rf_check_kind(device, deviceLine, letter, line);
    std::string terminalLine = line_at(at + 2);
    if (terminalLine.compare(0, 9, "Terminal:") != 0)
        OptFail("rfmodule - %s -- Incorrect format: 'Terminal' key missing in rfmodule.cfg. Subcircuit definition "
                "'%s'\n",
                rf_step(instance, "Step1"), name.c_str());
    device.terminals = terminalLine.substr(9);
    size_t k = at + 3;
    for (; k < config.lines.size() && config.lines[k][0] != '#'; k++) {
        if (!config.lines[k].empty() && config.lines[k][0] != '*')
            device.elements.push_back(config.lines[k]);
    }
    device.end = k;
    return device;
}

// Step 6: the table's key line after the device block.
size_t rf_find_table(const RFConfig& config, const RFDevice& device, const std::string& name, const char* line,
                     bool instance)
{
    std::string key = "#" + name + "#";
    size_t at = rf_find(config, key, device.end);
    if (at == config.lines.size() || config.lines[at] != key)
        OptFail("INFO:  rfmodule - %s -- '%s' device characterization key in '%s' not found in rfmodule.cfg\n",
                rf_step(instance, "Step2"), key.c_str(), line);
    return at;
}

// Step 7: the entry of the pair, or the next free one; newDevice when no
// entry carried the device before.
RFSubcircuit& rf_entry(const std::string& device, const std::string& table, bool instance, bool* newDevice)
{
    *newDevice = true;
    for (RFSubcircuit& entry : rfTable) {
        if (entry.device[0] == '\0') {
            std::snprintf(entry.device, sizeof entry.device, "%s", device.c_str());
            std::snprintf(entry.characterization, sizeof entry.characterization, "%s", table.c_str());
            return entry;
        }
        if (device == entry.device) {
            *newDevice = false;
            if (table == entry.characterization)
                return entry;
        }
    }
    OptFail("rfmodule - %s -- Maximum limit of %d subcircuits reached. Increase MAXRFSUBCKT in rfmodule\n",
            rf_step(instance, "Step3"), MAXRFSUBCKT);
}

// Names up to 63 characters fit the table.
void rf_check_names(const std::string& device, const std::string& table, const char* line)
{
    if (device.size() >= RFNAMESIZE || table.size() >= RFNAMESIZE)
        OptFail("rfmodule - RFModule -- Name longer than %d characters in: %s\n", RFNAMESIZE - 1, line);
}

// Step 10 for one row: its first value within its kind's bound.
void rf_check_row(const std::string& row, bool instance)
{
    char field[LONGSTRINGSIZE];
    int position = 1;
    char first = static_cast<char>(std::tolower(static_cast<unsigned char>(row[0])));
    if (first != 'r' && first != 'l' && first != 'c')
        OptFail("rfmodule - Step6 -- Something unexpected has happened!\n");
    double value = asc2realText(ReadSubKey(field, row.c_str(), &position, '=', ' ', 4));
    const char* step = rf_step(instance, "Step6");
    if (first == 'r' && value < 1e-6)
        OptFail("rfmodule - %s -- Small resistor value (1uOhm) found in rfmodule.cfg: %s\n", step, row.c_str());
    if (first == 'l' && value > 1e-6)
        OptFail("rfmodule - %s -- Large inductor value (>1uH) found in rfmodule.cfg: %s\n", step, row.c_str());
    if (first == 'c' && value > 1e-4)
        OptFail("rfmodule - %s -- Large capacitor value (>100uF) found in rfmodule.cfg: %s\n", step, row.c_str());
}

// Step 10: the rows after the table's key line (empty lines hold none).
void rf_load_rows(const RFConfig& config, size_t key, RFSubcircuit& entry, bool instance)
{
    entry.rowCount = 0;
    for (size_t k = key + 1; k < config.lines.size() && config.lines[k][0] != '#'; k++) {
        const std::string& row = config.lines[k];
        if (row.empty())
            continue;
        if (entry.rowCount >= MAXTABLELINES)
            OptFail("rfmodule - %s -- Maximum number of %d lines in rfmodule.cfg exceeded. Increase MAXTABLELINES in "
                    "rfmodule\n",
                    rf_step(instance, "Step6"), MAXTABLELINES);
        rf_check_row(row, instance);
        std::snprintf(entry.rows[entry.rowCount++], LONGSTRINGSIZE, "%s", row.c_str());
    }
}

bool rf_dot_sub()
{
    return SimulatorId == SIMULATOR_ELDO || SimulatorId == SIMULATOR_HSPICE || SimulatorId == SIMULATOR_LTSPICE;
}

// The parameter an element line of a device block sets: its last word
// (Spectre: after its "=").
std::string rf_parameter(const std::string& element)
{
    std::string word = rf_trimmed(element);
    word = word.substr(word.rfind(' ') == std::string::npos ? 0 : word.rfind(' ') + 1);
    if (SimulatorId == SIMULATOR_SPECTRE && word.find('=') != std::string::npos)
        word = word.substr(word.find('=') + 1);
    return word;
}

// An element line of a device block as zarnell_c's definition holds it:
// zarnell_c reads a parameter in a value only quoted ('rval'), so a bare
// parameter name is put in quotes.
std::string rf_zarnell_element(const std::string& element)
{
    std::string line = rf_trimmed(element);
    size_t blank = line.rfind(' ');
    size_t start = blank == std::string::npos ? 0 : blank + 1;
    std::string word = line.substr(start);
    if (word.empty() || word.find_first_of("'{") != std::string::npos)
        return element;
    return line.substr(0, start) + "'" + word + "'";
}

// A parameter word's name in an instance line: for LTspice and zarnell_c
// the text between its first pair of quotes, where it has them. first:
// the parameter that takes the component's value, whose name is stripped
// so for zarnell_c alone.
std::string rf_instance_name(const std::string& parameter, bool first)
{
    size_t open = parameter.find('\'');
    size_t close = open == std::string::npos ? open : parameter.find('\'', open + 1);
    bool quotes = SimulatorId == SIMULATOR_ZARNELL || (!first && SimulatorId == SIMULATOR_LTSPICE);
    if (quotes && close != std::string::npos)
        return parameter.substr(open + 1, close - open - 1);
    return parameter;
}

// Step 8: the subcircuit's definition. For zarnell_c the element branch
// writes a quoted parameter name without its quotes in the header, and
// every parameter of the element lines in quotes.
void rf_write_subcircuit(FILE* out, const std::string& name, const RFDevice& device, bool unquote)
{
    bool spectre = SimulatorId == SIMULATOR_SPECTRE;
    const char* suffix = rf_dot_sub() ? ".sub" : "_sub";
    std::string text = std::string(spectre ? "subckt " : ".subckt ") + name + suffix + " " + device.terminals + " ";
    if (spectre) {
        text.back() = '\n';
        text += "parameters ";
    }
    for (const std::string& element : device.elements) {
        std::string parameter = rf_parameter(element);
        if (unquote && SimulatorId == SIMULATOR_ZARNELL) {
            for (char& c : parameter) {
                if (c == '\'')
                    c = ' ';
            }
            parameter = rf_trimmed(parameter);
        }
        text += " " + parameter + "=1";
    }
    std::fprintf(out, "%s\n", text.c_str());
    bool quote = unquote && SimulatorId == SIMULATOR_ZARNELL;
    for (const std::string& element : device.elements)
        std::fprintf(out, "%s\n", quote ? rf_zarnell_element(element).c_str() : element.c_str());
    std::fprintf(out, spectre ? "ends %s%s\n" : ".ENDS %s%s\n", name.c_str(), suffix);
}

// Step 9: the instance line in place of the element line.
void rf_write_instance(FILE* out, const char* line, const std::string& name, const RFDevice& device)
{
    std::string text = line;
    size_t blank = static_cast<size_t>(ExtractDeviceValuePosition(line, 1));
    size_t marker = static_cast<size_t>(inlinestrpos(line));
    std::string head = SimulatorId == SIMULATOR_SPECTRE ? text.substr(0, text.find(')') + 1) : text.substr(0, blank);
    std::string instance = "X" + head + " " + name + (rf_dot_sub() ? ".sub" : "_sub");
    char value[LONGSTRINGSIZE];
    std::snprintf(value, sizeof value, "%s",
                  rf_trimmed(blank < marker - 1 ? text.substr(blank, marker - 1 - blank) : std::string()).c_str());
    if (value[0] == '#')
        ReplaceSymbol(value, 0);
    // Appended piece by piece: GCC 12 at -O3 takes a chain of + for an
    // overlapping copy.
    std::string first = device.elements.empty() ? std::string() : rf_parameter(device.elements[0]);
    instance.append(" ").append(rf_instance_name(first, true)).append("=").append(value);
    for (size_t k = 1; k < device.elements.size(); k++)
        instance.append(" ").append(rf_instance_name(rf_parameter(device.elements[k]), false)).append("=_RF_");
    instance += text.substr(marker >= 2 ? marker - 2 : 0);
    std::fprintf(out, "%s\n", instance.c_str());
}

// The element branch for a line with letter r, l or c.
int rf_element(const char* line, char letter, FILE* out)
{
    int marker = inlinestrpos(line);
    char group[LONGSTRINGSIZE];
    RFCommentGroup(marker ? line + marker - 1 : "", group);
    if (group[0] == '\0')
        return 0;
    std::string mark = group;
    size_t underscore = mark.find('_');
    std::string name = mark.substr(0, underscore);
    std::string table = underscore == std::string::npos ? std::string() : mark.substr(underscore + 1);
    rf_check_names(name, table, line);
    RFConfig config;
    if (!rf_load_config(config))
        OptFail("rfmodule - Step0 -- Cannot open config file: %s\n", configName);
    RFDevice device = rf_read_device(config, name, letter, line, false);
    size_t key = rf_find_table(config, device, table, line, false);
    bool newDevice = false;
    RFSubcircuit& entry = rf_entry(name, table, false, &newDevice);
    if (newDevice)
        rf_write_subcircuit(out, name, device, true);
    rf_write_instance(out, line, name, device);
    rf_load_rows(config, key, entry, false);
    return 1;
}

// The instance branch for a line beginning with x: the subcircuit and
// its table; the caller writes the line itself.
int rf_instance(const char* line, FILE* out)
{
    int marker = inlinestrpos(line);
    char group[LONGSTRINGSIZE];
    RFCommentGroup(marker ? line + marker - 1 : "", group);
    char lower[LONGSTRINGSIZE];
    std::strcpy(lower, line);
    ToLowerCase(lower);
    const char* sub = std::strstr(lower, ".sub ");
    if (group[0] == '\0' || !sub)
        return 0;
    size_t end = static_cast<size_t>(sub - lower);
    size_t begin = std::string(line, end).rfind(' ');
    begin = begin == std::string::npos ? 0 : begin + 1;
    std::string name(line + begin, end - begin);
    std::string table = group;
    rf_check_names(name, table, line);
    RFConfig config;
    if (!rf_load_config(config))
        OptFail("rfmodule - RFModule -- Cannot open config file: %s\n", configName);
    RFDevice device = rf_read_device(config, name, 0, line, true);
    size_t key = rf_find_table(config, device, table, line, true);
    bool newDevice = false;
    RFSubcircuit& entry = rf_entry(name, table, true, &newDevice);
    if (newDevice)
        rf_write_subcircuit(out, name, device, false);
    rf_load_rows(config, key, entry, true);
    return 0;
}

// Spectre: an element written "name (nodes) resistor ..." counts as r.
char rf_spectre_letter(const char* line)
{
    const char* close = std::strchr(line, ')');
    if (!inlinestrpos(line) || !close)
        return 0;
    std::string rest = rf_trimmed(close + 1);
    std::string word = rest.substr(0, rest.find(' '));
    if (word == "resistor")
        return 'r';
    if (word == "inductor")
        return 'l';
    if (word == "capacitor")
        return 'c';
    return 0;
}

} // namespace

void RFModuleReset()
{
    for (RFSubcircuit& entry : rfTable) {
        entry.device[0] = '\0';
        entry.characterization[0] = '\0';
        entry.rowCount = 0;
    }
}

void RFCommentGroup(const char* comment, char* group)
{
    group[0] = '\0';
    const char* open = std::strchr(comment, '#');
    const char* close = open ? std::strchr(open + 1, '#') : nullptr;
    if (close)
        std::snprintf(group, LONGSTRINGSIZE, "%.*s", static_cast<int>(close - open - 1), open + 1);
}

int ExtractDeviceValuePosition(const char* line, int beforeComment)
{
    size_t end = std::strlen(line);
    if (int marker = beforeComment ? inlinestrpos(line) : 0)
        end = static_cast<size_t>(marker - 1);
    while (end > 0 && line[end - 1] == ' ')
        end--;
    size_t k = end;
    while (k > 0 && line[k - 1] != ' ')
        k--;
    if (k == 0)
        return 0;
    int position = static_cast<int>(k);
    return SimulatorId == SIMULATOR_SPECTRE ? position + 2 : position;
}

int RFModule(char* line, int mode, FILE* file)
{
    if (!rfactive)
        return 0;
    if (mode == 1)
        return RFModuleDeckLine(line, file);
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
    if (SimulatorId == SIMULATOR_SPECTRE) {
        if (char spectre = rf_spectre_letter(line))
            letter = spectre;
    }
    if (letter == 'r' || letter == 'l' || letter == 'c')
        return rf_element(line, letter, file);
    if (letter == 'x')
        return rf_instance(line, file);
    return 0;
}
