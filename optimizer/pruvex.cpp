/*
 * Runs one serial optimization from the command line to the exit status, and holds the table of
 * facts about each simulator. The option word selects a table row and its id goes into
 * SimulatorId; later lookups find the row again by that id, so they give null until the choice is
 * made. The process moves into the input's directory before anything else touches files, because
 * the work files are relative names built on the host stem. Failing steps end the run through
 * OptFail or OptExit, and the search itself happens in DEOptimizer.
 */
#include "pruvex.h"

#include "auxfunc.h"
#include "de36.h"
#include "initialize.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

int SimulatorId = 0;

namespace {

// word, id, start message, extension, comment marker, ends at .end, header
// of a measurement's commands, default key, deck tail, command line,
// output file, result log, name in "not supported" messages
const SimulatorFacts simulatorTable[] = {
    { "eldo", SIMULATOR_ELDO, "INFO:  Eldo initialization on '%s'\n", ".cir", "!", true, "* %i) Extract '%s'\n",
      DefaultKeyForm::BlankUpperEquals, ".end\n", "nice -n 19 eldo -noconf -i %s.cir > %s.out", ".out", ".log",
      nullptr },
    { "hspice", SIMULATOR_HSPICE, "INFO:  HSPICE initialization on '%s'\n", ".sp", "$", true,
      "* %i) Extract '%s'\n", DefaultKeyForm::BlankLowerEquals, ".end\n", "hspice -i %s.sp -o %s.lis > /dev/null",
      ".lis", ".log", nullptr },
    { "ltspice", SIMULATOR_LTSPICE, "INFO:  LTspice initialization on '%s'\n", ".net", ";", true,
      "* %i) Extract '%s'\n", DefaultKeyForm::LowerColon, ".end\n", "ltspice -b %s.net > /dev/null", ".log",
      ".log.log", "LTspice" },
    { "spectre", SIMULATOR_SPECTRE, "INFO:  Spectre initialization on '%s'\n", ".scs", "//", false,
      "// %i) Extract '%s'\n", DefaultKeyForm::Padded, "",
      "nice -n 19 spectremdl -batch %s.mdl -design %s.scs > /dev/null", ".measure", ".log", "Spectre" },
    { "qucs", SIMULATOR_QUCS, "INFO:  Qucs initialization on '%s'\n", ".txt", nullptr, false,
      "# %i) Extract '%s'\n", DefaultKeyForm::Plain, "", "qucsator -i %s.txt -o %s.dat > /dev/null", ".dat", ".log",
      "Qucs" },
    { "zarnell", SIMULATOR_ZARNELL, "INFO:  zarnell initialization on '%s'\n", ".sp", "$", true,
      "* %i) Extract '%s'\n", DefaultKeyForm::Lower, ".control\nquit\n.endc\n.end\n",
      "zarnell_c -o %s.out %s.sp > /dev/null 2>&1", ".out", ".log", "zarnell" },
    { "general", SIMULATOR_GENERAL, "INFO:  GENERAL initialization on '%s'\n", ".txt", nullptr, false,
      "* %i) Extract '%s'\n", DefaultKeyForm::Plain, "", "./general.sh %s %s", ".out", ".log", "GENERAL" },
};
// The rows are filled by position, so a new field in SimulatorFacts needs a value at the same
// place in every row. A row added or dropped has to be matched by the count here.
static_assert(sizeof simulatorTable / sizeof simulatorTable[0] == 7);

const char* const versionText = "PRUVEX-0.4.7";
const char* const noticeText = "circuit optimizer of the zarnell suite";
const char* const disclaimerText =
    "This program comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law.\n"
    "It is distributed in the hope that it will be useful, but without any\n"
    "warranty of fitness for a particular purpose; the whole risk as to the\n"
    "quality of its results lies with the user.";
// The host name when the machine's cannot be read.
const char* const fallbackHostName = "localhost";

// Step 2: the serial build goes on under a fixed name when the query fails.
void pruvex_host_name(char* host)
{
    // The pointer no longer carries its array's size, so 65 has to match the buffer in PruvexMain.
    int code = HostNameStem(host, 65);
    if (code != 0) {
        std::printf("pruvex -- gethostname failed, ccode = %d\n", code);
        std::snprintf(host, 65, "%s", fallbackHostName);
        std::printf("pruvex -- host name set to %s\n", host);
    }
}

} // namespace

void PruvexBanner()
{
    std::printf("\n%s - %s\n", versionText, noticeText);
    std::printf("%s\n\n", disclaimerText);
}

void PruvexUsage()
{
    static const char* const lines[] = {
        "\nUsage : pruvex -<simulator> <inputfile>",
        "\nExamples:",
        "          pruvex -eldo    <inputfile>.cir",
        "          pruvex -hspice  <inputfile>.sp",
        "          pruvex -ltspice <inputfile>.net",
        "          pruvex -zarnell <inputfile>.sp",
        "          pruvex -spectre <inputfile>.scs",
        "          pruvex -qucs    <inputfile>.txt",
        "          pruvex -general <inputfile>.*",
        "\nDefault file extension is assumed if not specified\n\n",
    };
    for (const char* line : lines)
        std::printf("%s\n", line);
}

