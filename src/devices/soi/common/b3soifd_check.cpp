// The parameter check of B3SOIFD and B3SOIDD (one code, the kind's log,
// header and size line) on one model at the geometry of a new size
// record: the report rewritten at every call (so it holds the last
// geometry checked), every finding also on standard output, some values
// repaired, and whether a finding was fatal.
//   1. the log opened (else one warning on standard error: no check);
//   2. the header, the model and the size line;
//   3. the findings run always, fatal ones among them;
//   4. with paramchk 1, the warnings on sizes and values (some repaired).
#include "devices/soi/common/b3soifd_defs.h"

#include "devices/soi/common/b3soi_check.h"

#include <cmath>
#include <cstdio>

namespace {

using I = B3SOIFDinstance;
using M = B3SOIFDmodel;
using S = B3SOIFDsizeParam;

// Step 3.
void B3SOIFDcheckAlways(B3CheckReport* r, const M* m, I* here, const S* s)
{
    // Nlx may be negative as long as it stays above -Leff: with leff 1e-7, an nlx of -1e-7 passes
    // and -1.1e-7 is fatal. The function goes on after a finding, so one report lists all of them.
    if (s->nlx < -s->leff)
        B3checkFatal(r, "Fatal: Nlx = %g is less than -Leff.\n", s->nlx);
    // Zero is refused here and for tbox, while dvbd1 and clc below are fatal only when negative.
    if (m->tox <= 0.0)
        B3checkFatal(r, "Fatal: Tox = %g is not positive.\n", m->tox);
    if (m->tbox <= 0.0)
        B3checkFatal(r, "Fatal: Tbox = %g is not positive.\n", m->tbox);
    B3SOIcheckDoping(r, s);
    if (m->dvbd1 < 0.0)
        B3checkFatal(r, "Fatal: Dvbd1 = %g is negative.\n", m->dvbd1);
    B3SOIcheckWidth(r, s);
    B3SOIcheckPerimeters(r, here, s, m->cjswg, m->cjswg);
    if (s->clc < 0.0)
        B3checkFatal(r, "Fatal: Clc = %g is negative.\n", s->clc);
}

// Step 4, up to a2: sizes, doping, the short-channel and body-coupling
// values.
void B3SOIFDcheckSizes(B3CheckReport* r, const M* m, S* s)
{
    B3checkEffectiveSizes(r, m, s);
    B3checkChannelDoping(r, s);
    // The magnitude is judged, so -2e21 is reported as well, printed with its sign.
    if (std::fabs(s->nsub) >= 1.0e21)
        B3checkNote(r, "Warning: Nsub = %g may be too large.\n", s->nsub);
    // An ngate of zero or below raises nothing here; from there up to and including 1e18 it is
    // reported.
    if (s->ngate > 0.0 && s->ngate <= 1.0e18)
        B3checkNote(r, "Warning: Ngate = %g is less than 1.E18cm^-3.\n", s->ngate);
    if (m->dvbd0 < 0.0)
        B3checkNote(r, "Warning: Dvbd0 = %g is negative.\n", m->dvbd0);
    if (s->dvt0 < 0.0)
        B3checkNote(r, "Warning: Dvt0 = %g is negative.\n", s->dvt0);
    // Reported when w0 + weff lies within 1e-7 of zero on either side: a sum of 8e-8 gives 12.5
    // and is reported, 2.5e-7 gives 4 and passes. The b1 test below has the same bound.
    if (std::fabs(1.0e-6 / (s->w0 + s->weff)) > 10.0)
        B3checkText(r, "Warning: (W0 + Weff) may be too small.\n");
    if (s->nfactor < 0.0)
        B3checkNote(r, "Warning: Nfactor = %g is negative.\n", s->nfactor);
    if (m->kb3 < 0.0)
        B3checkNote(r, "Warning: Kb3 = %g is negative.\n", m->kb3);
    if (s->cdsc < 0.0)
        B3checkNote(r, "Warning: Cdsc = %g is negative.\n", s->cdsc);
    if (s->cdscd < 0.0)
        B3checkNote(r, "Warning: Cdscd = %g is negative.\n", s->cdscd);
    if (s->eta0 < 0.0)
        B3checkNote(r, "Warning: Eta0 = %g is negative.\n", s->eta0);
    if (std::fabs(1.0e-6 / (s->b1 + s->weff)) > 10.0)
        B3checkText(r, "Warning: (B1 + Weff) may be too small.\n");
    if (m->adice0 > 1.0)
        B3checkNote(r, "Warning: Adice0 = %g should be smaller than 1.\n", m->adice0);
    if (m->abp < 0.2)
        B3checkNote(r, "Warning: Abp = %g is too small.\n", m->abp);
    // Both limits pass, -1 and 1 included; the same holds for asd with 0 and 1.
    if (m->mxc < -1.0 || m->mxc > 1.0)
        B3checkNote(r, "Warning: Mxc = %g should be within (-1, 1).\n", m->mxc);
}

// Step 4, from a2: the repaired values, the overlaps, the junction and
// body values, xj, capmod, cii and dii.
void B3SOIFDcheckValues(B3CheckReport* r, M* m, S* s)
{
    // The repair goes into the size record, after the message so that it prints the card's value.
    // An a2 of 0.005 becomes 0.01 and a1 is kept; 1.3 becomes 1 and a1 is cleared with it.
    if (s->a2 < 0.01) {
        B3checkNote(r, "Warning: A2 = %g is too small. Set to 0.01.\n", s->a2);
        s->a2 = 0.01;
    } else if (s->a2 > 1.0) {
        B3checkNote(r, "Warning: A2 = %g is larger than 1. A2 is set to 1 and A1 is set to 0.\n", s->a2);
        s->a2 = 1.0;
        s->a1 = 0.0;
    }
    B3checkSeriesResistance(r, s);
    B3checkDibl(r, s);
    // The three overlap repairs change the model, not the size record, so they hold for every
    // instance of it. A later check of the same model finds zero and stays silent unless the value
    // is set again.
    if (m->cgdo < 0.0) {
        B3checkNote(r, "Warning: cgdo = %g is negative. Set to zero.\n", m->cgdo);
        m->cgdo = 0.0;
    }
    if (m->cgso < 0.0) {
        B3checkNote(r, "Warning: cgso = %g is negative. Set to zero.\n", m->cgso);
        m->cgso = 0.0;
    }
    if (m->cgeo < 0.0) {
        B3checkNote(r, "Warning: cgeo = %g is negative. Set to zero.\n", m->cgeo);
        m->cgeo = 0.0;
    }
    // A model field and the message for it. The text is used as the format, so it needs exactly
    // one %g.
    struct Negative {
        double M::*field;
        const char* text;
    };
    // The report follows the table order; the tables are split so that the kbjt1 and asd findings
    // keep their places between them.
    static constexpr Negative negatives[] = {
        { &M::ntun, "Warning: Ntun = %g is negative.\n" }, { &M::ndiode, "Warning: Ndiode = %g is negative.\n" },
        { &M::isbjt, "Warning: Isbjt = %g is negative.\n" }, { &M::isdif, "Warning: Isdif = %g is negative.\n" },
        { &M::isrec, "Warning: Isrec = %g is negative.\n" }, { &M::istun, "Warning: Istun = %g is negative.\n" },
        { &M::edl, "Warning: Edl = %g is negative.\n" },
    };
    // These values are only reported; the model keeps them negative.
    for (const Negative& n : negatives) {
        if (m->*n.field < 0.0)
            B3checkNote(r, n.text, m->*n.field);
    }
    if (m->kbjt1 < 0.0)
        B3checkNoteTwice(r, "Warning: Kbjt1 = %g is negative.\n", "Warning: kbjt1 = %g is negative.\n", m->kbjt1);
    static constexpr Negative more[] = {
        { &M::tt, "Warning: Tt = %g is negative.\n" }, { &M::csdmin, "Warning: Csdmin = %g is negative.\n" },
        { &M::csdesw, "Warning: Csdesw = %g is negative.\n" },
    };
    for (const Negative& n : more) {
        if (m->*n.field < 0.0)
            B3checkNote(r, n.text, m->*n.field);
    }
    if (m->asd < 0.0 || m->asd > 1.0)
        B3checkNote(r, "Warning: Asd = %g should be within (0, 1).\n", m->asd);
    static constexpr Negative thermal[] = {
        { &M::rth0, "Warning: Rth0 = %g is negative.\n" }, { &M::cth0, "Warning: Cth0 = %g is negative.\n" },
        { &M::rbody, "Warning: Rbody = %g is negative.\n" }, { &M::rbsh, "Warning: Rbsh = %g is negative.\n" },
    };
    for (const Negative& n : thermal) {
        if (m->*n.field < 0.0)
            B3checkNote(r, n.text, m->*n.field);
    }
    // Written to both outputs directly because the message carries two values. Equal xj and tsi
    // pass.
    if (m->tsi < m->xj) {
        std::fprintf(r->log, "Warning: Xj = %g is thicker than Tsi = %g.\n", m->xj, m->tsi);
        std::printf("Warning: Xj = %g is thicker than Tsi = %g.\n", m->xj, m->tsi);
    }
    // The log and standard output get different texts here, so one shared text would change one of
    // them. capmod itself is left as it is.
    if (m->capmod < 2) {
        std::fprintf(r->log, "Warning: capMod < 2 is not supported by BSIM3SOI.\n");
        std::printf("Warning: Warning: capMod < 2 is not supported by BSIM3SOI.\n");
    }
    if (m->cii > 2.0)
        B3checkNote(r, "Warning: Cii = %g is larger than 2.0.\n", m->cii);
    if (m->dii > 1.5)
        B3checkNoteTwice(r, "Warning: Dii = %g is larger than 1.5.\n", "Warning: Dii = %g is too larger than 1.5.\n",
            m->dii);
}

} // namespace

