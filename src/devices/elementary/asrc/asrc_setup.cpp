// Setting an arbitrary source up: its branch unknown, the equation of
// every variable of its expression and its matrix elements; and the
// lookup of its branch by a controlled element.
#include "devices/elementary/asrc/asrc.h"

#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "circuit/parse_tree.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

namespace {

// Fills the format's placeholders in order, so a message with one name passes nullptr as the
// second. Without a front end, or one without reportError, the message is dropped and only the
// caller's error code tells of the failure.
void ASRCreport(const char* format, const char* first, const char* second)
{
    const char* names[] = { first, second };
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_FATAL, format, names);
}

// Reached from both ASRCprepareInstance and ASRCvoltageBranchLookup, in whichever order they come;
// both must end up with the same here->branch.
ErrorCode ASRCmakeBranch(AsrcInstance* here, CircuitRecord* circuit)
{
    return ELTmakeBranch(circuit, here->header.instanceName, &here->branch);
}

// The || chains below rely on ERR_OK being zero: they stop at the first element that cannot be
// made.
ErrorCode ASRCelement(SparseMatrix* matrix, SparseElement** slot, int row, int column)
{
    *slot = sparse_element_at(matrix, row, column);
    return *slot ? ERR_OK : ERR_NO_MEMORY;
}

ErrorCode ASRCprepareInstance(SparseMatrix* matrix, AsrcInstance* here, CircuitRecord* circuit)
{
    // Arrays of an earlier setup go first. Clearing the pointers matters because the error returns
    // below come before the new allocations.
    mem_release(here->elements);
    mem_release(here->equations);
    mem_release(here->smallSignalValues);
    here->elements = nullptr;
    here->equations = nullptr;
    here->smallSignalValues = nullptr;
    here->smallSignalKept = 0;

    const bool voltage = here->sourceType == ASRC_VOLTAGE_SOURCE;
    if (voltage) {
        if (ErrorCode error = ASRCmakeBranch(here, circuit))
            return error;
    }
    // An instance whose expression was never set stops here, after its branch has been made.
    ParseTree* tree = here->tree;
    if (!tree)
        return ERR_BAD_VALUE;

    const int pos = here->header.terminalNodes[0];
    const int neg = here->header.terminalNodes[1];
    const int n = tree->variableCount;
    const int fixed = voltage ? ASRC_BRANCH_ELEMENTS : 0;
    // A voltage source uses the fixed branch elements plus one per variable, a current source two
    // per variable. With n = 3 a current source fills e[0] to e[5] of 7 slots. The extra one keeps
    // the request above zero for an expression without variables.
    here->elements = mem_alloc_array<SparseElement*>(static_cast<size_t>(fixed + 2 * n + 1));
    here->equations = mem_alloc_array<int>(static_cast<size_t>(n + 1));
    here->smallSignalValues = mem_alloc_array<double>(static_cast<size_t>(n + 1));
    ASRCreserveScratch(n);

    SparseElement** e = here->elements;
    if (voltage) {
        // On a single node the two branch-column elements would coincide, and so would the two
        // branch-row ones.
        if (pos == neg) {
            ASRCreport("instance %s is a shorted ASRC", here->header.instanceName, nullptr);
            return ERR_UNSUPPORTED;
        }
        if (ASRCelement(matrix, &e[ASRC_POS_BRANCH], pos, here->branch)
            || ASRCelement(matrix, &e[ASRC_NEG_BRANCH], neg, here->branch)
            || ASRCelement(matrix, &e[ASRC_BRANCH_NEG], here->branch, neg)
            || ASRCelement(matrix, &e[ASRC_BRANCH_POS], here->branch, pos))
            return ERR_NO_MEMORY;
    }

    for (int i = 0; i < n; i++) {
        int equation = 0;
        switch (tree->variableKinds[i]) {
        case PARM_NODE: equation = tree->variables[i].nValue->equation; break;
        case PARM_INSTANCE:
            // The controlling source may not have been set up yet; a lookup such as
            // ASRCvoltageBranchLookup then makes its branch early. 0 stands for no branch.
            equation = CKTlookupBranch(circuit, tree->variables[i].uValue);
            if (equation == 0) {
                ASRCreport("%s: unknown controlling source %s", here->header.instanceName, tree->variables[i].uValue);
                return ERR_NO_PARAM;
            }
            break;
        default: continue; // no elements for a variable of another kind
        }
        // Stored under the variable's own index i, so skipped kinds leave the numbering aligned
        // with the tree.
        here->equations[i] = equation;
        if (voltage) {
            if (ASRCelement(matrix, &e[fixed + i], here->branch, equation))
                return ERR_NO_MEMORY;
        } else {
            if (ASRCelement(matrix, &e[2 * i], pos, equation) || ASRCelement(matrix, &e[2 * i + 1], neg, equation))
                return ERR_NO_MEMORY;
        }
    }
    return ERR_OK;
}

} // namespace

// The state counter is left unnamed because the source takes no state slots.
ErrorCode ASRCprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, AsrcInstance>(head, [&](ModelHeader*, AsrcInstance* here) {
        return ASRCprepareInstance(matrix, here, circuit);
    });
}

// The branch of the voltage source of that name, made when it has none
// yet. A current source has no branch that any element stamps, so it
// answers 0, as for a name that no instance has.
int ASRCvoltageBranchLookup(CircuitRecord* circuit, ModelHeader* head, char* name)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            // Compares pointers, not text: the caller must pass the very string pointer the
            // instance holds.
            if (instance->instanceName != name)
                continue;
            auto* here = reinterpret_cast<AsrcInstance*>(instance);
            if (here->sourceType != ASRC_VOLTAGE_SOURCE)
                return 0;
            // The int result has no room for an error code, so a failure here also reads as 0.
            if (ASRCmakeBranch(here, circuit) != ERR_OK)
                return 0;
            return here->branch;
        }
    }
    return 0;
}
