// Turning a name into vectors: the one-plot lookup, the plot prefixes and
// wildcards of vec_get, device parameters as vectors, and the natural sort
// of result chains.
#include "frontend/vectors/vectors.h"

#include "frontend/cmdlang/words.h"
#include "frontend/simif/circuits.h"
#include "frontend/simif/if_params.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vec_types.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Optional hook, null until something sets it. vec_lookup asks it last, after the plot's own names
// have failed, so a stored vector wins over an event node of the same name.
vec_record* (*vec_event_node_vector)(const char* name) = nullptr;

namespace {

// Longest name vec_find_in_plot accepts; a longer one finds nothing there and gives no message.
constexpr size_t VEC_NAME_LIMIT = 511;

// Builds a result chain; a vector that already stands in a chain of this
// command is replaced by a temporary copy in its plot.
struct VecChain {
    // First vector of the chain, and what the lookups return; null means nothing matched.
    vec_record* head = nullptr;
    // Last vector added. Its vr_link is null, so the link alone does not show that it is in the
    // chain.
    vec_record* tail = nullptr;

    // A non-null vr_link means the vector is already followed by another one, and relinking it
    // would cut or loop that chain. The tail has no link yet, hence the separate test against it.
    // vec_copy keeps vr_plot, so vec_new files the copy in the plot of the original, and without
    // VF_PERMANENT, so vec_gc collects it.
    void add(vec_record* vector)
    {
        if (vector->vr_link || vector == tail) {
            vector = vec_copy(vector);
            vec_new(vector);
        }
        if (tail)
            tail->vr_link = vector;
        else
            head = vector;
        tail = vector;
    }
    // Moves a finished chain to the end of this one without copying. The successor is read before
    // vr_link is cleared, otherwise the walk would stop after one vector.
    void join(vec_record* chain)
    {
        for (vec_record* v = chain; v;) {
            vec_record* next = v->vr_link;
            v->vr_link = nullptr;
            if (tail)
                tail->vr_link = v;
            else
                head = v;
            tail = v;
            v = next;
        }
    }
};

bool vec_is_digit(char c)
{
    // The cast matters: isdigit is undefined for a negative char other than EOF, which plain char
    // can hold for bytes above 127.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The inner word of a name of the form c(word): "" when the name does not
// have that form.
std::string vec_inner_word(const char* name)
{
    size_t length = std::strlen(name);
    // The shortest accepted form is four characters, as in v(a). The letter before the parenthesis
    // may be any character.
    if (length < 4 || name[1] != '(' || name[length - 1] != ')')
        return "";
    // Drops two characters in front and one behind: v(out) has length 6, so 3 characters are
    // taken, giving out.
    std::string inner(name + 2, length - 3);
    // A closing parenthesis inside means the outer pair does not belong together: v(a)-v(b) would
    // give a)-v(b, which is no name.
    if (inner.find(')') != std::string::npos || inner.empty())
        return "";
    // A current is stored under its branch name, so i(v1) gives v1#branch.
    if (name[0] == 'i' || name[0] == 'I')
        inner += "#branch";
    return inner;
}

// A device parameter as a temporary vector in the current plot.
vec_record* vec_device_parameter(const char* vectorName)
{
    // Skips the leading @ and splits at the brackets: @m1[vth] gives device m1 and parameter vth.
    // Without brackets param stays null, and if the closing one is absent the rest of the text is
    // the parameter. paramText is declared outside the block because param points into it during
    // the query.
    std::string text = vectorName + 1;
    std::string device = text;
    const char* param = nullptr;
    std::string paramText;
    size_t open = text.find('[');
    if (open != std::string::npos) {
        device = text.substr(0, open);
        size_t close = text.find(']', open + 1);
        paramText = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        param = paramText.c_str();
    }
    if (!current_circ) {
        std::fputs("Error: No circuit loaded.\n", cp_cur_err);
        return nullptr;
    }
    char* name = txt_clone(device.c_str());
    char* given = name;
    var_record* value = if_param_hook(current_circ->ci_circuit, &name, param, 0);
    // The query may have replaced the name by the circuit's stored copy.
    mem_release(given);
    if (!value)
        return nullptr;

    // Keeps the full name with the @. vec_alloc does not set VF_PERMANENT, so the vector lasts
    // until the next vec_gc and never becomes the scale of a plot.
    vec_record* vector = vec_alloc(vectorName, SV_NOTYPE, false);
    std::vector<double> data;
    if (value->next) {
        // The whole parameter set: listed, one value line each.
        for (var_record* v = value; v; v = v->next) {
            const char* label = v->name ? v->name : "";
            switch (v->kind) {
            case CP_INT: std::printf("%s=%d\n", label, v->value.integer); break;
            case CP_DOUBLE: std::printf("%s=%g\n", label, v->value.real); break;
            case CP_TEXT: std::printf("%s=%s\n", label, v->value.text ? v->value.text : ""); break;
            case CP_BOOL: std::printf("%s=%s\n", label, v->value.integer ? "TRUE" : "FALSE"); break;
            case CP_LIST: {
                std::printf("%s=(", label);
                // Mixed int and double operands of the conditional convert to double, so %g is
                // right for integer elements too.
                for (var_record* e = v->value.list; e; e = e->next)
                    std::printf(e->next ? "%g " : "%g", e->kind == CP_INT ? e->value.integer : e->value.real);
                std::printf(")\n");
                break;
            }
            default: break;
            }
        }
        // The values have gone to the output already; one zero point keeps the vector from being
        // empty.
        data.push_back(0.0);
        vector->vr_listed = 1;
    } else {
        // A single value gives a one-point vector, a list one point per element. Text and other
        // kinds have no number and give 0.0, as do list elements that are neither integer nor
        // real.
        switch (value->kind) {
        case CP_INT: data.push_back(value->value.integer); break;
        case CP_DOUBLE: data.push_back(value->value.real); break;
        case CP_LIST:
            for (var_record* e = value->value.list; e; e = e->next)
                data.push_back(e->kind == CP_INT ? e->value.integer : e->kind == CP_DOUBLE ? e->value.real : 0.0);
            break;
        default: data.push_back(0.0); break;
        }
    }
    for (double d : data)
        vec_append_real(vector, d);
    vec_new(vector);
    // The query result is owned here and can go now, since the numbers were copied into the
    // vector.
    cp_free_vars(value);
    return vector;
}

// The plot-wide lookup of step 1 of vec_get: every plot but the constant one.
vec_record* vec_get_everywhere(const char* rest)
{
    VecChain chain;
    for (plot_record* plot = plot_first; plot; plot = plot->pl_link) {
        if (plot->pl_id && txt_equal_nocase(plot->pl_id, "const"))
            continue;
        // The results come from separate lookups, each with its own chain, so they are joined
        // rather than added. A plot without a match gives null, which join passes over.
        chain.join(vec_find_in_plot(plot, rest));
    }
    if (!chain.head)
        std::fprintf(cp_cur_err, "Error: plot wildcard (name %s) matches nothing\n", rest);
    return chain.head;
}

} // namespace

// Tries the wildcards, then the exact name, then the name wrapped in v(), then the event node
// hook. Vectors without VF_PERMANENT are passed over in the plot's list, so temporaries of earlier
// expressions are not found by name. The result is chained through vr_link.
vec_record* vec_lookup(plot_record* plot, const char* name)
{
    if (!plot || !name)
        return nullptr;
    VecChain chain;
    bool all = txt_equal_nocase(name, "all");
    bool allv = txt_equal_nocase(name, "allv");
    bool alli = txt_equal_nocase(name, "alli");
    bool ally = txt_equal_nocase(name, "ally");
    if (all || allv || alli || ally) {
        // ally means all but the scale, recognised by name and not by pointer. A plot without a
        // scale leaves scaleName null and nothing is excluded.
        const char* scaleName = plot->pl_scalevec ? plot->pl_scalevec->vr_name : nullptr;
        for (vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
            if (!(v->vr_flags & VF_PERMANENT))
                continue;
            if ((allv && v->vr_type != SV_VOLTAGE) || (alli && v->vr_type != SV_CURRENT))
                continue;
            if (ally && scaleName && txt_equal_nocase(v->vr_name, scaleName))
                continue;
            // If add makes a copy, vec_new puts it at the front of pl_dvecs, which this loop has
            // already passed, so the walk does not meet it.
            chain.add(v);
        }
        // A wildcard that matches nothing returns null here; the name is not tried as an ordinary
        // vector name.
        return chain.head;
    }
    // The exact name goes first: with vectors 1 and v(1) in the plot, 1 finds the former. Without
    // it, the second pass finds v(1).
    for (vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
        if ((v->vr_flags & VF_PERMANENT) && txt_equal_nocase(v->vr_name, name)) {
            chain.add(v);
            return chain.head;
        }
    }
    std::string wrapped = std::string("v(") + name + ")";
    for (vec_record* v = plot->pl_dvecs; v; v = v->vr_next) {
        if ((v->vr_flags & VF_PERMANENT) && txt_equal_nocase(v->vr_name, wrapped.c_str())) {
            chain.add(v);
            return chain.head;
        }
    }
    if (vec_event_node_vector) {
        if (vec_record* v = vec_event_node_vector(name)) {
            chain.add(v);
            return chain.head;
        }
    }
    return nullptr;
}

vec_record* vec_find_in_plot(plot_record* plot, const char* name)
{
    if (!plot || !name || std::strlen(name) > VEC_NAME_LIMIT)
        return nullptr;
    // vec_lookup compares ignoring case, so the lower- and upper-case tries
    // of the name find what the name as given finds.
    if (vec_record* found = vec_lookup(plot, name))
        return found;
    // Only after the name as given has failed: v(out) then looks for out, and i(v1) for v1#branch.
    std::string inner = vec_inner_word(name);
    if (!inner.empty())
        return vec_lookup(plot, inner.c_str());
    return nullptr;
}

vec_record* vec_get(const char* name)
{
    if (!name)
        return nullptr;
    std::string copy = name;
    // Only the first dot can end a plot prefix; later dots stay in the vector name.
    size_t dot = copy.find('.');
    vec_record* result = nullptr;
    if (dot != std::string::npos && txt_equal_nocase(copy.substr(0, dot).c_str(), "all"))
        return vec_sort(vec_get_everywhere(copy.c_str() + dot + 1));

    plot_record* plot = plot_cur;
    std::string vectorName = copy;
    if (dot != std::string::npos) {
        std::string prefix = copy.substr(0, dot);
        // If no plot matches the prefix, the dot belongs to the name: x1.out is then looked up
        // whole in the current plot.
        for (plot_record* p = plot_first; p; p = p->pl_link) {
            if (p->pl_id && plot_id_matches(p->pl_id, prefix.c_str())) {
                plot = p;
                vectorName = copy.substr(dot + 1);
                break;
            }
        }
    } else if (!plot_cur) {
        // Without a current plot an unprefixed name is searched in all plots but the constant one.
        return vec_sort(vec_get_everywhere(copy.c_str()));
    }
    result = vec_find_in_plot(plot, vectorName.c_str());
    // Constants come second, so a vector of the chosen plot hides a constant of the same name.
    // This also covers a null plot, for which vec_find_in_plot returns null.
    if (!result && plot_constants && plot != plot_constants)
        result = vec_find_in_plot(plot_constants, vectorName.c_str());
    // Device queries come last, so a stored vector named @m1[id] is used before the circuit is
    // asked.
    if (!result && vectorName[0] == '@')
        return vec_device_parameter(vectorName.c_str());
    return vec_sort(result);
}

// Compares digit runs by value and other characters by byte: n2 stands before n10 because 2 < 10,
// where a plain text comparison would reverse them. Case counts.
int natural_compare(const char* a, const char* b)
{
    for (;;) {
        if (*a == *b && !vec_is_digit(*a)) {
            if (!*a)
                return 0;
            a++;
            b++;
            continue;
        }
        if (!*a)
            return 0;
        if (*a != *b && !(vec_is_digit(*a) && vec_is_digit(*b)))
            return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
        // Both texts stand at a digit here. Runs of equal value, such as 01 and 1, are consumed
        // and the comparison goes on behind them.
        long long x = 0;
        long long y = 0;
        while (vec_is_digit(*a))
            x = x * 10 + (*a++ - '0');
        while (vec_is_digit(*b))
            y = y * 10 + (*b++ - '0');
        if (x != y)
            return x < y ? -1 : 1;
    }
}

// Orders by plot id first, then by vector name, and returns the new head, which callers must use
// in place of the old one. Vectors that compare equal keep their chain order.
vec_record* vec_sort(vec_record* chain)
{
    if (!chain || !chain->vr_link)
        return chain;
    std::vector<vec_record*> items;
    for (vec_record* v = chain; v; v = v->vr_link)
        items.push_back(v);
    // natural_compare makes a text equal to its prefixes, which is no strict
    // ordering; a merge sort stays within bounds whatever the comparator.
    std::stable_sort(items.begin(), items.end(), [](const vec_record* x, const vec_record* y) {
        const char* px = x->vr_plot && x->vr_plot->pl_id ? x->vr_plot->pl_id : "";
        const char* py = y->vr_plot && y->vr_plot->pl_id ? y->vr_plot->pl_id : "";
        int order = natural_compare(px, py);
        if (order == 0)
            order = natural_compare(x->vr_name, y->vr_name);
        return order < 0;
    });
    // The links still describe the old order. Relinking must also end the last vector with null,
    // or the chain could run back into itself.
    for (size_t i = 0; i + 1 < items.size(); i++)
        items[i]->vr_link = items[i + 1];
    items.back()->vr_link = nullptr;
    return items.front();
}
