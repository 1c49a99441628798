// Preparing SOI3: the defaults of every model and instance, the choice of
// the channel-length-modulation form, 64 state slots for every instance
// this process owns, the internal drain and source nodes, the body and
// thermal nodes of a card without them, the self-heating network (up to
// four stage nodes, or the branch that holds the rise at 0) and the matrix
// elements of the loads. A later preparation (the pole-zero analysis)
// keeps the nodes made before; the unprepare removes them all.
#include "devices/soi/soi3/soi3_tables.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"

namespace {

using I = SOI3instance;
using M = SOI3model;

template <auto Field> void SOI3default(M* model, double value)
{
    if (!SOI3given<Field>(model))
        model->*Field = value;
}

void SOI3warn(const char* format, char* name)
{
    const char* names[] = { name };
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_WARNING, format, names);
}

// Steps 1 to 3: the defaults, then the channel-length-modulation form.
void SOI3modelDefaults(M* model)
{
    DEVapplyDefaults(SOI3modelTable, model);
    SOI3default<&M::type>(model, 1);
    SOI3default<&M::kp>(model, 2.0e-5);
    SOI3default<&M::gamma>(model, 0.0);
    SOI3default<&M::gammab>(model, 0.0);
    // A diode ideality of 0 is taken as 1.
    if (!SOI3given<&M::etad>(model) || model->etad == 0.0)
        model->etad = 1.0;
    if (!SOI3given<&M::etad1>(model) || model->etad1 == 0.0)
        model->etad1 = 1.0;
    if (model->lx != 0.0 && model->lambda != 0.0) {
        SOI3warn("%s: Non-zero values for BOTH LAMBDA and LX. \nDefaulting to simple LAMBDA model", model->header.modelName);
        model->useLambda = 1;
    }
    const bool lxForm = SOI3given<&M::lx>(model) && model->lx != 0.0 && !SOI3given<&M::lambda>(model) &&
        model->vp != 0.0 && model->mexp > 0.0;
    model->useLambda = lxForm ? 0 : 1;
}

// Step 4.1 and 4.2; also the geometry of the thermal area (the
// temperature pass gives l and w the same defaults).
void SOI3instanceDefaults(const CircuitRecord* circuit, I* here)
{
    if (!SOI3given<&I::icvbs>(here))
        here->icvbs = 0.0;
    if (!SOI3given<&I::icvds>(here))
        here->icvds = 0.0;
    if (!SOI3given<&I::icvgfs>(here))
        here->icvgfs = 0.0;
    if (!SOI3given<&I::icvgbs>(here))
        here->icvgbs = 0.0;
    if (!SOI3given<&I::nrd>(here) || here->nrd == 0.0)
        here->nrd = 1.0;
    if (!SOI3given<&I::nrs>(here) || here->nrs == 0.0)
        here->nrs = 1.0;
    if (!SOI3given<&I::m>(here))
        here->m = 1.0;
    if (!SOI3given<&I::l>(here))
        here->l = circuit->defl;
    if (!SOI3given<&I::w>(here))
        here->w = circuit->defw;
    here->iiNormal = here->iiReverse = 0.0;
    here->iiDvbs = here->iiDvgfs = here->iiDvgbs = here->iiDvds = here->iiDT = 0.0;
}

// Steps 4.4 and 4.5: the internal node behind a series resistance, made
// once and kept; without one the prime is the terminal's node.
ErrorCode SOI3seriesNode(CircuitRecord* circuit, I* here, int* prime, int terminal, bool resistance, const char* suffix)
{
    if (!resistance) {
        *prime = terminal;
        return ERR_OK;
    }
    if (*prime == terminal)
        *prime = 0;
    return DEVinternalNode(circuit, prime, here->header.instanceName, suffix, terminal);
}

// A terminal the card did not give (-1) becomes an internal node of the
// instance, made once.
ErrorCode SOI3ownNode(CircuitRecord* circuit, I* here, int terminal, int* made, const char* suffix, int* node)
{
    if (terminal >= 0) {
        *node = terminal;
        return ERR_OK;
    }
    if (ErrorCode error = DEVinternalNode(circuit, made, here->header.instanceName, suffix, 0, false))
        return error;
    *node = *made;
    return ERR_OK;
}

