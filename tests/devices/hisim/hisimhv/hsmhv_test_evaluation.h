// A test evaluation for the HiSIMHV load: a smooth device whose currents
// and charges are closed forms with exact derivatives, in the frame the
// load hands over (n-channel, oriented so that vds >= 0):
//   ids = K ov^2 tanh(vds / 0.5), ov = 0.05 ln(1 + e^((vgs - 0.5)/0.05)), K = 1e-4 A/V^2;
//   qGate = Cg vgs, qSource = -Cg vgs, qDrain = 0, Cg = 1 pF;
//   rdBias = rsBias = 1e-4 ohm (or rd), gmt = 0.
// With `extras` every other field gets a small polynomial value in the ten
// biases (the external, substrate, temperature and NQS ones included) and
// ids a body effect, an external-bias factor and a temperature factor, so
// that every stamp of the load has a part to check.
#pragma once

#include "devices/hisim/hisimhv/hsmhv_temp.h"

#include "circuit/circuit.h"

#include <cmath>
#include <cstring>

struct HSMHVtestDevice {
    double k = 1e-4;
    double cg = 1e-12;
    double rd = 1e-4; // the series resistances, ohm
    bool extras = false;
    double noiseThermal = 0.0;
    double noiseFlicker = 0.0;
    double isubDvdse = 0.0; // a drift-region substrate current's vdse slope (with extras 1e-8)
    double cov[9] = {}; // the nine overlap entries, in the evaluation's order
};

inline HSMHVtestDevice HSMHVtestDeviceNow;

// Bias indices in HSMHVbiases order.
enum { TB_VDSE, TB_VGSE, TB_VBSE, TB_VDS, TB_VGS, TB_VBS, TB_VSBS, TB_VDBD, TB_VSUBS, TB_T, TB_COUNT };

// A polynomial value with its partial derivatives by the ten biases.
struct HSMHVtestPoly {
    double v;
    double d[TB_COUNT];
};

// A smooth polynomial of the biases in `mask` (bits by index): linear
// terms and the products of each allowed bias with the next, scaled;
// `seed` varies the coefficients from field to field.
inline HSMHVtestPoly HSMHVtestPolynomial(const double* x, unsigned mask, double scale, int seed)
{
    HSMHVtestPoly p {};
    int allowed[TB_COUNT];
    int n = 0;
    for (int k = 0; k < TB_COUNT; k++) {
        if (mask & (1u << k))
            allowed[n++] = k;
    }
    for (int i = 0; i < n; i++) {
        const int k = allowed[i];
        const int m = allowed[(i + 1) % n];
        const double c1 = 1.0 + 0.3 * ((k + seed) % 4);
        const double c2 = m == k ? 0.0 : 0.1 * (1 + (k * 3 + seed) % 3);
        p.v += c1 * x[k] + c2 * x[k] * x[m];
        p.d[k] += c1 + c2 * x[m];
        p.d[m] += c2 * x[k];
    }
    p.v *= scale;
    for (double& d : p.d)
        d *= scale;
    return p;
}

constexpr unsigned HSMHV_TB_INTERNAL = (1u << TB_VDS) | (1u << TB_VGS) | (1u << TB_VBS) | (1u << TB_T);
constexpr unsigned HSMHV_TB_EXTERNAL = (1u << TB_VDSE) | (1u << TB_VGSE) | (1u << TB_VBSE) | (1u << TB_T);

// A group of four: value, by vds, vgs, vbs, temperature.
inline void HSMHVtestInternal(const HSMHVtestPoly& p, double* v, double* dvds, double* dvgs, double* dvbs, double* dt)
{
    *v = p.v;
    *dvds = p.d[TB_VDS];
    *dvgs = p.d[TB_VGS];
    *dvbs = p.d[TB_VBS];
    *dt = p.d[TB_T];
}

// The series resistances: functions of the external biases of the
// terminal frame (the drain side in both orientations).
inline void HSMHVtestResistance(const double* x, int mode, double r, bool extras, int seed, double* value, double* d)
{
    double xt[TB_COUNT];
    for (int k = 0; k < TB_COUNT; k++)
        xt[k] = x[k];
    if (mode < 0) {
        xt[TB_VDSE] = -x[TB_VDSE];
        xt[TB_VGSE] = x[TB_VGSE] - x[TB_VDSE];
        xt[TB_VBSE] = x[TB_VBSE] - x[TB_VDSE];
    }
    for (int k = 0; k < 5; k++)
        d[k] = 0.0;
    *value = r;
    if (!extras)
        return;
    const unsigned mask = (1u << TB_VDSE) | (1u << TB_VGSE) | (1u << TB_VBSE) | (1u << TB_VSUBS) | (1u << TB_T);
    HSMHVtestPoly p = HSMHVtestPolynomial(xt, mask, 0.02, seed);
    *value = r * (1.0 + p.v);
    const int order[5] = { TB_VDSE, TB_VGSE, TB_VBSE, TB_VSUBS, TB_T };
    for (int k = 0; k < 5; k++)
        d[k] = r * p.d[order[k]];
}

