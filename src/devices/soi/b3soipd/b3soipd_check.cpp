// The B3SOIPD parameter check of one model at the geometry of a new size
// record: a report in "b3soipdv223check.log" (rewritten at every call, so
// it holds the last geometry checked), every finding also on standard
// output, some values repaired, and whether a finding was fatal.
//   1. the log opened (else one warning on standard error: no check);
//   2. the header;
//   3. the findings run always, fatal ones among them;
//   4. with paramchk 1, the warnings on sizes and values (some repaired),
//      the negative-value list and its two fatal oxide checks.
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include "devices/soi/common/b3soi_check.h"

#include <cmath>
#include <cstdio>

namespace {

using I = B3SOIPDinstance;
using M = B3SOIPDmodel;
using S = B3SOIPDsizeParam;

// Step 3, up to the perimeters.
void B3SOIPDcheckFatal(B3CheckReport* r, const M* m, const S* s)
{
    if (s->nlx < -s->leff)
        B3checkFatal(r, "Fatal: Nlx = %g is less than -Leff.\n", s->nlx);
    if (m->tox <= 0.0)
        B3checkFatal(r, "Fatal: Tox = %g is not positive.\n", m->tox);
    if (m->tox - m->dtoxcv <= 0.0)
        B3checkFatal(r, "Fatal: Tox - dtoxcv = %g is not positive.\n", m->tox - m->dtoxcv);
    if (m->tbox <= 0.0)
        B3checkFatal(r, "Fatal: Tbox = %g is not positive.\n", m->tbox);
    B3SOIcheckDoping(r, s);
    B3SOIcheckWidth(r, s);
}

// Step 3, the rest: the perimeters raised to weff where the side walls
// have capacitance, clc, moin and acde.
void B3SOIPDcheckAlways(B3CheckReport* r, const M* m, I* here, const S* s)
{
    B3SOIcheckPerimeters(r, here, s, m->cjswg, m->cjswg);
    B3checkChargeShape(r, s);
    if (m->capmod == 3) {
        if (s->acde < 0.4)
            B3checkNote(r, "Warning: Acde = %g is too small.\n", s->acde);
        if (s->acde > 1.6)
            B3checkNote(r, "Warning: Acde = %g is too large.\n", s->acde);
    }
}

// Step 4: sizes and doping, the values with their repairs.
void B3SOIPDcheckValues(B3CheckReport* r, M* m, S* s)
{
    B3checkEffectiveSizes(r, m, s);
    B3checkChannelDoping(r, s);
    if (std::fabs(s->nsub) >= 1.0e21)
        B3checkNote(r, "Warning: Nsub = %g may be too large.\n", s->nsub);
    B3checkNarrowWidth(r, s);
    B3checkBeforeRds(r, s);
    B3checkSeriesResistance(r, s);
    B3checkDibl(r, s);
    B3SOIcheckOverlaps(r, m);
}

// A value that must not be negative: its warning, the same text on both.
struct B3SOIPDnegative {
    double M::*field;
    const char* text;
};

void B3SOIPDcheckNegatives(B3CheckReport* r, const M* m, const B3SOIPDnegative* list, int count)
{
    for (int k = 0; k < count; k++) {
        if (m->*list[k].field < 0.0)
            B3checkNote(r, list[k].text, m->*list[k].field);
    }
}

// Step 4: the junction and thermal values.
void B3SOIPDcheckJunctions(B3CheckReport* r, const M* m)
{
    static constexpr B3SOIPDnegative list[] = {
        { &M::ntun, "Warning: Ntun = %g is negative.\n" },
        { &M::ndiode, "Warning: Ndiode = %g is negative.\n" },
        { &M::isbjt, "Warning: Isbjt = %g is negative.\n" },
        { &M::isdif, "Warning: Isdif = %g is negative.\n" },
        { &M::isrec, "Warning: Isrec = %g is negative.\n" },
        { &M::istun, "Warning: Istun = %g is negative.\n" },
        { &M::tt, "Warning: Tt = %g is negative.\n" },
        { &M::csdmin, "Warning: Csdmin = %g is negative.\n" },
        { &M::csdesw, "Warning: Csdesw = %g is negative.\n" },
    };
    B3SOIPDcheckNegatives(r, m, list, static_cast<int>(std::size(list)));
    if (m->asd < 0.0 || m->asd > 1.0)
        B3checkNote(r, "Warning: Asd = %g should be within (0, 1).\n", m->asd);
    static constexpr B3SOIPDnegative thermal[] = {
        { &M::rth0, "Warning: Rth0 = %g is negative.\n" },
        { &M::cth0, "Warning: Cth0 = %g is negative.\n" },
        { &M::rbody, "Warning: Rbody = %g is negative.\n" },
        { &M::rbsh, "Warning: Rbsh = %g is negative.\n" },
    };
    B3SOIPDcheckNegatives(r, m, thermal, static_cast<int>(std::size(thermal)));
}

// A value of the negative-value list: its name in the log and on standard
// output (the log's "Warning: NAME = %g is negative.", standard output's
// "Warning:  Name = %g is negative.").
struct B3SOIPDnamed {
    double M::*field;
    const char* log;
    const char* out;
};

void B3SOIPDcheckNamed(B3CheckReport* r, const M* m, const B3SOIPDnamed* list, int count)
{
    for (int k = 0; k < count; k++) {
        const double value = m->*list[k].field;
        if (value >= 0.0)
            continue;
        char log[96];
        char out[96];
        std::snprintf(log, sizeof log, "Warning: %s = %%g is negative.\n", list[k].log);
        std::snprintf(out, sizeof out, "Warning:  %s = %%g is negative.\n", list[k].out);
        B3checkNoteTwice(r, log, out, value);
    }
}

// Step 4: the negative-value list with the fatal toxqm and deltavox, then
// the range checks, esatii, xj against tsi and capmod.
void B3SOIPDcheckList(B3CheckReport* r, const M* m)
{
    static constexpr B3SOIPDnamed first[] = {
        { &M::wth0, "WTH0", "Wth0" }, { &M::rhalo, "RHALO", "Rhalo" }, { &M::ntox, "NTOX", "Ntox" },
        { &M::toxref, "TOXREF", "Toxref" }, { &M::ebg, "EBG", "Ebg" }, { &M::vevb, "VEVB", "Vevb" },
        { &M::alphagb1, "ALPHAGB1", "AlphaGB1" }, { &M::betagb1, "BETAGB1", "BetaGB1" }, { &M::vgb1, "VGB1", "Vgb1" },
        { &M::vecb, "VECB", "Vecb" }, { &M::alphagb2, "ALPHAGB2", "AlphaGB2" }, { &M::betagb2, "BETAGB2", "BetaGB2" },
        { &M::vgb2, "VGB2", "Vgb2" },
    };
    B3SOIPDcheckNamed(r, m, first, static_cast<int>(std::size(first)));
    if (m->toxqm <= 0.0)
        B3checkFatal(r, "Fatal: Toxqm = %g is not positive.\n", m->toxqm);
    static constexpr B3SOIPDnamed voxh[] = { { &M::voxh, "Voxh", "Voxh" } };
    B3SOIPDcheckNamed(r, m, voxh, 1);
    if (m->deltavox <= 0.0)
        B3checkFatal(r, "Fatal: Deltavox = %g is not positive.\n", m->deltavox);
    static constexpr B3SOIPDnamed second[] = {
        { &M::k1w1, "K1W1", "K1w1" }, { &M::k1w2, "K1W2", "K1w2" }, { &M::ketas, "KETAS", "Ketas" },
        { &M::dwbc, "DWBC", "Dwbc" }, { &M::beta0, "BETA0", "Beta0" }, { &M::beta1, "BETA1", "Beta1" },
        { &M::beta2, "BETA2", "Beta2" }, { &M::tii, "TII", "Tii" }, { &M::lii, "LII", "Lii" },
        { &M::sii1, "SII1", "Sii1" }, { &M::sii2, "SII2", "Sii2" }, { &M::siid, "SIID", "Siid" },
        { &M::fbjtii, "FBJTII", "fbjtii" }, { &M::vrec0, "VREC0", "Vrec0" }, { &M::vtun0, "VTUN0", "Vtun0" },
        { &M::nbjt, "NBJT", "Nbjt" }, { &M::aely, "AELY", "Aely" }, { &M::ahli, "AHLI", "Ahli" },
        { &M::rbody, "RBODY", "Rbody" }, { &M::rbsh, "RBSH", "Rbsh" }, { &M::ntrecf, "NTRECF", "Ntrecf" },
        { &M::ntrecr, "NTRECR", "Ntrecr" }, { &M::ndif, "NDIF", "Ndif" }, { &M::tcjswg, "TCJSWG", "Tcjswg" },
        { &M::tpbswg, "TPBSWG", "Tpbswg" },
    };
    B3SOIPDcheckNamed(r, m, second, static_cast<int>(std::size(second)));
    if (m->acde < 0.4 || m->acde > 1.6)
        B3checkNoteTwice(r, "Warning: ACDE = %g is out of range.\n", "Warning:  Acde = %g is out of range.\n", m->acde);
    if (m->moin < 5.0 || m->moin > 25.0)
        B3checkNoteTwice(r, "Warning: MOIN = %g is out of range.\n", "Warning:  Moin = %g is out of range.\n", m->moin);
    static constexpr B3SOIPDnamed third[] = {
        { &M::dlbg, "DLBG", "dlbg" }, { &M::agidl, "AGIDL", "Agidl" }, { &M::bgidl, "BGIDL", "Bgidl" },
        { &M::ngidl, "NGIDL", "Ngidl" },
    };
    B3SOIPDcheckNamed(r, m, third, static_cast<int>(std::size(third)));
    if (m->esatii < 0.0)
        B3checkNoteTwice(r, "Warning: Esatii = %g should be within positive.\n",
            "Warning: Esatii = %g should be within (0, 1).\n", m->esatii);
    B3checkJunctionDepth(r, m->xj, m->tsi);
    if (m->capmod < 2)
        B3checkTextTwice(r, "Warning: capMod < 2 is not supported by BSIM3SOI.\n",
            "Warning: Warning: capMod < 2 is not supported by BSIM3SOI.\n");
}

} // namespace

int B3SOIPDcheckModel(B3SOIPDmodel* model, B3SOIPDinstance* here)
{
    B3CheckReport r { B3SOIcheckLog("b3soipdv223check.log", "B3SOIPDV223 Parameter Check\n", model->header.modelName),
        0 };
    if (!r.log)
        return 0;
    S* s = here->sizeParams;
    std::fprintf(r.log, "W = %g, L = %g, M = %g\n", here->w, here->l, here->m);
    B3SOIPDcheckFatal(&r, model, s);
    B3SOIPDcheckAlways(&r, model, here, s);
    if (model->paramchk == 1) {
        B3SOIPDcheckValues(&r, model, s);
        B3SOIPDcheckJunctions(&r, model);
        B3SOIPDcheckList(&r, model);
    }
    std::fclose(r.log);
    return r.fatal;
}
