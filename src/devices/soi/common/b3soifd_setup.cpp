// Preparing B3SOIFD and B3SOIDD: the defaults of every model and instance,
// 25 state slots for every instance this process owns, the film and box
// values of the model, the internal drain and source nodes, the body
// connection decided from the card's terminals (a four-node B3SOIDD card
// gets a "Body" node, a four-node B3SOIFD card a grounded body), the
// temperature node, the debug nodes and the matrix elements of the loads.
// A later preparation decides from the card's terminals again and reuses
// the nodes the first one made.
#include "devices/soi/common/b3soifd_tables.h"

#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"
#include "devices/soi/common/b3soi_shared.h"
#include "devices/soi/common/soi_constants.h"

#include <cmath>
#include <cstdio>

namespace {

using I = B3SOIFDinstance;
using M = B3SOIFDmodel;

template <auto Field> void B3SOIFDdefault(M* model, double value)
{
    if (!DEVisGiven<B3SOIFDmodelTable, Field>(model))
        model->*Field = value;
}

// Step 1: the constant defaults of the table, then those that follow
// another parameter, the channel type or mobmod, in their order.
void B3SOIFDmodelDefaults(M* model, const CircuitRecord* circuit, const B3SOIFDvariant& kind)
{
    DEVapplyDefaults(B3SOIFDmodelTable, model);
    B3SOIFDdefault<&M::type>(model, 1);
    model->cox = SOI_EPSOX / model->tox;
    const bool n = model->type == 1;
    B3SOIFDdefault<&M::dsub>(model, model->drout);
    B3SOIFDdefault<&M::vth0>(model, n ? 0.7 : -0.7);
    B3SOIFDdefault<&M::uc>(model, model->mobmod == 3 ? -0.0465 : -4.65e-11);
    B3SOIFDdefault<&M::uc1>(model, model->mobmod == 3 ? -0.056 : -5.6e-11);
    B3SOIFDdefault<&M::u0>(model, n ? 0.067 : 0.025);
    B3SOIFDdefault<&M::xj>(model, model->tsi);
    B3SOIFDdefault<&M::tnom>(model, circuit->tnom);
    B3SOIFDdefault<&M::dwc>(model, model->wint);
    B3SOIFDdefault<&M::dlc>(model, model->lint);
    // 2 epsox / pi ln(1 + 4e-7 / tox).
    B3SOIFDdefault<&M::cf>(model, 2.1983327441279408e-11 * std::log(1.0 + 4.0e-7 / model->tox));
    B3SOIFDdefault<&M::cgdo>(model, B3SOIoverlap<B3SOIFDmodelTable>(model, model->cgdl));
    B3SOIFDdefault<&M::cgso>(model, B3SOIoverlap<B3SOIFDmodelTable>(model, model->cgsl));
    B3SOIFDdefault<&M::noia>(model, n ? 1.0e20 : 9.9e18);
    B3SOIFDdefault<&M::noib>(model, n ? 5.0e4 : 2400.0);
    B3SOIFDdefault<&M::noic>(model, n ? -1.4e-12 : 1.4e-12);
    // B3SOIFD keeps its capmod; its evaluation decides where it uses it.
    B3SOIsettleSelectors(model, kind.bodyRow);
}

// Step 3: the instance defaults; rth0 and cth0 the model's.
void B3SOIFDinstanceDefaults(const M* model, I* here)
{
    DEVapplyDefaults(B3SOIFDinstanceTable, here);
    if (!DEVisGiven<B3SOIFDinstanceTable, &I::icVDS>(here))
        here->icVDS = 0.0;
    if (!DEVisGiven<B3SOIFDinstanceTable, &I::icVGS>(here))
        here->icVGS = 0.0;
    if (!DEVisGiven<B3SOIFDinstanceTable, &I::icVBS>(here))
        here->icVBS = 0.0;
    if (!DEVisGiven<B3SOIFDinstanceTable, &I::icVES>(here))
        here->icVES = 0.0;
    if (!DEVisGiven<B3SOIFDinstanceTable, &I::icVPS>(here))
        here->icVPS = 0.0;
    if (!DEVisGiven<B3SOIFDinstanceTable, &I::rth0>(here))
        here->rth0 = model->rth0;
    if (!DEVisGiven<B3SOIFDinstanceTable, &I::cth0>(here))
        here->cth0 = model->cth0;
}

// Step 5: the film and box values, at every instance. A vbsa too large
// for the film is reported and the film values are then the unreduced
// ones (vbsa itself stays).
void B3SOIFDfilmValues(M* model)
{
    model->cbox = SOI_EPSOX / model->tbox;
    model->csi = SOI_EPSSI / model->tsi;
    const double series = model->csi * model->cbox / (model->csi + model->cbox);
    model->qsi = model->nch * SOI_CHARGE * 1.0e6 * model->tsi;
    const double x = model->vbsa * 2.07188e-10 / SOI_CHARGE / (model->nch * 1.0e6);
    const double tsi2 = model->tsi * model->tsi;
    if (tsi2 < x) {
        std::fprintf(stderr, "vbsa = %.3f is too large for this tsi = %.3e and is automatically set to zero\n",
            model->vbsa, model->tsi);
        model->csiEff = model->csi;
        model->qsiEff = model->qsi;
    } else {
        const double d = std::sqrt(tsi2 - x);
        model->csiEff = SOI_EPSSI / d;
        model->qsiEff = model->nch * SOI_CHARGE * 1.0e6 * d;
    }
    model->cboxt = 1.0 / (1.0 / model->csiEff + 1.0 / model->cbox);
    model->adiceFactor = model->adice0 / (1.0 + series / model->cox);
}

// Step 6: the body connection from the card's fifth and seventh terminals
// (-1 when not given). A body contact the card does not give is ground.
ErrorCode B3SOIFDbodyConnection(CircuitRecord* circuit, const M* model, I* here, const B3SOIFDvariant& kind)
{
    const int* t = here->head.header.terminalNodes;
    const int b = t[B3SOIFD_BODY_TERMINAL];
    const int p = t[B3SOIFD_CONTACT_TERMINAL];
    here->floatingBody = 0;
    here->chargeGapReported = 0;
    if (b == -1) {
        here->pNode = 0;
        here->bNode = 0;
        here->bodyMode = B3SOIFD_FLOATING_BODY;
        if (!kind.bodyNode)
            return ERR_OK;
        here->floatingBody = 1;
        return B3SOIownNode(circuit, &here->head, &here->bodyNodeMade, "Body", &here->bNode);
    }
    if (model->rbody != 0.0 || model->rbsh != 0.0) {
        here->pNode = b;
        here->bodyMode = B3SOIFD_BODY_RESISTOR;
        return B3SOIownNode(circuit, &here->head, &here->bodyNodeMade, "Body", &here->bNode);
    }
    here->bodyMode = B3SOIFD_BODY_TIED;
    here->bNode = b;
    here->pNode = p == -1 ? 0 : p;
    return ERR_OK;
}

bool B3SOIFDselfHeating(const M* model, const I* here)
{
    return model->shmod == 1 && here->rth0 != 0.0;
}

bool B3SOIFDdebugMode(const I* here)
{
    return here->debug > 1 || here->debug == -1;
}

// Step 7: the temperature node under self-heating, else ground; a sixth
// card node is never used.
ErrorCode B3SOIFDtemperatureNode(CircuitRecord* circuit, const M* model, I* here)
{
    here->tempNode = 0;
    if (!B3SOIFDselfHeating(model, here))
        return ERR_OK;
    return B3SOIownNode(circuit, &here->head, &here->tempNodeMade, "Temp", &here->tempNode);
}

// Step 8.
ErrorCode B3SOIFDdebugNodes(CircuitRecord* circuit, I* here)
{
    for (int k = 0; k < B3SOIFD_DEBUG_NODES; k++) {
        if (ErrorCode error = DEVinternalNode(
                circuit, &here->debugNodes[k], here->head.header.instanceName, B3SOIFDdebugSuffixes[k], 0, false))
            return error;
    }
    return ERR_OK;
}

// The order the debug diagonals are taken in.
constexpr B3SOIFDdebugNode B3SOIFDdebugDiagonalOrder[B3SOIFD_DEBUG_NODES] = {
    B3SOIFD_DBG_VBS, B3SOIFD_DBG_IDS, B3SOIFD_DBG_IC, B3SOIFD_DBG_IBS, B3SOIFD_DBG_IBD, B3SOIFD_DBG_III,
    B3SOIFD_DBG_IGIDL, B3SOIFD_DBG_ITUN, B3SOIFD_DBG_IBP, B3SOIFD_DBG_ABEFF, B3SOIFD_DBG_VBS0EFF,
    B3SOIFD_DBG_VBSEFF, B3SOIFD_DBG_XC, B3SOIFD_DBG_CBB, B3SOIFD_DBG_CBD, B3SOIFD_DBG_CBG, B3SOIFD_DBG_QBODY,
    B3SOIFD_DBG_QBF, B3SOIFD_DBG_QJS, B3SOIFD_DBG_QJD, B3SOIFD_DBG_GM, B3SOIFD_DBG_GMBS, B3SOIFD_DBG_GDS,
    B3SOIFD_DBG_GME, B3SOIFD_DBG_VBS0TEFF, B3SOIFD_DBG_VTH, B3SOIFD_DBG_VGSTEFF, B3SOIFD_DBG_XCSAT,
    B3SOIFD_DBG_VCSCV, B3SOIFD_DBG_VDSCV, B3SOIFD_DBG_CBE, B3SOIFD_DBG_DUM1, B3SOIFD_DBG_DUM2, B3SOIFD_DBG_DUM3,
    B3SOIFD_DBG_DUM4, B3SOIFD_DBG_DUM5, B3SOIFD_DBG_QAC0, B3SOIFD_DBG_QSUB0, B3SOIFD_DBG_QSUBS1,
    B3SOIFD_DBG_QSUBS2, B3SOIFD_DBG_QSUB, B3SOIFD_DBG_QDRN, B3SOIFD_DBG_QGATE,
};

// Step 9: the elements of each group whose condition holds, in the
// B3SOIFDelement order; the others are null.
ErrorCode B3SOIFDgetElements(SparseMatrix* matrix, const M* model, I* here, const B3SOIFDvariant& kind)
{
    const int* t = here->head.header.terminalNodes;
    const int d = t[MOS_DRAIN_TERMINAL];
    const int g = t[MOS_GATE_TERMINAL];
    const int s = t[MOS_SOURCE_TERMINAL];
    const int e = t[B3SOIFD_BACKGATE_TERMINAL];
    const int b = here->bNode;
    const int p = here->pNode;
    const int tn = here->tempNode;
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    // Columns: row node, column node, in B3SOIFDelement order.
    const int positions[B3SOIFD_DEBUG_FIRST][2] = {
        { tn, tn }, { tn, dp }, { tn, sp }, { tn, g }, { tn, b }, { tn, e }, { g, tn }, { dp, tn }, { sp, tn },
        { e, tn }, { b, tn }, { p, tn },
        { b, p }, { p, b }, { p, p }, { p, g }, { p, dp }, { p, sp }, { p, e },
        { e, g }, { e, dp }, { e, sp }, { g, e }, { dp, e }, { sp, e }, { e, b },
        { g, b }, { dp, b }, { sp, b }, { b, e }, { b, g }, { b, dp }, { b, sp }, { b, b },
        { e, e }, { g, g }, { g, dp }, { g, sp }, { dp, g }, { dp, dp }, { dp, sp }, { dp, d }, { sp, g },
        { sp, dp }, { sp, sp }, { sp, s }, { d, d }, { d, dp }, { s, s }, { s, sp },
    };
    const bool selfHeat = B3SOIFDselfHeating(model, here);
    const bool resistor = here->bodyMode == B3SOIFD_BODY_RESISTOR;
    auto take = [&](int k, int row, int column) {
        here->elements[k] = sparse_element_at(matrix, row, column);
        return here->elements[k] != nullptr;
    };
    for (SparseElement*& element : here->elements)
        element = nullptr;
    for (int k = 0; k < B3SOIFD_DEBUG_FIRST; k++) {
        const bool wanted = k < B3SOIFD_P_T ? selfHeat
            : k == B3SOIFD_P_T              ? selfHeat && resistor
            : k <= B3SOIFD_P_E              ? resistor
            : k >= B3SOIFD_G_B && k <= B3SOIFD_B_B ? kind.bodyRow
                                            : true;
        if (wanted && !take(k, positions[k][0], positions[k][1]))
            return ERR_NO_MEMORY;
    }
    if (B3SOIFDdebugMode(here)) {
        for (B3SOIFDdebugNode k : B3SOIFDdebugDiagonalOrder) {
            const int node = here->debugNodes[k];
            if (!take(B3SOIFD_DEBUG_FIRST + static_cast<int>(k), node, node))
                return ERR_NO_MEMORY;
        }
    }
    return ERR_OK;
}

ErrorCode B3SOIFDprepareInstance(
    SparseMatrix* matrix, M* model, I* here, CircuitRecord* circuit, int* stateCount, const B3SOIFDvariant& kind)
{
    if (here->head.header.owner == processOwnerId) {
        here->head.header.stateBase = *stateCount;
        *stateCount += B3SOIFD_STATE_COUNT;
    }
    B3SOIFDinstanceDefaults(model, here);
    const int* t = here->head.header.terminalNodes;
    if (ErrorCode error = B3SOIseriesNode(
            circuit, &here->head, &here->head.drainPrimeNode, t[MOS_DRAIN_TERMINAL], here->nrd, model->rsh, "drain"))
        return error;
    if (ErrorCode error = B3SOIseriesNode(circuit, &here->head, &here->head.sourcePrimeNode, t[MOS_SOURCE_TERMINAL],
            here->nrs, model->rsh, "source"))
        return error;
    B3SOIFDfilmValues(model);
    if (ErrorCode error = B3SOIFDbodyConnection(circuit, model, here, kind))
        return error;
    if (ErrorCode error = B3SOIFDtemperatureNode(circuit, model, here))
        return error;
    if (B3SOIFDdebugMode(here)) {
        if (ErrorCode error = B3SOIFDdebugNodes(circuit, here))
            return error;
    }
    return B3SOIFDgetElements(matrix, model, here, kind);
}

} // namespace

