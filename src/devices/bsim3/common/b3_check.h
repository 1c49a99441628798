// What the parameter checks of the BSIM3 3.2 and 3.3 kinds share: the
// tests both run on a size record, in the order both run them, written
// through the kit's report (dev_check.h: the log "b3v3check.log" and
// standard output, each finding written to both). The kinds add their own
// lines between (3.3's lintnoi; 3.2's perimeter rule and its
// small-resistance line).
#pragma once

#include "devices/common/dev_check.h"
#include "devices/common/dev_report.h"

#include <cmath>
#include <cstdio>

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

// The report of a check on the log file fileName, opened anew; false, with
// the warning on the standard error stream, when it cannot be opened (the
// check is then skipped).
inline bool B3checkOpen(B3CheckReport* r, const char* fileName)
{
    *r = { DEVreportOpen(fileName, true), 0 };
    if (r->log)
        return true;
    std::fprintf(stderr, "Warning: Can't open log file. Parameter checking skipped.\n");
    return false;
}

// The other fatal tests, doping to drout; w0Text the kind's wording of a
// zero W0 + Weff.
template <class Size>
void B3checkFatalValues(B3CheckReport* r, const Size* s,
    const char* w0Text = "Fatal: (W0 + Weff) = 0 causing divided-by-zero.\n")
{
    if (s->nch <= 0.0)
        B3checkFatal(r, "Fatal: Nch = %g is not positive.\n", s->nch);
    if (s->nsub <= 0.0)
        B3checkFatal(r, "Fatal: Nsub = %g is not positive.\n", s->nsub);
    B3checkGateDoping(r, s);
    if (s->xj <= 0.0)
        B3checkFatal(r, "Fatal: Xj = %g is not positive.\n", s->xj);
    B3checkShortChannel(r, s);
    if (s->w0 == -s->weff) {
        B3checkText(r, w0Text);
        r->fatal = 1;
    }
    B3checkCurrentFatal(r, s);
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
    B3checkChargeShape(r, s);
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
    B3checkEffectiveSizes(r, m, s);
    B3checkChannelDoping(r, s);
    if (s->nsub <= 1.0e14)
        B3checkNote(r, "Warning: Nsub = %g may be too small.\n", s->nsub);
    else if (s->nsub >= 1.0e21)
        B3checkNote(r, "Warning: Nsub = %g may be too large.\n", s->nsub);
    B3checkNarrowWidth(r, s);
}

// paramchk 1, after the series resistance: vsat, the DIBL coefficients
// and the model's overlap capacitances (a negative one is set to zero for
// this and every later size).
template <class Model, class Size> void B3checkAfterRds(B3CheckReport* r, Model* m, const Size* s)
{
    B3checkDibl(r, s);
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

// The tests paramChk 1 asks for: the sizes, then the values before, of and
// after the series resistance.
template <class Model, class Size> void B3checkOptional(B3CheckReport* r, Model* m, Size* s)
{
    B3checkSizes(r, m, s);
    B3checkBeforeRds(r, s);
    B3checkSeriesResistance(r, s);
    B3checkAfterRds(r, m, s);
}

// The log closed; 1 when a finding was fatal, else 0.
inline int B3checkClose(B3CheckReport* r)
{
    std::fclose(r->log);
    return r->fatal;
}
