// Simulator options from control-language variables, and the current
// circuit as the variable store sees it.
#include "frontend/simif/circuits.h"

#include "circuit/siminterface.h"
#include "circuit/task.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Carries variables of the control language over to simulator options. Setting a variable runs
// ft_simulator_option_hook, which passes name, kind and a pointer to the value to if_option; that
// turns on a print flag, warns, or converts the value to the type in the options table and stores
// it in the default options job of the current circuit. The hook then answers with a US_ code
// saying how the variable is to be kept. All of this hangs on current_circ: while it is null no
// option reaches a circuit and the option list functions return null.
circ_record* current_circ = nullptr;
circ_record* circ_list = nullptr;

namespace {

// Searches the analysis table by name on each call and skips null entries. Null means no "options"
// analysis is registered: if_option then warns, and if_option_known falls back on its fixed names.
const AnalysisDescriptor* options_analysis()
{
    for (int type = 0; type < CKTanalysisCount(); type++) {
        const AnalysisDescriptor* analysis = CKTanalysisDescriptor(type);
        if (analysis && analysis->analysisName && std::strcmp(analysis->analysisName, "options") == 0)
            return analysis;
    }
    return nullptr;
}

// The list must end in nullptr, since that is the only thing that stops the walk. The match is
// exact, including case.
bool options_is_one_of(const char* name, const char* const* names)
{
    for (; *names; names++) {
        if (std::strcmp(*names, name) == 0)
            return true;
    }
    return false;
}

const char* options_kind_word(cp_var_kind kind)
{
    switch (kind) {
    case CP_BOOL: return "boolean";
    case CP_INT: return "integer";
    case CP_DOUBLE: return "real";
    case CP_TEXT: return "string";
    case CP_LIST: return "list";
    default: return "something strange";
    }
}

// Each text carries its own full stop and newline because it closes the "type given was" line that
// if_option prints.
const char* options_type_word(int type)
{
    switch (type) {
    case PARM_FLAG: return "flag.\n";
    case PARM_INT: return "integer.\n";
    case PARM_REAL: return "real.\n";
    case PARM_STRING: return "string.\n";
    default: return "something strange.\n";
    }
}

// Only turns flags on. The table must list the same names as printFlags in if_option: a name found
// only there would be accepted and change nothing.
void options_print_flag(const char* name)
{
    static const struct {
        const char* name;
        bool* flag;
    } flags[] = {
        { "acct", &opt_acct }, { "noacct", &opt_noacct }, { "noinit", &opt_noinit }, { "list", &opt_list },
        { "node", &opt_node }, { "opts", &opt_opts },     { "nopage", &opt_nopage }, { "nomod", &opt_nomod },
    };
    for (const auto& entry : flags) {
        if (std::strcmp(entry.name, name) == 0)
            *entry.flag = true;
    }
}

} // namespace

