// zarnell_c: the program entry.
//
// Start-up, in this order: the re-entry guard; the settings derived from
// the environment; the simulator's tables (SIMinit); the code-model layer's
// hooks (mavric_init); the command line; the mode (interactive, pipe, batch
// or server); the shipped code models, by their full path; the command
// language with the system script spinit; the signal handlers; the memory
// baseline; the first initialisation file found (.spiceinit or spice.rc,
// here and in HOME); the banner; the random seed; the deck files named on
// the command line, copied into one temporary deck and sourced. Then either
// the command loop, which only quit leaves, or one run of the loaded
// circuit (batch and server mode):
//   batch: the deck's output lines become save requests, the deck's
//          analyses run (ft_simulate "run") unless the deck's control block
//          already ran one, the output lines are reported (ft_cktcoms);
//          exit 0, or 1 after any failure or after an error reported about
//          a card of the deck or by a command;
//   server: the loaded circuit runs with its results on the standard output;
//          everything else the program prints (the circuit's title, notes,
//          the column count) goes to the standard error, so that the
//          standard output holds the raw data alone and the "@@@" position
//          reported at the end is a true offset in it.
#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/breaks/breakpoints.h"
#include "frontend/deck/source.h"
#include "frontend/output/output.h"
#include "frontend/plotting/display.h"
#include "frontend/plotting/plotting.h"
#include "frontend/resources/resources.h"
#include "frontend/runs/runs.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"
#include "mavric/mavric.h"

#include "circuit/siminterface.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/random.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <getopt.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// The circuit input stream: standard input, or the -c file.
FILE* circuitInput = nullptr;

struct StartOptions {
    bool interactive = false;
    bool noInitFiles = false;
    bool completionOff = false;
    bool pipe = false;
    const char* outputFile = nullptr;
    std::vector<const char*> decks;
};

// When the standard output and the standard error go to one file or pipe
// ("> log 2>&1"), the output is line-buffered: a block-buffered output
// would let error lines land inside its lines (a table row cut in two).
void main_line_buffer_shared_output()
{
    struct stat out;
    struct stat err;
    if (isatty(STDOUT_FILENO) || fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0)
        return;
    if (out.st_dev == err.st_dev && out.st_ino == err.st_ino)
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

// Results too small for a normal double are flushed to zero: the far end
// of a long RC line decays through the subnormal range, where each
// arithmetic operation costs a hundred cycles or more, for values some
// three hundred decades below any voltage, current or charge a circuit
// holds. The control word is per thread; the device pool's
// workers start after this and take the starting thread's setting.
void main_flush_subnormals()
{
#if defined(__SSE2__)
    _mm_setcsr(_mm_getcsr() | _MM_FLUSH_ZERO_ON);
#endif
}

[[noreturn]] void main_exit(int status)
{
    ft_env_free();
    std::fflush(stdout);
    std::exit(status);
}

void main_usage()
{
    std::printf("Usage: %s [OPTION]... [FILE]...\nSimulate the electical circuits in FILE.\n\n"
                "  -a  --autorun             run the loaded netlist\n"
                "  -b, --batch               process FILE in batch mode\n"
                "  -c, --circuitfile=FILE    set the circuitfile\n"
                "  -i, --interactive         run in interactive mode\n"
                "  -n, --no-spiceinit        don't load the local or user's config file\n"
                "  -o, --output=FILE         set the outputfile\n"
                "  -p, --pipe                run in I/O pipe mode\n"
                "  -q, --completion          activate command completion\n"
                "  -r, --rawfile=FILE        set the rawfile output\n"
                "  -s, --server              run spice as a server process\n"
                "  -t, --term=TERM           set the terminal type\n"
                "  -h, --help                display this help and exit\n"
                "  -v, --version             output version information and exit\n\n"
                "Report bugs to %s.\n",
                ft_program_name, ft_bug_address);
}

void main_version()
{
    std::printf("%s compiled from %s revision %s\n", ft_program_name, "zarnell", ft_simulator_version());
    std::printf("A circuit simulator for decks in the SPICE language.\n");
}

// The program's own path: the executable the system ran, else argv[0].
std::string main_program_path(const char* argv0)
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        buffer[n] = '\0';
        return buffer;
    }
    return argv0 ? argv0 : "zarnell_c";
}

