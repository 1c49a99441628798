// What the parameter checks of the BSIM3 3.2 and 3.3 kinds share: the
// report of one check (the log "b3v3check.log" and standard output, each
// finding written to both), and the tests both run on a size record, in
// the order both run them. The kinds add their own lines between (3.3's
// lintnoi; 3.2's perimeter rule and its small-resistance line).
#pragma once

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

// The first fatal tests: nlx against leff, tox and toxm.
template <class Model, class Size> void B3checkOxide(B3CheckReport* r, const Model* m, const Size* s)
{
    if (s->nlx < -s->leff)
        B3checkFatal(r, "Fatal: Nlx = %g is less than -Leff.\n", s->nlx);
    if (m->tox <= 0.0)
        B3checkFatal(r, "Fatal: Tox = %g is not positive.\n", m->tox);
    if (m->toxm <= 0.0)
        B3checkFatal(r, "Fatal: Toxm = %g is not positive.\n", m->toxm);
}

// The other fatal tests, doping to drout.
template <class Size> void B3checkFatalValues(B3CheckReport* r, const Size* s)
{
    if (s->nch <= 0.0)
        B3checkFatal(r, "Fatal: Nch = %g is not positive.\n", s->nch);
    if (s->nsub <= 0.0)
        B3checkFatal(r, "Fatal: Nsub = %g is not positive.\n", s->nsub);
    if (s->ngate < 0.0) {
        B3checkNoteTwice(r, "Fatal: Ngate = %g is not positive.\n", "Fatal: Ngate = %g Ngate is not positive.\n", s->ngate);
        r->fatal = 1;
    }
    if (s->ngate > 1.0e25) {
        B3checkNoteTwice(r, "Fatal: Ngate = %g is too high.\n", "Fatal: Ngate = %g Ngate is too high\n", s->ngate);
        r->fatal = 1;
    }
    if (s->xj <= 0.0)
        B3checkFatal(r, "Fatal: Xj = %g is not positive.\n", s->xj);
    if (s->dvt1 < 0.0)
        B3checkFatal(r, "Fatal: Dvt1 = %g is negative.\n", s->dvt1);
    if (s->dvt1w < 0.0)
        B3checkFatal(r, "Fatal: Dvt1w = %g is negative.\n", s->dvt1w);
    if (s->w0 == -s->weff) {
        B3checkText(r, "Fatal: (W0 + Weff) = 0 causing divided-by-zero.\n");
        r->fatal = 1;
    }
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

// The tests run whatever paramchk says; the perimeters against weff only
// when `perimeters` (side-wall capacitance there, and the kind's rule).
template <class Model, class Size>
void B3checkAlways(B3CheckReport* r, const Model* m, double pd, double ps, bool perimeters, const Size* s)
{
    if (s->pscbe2 <= 0.0)
        B3checkNote(r, "Warning: Pscbe2 = %g is not positive.\n", s->pscbe2);
    if (perimeters && pd < s->weff)
        B3checkNote(r, "Warning: Pd = %g is less than W.\n", pd);
    if (perimeters && ps < s->weff)
        B3checkNote(r, "Warning: Ps = %g is less than W.\n", ps);
    if (s->noff < 0.1)
        B3checkNote(r, "Warning: Noff = %g is too small.\n", s->noff);
    if (s->noff > 4.0)
        B3checkNote(r, "Warning: Noff = %g is too large.\n", s->noff);
    if (s->voffcv < -0.5)
        B3checkNote(r, "Warning: Voffcv = %g is too small.\n", s->voffcv);
    if (s->voffcv > 0.5)
        B3checkNote(r, "Warning: Voffcv = %g is too large.\n", s->voffcv);
    if (m->ijth < 0.0)
        B3checkFatal(r, "Fatal: Ijth = %g cannot be negative.\n", m->ijth);
    if (s->clc < 0.0)
        B3checkFatal(r, "Fatal: Clc = %g is negative.\n", s->clc);
    if (s->moin < 5.0)
        B3checkNote(r, "Warning: Moin = %g is too small.\n", s->moin);
    if (s->moin > 25.0)
        B3checkNote(r, "Warning: Moin = %g is too large.\n", s->moin);
    if (m->capMod == 3) {
        if (s->acde < 0.4)
            B3checkNoteTwice(r, "Warning:  Acde = %g is too small.\n", "Warning: Acde = %g is too small.\n", s->acde);
        if (s->acde > 1.6)
            B3checkNoteTwice(r, "Warning:  Acde = %g is too large.\n", "Warning: Acde = %g is too large.\n", s->acde);
    }
}

// paramchk 1: the sizes and the doping.
template <class Model, class Size> void B3checkSizes(B3CheckReport* r, const Model* m, const Size* s)
{
    if (s->leff <= 5.0e-8)
        B3checkNote(r, "Warning: Leff = %g may be too small.\n", s->leff);
    if (s->leffCV <= 5.0e-8)
        B3checkNote(r, "Warning: Leff for CV = %g may be too small.\n", s->leffCV);
    if (s->weff <= 1.0e-7)
        B3checkNote(r, "Warning: Weff = %g may be too small.\n", s->weff);
    if (s->weffCV <= 1.0e-7)
        B3checkNote(r, "Warning: Weff for CV = %g may be too small.\n", s->weffCV);
    if (s->nlx < 0.0)
        B3checkNote(r, "Warning: Nlx = %g is negative.\n", s->nlx);
    if (m->tox < 1.0e-9)
        B3checkNote(r, "Warning: Tox = %g is less than 10A.\n", m->tox);
    if (s->nch <= 1.0e15)
        B3checkNote(r, "Warning: Nch = %g may be too small.\n", s->nch);
    else if (s->nch >= 1.0e21)
        B3checkNote(r, "Warning: Nch = %g may be too large.\n", s->nch);
    if (s->nsub <= 1.0e14)
        B3checkNote(r, "Warning: Nsub = %g may be too small.\n", s->nsub);
    else if (s->nsub >= 1.0e21)
        B3checkNote(r, "Warning: Nsub = %g may be too large.\n", s->nsub);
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

// paramchk 1, after the series resistance: vsat, the DIBL coefficients
// and the model's overlap capacitances (a negative one is set to zero for
// this and every later size).
template <class Model, class Size> void B3checkAfterRds(B3CheckReport* r, Model* m, const Size* s)
{
    if (s->vsattemp < 1.0e3)
        B3checkNote(r, "Warning: Vsat at current temperature = %g may be too small.\n", s->vsattemp);
    if (s->pdiblc1 < 0.0)
        B3checkNote(r, "Warning: Pdibl1 = %g is negative.\n", s->pdiblc1);
    if (s->pdiblc2 < 0.0)
        B3checkNote(r, "Warning: Pdibl2 = %g is negative.\n", s->pdiblc2);
    double* corrected[] = { &m->cgdo, &m->cgso, &m->cgbo };
    const char* texts[] = { "Warning: cgdo = %g is negative. Set to zero.\n",
        "Warning: cgso = %g is negative. Set to zero.\n", "Warning: cgbo = %g is negative. Set to zero.\n" };
    for (int k = 0; k < 3; k++) {
        if (*corrected[k] < 0.0) {
            B3checkNote(r, texts[k], *corrected[k]);
            *corrected[k] = 0.0;
        }
    }
}
