/*
 * Turns a deck text into numbers that a test can check. kitRunDeck writes the deck into a
 * temporary directory, runs the batch program on it, then parses the standard output into columns
 * and, when asked to, the raw file into plots. kitRunFixture puts the reading of a stored deck in
 * front of that. Raw values are kept point by point, so a lookup by variable name first finds the
 * variable's position and then picks that position out of each point. The parsers keep no state
 * between calls and work without a run.
 */
#include "kit_deck.h"

#include "support/program_runner.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

std::vector<double> KitRawPlot::values(const std::string& variable) const
{
    std::vector<double> out;
    for (size_t v = 0; v < variables.size(); v++) {
        // The name must match exactly, and the first variable of that name wins, so a repeated
        // name does not append a second run of values.
        if (variables[v] != variable)
            continue;
        for (const std::vector<double>& point : real)
            out.push_back(point[v]);
        break;
    }
    return out;
}

std::vector<std::complex<double>> KitRawPlot::complexValues(const std::string& variable) const
{
    std::vector<std::complex<double>> out;
    for (size_t v = 0; v < variables.size(); v++) {
        if (variables[v] != variable)
            continue;
        for (size_t p = 0; p < real.size(); p++)
            out.emplace_back(real[p][v], imag[p][v]);
        break;
    }
    return out;
}

// The pointer leads into plots, so it holds only while this run lives and plots is not changed.
const KitRawPlot* KitDeckRun::plot(const std::string& name) const
{
    for (const KitRawPlot& p : plots) {
        // rfind with position 0 can match only at the start, which makes this a prefix test; an
        // empty name matches the first plot.
        if (p.name.rfind(name, 0) == 0)
            return &p;
    }
    return nullptr;
}

namespace {

// The text after "Key: " of a header line, or nothing.
bool kitHeader(const std::string& line, const char* key, std::string* value)
{
    // The key is given with its colon. A line without it leaves value untouched, which lets the
    // caller try one key after another.
    const size_t n = std::strlen(key);
    if (line.compare(0, n, key) != 0)
        return false;
    *value = line.substr(n);
    while (!value->empty() && (value->front() == ' ' || value->front() == '\t'))
        value->erase(value->begin());
    // getline drops the newline but not a carriage return, so "No. Points: 12\r" comes out as
    // "12".
    while (!value->empty() && (value->back() == ' ' || value->back() == '\r'))
        value->pop_back();
    return true;
}

} // namespace

bool kitReadRawFile(const std::string& path, std::vector<KitRawPlot>* plots)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    // Each pass reads one plot. The binary block is read by its exact size, so the next getline
    // starts at the following plot's title. An empty file is a success with no plots.
    while (std::getline(in, line)) {
        KitRawPlot plot;
        std::string value;
        // On this and the later failures the plots already appended stay in the list; only the
        // current one is dropped.
        if (!kitHeader(line, "Title:", &plot.title))
            return false;
        int variables = 0;
        int points = 0;
        // Both counts must have been seen before "Variables:", since they steer the two loops
        // below. Unknown header lines are passed over.
        while (std::getline(in, line) && line != "Variables:") {
            if (kitHeader(line, "Plotname:", &value))
                plot.name = value;
            else if (kitHeader(line, "Flags:", &value))
                plot.complex = value.find("complex") != std::string::npos;
            else if (kitHeader(line, "No. Variables:", &value))
                variables = std::atoi(value.c_str());
            else if (kitHeader(line, "No. Points:", &value))
                points = std::atoi(value.c_str());
        }
        // The count is tested before getline, so the line after the last variable is left for the
        // "Binary:" test. Fields after the name are ignored.
        for (int v = 0; v < variables && std::getline(in, line); v++) {
            std::istringstream fields(line);
            std::string index;
            std::string name;
            fields >> index >> name;
            plot.variables.push_back(name);
        }
        if (!std::getline(in, line) || line != "Binary:")
            return false;
        // A complex value is a pair, real part first: with 3 variables a row has 6 doubles, and
        // variable 2 sits at 4 and 5.
        const int perValue = plot.complex ? 2 : 1;
        std::vector<double> row(static_cast<size_t>(variables * perValue));
        for (int p = 0; p < points; p++) {
            // The bytes are taken as doubles of this machine, without conversion. A file that ends
            // within a point fails the read.
            if (!in.read(
                    reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size() * sizeof(double))))
                return false;
            std::vector<double> re(static_cast<size_t>(variables));
            std::vector<double> im(static_cast<size_t>(variables), 0.0);
            for (int v = 0; v < variables; v++) {
                re[static_cast<size_t>(v)] = row[static_cast<size_t>(v * perValue)];
                if (plot.complex)
                    im[static_cast<size_t>(v)] = row[static_cast<size_t>(v * perValue + 1)];
            }
            plot.real.push_back(re);
            plot.imag.push_back(im);
        }
        plots->push_back(plot);
    }
    return true;
}

