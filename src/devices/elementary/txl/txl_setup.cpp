// Setting simple lossy lines up: model checks, the two end-current
// unknowns, the fourteen matrix elements and the characterisation.
#include "devices/elementary/txl/txl_defs.h"

#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

#include "circuit/frontend_interface.h"
#include "maths/sparse/sparse.h"

namespace {

// The text goes to the front end with the name as its one argument. With no front end or no report
// function the message is dropped, so callers must still return an error code.
void TXLreport(int severity, const char* format, const char* name)
{
    const char* names[] = { name };
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(severity, format, names);
}

// The first missing model value, in the order r, g, l, c, length.
ErrorCode TXLcheckModel(const TxlModel* model)
{
    struct Required {
        int bit;
        const char* text;
    };
    // The order of this table decides which message appears: a model that gives only r and l is
    // reported for g, and c is not mentioned until g is supplied. The length is required from the
    // model even when the line gives its own.
    static const Required required[] = {
        { TXL_R_GIVEN, "model %s: lossy line series resistance not given" },
        { TXL_G_GIVEN, "model %s: lossy line parallel conductance not given" },
        { TXL_L_GIVEN, "model %s: lossy line series inductance not given" },
        { TXL_C_GIVEN, "model %s: lossy line parallel capacitance not given" },
        { TXL_LENGTH_MODEL_GIVEN, "model %s: lossy line length must be given" },
    };
    for (const Required& value : required) {
        if (!DEVgiven(model->given, value.bit)) {
            TXLreport(ERR_FATAL, value.text, model->header.modelName);
            return ERR_NO_PARAM;
        }
    }
    return ERR_OK;
}

// Adds the unknown for one end current and stores its equation number. Zero means none yet, so
// preparing again without an unprepare keeps the existing unknown instead of adding a second; on
// failure the number stays zero.
ErrorCode TXLmakeBranch(CircuitRecord* circuit, TxlInstance* here, int* equation, const char* suffix)
{
    if (*equation != 0)
        return ERR_OK;
    NodeRecord* node = nullptr;
    if (ErrorCode error = CKTaddBranchUnknown(circuit, &node, here->header.instanceName, suffix))
        return error;
    *equation = node->equation;
    return ERR_OK;
}

// Needs both branch equations to exist already, since their numbers are the rows and columns used
// here.
ErrorCode TXLgetElements(SparseMatrix* matrix, TxlInstance* here)
{
    int n1 = here->header.terminalNodes[0];
    int n2 = here->header.terminalNodes[1];
    int b1 = here->br1;
    int b2 = here->br2;
    struct Entry {
        SparseElement** element;
        int row;
        int column;
    };
    // The unknowns n1, n2, b1 and b2 would give 16 pairs. The two left out are (n1, b2) and (n2,
    // b1): each node row holds only the current of its own end, while both branch rows couple to
    // all four unknowns.
    const Entry entries[] = {
        { &here->n1n1, n1, n1 }, { &here->n1n2, n1, n2 }, { &here->n2n1, n2, n1 }, { &here->n2n2, n2, n2 },
        { &here->b1n1, b1, n1 }, { &here->b2n2, b2, n2 }, { &here->n1b1, n1, b1 }, { &here->n2b2, n2, b2 },
        { &here->b1b1, b1, b1 }, { &here->b2b2, b2, b2 }, { &here->b1n2, b1, n2 }, { &here->b2n1, b2, n1 },
        { &here->b1b2, b1, b2 }, { &here->b2b1, b2, b1 },
    };
    // A pair dropped from the list would leave its element pointer unset, so the count is fixed at
    // compile time.
    static_assert(sizeof(entries) / sizeof(entries[0]) == 14);
    for (const Entry& entry : entries) {
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

// Hands the entries back once, through the accepted state, then clears the pointers of both states
// so that neither refers to released entries.
void TXLdropHistory(TxlInstance* here)
{
    TXLreleaseEntries(here->accepted.oldest);
    for (TxlLineState* state : { &here->accepted, &here->tentative })
        state->oldest = state->newest = nullptr;
}

} // namespace

// Stops at the first error. Each line gets its branches before its matrix elements, which are
// addressed by the branch numbers, and is characterised last, once the old history is gone.
ErrorCode TXLprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitModels<TxlModel>(head, [&](TxlModel* model) -> ErrorCode {
        // A model that no line uses (the model of lines that became RC
        // ladders) has nothing to set up.
        if (!model->header.instances)
            return ERR_OK;
        if (ErrorCode error = TXLcheckModel(model))
            return error;
        return DEVvisitAllOf<TxlModel, TxlInstance>(model, [&](TxlModel*, TxlInstance* here) -> ErrorCode {
            if (ErrorCode error = TXLmakeBranch(circuit, here, &here->br1, "branch1"))
                return error;
            if (ErrorCode error = TXLmakeBranch(circuit, here, &here->br2, "branch2"))
                return error;
            if (ErrorCode error = TXLgetElements(matrix, here))
                return error;
            here->end1Name = CKTnameOfNode(circuit, here->header.terminalNodes[0]);
            here->end2Name = CKTnameOfNode(circuit, here->header.terminalNodes[1]);
            // A repeated prepare may find entries from an earlier run; they must not carry over
            // into the new characterisation.
            TXLdropHistory(here);
            return TXLcharacterise(here, model);
        });
    });
}

ErrorCode TXLunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<ModelHeader, TxlInstance>(head, [&](ModelHeader*, TxlInstance* here) -> ErrorCode {
        // Zeroing the number after removal is what lets TXLmakeBranch add a fresh unknown at the
        // next prepare; a stale number would be taken as still valid.
        for (int* equation : { &here->br1, &here->br2 }) {
            if (*equation) {
                CKTremoveNodeNum(circuit, *equation);
                *equation = 0;
            }
        }
        here->flags &= ~TXL_INITIALISED;
        TXLdropHistory(here);
        return ERR_OK;
    });
}

ErrorCode TXLfreeAll(ModelHeader** head)
{
    // The history entries go back to the free list; the records follow.
    DEVvisitAll<ModelHeader, TxlInstance>(*head, [](ModelHeader*, TxlInstance* here) {
        // Must run before MUTfreeAll, because the pointers to the history are in the instance
        // records. Dropping the history leaves accepted.end1 alone, so the test after it still
        // tells whether this line was counted as linked.
        TXLdropHistory(here);
        if (here->accepted.end1)
            TXLcountLinkedLines(-1);
    });
    // The result is held back so that the history reset runs even when freeing the records reports
    // an error.
    ErrorCode result = MUTfreeAll(head);
    TXLhistoryReset();
    return result;
}