const char* const B3SOIFDdebugSuffixes[B3SOIFD_DEBUG_NODES] = {
    "Vbs", "Ids", "Ic", "Ibs", "Ibd", "Iii", "Igidl", "Itun", "Ibp", "Abeff", "Vbs0eff", "Vbseff", "Xc", "Cbb",
    "Cbd", "Cbg", "Qbody", "Qbf", "Qjs", "Qjd", "Gm", "Gmbs", "Gds", "Gme", "Vbs0teff", "Vth", "Vgsteff", "Xcsat",
    "Qac0", "Qsub0", "Qsubs1", "Qsubs2", "Qsub", "Qdrn", "Qgate", "Vdscv", "Vcscv", "Cbe", "Dum1", "Dum2", "Dum3",
    "Dum4", "Dum5",
};

ErrorCode B3SOIFDprepareKind(
    SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount, const B3SOIFDvariant& kind)
{
    // Each model's defaults, then its instances, whatever their owner.
    return DEVvisitModels<M>(head, [&](M* model) -> ErrorCode {
        B3SOIFDmodelDefaults(model, circuit, kind);
        for (InstanceHeader* instance = model->header.instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<I*>(instance);
            if (ErrorCode error = B3SOIFDprepareInstance(matrix, model, here, circuit, stateCount, kind))
                return error;
        }
        return ERR_OK;
    });
}

ErrorCode B3SOIFDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    return B3SOIFDprepareKind(matrix, head, circuit, stateCount, B3SOIFDkind);
}
