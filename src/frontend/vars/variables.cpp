// The variable store: the three scopes, setting and removing variables and
// the hook through which the program reacts to special names.
#include "frontend/vars/variables.h"

#include "circuit/util/hooks.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

var_record* cp_global_vars = nullptr;
bool cp_echo_flag = false;
bool cp_debug_flag = false;
bool cp_ignoreeof_flag = false;
bool cp_noglob_flag = false;
bool cp_nonomatch_flag = false;
bool cp_noclobber_flag = false;
bool cp_unixcom_flag = false;
int cp_history_limit = 10000;
char* cp_prompt_text = nullptr;
char* ft_program_name = nullptr;
char* ft_rawfile_name = nullptr;
int ft_rawfile_precision = -1;
int ft_numdgt = -1;
bool ft_units_degrees = false;
bool ft_strictnumparse = false;
bool zndebug_flag = false;
bool opt_acct = false;
bool opt_noacct = false;
bool opt_noinit = false;
bool opt_list = false;
bool opt_node = false;
bool opt_opts = false;
bool opt_nopage = false;
bool opt_nomod = false;
bool ft_debug_siminterface = false;
bool ft_debug_parser = false;
bool ft_debug_eval = false;
bool ft_debug_vecdb = false;
bool ft_debug_graf = false;
bool ft_debug_ginterface = false;
bool ft_debug_control = false;
bool ft_debug_async = false;
VarScopeHooks varScopeHooks = {};
db_record* db_list = nullptr;