inline ErrorCode HSMHVtestEvaluate(
    const HSMHVbiases* b, HSMHVinstance* here, HSMHVblock*, HSMHVmodel*, CircuitRecord* c)
{
    const HSMHVtestDevice& t = HSMHVtestDeviceNow;
    HSMHVevaluation& e = here->block->eval;
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    const double x[TB_COUNT] = { b->vdse, b->vgse, b->vbse, b->vds, b->vgs, b->vbs, b->vbsJunction, b->vbdJunction,
        b->vsubs, b->deltemp };
    const bool ex = t.extras;
    // The channel.
    const double body = ex ? 0.1 : 0.0;
    const double arg = (b->vgs - 0.5 - body * b->vbs) / 0.05;
    const double ov = 0.05 * std::log1p(std::exp(arg));
    const double dov = 1.0 / (1.0 + std::exp(-arg));
    const double th = std::tanh(b->vds / 0.5);
    const double base = t.k * ov * ov * th;
    HSMHVtestPoly h {};
    h.v = 1.0;
    if (ex) {
        h = HSMHVtestPolynomial(x, (1u << TB_VDSE) | (1u << TB_VGSE) | (1u << TB_VBSE), 0.01, 1);
        h.v += 1.0;
    }
    const double heat = ex ? 1.0 - 0.002 * b->deltemp : 1.0;
    e.ids = base * h.v * heat;
    e.gm = 2.0 * t.k * ov * dov * th * h.v * heat;
    e.gmbs = -body * e.gm;
    e.gds = t.k * ov * ov * (1.0 - th * th) / 0.5 * h.v * heat;
    e.gmt = ex ? -0.002 * base * h.v : 0.0;
    e.idsDvdse = base * h.d[TB_VDSE] * heat;
    e.idsDvgse = base * h.d[TB_VGSE] * heat;
    e.idsDvbse = base * h.d[TB_VBSE] * heat;
    e.tableGds = e.gds, e.tableGm = e.gm, e.tableGmbs = e.gmbs;
    e.von = 0.5;
    // The series resistances.
    double d[5];
    HSMHVtestResistance(x, here->block->deviceMode, t.rd, ex, 2, &e.rdBias, d);
    e.rdBiasDvdse = d[0], e.rdBiasDvgse = d[1], e.rdBiasDvbse = d[2], e.rdBiasDvsubs = d[3], e.rdBiasDtemp = d[4];
    // The source side: a function of the terminal frame's vgse and the
    // temperature.
    e.rsBias = t.rd;
    if (ex) {
        double xt[TB_COUNT];
        for (int k = 0; k < TB_COUNT; k++)
            xt[k] = x[k];
        if (here->block->deviceMode < 0)
            xt[TB_VGSE] = x[TB_VGSE] - x[TB_VDSE];
        const HSMHVtestPoly q = HSMHVtestPolynomial(xt, (1u << TB_VGSE) | (1u << TB_T), 0.02, 3);
        e.rsBias = t.rd * (1.0 + q.v);
        e.rsBiasDvgse = t.rd * q.d[TB_VGSE];
        e.rsBiasDtemp = t.rd * q.d[TB_T];
    }
    here->drainConductance = 1.0 / e.rdBias;
    here->sourceConductance = 1.0 / e.rsBias;
    // The charges.
    e.qGate = t.cg * b->vgs;
    e.qGateDvgs = t.cg;
    e.qSource = -t.cg * b->vgs;
    e.qSourceDvgs = -t.cg;
    double* s0 = c->stateVectors[0] + here->header.stateBase;
    s0[HSMHV_st_qbd] = s0[HSMHV_st_qbs] = 0.0;
    if (ex) {
        HSMHVtestPoly p = HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL | (1u << TB_VDSE), 1e-7, 4);
        HSMHVtestInternal(p, &e.isub, &e.isubDvds, &e.isubDvgs, &e.isubDvbs, &e.isubDtemp);
        e.isubDvdse = p.d[TB_VDSE];
        HSMHVtestInternal(HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL, 2e-8, 5), &e.igidl, &e.igidlDvds, &e.igidlDvgs,
            &e.igidlDvbs, &e.igidlDtemp);
        HSMHVtestInternal(HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL, 1.5e-8, 6), &e.igisl, &e.igislDvds, &e.igislDvgs,
            &e.igislDvbs, &e.igislDtemp);
        HSMHVtestInternal(HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL, 1e-8, 7), &e.igb, &e.igbDvds, &e.igbDvgs,
            &e.igbDvbs, &e.igbDtemp);
        // The gate currents of the evaluation's drain (a) and source (g)
        // sides; in reverse mode the values are stored exchanged (the
        // terminal frame), the derivatives as evaluated.
        double a[5], g[5];
        HSMHVtestInternal(HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL, 3e-8, 8), &a[0], &a[1], &a[2], &a[3], &a[4]);
        HSMHVtestInternal(HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL, 2e-8, 9), &g[0], &g[1], &g[2], &g[3], &g[4]);
        const bool forward = here->block->deviceMode > 0;
        e.igd = forward ? a[0] : g[0];
        e.igs = forward ? g[0] : a[0];
        e.igdDvds = a[1], e.igdDvgs = a[2], e.igdDvbs = a[3], e.igdDtemp = a[4];
        e.igsDvds = g[1], e.igsDvgs = g[2], e.igsDvbs = g[3], e.igsDtemp = g[4];
        auto addInternal = [&](double scale, int seed, double* v, double* dds, double* dgs, double* dbs, double* dt) {
            const HSMHVtestPoly p = HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL, scale, seed);
            *v += p.v, *dds += p.d[TB_VDS], *dgs += p.d[TB_VGS], *dbs += p.d[TB_VBS], *dt += p.d[TB_T];
        };
        addInternal(1e-13, 10, &e.qDrain, &e.qDrainDvds, &e.qDrainDvgs, &e.qDrainDvbs, &e.qDrainDtemp);
        addInternal(1e-13, 11, &e.qGate, &e.qGateDvds, &e.qGateDvgs, &e.qGateDvbs, &e.qGateDtemp);
        addInternal(1e-13, 12, &e.qSource, &e.qSourceDvds, &e.qSourceDvgs, &e.qSourceDvbs, &e.qSourceDtemp);
        auto external = [&](double scale, int seed, double* v, double* dds, double* dgs, double* dbs, double* dt) {
            const HSMHVtestPoly p = HSMHVtestPolynomial(x, HSMHV_TB_EXTERNAL, scale, seed);
            *v = p.v, *dds = p.d[TB_VDSE], *dgs = p.d[TB_VGSE], *dbs = p.d[TB_VBSE], *dt = p.d[TB_T];
        };
        external(2e-15, 13, &e.qFringeDrain, &e.qFringeDrainDvdse, &e.qFringeDrainDvgse, &e.qFringeDrainDvbse,
            &e.qFringeDrainDtemp);
        external(1.5e-15, 14, &e.qFringeSource, &e.qFringeSourceDvdse, &e.qFringeSourceDvgse,
            &e.qFringeSourceDvbse, &e.qFringeSourceDtemp);
        // Junctions: i = g v + h v^2 + a T v, q = cj v + dj v^2 + b T.
        auto junction = [&](double v, double dT, double* i, double* gi, double* it, double* q, double* cq,
                            double* qt) {
            const double gj = 1e-6, hj = 2e-7, aj = 1e-8, cj = 2e-13, dj = 5e-14, bj = 1e-15;
            *i = gj * v + hj * v * v + aj * dT * v;
            *gi = gj + 2.0 * hj * v + aj * dT;
            *it = aj * v;
            *q = cj * v + dj * v * v + bj * dT;
            *cq = cj + 2.0 * dj * v;
            *qt = bj;
        };
        junction(b->vbdJunction, b->deltemp, &e.ibd, &e.gbd, &e.ibdDtemp, &s0[HSMHV_st_qbd], &e.capbd,
            &e.capbdDtemp);
        junction(b->vbsJunction, b->deltemp, &e.ibs, &e.gbs, &e.ibsDtemp, &s0[HSMHV_st_qbs], &e.capbs,
            &e.capbsDtemp);
        // NQS.
        HSMHVtestPoly p2 = HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL, 0.02, 15);
        e.nqsTau = 1e-9 * (1.0 + p2.v);
        e.nqsTauDvds = 1e-9 * p2.d[TB_VDS], e.nqsTauDvgs = 1e-9 * p2.d[TB_VGS];
        e.nqsTauDvbs = 1e-9 * p2.d[TB_VBS], e.nqsTauDtemp = 1e-9 * p2.d[TB_T];
        p2 = HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL, 0.03, 16);
        e.nqsTauB = 2e-9 * (1.0 + p2.v);
        e.nqsTauBDvds = 2e-9 * p2.d[TB_VDS], e.nqsTauBDvgs = 2e-9 * p2.d[TB_VGS];
        e.nqsTauBDvbs = 2e-9 * p2.d[TB_VBS], e.nqsTauBDtemp = 2e-9 * p2.d[TB_T];
        HSMHVtestInternal(HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL, 0.01, 17), &e.nqsDrainRatio,
            &e.nqsDrainRatioDvds, &e.nqsDrainRatioDvgs, &e.nqsDrainRatioDvbs, &e.nqsDrainRatioDtemp);
        e.nqsDrainRatio += 0.4;
        HSMHVtestInternal(HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL, 1e-13, 18), &e.nqsInversionCharge,
            &e.nqsInversionChargeDvds, &e.nqsInversionChargeDvgs, &e.nqsInversionChargeDvbs,
            &e.nqsInversionChargeDtemp);
        HSMHVtestInternal(HSMHVtestPolynomial(x, HSMHV_TB_INTERNAL, 5e-14, 19), &e.nqsBulkCharge,
            &e.nqsBulkChargeDvds, &e.nqsBulkChargeDvgs, &e.nqsBulkChargeDvbs, &e.nqsBulkChargeDtemp);
    } else if (t.isubDvdse != 0.0) {
        e.isub = t.isubDvdse * b->vdse;
        e.isubDvdse = t.isubDvdse;
    }
    // The bulk charge closes the channel's charges.
    e.qBulkDvds = -(e.qDrainDvds + e.qGateDvds + e.qSourceDvds);
    e.qBulkDvgs = -(e.qDrainDvgs + e.qGateDvgs + e.qSourceDvgs);
    e.qBulkDvbs = -(e.qDrainDvbs + e.qGateDvbs + e.qSourceDvbs);
    e.qBulkDtemp = -(e.qDrainDtemp + e.qGateDtemp + e.qSourceDtemp);
    e.tableCgg = e.qGateDvgs, e.tableCgs = -(e.qGateDvds + e.qGateDvgs + e.qGateDvbs), e.tableCgd = e.qGateDvds;
    e.tableCdg = e.qDrainDvgs, e.tableCbg = e.qBulkDvgs;
    e.noiseThermal = t.noiseThermal;
    e.noiseFlicker = t.noiseFlicker;
    // The nine overlap entries the evaluation writes.
    const int rows[9] = { HSMHV_COV_G, HSMHV_COV_G, HSMHV_COV_G, HSMHV_COV_D, HSMHV_COV_D, HSMHV_COV_D, HSMHV_COV_B,
        HSMHV_COV_B, HSMHV_COV_B };
    const int columns[9] = { HSMHV_COVV_D, HSMHV_COVV_B, HSMHV_COVV_G, HSMHV_COVV_D, HSMHV_COVV_G, HSMHV_COVV_B,
        HSMHV_COVV_D, HSMHV_COVV_G, HSMHV_COVV_B };
    for (int k = 0; k < 9; k++)
        e.cov[rows[k]][columns[k]] = t.cov[k];
    return ERR_OK;
}

// The test evaluation installed (with a passing card check) for the life
// of a guard.
class HSMHVtestEvaluationInstalled {
public:
    HSMHVtestEvaluationInstalled()
    {
        HSMHVevaluate = HSMHVtestEvaluate;
        HSMHVcheckBranches = nullptr; // the stand-in forms every branch the load reads
    }
    ~HSMHVtestEvaluationInstalled()
    {
        HSMHVevaluate = savedEvaluate;
        HSMHVcheckBranches = savedCheck;
        HSMHVtestDeviceNow = {};
    }
    HSMHVtestEvaluationInstalled(const HSMHVtestEvaluationInstalled&) = delete;
    HSMHVtestEvaluationInstalled& operator=(const HSMHVtestEvaluationInstalled&) = delete;

private:
    HSMHVevaluateFunction savedEvaluate = HSMHVevaluate; // the program's, put back
    HSMHVbranchCheckFunction savedCheck = HSMHVcheckBranches;
};
