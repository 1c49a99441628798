// Building the simulator circuit of a loaded circuit, and freeing loaded
// circuits.
#include "frontend/simif/circuits.h"

#include "circuit/siminterface.h"
#include "circuit/task.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"
#include "frontend/cmdlang/keywords.h"
#include "input/deck.h"
#include "input/input_sim.h"
#include "input/passes.h"
#include "input/symtab.h"

#include <cstring>

int (*EVTinit)(CircuitRecord* circuit) = nullptr;
void (*EVTsetLimits)(CircuitRecord* circuit) = nullptr;

CircuitRecord* if_build_circuit(card_record* deck, inp_symtab** symtab)
{
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    inp_symtab* table = nullptr;
    // The builder reports a failing step itself and leaves nothing made.
    if (inp_build_circuit(deck, &circuit, &task, &table) != ERR_OK) {
        if (symtab)
            *symtab = nullptr;
        return nullptr;
    }
    // The table is handed out twice, here and in ci_symbols below, but circ_record_free releases
    // it through the record, so a caller's pointer is valid only while that record lives.
    if (symtab)
        *symtab = table;
    // These fields are how circ_record_free later finds the task and the names. The circuit
    // pointer itself is not stored here; it goes back to the caller as the result.
    if (current_circ) {
        current_circ->ci_symbols = table;
        current_circ->ci_default_task = task;
        current_circ->ci_current_task = task;
        // The options job is no separate object but the header at the front of the task, recorded
        // only when an "options" analysis is registered.
        current_circ->ci_default_opts = inp_analysis_index("options") >= 0 ? &task->header : nullptr;
    }
    if (EVTinit) {
        int code = EVTinit(circuit);
        if (code != 0) {
            report_error_code(code, "EVTinit");
            // Nothing of the failed build stays behind.
            activeSimulator->deleteTask(circuit, task);
            // The task goes first, because deleteTask still needs the circuit it belongs to.
            activeSimulator->circuitDestroy(circuit);
            if (inp_current_symtab == table)
                inp_current_symtab = nullptr;
            inp_symtab_free_names(table);
            // The record was filled in above, so its pointers are cleared again; otherwise
            // circ_record_free would release the same table a second time.
            if (current_circ) {
                current_circ->ci_symbols = nullptr;
                current_circ->ci_default_task = nullptr;
                current_circ->ci_current_task = nullptr;
                current_circ->ci_default_opts = nullptr;
            }
            if (symtab)
                *symtab = nullptr;
            return nullptr;
        }
    }
    return circuit;
}

bool ft_default_task_has_job(const char* name)
{
    const TaskRecord* task = current_circ ? current_circ->ci_default_task : nullptr;
    for (const JobHeader* job = task ? task->jobs : nullptr; job; job = job->next) {
        if (job->name && std::strcmp(job->name, name) == 0)
            return true;
    }
    return false;
}

// Takes null. The record is not unlinked from circ_list, nor is current_circ changed, so the
// caller has to see to both, as circ_list_free does.
void circ_record_free(circ_record* record)
{
    if (!record)
        return;
    // Tasks can be deleted only through their circuit, hence before circuitDestroy. The special
    // task may be the default task itself, and the comparison keeps it from being deleted twice.
    if (record->ci_circuit) {
        if (record->ci_special_task && record->ci_special_task != record->ci_default_task)
            activeSimulator->deleteTask(record->ci_circuit, record->ci_special_task);
        if (record->ci_default_task)
            activeSimulator->deleteTask(record->ci_circuit, record->ci_default_task);
        activeSimulator->circuitDestroy(record->ci_circuit);
    }
    if (inp_current_symtab == record->ci_symbols)
        inp_current_symtab = nullptr;
    inp_symtab_free_names(record->ci_symbols);
    // The unexpanded deck hangs on the expanded deck's title card (or is the
    // expanded deck itself), so it goes with it.
    bool sourceOwned = record->ci_source_lines && record->ci_source_lines != record->ci_expanded &&
                       !(record->ci_expanded && record->ci_expanded->physicalLines == record->ci_source_lines);
    // This has to happen before the expanded deck is freed, since the ownership test reads
    // physicalLines from that deck's first card.
    if (sourceOwned)
        inp_free_cards(record->ci_source_lines, 1);
    inp_free_cards(record->ci_expanded, 1);
    inp_free_cards(record->ci_option_cards, 1);
    inp_free_cards(record->ci_meas_cards, 1);
    inp_free_cards(record->ci_param_cards, 1);
    cp_free_vars(record->ci_option_vars);
    wordlist_free(record->ci_output_lines);
    cp_kw_free_tree(record->ci_completion_words[0]);
    cp_kw_free_tree(record->ci_completion_words[1]);
    mem_release(record->ci_title);
    mem_release(record->ci_file_name);
    mem_release(record);
}

void circ_list_free()
{
    // The head moves on before the record is freed, because the link to the next one lies inside
    // the record.
    while (circ_record* record = circ_list) {
        circ_list = record->ci_next_circ;
        circ_record_free(record);
    }
    current_circ = nullptr;
}
