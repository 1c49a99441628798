// The SOI3 biases: read from a solution, predicted from the last steps,
// tested against the last evaluation (bypass and convergence
// predictions), and limited against the stored ones.
#include "devices/soi/soi3/soi3_load.h"

#include "circuit/limiting.h"

#include <algorithm>
#include <cmath>

namespace {

using I = SOI3instance;
using M = SOI3model;

} // namespace

// Step 2.1, the predictor: the biases extrapolated from the last two
// steps, the slots the load does not write this iteration copied.
void SOI3predictBias(const I* here, CircuitRecord* c, SOI3bias* b)
{
    const int base = here->header.stateBase;
    double* s0 = c->stateVectors[0] + base;
    const double* s1 = c->stateVectors[1] + base;
    const double* s2 = c->stateVectors[2] + base;
    // Ratio of the new step to the last one. The prediction is s1 + x (s1 - s2): with s1 = 1.0, s2
    // = 0.8 and x = 0.5 it gives 1.1.
    const double x = c->stepSize / c->pastSteps[1];
    // Besides returning the extrapolated value, it puts the last step's value in s0, so limiting
    // and bypass compare against a solved bias, not the guess.
    auto predict = [&](int slot) {
        s0[slot] = s1[slot];
        return (1.0 + x) * s1[slot] - x * s2[slot];
    };
    b->vbs = predict(SOI3_STATE_VBS);
    b->vgfs = predict(SOI3_STATE_VGFS);
    b->vgbs = predict(SOI3_STATE_VGBS);
    b->vds = predict(SOI3_STATE_VDS);
    // Needs the VBS and VDS slots just copied, so it must follow their predictions.
    s0[SOI3_STATE_VBD] = s0[SOI3_STATE_VBS] - s0[SOI3_STATE_VDS];
    b->dT = std::max(predict(SOI3_STATE_DELTA_T), 0.0);
    const int n = here->thermalStageCount;
    for (double& d : b->drops)
        d = 0.0;
    if (n == 1) {
        b->drops[0] = b->dT;
    } else if (n > 1) {
        // With all five stages only four drops are extrapolated; the fifth takes what remains of
        // dT, floored at 0. With fewer stages each is extrapolated by itself.
        const int predicted = n == SOI3_MAX_STAGES ? 4 : n;
        double sum = 0.0;
        for (int k = 0; k < predicted; k++) {
            b->drops[k] = std::max(predict(SOI3_STATE_DROPS + k), 0.0);
            sum += b->drops[k];
        }
        if (n == SOI3_MAX_STAGES)
            b->drops[4] = std::max(b->dT - sum, 0.0);
    }
    s0[SOI3_STATE_ID] = s1[SOI3_STATE_ID];
    for (int slot = SOI3_STATE_CAPS; slot < SOI3_STATE_CAPS + 20; slot++)
        s0[slot] = s1[slot];
    // The four slots cover both diffusion capacitance pairs, source then drain, each with its
    // temperature term.
    for (int slot = SOI3_STATE_CBJT_S; slot < SOI3_STATE_CBJT_S + 4; slot++)
        s0[slot] = s1[slot];
}

// Step 3: whether the last evaluation holds at the new biases (and left
// its stamps to add again).
bool SOI3bypassed(const I* here, const CircuitRecord* c, const SOI3bias& b)
{
    if ((c->mode & (initSmallSignal | initTransient | initPredictor)) || !c->bypass || !here->stamps.valid)
        return false;
    const double* s0 = c->stateVectors[0] + here->header.stateBase;
    SOI3prediction p;
    SOI3predict(here, s0, b, &p);
    const double reltol = c->reltol;
    const double abstol = c->abstol;
    if (!(std::fabs(p.cbhat - p.cb) < reltol * (std::max(std::fabs(p.cbhat), std::fabs(p.cb)) + abstol)))
        return false;
    // The drain junction is tested on its own, because changes in vbs and vds that each pass can
    // add up in vbd.
    const double values[6][2] = { { b.vbs, s0[SOI3_STATE_VBS] }, { b.vbs - b.vds, s0[SOI3_STATE_VBD] },
        { b.vgfs, s0[SOI3_STATE_VGFS] }, { b.vgbs, s0[SOI3_STATE_VGBS] }, { b.vds, s0[SOI3_STATE_VDS] },
        { b.dT, s0[SOI3_STATE_DELTA_T] } };
    for (const auto& v : values) {
        // Negating the less-than makes a NaN bias fail too, which forces a full evaluation.
        if (!(std::fabs(v[0] - v[1]) < reltol * std::max(std::fabs(v[0]), std::fabs(v[1])) + c->vntol))
            return false;
    }
    if (!(std::fabs(p.phat - here->power) < reltol * std::max(std::fabs(p.phat), std::fabs(here->power)) + abstol))
        return false;
    return std::fabs(p.cdhat - here->id) < reltol * std::max(std::fabs(p.cdhat), std::fabs(here->id)) + abstol;
}

