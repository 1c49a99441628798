// Setting coupled lines up: the model and instance checks, the branch
// unknowns, the end nodes bound by name, the matrix elements and the
// characterisation; and taking them down again.
#include "devices/elementary/cpl/cpl_defs.h"

#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <cstdio>
#include <cstring>

namespace {

// A setup refusal through the front end (severity 2), with `name` for the
// first "%s" of the text.
void CPLreport(const char* format, const char* name)
{
    const char* names[] = { name };
    // Without a front end the text is dropped, but callers still return their error code, so the
    // refusal itself is not lost.
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_FATAL, format, names);
}

// A refusal whose text carries numbers: formatted here, passed whole.
void CPLreportText(const char* text)
{
    // The finished text goes in as an argument, not as the format, so a percent sign in an
    // instance name is not read as a conversion.
    CPLreport("%s", text);
}

// The model's values, in the order r, g, l, c, length. The model length
// may be left out when every instance gives its own.
ErrorCode CPLcheckModel(CplModel* model)
{
    const char* name = model->header.modelName;
    struct Check {
        int bit;
        const char* text;
    };
    const Check checks[] = {
        { CPL_R_GIVEN, "model %s: lossy line series resistance not given" },
        { CPL_G_GIVEN, "model %s: lossy line parallel conductance not given" },
        { CPL_L_GIVEN, "model %s: lossy line series inductance not given" },
        { CPL_C_GIVEN, "model %s: lossy line parallel capacitance not given" },
    };
    // The first missing matrix ends the check, so one call reports one fault at most, in the order
    // of this table.
    for (const Check& check : checks) {
        if (!DEVgiven(model->given, check.bit)) {
            CPLreport(check.text, name);
            return ERR_NO_PARAM;
        }
    }
    // A length on the model serves every instance, so the instances are looked at only when it is
    // absent. One instance without its own length is then enough to refuse the model.
    if (!DEVgiven(model->given, CPL_LENGTH_MODEL_GIVEN)) {
        return DEVvisitAllOf<CplModel, CplInstance>(model, [&](CplModel*, CplInstance* here) -> ErrorCode {
            if (here->lengthGiven)
                return ERR_OK;
            CPLreport("model %s: lossy line length must be given", name);
            return ERR_NO_PARAM;
        });
    }
    return ERR_OK;
}

// The dimension, the node vectors and the model vectors must agree.
ErrorCode CPLcheckInstance(CplInstance* here, CplModel* model)
{
    // snprintf cuts the message to this size, so a very long name shortens the text but cannot
    // overrun the buffer.
    char text[512];
    const char* name = here->header.instanceName ? here->header.instanceName : "";
    int n = here->dimension;
    // The dimension is checked first because the counts below are compared with it and CPLprepare
    // sizes its arrays by it. The upper bound also matters to the matrix routines, whose work
    // arrays have a fixed order.
    if (n < 1) {
        std::snprintf(text, sizeof text, "%s: coupled lines need a dimension of at least 1, not %d", name, n);
        CPLreportText(text);
        return ERR_BAD_VALUE;
    }
    if (n > CPL_MAX_LINES) {
        std::snprintf(text, sizeof text, "%s: %d coupled lines given, at most %d are supported", name, n,
                      CPL_MAX_LINES);
        CPLreportText(text);
        return ERR_BAD_VALUE;
    }
    // CPLprepare reads names 0 to n - 1 from both lists without a further check, so the counts
    // must match exactly.
    if (here->inputNameCount != n || here->outputNameCount != n) {
        std::snprintf(text, sizeof text, "%s: %d lines need %d input and %d output nodes, %d and %d given", name, n,
                      n, n, here->inputNameCount, here->outputNameCount);
        CPLreportText(text);
        return ERR_BAD_VALUE;
    }
    // The matrices are symmetric and given as a triangle with its diagonal: 1 line needs 1 value,
    // 2 lines need 3 and 3 lines need 6.
    const int entries = n * (n + 1) / 2;
    struct Vector {
        const char* keyword;
        const CplVector* vector;
    };
    for (Vector v : { Vector { "r", &model->r }, Vector { "l", &model->l }, Vector { "c", &model->c },
                      Vector { "g", &model->g } }) {
        if (v.vector->count != entries) {
            std::snprintf(text, sizeof text, "model %s: %s has %d values, %d lines need %d (the upper triangle)",
                          model->header.modelName ? model->header.modelName : "", v.keyword, v.vector->count, n,
                          entries);
            CPLreportText(text);
            return ERR_BAD_VALUE;
        }
    }
    return ERR_OK;
}

