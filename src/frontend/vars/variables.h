// The control-language variable store.
//
// Variables live in three scopes searched in order by cp_getvar: the global
// list, the current plot's variables and the current circuit's option
// variables. The plot and circuit scopes are reached through scope hooks
// that the front end installs; until it does, only the global list exists.
// A few names are settings of the program as well as variables (numdgt,
// zndebug, noacct, noinit, ...): setting or removing them updates the
// setting through cp_usrset.
#pragma once

#include <cstdint>

using cp_var_kind = int32_t;
enum : cp_var_kind {
    CP_BOOL = 0,
    CP_INT = 1,
    CP_DOUBLE = 2,
    CP_TEXT = 3,
    CP_LIST = 4,
};

struct var_record {
    cp_var_kind kind;
    char* name;
    union {
        int32_t integer;
        double real;
        char* text;
        var_record* list;
    } value;
    var_record* next;
};

// Results of cp_usrset.
enum {
    US_RECORD = 1,
    US_READ_ONLY = 2,
    US_NO_RECORD = 3,
    US_SIMVAR = 4,
    US_NO_CIRCUIT = 5,
};

extern var_record* cp_global_vars;

// Settings kept in step with their variables.
extern int ft_numdgt;
extern bool zndebug_flag;
extern bool opt_noacct;
extern bool opt_noinit;

// The scopes above the global list, filled by the front end. Each gives the
// head of a list to search; the plot scope's list is released with
// cp_free_vars after the lookup when `owned` comes back true.
struct VarScopeHooks {
    var_record* (*plotScope)(bool* owned);
    var_record* (*circuitScope)();
    // Decides whether a name is a simulator option (US_SIMVAR,
    // US_NO_CIRCUIT) or an ordinary variable (US_RECORD).
    int (*simulatorOption)(var_record* variable, bool setting);
};
extern VarScopeHooks varScopeHooks;

// Sets a global variable. The value is given by address for CP_BOOL,
// CP_INT and CP_DOUBLE, as the text for CP_TEXT (copied) and as the list
// head for CP_LIST (taken over). CP_BOOL false removes the variable.
void cp_vset(const void* value, const char* name, cp_var_kind kind);

// Removes a variable.
void cp_remvar(const char* name);

// True when the variable exists and can be given in the asked kind; the
// result place receives an int32_t, a double, a text (CP_TEXT: the caller's
// buffer, at most `size` bytes with the NUL) or a list head.
bool cp_getvar(const char* name, cp_var_kind kind, void* result, int size = 512);

// The hook that reacts to special names; flag 1 when setting, 0 when
// removing.
int cp_usrset(var_record* variable, int flag);

// The current circuit's option list and a new list of the plot's variables.
void cp_scoped_vars(var_record** circuitVars, var_record** plotVars);

// Releases a list of records, their texts and their list values.
void cp_free_vars(var_record* list);

// Fills the utility hooks (format_number's digit count, variable lookups)
// with this store. Start-up and tests call it once.
void cp_vars_install_hooks();

// Empties the global list and resets every setting (for tests).
void cp_vars_reset();

// Save, trace and breakpoint requests that watch a run.
struct db_record {
    int dr_number;
    char dr_kind;
    char* dr_node;
    char* dr_node2;
    const char* dr_analysis;
    int dr_count;
    char dr_relation;
    double dr_value;
    double dr_value2;
    int dr_graph;
    db_record* dr_chain;
    db_record* dr_next;
};

extern db_record* db_list;
