// The front end's side of the simulator interface: the loaded circuits and
// the simulator options set from control-language variables.
//
// Circuits are built from decks by the circuit builder; until it exists no
// circuit is loaded, current_circ stays null, and a simulator option set
// with set (or option) is refused with "Simulation parameter ... can't be
// set until a circuit has been loaded".
#pragma once

#include "frontend/vars/variables.h"

struct CircuitRecord;
struct TaskRecord;
struct JobHeader;
struct card_record;
struct inp_symtab;
struct kw_node;
struct WordListNode;

struct circ_stats {
    int decklineno;
    double netparsetime;
    double netloadtime;
};

// One loaded circuit.
struct circ_record {
    char* ci_title;
    CircuitRecord* ci_circuit;
    inp_symtab* ci_symbols;
    card_record* ci_expanded;
    card_record* ci_source_lines;
    card_record* ci_option_cards;
    card_record* ci_meas_cards;
    card_record* ci_param_cards;
    var_record* ci_option_vars;
    int ci_running;
    int ci_has_run;
    WordListNode* ci_output_lines;
    circ_record* ci_next_circ;
    kw_node* ci_completion_words[2];  // devices and nodes of this circuit
    char* ci_file_name;
    TaskRecord* ci_default_task;
    TaskRecord* ci_special_task;
    TaskRecord* ci_current_task;
    JobHeader* ci_default_opts;
    const char* ci_last_analysis;
    circ_stats ci_stats;
};

extern circ_record* current_circ;
extern circ_record* circ_list;

// Sets one simulator option from a variable's value (an int for CP_BOOL and
// CP_INT, a double, or a text). circuit may be null. 1 when the name is a
// simulator option (set, refused with a message, or unsupported or
// obsolete), 0 otherwise.
int if_option(CircuitRecord* circuit, const char* name, cp_var_kind kind, const void* value);

// True when the name is a simulator option (settable, or known as
// unsupported or obsolete).
bool if_option_known(const char* name);

// The hooks of the variable store for the circuit scope.
var_record* ft_circuit_option_vars();
var_record** ft_circuit_option_list();
int ft_simulator_option_hook(var_record* variable, bool setting);

// Builds the simulator circuit of current_circ from an expanded deck (title
// card first): the symbol tables (stored in ci_symbols and *symtab), the
// circuit, its default task with the options job, and the three passes.
// Null after a failing step has been reported ("%s: %s\n").
CircuitRecord* if_build_circuit(card_record* deck, inp_symtab** symtab);

// The event-driven layer's set-up of a new circuit; none (success) until
// that layer exists.
extern int (*EVTinit)(CircuitRecord* circuit);
// Sets the event-driven limits again once the deck's option cards have
// been applied; none until that layer exists.
extern void (*EVTsetLimits)(CircuitRecord* circuit);

// True when the default task of current_circ holds a job of this name
// (false without a circuit or a task).
bool ft_default_task_has_job(const char* name);

// Frees a circuit record with everything it owns (simulator circuit, task,
// symbol tables, decks, option cards and variables, output lines).
void circ_record_free(circ_record* record);
// Frees every loaded circuit; current_circ and circ_list become null.
void circ_list_free();
