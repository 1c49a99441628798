// The two tests output collection makes: which save requests apply when a
// plot begins, and after every point whether a breakpoint holds.
//
// A "when" condition compares the last value of a vector of the run's plot;
// the vector of each operand is looked up by name once per plot and kept,
// so that testing a point searches nothing.
#include "frontend/breaks/breakpoints.h"

#include "frontend/cmdlang/words.h"
#include "frontend/output/output.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"
#include "circuit/util/numbers.h"
#include "circuit/util/text.h"

#include <cstdio>
#include <vector>

namespace {

// Conditions are recognised by address, so the list must be emptied whenever one is freed; a new
// condition at the same address would otherwise inherit the old vector.
struct ResolvedOperand {
    const db_record* condition;
    int which;  // 1 the first operand, 2 the second
    vec_record* vector;
};

// The vectors found for the conditions, valid for one plot.
std::vector<ResolvedOperand> resolved;
const plot_record* resolvedPlot = nullptr;

vec_record* db_operand_vector(plot_record* plot, const db_record* condition, int which, const char* name)
{
    // Vectors belong to one plot, so a different plot drops them all before the search.
    if (plot != resolvedPlot) {
        resolved.clear();
        resolvedPlot = plot;
    }
    for (const ResolvedOperand& r : resolved) {
        if (r.condition == condition && r.which == which)
            return r.vector;
    }
    // A failed search is kept as well: a null vector stays the answer until the next plot or a
    // call of db_check_reset.
    vec_record* found = vec_find_in_plot(plot, name);
    resolved.push_back(ResolvedOperand { condition, which, found });
    return found;
}

bool db_operand(plot_record* plot, const db_record* condition, int which, double* value)
{
    const char* name = which == 1 ? condition->dr_node : condition->dr_node2;
    // A missing name marks a constant operand, whose number db_set_operand stored in the
    // condition.
    if (!name) {
        *value = which == 1 ? condition->dr_value : condition->dr_value2;
        return true;
    }
    vec_record* vector = db_operand_vector(plot, condition, which, name);
    if (!vector || vector->vr_length < 1) {
        std::fprintf(cp_cur_err, "Error: %s: no such node\n", name);
        return false;
    }
    *value = vec_real_at(vector, vector->vr_length - 1);
    return true;
}

} // namespace

void db_check_reset()
{
    resolved.clear();
    resolvedPlot = nullptr;
}

// The first pass counts and the second fills, so both must select the same kind. Entries keep the
// order of db_list.
int db_collect_saves(save_entry** saves)
{
    *saves = nullptr;
    int count = 0;
    for (const db_record* d = db_list; d; d = d->dr_next) {
        if (d->dr_kind == DB_SAVE)
            count++;
    }
    if (!count)
        return 0;
    auto* array = mem_alloc_array<save_entry>(static_cast<size_t>(count));
    int i = 0;
    for (const db_record* d = db_list; d; d = d->dr_next) {
        if (d->dr_kind != DB_SAVE)
            continue;
        // The name is a copy owned by the array, while the analysis text is only borrowed from the
        // entry. That is why db_free_saves releases the names alone.
        array[i].se_name = txt_clone(d->dr_node ? d->dr_node : "");
        array[i].se_analysis = d->dr_analysis;
        array[i].se_used = 0;
        i++;
    }
    *saves = array;
    return count;
}

void db_free_saves(save_entry* saves, int count)
{
    for (int i = 0; i < count; i++)
        mem_release(saves[i].se_name);
    mem_release(saves);
}

bool satisfied(plot_record* plot, const db_record* condition)
{
    double first = 0.0;
    double second = 0.0;
    // An operand without a value makes the condition false whatever the relation, so "ne" does not
    // hold for a missing vector either.
    if (!db_operand(plot, condition, 1, &first) || !db_operand(plot, condition, 2, &second))
        return false;
    switch (condition->dr_relation) {
    case DBC_EQU: return double_close_ulps(3, first, second);
    case DBC_NEQ: return first != second;
    case DBC_GT: return first > second;
    case DBC_LT: return first < second;
    case DBC_GTE: return first >= second;
    case DBC_LTE: return first <= second;
    default: return false;
    }
}

int ft_bpcheck(int point, plot_record* plot)
{
    // Stepping is tested before the breakpoints. With ft_step_left = 3 two points pass and the
    // third returns 0, without a look at db_list; a single step stops without a message.
    if (ft_step_left > 0) {
        if (--ft_step_left == 0) {
            if (ft_step_count > 1)
                std::fprintf(cp_cur_err, "Stopped after %d steps.\n", ft_step_count);
            return 0;
        }
    }
    for (const db_record* d = db_list; d; d = d->dr_next) {
        if (d->dr_kind != DB_STOPAFTER && d->dr_kind != DB_STOPWHEN)
            continue;
        bool holds = true;
        // The walk ends at the first condition that fails, so later ones in the chain are not
        // evaluated for this point.
        for (const db_record* c = d; c && holds; c = c->dr_chain) {
            // The count must match exactly, so the condition does not hold again at later points
            // once the run is resumed.
            if (c->dr_kind == DB_STOPAFTER)
                holds = point == c->dr_count;
            else if (c->dr_kind == DB_STOPWHEN)
                holds = satisfied(plot, c);
        }
        if (holds) {
            std::fprintf(cp_cur_err, "%-2d: condition met: stop ", d->dr_number);
            printcond(d, cp_cur_err);
            std::fputs("\n", cp_cur_err);
            return 0;
        }
    }
    return 1;
}