// Returns 1 when the name was dealt with as a simulator option, even if it only drew a warning or
// no circuit is loaded, and 0 when the caller should treat it as an ordinary variable. The kind
// decides how value is read: an int for CP_BOOL and CP_INT, a double for CP_DOUBLE, characters for
// CP_TEXT; a list is not read at all.
int if_option(CircuitRecord* circuit, const char* name, cp_var_kind kind, const void* value)
{
    static const char* const printFlags[] = { "acct", "noacct", "noinit", "list", "node", "opts", "nopage", "nomod",
                                              nullptr };
    static const char* const unsupported[] = { "itl3", "itl5", "lvltim", "maxord", "method", nullptr };
    static const char* const obsolete[] = { "limpts", "limtim", "lvlcod", nullptr };
    FILE* err = zn_error_stream();

    // Tested before the options table, so these names work without a circuit and never reach a
    // table row of the same name.
    if (options_is_one_of(name, printFlags)) {
        options_print_flag(name);
        return 0;
    }
    const AnalysisDescriptor* options = options_analysis();
    if (!options) {
        std::fputs("Warning:  .options line unsupported\n", err);
        return 0;
    }
    const ParamDescriptor* row = nullptr;
    // Rows without PARM_IN are passed over, so a keyword that can only be asked, such as a
    // statistic, is not mistaken for an option.
    for (int i = 0; i < options->analysisParamCount; i++) {
        const ParamDescriptor& candidate = options->analysisParams[i];
        if (candidate.keyword && std::strcmp(candidate.keyword, name) == 0 && (candidate.dataType & PARM_IN)) {
            row = &candidate;
            break;
        }
    }
    if (!row) {
        if (options_is_one_of(name, unsupported)) {
            std::fprintf(err, "Warning: option %s is currently unsupported.\n", name);
            return 1;
        }
        if (options_is_one_of(name, obsolete)) {
            std::fprintf(err, "Warning: option %s is obsolete.\n", name);
            return 1;
        }
        // Any other unknown name is left alone silently, as it may simply be a user's variable.
        return 0;
    }

    ParamValue converted {};
    // The mask drops the direction bits such as PARM_IN, leaving the bare value type to compare.
    int type = row->dataType & PARM_VALUE_MASK;
    bool accepted = false;
    if (type == PARM_FLAG && (kind == CP_BOOL || kind == CP_INT)) {
        int given = *static_cast<const int*>(value);
        // A boolean is reduced to 0 or 1, while an integer given for a flag is stored unchanged.
        converted.iValue = kind == CP_BOOL ? given != 0 : given;
        accepted = true;
    } else if (type == PARM_INT && (kind == CP_INT || kind == CP_DOUBLE)) {
        // Reals are rounded to the nearest integer with halves going up: 2.4 gives 2, 2.5 gives 3
        // and -2.5 gives -2.
        converted.iValue = kind == CP_INT ? *static_cast<const int*>(value)
                                          : static_cast<int>(std::floor(*static_cast<const double*>(value) + 0.5));
        accepted = true;
    } else if (type == PARM_REAL && (kind == CP_DOUBLE || kind == CP_INT)) {
        converted.rValue = kind == CP_DOUBLE ? *static_cast<const double*>(value) : *static_cast<const int*>(value);
        accepted = true;
    } else if (type == PARM_STRING && kind == CP_TEXT) {
        converted.sValue = txt_clone(static_cast<const char*>(value));
        accepted = true;
    }
    if (!accepted) {
        std::fprintf(err, "Error: bad type given for option %s --\n", name);
        std::fprintf(err, "\ttype given was %s, type expected was %s", options_kind_word(kind),
                     options_type_word(type));
        if (kind == CP_BOOL)
            std::fputs("\t(Note that you must use an = to separate option name and value.)\n", err);
        return 0;
    }

    // Both are needed: the circuit receives the option and current_circ supplies the job it is
    // stored in.
    if (circuit && current_circ) {
        JobHeader* job = current_circ->ci_default_opts;
        // The active simulator's own setter takes precedence, with the built-in one as fallback. A
        // failure is reported, yet the function still returns 1.
        ErrorCode code = activeSimulator && activeSimulator->setAnalysisParm
                             ? activeSimulator->setAnalysisParm(circuit, job, row->paramId, &converted)
                             : setAnalysisParm(circuit, job, row->paramId, &converted);
        if (code != ERR_OK)
            report_error_code(code, "setAnalysisParm(options) ci_curOpt");
        // The options store reads a text option and keeps nothing of it.
        if (type == PARM_STRING)
            mem_release(converted.sValue);
    } else {
        if (type == PARM_STRING)
            mem_release(converted.sValue);
        std::fprintf(err, "Simulation parameter \"%s\" can't be set until\n", name);
        std::fputs("a circuit has been loaded.\n", err);
    }
    return 1;
}

var_record* ft_circuit_option_vars()
{
    return current_circ ? current_circ->ci_option_vars : nullptr;
}

// Hands out the address of the list head, so a caller can also insert or remove the first entry.
var_record** ft_circuit_option_list()
{
    return current_circ ? &current_circ->ci_option_vars : nullptr;
}

// Repeats the unsupported and obsolete names of if_option, and the lists must stay in step for
// setting and removing to agree. Print flags are left out, matching the 0 that if_option returns
// for them.
bool if_option_known(const char* name)
{
    static const char* const others[] = { "itl3", "itl5", "lvltim", "maxord", "method", "limpts", "limtim", "lvlcod",
                                          nullptr };
    if (options_is_one_of(name, others))
        return true;
    const AnalysisDescriptor* options = options_analysis();
    for (int i = 0; options && i < options->analysisParamCount; i++) {
        const ParamDescriptor& row = options->analysisParams[i];
        if (row.keyword && std::strcmp(row.keyword, name) == 0 && (row.dataType & PARM_IN))
            return true;
    }
    return false;
}

int ft_simulator_option_hook(var_record* variable, bool setting)
{
    // Removing a variable sets no option: a simulator option is then only
    // taken out of the current circuit's options, and without a circuit
    // there is nothing to take out.
    if (!setting) {
        if (!if_option_known(variable->name))
            return US_RECORD;
        return current_circ ? US_SIMVAR : US_RECORD;
    }
    CircuitRecord* circuit = current_circ ? current_circ->ci_circuit : nullptr;
    int taken = 0;
    switch (variable->kind) {
    case CP_BOOL:
    // Booleans share the integer member because if_option reads an int for both kinds.
    case CP_INT: taken = if_option(circuit, variable->name, variable->kind, &variable->value.integer); break;
    case CP_DOUBLE: taken = if_option(circuit, variable->name, variable->kind, &variable->value.real); break;
    case CP_TEXT: taken = if_option(circuit, variable->name, variable->kind, variable->value.text); break;
    // No option type accepts a list, so a settable option name gets the bad type message and is
    // then kept as a plain variable.
    default: taken = if_option(circuit, variable->name, variable->kind, variable->value.list); break;
    }
    if (!taken)
        return US_RECORD;
    // A name that was taken without a current circuit gets its own code, so the caller can tell it
    // from one that belongs to the circuit.
    return current_circ ? US_SIMVAR : US_NO_CIRCUIT;
}
