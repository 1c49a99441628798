// Preparing BSIM3: the defaults of every model and instance, the oxide,
// overlap and fringe capacitances, 17 state slots for every instance this
// process owns, the internal drain, source and charge nodes, the 31 matrix
// elements, the thread count of the parallel load and the one array of all
// BSIM3 instances over which that load runs. A second preparation (the
// pole-zero analysis) keeps the internal nodes and takes the elements of
// its new matrix.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "circuit/util/memory.h"
#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"
#include "frontend/vars/variables.h"

#include <cmath>
#include <cstdio>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

char BSIM3defaultVersion[] = "3.3.0";

bool BSIM3given(const BSIM3model* model, int bit)
{
    return DEVgiven(model->given, bit);
}

void BSIM3copyUnlessGiven(BSIM3model* model, double* field, int bit, double value)
{
    if (!BSIM3given(model, bit))
        *field = value;
}

// Steps 1 and 2: the selectors and the channel type, the version, the
// oxide thickness and its capacitance (from tox whether given or not).
void BSIM3selectorsAndOxide(BSIM3model* model)
{
    if (!BSIM3given(model, BSIM3_TYPE_GIVEN))
        model->type = 1;
    if (BSIM3given(model, BSIM3_ACNQSMOD_GIVEN) && model->acnqsMod != 0 && model->acnqsMod != 1) {
        model->acnqsMod = 0;
        std::printf("Warning: acnqsMod has been set to its default value: 0.\n");
    }
    // Out of range, the evaluation uses the defaults; the asked value stays.
    model->capModUsed = model->capMod >= 0 && model->capMod <= 3 ? model->capMod : 3;
    model->noiModUsed = model->noiMod >= 1 && model->noiMod <= 6 ? model->noiMod : 1;
    if (!BSIM3given(model, BSIM3_VERSION_GIVEN))
        model->version = BSIM3defaultVersion;
    model->cox = BSIM3_EPSOX / model->tox;
    BSIM3copyUnlessGiven(model, &model->toxm, BSIM3_TOXM_GIVEN, model->tox);
}

// Steps 3 and 4: the defaults that follow another parameter, the channel
// type or the mobility model (the constant ones are the table's).
void BSIM3dependentDefaults(BSIM3model* model, const CircuitRecord* circuit)
{
    const bool nChannel = model->type == 1;
    const bool mobMod3 = model->mobMod == 3;
    BSIM3copyUnlessGiven(model, &model->dsub, BSIM3_DSUB_GIVEN, model->drout);
    BSIM3copyUnlessGiven(model, &model->vth0, BSIM3_VTH0_GIVEN, nChannel ? 0.7 : -0.7);
    BSIM3copyUnlessGiven(model, &model->uc, BSIM3_UC_GIVEN, mobMod3 ? -0.0465 : -4.65e-11);
    BSIM3copyUnlessGiven(model, &model->uc1, BSIM3_UC1_GIVEN, mobMod3 ? -0.056 : -5.6e-11);
    BSIM3copyUnlessGiven(model, &model->u0, BSIM3_U0_GIVEN, nChannel ? 0.067 : 0.025);
    BSIM3copyUnlessGiven(model, &model->tnom, BSIM3_TNOM_GIVEN, circuit->tnom);
    BSIM3copyUnlessGiven(model, &model->llc, BSIM3_LLC_GIVEN, model->ll);
    BSIM3copyUnlessGiven(model, &model->lwc, BSIM3_LWC_GIVEN, model->lw);
    BSIM3copyUnlessGiven(model, &model->lwlc, BSIM3_LWLC_GIVEN, model->lwl);
    BSIM3copyUnlessGiven(model, &model->wlc, BSIM3_WLC_GIVEN, model->wl);
    BSIM3copyUnlessGiven(model, &model->wwc, BSIM3_WWC_GIVEN, model->ww);
    BSIM3copyUnlessGiven(model, &model->wwlc, BSIM3_WWLC_GIVEN, model->wwl);
    BSIM3copyUnlessGiven(model, &model->dwc, BSIM3_DWC_GIVEN, model->wint);
    BSIM3copyUnlessGiven(model, &model->dlc, BSIM3_DLC_GIVEN, model->lint);
}

