// Setting lossy lines up: model defaults and type, the port currents and
// elements; the temperature pass derives Z0, td and the response totals.
#include "devices/elementary/ltra/ltra_defs.h"

#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"
#include "devices/elementary/common/elt_branch.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <cmath>

namespace {

// Passes one message with the model's name for its %s to the front end. With no front end or no
// reportError hook the message is dropped, so callers still have to return their own error code.
void LTRAreport(int severity, const char* format, const char* name)
{
    const char* names[] = { name };
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(severity, format, names);
}

// Clearing the pointers after the release matters because the temperature pass and LTRAfreeAll can
// both come here for the same model; a stale pointer would be released twice.
void LTRAdiscardCoefficients(LtraModel* model)
{
    mem_release(model->c1);
    mem_release(model->c2);
    mem_release(model->c3);
    model->c1 = model->c2 = model->c3 = nullptr;
    model->coeffLength = 0;
}

void LTRAdiscardHistories(LtraInstance* here)
{
    // The loop runs over the addresses of the four fields, so the null is written into the
    // instance itself and not into a copy of the pointer.
    for (double** history : { &here->hv1, &here->hi1, &here->hv2, &here->hi2 }) {
        mem_release(*history);
        *history = nullptr;
    }
    here->historyLength = 0;
}

// The type from which of r, l, g, c are non-zero; 0 after a refusal.
int LTRAclassify(LtraModel* model)
{
    const char* name = model->header.modelName;
    // The tests are exact comparisons with 0, so even a tiny value such as 1e-30 counts as present
    // and changes the type.
    bool r = model->r != 0, l = model->l != 0, g = model->g != 0, c = model->c != 0;
    if (!r && !g && c && l)
        return LTRA_TYPE_LC;
    if (r && !g && c && l)
        return LTRA_TYPE_RLC;
    if (r && !g && c && !l)
        return LTRA_TYPE_RC;
    if (r && !g && !c && l) {
        LTRAreport(ERR_FATAL, "%s: RL line not supported yet", name);
        return 0;
    }
    if (r && g && !c && !l)
        return LTRA_TYPE_RG;
    // The accepted types with c or l all require g to be zero, so r, g and c together end here
    // even though r and c alone would make an RC line.
    if (g && (c || l)) {
        LTRAreport(ERR_FATAL, "%s: Nonzero G (except RG) line not supported yet", name);
        return 0;
    }
    // What remains has at most one non-zero value, for example only c, or none at all.
    LTRAreport(ERR_FATAL, "%s: At least two of R,L,G,C must be specified and nonzero", name);
    return 0;
}

// Fills in what the model card left open, then classifies the line. It fails when the length is
// missing or the combination of r, l, g and c is refused.
ErrorCode LTRAmodelDefaults(LtraModel* model, CircuitRecord* circuit)
{
    const char* name = model->header.modelName;
    if (!model->relGiven)
        model->rel = 1;
    if (!model->absGiven)
        model->abs = 1;
    if (!model->rGiven) {
        LTRAreport(ERR_WARNING, "%s: lossy line series resistance not given, assumed zero", name);
        model->r = 0;
    }
    // Zero itself means "not set" for the two compaction tolerances, so an explicit 0 also takes
    // the circuit's reltol or abstol.
    if (model->compactrel == 0)
        model->compactrel = circuit->reltol;
    if (model->compactabs == 0)
        model->compactabs = circuit->abstol;
    // Any value other than the three known methods counts as no choice; the circuit's option flags
    // then decide between linear and quadratic.
    if (model->interpolation != LTRA_LINEAR && model->interpolation != LTRA_QUADRATIC &&
        model->interpolation != LTRA_MIXED) {
        if (circuit->optionFlags & OPTION_TRYTOCOMPACT) {
            model->interpolation = LTRA_LINEAR;
            LTRAreport(ERR_WARNING, "%s: using linear interpolation because trytocompact option specified", name);
        } else {
            model->interpolation = LTRA_QUADRATIC;
        }
    }
    // Leaves exactly two possible values: whatever is not LTRA_NO_STEP_LIMIT becomes
    // LTRA_STEP_LIMIT.
    if (model->stepLimit != LTRA_NO_STEP_LIMIT)
        model->stepLimit = LTRA_STEP_LIMIT;
    model->controlMode = LTRA_NO_CONTROL;
    if (!model->gGiven)
        model->g = 0;
    if (!model->lGiven) {
        LTRAreport(ERR_WARNING, "%s: lossy line series inductance not given, assumed zero", name);
        model->l = 0;
    }
    if (!model->cGiven) {
        LTRAreport(ERR_FATAL, "%s: lossy line parallel capacitance not given, assumed zero", name);
        model->c = 0;
    }
    // The length has no default, as the delay and the RC product are both computed from it.
    if (!model->lenGiven) {
        LTRAreport(ERR_FATAL, "%s: lossy line length must be given", name);
        return ERR_NO_PARAM;
    }
    // Must follow the defaults above, since the classification reads r, l, g and c directly and
    // not their given flags. A type of 0 becomes ERR_NO_PARAM.
    model->lineType = LTRAclassify(model);
    return model->lineType ? ERR_OK : ERR_NO_PARAM;
}

// Looks up the matrix elements that couple the four terminals with the two branch currents. br1
// and br2 must already hold their equation numbers, because they serve as rows and columns here.
ErrorCode LTRAgetElements(SparseMatrix* matrix, LtraInstance* here)
{
    int pos1 = here->header.terminalNodes[0];
    int neg1 = here->header.terminalNodes[1];
    int pos2 = here->header.terminalNodes[2];
    int neg2 = here->header.terminalNodes[3];
    int br1 = here->br1;
    int br2 = here->br2;
    // Pairs the address of an element pointer in the instance with its matrix position, so that
    // one loop can fill them all.
    struct Entry {
        SparseElement** element;
        int row;
        int column;
    };
    const Entry entries[] = {
        { &here->br1pos1, br1, pos1 }, { &here->br1neg1, br1, neg1 }, { &here->br1pos2, br1, pos2 },
        { &here->br1neg2, br1, neg2 }, { &here->br1br1, br1, br1 },   { &here->br1br2, br1, br2 },
        { &here->br2pos1, br2, pos1 }, { &here->br2neg1, br2, neg1 }, { &here->br2pos2, br2, pos2 },
        { &here->br2neg2, br2, neg2 }, { &here->br2br1, br2, br1 },   { &here->br2br2, br2, br2 },
        { &here->pos1br1, pos1, br1 }, { &here->neg1br1, neg1, br1 }, { &here->pos2br2, pos2, br2 },
        { &here->neg2br2, neg2, br2 }, { &here->pos1pos1, pos1, pos1 }, { &here->neg1neg1, neg1, neg1 },
        { &here->pos2pos2, pos2, pos2 }, { &here->neg2neg2, neg2, neg2 },
    };
    // Guards the table against a dropped or doubled row: six entries for each branch equation,
    // four for the branch columns of the terminals and four terminal diagonals.
    static_assert(sizeof(entries) / sizeof(entries[0]) == 20);
    for (const Entry& entry : entries) {
        // A null element ends the lookup at once; the pointers stored before it stay set.
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

ErrorCode LTRAmakeUnknown(CircuitRecord* circuit, LtraInstance* here, int* equation, const char* suffix)
{
    return ELTmakeNodeUnknown(circuit, here->header.instanceName, equation, suffix);
}

// The RLC type's safe step: the span after td over which h2 is still a
// straight line within the compaction tolerances.
double LTRAsafeStep(const LtraModel* model)
{
    double td = model->td;
    auto h2 = [&](double x) { return LTRArlcResponse2(x, td, model->alpha, model->beta); };
    double xsmall = td;
    // The search starts with a span of 9 * td and tests the end points and the middle, at td, 5.5
    // * td and 10 * td.
    double xbig = td + 9 * td;
    double xmid = (xbig + xsmall) / 2;
    for (int tries = 0; tries < 50; tries++) {
        if (LTRAstraightTest(xbig, h2(xbig), xmid, h2(xmid), xsmall, h2(xsmall), model->compactrel,
                             model->compactabs))
            break;
        // Pulling the far end in to the middle halves the span. With td = 1 ns, a failed first
        // test moves xbig from 10 ns to 5.5 ns and xmid to 3.25 ns; if that passes, the result is
        // 4.5 ns.
        xbig = xmid;
        xmid = (xbig + xsmall) / 2;
    }
    return xbig - td;
}

} // namespace

// Each model gets its defaults and type before its instances are touched, so a refused model
// creates no branch unknowns. The state counter is left unnamed because the line reserves no
// states here.
ErrorCode LTRAprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitModels<LtraModel>(head, [&](LtraModel* model) -> ErrorCode {
        if (ErrorCode error = LTRAmodelDefaults(model, circuit))
            return error;
        return DEVvisitAllOf<LtraModel, LtraInstance>(model, [&](LtraModel*, LtraInstance* here) -> ErrorCode {
            if (ErrorCode error = LTRAmakeUnknown(circuit, here, &here->br1, "i1"))
                return error;
            if (ErrorCode error = LTRAmakeUnknown(circuit, here, &here->br2, "i2"))
                return error;
            // Comes after both unknowns exist, since their numbers address the matrix.
            return LTRAgetElements(matrix, here);
        });
    });
}

ErrorCode LTRAunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<ModelHeader, LtraInstance>(head, [&](ModelHeader*, LtraInstance* here) -> ErrorCode {
        for (int* equation : { &here->br1, &here->br2 }) {
            // A zero number means there is no unknown to remove. Resetting it to zero afterwards
            // keeps a second call from removing the same equation again.
            if (*equation) {
                CKTremoveNodeNum(circuit, *equation);
                *equation = 0;
            }
        }
        return ERR_OK;
    });
}

