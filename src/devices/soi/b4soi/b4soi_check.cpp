// The B4SOI parameter check of one model at the geometry of a new size
// set: a report in "b4soiv1check.log" (rewritten at every call, so it
// holds the last geometry checked), every finding also on standard output,
// some values repaired, and whether a finding was fatal.
//   1. the log opened (else one warning on standard error: no check);
//   2. the header;
//   3. the findings run always, fatal ones among them (a zero nsub too:
//      the substrate flat band and the substrate curve take its logarithm);
//   4. with paramchk 1, the warnings on sizes and values (some repaired)
//      and the negative-value list.
#include "devices/soi/b4soi/b4soi_tables.h"

#include "devices/soi/common/b3soi_check.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;
using S = B4SOIsizeParams;

// Stress effects need both end distances, and with several fingers the spacing sd too. A single
// finger passes with sd = 0; a count below one does not qualify. The reference distances and the
// LOD exponents are checked only when this holds.
bool B4SOIstressGeometry(const I* here)
{
    return here->sa > 0.0 && here->sb > 0.0 && (here->nf == 1.0 || (here->nf > 1.0 && here->sd > 0.0));
}

// Step 3, up to the oxide and the finger count.
void B4SOIcheckOxide(B3CheckReport* r, const M* m, const I* here, const S* s)
{
    // A negative lpe0 is accepted down to -leff itself: with leff = 1e-7, a value of -5e-8 passes
    // and -2e-7 is fatal. The same bound holds for lpeb below.
    if (s->lpe0 < -s->leff)
        B3checkFatal(r, "Fatal: Lpe0 = %g is less than -Leff.\n", s->lpe0);
    if (B4SOIstressGeometry(here)) {
        if (m->saref <= 0.0)
            B3checkFatal(r, "Fatal: SAref = %g is not positive.\n", m->saref);
        if (m->sbref <= 0.0)
            B3checkFatal(r, "Fatal: SBref = %g is not positive.\n", m->sbref);
    }
    if (s->lpeb < -s->leff)
        B3checkFatal(r, "Fatal: Lpeb = %g is less than -Leff.\n", s->lpeb);
    if (s->fprout < 0.0)
        B3checkFatal(r, "Fatal: fprout = %g is negative.\n", s->fprout);
    if (s->pdits < 0.0)
        B3checkFatal(r, "Fatal: pdits = %g is negative.\n", s->pdits);
    if (m->pditsl < 0.0)
        B3checkFatal(r, "Fatal: pditsl = %g is negative.\n", m->pditsl);
    if (m->tox <= 0.0)
        B3checkFatal(r, "Fatal: Tox = %g is not positive.\n", m->tox);
    // The log and standard output get different spellings, which takes the two-text helper. That
    // helper also serves plain warnings, so the fatal flag is set by hand here and for weffeot.
    if (m->leffeot <= 0.0) {
        B3checkNoteTwice(r, "Fatal: leffeot = %g is not positive.\n", "Fatal: Leffeot = %g is not positive.\n", m->leffeot);
        r->fatal = 1;
    }
    if (m->weffeot <= 0.0) {
        B3checkNoteTwice(r, "Fatal: weffeot = %g is not positive.\n", "Fatal: Weffeot = %g is not positive.\n", m->weffeot);
        r->fatal = 1;
    }
    if (m->toxp <= 0.0)
        B3checkFatal(r, "Fatal: Toxp = %g is not positive.\n", m->toxp);
    if (m->epsrgate < 0.0)
        B3checkFatal(r, "Fatal: Epsrgate = %g is not positive.\n", m->epsrgate);
    if (m->toxm <= 0.0)
        B3checkFatal(r, "Fatal: Toxm = %g is not positive.\n", m->toxm);
    if (here->nf < 1.0)
        B3checkFatal(r, "Fatal: Number of finger = %g is smaller than one.\n", here->nf);
    // The difference is what must stay positive, and it is also the number printed: tox = dtoxcv =
    // 2e-9 reports 0 and is fatal.
    if (m->tox - m->dtoxcv <= 0.0)
        B3checkFatal(r, "Fatal: Tox - dtoxcv = %g is not positive.\n", m->tox - m->dtoxcv);
    if (m->tbox <= 0.0)
        B3checkFatal(r, "Fatal: Tbox = %g is not positive.\n", m->tbox);
}

