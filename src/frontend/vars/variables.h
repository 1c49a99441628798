// The control-language variables.
//
// Variables live in three scopes searched in order by cp_getvar: the global
// list, the current plot's variables and the current circuit's option
// variables. The plot and circuit scopes, and the few services of the
// command language that the variable commands need ($< reads a line, set
// lists through the pager), are reached through hooks that the front end
// installs; until it does, only the global list exists and those services
// answer "none".
//
// Many names are settings of the program as well as variables (echo,
// noglob, history, prompt, numdgt, zndebug, noacct, ...): setting or
// removing them updates the setting, first in cp_vset and cp_remvar, then
// in the hook cp_usrset, which also decides whether a name is a simulator
// option that belongs to the current circuit rather than to the global
// list.
//
// The word-level services (cp_varwl, cp_dollar_subst, cp_var_value,
// cp_parse_setform, numparse) and the commands set, unset, shift and strcmp
// are here too.
#pragma once

#include <cstdint>

struct WordListNode;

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
    char* name;  // null for the elements of a list value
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
extern bool cp_echo_flag;       // echo
extern bool cp_debug_flag;      // cpdebug, and the debug class cshpar
extern bool cp_ignoreeof_flag;  // ignoreeof
extern bool cp_noglob_flag;     // noglob (nothing reads it)
extern bool cp_nonomatch_flag;  // nonomatch
extern bool cp_noclobber_flag;  // noclobber
extern bool cp_unixcom_flag;    // unixcom
extern int cp_history_limit;    // history, 10000 at start
extern char* cp_prompt_text;    // prompt; null until set, empty after unset
extern char* ft_program_name;   // program, "zarnell" at start
extern char* ft_rawfile_name;   // rawfile, "rawspice.raw" at start
extern int ft_rawfile_precision;  // rawfileprec, -1 at start
extern int ft_numdgt;           // numdgt, -1 at start
extern bool ft_units_degrees;   // units
extern bool ft_strictnumparse;  // strictnumparse
extern bool zndebug_flag;       // zndebug
extern bool opt_acct;
extern bool opt_noacct;
extern bool opt_noinit;
extern bool opt_list;
extern bool opt_node;
extern bool opt_opts;
extern bool opt_nopage;
extern bool opt_nomod;

// The debug classes of the variable "debug" (cshpar is cp_debug_flag).
extern bool ft_debug_siminterface;
extern bool ft_debug_parser;
extern bool ft_debug_eval;
extern bool ft_debug_vecdb;
extern bool ft_debug_graf;
extern bool ft_debug_ginterface;
extern bool ft_debug_control;
extern bool ft_debug_async;

// What the variables need from the layers above them. A null entry means
// the service does not exist yet.
struct VarScopeHooks {
    // The current plot's variables with the five made plot variables in
    // front; the list is released with cp_free_vars when `owned` comes back
    // true.
    var_record* (*plotScope)(bool* owned);
    // The current circuit's option variables.
    var_record* (*circuitScope)();
    // Decides whether a name is a simulator option (US_SIMVAR,
    // US_NO_CIRCUIT) or an ordinary variable (US_RECORD); `setting` is true
    // when the variable is being set.
    int (*simulatorOption)(var_record* variable, bool setting);
    // The address of the current circuit's option list (null without a
    // circuit), where a simulator option being set is kept.
    var_record** (*circuitOptionList)();
    // One line of the command input for $<, without its newline, as a new
    // text of at most size - 1 characters; null at the end of the input.
    char* (*readCommandLine)(int size);
    // Splits a text into words with the command lexer.
    WordListNode* (*lexText)(const char* text);
    // Paged output of the set listing.
    void (*pagedBegin)();
    void (*pagedPuts)(const char* text);
    // Plots: select the plot with that identifier; set the name, title or
    // date of the current plot (false when there is none); the vector named
    // by a $& reference as a new variable (null when there is none).
    void (*plotSelect)(const char* identifier);
    bool (*plotSetField)(const char* field, const char* value);
    var_record* (*vectorVariable)(const char* name);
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

// A new record for one of the five plot variables, for a vector named
// after a leading '&', or a copy of a variable of the plot or circuit
// scope; null when there is none. The caller releases it with cp_free_vars.
var_record* cp_special_var(const char* name);

// The current circuit's option list and a new list of the plot's variables.
void cp_scoped_vars(var_record** circuitVars, var_record** plotVars);

// Releases a list of records, their texts and their list values.
void cp_free_vars(var_record* list);

// A deep copy of one record (its next link left empty).
var_record* cp_var_copy(const var_record* variable);

// Sets one debug class by name.
void cp_debug_classes(const char* name);

// The value as a new word list: "TRUE"/"FALSE", "%d", "%G", the text
// without enclosing double quotes, or the words of every list element.
WordListNode* cp_varwl(const var_record* variable);

// $ substitution of every unquoted '$' of the words, which are released;
// null (after a message) when a reference failed.
WordListNode* cp_dollar_subst(WordListNode* words);

// The words of one $ reference (the text after the '$'); null after
// "Error: %s: no such variable.\n".
WordListNode* cp_var_value(const char* reference);

// The variables described by set arguments, in the reverse order of the
// words; null after "Error: bad set form.\n".
var_record* cp_parse_setform(const WordListNode* words);

// Parses a number with an optional scale suffix at the cursor and advances
// it; the value lives in one static place that the next call overwrites.
// Null when the text does not begin with a number.
const double* numparse(const char** cursor);

// The listing of set without arguments, through paged output.
void cp_list_vars();

void com_set(WordListNode* words);
void com_unset(WordListNode* words);
void com_shift(WordListNode* words);
void com_strcmp(WordListNode* words);

// Fills the utility hooks (format_number's digit count, variable lookups)
// with this store. Start-up and tests call it once.
void cp_vars_install_hooks();

// Empties the global list and resets every setting and hook (for tests).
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
