// The small-signal, pole-zero and noise operations of the short-channel
// kinds (BSIM1, BSIM2), at the operating point the small-signal
// initialisation load stored in state 0: the conductances, and the
// capacitances (intrinsic, junction and the temperature pass's overlap
// capacitances) times j omega or s; the thermal noise of the series
// resistances and of the channel, 4kT (2/3) |gm|, and the flicker noise.
// The instance starts with BsimInstanceHead and names its elements dd ...
// spdp; the model names dl, dw, cox, kf and af.
#pragma once

#include "circuit/noise.h"
#include "devices/common/dev_noise.h"
#include "devices/mos/common/bsim_common.h"

#include <algorithm>
#include <cmath>

// The overlap capacitances the small-signal loads use.
struct BsimOverlaps {
    double gd, gs, gb;
};

// Conductances (real part) and capacitances times (re, im): j omega in
// AC, s in pole-zero.
template <typename Instance>
void BSIMloadSmallSignal(const Instance* here, const CircuitRecord* circuit, const BsimOverlaps& o, double re, double im)
{
    const double* s0 = circuit->stateVectors[0] + here->head.header.stateBase;
    const double m = here->m;
    const double gm = s0[BSIM_GM], gds = s0[BSIM_GDS], gmbs = s0[BSIM_GMBS], gbd = s0[BSIM_GBD], gbs = s0[BSIM_GBS];
    const bool normal = here->mode >= 0;
    const double xnrm = normal ? 1.0 : 0.0;
    const double xrev = normal ? 0.0 : 1.0;
    const double xs = xnrm - xrev;
    const double gd = here->drainConductance;
    const double gs = here->sourceConductance;
    const double cggb = s0[BSIM_CGGB], cgdb = s0[BSIM_CGDB], cgsb = s0[BSIM_CGSB];
    const double cbgb = s0[BSIM_CBGB], cbdb = s0[BSIM_CBDB], cbsb = s0[BSIM_CBSB];
    const double cdgb = s0[BSIM_CDGB], cddb = s0[BSIM_CDDB], cdsb = s0[BSIM_CDSB];
    const double capbd = s0[BSIM_CAPBD], capbs = s0[BSIM_CAPBS];
    const double cgg = cggb + o.gd + o.gs + o.gb;
    const double cgd = cgdb - o.gd;
    const double cgs = cgsb - o.gs;
    const double cbg = cbgb - o.gb;
    const double cbd = cbdb - capbd;
    const double cbs = cbsb - capbs;
    const double cdd = cddb + capbd + o.gd;
    const double cdg = cdgb - o.gd;
    const double cds = cdsb;
    const double csg = -(cggb + cbgb + cdgb + o.gs);
    const double csd = -(cgdb + cbdb + cddb);
    const double css = capbs + o.gs - (cgsb + cbsb + cdsb);
    // Columns: the element, its conductance, its capacitance.
    const struct {
        SparseElement* element;
        double g;
        double c;
    } entries[] = {
        { here->el.at.dd, gd, 0.0 },
        { here->el.at.ss, gs, 0.0 },
        { here->el.at.gg, 0.0, cgg },
        { here->el.at.bb, gbd + gbs, -cbg - cbd - cbs },
        { here->el.at.dpdp, gd + gds + gbd + xrev * (gm + gmbs), cdd },
        { here->el.at.spsp, gs + gds + gbs + xnrm * (gm + gmbs), css },
        { here->el.at.ddp, -gd, 0.0 },
        { here->el.at.ssp, -gs, 0.0 },
        { here->el.at.gb, 0.0, -cgg - cgd - cgs },
        { here->el.at.gdp, 0.0, cgd },
        { here->el.at.gsp, 0.0, cgs },
        { here->el.at.bg, 0.0, cbg },
        { here->el.at.bdp, -gbd, cbd },
        { here->el.at.bsp, -gbs, cbs },
        { here->el.at.dpd, -gd, 0.0 },
        { here->el.at.dpg, xs * gm, cdg },
        { here->el.at.dpb, -gbd + xs * gmbs, -cdg - cdd - cds },
        { here->el.at.dpsp, -gds - xnrm * (gm + gmbs), cds },
        { here->el.at.spg, -xs * gm, csg },
        { here->el.at.sps, -gs, 0.0 },
        { here->el.at.spb, -gbs - xs * gmbs, -csg - csd - css },
        { here->el.at.spdp, -gds - xrev * (gm + gmbs), csd },
    };
    for (const auto& e : entries) {
        e.element->Re += m * (e.g + e.c * re);
        sparse_im(e.element) += m * e.c * im;
    }
}

// The densities of one instance: "_rd", "_rs", "_id", "_1overf", total.
template <typename Model, typename Instance>
void BSIMnoiseDensities(CircuitRecord* circuit, const Model* model, const Instance* here, const NoiseData* data,
    double* density, double* logDensity)
{
    const double* s0 = circuit->stateVectors[0] + here->head.header.stateBase;
    const int* t = here->head.header.terminalNodes;
    const int dp = here->head.drainPrimeNode;
    const int sp = here->head.sourcePrimeNode;
    const double m = here->m;
    noiseSourceDensity(&density[0], &logDensity[0], circuit, NOISE_THERMAL, dp, t[MOS_DRAIN_TERMINAL],
        here->drainConductance * m);
    noiseSourceDensity(&density[1], &logDensity[1], circuit, NOISE_THERMAL, sp, t[MOS_SOURCE_TERMINAL],
        here->sourceConductance * m);
    noiseSourceDensity(&density[2], &logDensity[2], circuit, NOISE_THERMAL, dp, sp,
        (2.0 / 3.0) * std::fabs(s0[BSIM_GM]) * m);
    const double current = std::max(std::fabs(s0[BSIM_CD]), NOISE_LOG_FLOOR);
    density[3] = noiseTransferSquared(circuit, dp, sp) * model->kf * m * std::exp(model->af * std::log(current)) /
        (data->freq * (here->w - model->dw * 1e-6) * (here->l - model->dl * 1e-6) * model->cox * model->cox);
    logDensity[3] = noiseLogDensity(density[3]);
    density[4] = density[0] + density[1] + density[2] + density[3];
    logDensity[4] = noiseLogDensity(density[4]);
}

inline const char* const BSIMnoiseSuffixes[BSIM_NOISE_SOURCE_COUNT] = { "_rd", "_rs", "_id", "_1overf", "" };

template <typename Model, typename Instance>
ErrorCode BSIMnoiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return DEVnoiseEval<const Model, Instance>(mode, operation, head, circuit, data, outputNoise, BSIMnoiseSuffixes,
        [&](const Model* model, Instance* here, double* density, double* logDensity) {
            BSIMnoiseDensities(circuit, model, here, data, density, logDensity);
        });
}