// Step 3, the rest.
void B4SOIcheckAlways(B3CheckReport* r, const M* m, I* here, const S* s)
{
    // The checks shared with the other SOI models come first. The call order is the order of the
    // findings in the log.
    B3SOIcheckDoping(r, s);
    B3SOIcheckWidth(r, s);
    B3SOIcheckPerimeters(r, here, s, m->cjswgd, m->cjswg);
    if (s->clc < 0.0)
        B3checkFatal(r, "Fatal: Clc = %g is negative.\n", s->clc);
    // A warning only: the set is const in this function, so an noff outside 0.1 to 4 is reported
    // and used as it stands.
    if (s->noff < 0.1)
        B3checkNote(r, "Warning: Noff = %g is too small.\n", s->noff);
    if (s->noff > 4.0)
        B3checkNote(r, "Warning: Noff = %g is too large.\n", s->noff);
    if (B4SOIstressGeometry(here)) {
        if (m->lodk2 <= 0.0)
            B3checkNote(r, "Warning: LODK2 = %g is not positive.\n", m->lodk2);
        if (m->lodeta0 <= 0.0)
            B3checkNote(r, "Warning: LODETA0 = %g is not positive.\n", m->lodeta0);
    }
    // This looks at the moin of the size set. With paramchk 1, B4SOIcheckValues tests the model's
    // own moin against the same limits, so one parameter can lead to two messages.
    if (s->moin < 5.0)
        B3checkNote(r, "Warning: Moin = %g is too small.\n", s->moin);
    if (s->moin > 25.0)
        B3checkNote(r, "Warning: Moin = %g is too large.\n", s->moin);
    if (m->moinfd < 5.0)
        B3checkNote(r, "Warning: MoinFD = %g is too small.\n", m->moinfd);
    // The set's acde is judged only under capmod 3; the later test of the model's acde does not
    // look at capmod.
    if (m->capmod == 3) {
        if (s->acde < 0.1)
            B3checkNote(r, "Warning: Acde = %g is too small.\n", s->acde);
        if (s->acde > 1.6)
            B3checkNote(r, "Warning: Acde = %g is too large.\n", s->acde);
    }
    // From here zero is as fatal as a negative value, for nigc, poxedge and pigcd alike.
    if (s->nigc <= 0.0)
        B3checkFatal(r, "Fatal: nigc = %g is non-positive.\n", s->nigc);
    if (s->poxedge <= 0.0)
        B3checkFatal(r, "Fatal: poxedge = %g is non-positive.\n", s->poxedge);
    if (s->pigcd <= 0.0)
        B3checkFatal(r, "Fatal: pigcd = %g is non-positive.\n", s->pigcd);
    // The reference thickness gives only a warning when negative, unlike toxqm and deltavox below,
    // which end in a fatal finding.
    if (m->toxref < 0.0)
        B3checkNoteTwice(r, "Warning: TOXREF = %g is negative.\n", "Warning:  Toxref = %g is negative.\n", m->toxref);
    if (m->toxqm <= 0.0)
        B3checkFatal(r, "Fatal: Toxqm = %g is not positive.\n", m->toxqm);
    if (m->deltavox <= 0.0)
        B3checkFatal(r, "Fatal: Deltavox = %g is not positive.\n", m->deltavox);
}

// A value of the negative-value list: its label in the log and, when
// different, on standard output ("Warning:  " then the label there). The
// size-dependent ones name the set's field.
struct B4SOInegative {
    // Exactly one of the two member pointers is set in an entry. The reader takes the model's when
    // it is not null and otherwise follows the size one, so an entry with both null must not be
    // added.
    double M::*model;
    double S::*size;
    // Both labels are placed in a printf format, so they must not contain a percent sign.
    const char* log;
    const char* out;
};

