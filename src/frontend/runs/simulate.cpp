// The run driver and the run commands: run, the ten analysis commands,
// resume, and batch runs.
#include "frontend/runs/runs.h"

#include "frontend/cmdlang/words.h"
#include "frontend/measure/measure.h"
#include "frontend/output/output.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/plot_hooks.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

char* ft_raw_file_name = nullptr;

namespace {

// The raw-file type of a run: true for ASCII.
bool sim_ascii_file_type()
{
    bool ascii = ft_ascii_rawfile != 0;
    char type[128];
    if (cp_getvar("filetype", CP_TEXT, type, sizeof type)) {
        if (std::strcmp(type, "binary") == 0) {
            ascii = false;
        } else if (std::strcmp(type, "ascii") == 0) {
            ascii = true;
        } else {
            std::fprintf(cp_cur_err, "Warning: strange file type \"%s\" (using \"ascii\")\n", type);
            ascii = true;
        }
    }
    return ascii;
}

bool sim_is_stdout(FILE* file)
{
    return file == out_raw_stdout();
}

// Opens the raw file of a run: a named file ("w"/"wb", or "r+"/"r+b" at its
// end to go on with a resumed run, so that the final count still lands in
// the section's header), or the standard output for an empty name. Null
// after the system's message.
FILE* sim_open_raw_file(const char* name, bool ascii, bool resume)
{
    if (!*name)
        return out_raw_stdout();
    const char* mode = resume ? (ascii ? "r+" : "r+b") : (ascii ? "w" : "wb");
    FILE* file = std::fopen(name, mode);
    if (!file) {
        std::perror(name);
        return nullptr;
    }
    if (resume)
        std::fseek(file, 0, SEEK_END);
    return file;
}

} // namespace

int (*sim_remove_file)(const char* name) = std::remove;

void sim_close_raw_file(FILE* file, const char* name, bool holdsPoints)
{
    if (!file)
        return;
    if (sim_is_stdout(file)) {
        if (std::fflush(file) != 0 && ft_raw_write_error != OUT_WRITE_FAILED) {
            std::fputs("Warning: rawfile write error !!\n", stderr);
            ft_raw_write_error = OUT_WRITE_FAILED;
        }
        return;
    }
    // A file still at position 0, or holding no more than the header of an
    // analysis that failed before its first point, is empty; only a regular
    // file is then removed (a device such as /dev/null reports position 0
    // as well).
    bool empty = !holdsPoints || std::ftell(file) == 0;
    struct stat status {};
    bool regular = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
    if (std::fclose(file) != 0 && ft_raw_write_error != OUT_WRITE_FAILED) {
        std::fputs("Warning: rawfile write error !!\n", stderr);
        ft_raw_write_error = OUT_WRITE_FAILED;
    }
    if (empty && regular && name && *name)
        sim_remove_file(name);
}

namespace {

bool sim_circuit_ready()
{
    if (!current_circ) {
        std::fputs("Error: there aren't any circuits loaded.\n", cp_cur_err);
        return false;
    }
    if (!current_circ->ci_circuit) {
        std::fputs("Error: circuit not parsed.\n", cp_cur_err);
        return false;
    }
    return true;
}

WordListNode* sim_word(const char* text)
{
    auto* word = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
    word->word = txt_clone(text);
    return word;
}

void sim_analysis_command(const char* what, WordListNode* words)
{
    ft_simulate(what, words);
}

// The run driver: 0, or 1 when the run failed (an interrupted run is no
// failure).
int sim_run(const char* what, WordListNode* args)
{
    // The command's own word goes in front of an analysis command's
    // arguments for the time of the call; "run" keeps its raw-file name first.
    bool isRun = std::strcmp(what, "run") == 0;
    WordListNode* front = nullptr;
    WordListNode* words = args;
    if (!isRun || !args) {
        front = sim_word(what);
        front->next = args;
        if (args)
            args->prev = front;
        words = front;
    }
    auto detach = [&]() {
        if (front) {
            if (args)
                args->prev = nullptr;
            front->next = nullptr;
            wordlist_free(front);
            front = nullptr;
        }
    };

    bool ascii = sim_ascii_file_type();
    if (!sim_circuit_ready()) {
        detach();
        return 1;
    }
    for (circ_record* c = circ_list; c; c = c->ci_next_circ) {
        if (c != current_circ && c->ci_running) {
            std::fprintf(cp_cur_err, "Warning: losing old state for circuit '%s'\n", c->ci_title ? c->ci_title : "");
            c->ci_running = 0;
        }
    }
    ft_run_in_progress = 1;
    ft_interrupt_pending = 0;
    ft_stop_request = 0;

    ft_raw_write_error = 0;
    ft_raw_points_written = 0;

    const char* rawName = isRun && args ? args->word : nullptr;
    FILE* rawFile = nullptr;
    if (rawName) {
        rawFile = sim_open_raw_file(rawName, ascii, false);
        if (!rawFile) {
            ft_run_in_progress = 0;
            detach();
            return 1;
        }
        if (*rawName)
            std::fputs(ascii ? "ASCII raw file\n" : "binary raw file\n", cp_cur_out);
    }
    mem_release(ft_raw_file_name);
    ft_raw_file_name = rawName ? txt_clone(rawName) : nullptr;
    ft_raw_file = rawFile;
    ft_raw_binary = ascii ? 0 : 1;
    out_release_abandoned();

    circ_record* record = current_circ;
    record->ci_running = 1;
    int status = if_run(record->ci_circuit, what, words, record->ci_symbols);
    // A stopped run keeps its file for resume, header and all.
    sim_close_raw_file(ft_raw_file, ft_raw_file_name, ft_raw_points_written > 0 || status == 1);
    ft_raw_file = nullptr;
    int result = 0;
    if (ft_raw_write_error) {
        // A raw file that could not be written is a failed run, not an
        // interrupted one: what it holds is truncated.
        std::fprintf(cp_cur_err, "%s simulation(s) aborted\n", what);
        record->ci_running = 0;
        result = 1;
    } else if (status == 1) {
        std::fprintf(cp_cur_err, "%s simulation interrupted\n", what);
    } else if (status == 2) {
        std::fprintf(cp_cur_err, "%s simulation(s) aborted\n", what);
        record->ci_running = 0;
        result = 1;
    } else {
        record->ci_running = 0;
    }
    record->ci_has_run = 1;
    ft_run_in_progress = 0;
    detach();
    if (result == 0 && record->ci_last_analysis && record->ci_meas_cards)
        meas_run_deck(record->ci_last_analysis, false, isRun);
    return result;
}

} // namespace

