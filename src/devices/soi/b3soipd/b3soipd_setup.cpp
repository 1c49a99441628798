// Preparing B3SOIPD: the defaults of every model and instance, 25 state
// slots for every instance this process owns, the internal drain and
// source nodes, the body connection and temperature node decided from the
// card's terminals, the debug nodes and the matrix elements of the loads.
// A later preparation (a second run, the pole-zero analysis) decides from
// the card's terminals again and reuses the nodes the first one made.
#include "devices/soi/b3soipd/b3soipd_tables.h"

#include "devices/soi/common/b3soi_shared.h"
#include "devices/soi/common/soi_constants.h"

#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"

#include <cmath>
#include <cstdio>

namespace {

using I = B3SOIPDinstance;
using M = B3SOIPDmodel;

template <auto Field> bool B3SOIPDgiven(const M* model)
{
    return DEVisGiven<B3SOIPDmodelTable, Field>(model);
}

template <auto Field> void B3SOIPDdefault(M* model, double value)
{
    if (!B3SOIPDgiven<Field>(model))
        model->*Field = value;
}

// Step 1: the constant defaults of the table, then those that follow
// another parameter, the channel type or mobmod, in their order.
void B3SOIPDmodelDefaults(M* model, const CircuitRecord* circuit)
{
    DEVapplyDefaults(B3SOIPDmodelTable, model);
    B3SOIPDdefault<&M::type>(model, 1);
    model->cox = SOI_EPSOX / model->tox;
    const bool n = model->type == 1;
    B3SOIPDdefault<&M::dsub>(model, model->drout);
    B3SOIPDdefault<&M::vth0>(model, n ? 0.7 : -0.7);
    B3SOIPDdefault<&M::uc>(model, model->mobmod == 3 ? -0.0465 : -4.65e-11);
    B3SOIPDdefault<&M::uc1>(model, model->mobmod == 3 ? -0.056 : -5.6e-11);
    B3SOIPDdefault<&M::u0>(model, n ? 0.067 : 0.025);
    B3SOIPDdefault<&M::xj>(model, model->tsi);
    B3SOIPDdefault<&M::xdif>(model, model->xbjt);
    B3SOIPDdefault<&M::tnom>(model, circuit->tnom);
    B3SOIPDdefault<&M::dwc>(model, model->wint);
    B3SOIPDdefault<&M::dlc>(model, model->lint);
    B3SOIPDdefault<&M::toxqm>(model, model->tox);
    // 2 epsox / pi ln(1 + 4e-7 / tox).
    B3SOIPDdefault<&M::cf>(model, 2.1983327441279408e-11 * std::log(1.0 + 4.0e-7 / model->tox));
    B3SOIPDdefault<&M::cgdo>(model, B3SOIoverlap<B3SOIPDmodelTable>(model, model->cgdl));
    B3SOIPDdefault<&M::cgso>(model, B3SOIoverlap<B3SOIPDmodelTable>(model, model->cgsl));
    B3SOIPDdefault<&M::noia>(model, n ? 1.0e20 : 9.9e18);
    B3SOIPDdefault<&M::noib>(model, n ? 5.0e4 : 2400.0);
    B3SOIPDdefault<&M::noic>(model, n ? -1.4e-12 : 1.4e-12);
    B3SOIsettleSelectors(model, true);
}

// Step 3: the instance defaults; rth0 and cth0 the model's.
void B3SOIPDinstanceDefaults(const M* model, I* here)
{
    DEVapplyDefaults(B3SOIPDinstanceTable, here);
    if (!DEVisGiven<B3SOIPDinstanceTable, &I::icVDS>(here))
        here->icVDS = 0.0;
    if (!DEVisGiven<B3SOIPDinstanceTable, &I::icVGS>(here))
        here->icVGS = 0.0;
    if (!DEVisGiven<B3SOIPDinstanceTable, &I::icVBS>(here))
        here->icVBS = 0.0;
    if (!DEVisGiven<B3SOIPDinstanceTable, &I::icVES>(here))
        here->icVES = 0.0;
    if (!DEVisGiven<B3SOIPDinstanceTable, &I::icVPS>(here))
        here->icVPS = 0.0;
    if (!DEVisGiven<B3SOIPDinstanceTable, &I::rth0>(here))
        here->rth0 = model->rth0;
    if (!DEVisGiven<B3SOIPDinstanceTable, &I::cth0>(here))
        here->cth0 = model->cth0;
}

// A body contact and a body given on the card need a body resistance.
void B3SOIPDbodyResistorWarning(M* model)
{
    if (model->rbody == 0.0 && model->rbsh == 0.0) {
        std::printf("\n      Warning: model parameter rbody=0!\n");
        model->rbody = 1.0;
    }
}

// Step 6: the body connection from the card's fifth to seventh terminals
// (-1 when not given); *temp becomes the card's temperature node, -1 when
// it gives none.
ErrorCode B3SOIPDbodyConnection(CircuitRecord* circuit, M* model, I* here, int* temp)
{
    const int* t = here->head.header.terminalNodes;
    const int p = t[B3SOIPD_CONTACT_TERMINAL];
    const int b = t[B3SOIPD_BODY_TERMINAL];
    const bool noBodyResistance = model->rbody == 0.0 && model->rbsh == 0.0;
    *temp = t[B3SOIPD_TEMP_TERMINAL];
    here->pNode = p;
    here->bNode = b;
    // The body node of a body contact: the contact itself without a body
    // resistance, else an internal body behind it.
    auto contactBody = [&]() -> ErrorCode {
        if (noBodyResistance) {
            here->bNode = here->pNode;
            here->bodyMode = B3SOIPD_BODY_TIED;
            return ERR_OK;
        }
        here->bodyMode = B3SOIPD_BODY_RESISTOR;
        return B3SOIownNode(circuit, &here->head, &here->bodyNodeMade, "Body", &here->bNode);
    };
    // The floating body.
    auto floatingBody = [&]() -> ErrorCode {
        here->pNode = 0;
        here->bodyMode = B3SOIPD_FLOATING_BODY;
        return B3SOIownNode(circuit, &here->head, &here->bodyNodeMade, "Body", &here->bNode);
    };
    if (p == -1)
        return floatingBody();
    if (!DEVisGiven<B3SOIPDinstanceTable, &I::tnodeout>(here)) {
        if (b == -1)
            return contactBody();
        here->bodyMode = B3SOIPD_BODY_RESISTOR;
        B3SOIPDbodyResistorWarning(model);
        return ERR_OK;
    }
    // The card's last node is the temperature node.
    if (b == -1) {
        *temp = p;
        return floatingBody();
    }
    if (*temp == -1) {
        *temp = b;
        return contactBody();
    }
    here->bodyMode = B3SOIPD_BODY_RESISTOR;
    B3SOIPDbodyResistorWarning(model);
    return ERR_OK;
}

// Step 7: the temperature node under self-heating, else ground.
ErrorCode B3SOIPDtemperatureNode(CircuitRecord* circuit, const M* model, I* here, int cardTemp)
{
    if (model->shmod != 1 || here->rth0 == 0.0) {
        here->tempNode = 0;
        return ERR_OK;
    }
    if (cardTemp != -1) {
        here->tempNode = cardTemp;
        return ERR_OK;
    }
    return B3SOIownNode(circuit, &here->head, &here->tempNodeMade, "Temp", &here->tempNode);
}

// Step 8.
ErrorCode B3SOIPDdebugNodes(CircuitRecord* circuit, I* here)
{
    for (int k = 0; k < B3SOIPD_DEBUG_NODES; k++) {
        if (ErrorCode error = DEVinternalNode(
                circuit, &here->debugNodes[k], here->head.header.instanceName, B3SOIPDdebugSuffixes[k], 0, false))
            return error;
    }
    return ERR_OK;
}

// Step 9: the elements of each group whose condition holds, in the
// B3SOIPDelement order; the others are null.
ErrorCode B3SOIPDgetElements(SparseMatrix* matrix, const M* model, I* here)
{
    const int* t = here->head.header.terminalNodes;
    const int d = t[MOS_DRAIN_TERMINAL];
    const int g = t[MOS_GATE_TERMINAL];
    const int s = t[MOS_SOURCE_TERMINAL];
    const int e = t[B3SOIPD_BACKGATE_TERMINAL];
    const int p = here->pNode;
    const int b = here->bNode;
    const int tn = here->tempNode;
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    // Columns: row node, column node, in B3SOIPDelement order.
    const int positions[B3SOIPD_DEBUG_FIRST][2] = {
        { tn, tn }, { tn, dp }, { tn, sp }, { tn, g }, { tn, b }, { g, tn }, { dp, tn }, { sp, tn }, { e, tn },
        { b, tn }, { p, tn },
        { b, p }, { p, b }, { p, p },
        { e, b }, { g, b }, { dp, b }, { sp, b }, { b, e }, { b, g }, { b, dp }, { b, sp }, { b, b }, { e, g },
        { e, dp }, { e, sp }, { g, e }, { dp, e }, { sp, e }, { e, e }, { g, g }, { g, dp }, { g, sp }, { dp, g },
        { dp, dp }, { dp, sp }, { dp, d }, { sp, g }, { sp, dp }, { sp, sp }, { sp, s }, { d, d }, { d, dp },
        { s, s }, { s, sp },
    };
    const bool selfHeat = model->shmod == 1 && here->rth0 != 0.0;
    const bool resistor = here->bodyMode == B3SOIPD_BODY_RESISTOR;
    auto take = [&](int k, int row, int column) {
        here->elements[k] = sparse_element_at(matrix, row, column);
        return here->elements[k] != nullptr;
    };
    for (SparseElement*& element : here->elements)
        element = nullptr;
    for (int k = 0; k < B3SOIPD_DEBUG_FIRST; k++) {
        const bool wanted = k <= B3SOIPD_B_T ? selfHeat
            : k == B3SOIPD_P_T               ? selfHeat && resistor
            : k <= B3SOIPD_P_P               ? resistor
                                             : true;
        if (wanted && !take(k, positions[k][0], positions[k][1]))
            return ERR_NO_MEMORY;
    }
    if (here->debug != 0) {
        for (int k = 0; k < B3SOIPD_DEBUG_NODES; k++) {
            const int node = here->debugNodes[k];
            if (!take(B3SOIPD_DEBUG_FIRST + k, node, node))
                return ERR_NO_MEMORY;
        }
    }
    return ERR_OK;
}

ErrorCode B3SOIPDprepareInstance(SparseMatrix* matrix, M* model, I* here, CircuitRecord* circuit, int* stateCount)
{
    if (here->head.header.owner == processOwnerId) {
        here->head.header.stateBase = *stateCount;
        *stateCount += B3SOIPD_STATE_COUNT;
    }
    B3SOIPDinstanceDefaults(model, here);
    const int* t = here->head.header.terminalNodes;
    if (ErrorCode error = B3SOIseriesNode(
            circuit, &here->head, &here->head.drainPrimeNode, t[MOS_DRAIN_TERMINAL], here->nrd, model->rsh, "drain"))
        return error;
    if (ErrorCode error = B3SOIseriesNode(
            circuit, &here->head, &here->head.sourcePrimeNode, t[MOS_SOURCE_TERMINAL], here->nrs, model->rsh, "source"))
        return error;
    model->cbox = SOI_EPSOX / model->tbox;
    int cardTemp = -1;
    if (ErrorCode error = B3SOIPDbodyConnection(circuit, model, here, &cardTemp))
        return error;
    if (ErrorCode error = B3SOIPDtemperatureNode(circuit, model, here, cardTemp))
        return error;
    if (here->debug != 0) {
        if (ErrorCode error = B3SOIPDdebugNodes(circuit, here))
            return error;
    }
    return B3SOIPDgetElements(matrix, model, here);
}

} // namespace

const char* const B3SOIPDdebugSuffixes[B3SOIPD_DEBUG_NODES] = {
    "Vbs", "Ids", "Ic", "Ibs", "Ibd", "Iii", "Ig", "Gigg", "Gigd", "Gigb",
    "Igidl", "Itun", "Ibp", "Cbb", "Cbd", "Cbg", "Qbf", "Qjs", "Qjd",
};

ErrorCode B3SOIPDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    // Each model's defaults, then its instances, whatever their owner.
    return DEVvisitModels<M>(head, [&](M* model) -> ErrorCode {
        B3SOIPDmodelDefaults(model, circuit);
        for (InstanceHeader* instance = model->header.instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<I*>(instance);
            if (ErrorCode error = B3SOIPDprepareInstance(matrix, model, here, circuit, stateCount))
                return error;
        }
        return ERR_OK;
    });
}