// Steps 5 to 7: fringe and overlap capacitances. The overlap test is on
// the given flag of dlc: a dlc copied from lint does not count.
void BSIM3overlapCapacitances(BSIM3model* model)
{
    // 2 EPSOX / pi
    BSIM3copyUnlessGiven(model, &model->cf, BSIM3_CF_GIVEN, 2.1983327441279408e-11 * std::log(1.0 + 4e-7 / model->tox));
    const bool fromDlc = BSIM3given(model, BSIM3_DLC_GIVEN) && model->dlc > 0.0;
    if (!BSIM3given(model, BSIM3_CGDO_GIVEN))
        model->cgdo = fromDlc ? model->dlc * model->cox - model->cgdl : 0.6 * model->xj * model->cox;
    if (!BSIM3given(model, BSIM3_CGSO_GIVEN))
        model->cgso = fromDlc ? model->dlc * model->cox - model->cgsl : 0.6 * model->xj * model->cox;
    BSIM3copyUnlessGiven(model, &model->cgbo, BSIM3_CGBO_GIVEN, 2.0 * model->dwc * model->cox);
}

// Step 8: the junction side walls follow the plain ones; the noise
// defaults follow the channel type.
void BSIM3junctionAndNoiseDefaults(BSIM3model* model)
{
    const bool nChannel = model->type == 1;
    BSIM3copyUnlessGiven(model, &model->cjswg, BSIM3_CJSWG_GIVEN, model->cjsw);
    BSIM3copyUnlessGiven(model, &model->pbswg, BSIM3_PBSWG_GIVEN, model->pbsw);
    BSIM3copyUnlessGiven(model, &model->mjswg, BSIM3_MJSWG_GIVEN, model->mjsw);
    BSIM3copyUnlessGiven(model, &model->noia, BSIM3_NOIA_GIVEN, nChannel ? 1.0e20 : 9.9e18);
    BSIM3copyUnlessGiven(model, &model->noib, BSIM3_NOIB_GIVEN, nChannel ? 5.0e4 : 2.4e3);
    BSIM3copyUnlessGiven(model, &model->noic, BSIM3_NOIC_GIVEN, nChannel ? -1.4e-12 : 1.4e-12);
}

void BSIM3modelDefaults(BSIM3model* model, const CircuitRecord* circuit)
{
    DEVapplyDefaults(BSIM3modelTable, model);
    BSIM3selectorsAndOxide(model);
    BSIM3dependentDefaults(model, circuit);
    BSIM3overlapCapacitances(model);
    BSIM3junctionAndNoiseDefaults(model);
}

// Step 10: the instance defaults; an acnqsmod other than 0 or 1 takes the
// model's.
void BSIM3instanceDefaults(const BSIM3model* model, BSIM3instance* here)
{
    DEVapplyDefaults(BSIM3instanceTable, here);
    if (!DEVgiven(here->given, BSIM3_INST_ICVBS_GIVEN))
        here->icVBS = 0.0;
    if (!DEVgiven(here->given, BSIM3_INST_ICVDS_GIVEN))
        here->icVDS = 0.0;
    if (!DEVgiven(here->given, BSIM3_INST_ICVGS_GIVEN))
        here->icVGS = 0.0;
    if (!DEVgiven(here->given, BSIM3_INST_ACNQSMOD_GIVEN)) {
        here->acnqsMod = model->acnqsMod;
    } else if (here->acnqsMod != 0 && here->acnqsMod != 1) {
        here->acnqsMod = model->acnqsMod;
        std::printf("Warning: acnqsMod has been set to its global value %d.\n", model->acnqsMod);
    }
}

// Steps 11 and 12: the internal node behind a series resistance. A node
// equal to its terminal's (none made before) counts as none, so that a
// resistance that became positive since gets its node.
ErrorCode BSIM3seriesNode(CircuitRecord* circuit, BSIM3instance* here, int* internal, int terminal, double squares,
    double rsh, const char* suffix)
{
    if (rsh > 0.0 && squares > 0.0) {
        if (*internal == terminal)
            *internal = 0;
        return DEVinternalNode(circuit, internal, here->head.header.instanceName, suffix, terminal);
    }
    *internal = terminal;
    return ERR_OK;
}

// Steps 11 to 13.
ErrorCode BSIM3internalNodes(const BSIM3model* model, BSIM3instance* here, CircuitRecord* circuit)
{
    const int* t = here->head.header.terminalNodes;
    if (ErrorCode error = BSIM3seriesNode(circuit, here, &here->head.drainPrimeNode, t[MOS_DRAIN_TERMINAL],
            here->nrd, model->rsh, "drain"))
        return error;
    if (ErrorCode error = BSIM3seriesNode(circuit, here, &here->head.sourcePrimeNode, t[MOS_SOURCE_TERMINAL],
            here->nrs, model->rsh, "source"))
        return error;
    if (here->nqsMod == 0) {
        here->chargeNode = 0;
        return ERR_OK;
    }
    return DEVinternalNode(circuit, &here->chargeNode, here->head.header.instanceName, "charge", 0, false);
}

