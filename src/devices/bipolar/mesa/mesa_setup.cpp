// Setting a MESA device up and taking it down: model and instance
// defaults, twenty state slots, the internal nodes behind the five series
// resistances and the 28 matrix elements; unprepare removes the nodes.
#include "devices/bipolar/mesa/mesa_defs.h"

#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"

#include <cfloat>
#include <cstdio>
#include <iterator>

namespace {

// 1. The type, 2. the defaults (lambdahf waits for the temperature pass),
// 3. the reported series conductances, 4. vcrit.
void MESAprepareModel(MesaModel* model, const CircuitRecord* circuit)
{
    if (model->channelType != 1) {
        std::fputs("Only nmf model type supported, set to nmf\n", stderr);
        model->channelType = 1;
    }
    DEVapplyDefaults(MESAmodelTable, model);
    if (!DEVgiven(model->given, MESA_TF_GIVEN))
        model->tf = circuit->temp;
    model->drainConductance = model->rd != 0.0 ? 1.0 / model->rd : DBL_MAX;
    model->sourceConductance = model->rs != 0.0 ? 1.0 / model->rs : DBL_MAX;
    model->vcrit = 0.0;
}

void MESAprepareOwned(MesaInstance* here, const CircuitRecord* circuit, int* stateCount)
{
    DEVapplyDefaults(MESAinstanceTable, here);
    if (!DEVgiven(here->given, MESA_TD_GIVEN))
        here->td = circuit->temp + here->dtemp;
    if (!DEVgiven(here->given, MESA_TS_GIVEN))
        here->ts = circuit->temp + here->dtemp;
    here->header.stateBase = *stateCount;
    *stateCount += MESA_STATE_COUNT;
}

// One internal node: made behind a non-zero resistance unless the instance
// holds it already, else the node it falls onto.
ErrorCode MESAnode(CircuitRecord* circuit, MesaInstance* here, double resistance, int* node, int onto,
    const char* suffix, int terminal)
{
    if (resistance == 0.0) {
        *node = onto;
        return ERR_OK;
    }
    return DEVinternalNode(circuit, node, here->header.instanceName, suffix, here->header.terminalNodes[terminal]);
}

ErrorCode MESAprepareNodes(CircuitRecord* circuit, const MesaModel* model, MesaInstance* here)
{
    const int* t = here->header.terminalNodes;
    if (ErrorCode e = MESAnode(circuit, here, model->rs, &here->sourcePrimeNode, t[FET_SOURCE], "source", FET_SOURCE))
        return e;
    if (ErrorCode e = MESAnode(circuit, here, model->rd, &here->drainPrimeNode, t[FET_DRAIN], "drain", FET_DRAIN))
        return e;
    if (ErrorCode e = MESAnode(circuit, here, model->rg, &here->gatePrimeNode, t[FET_GATE], "gate", FET_GATE))
        return e;
    if (ErrorCode e = MESAnode(circuit, here, model->ri, &here->sourcePrmPrmNode, here->sourcePrimeNode, "gs",
            FET_SOURCE))
        return e;
    return MESAnode(circuit, here, model->rf, &here->drainPrmPrmNode, here->drainPrimeNode, "gd", FET_DRAIN);
}

ErrorCode MESAprepareElements(SparseMatrix* matrix, MesaInstance* here)
{
    const int* t = here->header.terminalNodes;
    const int d = t[FET_DRAIN], g = t[FET_GATE], s = t[FET_SOURCE];
    const int dp = here->drainPrimeNode, gp = here->gatePrimeNode, sp = here->sourcePrimeNode;
    const int spp = here->sourcePrmPrmNode, dpp = here->drainPrmPrmNode;
    MesaElements& e = here->e;
    // Columns: element, row, column; in the order of MesaElements.
    const struct {
        SparseElement** element;
        int row;
        int column;
    } entries[] = {
        { &e.drainDrain, d, d },
        { &e.drainPrimeDrainPrime, dp, dp },
        { &e.drainPrmPrmDrainPrmPrm, dpp, dpp },
        { &e.gateGate, g, g },
        { &e.gatePrimeGatePrime, gp, gp },
        { &e.sourceSource, s, s },
        { &e.sourcePrimeSourcePrime, sp, sp },
        { &e.sourcePrmPrmSourcePrmPrm, spp, spp },
        { &e.drainDrainPrime, d, dp },
        { &e.drainPrimeDrain, dp, d },
        { &e.gatePrimeDrainPrime, gp, dp },
        { &e.drainPrimeGatePrime, dp, gp },
        { &e.gatePrimeSourcePrime, gp, sp },
        { &e.sourcePrimeGatePrime, sp, gp },
        { &e.sourceSourcePrime, s, sp },
        { &e.sourcePrimeSource, sp, s },
        { &e.drainPrimeSourcePrime, dp, sp },
        { &e.sourcePrimeDrainPrime, sp, dp },
        { &e.gatePrimeGate, gp, g },
        { &e.gateGatePrime, g, gp },
        { &e.sourcePrmPrmSourcePrime, spp, sp },
        { &e.sourcePrimeSourcePrmPrm, sp, spp },
        { &e.sourcePrmPrmGatePrime, spp, gp },
        { &e.gatePrimeSourcePrmPrm, gp, spp },
        { &e.drainPrmPrmDrainPrime, dpp, dp },
        { &e.drainPrimeDrainPrmPrm, dp, dpp },
        { &e.drainPrmPrmGatePrime, dpp, gp },
        { &e.gatePrimeDrainPrmPrm, gp, dpp },
    };
    static_assert(std::size(entries) == 28);
    for (const auto& entry : entries) {
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

// Removes an internal node that is not the terminal it stands for.
void MESAremoveNode(CircuitRecord* circuit, int* node, int terminal)
{
    if (*node != 0 && *node != terminal) {
        CKTremoveNodeNum(circuit, *node);
        *node = 0;
    }
}

} // namespace

ErrorCode MESAprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<MesaModel>(head, [circuit](MesaModel* model) { MESAprepareModel(model, circuit); });
    return DEVvisitAll<MesaModel, MesaInstance>(head, [&](MesaModel* model, MesaInstance* here) -> ErrorCode {
        if (here->header.owner == processOwnerId)
            MESAprepareOwned(here, circuit, stateCount);
        if (ErrorCode error = MESAprepareNodes(circuit, model, here))
            return error;
        return MESAprepareElements(matrix, here);
    });
}

// The doubly primed nodes are compared with the primed fields as they
// stand after the first removals (a node that fell onto s' or d' is
// removed with it; a second removal changes nothing).
ErrorCode MESAunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<MesaModel, MesaInstance>(head, [circuit](MesaModel*, MesaInstance* here) {
        const int* t = here->header.terminalNodes;
        MESAremoveNode(circuit, &here->drainPrimeNode, t[FET_DRAIN]);
        MESAremoveNode(circuit, &here->sourcePrimeNode, t[FET_SOURCE]);
        MESAremoveNode(circuit, &here->gatePrimeNode, t[FET_GATE]);
        MESAremoveNode(circuit, &here->sourcePrmPrmNode, here->sourcePrimeNode);
        MESAremoveNode(circuit, &here->drainPrmPrmNode, here->drainPrimeNode);
    });
}