// Walks a table in order and reports each value below zero; the tables therefore also fix the
// order of the messages. Nothing is repaired here.
void B4SOIcheckNegatives(B3CheckReport* r, const M* m, const S* s, const B4SOInegative* list, int count)
{
    for (int k = 0; k < count; k++) {
        const double value = list[k].model ? m->*list[k].model : s->*list[k].size;
        // Zero passes, and so does a NaN, since its comparison with zero is false.
        if (!(value < 0.0))
            continue;
        // The format is built in two stages: %s takes the label now and %%g becomes %g, which the
        // report helper fills with the value. For Ntund the result is "Warning: Ntund = %g is
        // negative." The buffer bounds the text to 95 characters, so labels have to stay short.
        char log[96];
        std::snprintf(log, sizeof log, "Warning: %s = %%g is negative.\n", list[k].log);
        // Without a second label one text serves both outputs.
        if (!list[k].out) {
            B3checkNote(r, log, value);
            continue;
        }
        char out[96];
        std::snprintf(out, sizeof out, "Warning:  %s = %%g is negative.\n", list[k].out);
        B3checkNoteTwice(r, log, out, value);
    }
}

// Takes the length from the array type, so a table can grow without a count to keep in step.
template <std::size_t N> void B4SOIcheckList(B3CheckReport* r, const M* m, const S* s, const B4SOInegative (&list)[N])
{
    B4SOIcheckNegatives(r, m, s, list, static_cast<int>(N));
}

// Step 4: Table 2 up to the series resistance.
void B4SOIcheckSizes(B3CheckReport* r, const M* m, S* s)
{
    // The set is writable in this function because some findings repair it. Repairs go into the
    // size set, so they reach whatever reads that set after the check.
    B3checkEffectiveSizes(r, m, s, s->lpe0, "Warning: Lpe0 = %g is negative.\n");
    B3checkChannelDoping(r, s);
    // The magnitude is tested, so a large negative nsub is reported as well.
    if (std::fabs(s->nsub) >= 1.0e21)
        B3checkNote(r, "Warning: Nsub = %g may be too large.\n", s->nsub);
    B3checkNarrowWidth(r, s);
    // The three doping limits are read from the model as given, not from the set. They catch a
    // value entered per cubic metre: 1e20 per cubic centimetre would then be 1e26 and exceed 1e23.
    if (m->nsd > 1.0e23)
        B3checkNote(r, "Warning: Nsd = %g is too large, should be specified in cm^-3.\n", m->nsd);
    if (m->ngate > 1.0e23)
        B3checkNote(r, "Warning: Ngate = %g is too large, should be specified in cm^-3.\n", m->ngate);
    if (m->nch > 1.0e20)
        B3checkNote(r, "Warning: Npeak = %g is too large, should be less than 1.0e20, specified in cm^-3.\n", m->nch);
    B3checkBeforeRds(r, s);
    // A negative rdsw clears rds0 along with it, so the two cannot disagree. The else keeps a
    // cleared rds0 from being reported a second time as too small.
    if (s->rdsw < 0.0) {
        B3checkNote(r, "Warning: Rdsw = %g is negative. Set to zero.\n", s->rdsw);
        s->rdsw = 0.0;
        // Zero here means no series resistance in the set, not a missing value.
        s->rds0 = 0.0;
    } else if (s->rds0 < 0.001) {
        B3checkNote(r, "Warning: Rds at current temperature = %g is less than 0.001 ohm. Set to zero.\n", s->rds0);
        s->rds0 = 0.0;
    }
    B3checkDibl(r, s);
}

