/*
 * Turns a normalised vector into a cost by running an external simulator on a deck written for it.
 * CostWithPenalty is the gate: vectors outside the box get their cost from arithmetic alone, the
 * others go on to ErrfuncEvaluate. From there data travels through the global parameter table and
 * through files named after the host, so two evaluations must not share a directory at the same
 * time. The result comes back in the global maxcost, which the parsing of the output raises.
 */
#include "errfunc.h"

#include "auxfunc.h"
#include "auxfunc_alter.h"
#include "auxfunc_measurefromlis.h"
#include "auxfunc_monte.h"
#include "initialize.h"
#include "pruvex.h"

#include <cstring>
#include <filesystem>
#include <string>

double maxcost = 0;

namespace {

// The penalty per unit of a coordinate outside the search box.
constexpr double penaltyPerUnit = 9e99;

// Step 1.
void errfunc_parameter_values(const double* x)
{
    // The table ends at its first row with scale 0. Row k reads x[k], so the vector must follow
    // the order of the rows.
    for (int k = 0; k < MAXPARAMETERS && parameters[k].scale != 0; k++) {
        OptParameter& row = parameters[k];
        row.value = scaleto(x[k], -10, 10, row.min, row.max, row.scale);
    }
}

// Step 2: the deck from the template; the host stem into host.
void errfunc_write_deck(const char* input, char* host)
{
    if (int code = HostNameStem(host, 65))
        OptFail("errfunc - Step2 -- gethostname failed, ccode = %d\n", code);
    std::string templateName = std::string(host) + ".tmp";
    OptFile deckTemplate = OptOpen(templateName.c_str(), "r");
    if (!deckTemplate)
        OptFail("errfunc - Step2 -- Cannot read from tmp file: %s\n", templateName.c_str());
    const SimulatorFacts* simulator = SimulatorCurrent();
    if (!simulator)
        OptFail("errfunc - Step2 -- Something unexpected has happened!\n");
    std::string deckName = std::string(host) + simulator->extension;
    OptFile deck = OptOpen(deckName.c_str(), "w");
    if (!deck)
        OptFail("errfunc - Step2 -- Cannot write to output file: %s\n", deckName.c_str());
    char line[LONGSTRINGSIZE] = "";
    // The first line is copied as it stands, outside InitializeCopyDeckLines; in a SPICE deck it
    // is the title.
    fgets2(line, LONGSTRINGSIZE, deckTemplate.get());
    std::fprintf(deck.get(), "%s\n", line);
    int ended = InitializeCopyDeckLines(deckTemplate.get(), deck.get(), 1);
    // Step 3.
    if (simulator->needsEnd && !ended)
        OptFail("errfunc - Step2.1 -- End not found in %s%s\n", input, simulator->extension);
    std::fputs(simulator->deckTail, deck.get());
}

// Step 4. The output of an earlier run is moved aside first, so a
// simulator that fails leaves no output rather than the last candidate's.
void errfunc_run_simulator(const char* host)
{
    const SimulatorFacts* simulator = SimulatorCurrent();
    std::string output = std::string(host) + simulator->outputExtension;
    // Taking the error code keeps the call from throwing when there is no earlier output, as on a
    // first run.
    std::error_code ignored;
    if (SimulatorId == SIMULATOR_ZARNELL)
        std::filesystem::rename(output, std::string(host) + "-old.out", ignored);
    else
        std::filesystem::remove(output, ignored);
    char quoted[LONGSTRINGSIZE];
    ShellQuote(quoted, sizeof quoted, host);
    char command[3 * LONGSTRINGSIZE];
    // The command line is a format with room for the quoted stem twice; one that uses it once is
    // fine, as printf ignores surplus arguments.
    std::snprintf(command, sizeof command, simulator->commandLine, quoted, quoted);
    ErrfuncRunShell(command);
}

// Step 6: a cost below the minimum cost prepares the next pass, ALTER
// first when both are wanted.
void errfunc_verification_passes(const char* input, const char* host)
{
    // A cost equal to the minimum prepares nothing; it has to be strictly lower.
    if (!(mincost > maxcost))
        return;
    switch (altermc) {
    case 0: return;
    case 1:
        std::printf("INFO:  errfunc - Step7 -- altermc=%d\n", altermc);
        MonteCarloPass(input, host);
        return;
    case 2:
    case 3:
        std::printf("INFO:  errfunc - Step7 -- altermc=%d\n", altermc);
        AlterPass(input, host);
        return;
    default: OptFail("errfunc - Step7 -- Something unexpected has happened!\n");
    }
}

} // namespace

double CostWithPenalty(int D, const double* x, const char* input)
{
    double penalty = 0;
    // Excesses add up over the coordinates: 10.5 and -10.25 give 0.5 + 0.25 = 0.75 units, a cost
    // of 6.75e99. Exactly -10 or 10 is still inside.
    for (int i = 0; i < D; i++) {
        if (x[i] < -10)
            penalty += (-10 - x[i]) * penaltyPerUnit;
        else if (x[i] > 10)
            penalty += (x[i] - 10) * penaltyPerUnit;
    }
    if (CompareReals(penalty, 0) == 0 && SimulatorId != 0)
        return ErrfuncEvaluate(input, x);
    return penalty;
}

double ErrfuncEvaluate(const char* input, const double* x)
{
    errfunc_parameter_values(x);
    char host[65];
    errfunc_write_deck(input, host);
    errfunc_run_simulator(host);
    // WriteToMem only ever raises maxcost, so without this reset a worse earlier candidate would
    // hide this one's cost.
    maxcost = 0;
    std::string output = std::string(host) + SimulatorCurrent()->outputExtension;
    ProcessOutputFile(output.c_str(), 1);
    // Has to follow the parsing, because it compares the finished maxcost with the minimum.
    errfunc_verification_passes(input, host);
    return maxcost;
}
