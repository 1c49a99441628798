/*
 * Runs a circuit through the batch program in separate processes and compares the plots it writes.
 * Both public checks go through kitSessionCheck, which makes one session that runs the preceding
 * commands and then all the analyses, and one fresh session per analysis. The raw plots are read
 * back and compared vector by vector, point by point. The last two functions only build text: a
 * deck body and analysis commands that rely on its names vin and out.
 */
#include "kit_session.h"

#include "kit_deck.h"
#include "support/program_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// When failure is empty, plots[k] belongs to analyses[k]; after a failure plots may be short or
// empty, so failure must be looked at first.
struct KitSessionRun {
    std::string failure; // empty when the run ended well and wrote every plot
    std::vector<KitRawPlot> plots; // the last plot of each analysis
};

// Runs `before`, then each analysis followed by a write of its plot, in one
// control block.
KitSessionRun kitRunSession(
    const std::string& circuit, const std::string& before, const std::vector<std::string>& analyses)
{
    KitSessionRun run;
    TempDir dir;
    // The circuit must end in a newline and carry no .end card, since the control block and .end
    // are appended directly to it.
    std::string deck = circuit + ".control\n" + before + "\n";
    // Each write directly follows its analysis, before the next one makes a new current plot; the
    // index keeps the file names apart.
    for (size_t k = 0; k < analyses.size(); k++)
        deck += analyses[k] + "\nwrite plot" + std::to_string(k) + ".raw\n";
    deck += "quit\n.endc\n.end\n";
    dir.write("deck.cir", deck);
    const ProgramResult result = run_program(ZARNELL_C_PATH, { "-b", "deck.cir" }, "", {}, dir.path());
    // The status is not asked: a card of a kind's own dialect may draw a
    // model issue (BSIM3v0 is chosen by a version it has no row for). A
    // failed analysis is, and a program that did not end by itself.
    const std::string text = result.out + result.err;
    if (result.timedOut || result.status >= 128 || text.find("simulation(s) aborted") != std::string::npos) {
        run.failure = "the session \"" + before + "\" then the analyses failed (" + std::to_string(result.status)
            + ")\n" + text;
        return run;
    }
    for (size_t k = 0; k < analyses.size(); k++) {
        std::vector<KitRawPlot> plots;
        // Catches an analysis that left no readable plot although the status and the printed text
        // passed the test above.
        if (!kitReadRawFile(dir.path() + "/plot" + std::to_string(k) + ".raw", &plots) || plots.empty()) {
            run.failure = analyses[k] + " after \"" + before + "\" wrote no plot\n" + result.out + result.err;
            return run;
        }
        run.plots.push_back(plots.front());
    }
    return run;
}

// Ten significant digits rather than std::to_string, whose six fixed decimals would turn 1e-12
// into zero.
std::string kitNumber(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", x);
    return text;
}

// A value as the failure lines give it: "re" or "re,im".
std::string kitValue(double re, double im, bool complex)
{
    char text[64];
    if (complex)
        std::snprintf(text, sizeof text, "%.10g,%.10g", re, im);
    else
        std::snprintf(text, sizeof text, "%.10g", re);
    return text;
}

// The two tolerances add up: with the defaults, values near 5 may differ by about 5e-6, while
// against 0 the absolute part decides. A NaN on either side compares false and so counts as a
// difference.
bool kitClose(double a, double b, const KitSessionTolerance& t)
{
    return std::fabs(a - b) <= t.relative * std::max(std::fabs(a), std::fabs(b)) + t.absolute;
}

// The differences of the plot `after` from the plot `alone`.
void kitComparePlots(const std::string& what, const KitRawPlot& alone, const KitRawPlot& after,
    const KitSessionTolerance& t, std::vector<std::string>* failures)
{
    // Names, their order and the point count must agree first, because the loops below index both
    // plots with the same v and p.
    if (alone.variables != after.variables || alone.real.size() != after.real.size()) {
        failures->push_back(what + ": " + std::to_string(after.variables.size()) + " vectors of "
            + std::to_string(after.real.size()) + " points, alone " + std::to_string(alone.variables.size())
            + " of " + std::to_string(alone.real.size()));
        return;
    }
    for (size_t v = 0; v < alone.variables.size(); v++) {
        for (size_t p = 0; p < alone.real.size(); p++) {
            const double re[2] = { alone.real[p][v], after.real[p][v] };
            const double im[2] = { alone.imag[p][v], after.imag[p][v] };
            if (kitClose(re[0], re[1], t) && kitClose(im[0], im[1], t))
                continue;
            std::string line = what + ": " + alone.variables[v] + " at point " + std::to_string(p) + " is ";
            line += kitValue(re[1], im[1], after.complex);
            line += ", alone ";
            line += kitValue(re[0], im[0], after.complex);
            failures->push_back(line);
            break; // one line per vector
        }
    }
}

std::vector<std::string> kitSessionCheck(const std::string& circuit, const std::string& before,
    const std::vector<std::string>& analyses, const KitSessionTolerance& tolerance)
{
    std::vector<std::string> failures;
    // The analyses share this session, so a later one also follows the earlier ones, not just
    // `before`. Four analyses cost five program runs.
    const KitSessionRun after = kitRunSession(circuit, before, analyses);
    if (!after.failure.empty())
        return { after.failure };
    for (size_t k = 0; k < analyses.size(); k++) {
        const KitSessionRun alone = kitRunSession(circuit, "", { analyses[k] });
        if (!alone.failure.empty()) {
            failures.push_back(alone.failure);
            // A failed lone run costs only its own comparison, whereas a failed shared run ends
            // the check.
            continue;
        }
        kitComparePlots(analyses[k] + " after " + before, alone.plots.front(), after.plots[k], tolerance, &failures);
    }
    return failures;
}

} // namespace

// `transient` is pasted unchanged into the control block, so it may hold several commands
// separated by newlines.
std::vector<std::string> kitDcAfterTransientCheck(const std::string& circuit, const std::string& transient,
    const std::vector<std::string>& analyses, const KitSessionTolerance& tolerance)
{
    return kitSessionCheck(circuit, transient, analyses, tolerance);
}

std::vector<std::string> kitPoleZeroAfterOpCheck(
    const std::string& circuit, const std::string& poleZero, const KitSessionTolerance& tolerance)
{
    return kitSessionCheck(circuit, "op", { poleZero }, tolerance);
}

std::string kitAmplifier(const std::string& device, const std::string& model, double vdd, double vin, const std::string& load)
{
    // The first line is the deck's title. The sine's offset equals the dc bias, so the transient
    // starts from the same input as the operating point.
    return "amplifier\nvdd vdd 0 " + kitNumber(vdd) + "\nvin in 0 dc " + kitNumber(vin) + " ac 1 sin("
        + kitNumber(vin) + " 0.1 10meg)\nrl vdd out " + load + "\ncl out 0 1p\n" + device + "\n" + model + "\n";
}

std::vector<std::string> kitDcAnalyses(double low, double high)
{
    // The step is a quarter of the range: 0 to 2 gives "dc vin 0 2 0.5", five points. `high` must
    // differ from `low`, or the step is zero.
    return { "op", "dc vin " + kitNumber(low) + " " + kitNumber(high) + " " + kitNumber((high - low) / 4),
        "ac dec 2 1k 1g", "noise v(out) vin dec 2 1k 1g" };
}
