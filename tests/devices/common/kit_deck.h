// The deck runner of the device-kit harness: a deck text run through the
// batch program (zarnell_c -b -r file.raw), its results read back from the
// binary raw file, every plot with its variables (for checks tighter than
// the six printed digits), and the columns of its printed tables.
#pragma once

#include <complex>
#include <map>
#include <string>
#include <vector>

struct KitRawPlot {
    std::string title;
    std::string name; // the Plotname line
    bool complex = false;
    std::vector<std::string> variables;
    // Point by point, one value per variable (imag is 0 in a real plot).
    std::vector<std::vector<double>> real;
    std::vector<std::vector<double>> imag;

    // The values of a variable point by point; empty when the plot has
    // no such variable.
    std::vector<double> values(const std::string& variable) const;
    std::vector<std::complex<double>> complexValues(const std::string& variable) const;
};

struct KitDeckRun {
    int status = -1; // the program's exit status
    std::string out;
    std::string err;
    std::vector<KitRawPlot> plots; // in the raw file's order
    // The printed tables' columns by their heading (v(2), time, ...), in
    // the order of the rows; a table split over pages is joined.
    std::map<std::string, std::vector<double>> printed;

    // The first plot whose name begins with the text ("Transient", "AC").
    const KitRawPlot* plot(const std::string& name) const;
};

// Runs the deck (-r writes the raw file; without, the printed tables are
// the results).
// timeoutSeconds: the run is killed after it (long decks under the
// sanitizers take more than the default).
KitDeckRun kitRunDeck(const std::string& deck, bool rawFile = true, int timeoutSeconds = 60);

// The value of a scalar that a control block's print wrote as
// "name = value"; NaN when the output has no such line.
double kitPrintedScalar(const std::string& output, const std::string& name);

// Runs the fixture deck of that path below tests/decks (an empty run with
// status -1 and the reason in err when it cannot be read).
KitDeckRun kitRunFixture(const std::string& relativePath, bool rawFile = true);

// Reads every plot of a binary raw file; false when it is not one.
bool kitReadRawFile(const std::string& path, std::vector<KitRawPlot>* plots);

// The columns of the tables printed by a batch run.
std::map<std::string, std::vector<double>> kitPrintedColumns(const std::string& output);
