// if_run: the analyses of the current circuit by name. An analysis command
// becomes an analysis card of a new task "special" that copies the deck's
// option block; run and resume hand the deck's task (or the task that
// stopped) to doAnalyses.
#include "frontend/runs/runs.h"

#include "frontend/cmdlang/words.h"
#include "frontend/simif/circuits.h"

#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"
#include "input/deck.h"
#include "input/passes.h"
#include "input/symtab.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Matched exactly and case-sensitively by if_is_analysis_command. The words run and resume are
// absent because if_run tests for them separately and builds no card for them.
const char* const analysisCommands[] = { "tran", "ac", "dc", "op", "pz", "disto", "sens", "tf", "noise", "pss" };

bool if_is_analysis_command(const char* what)
{
    for (const char* name : analysisCommands) {
        if (std::strcmp(name, what) == 0)
            return true;
    }
    return false;
}

// Gives the index of the simulator's analysis named "options", or -1 when there is none; the
// caller then creates no options job.
int if_options_type()
{
    for (int i = 0; i < CKTanalysisCount(); i++) {
        const AnalysisDescriptor* analysis = CKTanalysisDescriptor(i);
        if (analysis && analysis->analysisName && std::strcmp(analysis->analysisName, "options") == 0)
            return i;
    }
    return -1;
}

// Interns a fixed name; a name already present counts as success.
ErrorCode if_name(const char* text, inp_symtab* symtab, char** name)
{
    *name = txt_clone(text);
    if (!symtab)
        return ERR_OK;
    int code = inp_name_insert(name, symtab);
    return code == ERR_EXISTS ? ERR_OK : code;
}

// The special task for an analysis command and its one job; 0, or 2 after
// printing the failure.
int if_special_task(circ_record* record, CircuitRecord* circuit, WordListNode* args, inp_symtab* symtab)
{
    // The args must start with the command word itself, since only a dot is put in front: the
    // words tran, 1n, 10n become the card ".tran 1n 10n". From here on, each return has to free
    // the card.
    char* joined = wordlist_join(args);
    std::string text = std::string(".") + joined;
    mem_release(joined);
    int counter = 0;
    card_record* card = card_new(text.c_str(), &counter);
    card->lineNumber = 0;

    if (record->ci_special_task) {
        if (record->ci_special_task == record->ci_default_task)
            std::printf("Oh dear...something bad has happened to the options.\n");
        // If this fails, the record keeps its pointer to the old task and no new one is made.
        if (ErrorCode code = activeSimulator->deleteTask(circuit, record->ci_special_task)) {
            report_error_code(code, "deleteTask");
            inp_free_cards(card, 1);
            return 2;
        }
        record->ci_special_task = nullptr;
        // The current task may be the special task just deleted, so the pointer is cleared rather
        // than left dangling. Should a later step fail, a following resume finds null and falls
        // back to the deck's task.
        if (record->ci_current_task != record->ci_default_task)
            record->ci_current_task = nullptr;
    }
    char* name = nullptr;
    if (ErrorCode code = if_name("special", symtab, &name)) {
        report_error_code(code, "newUid");
        inp_free_cards(card, 1);
        return 2;
    }
    TaskRecord* task = nullptr;
    if (ErrorCode code = activeSimulator->newTask(circuit, &task, name, record->ci_default_task)) {
        report_error_code(code, "newTask");
        inp_free_cards(card, 1);
        return 2;
    }
    // Stored before the options job is made, so that if that step fails the next analysis command
    // still finds this task and deletes it.
    record->ci_special_task = task;
    int optionsType = if_options_type();
    if (optionsType >= 0) {
        char* optionsName = nullptr;
        JobHeader* job = nullptr;
        ErrorCode code = if_name("options", symtab, &optionsName);
        if (code == ERR_OK)
            code = activeSimulator->analysisCreate(circuit, optionsType, optionsName, &job, task);
        if (code != ERR_OK) {
            report_error_code(code, "createOptions");
            inp_free_cards(card, 1);
            return 2;
        }
    }
    record->ci_current_task = task;
    inp_pass_elements(card, circuit, symtab, task);
    int result = 0;
    // Although printed as a warning, an error on the card gives 2, and if_run returns before
    // doAnalyses. The text is read before the card is freed.
    if (card->errorText) {
        std::fprintf(cp_cur_err, "Warning: %s\n", card->errorText);
        result = 2;
    }
    inp_free_cards(card, 1);
    return result;
}

} // namespace

int if_run(CircuitRecord* circuit, const char* what, WordListNode* args, inp_symtab* symtab)
{
    circ_record* record = current_circ;
    bool analysis = if_is_analysis_command(what);
    bool run = std::strcmp(what, "run") == 0;
    bool resume = std::strcmp(what, "resume") == 0;
    if (!record || (!analysis && !run && !resume)) {
        std::fprintf(cp_cur_err, "if_run: Internal Error: bad run type %s\n", what);
        return 2;
    }
    if (analysis) {
        if (int failed = if_special_task(record, circuit, args, symtab))
            return failed;
    }
    // An analysis command has already set the current task to its special one. A run switches back
    // to the deck's task even after such a command, while resume keeps the stopped task if there
    // is one.
    if (run || !record->ci_current_task)
        record->ci_current_task = record->ci_default_task;
    ErrorCode code = activeSimulator->doAnalyses(circuit, resume ? 0 : 1, record->ci_current_task);
    if (code != ERR_OK) {
        report_error_code(code, "doAnalyses");
        // A pause is reported like a failure but returns 1, which lets the caller tell a stopped
        // run from a failed one.
        return code == ERR_PAUSE ? 1 : 2;
    }
    return 0;
}
