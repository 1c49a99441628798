// The arbitrary source's load: evaluate the expression at the last
// solution and stamp its linearisation.
#include "devices/elementary/asrc/asrc.h"

#include "circuit/parse_tree.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

#include <vector>

namespace {

// The variable values and partials of one evaluation, shared by every
// instance; the setup sizes them for the largest expression.
std::vector<double> asrcValues;
std::vector<double> asrcDerivatives;

} // namespace

// The arrays only grow and always share one size, so testing the first is enough. Growing may move
// them, which ends pointers handed out by ASRCevaluate.
void ASRCreserveScratch(int count)
{
    size_t wanted = count > 0 ? static_cast<size_t>(count) : 1;
    if (asrcValues.size() < wanted) {
        asrcValues.assign(wanted, 0.0);
        asrcDerivatives.assign(wanted, 0.0);
    }
}

// The returned pointers refer to the shared arrays, so the next instance's evaluation overwrites
// them; a caller must use or copy them first.
ErrorCode ASRCevaluate(
    AsrcInstance* here, CircuitRecord* circuit, double* value, const double** values, const double** derivatives)
{
    ParseTree* tree = here->tree;
    const int n = tree->variableCount;
    ASRCreserveScratch(n);
    for (int i = 0; i < n; i++)
        asrcValues[static_cast<size_t>(i)] = circuit->rhsOld[here->equations[i]];
    *values = asrcValues.data();
    *derivatives = asrcDerivatives.data();
    if (tree->evalRoutine(tree, circuit->gmin, value, asrcValues.data(), asrcDerivatives.data()) != ERR_OK)
        return ERR_NO_PARAM;
    return ERR_OK;
}

void ASRCstampPartials(AsrcInstance* here, const double* derivatives)
{
    SparseElement** e = here->elements;
    const int n = here->tree->variableCount;
    if (here->sourceType == ASRC_VOLTAGE_SOURCE) {
        e[ASRC_POS_BRANCH]->Re += 1.0;
        e[ASRC_NEG_BRANCH]->Re -= 1.0;
        e[ASRC_BRANCH_NEG]->Re -= 1.0;
        e[ASRC_BRANCH_POS]->Re += 1.0;
        // An element pointer may be null; that variable then gets no stamp.
        for (int i = 0; i < n; i++) {
            if (e[ASRC_BRANCH_ELEMENTS + i])
                e[ASRC_BRANCH_ELEMENTS + i]->Re -= derivatives[i];
        }
        return;
    }
    // Variable i has the pair 2i (src+ row) and 2i + 1 (src- row): variable 1 uses elements 2 and
    // 3.
    for (int i = 0; i < n; i++) {
        if (e[2 * i]) {
            e[2 * i]->Re += derivatives[i];
            e[2 * i + 1]->Re -= derivatives[i];
        }
    }
}

ErrorCode ASRCload(ModelHeader* head, CircuitRecord* circuit)
{
    const bool keepSmallSignal = (circuit->mode & initSmallSignal) != 0;
    return DEVvisitOwned<ModelHeader, AsrcInstance>(head, [&](ModelHeader*, AsrcInstance* here) -> ErrorCode {
        double f = 0.0;
        const double* x = nullptr;
        const double* d = nullptr;
        if (ErrorCode error = ASRCevaluate(here, circuit, &f, &x, &d))
            return error;
        // ASRCconvCheck compares against this value, and ASRCask returns it as a current source's
        // current.
        here->lastValue = f;

        const ParseTree* tree = here->tree;
        const int n = tree->variableCount;
        // For f = x * x at x = 3, d is 6 and c = 9 - 6 * 3 = -9, so the row reads 6 * x_new - 9.
        double c = f;
        // The kinds are checked before any stamp, so a refused variable leaves this instance's
        // matrix and right-hand side entries untouched.
        for (int i = 0; i < n; i++) {
            if (tree->variableKinds[i] != PARM_NODE && tree->variableKinds[i] != PARM_INSTANCE)
                return ERR_NO_PARAM;
            c -= d[i] * x[i];
        }
        ASRCstampPartials(here, d);
        if (here->sourceType == ASRC_VOLTAGE_SOURCE) {
            circuit->rhs[here->branch] += c;
        } else {
            // The current leaves src+, so c moves to the right-hand side negated there and
            // unchanged at src-.
            circuit->rhs[here->header.terminalNodes[0]] -= c;
            circuit->rhs[here->header.terminalNodes[1]] += c;
        }
        // The copy is needed because the scratch arrays are reused. It fills n + 1 values, c last,
        // and the flag makes ASRCloadAc stamp them without evaluating again.
        if (keepSmallSignal) {
            for (int i = 0; i < n; i++)
                here->smallSignalValues[i] = d[i];
            here->smallSignalValues[n] = c;
            here->smallSignalKept = 1;
        }
        return ERR_OK;
    });
}
