// Setting an HFET1 up and taking it down: the model defaults (vto, eta, mu
// and vs by the channel type, tf the circuit's), the instance defaults, 24
// state slots, the internal nodes behind the five series resistances and
// the 28 matrix elements; and the temperature pass.
#include "devices/bipolar/hfet1/hfet1_defs.h"

#include "circuit/util/constants.h"
#include "devices/common/dev_node.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>
#include <iterator>

namespace {

// Fills in what the cards left open, in an order that matters: the channel type is settled first
// because the defaults for vto, eta, mu and vs depend on it. The given bits are left clear, so a
// later prepare works these values out again, while a value set by the user stays.
void HFETAprepareModel(Hfet1Model* model, const CircuitRecord* circuit)
{
    // A model whose card named no type counts as n-channel. After this line channelType is 1 or
    // -1, which lets later code use it as a plain sign factor.
    if (model->channelType != 1 && model->channelType != -1)
        model->channelType = 1;
    DEVapplyDefaults(HFETAmodelTable, model);
    const bool n = model->channelType == 1;
    // Columns: field, given bit, n-channel and p-channel defaults.
    const struct {
        double Hfet1Model::*field;
        int given;
        double n, p;
    } byType[] = {
        { &Hfet1Model::vto, HFETA_VTO_GIVEN, 0.15, -0.15 },
        { &Hfet1Model::eta, HFETA_ETA_GIVEN, 1.28, 1.4 },
        { &Hfet1Model::mu, HFETA_MU_GIVEN, 0.4, 0.03 },
        { &Hfet1Model::vs, HFETA_VS_GIVEN, 1.5e5, 8e4 },
    };
    // For example, a p-channel model with only mu set keeps that mu and gets vto = -0.15, eta =
    // 1.4 and vs = 8e4.
    for (const auto& row : byType) {
        if (!DEVgiven(model->given, row.given))
            model->*row.field = n ? row.n : row.p;
    }
    // The circuit temperature is taken as it stands, with no Celsius offset, unlike a tf from a
    // card, which HFETAsetModelParam shifts to kelvin.
    if (!DEVgiven(model->given, HFETA_TF_GIVEN))
        model->tf = circuit->temp;
    if (!DEVgiven(model->given, HFETA_VT2_GIVEN))
        model->vt2 = 0.0;
}

// An internal node behind a non-zero resistance, else the node it falls onto.
ErrorCode HFETAnode(CircuitRecord* circuit, Hfet1Instance* here, double resistance, int* node, int onto,
    const char* suffix, int terminal)
{
    // The test is for exactly zero, so even a tiny resistance gets its own node. The matching
    // conductance from HFETAconductance is then finite, and the two tests must agree.
    if (resistance == 0.0) {
        *node = onto;
        return ERR_OK;
    }
    return DEVinternalNode(circuit, node, here->header.instanceName, suffix, here->header.terminalNodes[terminal]);
}

// Works from the terminals inwards. The nodes behind rf and ri fall onto the internal drain and
// source nodes, so rd and rs must be handled first; otherwise a zero rf would copy a
// drainPrimeNode not yet assigned. With rd = 10 and rf = 0, the drain gets one new node and
// drainPrmPrmNode shares its number.
ErrorCode HFETAprepareNodes(CircuitRecord* circuit, const Hfet1Model* model, Hfet1Instance* here)
{
    const int* t = here->header.terminalNodes;
    if (ErrorCode e = HFETAnode(circuit, here, model->rs, &here->sourcePrimeNode, t[FET_SOURCE], "source", FET_SOURCE))
        return e;
    if (ErrorCode e = HFETAnode(circuit, here, model->rd, &here->drainPrimeNode, t[FET_DRAIN], "drain", FET_DRAIN))
        return e;
    if (ErrorCode e = HFETAnode(circuit, here, model->rg, &here->gatePrimeNode, t[FET_GATE], "gate", FET_GATE))
        return e;
    if (ErrorCode e =
            HFETAnode(circuit, here, model->rf, &here->drainPrmPrmNode, here->drainPrimeNode, "gd", FET_DRAIN))
        return e;
    return HFETAnode(circuit, here, model->ri, &here->sourcePrmPrmNode, here->sourcePrimeNode, "gs", FET_SOURCE);
}

// Looks up and keeps a pointer for each matrix position the device uses, so the nodes must be
// final by now. Where resistances are zero, several entries name the same position: with all five
// at zero, the 28 entries fall on the nine pairs of d, g and s.
ErrorCode HFETAprepareElements(SparseMatrix* matrix, Hfet1Instance* here)
{
    const int* t = here->header.terminalNodes;
    const int d = t[FET_DRAIN], g = t[FET_GATE], s = t[FET_SOURCE];
    const int dp = here->drainPrimeNode, gp = here->gatePrimeNode, sp = here->sourcePrimeNode;
    const int dpp = here->drainPrmPrmNode, spp = here->sourcePrmPrmNode;
    Hfet1Elements& e = here->e;
    // Columns: element, row, column; in the order of Hfet1Elements.
    const struct {
        SparseElement** element;
        int row;
        int column;
    } entries[] = {
        { &e.drainDrainPrime, d, dp },
        { &e.gatePrimeDrainPrime, gp, dp },
        { &e.gatePrimeSourcePrime, gp, sp },
        { &e.sourceSourcePrime, s, sp },
        { &e.drainPrimeDrain, dp, d },
        { &e.drainPrimeGatePrime, dp, gp },
        { &e.drainPrimeSourcePrime, dp, sp },
        { &e.sourcePrimeGatePrime, sp, gp },
        { &e.sourcePrimeSource, sp, s },
        { &e.sourcePrimeDrainPrime, sp, dp },
        { &e.drainDrain, d, d },
        { &e.gatePrimeGatePrime, gp, gp },
        { &e.sourceSource, s, s },
        { &e.drainPrimeDrainPrime, dp, dp },
        { &e.sourcePrimeSourcePrime, sp, sp },
        { &e.drainPrimeDrainPrmPrm, dp, dpp },
        { &e.drainPrmPrmDrainPrime, dpp, dp },
        { &e.drainPrmPrmGatePrime, dpp, gp },
        { &e.gatePrimeDrainPrmPrm, gp, dpp },
        { &e.drainPrmPrmDrainPrmPrm, dpp, dpp },
        { &e.sourcePrimeSourcePrmPrm, sp, spp },
        { &e.sourcePrmPrmSourcePrime, spp, sp },
        { &e.sourcePrmPrmGatePrime, spp, gp },
        { &e.gatePrimeSourcePrmPrm, gp, spp },
        { &e.sourcePrmPrmSourcePrmPrm, spp, spp },
        { &e.gateGate, g, g },
        { &e.gateGatePrime, g, gp },
        { &e.gatePrimeGate, gp, g },
    };
    static_assert(std::size(entries) == 28);
    for (const auto& entry : entries) {
        // The assignment inside the test stores the pointer before checking it. On a null result
        // the loop stops, leaving that pointer null and the later ones as they were.
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

// A number equal to the one passed as terminal is shared, not owned by the device, and 0 means
// there is nothing to remove.
void HFETAremoveNode(CircuitRecord* circuit, int* node, int terminal)
{
    if (*node != 0 && *node != terminal) {
        CKTremoveNodeNum(circuit, *node);
        *node = 0;
    }
}

// Zero stands for no resistor, not for an infinite conductance. HFETAnode has joined the two nodes
// in that case, so a conductance of 0 is the right value between them; 50 ohms gives 0.02.
double HFETAconductance(double r)
{
    return r != 0.0 ? 1.0 / r : 0.0;
}

// Derives the model's constants from its parameters without changing a given one. With the
// n-channel defaults, vt2 is 0.15 and vt1 is 0.15 plus about 1.18, or 1.33. The p-channel default
// vto of -0.15 times channelType -1 gives the same pair.
void HFETAmodelTemperature(Hfet1Model* model)
{
    model->drainConductance = HFETAconductance(model->rd);
    model->sourceConductance = HFETAconductance(model->rs);
    model->gateConductance = HFETAconductance(model->rg);
    model->riConductance = HFETAconductance(model->ri);
    model->rfConductance = HFETAconductance(model->rf);
    model->deltaSqr = model->delta * model->delta;
    // The stored vto keeps its value; vt1 and vt2 follow the signed one.
    const double vtoT = model->channelType * model->vto;
    if (!DEVgiven(model->given, HFETA_VT2_GIVEN))
        model->vt2 = vtoT;
    if (!DEVgiven(model->given, HFETA_VT1_GIVEN))
        model->vt1 = vtoT + PHYS_CHARGE * model->nmax * model->di / model->epsi;
}

// Works out the per-device constants for one temperature. It needs the model defaults from
// HFETAprepare, tf among them, which divides the temperature below.
void HFETAinstanceTemperature(const Hfet1Model* model, Hfet1Instance* here, const CircuitRecord* circuit)
{
    constexpr double q = PHYS_CHARGE;
    if (!DEVgiven(here->given, HFETA_DTEMP_GIVEN))
        here->dtemp = 0.0;
    // A given instance temperature wins and dtemp then has no effect. Otherwise temp is rewritten
    // on each pass, so it follows a change of the circuit temperature.
    if (!DEVgiven(here->given, HFETA_TEMP_GIVEN))
        here->temp = circuit->temp + here->dtemp;
    const double t = here->temp;
    const double vt = PHYS_K_OVER_Q * t;
    const double dt = t - circuit->tnom;
    const double lw = here->l * here->w;
    here->tLambda = model->lambda + model->klambda * dt;
    here->tMu = model->mu - model->kmu * dt;
    // The shift is taken from the signed threshold, so both channel types move the same way: a
    // p-channel vto of -0.15 with kvto = 1e-3 and dt = 50 gives 0.15 - 0.05 = 0.10.
    here->tVto = model->channelType * model->vto - model->kvto * dt;
    here->nsubth = model->eta * model->epsi * vt / (2.0 * q * (model->deltad + model->di));
    // The test is on the given bit, not the value: eta2 has a default of 2.0, but that default
    // alone leaves nsubth2 at zero.
    here->nsubth2 =
        DEVgiven(model->given, HFETA_ETA2_GIVEN) ? model->eta2 * model->epsi * vt / (2.0 * q * model->d2) : 0.0;
    here->gchi0 = q * here->w * here->tMu / here->l;
    here->cf = model->epsi * here->w / 2.0;
    here->imax = q * model->nmax * model->vs * here->w;
    // Half of the gate area goes to the drain side and half to the source side. The default l and
    // w give lw = 2e-11, so is1d is 1e-11 with js1d = 1. The multiplier m is not included here.
    here->is1d = model->js1d * lw / 2.0;
    here->is2d = model->js2d * lw / 2.0;
    here->is1s = model->js1s * lw / 2.0;
    here->is2s = model->js2s * lw / 2.0;
    here->iso = model->astar * lw / 2.0;
    here->ggrwl = model->ggr * lw / 2.0;
    here->sourceDiode = HFETAdiodeConstants(vt, model->rgs, here->is1s, here->is2s, model->m1s, model->m2s);
    here->drainDiode = HFETAdiodeConstants(vt, model->rgd, here->is1d, here->is2d, model->m1d, model->m2d);
    // At t = tf the factor is e, about 2.718, not 1, so fgdsT differs from the model's fgds even
    // there.
    here->fgdsT = model->fgds * std::exp(t / model->tf);
    here->delfT = model->delf * std::exp(t / model->tf);
}

} // namespace

// Models come first as a whole, because the node step reads their resistances and needs the
// defaults in place. The first error from an instance is returned.
ErrorCode HFETAprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<Hfet1Model>(head, [circuit](Hfet1Model* model) { HFETAprepareModel(model, circuit); });
    return DEVvisitAll<Hfet1Model, Hfet1Instance>(head, [&](Hfet1Model* model, Hfet1Instance* here) -> ErrorCode {
        // Defaults and state slots are for instances this process owns. Nodes and matrix elements
        // below are made for the others as well.
        if (here->header.owner == processOwnerId) {
            DEVapplyDefaults(HFETAinstanceTable, here);
            // The instance's slots start at the running count, which then moves on for the next
            // one: with 24 slots, a base of 10 is followed by 34.
            here->header.stateBase = *stateCount;
            *stateCount += HFETA_STATE_COUNT;
        }
        if (ErrorCode error = HFETAprepareNodes(circuit, model, here))
            return error;
        return HFETAprepareElements(matrix, here);
    });
}

ErrorCode HFETAunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<Hfet1Model, Hfet1Instance>(head, [circuit](Hfet1Model*, Hfet1Instance* here) {
        const int* t = here->header.terminalNodes;
        HFETAremoveNode(circuit, &here->drainPrimeNode, t[FET_DRAIN]);
        HFETAremoveNode(circuit, &here->sourcePrimeNode, t[FET_SOURCE]);
        HFETAremoveNode(circuit, &here->gatePrimeNode, t[FET_GATE]);
        HFETAremoveNode(circuit, &here->drainPrmPrmNode, here->drainPrimeNode);
        HFETAremoveNode(circuit, &here->sourcePrmPrmNode, here->sourcePrimeNode);
    });
}

// Runs after HFETAprepare and can be repeated, since it derives its results from stored parameters
// and given bits. Model constants are computed for each model visited, instance constants for
// owned instances.
ErrorCode HFETAtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<Hfet1Model>(head, [&](Hfet1Model* model) {
        HFETAmodelTemperature(model);
        return DEVvisitOwnedOf<Hfet1Model, Hfet1Instance>(model, [&](Hfet1Model*, Hfet1Instance* here) -> ErrorCode {
            // Sizes are checked before use, so a refused instance returns its error without having
            // its constants updated.
            if (ErrorCode error
                = DEVrefuseNegativeSizes(here, { DEVwidth(here->w), DEVlength(here->l), DEVmultiplier(here->m) }))
                return error;
            HFETAinstanceTemperature(model, here, circuit);
            return ERR_OK;
        });
    });
}