namespace {

const char* const default_program_name = "zarnell";
const char* const default_rawfile_name = "rawspice.raw";

// A name without one pair of enclosing double quotes.
const char* cp_var_plain_name(const char* name, char* buffer, size_t size)
{
    size_t length = std::strlen(name);
    if (length >= 2 && name[0] == '"' && name[length - 1] == '"') {
        std::snprintf(buffer, size, "%.*s", static_cast<int>(length - 2), name + 1);
        return buffer;
    }
    return name;
}

var_record* cp_var_find(var_record* list, const char* name)
{
    for (var_record* v = list; v; v = v->next) {
        if (v->name && std::strcmp(v->name, name) == 0)
            return v;
    }
    return nullptr;
}

void cp_var_release_value(var_record* v)
{
    if (v->kind == CP_TEXT)
        mem_release(v->value.text);
    else if (v->kind == CP_LIST)
        cp_free_vars(v->value.list);
    v->value.list = nullptr;
}

bool cp_var_unlink(var_record** head, var_record* target)
{
    for (var_record** link = head; link && *link; link = &(*link)->next) {
        if (*link == target) {
            *link = target->next;
            target->next = nullptr;
            return true;
        }
    }
    return false;
}

int cp_var_round(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

// The first record of the name in the global list, the plot scope and the
// circuit's options. A made plot list that must be released comes back in
// madeList.
var_record* cp_var_lookup(const char* name, var_record** madeList, int* scope)
{
    *madeList = nullptr;
    var_record* found = cp_var_find(cp_global_vars, name);
    if (found) {
        if (scope)
            *scope = 0;
        return found;
    }
    if (varScopeHooks.plotScope) {
        bool owned = false;
        var_record* plot = varScopeHooks.plotScope(&owned);
        if (owned)
            *madeList = plot;
        if ((found = cp_var_find(plot, name))) {
            if (scope)
                *scope = 1;
            return found;
        }
    }
    if (varScopeHooks.circuitScope && (found = cp_var_find(varScopeHooks.circuitScope(), name))) {
        if (scope)
            *scope = 2;
        return found;
    }
    return nullptr;
}

void cp_set_text_setting(char** setting, const char* value)
{
    mem_release(*setting);
    *setting = txt_clone(value);
}

// The flags that cp_vset and cp_remvar keep in step themselves.
bool* cp_var_flag_of(const char* name)
{
    static const struct {
        const char* name;
        bool* flag;
    } flags[] = {
        { "noglob", &cp_noglob_flag },     { "nonomatch", &cp_nonomatch_flag }, { "noclobber", &cp_noclobber_flag },
        { "echo", &cp_echo_flag },         { "ignoreeof", &cp_ignoreeof_flag }, { "cpdebug", &cp_debug_flag },
    };
    for (const auto& entry : flags) {
        if (std::strcmp(entry.name, name) == 0)
            return entry.flag;
    }
    return nullptr;
}

// The settings that follow the set-or-not state of their variable.
bool* cp_usrset_flag_of(const char* name)
{
    static const struct {
        const char* name;
        bool* flag;
    } flags[] = {
        { "acct", &opt_acct },     { "noacct", &opt_noacct }, { "zndebug", &zndebug_flag },
        { "noinit", &opt_noinit }, { "list", &opt_list },     { "nopage", &opt_nopage },
        { "nomod", &opt_nomod },   { "node", &opt_node },     { "opts", &opt_opts },
        { "strictnumparse", &ft_strictnumparse },
    };
    for (const auto& entry : flags) {
        if (std::strcmp(entry.name, name) == 0)
            return entry.flag;
    }
    return nullptr;
}

void cp_usrset_debug(const var_record* variable)
{
    if (variable->kind == CP_BOOL) {
        bool on = variable->value.integer != 0;
        cp_debug_flag = ft_debug_siminterface = ft_debug_parser = ft_debug_eval = on;
        ft_debug_vecdb = ft_debug_graf = ft_debug_ginterface = ft_debug_control = on;
    } else if (variable->kind == CP_TEXT) {
        cp_debug_classes(variable->value.text);
    } else if (variable->kind == CP_LIST) {
        for (const var_record* element = variable->value.list; element; element = element->next) {
            if (element->kind == CP_TEXT)
                cp_debug_classes(element->value.text);
            else
                std::fputs("Error: bad type for debug var\n", stderr);
        }
    } else {
        std::fputs("Error: bad type for debug var\n", stderr);
    }
    std::fprintf(stderr, "Warning: %s compiled without debug messages\n", ft_program_name);
}

// numdgt and rawfileprec: -1 when removed (whatever the kind of the
// value removed), a real rounded, an integer as it is.
void cp_usrset_digits(const var_record* variable, int flag, int* setting, bool isNumdgt)
{
    if (!flag)
        *setting = -1;
    else if (variable->kind == CP_DOUBLE)
        *setting = cp_var_round(variable->value.real);
    else if (variable->kind == CP_INT)
        *setting = variable->value.integer;
    else if (isNumdgt)
        std::fputs("Excuse me??\n", stderr);
    else
        std::fprintf(stderr, "Bad 'rawfileprec' \"%s\"\n", variable->name);
}

int cp_usrset_plot_field(const var_record* variable, const char* field, const char* message)
{
    bool done = false;
    if (variable->kind == CP_TEXT && varScopeHooks.plotSetField)
        done = varScopeHooks.plotSetField(field, variable->value.text);
    if (!done)
        std::fputs(message, stderr);
    return US_NO_RECORD;
}

int cp_vars_digit_count()
{
    return ft_numdgt;
}

bool cp_vars_int(const char* name, int* value)
{
    int32_t v = 0;
    if (!cp_getvar(name, CP_INT, &v))
        return false;
    *value = v;
    return true;
}

bool cp_vars_bool(const char* name)
{
    return cp_getvar(name, CP_BOOL, nullptr);
}

bool cp_vars_real(const char* name, double* value)
{
    return cp_getvar(name, CP_DOUBLE, value);
}

bool cp_vars_text(const char* name, char* buffer, int size)
{
    return cp_getvar(name, CP_TEXT, buffer, size);
}

void cp_vars_set_real(const char* name, double value)
{
    cp_vset(&value, name, CP_DOUBLE);
}

// Stores a simulator option into the current circuit's option list,
// replacing the value of a record of the same name.
void cp_vset_circuit_option(var_record* v)
{
    var_record** list = varScopeHooks.circuitOptionList ? varScopeHooks.circuitOptionList() : nullptr;
    if (!list) {
        cp_free_vars(v);
        return;
    }
    var_record* same = cp_var_find(*list, v->name);
    if (same) {
        cp_var_release_value(same);
        same->kind = v->kind;
        same->value = v->value;
        v->kind = CP_BOOL;
        v->value.list = nullptr;
        cp_free_vars(v);
        return;
    }
    v->next = *list;
    *list = v;
}

} // namespace

void cp_free_vars(var_record* list)
{
    while (list) {
        var_record* next = list->next;
        cp_var_release_value(list);
        mem_release(list->name);
        mem_release(list);
        list = next;
    }
}

var_record* cp_var_copy(const var_record* variable)
{
    auto* copy = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
    copy->kind = variable->kind;
    copy->name = variable->name ? txt_clone(variable->name) : nullptr;
    switch (variable->kind) {
    case CP_TEXT: copy->value.text = txt_clone(variable->value.text ? variable->value.text : ""); break;
    case CP_LIST: {
        var_record** tail = &copy->value.list;
        for (const var_record* element = variable->value.list; element; element = element->next) {
            *tail = cp_var_copy(element);
            tail = &(*tail)->next;
        }
        break;
    }
    default: copy->value = variable->value; break;
    }
    return copy;
}

void cp_debug_classes(const char* name)
{
    static const struct {
        const char* name;
        bool* flag;
    } classes[] = {
        { "siminterface", &ft_debug_siminterface }, { "cshpar", &cp_debug_flag },
        { "parser", &ft_debug_parser },             { "eval", &ft_debug_eval },
        { "vecdb", &ft_debug_vecdb },               { "graf", &ft_debug_graf },
        { "ginterface", &ft_debug_ginterface },     { "control", &ft_debug_control },
        { "async", &ft_debug_async },
    };
    for (const auto& entry : classes) {
        if (name && std::strcmp(entry.name, name) == 0) {
            *entry.flag = true;
            return;
        }
    }
    std::fprintf(stderr, "Warning: no such debug class %s\n", name ? name : "");
}

int cp_usrset(var_record* variable, int flag)
{
    const char* name = variable->name;
    if (std::strcmp(name, "debug") == 0) {
        cp_usrset_debug(variable);
        return US_RECORD;
    }
    if (std::strcmp(name, "program") == 0 || std::strcmp(name, "rawfile") == 0) {
        if (flag && variable->kind == CP_TEXT)
            cp_set_text_setting(name[0] == 'p' ? &ft_program_name : &ft_rawfile_name, variable->value.text);
        return US_RECORD;
    }
    if (bool* setting = cp_usrset_flag_of(name)) {
        *setting = flag != 0;
        return US_RECORD;
    }
    if (std::strcmp(name, "rawfileprec") == 0) {
        cp_usrset_digits(variable, flag, &ft_rawfile_precision, false);
        return US_RECORD;
    }
    if (std::strcmp(name, "numdgt") == 0) {
        cp_usrset_digits(variable, flag, &ft_numdgt, true);
        return US_RECORD;
    }
    if (std::strcmp(name, "unixcom") == 0) {
        cp_unixcom_flag = flag != 0;
        if (flag && !std::getenv("PATH"))
            std::fputs("Warning: no PATH in environment.\n", stderr);
        return US_RECORD;
    }
    if (std::strcmp(name, "units") == 0) {
        if (variable->kind == CP_TEXT) {
            const char* text = variable->value.text;
            ft_units_degrees = flag == 1 && text && (text[0] == 'd' || text[0] == 'D');
        }
        return US_RECORD;
    }
    if (std::strcmp(name, "curplot") == 0) {
        if (variable->kind == CP_TEXT) {
            if (varScopeHooks.plotSelect)
                varScopeHooks.plotSelect(variable->value.text);
        } else {
            std::fputs("Error: plot name not a string\n", stderr);
        }
        return US_NO_RECORD;
    }
    if (std::strcmp(name, "curplotname") == 0)
        return cp_usrset_plot_field(variable, "name", "Error: can't set plot name\n");
    if (std::strcmp(name, "curplottitle") == 0)
        return cp_usrset_plot_field(variable, "title", "Error: can't set plot title\n");
    if (std::strcmp(name, "curplotdate") == 0)
        return cp_usrset_plot_field(variable, "date", "Error: can't set plot date\n");
    if (std::strcmp(name, "plots") == 0)
        return US_READ_ONLY;

    // A variable of the plot's own list (made plot variables excepted)
    // cannot be changed from here.
    if (varScopeHooks.plotScope) {
        bool owned = false;
        var_record* plot = varScopeHooks.plotScope(&owned);
        bool inPlot = false;
        for (var_record* v = plot; v; v = v->next) {
            if (v->name && std::strcmp(v->name, name) == 0 && std::strncmp(name, "curplot", 7) != 0)
                inPlot = true;
        }
        if (owned)
            cp_free_vars(plot);
        if (inPlot)
            return US_READ_ONLY;
    }
    if (variable->kind > CP_LIST || variable->kind < CP_BOOL) {
        std::fprintf(stderr, "cp_usrset: Internal Error: Bad var type %d\n", variable->kind);
        return 0;
    }
    if (varScopeHooks.simulatorOption)
        return varScopeHooks.simulatorOption(variable, flag != 0);
    return US_RECORD;
}

void cp_vset(const void* value, const char* rawName, cp_var_kind kind)
{
    char buffer[512];
    const char* name = cp_var_plain_name(rawName, buffer, sizeof buffer);
    if (kind == CP_BOOL && !*static_cast<const int32_t*>(value)) {
        cp_remvar(name);
        return;
    }
    if (kind < CP_BOOL || kind > CP_LIST) {
        std::fprintf(stderr, "cp_vset: Internal Error: bad variable type %d.\n", kind);
        return;
    }
    var_record* existing = cp_var_find(cp_global_vars, name);
    var_record* v = existing;
    if (!v) {
        v = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
        v->name = txt_clone(name);
    } else {
        cp_var_release_value(v);
    }
    v->kind = kind;
    switch (kind) {
    case CP_BOOL: v->value.integer = 1; break;
    case CP_INT: v->value.integer = *static_cast<const int32_t*>(value); break;
    case CP_DOUBLE: v->value.real = *static_cast<const double*>(value); break;
    case CP_TEXT: v->value.text = txt_clone(static_cast<const char*>(value)); break;
    default: v->value.list = const_cast<var_record*>(static_cast<const var_record*>(value)); break;
    }

    if (bool* flag = cp_var_flag_of(name)) {
        *flag = true;
        if (flag == &cp_debug_flag)
            std::fputs("Warning: program not compiled with cshpar debug messages\n", stderr);
    } else if (std::strcmp(name, "history") == 0 && (kind == CP_INT || kind == CP_DOUBLE)) {
        cp_history_limit = kind == CP_INT ? v->value.integer : cp_var_round(v->value.real);
    } else if (std::strcmp(name, "prompt") == 0 && kind == CP_TEXT) {
        cp_set_text_setting(&cp_prompt_text, v->value.text);
    }

    int result = cp_usrset(v, 1);
    switch (result) {
    case US_RECORD:
        if (!existing) {
            v->next = cp_global_vars;
            cp_global_vars = v;
        }
        break;
    case US_READ_ONLY:
        std::fprintf(stderr, "Error: %s is a read-only variable.\n", name);
        if (existing)
            std::fputs("cp_vset: Internal Error: it was already there too!!\n", stderr);
        else
            cp_free_vars(v);
        break;
    case US_NO_RECORD:
        if (existing)
            std::fprintf(stderr, "cp_vset: Internal Error: %s already there, but 'dont record'\n", name);
        else
            cp_free_vars(v);
        break;
    case US_SIMVAR:
        if (existing)
            cp_var_unlink(&cp_global_vars, existing);
        cp_vset_circuit_option(v);
        break;
    case US_NO_CIRCUIT:
        if (existing)
            cp_var_unlink(&cp_global_vars, existing);
        cp_free_vars(v);
        break;
    default:
        std::fprintf(stderr, "cp_vset: Internal Error: bad US val %d\n", result);
        if (!existing)
            cp_free_vars(v);
        break;
    }
}

void cp_remvar(const char* name)
{
    var_record* made = nullptr;
    int scope = -1;
    var_record* found = cp_var_lookup(name, &made, &scope);
    bool release = false;
    if (!found) {
        found = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
        found->name = txt_clone(name);
        found->kind = CP_INT;
        release = true;
    }

    if (bool* flag = cp_var_flag_of(name))
        *flag = false;
    else if (std::strcmp(name, "prompt") == 0)
        cp_set_text_setting(&cp_prompt_text, "");

    bool wasFound = !release;
    int result = cp_usrset(found, 0);
    switch (result) {
    case US_RECORD:
        if (scope == 0)
            release = cp_var_unlink(&cp_global_vars, found) || release;
        else if (scope == 2 && varScopeHooks.circuitOptionList)
            release = cp_var_unlink(varScopeHooks.circuitOptionList(), found) || release;
        break;
    case US_READ_ONLY:
        std::fprintf(stderr, "Error: %s is read-only.\n", name);
        if (wasFound)
            std::fprintf(stderr, "cp_remvar: Internal Error: var %d\n", name[0]);
        break;
    case US_NO_RECORD:
        if (wasFound)
            std::fprintf(stderr, "cp_remvar: Internal Error: var %d\n", name[0]);
        break;
    case US_SIMVAR: {
        std::fputs("it's a US_SIMVAR!\n", stderr);
        var_record** list = varScopeHooks.circuitOptionList ? varScopeHooks.circuitOptionList() : nullptr;
        if (list) {
            var_record* option = cp_var_find(*list, name);
            if (option && cp_var_unlink(list, option)) {
                if (option == found)
                    release = true;
                else
                    cp_free_vars(option);
            }
        }
        break;
    }
    default: std::fprintf(stderr, "cp_remvar: Internal Error: US val %d\n", result); break;
    }
    // A record of the made plot list goes with that list.
    bool inMade = false;
    for (var_record* v = made; v; v = v->next)
        inMade = inMade || v == found;
    if (release && !inMade)
        cp_free_vars(found);
    cp_free_vars(made);
}

bool cp_getvar(const char* name, cp_var_kind kind, void* result, int size)
{
    var_record* made = nullptr;
    var_record* v = cp_var_lookup(name, &made, nullptr);
    bool answered = false;
    if (!v) {
        if (kind == CP_BOOL && result)
            *static_cast<int32_t*>(result) = 0;
    } else if (v->kind == kind) {
        answered = true;
        switch (kind) {
        case CP_BOOL:
            if (result)
                *static_cast<int32_t*>(result) = 1;
            break;
        case CP_INT:
            if (result)
                *static_cast<int32_t*>(result) = v->value.integer;
            break;
        case CP_DOUBLE:
            if (result)
                *static_cast<double*>(result) = v->value.real;
            break;
        case CP_LIST:
            if (result)
                *static_cast<var_record**>(result) = v->value.list;
            break;
        case CP_TEXT: {
            if (!result || size <= 0)
                break;
            const char* text = v->value.text ? v->value.text : "";
            size_t length = std::strlen(text);
            if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
                text++;
                length -= 2;
            }
            char* out = static_cast<char*>(result);
            size_t n = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
            for (size_t i = 0; i < n; i++)
                out[i] = static_cast<char>(text[i] & 0x7f);
            out[n] = '\0';
            break;
        }
        default: answered = false; break;
        }
    } else if (kind == CP_INT && v->kind == CP_DOUBLE) {
        if (result)
            *static_cast<int32_t*>(result) = static_cast<int32_t>(v->value.real);
        answered = true;
    } else if (kind == CP_DOUBLE && v->kind == CP_INT) {
        if (result)
            *static_cast<double*>(result) = v->value.integer;
        answered = true;
    } else if (kind == CP_TEXT && v->kind == CP_INT) {
        if (result && size > 0)
            std::snprintf(static_cast<char*>(result), static_cast<size_t>(size), "%d", v->value.integer);
        answered = true;
    } else if (kind == CP_TEXT && v->kind == CP_DOUBLE) {
        if (result && size > 0)
            std::snprintf(static_cast<char*>(result), static_cast<size_t>(size), "%f", v->value.real);
        answered = true;
    }
    cp_free_vars(made);
    return answered;
}