// Step 4: the overlaps, the negative-value list and the range checks.
void B4SOIcheckValues(B3CheckReport* r, M* m, const S* s)
{
    B3SOIcheckOverlaps(r, m);
    // Entries without a second label print the same text in both places. The label is not always
    // the field's name: ntun appears as Ntuns, to tell it from the drain's Ntund.
    static constexpr B4SOInegative first[] = {
        { &M::ntun, nullptr, "Ntuns", nullptr }, { &M::ntund, nullptr, "Ntund", nullptr },
        { &M::ndiode, nullptr, "Ndiode", nullptr }, { &M::ndioded, nullptr, "Ndioded", nullptr },
        { &M::isbjt, nullptr, "Isbjt", nullptr }, { &M::idbjt, nullptr, "Idbjt", nullptr },
        { &M::isdif, nullptr, "Isdif", nullptr }, { &M::iddif, nullptr, "Iddif", nullptr },
        { &M::isrec, nullptr, "Isrec", nullptr }, { &M::idrec, nullptr, "Idrec", nullptr },
        { &M::istun, nullptr, "Istun", nullptr }, { &M::idtun, nullptr, "Idtun", nullptr },
        { &M::tt, nullptr, "Tt", nullptr }, { &M::csdmin, nullptr, "Csdmin", nullptr },
        { &M::csdesw, nullptr, "Csdesw", nullptr },
    };
    B4SOIcheckList(r, m, s, first);
    if (m->asd < 0.0)
        B3checkNote(r, "Warning: Asd = %g should be within (0, 1).\n", m->asd);
    // Four entries, the alphagb and betagb pairs, are read from the size set; the others are model
    // values. rbody and rbsh stand in the table twice under different spellings, so a negative one
    // is reported twice.
    static constexpr B4SOInegative second[] = {
        { &M::rth0, nullptr, "Rth0", nullptr }, { &M::cth0, nullptr, "Cth0", nullptr },
        { &M::rbody, nullptr, "Rbody", nullptr }, { &M::rbsh, nullptr, "Rbsh", nullptr },
        { &M::wth0, nullptr, "WTH0", "Wth0" }, { &M::rhalo, nullptr, "RHALO", "Rhalo" },
        { &M::ntox, nullptr, "NTOX", "Ntox" }, { &M::ebg, nullptr, "EBG", "Ebg" },
        { &M::vevb, nullptr, "VEVB", "Vevb" }, { nullptr, &S::alphagb1, "ALPHAGB1", "AlphaGB1" },
        { nullptr, &S::betagb1, "BETAGB1", "BetaGB1" }, { &M::vgb1, nullptr, "VGB1", "Vgb1" },
        { &M::vecb, nullptr, "VECB", "Vecb" }, { nullptr, &S::alphagb2, "ALPHAGB2", "AlphaGB2" },
        { nullptr, &S::betagb2, "BETAGB2", "BetaGB2" }, { &M::vgb2, nullptr, "VGB2", "Vgb2" },
        { &M::voxh, nullptr, "Voxh", "Voxh" }, { &M::k1w1, nullptr, "K1W1", "K1w1" },
        { &M::k1w2, nullptr, "K1W2", "K1w2" }, { &M::ketas, nullptr, "KETAS", "Ketas" },
        { &M::dwbc, nullptr, "DWBC", "Dwbc" }, { &M::beta0, nullptr, "BETA0", "Beta0" },
        { &M::beta1, nullptr, "BETA1", "Beta1" }, { &M::beta2, nullptr, "BETA2", "Beta2" },
        { &M::tii, nullptr, "TII", "Tii" }, { &M::lii, nullptr, "LII", "Lii" }, { &M::sii1, nullptr, "SII1", "Sii1" },
        { &M::sii2, nullptr, "SII2", "Sii2" }, { &M::siid, nullptr, "SIID", "Siid" },
        { &M::fbjtii, nullptr, "FBJTII", "fbjtii" }, { &M::vrec0, nullptr, "VREC0S", "Vrec0s" },
        { &M::vrec0d, nullptr, "VREC0D", "Vrec0d" }, { &M::vtun0, nullptr, "VTUN0S", "Vtun0s" },
        { &M::vtun0d, nullptr, "VTUN0D", "Vtun0d" }, { &M::nbjt, nullptr, "NBJT", "Nbjt" },
        { &M::aely, nullptr, "AELY", "Aely" }, { &M::ahli, nullptr, "AHLIS", "Ahlis" },
        { &M::ahlid, nullptr, "AHLID", "Ahlid" }, { &M::rbody, nullptr, "RBODY", "Rbody" },
        { &M::rbsh, nullptr, "RBSH", "Rbsh" },
    };
    B4SOIcheckList(r, m, s, second);
    // This tests the model's value before any size dependence and gives one message for both ends
    // of the range; the bounds 0.1 and 1.6 themselves pass.
    if (m->acde < 0.1 || m->acde > 1.6)
        B3checkNoteTwice(r, "Warning: ACDE = %g is out of range.\n", "Warning:  Acde = %g is out of range.\n", m->acde);
    if (m->moin < 5.0 || m->moin > 25.0)
        B3checkNoteTwice(r, "Warning: MOIN = %g is out of range.\n", "Warning:  Moin = %g is out of range.\n", m->moin);
    // The remaining values are split into short tables so that the cgidl and cgisl tests fall
    // between them and the messages keep their order.
    static constexpr B4SOInegative gidl[] = { { &M::dlbg, nullptr, "DLBG", "dlbg" },
        { &M::agidl, nullptr, "AGIDL", "Agidl" }, { &M::bgidl, nullptr, "BGIDL", "Bgidl" } };
    B4SOIcheckList(r, m, s, gidl);
    // The magnitude is tested, so this warns about values close to zero on either side; a clearly
    // negative cgidl such as -0.5 raises no message here.
    if (std::fabs(m->cgidl) < 1.0e-9)
        B3checkNoteTwice(r, "Warning: CGIDL = %g is smaller than 1e-9.\n", "Warning:  Cgidl = %g is smaller than 1e-9.\n", m->cgidl);
    // agisl has no second label and prints the log's text on both outputs, unlike its neighbours.
    static constexpr B4SOInegative gisl[] = { { &M::egidl, nullptr, "EGIDL", "Egidl" },
        { &M::agisl, nullptr, "AGISL", nullptr }, { &M::bgisl, nullptr, "BGISL", "Bgisl" } };
    B4SOIcheckList(r, m, s, gisl);
    if (std::fabs(m->cgisl) < 1.0e-9)
        B3checkNoteTwice(r, "Warning: CGISL = %g is smaller than 1e-9.\n", "Warning:  Cgisl = %g is smaller than 1e-9.\n", m->cgisl);
    static constexpr B4SOInegative egisl[] = { { &M::egisl, nullptr, "EGISL", "Egisl" } };
    B4SOIcheckList(r, m, s, egisl);
    if (m->esatii < 0.0)
        B3checkNoteTwice(r, "Warning: Esatii = %g should be within positive.\n",
            "Warning: Esatii = %g should be within (0, 1).\n", m->esatii);
}