StartOptions main_parse_options(int argc, char** argv, bool* stdinTerminal)
{
    static const option longOptions[] = {
        { "help", no_argument, nullptr, 'h' },        { "version", no_argument, nullptr, 'v' },
        { "batch", no_argument, nullptr, 'b' },       { "autorun", no_argument, nullptr, 'a' },
        { "circuitfile", required_argument, nullptr, 'c' }, { "interactive", no_argument, nullptr, 'i' },
        { "no-spiceinit", no_argument, nullptr, 'n' }, { "output", required_argument, nullptr, 'o' },
        { "pipe", no_argument, nullptr, 'p' },        { "completion", no_argument, nullptr, 'q' },
        { "rawfile", required_argument, nullptr, 'r' }, { "server", no_argument, nullptr, 's' },
        { "terminal", required_argument, nullptr, 't' }, { nullptr, 0, nullptr, 0 },
    };
    StartOptions options;
    int32_t on = 1;
    int32_t off = 0;
    for (;;) {
        int c = getopt_long(argc, argv, "hvbac:ino:pqr:st:", longOptions, nullptr);
        if (c == -1)
            break;
        switch (c) {
        case 'h': main_usage(); main_exit(0);
        case 'v': main_version(); main_exit(0);
        case 'b':
            cp_vset(&off, "addcontrol", CP_BOOL);
            ft_batch_mode = 1;
            break;
        case 'a':
            if (!ft_batch_mode)
                cp_vset(&on, "addcontrol", CP_BOOL);
            break;
        case 'c': {
            FILE* circuit = std::fopen(optarg, "r");
            if (!circuit) {
                std::perror(optarg);
                main_exit(1);
            }
            if (circuitInput)
                std::fclose(circuitInput);
            circuitInput = circuit;
            *stdinTerminal = false;
            break;
        }
        case 'i': options.interactive = true; break;
        case 'n': options.noInitFiles = true; break;
        case 'o':
            if (std::strlen(optarg) > 511) {
                std::fputs("Error: output file name too long\n", stderr);
                main_exit(1);
            }
            options.outputFile = optarg;
            std::setvbuf(stdout, nullptr, _IONBF, 0);
            break;
        case 'p':
            options.interactive = true;
            options.pipe = true;
            *stdinTerminal = true;
            ft_pipe_mode = 1;
            fatalPipeMode = true;
            break;
        case 'q': options.completionOff = true; break;
        case 'r':
            cp_vset(optarg, "rawfile", CP_TEXT);
            ft_rawfile_requested = 1;
            break;
        case 's': ft_server_mode = 1; break;
        case 't': cp_vset(optarg, "term", CP_TEXT); break;
        case '?': break;  // getopt has printed its diagnostic
        default: std::printf("?? getopt returned character code 0%o ??\n", static_cast<unsigned>(c)); break;
        }
    }
    for (int i = optind; i < argc; i++)
        options.decks.push_back(argv[i]);
    return options;
}

// The first initialisation file found: .spiceinit, then spice.rc, in the
// working directory and then in HOME.
void main_source_init_files()
{
    if (ft_source_init_file(nullptr, ".spiceinit") || ft_source_init_file(nullptr, "spice.rc"))
        return;
    if (const char* home = std::getenv("HOME")) {
        if (!ft_source_init_file(home, ".spiceinit"))
            ft_source_init_file(home, "spice.rc");
    }
}

