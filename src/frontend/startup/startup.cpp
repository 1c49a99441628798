// Start-up state, the environment settings and the initialisation files.
#include "frontend/startup/startup.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/output/output.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/plot_hooks.h"
#include "frontend/vectors/vectors.h"

#include "circuit/siminterface.h"
#include "devices/registry/registry.h"
#include "grelt/input/card_table.h"
#include "grelt/support/globals.h"
#include "input/numdev_cards.h"
#include "circuit/util/constants.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// Holds the start-up globals, fills them from the environment, fills the simulator's tables and
// constants, and turns signals into flags that ordinary code acts on later. ft_env_init must find
// the library directory before the news, help and scripts paths, which are built from it. The
// handlers print a text and set ft_unwind_request; ft_check_interrupt then runs outside the
// handler, clears the request and throws FatalError. ft_startup_reset puts the flags and
// environment settings back, but leaves what SIMinit set.
int ft_batch_mode = 0;
int ft_server_mode = 0;
int ft_pipe_mode = 0;
int ft_rawfile_requested = 0;
int cp_interactive_input = 1;
int cp_no_completion = 0;
volatile int ft_interrupt_pending = 0;
volatile int ft_run_in_progress = 0;
int ft_main_entries = 0;

char* ft_lib_dir = nullptr;
char* ft_news_file = nullptr;
char* ft_help_dir = nullptr;
char* ft_scripts_dir = nullptr;
char* ft_input_dir = nullptr;
char* ft_bug_address = nullptr;
char* ft_editor = nullptr;
int ft_ascii_rawfile = 0;

// These stay zero until SIMinit has run, so code that divides by them must come after it.
double phys_sqrt2 = 0;
double phys_thermal_volt = 0;
double phys_k_over_q = 0;
double phys_e = 0;

volatile int ft_unwind_request = 0;

namespace {

const char* const default_bug_address = "the zarnell issue tracker";
const char* const default_editor = "vi";

// Returns an owned copy, since the text from getenv belongs to the environment and a later change
// there may overwrite it. A variable set to an empty text counts as set and suppresses the
// fallback.
char* env_copy_or(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    return txt_clone(value ? value : fallback);
}

} // namespace

const char* ft_simulator_name()
{
    // The fallback covers calls made before SIMinit has set activeSimulator, as well as a record
    // without a name.
    return activeSimulator && activeSimulator->simulatorName ? activeSimulator->simulatorName : "zarnell";
}

int ft_batch_exit_status(int status)
{
    // The whole && chain is the condition: a status of 2 stays 2, and a 0 becomes 1 only in batch
    // mode with card errors counted.
    return status == 0 && ft_batch_mode && card_errors_counted() ? 1 : status;
}

const char* ft_simulator_version()
{
    return activeSimulator && activeSimulator->version ? activeSimulator->version : "23";
}

void ft_env_path(const char* variable, const char* directory, const char* leaf, char** result)
{
    // The old text is released first, so *result must be null or an owned text, and directory must
    // not point into it.
    mem_release(*result);
    if (const char* value = std::getenv(variable)) {
        *result = txt_clone(value);
        return;
    }
    // A set variable was used whole above, without the leaf. Here a null directory counts as
    // empty, so leaf "news" gives "/news".
    std::string path = directory ? directory : "";
    path += "/";
    path += leaf;
    *result = txt_clone(path.c_str());
}

void ft_env_init(const char* programPath)
{
    // Releases the texts of an earlier call, because the env_copy_or assignments below overwrite
    // their pointers without freeing them.
    ft_env_free();
    std::string programDir = path_dir_part(programPath ? programPath : ".");
    std::string lib = programDir + "/../share/zarnell";
    // Must precede the next three calls, which read ft_lib_dir: setting SPICE_LIB_DIR alone to /a
    // moves the news file to /a/news.
    ft_lib_dir = env_copy_or("SPICE_LIB_DIR", lib.c_str());
    ft_env_path("SPICE_NEWS", ft_lib_dir, "news", &ft_news_file);
    ft_env_path("SPICE_HELP_DIR", ft_lib_dir, "helpdir", &ft_help_dir);
    ft_env_path("SPICE_SCRIPTS", ft_lib_dir, "scripts", &ft_scripts_dir);
    ft_env_path("ZARNELL_INPUT_DIR", programDir.c_str(), "input", &ft_input_dir);
    ft_bug_address = env_copy_or("SPICE_BUGADDR", default_bug_address);
    ft_editor = env_copy_or("SPICE_EDITOR", default_editor);
    // When the variable is unset the flag keeps its value; a text that does not start with a
    // number gives 0.
    if (const char* ascii = std::getenv("SPICE_ASCIIRAWFILE"))
        ft_ascii_rawfile = std::atoi(ascii);
}

void ft_env_free()
{
    // The loop goes over the addresses of the globals, so that the pointers themselves become null
    // and a second call finds nothing left to release.
    for (char** text : { &ft_lib_dir, &ft_news_file, &ft_help_dir, &ft_scripts_dir, &ft_input_dir, &ft_bug_address,
                         &ft_editor }) {
        mem_release(*text);
        *text = nullptr;
    }
}

void ft_copy_stream(FILE* source, FILE* destination)
{
    char block[512];
    size_t n;
    // Writes the n bytes just read, so a short last block adds no stray bytes. End of file and a
    // read error both give 0 and end the loop alike.
    while ((n = std::fread(block, 1, sizeof block, source)) > 0)
        std::fwrite(block, 1, n, destination);
}