// Step 4: the limiting against the stored biases; *limited from the
// junction limiter and the temperature step.
void SOI3limit(const M* model, const I* here, const CircuitRecord* c, double vt, SOI3bias* b, int* limited)
{
    const double* s0 = c->stateVectors[0] + here->header.stateBase;
    // limitVon carries the device's polarity; multiplying by type again brings it into the
    // n-channel frame of the biases.
    const double von = model->type * here->limitVon;
    // Taken before vgfs is limited, so vds can be rebuilt from it: vgfs 5 and vds 3 give vgfd 2,
    // and limiting vgfs to 4 makes vds 2 before its own limiting.
    double vgfd = b->vgfs - b->vds;
    if (s0[SOI3_STATE_VDS] >= 0.0) {
        b->vgfs = limitGateVoltage(b->vgfs, s0[SOI3_STATE_VGFS], von);
        b->vds = limitDrainSourceVoltage(b->vgfs - vgfd, s0[SOI3_STATE_VDS]);
    } else {
        // With the stored vds negative the drain acts as the source, so the gate-drain voltage is
        // limited and vgfs follows from it.
        vgfd = limitGateVoltage(vgfd, s0[SOI3_STATE_VGFS] - s0[SOI3_STATE_VDS], von);
        b->vds = b->vgfs - vgfd;
        if (!(c->circuitFlags & CIRCUIT_OLDLIMIT))
            b->vds = -limitDrainSourceVoltage(-b->vds, -s0[SOI3_STATE_VDS]);
        b->vgfs = vgfd + b->vds;
    }
    // The sign of the already limited vds picks the more forward-biased junction; the other one
    // follows through vds.
    if (b->vds >= 0.0) {
        b->vbs = SOI3limitJunctionVoltage(b->vbs, s0[SOI3_STATE_VBS], vt, here->sourceVcrit, limited);
    } else {
        const double vbd = SOI3limitJunctionVoltage(b->vbs - b->vds, s0[SOI3_STATE_VBD], vt, here->drainVcrit, limited);
        b->vbs = vbd + b->vds;
    }
    // Only a rise is limited, to 10 K an iteration: from a stored 20, a new 45 becomes 30. This
    // comes after the junction limiter, which may reset *limited to 0.
    if (b->dT > s0[SOI3_STATE_DELTA_T] + 10.0) {
        b->dT = s0[SOI3_STATE_DELTA_T] + 10.0;
        SOI3stageDrops(here, c->rhsOld, b->dT, b->drops);
        *limited = 1;
    }
}

// Compresses large junction steps logarithmically, in both directions, and overwrites *limited on
// each path.
double SOI3limitJunctionVoltage(double vnew, double vold, double vt, double vcrit, int* limited)
{
    if (vnew > vcrit && std::fabs(vnew - vold) > 2.0 * vt) {
        *limited = 1;
        if (vold > 0.0) {
            // With vt = 0.025, a step from 0.6 to 1.1 gives a = 21 and about 0.676. A large fall
            // that still ends above vcrit makes a negative and returns vcrit, keeping the
            // logarithm defined.
            const double a = 1.0 + (vnew - vold) / vt;
            return a > 0.0 ? vold + vt * std::log(a) : vcrit;
        }
        return vt * std::log(vnew / vt);
    }
    if (std::fabs(vnew - vold) < 2.0 * vt || vnew > vold) {
        *limited = 0;
        return vnew;
    }
    *limited = 1;
    // Reached only by falls of at least 2 vt: 0.5 to -0.5 at vt = 0.025 gives about 0.407.
    return vold - vt * std::log(1.0 + (vold - vnew) / vt);
}

