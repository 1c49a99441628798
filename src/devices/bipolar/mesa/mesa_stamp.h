// The conductance stamps of a MESA instance, shared by the real load and
// the small-signal loads: the five series conductances, the two gate
// diodes (g'-s', g'-d'), the channel (gm from g', gds across d'-s') and the
// two gate charge branches (g'-s'', g'-d''); every term times m.
#pragma once

#include "devices/bipolar/mesa/mesa_defs.h"

struct MesaConductances {
    double gm;
    double gds;
    double ggs;
    double ggd;
    double ggspp;
    double ggdpp;
};

inline void MESAstampConductances(const MesaInstance* here, const MesaConductances& c)
{
    const MesaElements& e = here->e;
    const double m = here->m;
    const double GD = here->drainConductance;
    const double GS = here->sourceConductance;
    const double GG = here->gateConductance;
    const double GI = here->riConductance;
    const double GF = here->rfConductance;
    e.drainDrain->Re += m * GD;
    e.sourceSource->Re += m * GS;
    e.gateGate->Re += m * GG;
    e.sourcePrmPrmSourcePrmPrm->Re += m * (GI + c.ggspp);
    e.drainPrmPrmDrainPrmPrm->Re += m * (GF + c.ggdpp);
    e.gatePrimeGatePrime->Re += m * (c.ggd + c.ggs + GG + c.ggspp + c.ggdpp);
    e.drainPrimeDrainPrime->Re += m * (c.ggd + c.gds + GD + GF);
    e.sourcePrimeSourcePrime->Re += m * (c.gm + c.gds + c.ggs + GS + GI);
    e.drainDrainPrime->Re -= m * GD;
    e.drainPrimeDrain->Re -= m * GD;
    e.sourceSourcePrime->Re -= m * GS;
    e.sourcePrimeSource->Re -= m * GS;
    e.gateGatePrime->Re -= m * GG;
    e.gatePrimeGate->Re -= m * GG;
    e.gatePrimeDrainPrime->Re -= m * c.ggd;
    e.gatePrimeSourcePrime->Re -= m * c.ggs;
    e.drainPrimeGatePrime->Re += m * (c.gm - c.ggd);
    e.drainPrimeSourcePrime->Re += m * (-c.gds - c.gm);
    e.sourcePrimeGatePrime->Re += m * (-c.ggs - c.gm);
    e.sourcePrimeDrainPrime->Re -= m * c.gds;
    e.sourcePrmPrmSourcePrime->Re -= m * GI;
    e.sourcePrimeSourcePrmPrm->Re -= m * GI;
    e.sourcePrmPrmGatePrime->Re -= m * c.ggspp;
    e.gatePrimeSourcePrmPrm->Re -= m * c.ggspp;
    e.drainPrmPrmDrainPrime->Re -= m * GF;
    e.drainPrimeDrainPrmPrm->Re -= m * GF;
    e.drainPrmPrmGatePrime->Re -= m * c.ggdpp;
    e.gatePrimeDrainPrmPrm->Re -= m * c.ggdpp;
}