// Relies on the line type and the defaults set by LTRAprepare, and derives the constants each type
// needs. It also drops stored data that belongs to the earlier values.
ErrorCode LTRAtemp(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitModels<LtraModel>(head, [&](LtraModel* model) -> ErrorCode {
        switch (model->lineType) {
        case LTRA_TYPE_RLC:
            model->z0 = std::sqrt(model->l / model->c);
            model->y0 = 1 / model->z0;
            // For example l = 2.5e-7, c = 1e-10 and len = 2 give z0 = 50 and td = 5e-9 * 2 = 10
            // ns.
            model->td = std::sqrt(model->l * model->c) * model->len;
            model->alpha = model->beta = 0.5 * model->r / model->l;
            // With the same line and r = 5, alpha is 1e7, alpha * td is 0.1 and the attenuation
            // about 0.905; h2Total then becomes about 0.095 and h3Total about -0.905.
            model->attenuation = std::exp(-model->alpha * model->td);
            if (model->alpha > 0) {
                model->h1Total = -1;
                model->h2Total = 1 - model->attenuation;
                model->h3Total = -model->attenuation;
            } else if (model->alpha == 0) {
                model->h1Total = model->h2Total = model->h3Total = 0;
            }
            LTRAdiscardCoefficients(model);
            // The search reads td, alpha and beta, so it has to follow their assignment. With
            // truncdontcut set, safeStep is left untouched.
            if (!model->truncdontcut)
                model->safeStep = LTRAsafeStep(model);
            break;
        case LTRA_TYPE_RC:
            LTRAdiscardCoefficients(model);
            model->cOverR = model->c / model->r;
            // The length enters squared: r = 1000, c = 1e-12 and len = 2 give 4e-9. Dividing by r
            // above is possible because the RC type requires a non-zero r.
            model->rcLenSquared = model->r * model->c * model->len * model->len;
            model->h1Total = 0;
            model->h2Total = 1;
            model->h3Total = 0;
            break;
        case LTRA_TYPE_RG: break;
        case LTRA_TYPE_LC:
            model->z0 = std::sqrt(model->l / model->c);
            model->y0 = 1 / model->z0;
            model->td = std::sqrt(model->l * model->c) * model->len;
            // Without series resistance the wave arrives undamped.
            model->attenuation = 1;
            break;
        // Reached when no valid type was set, such as the 0 of a refused classification.
        default: return ERR_NO_PARAM;
        }
        // Past port values were recorded with the former line constants, so the histories of the
        // instances go as well, whatever the type.
        return DEVvisitOwnedOf<LtraModel, LtraInstance>(
            model, [](LtraModel*, LtraInstance* here) { LTRAdiscardHistories(here); });
    });
}

ErrorCode LTRAfreeAll(ModelHeader** head)
{
    // The coefficient arrays and histories are the memory a line owns.
    DEVvisitModels<LtraModel>(*head, [](LtraModel* model) {
        LTRAdiscardCoefficients(model);
        return DEVvisitAllOf<LtraModel, LtraInstance>(
            model, [](LtraModel*, LtraInstance* here) { LTRAdiscardHistories(here); });
    });
    // Has to come last: the arrays are reached through the model and instance records, which are
    // given up here.
    return MUTfreeAll(head);
}