// The flag bit records that the unknowns exist, so a repeated CPLprepare keeps the same equations
// instead of adding new ones. It is set only after the whole set has been made, and CPLunprepare
// clears it.
ErrorCode CPLmakeBranches(CircuitRecord* circuit, CplInstance* here, int** branches, int bit, const char* stem)
{
    if (here->flags & bit)
        return ERR_OK;
    mem_release(*branches);
    *branches = mem_alloc_array<int>(here->dimension);
    for (int j = 0; j < here->dimension; j++) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%s%d", stem, j);
        NodeRecord* node = nullptr;
        if (ErrorCode error = CKTaddBranchUnknown(circuit, &node, here->header.instanceName, suffix))
            return error;
        (*branches)[j] = node->equation;
    }
    here->flags |= bit;
    return ERR_OK;
}

// Every circuit node of the name sets the equation (a later one wins); no
// match leaves ground.
int CPLbindByName(CircuitRecord* circuit, const char* name)
{
    int equation = 0;
    for (NodeRecord* node = circuit->nodeList; node; node = node->next) {
        // A node or a request without a name matches nothing and must not reach strcmp.
        if (node->name && name && std::strcmp(node->name, name) == 0)
            equation = node->equation;
    }
    return equation;
}

ErrorCode CPLgetElements(SparseMatrix* matrix, CplInstance* here)
{
    const int n = here->dimension;
    mem_release(here->lineElements);
    mem_release(here->pairElements);
    // There is one block per line and one per ordered pair of lines. With n = 2, the block for j =
    // 1, k = 0 starts at (1 * 2 + 0) * CPL_PAIR_ELEMENTS.
    here->lineElements = mem_alloc_array<SparseElement*>(n * CPL_LINE_ELEMENTS);
    here->pairElements = mem_alloc_array<SparseElement*>(n * n * CPL_PAIR_ELEMENTS);
    auto get = [&](SparseElement** slot, int row, int column) {
        *slot = sparse_element_at(matrix, row, column);
        return *slot != nullptr;
    };
    for (int j = 0; j < n; j++) {
        int in = here->inputNodes[j], out = here->outputNodes[j];
        int b1 = here->inputBranches[j], b2 = here->outputBranches[j];
        SparseElement** e = here->lineElements + j * CPL_LINE_ELEMENTS;
        // Each entry is a row and a column. The position in this list is the slot number within
        // the block, so code that writes through lineElements depends on this order.
        const int positions[CPL_LINE_ELEMENTS][2] = { { b1, b1 }, { b2, b2 }, { in, b1 },   { out, b2 },
                                                      { in, in }, { out, out }, { in, out }, { out, in } };
        for (int i = 0; i < CPL_LINE_ELEMENTS; i++) {
            if (!get(e + i, positions[i][0], positions[i][1]))
                return ERR_NO_MEMORY;
        }
        // k also takes the value j, so the terms that tie a line's branches to its own end nodes
        // are found in the pair blocks, not in the line block.
        for (int k = 0; k < n; k++) {
            SparseElement** p = here->pairElements + (j * n + k) * CPL_PAIR_ELEMENTS;
            int ink = here->inputNodes[k], outk = here->outputNodes[k];
            int b1k = here->inputBranches[k], b2k = here->outputBranches[k];
            // All the rows are branch equations of line j, and all the columns are unknowns of
            // line k. Swapping j and k therefore addresses different elements, and both orders are
            // needed.
            const int pairs[CPL_PAIR_ELEMENTS][2] = { { b1, ink }, { b2, outk }, { b1, outk },
                                                      { b2, ink }, { b1, b2k },  { b2, b1k } };
            for (int i = 0; i < CPL_PAIR_ELEMENTS; i++) {
                if (!get(p + i, pairs[i][0], pairs[i][1]))
                    return ERR_NO_MEMORY;
            }
        }
    }
    return ERR_OK;
}