int ft_source_init_file(const char* directory, const char* name)
{
    if (!name || !*name)
        return 0;
    std::string path = directory && *directory ? std::string(directory) + "/" + name : std::string(name);
    // The open is a mere test that the file can be read; com_source gets the path, not this
    // stream.
    FILE* test = std::fopen(path.c_str(), "r");
    if (!test)
        return 0;
    std::fclose(test);
    // com_source takes a word list, so the path is wrapped in a list of one node. Its next field
    // is not set here, which relies on mem_alloc returning zeroed memory.
    auto* words = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
    words->word = txt_clone(path.c_str());
    com_source(words);
    wordlist_free(words);
    // 1 means that the file was found and handed to com_source; it says nothing about whether its
    // commands succeeded.
    return 1;
}

int cp_compat_mode()
{
    char mode[32];
    if (!cp_getvar("znbehavior", CP_TEXT, mode, sizeof mode))
        return 0;
    if (txt_equal_nocase(mode, "all"))
        return 3;
    if (txt_equal_nocase(mode, "hs"))
        return 1;
    if (txt_equal_nocase(mode, "spice3"))
        return 2;
    // An unknown text counts like an unset variable.
    return 0;
}

void ft_print_news()
{
    if (!ft_news_file || !*ft_news_file)
        return;
    char* path = path_expand_home(ft_news_file);
    if (!path) {
        // Without a home expansion the name is tried literally if cp_nonomatch_flag is set;
        // otherwise nothing is printed.
        if (!cp_nonomatch_flag)
            return;
        path = txt_clone(ft_news_file);
    }
    FILE* news = std::fopen(path, "r");
    mem_release(path);
    if (!news)
        return;
    char line[512];
    // A line longer than the buffer arrives in several pieces, which fputs joins again because it
    // adds no newline.
    while (std::fgets(line, sizeof line, news))
        std::fputs(line, stdout);
    std::fclose(news);
}

int SIMinit()
{
    DEVregistryInit();
    inp_numdev_card_table = numericalCardTable;
    SIMrecordUpdateDevices();
    SIMrecordSetAnalyses(nullptr, ANALYSIS_COUNT);
    // The numerical devices' floating-point limits, before any of them is
    // set up.
    computeMachineLimits();
    out_install();
    // From here on ft_simulator_name and ft_simulator_version take their texts from the record
    // where it has them.
    activeSimulator = &simulatorRecord;
    phys_sqrt2 = std::sqrt(2.0);
    phys_thermal_volt = 0.02586418638455146;
    phys_k_over_q = PHYS_K_OVER_Q;
    phys_e = std::exp(1.0);
    return 0;
}

namespace {

// write(2) is safe in a handler, stdio is not.
void startup_signal_text(const char* text)
{
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

} // namespace

void ft_interrupt_handler(int)
{
    // The display device's update (stdio, not safe in a handler) runs where
    // the interrupt is acted on: ft_check_interrupt.
    if (ft_interrupt_pending) {
        // The flag is still set from an earlier interrupt that has not been cleared, so just the
        // message differs.
        startup_signal_text("\nInterrupted again (ouch)\n");
    } else {
        startup_signal_text("\nInterrupted once . . .\n");
        ft_interrupt_pending = 1;
    }
    // During a run the analysis looks at ft_interrupt_pending itself; an unwind request here would
    // also abandon the command after the run had stopped in order.
    if (ft_run_in_progress)
        return;
    ft_unwind_request = 1;
}

void ft_fpe_handler(int)
{
    startup_signal_text("Error: floating point exception.\n");
    ft_unwind_request = 1;
}

void ft_illegal_handler(int)
{
    startup_signal_text("\ninternal error -- illegal instruction\n");
    // _exit skips the exit handlers and the flushing of stdio, which must not run inside a signal
    // handler. Returning would execute the illegal instruction again.
    _exit(1);
}

namespace {

// A floating-point exception raised by an instruction cannot be returned
// from (the instruction would run again): the program ends. One sent to
// the process abandons the command in progress.
void startup_fpe_action(int signal, siginfo_t* info, void*)
{
    ft_fpe_handler(signal);
    // On Linux a positive si_code means the kernel raised the signal, as for an integer division
    // by zero; kill gives 0 and other senders negative codes.
    if (info && info->si_code > 0)
        _exit(1);
}

void startup_install(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Reads interrupted by the signal go on, so that an interrupt at the
    // prompt never looks like the end of the input.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

void ft_install_signal_handlers(bool all)
{
    if (all) {
        startup_install(SIGINT, ft_interrupt_handler);
        // Set up by hand because startup_install fills sa_handler, while startup_fpe_action needs
        // the siginfo_t that comes with sa_sigaction and SA_SIGINFO.
        struct sigaction action {};
        action.sa_sigaction = startup_fpe_action;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_SIGINFO;
        sigaction(SIGFPE, &action, nullptr);
    }
    startup_install(SIGILL, ft_illegal_handler);
}

void ft_check_interrupt()
{
    if (!ft_unwind_request)
        return;
    // Cleared before the throw, or the next command would be abandoned as well.
    ft_unwind_request = 0;
    if (plotHooks.deviceUpdate)
        plotHooks.deviceUpdate();
    // Input and control state must be restored before the throw, as nothing after it runs.
    cp_interactive_input = 1;
    cp_reset_control();
    throw FatalError("");
}

void ft_startup_reset()
{
    ft_batch_mode = ft_server_mode = ft_pipe_mode = ft_rawfile_requested = 0;
    cp_interactive_input = 1;
    cp_no_completion = 0;
    ft_interrupt_pending = 0;
    ft_run_in_progress = 0;
    ft_unwind_request = 0;
    ft_main_entries = 0;
    // Card errors left from an earlier run would otherwise turn a later batch status of 0 into 1.
    card_errors_reset();
    ft_env_free();
    ft_ascii_rawfile = 0;
}