std::map<std::string, std::vector<double>> kitPrintedColumns(const std::string& output)
{
    std::map<std::string, std::vector<double>> columns;
    std::istringstream lines(output);
    std::string line;
    std::vector<std::string> heading;
    while (std::getline(lines, line)) {
        // "Index time v(2)" gives the heading time, v(2). The index column is dropped here and
        // again in each row.
        if (line.rfind("Index", 0) == 0) {
            std::istringstream names(line.substr(5));
            heading.clear();
            for (std::string name; names >> name;)
                heading.push_back(name);
            continue;
        }
        // A blank line ends the table, so rows count again only after the next heading.
        if (line.empty()) {
            heading.clear();
            continue;
        }
        // Lines that do not start with a digit, such as a rule of dashes, are skipped without
        // ending the table.
        if (heading.empty() || line[0] < '0' || line[0] > '9')
            continue;
        std::istringstream fields(line);
        std::string index;
        fields >> index;
        for (const std::string& name : heading) {
            std::string field;
            if (!(fields >> field))
                break;
            // Values go to the column of that name whichever table they come from. This joins the
            // pages of a table, and also separate tables that share a heading such as time.
            columns[name].push_back(std::strtod(field.c_str(), nullptr));
        }
    }
    return columns;
}

KitDeckRun kitRunDeck(const std::string& deck, bool rawFile, int timeoutSeconds)
{
    KitDeckRun run;
    TempDir dir;
    const std::string deckPath = dir.write("deck.cir", deck);
    std::vector<std::string> arguments { "-b" };
    if (rawFile) {
        arguments.push_back("-r");
        arguments.push_back(dir.path() + "/deck.raw");
    }
    arguments.push_back(deckPath);
    ProgramResult result = run_program(ZARNELL_C_PATH, arguments, "", {}, dir.path(), timeoutSeconds);
    run.status = result.status;
    run.out = result.out;
    run.err = result.err;
    run.printed = kitPrintedColumns(result.out);
    // The reader's result is not passed on: after a missing or broken file, plots holds what was
    // read until then, perhaps nothing.
    if (rawFile)
        kitReadRawFile(dir.path() + "/deck.raw", &run.plots);
    return run;
}

KitDeckRun kitRunFixture(const std::string& relativePath, bool rawFile)
{
    const std::string path = std::string(ZN_TEST_DECKS) + "/" + relativePath;
    std::ifstream in(path, std::ios::binary);
    // Only err is filled in; status keeps its initial -1.
    if (!in) {
        KitDeckRun missing;
        missing.err = "no fixture deck " + path;
        return missing;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return kitRunDeck(text.str(), rawFile);
}

double kitPrintedScalar(const std::string& output, const std::string& name)
{
    const std::string key = name + " = ";
    for (size_t at = output.find(key); at != std::string::npos; at = output.find(key, at + 1)) {
        // The key counts only at the start of a line: when "vt" is asked for, the "vt = " inside
        // "dvt = 1" is passed over and the search goes on one character later.
        if (at == 0 || output[at - 1] == '\n')
            return std::strtod(output.c_str() + at + key.size(), nullptr);
    }
    return std::nan("");
}
