// The parameter-check findings the B3SOI-derived kinds share, on the
// kinds' size records and any instance with pd and ps (dev_check.h holds
// those of the BSIM3 family).
#pragma once

#include "devices/common/dev_check.h"
#include "devices/common/dev_report.h"

#include <cstdio>

// The check's log opened with the kind's header and the model line, or a
// warning on standard error and null: no check.
inline FILE* B3SOIcheckLog(const char* name, const char* header, const char* modelName)
{
    FILE* log = DEVreportOpen(name, true);
    if (!log) {
        std::fprintf(stderr, "Warning: Can't open log file. Parameter checking skipped.\n");
        return nullptr;
    }
    std::fprintf(log, "%s", header);
    std::fprintf(log, "Model = %s\n", modelName);
    return log;
}

// Fatal: a channel or substrate without doping, then the gate doping.
template <class Size> void B3SOIcheckDoping(B3CheckReport* r, const Size* s)
{
    if (s->nch <= 0.0)
        B3checkFatal(r, "Fatal: Nch = %g is not positive.\n", s->nch);
    // Without substrate doping the substrate flat band and the substrate
    // capacitance curve have no value (the logarithm of 0, 0 / 0).
    if (s->nsub == 0.0)
        B3checkFatal(r, "Fatal: Nsub = %g is zero.\n", s->nsub);
    B3checkGateDoping(r, s);
}

// Fatal: the short-channel values, a zero W0 + Weff and the current
// values.
template <class Size> void B3SOIcheckWidth(B3CheckReport* r, const Size* s)
{
    B3checkShortChannel(r, s);
    if (s->w0 == -s->weff) {
        B3checkText(r, "Fatal: (W0 + Weff) = 0 cauing divided-by-zero.\n");
        r->fatal = 1;
    }
    B3checkCurrentFatal(r, s);
}

// A perimeter below Weff raised to it where its side wall has capacitance
// (drainWall for pd, sourceWall for ps).
template <class Instance, class Size>
void B3SOIcheckPerimeters(B3CheckReport* r, Instance* here, const Size* s, double drainWall, double sourceWall)
{
    if (drainWall > 0.0 && s->weff > here->pd) {
        B3checkNote(r, "Warning: Pd = %g is less than W.\n", here->pd);
        here->pd = s->weff;
    }
    if (sourceWall > 0.0 && s->weff > here->ps) {
        B3checkNote(r, "Warning: Ps = %g is less than W.\n", here->ps);
        here->ps = s->weff;
    }
}

// A negative gate overlap (cgdo, cgso, cgeo) is zero for this and every
// later geometry.
template <class Model> void B3SOIcheckOverlaps(B3CheckReport* r, Model* m)
{
    double* repaired[] = { &m->cgdo, &m->cgso, &m->cgeo };
    const char* texts[] = { "Warning: cgdo = %g is negative. Set to zero.\n",
        "Warning: cgso = %g is negative. Set to zero.\n", "Warning: cgeo = %g is negative. Set to zero.\n" };
    for (int k = 0; k < 3; k++) {
        if (*repaired[k] < 0.0) {
            B3checkNote(r, texts[k], *repaired[k]);
            *repaired[k] = 0.0;
        }
    }
}