// Copies the named deck files (or the standard input) into one temporary
// deck and sources it. False when a deck file could not be opened.
bool main_source_decks(const StartOptions& options, bool stdinTerminal)
{
    if (options.decks.empty() && stdinTerminal)
        return true;
    char* tempName = nullptr;
    FILE* deck = std::tmpfile();
    if (!deck) {
        tempName = temp_file_name("sp");
        deck = tempName ? std::fopen(tempName, "w+b") : nullptr;
        if (!deck) {
            std::fputs("Could not open a temporary file to save and use optional arguments.", stderr);
            main_exit(1);
        }
    }
    std::string deckName;
    bool named = false;
    bool failed = false;
    if (options.decks.empty()) {
        ft_copy_stream(circuitInput ? circuitInput : stdin, deck);
    } else {
        for (const char* file : options.decks) {
            FILE* in = std::fopen(file, "r");
            if (!in) {
                const char* inputDir = std::getenv("ZARNELL_INPUT_DIR");
                if (inputDir && *inputDir)
                    in = std::fopen((std::string(inputDir) + "/" + file).c_str(), "r");
            }
            if (!in) {
                std::perror(file);
                failed = true;
                break;
            }
            ft_copy_stream(in, deck);
            std::fclose(in);
            deckName = file;
            named = true;
        }
    }
    std::rewind(deck);
    if (failed && ft_batch_mode)
        std::fclose(deck);
    else
        inp_source_deck(deck, false, named ? deckName.c_str() : nullptr);
    if (tempName) {
        if (std::remove(tempName) != 0)
            std::perror("Could not delete temp file");
        mem_release(tempName);
    }
    return !failed;
}

void main_report_fatal(const FatalError& error)
{
    if (error.what() && *error.what())
        std::fprintf(stderr, "%s\n", error.what());
}

// The seed of the random generators: the variable rndseed, else the time.
void main_seed_random()
{
    int seed = 0;
    if (!cp_getvar("rndseed", CP_INT, &seed))
        seed = static_cast<int>(std::time(nullptr));
    rnd_srand(static_cast<unsigned>(seed));
    rnd_gauss_pool_init();
}

// Server mode: the raw stream keeps the standard output's descriptor, and
// the standard output itself is pointed at the standard error.
void main_server_streams()
{
    std::fflush(stdout);
    int rawDescriptor = dup(STDOUT_FILENO);
    if (rawDescriptor < 0)
        return;
    FILE* raw = fdopen(rawDescriptor, "wb");
    if (!raw) {
        close(rawDescriptor);
        return;
    }
    if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fclose(raw);
        return;
    }
    ft_raw_stdout_stream = raw;
}