// Steps 4.6 and 4.7.
void SOI3thermalValues(const M* model, I* here)
{
    const double area = (2.0e-6 * model->fmin + here->w) * (4.0e-6 * model->fmin + here->l);
    if (!SOI3given<&I::rt>(here)) {
        if (SOI3given<&M::rta>(model))
            here->rt = model->rta / area;
        else
            here->rt = model->kox == 0.0 ? 0.0 : model->tob / (model->kox * area);
    }
    if (!SOI3given<&I::ct>(here)) {
        if (SOI3given<&M::cta>(model))
            here->ct = model->cta * area;
        else
            here->ct = model->dsi * model->shsi * area * model->tb;
    }
    if (!SOI3given<&I::rt1>(here))
        here->rt1 = 0.0;
    if (!SOI3given<&I::rt2>(here))
        here->rt2 = 0.0;
    if (!SOI3given<&I::rt3>(here))
        here->rt3 = 0.0;
    if (!SOI3given<&I::rt4>(here))
        here->rt4 = 0.0;
    if (!SOI3given<&I::ct1>(here))
        here->ct1 = 0.0;
    if (!SOI3given<&I::ct2>(here))
        here->ct2 = 0.0;
    if (!SOI3given<&I::ct3>(here))
        here->ct3 = 0.0;
    if (!SOI3given<&I::ct4>(here))
        here->ct4 = 0.0;
    const double stages[SOI3_MAX_STAGES] = { here->rt, here->rt1, here->rt2, here->rt3, here->rt4 };
    int n = 0;
    while (n < SOI3_MAX_STAGES && stages[n] != 0.0)
        n++;
    here->thermalStageCount = n;
}

// Step 4.8: the branch without a thermal resistance, else the stage nodes
// the stage count needs.
ErrorCode SOI3thermalNodes(CircuitRecord* circuit, I* here)
{
    if (here->rt == 0.0) {
        if (here->branch != 0)
            return ERR_OK;
        NodeRecord* node = nullptr;
        if (ErrorCode error = CKTaddBranchUnknown(circuit, &node, here->header.instanceName, "branch"))
            return error;
        here->branch = node->equation;
        return ERR_OK;
    }
    static const char* const suffixes[4] = { "tout1", "tout2", "tout3", "tout4" };
    for (int k = 0; k < 4; k++) {
        if (here->thermalStageCount < k + 2) {
            here->tout[k] = 0;
            continue;
        }
        if (ErrorCode error = DEVinternalNode(circuit, &here->tout[k], here->header.instanceName, suffixes[k], 0, false))
            return error;
    }
    return ERR_OK;
}