int ft_simulate(const char* what, WordListNode* args)
{
    // A run that failed fails a batch run too, wherever it was asked for.
    int result = sim_run(what, args);
    if (result)
        run_error_count();
    return result;
}

int ft_batch_run(const char* rawFileName)
{
    if (!rawFileName)
        return ft_simulate("run", nullptr);
    WordListNode* name = sim_word(rawFileName);
    int result = ft_simulate("run", name);
    wordlist_free(name);
    return result;
}

void com_run(WordListNode* words)
{
    ft_simulate("run", words);
}

void com_op(WordListNode* words)
{
    sim_analysis_command("op", words);
}

void com_dc(WordListNode* words)
{
    sim_analysis_command("dc", words);
}

void com_ac(WordListNode* words)
{
    sim_analysis_command("ac", words);
}

void com_tf(WordListNode* words)
{
    sim_analysis_command("tf", words);
}

void com_tran(WordListNode* words)
{
    sim_analysis_command("tran", words);
}

void com_pss(WordListNode* words)
{
    sim_analysis_command("pss", words);
}

void com_pz(WordListNode* words)
{
    sim_analysis_command("pz", words);
}

void com_sens(WordListNode* words)
{
    sim_analysis_command("sens", words);
}

void com_disto(WordListNode* words)
{
    sim_analysis_command("disto", words);
}

void com_noise(WordListNode* words)
{
    sim_analysis_command("noise", words);
}

void com_resume(WordListNode*)
{
    if (!sim_circuit_ready())
        return;
    circ_record* record = current_circ;
    if (!record->ci_running) {
        std::fputs("Note: run starting\n", cp_cur_err);
        ft_simulate("run", nullptr);
        return;
    }
    ft_run_in_progress = 1;
    if (plotHooks.traceHeaderPending)
        plotHooks.traceHeaderPending();
    bool ascii = sim_ascii_file_type();
    ft_raw_write_error = 0;
    ft_raw_file = nullptr;
    if (ft_raw_file_name) {
        ft_raw_file = sim_open_raw_file(ft_raw_file_name, ascii, true);
        if (!ft_raw_file) {
            ft_run_in_progress = 0;
            return;
        }
    }
    ft_raw_binary = ascii ? 0 : 1;
    WordListNode* word = sim_word("resume");
    int status = if_run(record->ci_circuit, "resume", word, record->ci_symbols);
    wordlist_free(word);
    // A stopped run keeps its file for resume, header and all.
    sim_close_raw_file(ft_raw_file, ft_raw_file_name, ft_raw_points_written > 0 || status == 1);
    ft_raw_file = nullptr;
    if (ft_raw_write_error) {
        std::fputs("simulation aborted\n", cp_cur_err);
        record->ci_running = 0;
    } else if (status == 1) {
        std::fputs("simulation interrupted\n", cp_cur_err);
    } else {
        if (status == 2)
            std::fputs("simulation aborted\n", cp_cur_err);
        record->ci_running = 0;
    }
    ft_run_in_progress = 0;
}
