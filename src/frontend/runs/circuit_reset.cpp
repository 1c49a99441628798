// reset and remcirc: rebuilding the current circuit from its expanded deck,
// which drops a stopped run and the deck's output lines, and removing the
// current circuit.
#include "frontend/runs/runs.h"

#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/inp_source.h"
#include "frontend/simif/circuits.h"

#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "input/deck.h"
#include "input/models.h"
#include "input/symtab.h"

#include <cstdio>

namespace {

// The simulator circuit, its tasks, the symbol tables and the option
// variables of a loaded circuit go; its decks stay.
void reset_teardown(circ_record* record)
{
    inp_free_models();
    if (record->ci_circuit) {
        if (record->ci_special_task && record->ci_special_task != record->ci_default_task)
            activeSimulator->deleteTask(record->ci_circuit, record->ci_special_task);
        if (record->ci_default_task)
            activeSimulator->deleteTask(record->ci_circuit, record->ci_default_task);
        activeSimulator->circuitDestroy(record->ci_circuit);
    }
    record->ci_circuit = nullptr;
    record->ci_special_task = record->ci_default_task = record->ci_current_task = nullptr;
    record->ci_default_opts = nullptr;
    if (inp_current_symtab == record->ci_symbols)
        inp_current_symtab = nullptr;
    inp_symtab_free_names(record->ci_symbols);
    record->ci_symbols = nullptr;
    cp_free_vars(record->ci_option_vars);
    record->ci_option_vars = nullptr;
}

} // namespace

void com_reset(WordListNode*)
{
    circ_record* record = current_circ;
    if (!record) {
        std::fputs("Error: there is no circuit loaded.\n", cp_cur_err);
        return;
    }
    reset_teardown(record);
    // inp_dodeck replaces the title and the file name with copies of the
    // texts it is given, so it gets copies of its own.
    char* title = txt_clone(record->ci_title ? record->ci_title : "");
    char* fileName = record->ci_file_name ? txt_clone(record->ci_file_name) : nullptr;
    inp_dodeck(record->ci_expanded, title, nullptr, true, record->ci_option_cards, fileName);
    mem_release(title);
    mem_release(fileName);
    if (current_circ)
        inp_current_symtab = current_circ->ci_symbols;
}

void com_remcirc(WordListNode*)
{
    circ_record* record = current_circ;
    if (!record) {
        std::fputs("Error: there is no circuit loaded.\n", cp_cur_err);
        return;
    }
    for (circ_record** link = &circ_list; *link; link = &(*link)->ci_next_circ) {
        if (*link == record) {
            *link = record->ci_next_circ;
            break;
        }
    }
    cp_kw_free_tree(cp_kw_classes[CC_DEVICE]);
    cp_kw_free_tree(cp_kw_classes[CC_NODE]);
    cp_kw_classes[CC_DEVICE] = cp_kw_classes[CC_NODE] = nullptr;
    current_circ = nullptr;
    circ_record_free(record);
    ft_make_current(circ_list);
}