// The branch arrays are left out on purpose: they must outlive a repeated CPLprepare, which skips
// making them while their flag bits are set.
void CPLreleaseArrays(CplInstance* here)
{
    mem_release(here->lineElements);
    mem_release(here->pairElements);
    mem_release(here->inputNodes);
    mem_release(here->outputNodes);
    here->lineElements = here->pairElements = nullptr;
    here->inputNodes = here->outputNodes = nullptr;
}

} // namespace

// The order matters. The checks come before any array is sized by the dimension, and the branch
// unknowns and end nodes must have their equation numbers before CPLgetElements uses them as rows
// and columns.
ErrorCode CPLprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitModels<CplModel>(head, [&](CplModel* model) -> ErrorCode {
        if (ErrorCode error = CPLcheckModel(model))
            return error;
        return DEVvisitAllOf<CplModel, CplInstance>(model, [&](CplModel*, CplInstance* here) -> ErrorCode {
            if (ErrorCode error = CPLcheckInstance(here, model))
                return error;
            const int n = here->dimension;
            // Past CPLcheckModel, an instance without its own length has a model that gives one.
            // The zero removes any old value from the instance.
            if (!here->lengthGiven)
                here->length = 0;
            CPLreleaseArrays(here);
            here->inputNodes = mem_alloc_array<int>(n);
            here->outputNodes = mem_alloc_array<int>(n);
            if (ErrorCode error = CPLmakeBranches(circuit, here, &here->inputBranches, CPL_INPUT_BRANCHES, "branch1_"))
                return error;
            if (ErrorCode error
                = CPLmakeBranches(circuit, here, &here->outputBranches, CPL_OUTPUT_BRANCHES, "branch2_"))
                return error;
            for (int j = 0; j < n; j++) {
                // Names are looked up anew at every setup, so the equations follow the circuit's
                // present node list.
                here->inputNodes[j] = CPLbindByName(circuit, here->inputNames[j]);
                here->outputNodes[j] = CPLbindByName(circuit, here->outputNames[j]);
            }
            if (ErrorCode error = CPLgetElements(matrix, here))
                return error;
            CPLhistoryClear(here);
            // Only the run state is reset. The two branch bits stay, because the unknowns made
            // above are still in the circuit.
            here->flags &= ~(CPL_TRANSIENT_READY | CPL_HISTORY_FAULT);
            return CPLcharacterise(here, model, circuit);
        });
    });
}

ErrorCode CPLunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<ModelHeader, CplInstance>(head, [&](ModelHeader*, CplInstance* here) {
        // Either array may be null when setup stopped early, so each is handled by itself.
        // Equation 0 marks an entry with no node to remove.
        for (int** branches : { &here->inputBranches, &here->outputBranches }) {
            if (!*branches)
                continue;
            int count = here->dimension;
            for (int j = 0; j < count; j++) {
                if ((*branches)[j])
                    CKTremoveNodeNum(circuit, (*branches)[j]);
                (*branches)[j] = 0;
            }
            mem_release(*branches);
            *branches = nullptr;
        }
        CPLreleaseArrays(here);
        CPLhistoryClear(here);
        // The branch bits must go together with the arrays. If they stayed set, the next
        // CPLprepare would skip CPLmakeBranches and CPLgetElements would read null arrays.
        here->flags &= ~(CPL_INPUT_BRANCHES | CPL_OUTPUT_BRANCHES | CPL_TRANSIENT_READY | CPL_HISTORY_FAULT);
    });
}

ErrorCode CPLfreeAll(ModelHeader** head)
{
    // What the models and instances own is released while they can still be walked, so this must
    // come before MUTfreeAll. No circuit is passed in, so the branch nodes are not removed here;
    // that is the work of CPLunprepare.
    DEVvisitModels<CplModel>(*head, [](CplModel* model) {
        DEVvisitAllOf<CplModel, CplInstance>(model, [](CplModel*, CplInstance* here) {
            CPLhistoryClear(here);
            CPLreleaseStates(here);
            CPLreleaseArrays(here);
            mem_release(here->inputBranches);
            mem_release(here->outputBranches);
            here->inputBranches = here->outputBranches = nullptr;
            CPLfreeNames(here);
        });
        // The matrices belong to the model and are shared by its instances, so they are released
        // once, after the instance walk.
        CPLfreeVectors(model);
    });
    // The result is held back so that CPLhistoryReset runs even when MUTfreeAll reports an error.
    ErrorCode result = MUTfreeAll(head);
    CPLhistoryReset();
    return result;
}