// Needs here->sizeParams already set, since the record is read and repaired through it. A result
// of 0 means no fatal finding, or that the log could not be opened and nothing was checked.
int B3SOIFDcheckKind(B3SOIFDmodel* model, B3SOIFDinstance* here, const B3SOIFDvariant& kind)
{
    // The checks share this report by pointer: it carries the open log and the fatal result, which
    // starts at 0.
    B3CheckReport r { B3SOIcheckLog(kind.checkLog, kind.checkHeader, model->header.modelName), 0 };
    if (!r.log)
        return 0;
    S* s = here->sizeParams;
    // The kind's text is the format and must take three doubles, in the order w, l, m.
    std::fprintf(r.log, kind.checkSizeLine, here->w, here->l, here->m);
    B3SOIFDcheckAlways(&r, model, here, s);
    // The repairs written out in this file happen only with paramchk 1; otherwise a negative cgdo,
    // for example, stays in the model.
    if (model->paramchk == 1) {
        B3SOIFDcheckSizes(&r, model, s);
        B3SOIFDcheckValues(&r, model, s);
    }
    // Reached on every path once the log is open, because the steps above never leave early on a
    // finding.
    std::fclose(r.log);
    return r.fatal;
}

int B3SOIFDcheckModel(B3SOIFDmodel* model, B3SOIFDinstance* here)
{
    return B3SOIFDcheckKind(model, here, B3SOIFDkind);
}