// Splits dT over the stages from the far end, since a node's rise is the sum of the drops after
// it. With three stages, dT = 10 and inner nodes at 6 and 2, the drops are 4, 4 and 2.
void SOI3stageDrops(const I* here, const double* x, double dT, double* drops)
{
    const int n = here->thermalStageCount;
    for (int k = 0; k < SOI3_MAX_STAGES; k++)
        drops[k] = 0.0;
    if (n == 0)
        return;
    double below = 0.0; // the drops of the stages after the one at hand
    for (int k = n; k >= 2; k--) {
        drops[k - 1] = std::max(x[here->tout[k - 2]] - below, 0.0);
        below += drops[k - 1];
    }
    drops[0] = dT - below;
}

void SOI3readBias(const M* model, const I* here, const double* x, SOI3bias* b)
{
    const int* t = here->header.terminalNodes;
    const double type = model->type;
    // Voltages refer to the internal source node, which leaves out the drop over the source
    // resistance.
    const double vs = x[here->sNodePrime];
    b->vbs = type * (x[here->bNode] - vs);
    b->vgfs = type * (x[t[SOI3_FRONT_GATE_TERMINAL]] - vs);
    b->vgbs = type * (x[t[SOI3_BACK_GATE_TERMINAL]] - vs);
    b->vds = type * (x[here->dNodePrime] - vs);
    b->dT = std::max(x[here->tNode], 0.0);
    SOI3stageDrops(here, x, b->dT, b->drops);
}

// Extends the stored currents and power to first order from the biases in s0 to b, without
// evaluating the model.
void SOI3predict(const I* h, const double* s0, const SOI3bias& b, SOI3prediction* out)
{
    const double vbd = b.vbs - b.vds;
    const double dvbs = b.vbs - s0[SOI3_STATE_VBS];
    const double dvbd = vbd - s0[SOI3_STATE_VBD];
    const double dvgfs = b.vgfs - s0[SOI3_STATE_VGFS];
    const double dvgbs = b.vgbs - s0[SOI3_STATE_VGBS];
    const double dvds = b.vds - s0[SOI3_STATE_VDS];
    const double dvgfd = dvgfs - dvds;
    const double dvgbd = dvgbs - dvds;
    const double ddT = b.dT - s0[SOI3_STATE_DELTA_T];
    double ii;
    if (h->conductionMode > 0) {
        out->cdhat = h->id - h->gbd * dvbd - h->ibdDT * ddT + (h->gmbs + h->iiDvbs + h->ibjtSDvbs) * dvbs +
            (h->gmf + h->iiDvgfs) * dvgfs + (h->gmb + h->iiDvgbs) * dvgbs + (h->gds + h->iiDvds) * dvds +
            (h->gt + h->iiDT + h->ibjtSDT) * ddT;
        ii = h->iiNormal + h->iiDvbs * dvbs + h->iiDvgfs * dvgfs + h->iiDvgbs * dvgbs + h->iiDvds * dvds + h->iiDT * ddT;
    } else {
        // With drain and source exchanged the stored channel derivatives refer to the drain, so
        // they multiply the changes of vbd, vgfd and vgbd.
        out->cdhat = h->id - (h->gmbs + h->gbd) * dvbd - h->gmf * dvgfd - h->gmb * dvgbd + h->gds * dvds -
            (h->ibdDT + h->gt) * ddT + h->ibjtSDvbs * dvbs + h->ibjtSDT * ddT;
        ii = h->iiReverse + h->iiDvbs * dvbd + h->iiDvgfs * dvgfd + h->iiDvgbs * dvgbd - h->iiDvds * dvds + h->iiDT * ddT;
    }
    out->cbhat = h->ibs + h->ibd + h->gbd * dvbd + h->ibdDT * ddT + h->gbs * dvbs + h->ibsDT * ddT - ii -
        (h->ibjtD + h->ibjtDDvbd * dvbd + h->ibjtDDT * ddT) - (h->ibjtS + h->ibjtSDvbs * dvbs + h->ibjtSDT * ddT);
    // The body current at the stored biases, the reference for cbhat.
    out->cb = h->ibs + h->ibd - h->iiNormal - h->iiReverse - h->ibjtS - h->ibjtD;
    out->phat = h->power + h->pDvbs * dvbs + h->pDvgfs * dvgfs + h->pDvgbs * dvgbs + h->pDvds * h->conductionMode * dvds +
        h->pDT * ddT;
}