var_record* cp_special_var(const char* name)
{
    if (name[0] == '&')
        return varScopeHooks.vectorVariable ? varScopeHooks.vectorVariable(name + 1) : nullptr;
    var_record* copy = nullptr;
    bool plotPresent = false;
    if (varScopeHooks.plotScope) {
        bool owned = false;
        var_record* plot = varScopeHooks.plotScope(&owned);
        plotPresent = plot != nullptr;
        if (var_record* found = cp_var_find(plot, name))
            copy = cp_var_copy(found);
        if (owned)
            cp_free_vars(plot);
    }
    if (!copy && !plotPresent && varScopeHooks.circuitScope) {
        if (var_record* found = cp_var_find(varScopeHooks.circuitScope(), name))
            copy = cp_var_copy(found);
    }
    return copy;
}

void cp_scoped_vars(var_record** circuitVars, var_record** plotVars)
{
    *circuitVars = varScopeHooks.circuitScope ? varScopeHooks.circuitScope() : nullptr;
    *plotVars = nullptr;
    if (varScopeHooks.plotScope) {
        bool owned = false;
        var_record* plot = varScopeHooks.plotScope(&owned);
        *plotVars = owned ? plot : nullptr;
        // A list the plot keeps itself is copied, so that the caller may
        // always release what it got.
        if (!owned) {
            var_record** tail = plotVars;
            for (var_record* v = plot; v; v = v->next) {
                *tail = cp_var_copy(v);
                tail = &(*tail)->next;
            }
        }
    }
}

