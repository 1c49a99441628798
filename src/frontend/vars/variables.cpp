#include "frontend/vars/variables.h"

#include "circuit/util/hooks.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstdio>
#include <cstring>

var_record* cp_global_vars = nullptr;
int ft_numdgt = -1;
bool zndebug_flag = false;
bool opt_noacct = false;
bool opt_noinit = false;
VarScopeHooks varScopeHooks = {};
db_record* db_list = nullptr;

namespace {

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
    for (var_record** link = head; *link; link = &(*link)->next) {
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

bool cp_var_lookup(const char* name, var_record** found, var_record** madeList)
{
    *madeList = nullptr;
    if ((*found = cp_var_find(cp_global_vars, name)))
        return true;
    if (varScopeHooks.plotScope) {
        bool owned = false;
        var_record* plot = varScopeHooks.plotScope(&owned);
        if (owned)
            *madeList = plot;
        if ((*found = cp_var_find(plot, name)))
            return true;
    }
    if (varScopeHooks.circuitScope) {
        if ((*found = cp_var_find(varScopeHooks.circuitScope(), name)))
            return true;
    }
    return false;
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

int cp_usrset(var_record* variable, int flag)
{
    const char* name = variable->name;
    if (std::strcmp(name, "numdgt") == 0) {
        if (variable->kind == CP_BOOL && !flag)
            ft_numdgt = -1;
        else if (variable->kind == CP_DOUBLE)
            ft_numdgt = cp_var_round(variable->value.real);
        else if (variable->kind == CP_INT)
            ft_numdgt = variable->value.integer;
        else
            std::fputs("Excuse me??\n", stderr);
        return US_RECORD;
    }
    if (std::strcmp(name, "zndebug") == 0) {
        zndebug_flag = flag != 0;
        return US_RECORD;
    }
    if (std::strcmp(name, "noacct") == 0) {
        opt_noacct = flag != 0;
        return US_RECORD;
    }
    if (std::strcmp(name, "noinit") == 0) {
        opt_noinit = flag != 0;
        return US_RECORD;
    }
    if (variable->kind > CP_LIST) {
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
    case CP_LIST: v->value.list = const_cast<var_record*>(static_cast<const var_record*>(value)); break;
    default:
        std::fprintf(stderr, "cp_vset: Internal Error: bad variable type %d.\n", kind);
        if (!existing)
            cp_free_vars(v);
        return;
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
    case US_NO_CIRCUIT:
        // The option hook has taken the value into the circuit (or refused
        // it without one); the global list does not keep it.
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
    var_record* found = cp_var_find(cp_global_vars, name);
    bool temporary = false;
    if (!found) {
        found = static_cast<var_record*>(mem_alloc(sizeof(var_record)));
        found->name = txt_clone(name);
        found->kind = CP_INT;
        temporary = true;
    }
    int result = cp_usrset(found, 0);
    if (result == US_READ_ONLY) {
        std::fprintf(stderr, "Error: %s is read-only.\n", name);
    } else if (!temporary) {
        cp_var_unlink(&cp_global_vars, found);
        temporary = true;
    }
    if (temporary)
        cp_free_vars(found);
}

bool cp_getvar(const char* name, cp_var_kind kind, void* result, int size)
{
    var_record* v = nullptr;
    var_record* made = nullptr;
    bool present = cp_var_lookup(name, &v, &made);
    bool answered = false;
    if (!present) {
        if (kind == CP_BOOL && result)
            *static_cast<int32_t*>(result) = 0;
    } else if (v->kind == kind) {
        answered = true;
        switch (kind) {
        case CP_BOOL:
            if (result)
                *static_cast<int32_t*>(result) = 1;
            break;
        case CP_INT: *static_cast<int32_t*>(result) = v->value.integer; break;
        case CP_DOUBLE: *static_cast<double*>(result) = v->value.real; break;
        case CP_LIST: *static_cast<var_record**>(result) = v->value.list; break;
        case CP_TEXT: {
            const char* text = v->value.text;
            size_t length = std::strlen(text);
            if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
                text++;
                length -= 2;
            }
            char* out = static_cast<char*>(result);
            size_t limit = size > 0 ? static_cast<size_t>(size - 1) : 0;
            size_t n = length < limit ? length : limit;
            for (size_t i = 0; i < n; i++)
                out[i] = static_cast<char>(text[i] & 0x7f);
            if (size > 0)
                out[n] = '\0';
            break;
        }
        default: answered = false; break;
        }
    } else if (kind == CP_INT && v->kind == CP_DOUBLE) {
        *static_cast<int32_t*>(result) = static_cast<int32_t>(v->value.real);
        answered = true;
    } else if (kind == CP_DOUBLE && v->kind == CP_INT) {
        *static_cast<double*>(result) = v->value.integer;
        answered = true;
    } else if (kind == CP_TEXT && v->kind == CP_INT) {
        std::snprintf(static_cast<char*>(result), static_cast<size_t>(size), "%d", v->value.integer);
        answered = true;
    } else if (kind == CP_TEXT && v->kind == CP_DOUBLE) {
        std::snprintf(static_cast<char*>(result), static_cast<size_t>(size), "%f", v->value.real);
        answered = true;
    }
    cp_free_vars(made);
    return answered;
}

void cp_scoped_vars(var_record** circuitVars, var_record** plotVars)
{
    *circuitVars = varScopeHooks.circuitScope ? varScopeHooks.circuitScope() : nullptr;
    *plotVars = nullptr;
    if (varScopeHooks.plotScope) {
        bool owned = false;
        var_record* plot = varScopeHooks.plotScope(&owned);
        *plotVars = owned ? plot : nullptr;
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
}

void cp_vars_reset()
{
    cp_free_vars(cp_global_vars);
    cp_global_vars = nullptr;
    ft_numdgt = -1;
    zndebug_flag = false;
    opt_noacct = false;
    opt_noinit = false;
    varScopeHooks = VarScopeHooks {};
}
