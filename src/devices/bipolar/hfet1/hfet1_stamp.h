// The conductance stamps of an HFET1 instance, shared by the real load and
// the small-signal loads (which carry the hot-electron derivatives too, so
// that their gain is the DC slope): the five series conductances, the
// gate currents (g'-s', g'-d', with dcgdVgs and dcgdVds of the gate-drain
// current), the channel and the two gate charge branches; every term
// times m.
#pragma once

#include "devices/bipolar/hfet1/hfet1_defs.h"

struct Hfet1Conductances {
    double gm, gds, ggs, ggd, ggspp, ggdpp, dcgdVgs, dcgdVds;
};

inline void HFETAstampConductances(const Hfet1Model* model, const Hfet1Instance* here, const Hfet1Conductances& c)
{
    const Hfet1Elements& e = here->e;
    const double m = here->m;
    const double GD = model->drainConductance;
    const double GS = model->sourceConductance;
    const double GG = model->gateConductance;
    const double GI = model->riConductance;
    const double GF = model->rfConductance;
    e.drainDrain->Re += m * GD;
    e.sourceSource->Re += m * GS;
    e.gateGate->Re += m * GG;
    e.gatePrimeGatePrime->Re += m * (c.ggs + c.ggd + c.ggspp + c.ggdpp + c.dcgdVgs + GG);
    e.drainPrimeDrainPrime->Re += m * (c.gds + c.ggd - c.dcgdVds + GD + GF);
    e.sourcePrimeSourcePrime->Re += m * (c.gds + c.gm + c.ggs + GS + GI);
    e.sourcePrmPrmSourcePrmPrm->Re += m * (c.ggspp + GI);
    e.drainPrmPrmDrainPrmPrm->Re += m * (c.ggdpp + GF);
    e.drainDrainPrime->Re -= m * GD;
    e.drainPrimeDrain->Re -= m * GD;
    e.sourceSourcePrime->Re -= m * GS;
    e.sourcePrimeSource->Re -= m * GS;
    e.gateGatePrime->Re -= m * GG;
    e.gatePrimeGate->Re -= m * GG;
    e.gatePrimeDrainPrime->Re += m * (c.dcgdVds - c.ggd);
    e.drainPrimeGatePrime->Re += m * (c.gm - c.ggd - c.dcgdVgs);
    e.gatePrimeSourcePrime->Re -= m * (c.dcgdVgs + c.ggs + c.dcgdVds);
    e.sourcePrimeGatePrime->Re -= m * (c.ggs + c.gm);
    e.drainPrimeSourcePrime->Re += m * (c.dcgdVds + c.dcgdVgs - c.gds - c.gm);
    e.sourcePrimeDrainPrime->Re -= m * c.gds;
    e.sourcePrimeSourcePrmPrm->Re -= m * GI;
    e.sourcePrmPrmSourcePrime->Re -= m * GI;
    e.gatePrimeSourcePrmPrm->Re -= m * c.ggspp;
    e.sourcePrmPrmGatePrime->Re -= m * c.ggspp;
    e.drainPrimeDrainPrmPrm->Re -= m * GF;
    e.drainPrmPrmDrainPrime->Re -= m * GF;
    e.gatePrimeDrainPrmPrm->Re -= m * c.ggdpp;
    e.drainPrmPrmGatePrime->Re -= m * c.ggdpp;
}