// Step 4.9: the elements in SOI3element order; those of the network the
// instance does not have stay null.
ErrorCode SOI3getElements(SparseMatrix* matrix, I* here)
{
    const int* t = here->header.terminalNodes;
    const int d = t[SOI3_DRAIN_TERMINAL];
    const int gf = t[SOI3_FRONT_GATE_TERMINAL];
    const int s = t[SOI3_SOURCE_TERMINAL];
    const int gb = t[SOI3_BACK_GATE_TERMINAL];
    const int b = here->bNode;
    const int tn = here->tNode;
    const int dp = here->dNodePrime;
    const int sp = here->sNodePrime;
    const int* o = here->tout;
    const int br = here->branch;
    // Columns: row node, column node, in SOI3element order.
    const int positions[SOI3_ELEMENT_COUNT][2] = {
        { d, d }, { d, dp }, { dp, d }, { s, s }, { s, sp }, { sp, s },
        { gf, gf }, { gf, gb }, { gf, dp }, { gf, sp }, { gf, b },
        { gb, gf }, { gb, gb }, { gb, dp }, { gb, sp }, { gb, b },
        { b, gf }, { b, gb }, { b, dp }, { b, sp }, { b, b },
        { dp, gf }, { dp, gb }, { dp, dp }, { dp, sp }, { dp, b },
        { sp, gf }, { sp, gb }, { sp, dp }, { sp, sp }, { sp, b },
        { tn, tn },
        { tn, o[0] }, { o[0], tn }, { o[0], o[0] },
        { o[0], o[1] }, { o[1], o[0] }, { o[1], o[1] },
        { o[1], o[2] }, { o[2], o[1] }, { o[2], o[2] },
        { o[2], o[3] }, { o[3], o[2] }, { o[3], o[3] },
        { tn, gf }, { tn, gb }, { tn, dp }, { tn, sp }, { tn, b },
        { gf, tn }, { gb, tn }, { dp, tn }, { sp, tn }, { b, tn },
        { tn, br }, { br, tn },
    };
    const int n = here->thermalStageCount;
    for (int k = 0; k < SOI3_ELEMENT_COUNT; k++) {
        bool wanted = true;
        if (k >= SOI3_T_T && k <= SOI3_B_T) {
            wanted = n > 0;
            if (k >= SOI3_T_T1 && k <= SOI3_T4_T4)
                wanted = n > 1 + (k - SOI3_T_T1) / 3;
        } else if (k == SOI3_T_BR || k == SOI3_BR_T) {
            wanted = n == 0;
        }
        here->elements[k] = nullptr;
        if (!wanted)
            continue;
        here->elements[k] = sparse_element_at(matrix, positions[k][0], positions[k][1]);
        if (!here->elements[k])
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

ErrorCode SOI3prepareInstance(SparseMatrix* matrix, M* model, I* here, CircuitRecord* circuit, int* stateCount)
{
    SOI3instanceDefaults(circuit, here);
    if (here->header.owner == processOwnerId) {
        here->header.stateBase = *stateCount;
        *stateCount += SOI3_STATE_COUNT;
    }
    const int* t = here->header.terminalNodes;
    const bool drainResistance = model->rd != 0.0 || (model->rsh != 0.0 && here->nrd != 0.0) || model->rdw != 0.0;
    const bool sourceResistance = model->rs != 0.0 || (model->rsh != 0.0 && here->nrs != 0.0) || model->rsw != 0.0;
    if (ErrorCode error = SOI3seriesNode(circuit, here, &here->dNodePrime, t[SOI3_DRAIN_TERMINAL], drainResistance, "drain"))
        return error;
    if (ErrorCode error = SOI3seriesNode(circuit, here, &here->sNodePrime, t[SOI3_SOURCE_TERMINAL], sourceResistance, "source"))
        return error;
    if (ErrorCode error = SOI3ownNode(circuit, here, t[SOI3_BODY_TERMINAL], &here->bodyNodeMade, "body", &here->bNode))
        return error;
    if (ErrorCode error =
            SOI3ownNode(circuit, here, t[SOI3_THERMAL_TERMINAL], &here->thermalNodeMade, "thermal", &here->tNode))
        return error;
    SOI3thermalValues(model, here);
    if (ErrorCode error = SOI3thermalNodes(circuit, here))
        return error;
    return SOI3getElements(matrix, here);
}

// Removes the node of that number when there is one, and clears it.
void SOI3removeNode(CircuitRecord* circuit, int* node)
{
    if (*node != 0)
        CKTremoveNodeNum(circuit, *node);
    *node = 0;
}

} // namespace

ErrorCode SOI3prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    // Each model's defaults, then its instances, whatever their owner.
    return DEVvisitModels<M>(head, [&](M* model) -> ErrorCode {
        SOI3modelDefaults(model);
        return DEVvisitAllOf<M, I>(model, [&](M*, I* here) {
            return SOI3prepareInstance(matrix, model, here, circuit, stateCount);
        });
    });
}

ErrorCode SOI3unprepare(ModelHeader* head, CircuitRecord* circuit)
{
    DEVvisitAll<M, I>(head, [circuit](M*, I* here) {
        const int* t = here->header.terminalNodes;
        if (here->dNodePrime != t[SOI3_DRAIN_TERMINAL])
            SOI3removeNode(circuit, &here->dNodePrime);
        here->dNodePrime = 0;
        if (here->sNodePrime != t[SOI3_SOURCE_TERMINAL])
            SOI3removeNode(circuit, &here->sNodePrime);
        here->sNodePrime = 0;
        SOI3removeNode(circuit, &here->branch);
        for (int& node : here->tout)
            SOI3removeNode(circuit, &node);
        SOI3removeNode(circuit, &here->bodyNodeMade);
        SOI3removeNode(circuit, &here->thermalNodeMade);
    });
    return ERR_OK;
}