// Step 4, last: the selectors and the junction depth.
void B4SOIcheckSelectors(B3CheckReport* r, const M* m, const S* s)
{
    // This depends on whether the parameter was given, not on its value: a model that sets
    // vgstcvmod to 1 explicitly gets no message.
    if (!DEVisGiven<B4SOImodelTable, &M::vgstcvmod>(m))
        B3checkText(r, "Warning: The default vgstcvMod is changed in v4.2 from '0' to '1'.\n");
    B3checkJunctionDepth(r, s->xj, m->tsi);
    // Selectors 2 and 3 pass. Others are only reported, and capmod is left as it was.
    if (m->capmod < 2)
        B3checkTextTwice(r, "Warning: capMod < 2 is not supported by BSIM3SOI.\n",
            "Warning: Warning: capMod < 2 is not supported by BSIM3SOI.\n");
    if (m->capmod > 3)
        B3checkTextTwice(r, "Warning: capMod > 3 is not supported by BSIMSOI4.2.\n",
            "Warning: Warning: capMod > 3 is not supported by BSIMSOI4.2.\n");
}

} // namespace

// Returns nonzero after a fatal finding. The instance's sizeParams must already point to the set
// under test, with its derived values filled in, because the checks read leff, rds0 and others
// from it.
int B4SOIcheckModel(M* model, I* here)
{
    // The report starts with its fatal flag at 0. It carries the log and the flag through all the
    // checks, so a fatal finding does not stop the later ones and a single run lists them all.
    B3CheckReport r { B3SOIcheckLog("b4soiv1check.log", "B4SOIV3 Parameter Check\n", model->header.modelName), 0 };
    if (!r.log)
        return 0;
    S* s = here->sizeParams;
    // The instance's own w and l, not the effective sizes, identify the geometry in the log.
    std::fprintf(r.log, "W = %g, L = %g\n", here->w, here->l);
    B4SOIcheckOxide(&r, model, here, s);
    B4SOIcheckAlways(&r, model, here, s);
    // Only the exact value 1 turns on the extra checks. The repairs to rdsw and rds0 in
    // B4SOIcheckSizes depend on it too, so without it those values are used as they came.
    if (model->paramchk == 1) {
        B4SOIcheckSizes(&r, model, s);
        B4SOIcheckValues(&r, model, s);
        B4SOIcheckSelectors(&r, model, s);
    }
    // No check returns early past this point, so a log that was opened is closed on the single way
    // out.
    std::fclose(r.log);
    return r.fatal;
}
