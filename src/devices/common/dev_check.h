// The report of a compact model's parameter check: the log the check
// writes in the working directory and standard output, each finding
// written to both, and whether one of them was fatal. The checks of the
// BSIM3 and B3SOI kinds write through it, and share the tests below on a
// size record (fields named by the parameter keywords), each run where a
// kind's order of tests has it:
//   fatal      B3checkGateDoping, B3checkShortChannel, B3checkCurrentFatal
//   always     B3checkChargeShape (clc fatal, moin warned)
//   paramchk   B3checkEffectiveSizes, B3checkChannelDoping, B3checkNarrowWidth,
//              B3checkBeforeRds (a2 repaired), B3checkSeriesResistance (rdsw,
//              rds0 repaired), B3checkDibl
// and the fatal report of a temperature pass, B3fatal.
#pragma once

#include "circuit/util/errors.h"

#include <cmath>
#include <cstdio>

// The report of one check: the log, and whether a finding was fatal.
struct B3CheckReport {
    FILE* log;
    int fatal;
};

// A finding with its value, the same line in the log and on standard
// output; the fatal form marks the report.
void B3checkNote(B3CheckReport* r, const char* format, double value);
void B3checkFatal(B3CheckReport* r, const char* format, double value);
// A finding whose standard-output line differs from the log's.
void B3checkNoteTwice(B3CheckReport* r, const char* logFormat, const char* outFormat, double value);
// A finding without a value.
void B3checkText(B3CheckReport* r, const char* text);
// A finding without a value whose standard-output line differs.
void B3checkTextTwice(B3CheckReport* r, const char* logText, const char* outText);
// The junction depth thicker than the silicon film (SOI kinds).
void B3checkJunctionDepth(B3CheckReport* r, double xj, double tsi);

// The fatal report of a temperature pass through the front end: the text
// with the instance's and the model's names; 7.
ErrorCode B3fatal(const char* format, const char* instanceName, const char* modelName);

// ngate negative or above 1e25: fatal, each with its standard-output text.
template <class Size> void B3checkGateDoping(B3CheckReport* r, const Size* s)
{
    if (s->ngate < 0.0) {
        B3checkNoteTwice(r, "Fatal: Ngate = %g is not positive.\n", "Fatal: Ngate = %g Ngate is not positive.\n", s->ngate);
        r->fatal = 1;
    }
    if (s->ngate > 1.0e25) {
        B3checkNoteTwice(r, "Fatal: Ngate = %g is too high.\n", "Fatal: Ngate = %g Ngate is too high\n", s->ngate);
        r->fatal = 1;
    }
}

// dvt1 and dvt1w negative: fatal.
template <class Size> void B3checkShortChannel(B3CheckReport* r, const Size* s)
{
    if (s->dvt1 < 0.0)
        B3checkFatal(r, "Fatal: Dvt1 = %g is negative.\n", s->dvt1);
    if (s->dvt1w < 0.0)
        B3checkFatal(r, "Fatal: Dvt1w = %g is negative.\n", s->dvt1w);
}

// The fatal tests of the current model, dsub to drout.
template <class Size> void B3checkCurrentFatal(B3CheckReport* r, const Size* s)
{
    if (s->dsub < 0.0)
        B3checkFatal(r, "Fatal: Dsub = %g is negative.\n", s->dsub);
    if (s->b1 == -s->weff) {
        B3checkText(r, "Fatal: (B1 + Weff) = 0 causing divided-by-zero.\n");
        r->fatal = 1;
    }
    if (s->u0temp <= 0.0)
        B3checkFatal(r, "Fatal: u0 at current temperature = %g is not positive.\n", s->u0temp);
    if (s->delta < 0.0)
        B3checkFatal(r, "Fatal: Delta = %g is less than zero.\n", s->delta);
    if (s->vsattemp <= 0.0)
        B3checkFatal(r, "Fatal: Vsat at current temperature = %g is not positive.\n", s->vsattemp);
    if (s->pclm <= 0.0)
        B3checkFatal(r, "Fatal: Pclm = %g is not positive.\n", s->pclm);
    if (s->drout < 0.0)
        B3checkFatal(r, "Fatal: Drout = %g is negative.\n", s->drout);
}

// clc negative (fatal) and moin out of 5 to 25.
template <class Size> void B3checkChargeShape(B3CheckReport* r, const Size* s)
{
    if (s->clc < 0.0)
        B3checkFatal(r, "Fatal: Clc = %g is negative.\n", s->clc);
    if (s->moin < 5.0)
        B3checkNote(r, "Warning: Moin = %g is too small.\n", s->moin);
    if (s->moin > 25.0)
        B3checkNote(r, "Warning: Moin = %g is too large.\n", s->moin);
}