// Step 14: without a charge node the nine charge elements are the trash
// element (row or column 0).
ErrorCode BSIM3getElements(SparseMatrix* matrix, BSIM3instance* here)
{
    const int* t = here->head.header.terminalNodes;
    const int d = t[MOS_DRAIN_TERMINAL];
    const int g = t[MOS_GATE_TERMINAL];
    const int s = t[MOS_SOURCE_TERMINAL];
    const int b = t[MOS_BULK_TERMINAL];
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    const int q = here->chargeNode;
    // Columns: row node, column node; in the order of the element enum.
    const int positions[BSIM3_ELEMENT_COUNT][2] = {
        { d, d }, { g, g }, { s, s }, { b, b }, { dp, dp }, { sp, sp }, { d, dp }, { g, b }, { g, dp }, { g, sp },
        { s, sp }, { b, dp }, { b, sp }, { dp, sp }, { dp, d }, { b, g }, { dp, g }, { sp, g }, { sp, s }, { dp, b },
        { sp, b }, { sp, dp }, { q, q }, { q, dp }, { q, g }, { q, sp }, { q, b }, { dp, q }, { g, q }, { sp, q },
        { b, q },
    };
    for (int k = 0; k < BSIM3_ELEMENT_COUNT; k++) {
        if (!(here->elements[k] = sparse_element_at(matrix, positions[k][0], positions[k][1])))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

ErrorCode BSIM3prepareInstance(
    SparseMatrix* matrix, BSIM3model* model, BSIM3instance* here, CircuitRecord* circuit, int* stateCount)
{
    if (here->head.header.owner == processOwnerId) {
        here->head.header.stateBase = *stateCount;
        *stateCount += BSIM3_STATE_COUNT;
    }
    BSIM3instanceDefaults(model, here);
    if (ErrorCode error = BSIM3internalNodes(model, here, circuit))
        return error;
    return BSIM3getElements(matrix, here);
}

// Step 15: the variable "num_threads" (2 when unset) sets the thread count
// of the parallel load; a count below 1 is printed but leaves the count.
void BSIM3threadCount()
{
    int32_t threads = 2;
    if (!cp_getvar("num_threads", CP_INT, &threads))
        threads = 2;
#ifdef _OPENMP
    if (threads >= 1)
        omp_set_num_threads(threads);
#endif
    if (threads == 1)
        std::printf("OpenMP: %d thread is requested in BSIM3\n", threads);
    else
        std::printf("OpenMP: %d threads are requested in BSIM3\n", threads);
}

// Step 16: every instance of every model, whatever its owner, model by
// model in list order; the array of the previous setup is released.
void BSIM3instanceArray(ModelHeader* head)
{
    BSIM3instance** previous = nullptr;
    DEVvisitModels<BSIM3model>(head, [&previous](BSIM3model* model) {
        if (!previous)
            previous = model->instanceArray;
    });
    mem_release(previous);
    int count = 0;
    DEVvisitAll<BSIM3model, BSIM3instance>(head, [&count](BSIM3model*, BSIM3instance*) { count++; });
    BSIM3instance** array = count > 0 ? mem_alloc_array<BSIM3instance*>(static_cast<std::size_t>(count)) : nullptr;
    int at = 0;
    DEVvisitAll<BSIM3model, BSIM3instance>(head, [&](BSIM3model*, BSIM3instance* here) { array[at++] = here; });
    DEVvisitModels<BSIM3model>(head, [&](BSIM3model* model) {
        model->instanceCount = count;
        model->instanceArray = array;
    });
}

} // namespace

ErrorCode BSIM3prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    if (!head)
        return ERR_OK;
    DEVvisitModels<BSIM3model>(head, [circuit](BSIM3model* model) { BSIM3modelDefaults(model, circuit); });
    if (ErrorCode error = DEVvisitAll<BSIM3model, BSIM3instance>(head,
            [&](BSIM3model* model, BSIM3instance* here) {
                return BSIM3prepareInstance(matrix, model, here, circuit, stateCount);
            }))
        return error;
    BSIM3threadCount();
    BSIM3instanceArray(head);
    return ERR_OK;
}