void cp_vars_install_hooks()
{
    utilHooks.digitCount = cp_vars_digit_count;
    utilHooks.intVariable = cp_vars_int;
    utilHooks.boolVariable = cp_vars_bool;
    utilHooks.realVariable = cp_vars_real;
    utilHooks.textVariable = cp_vars_text;
    utilHooks.setRealVariable = cp_vars_set_real;
    utilHooks.removeVariable = cp_remvar;
    if (!ft_program_name)
        ft_program_name = txt_clone(default_program_name);
    if (!ft_rawfile_name)
        ft_rawfile_name = txt_clone(default_rawfile_name);
}

void cp_vars_reset()
{
    cp_free_vars(cp_global_vars);
    cp_global_vars = nullptr;
    cp_echo_flag = cp_debug_flag = cp_ignoreeof_flag = false;
    cp_noglob_flag = cp_nonomatch_flag = cp_noclobber_flag = cp_unixcom_flag = false;
    cp_history_limit = 10000;
    mem_release(cp_prompt_text);
    cp_prompt_text = nullptr;
    cp_set_text_setting(&ft_program_name, default_program_name);
    cp_set_text_setting(&ft_rawfile_name, default_rawfile_name);
    ft_rawfile_precision = -1;
    ft_numdgt = -1;
    ft_units_degrees = ft_strictnumparse = zndebug_flag = false;
    opt_acct = opt_noacct = opt_noinit = opt_list = opt_node = opt_opts = opt_nopage = opt_nomod = false;
    ft_debug_siminterface = ft_debug_parser = ft_debug_eval = ft_debug_vecdb = false;
    ft_debug_graf = ft_debug_ginterface = ft_debug_control = ft_debug_async = false;
    varScopeHooks = VarScopeHooks {};
}