// One run of the loaded circuit and the deck's output lines; the status.
int main_batch_run()
{
    if (ft_server_mode) {
        if (!current_circ) {
            std::fputs("Error: no circuit loaded!\n", stderr);
            return 1;
        }
        return ft_batch_run("") == 0 ? 0 : 1;
    }
    cp_interactive_input = 0;
    if (ft_rawfile_requested) {
        int run = ft_batch_run(ft_rawfile_name);
        int report = ft_cktcoms(1);
        return run || report ? 1 : 0;
    }
    // A control block that ran an analysis has done the deck's run: the
    // output lines report its plots, and without output lines there is
    // nothing left to do (its failures were counted as they happened).
    bool controlRan = current_circ && current_circ->ci_has_run;
    if (ft_deck_output_saves()) {
        int run = 0;
        if (!controlRan) {
            mem_release(ft_raw_file_name);
            ft_raw_file_name = nullptr;
            run = ft_simulate("run", nullptr);
        }
        int report = ft_cktcoms(0);
        return run || report ? 1 : 0;
    }
    if (controlRan)
        return 0;
    std::fputs("Note: No \".plot\", \".print\", or \".fourier\" lines; no simulations run\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (ft_main_entries++) {
        std::fputs("main: Internal Error: jump to zero\n", stderr);
        std::exit(1);
    }
    main_flush_subnormals();
    main_line_buffer_shared_output();
    processOwnerId = 0;
    processCount = 1;
    elapsed_start();
    cp_install_hooks();
    plotting_install();
    std::string programPath = main_program_path(argv[0]);
    ft_env_init(programPath.c_str());
    cp_cur_in = cp_std_in = stdin;
    bool stdinTerminal = isatty(STDIN_FILENO) != 0;

    if (int code = SIMinit()) {
        char* text = inp_error_text(code);
        std::fprintf(stderr, "%s: %s\n", "SIMinit", text ? text : "");
        mem_release(text);
        main_exit(1);
    }
    vec_init();
    mavric_init();
    cp_vset(ft_simulator_name(), "program", CP_TEXT);
    rnd_srand(static_cast<unsigned>(getpid()));
    rnd_seed_state();

    StartOptions options = main_parse_options(argc, argv, &stdinTerminal);

    if (options.outputFile) {
        com_version(nullptr);
        if (ft_server_mode)
            std::printf("\nServer mode\n\n");
        else if (ft_batch_mode)
            std::printf("\nBatch mode\n\n");
        else
            std::printf("\nInteractive mode, better used without -o option\n\n");
        if (ft_rawfile_requested)
            std::printf("Simulation output goes to rawfile: %s\n", ft_rawfile_name);
        std::printf("Comments and warnings go to log-file: %s\n\n", options.outputFile);
        if (!std::freopen(options.outputFile, "w", stdout)) {
            std::perror(options.outputFile);
            main_exit(1);
        }
        // The log stays unbuffered, as standard output was made for it.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    }

    if (ft_server_mode || (!options.interactive && !stdinTerminal))
        ft_batch_mode = 1;
    if (ft_server_mode)
        main_server_streams();
    cp_no_completion = options.completionOff || (options.interactive && !stdinTerminal && !options.pipe);
    bool initFiles = !options.noInitFiles && !ft_server_mode;

    // The program's own code models come before the system script and the
    // user's files, by their full path only.
    mavric_load_own_libraries();
    try {
        cp_language_init();
    } catch (const FatalError& error) {
        main_report_fatal(error);
    }

    ft_install_signal_handlers(!ft_batch_mode);

    memory_baseline_read();
    if (initFiles) {
        try {
            main_source_init_files();
        } catch (const FatalError& error) {
            main_report_fatal(error);
            std::fputs("Warning: error executing .spiceinit.\n", stderr);
            cp_free_all_control();
            cp_reset_streams();
        }
    }

    if (!ft_batch_mode) {
        com_version(nullptr);
        disp_init();
        ft_print_news();
    }

    bool decksRead = true;
    try {
        cp_interactive_input = 0;
        main_seed_random();
        if (ft_server_mode)
            inp_source_deck(circuitInput ? circuitInput : stdin, false, nullptr);
        else
            decksRead = main_source_decks(options, stdinTerminal);
    } catch (const FatalError& error) {
        main_report_fatal(error);
        std::fputs("Warning: error executing during zarnell startup.\n", stderr);
        cp_free_all_control();
        cp_reset_streams();
    }

    if (ft_batch_mode) {
        if (!decksRead)
            main_exit(1);
        int status = 1;
        try {
            status = main_batch_run();
        } catch (const FatalError& error) {
            main_report_fatal(error);
            status = 1;
        }
        main_exit(ft_batch_exit_status(status));
    }

    for (;;) {
        try {
            cp_interactive_input = 1;
            cp_evloop(nullptr);
        } catch (const FatalError& error) {
            main_report_fatal(error);
            cp_free_all_control();
            cp_reset_streams();
        }
        // The loop returns only at the end of an input that is not read
        // interactively, which quits as the end of input at the prompt does.
        if (cp_input_stream && std::feof(cp_input_stream))
            ft_quit(0);
    }
}