void PruvexEnterInputDirectory(const char* path, char* input)
{
    // The last separator of either kind ends the directory part: "runs/amp.v2.cir" gives the
    // directory "runs/" and the input "amp".
    const char* separator = std::strrchr(path, '/');
    if (const char* back = std::strrchr(path, '\\'); back && (!separator || back > separator))
        separator = back;
    const char* base = path;
    if (separator) {
        // The separator stays in the directory, so "/amp.cir" leads to "/" and not to an empty
        // path.
        std::string directory(path, static_cast<size_t>(separator - path + 1));
        // Going on elsewhere would read another directory's files.
        if (chdir(directory.c_str()) != 0)
            OptFail("pruvex -- Cannot change into directory %s\n", directory.c_str());
        base = separator + 1;
    }
    // The caller's buffer must hold LONGSTRINGSIZE characters. Cutting only the base name leaves
    // dots in directory names, as in "../amp.cir", without effect.
    std::snprintf(input, LONGSTRINGSIZE, "%s", base);
    if (char* dot = std::strchr(input, '.'))
        *dot = '\0';
}

void PruvexChooseSimulator(const char* option, const char* host)
{
    const char* word = option[0] == '-' ? option + 1 : option;
    const SimulatorFacts* simulator = SimulatorByWord(word);
    // The match is exact and case-sensitive: "-eldo" and "eldo" pass, "-Eldo" and "--eldo" end the
    // run.
    if (!simulator)
        OptFail("pruvex -- Unsupport SPICE simulator: %s\n", word);
    SimulatorId = simulator->id;
    // The table text is itself the format, so each startMessage needs exactly one %s.
    std::printf(simulator->startMessage, host);
}

void PruvexCopyQucsResults(int argc, char** argv, const char* host)
{
    // Five counts the program name, so argv[4] is the fourth argument; with more or fewer
    // arguments nothing is copied.
    if (SimulatorId != SIMULATOR_QUCS || argc != 5)
        return;
    for (const char* extension : { ".dat", ".log" }) {
        std::error_code ignored;
        // A relative target stem is resolved in the input's directory, the current one by now. A
        // file that cannot be copied is passed over and the other is still tried.
        std::filesystem::copy_file(std::string(host) + extension, std::string(argv[4]) + extension,
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
}

const SimulatorFacts* SimulatorCurrent()
{
    // The ids have gaps (4, then 50), so they cannot serve as indexes. No row has id 0.
    for (const SimulatorFacts& simulator : simulatorTable) {
        if (simulator.id == SimulatorId)
            return &simulator;
    }
    return nullptr;
}

const SimulatorFacts* SimulatorByWord(const char* word)
{
    for (const SimulatorFacts& simulator : simulatorTable) {
        if (std::strcmp(simulator.word, word) == 0)
            return &simulator;
    }
    return nullptr;
}

void PruvexReportInitialized(const char* host)
{
    char directory[LONGSTRINGSIZE];
    // The buffer's content is undefined after a failed getcwd, so it is emptied before being
    // printed.
    if (!getcwd(directory, sizeof directory))
        directory[0] = '\0';
    std::printf("INFO:  Initialization has finished without errors on '%s'\n", host);
    std::printf("INFO:  Current directory on '%s': %s\n", host, directory);
}

void PruvexLocalGlobal(bool report)
{
    bool first = true;
    // A scale of 0 marks the end of the used rows; anything behind such a row is not reached.
    for (int k = 0; k < MAXPARAMETERS && parameters[k].scale != 0; k++) {
        OptParameter& row = parameters[k];
        if (!row.optimise || CompareReals(row.max, row.min) != 0)
            continue;
        double v = row.value;
        // Ten percent of zero is zero, so the range would stay a single point.
        if (CompareReals(v, 0) == 0)
            OptFail("pruvex - Value is zero when using DE in emulated local mode.");
        // The factors swap for a negative value to keep min below max: 5 gives 4.5 to 5.5, -5
        // gives -5.5 to -4.5.
        row.min = v > 0 ? 0.9 * v : 1.1 * v;
        row.max = v > 0 ? 1.1 * v : 0.9 * v;
        if (report && first)
            std::printf("       ...using local-global optimizer for: ");
        first = false;
        if (report)
            std::printf("%s ", row.name);
    }
    if (report && !first)
        std::printf("\n");
}

int PruvexMain(int argc, char** argv)
{
    // Line by line, so that the interrupt handler's own writes land in order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    PruvexBanner();
    if (argc < 3) {
        PruvexUsage();
        OptExit(1);
    }
    char host[65];
    pruvex_host_name(host);
    char input[LONGSTRINGSIZE];
    PruvexEnterInputDirectory(argv[2], input);
    PruvexChooseSimulator(argv[1], host);
    // Each zarnell run starts a new result log; the others append.
    if (SimulatorId == SIMULATOR_ZARNELL) {
        // With the error code, a log that does not exist yet raises no exception.
        std::error_code ignored;
        std::filesystem::remove(std::string(host) + ".log", ignored);
    }

    if (InitializeFromCfg(input) != 0)
        OptExit(1);
    PruvexReportInitialized(host);
    std::printf("\n                         PRESS CTRL-C TO ABORT");
    std::printf("\n\nINFO:  Starting global optimizer on '%s'...\n", host);

    // Widening comes first so that the range check and the search both see the new bounds.
    PruvexLocalGlobal(true);
    InitializeCheckLogRanges();

    // The path as typed may no longer resolve after the directory change, so the search gets the
    // bare name. It points into this function's frame and is valid only until the return.
    argv[2] = input;
    int status = DEOptimizer(argv);

    // The copy does not depend on status, so results are also copied when the search returns a
    // failure.
    PruvexCopyQucsResults(argc, argv, host);
    std::printf("INFO:  PRUVEX has ended on '%s'.\n", host);
    return status;
}