// paramchk 1: the effective sizes, the lateral doping length (nlx, or
// lpe0, with its text) and tox.
template <class Model, class Size>
void B3checkEffectiveSizes(B3CheckReport* r, const Model* m, const Size* s, double lateral, const char* lateralText)
{
    if (s->leff <= 5.0e-8)
        B3checkNote(r, "Warning: Leff = %g may be too small.\n", s->leff);
    if (s->leffCV <= 5.0e-8)
        B3checkNote(r, "Warning: Leff for CV = %g may be too small.\n", s->leffCV);
    if (s->weff <= 1.0e-7)
        B3checkNote(r, "Warning: Weff = %g may be too small.\n", s->weff);
    if (s->weffCV <= 1.0e-7)
        B3checkNote(r, "Warning: Weff for CV = %g may be too small.\n", s->weffCV);
    if (lateral < 0.0)
        B3checkNote(r, lateralText, lateral);
    if (m->tox < 1.0e-9)
        B3checkNote(r, "Warning: Tox = %g is less than 10A.\n", m->tox);
}

// The same with the BSIM3 kinds' lateral doping, nlx.
template <class Model, class Size> void B3checkEffectiveSizes(B3CheckReport* r, const Model* m, const Size* s)
{
    B3checkEffectiveSizes(r, m, s, s->nlx, "Warning: Nlx = %g is negative.\n");
}

// paramchk 1: nch too small, or else too large.
template <class Size> void B3checkChannelDoping(B3CheckReport* r, const Size* s)
{
    if (s->nch <= 1.0e15)
        B3checkNote(r, "Warning: Nch = %g may be too small.\n", s->nch);
    else if (s->nch >= 1.0e21)
        B3checkNote(r, "Warning: Nch = %g may be too large.\n", s->nch);
}

// paramchk 1: a low ngate, dvt0 and the narrow-width divisor.
template <class Size> void B3checkNarrowWidth(B3CheckReport* r, const Size* s)
{
    if (s->ngate > 0.0 && s->ngate <= 1.0e18)
        B3checkNote(r, "Warning: Ngate = %g is less than 1.E18cm^-3.\n", s->ngate);
    if (s->dvt0 < 0.0)
        B3checkNote(r, "Warning: Dvt0 = %g is negative.\n", s->dvt0);
    if (std::fabs(1.0e-6 / (s->w0 + s->weff)) > 10.0)
        B3checkText(r, "Warning: (W0 + Weff) may be too small.\n");
}

// paramchk 1: nfactor to a2, with a2's correction, up to the series
// resistance the kinds test each their own way.
template <class Size> void B3checkBeforeRds(B3CheckReport* r, Size* s)
{
    if (s->nfactor < 0.0)
        B3checkNote(r, "Warning: Nfactor = %g is negative.\n", s->nfactor);
    if (s->cdsc < 0.0)
        B3checkNote(r, "Warning: Cdsc = %g is negative.\n", s->cdsc);
    if (s->cdscd < 0.0)
        B3checkNote(r, "Warning: Cdscd = %g is negative.\n", s->cdscd);
    if (s->eta0 < 0.0)
        B3checkNote(r, "Warning: Eta0 = %g is negative.\n", s->eta0);
    if (std::fabs(1.0e-6 / (s->b1 + s->weff)) > 10.0)
        B3checkText(r, "Warning: (B1 + Weff) may be too small.\n");
    if (s->a2 < 0.01) {
        B3checkNote(r, "Warning: A2 = %g is too small. Set to 0.01.\n", s->a2);
        s->a2 = 0.01;
    } else if (s->a2 > 1.0) {
        B3checkNote(r, "Warning: A2 = %g is larger than 1. A2 is set to 1 and A1 is set to 0.\n", s->a2);
        s->a2 = 1.0;
        s->a1 = 0.0;
    }
}

// paramchk 1, the series resistance: a negative rdsw is zeroed with its
// value at T; a positive value at T below a milliohm is zeroed.
template <class Size> void B3checkSeriesResistance(B3CheckReport* r, Size* s)
{
    if (s->rdsw < 0.0) {
        B3checkNote(r, "Warning: Rdsw = %g is negative. Set to zero.\n", s->rdsw);
        s->rdsw = 0.0;
        s->rds0 = 0.0;
    } else if (s->rds0 > 0.0 && s->rds0 < 0.001) {
        B3checkNote(r, "Warning: Rds at current temperature = %g is less than 0.001 ohm. Set to zero.\n", s->rds0);
        s->rds0 = 0.0;
    }
}

// paramchk 1, after the series resistance: vsat and the DIBL coefficients.
template <class Size> void B3checkDibl(B3CheckReport* r, const Size* s)
{
    if (s->vsattemp < 1.0e3)
        B3checkNote(r, "Warning: Vsat at current temperature = %g may be too small.\n", s->vsattemp);
    if (s->pdiblc1 < 0.0)
        B3checkNote(r, "Warning: Pdibl1 = %g is negative.\n", s->pdiblc1);
    if (s->pdiblc2 < 0.0)
        B3checkNote(r, "Warning: Pdibl2 = %g is negative.\n", s->pdiblc2);
}
