// The model pass of the B4SOI prepare, for each model in list order:
//   1. the channel type (n unless nmos or pmos was given);
//   2. the defaults of the table for what was not given;
//   3. cox from tox, or from eot with mtrlmod;
//   4. the given selectors out of range repaired, each with its warning;
//   5. the alias rules (lpe0 from nlx, egidl from ngidl, and their
//      binned forms), with a warning when both forms were given;
//   6. the defaults that follow the channel type, mobmod or another
//      parameter, each source settled before it is copied;
//   7. the overlap and fringe capacitances that follow cox.
// No default sets a given flag, so every pass applies them again.
#include "devices/soi/b4soi/b4soi_tables.h"

#include <cmath>
#include <cstdio>

namespace {

using M = B4SOImodel;
using Rows = B4SOImodelRows;

// The coefficient arrays of the three binned groups.
double* B4SOIgroup(M* model, int group)
{
    return group == DEV_BIN_LENGTH ? model->lengthCoef : group == DEV_BIN_WIDTH ? model->widthCoef : model->crossCoef;
}

bool B4SOIbinnedGiven(const M* model, int group, int index)
{
    const std::size_t offset = B4SOIbinnedLayout.arrayOffset[group] + static_cast<std::size_t>(index) * sizeof(double);
    const int bit = DEVgivenBitAt(B4SOImodelTable, offset);
    return bit >= 0 && DEVgiven(model->given, bit);
}

// The binned coefficients of `to` copy those of `from` where not given,
// in each group.
template <auto To, auto From> void B4SOIbinnedCopy(M* model)
{
    constexpr int to = DEVbinnedIndexOf(Rows::binned, To);
    constexpr int from = DEVbinnedIndexOf(Rows::binned, From);
    static_assert(to >= 0 && from >= 0);
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        if (!B4SOIbinnedGiven(model, g, to))
            B4SOIgroup(model, g)[to] = B4SOIgroup(model, g)[from];
    }
}

// Step 4: a given selector outside its values is replaced.
void B4SOIrepairSelectors(M* m)
{
    struct Selector {
        int M::*field;
        int low, high, fallback;
        const char* text;
    };
    static constexpr Selector selectors[] = {
        { &M::soimod, 0, 3, 0, "Warning: soiMod has been set to its default value: 0.\n" },
        { &M::rgatemod, 0, 3, 0, "Warning: rgateMod has been set to its default value: 0.\n" },
        { &M::fnoimod, 0, 1, 1, "Waring: fnoiMod has been set to default value:1.\n" },
        { &M::tnoimod, 0, 2, 0, "Waring: tnoiMod has been set to default value:0.\n" },
        { &M::rdsmod, 0, 1, 0, "Warning: rdsMod has been set to its default value: 0.\n" },
        { &M::rbodymod, 0, 1, 0, "Warning: rbodyMod has been set to its default value: 0.\n" },
    };
    const bool given[] = { B4SOIgiven<&M::soimod>(m), B4SOIgiven<&M::rgatemod>(m), B4SOIgiven<&M::fnoimod>(m),
        B4SOIgiven<&M::tnoimod>(m), B4SOIgiven<&M::rdsmod>(m), B4SOIgiven<&M::rbodymod>(m) };
    for (int k = 0; k < 6; k++) {
        const Selector& s = selectors[k];
        if (given[k] && (m->*s.field < s.low || m->*s.field > s.high)) {
            m->*s.field = s.fallback;
            std::printf("%s", s.text);
        }
    }
}

// One alias rule on a base field: the first takes the alias's value when
// only the alias was given, else its default; both given keep the first.
template <auto First, auto Alias> void B4SOIaliasRule(M* m, double fallback, const char* bothText)
{
    if (!B4SOIgiven<First>(m))
        m->*First = B4SOIgiven<Alias>(m) ? m->*Alias : fallback;
    else if (B4SOIgiven<Alias>(m))
        std::printf("%s", bothText);
}

// The same on a binned coefficient of one group.
template <auto Base, auto Alias> void B4SOIbinnedAliasRule(M* m, int group, const char* bothText)
{
    constexpr int index = DEVbinnedIndexOf(Rows::binned, Base);
    static_assert(index >= 0);
    double* coefficient = &B4SOIgroup(m, group)[index];
    if (!B4SOIbinnedGiven(m, group, index))
        *coefficient = B4SOIgiven<Alias>(m) ? m->*Alias : 0.0;
    else if (B4SOIgiven<Alias>(m))
        std::printf("%s", bothText);
}

// Step 5.
void B4SOIaliasRules(M* m)
{
    B4SOIaliasRule<&M::lpe0, &M::nlx>(m, 1.74e-7, "Warning: both lpe0 and nlx are given. Lpe0 value is taken \n");
    B4SOIbinnedAliasRule<&M::lpe0, &M::lnlx>(
        m, DEV_BIN_LENGTH, "Warning: both llpe0 and lnlx are given. Llpe0 value is taken \n");
    B4SOIbinnedAliasRule<&M::lpe0, &M::wnlx>(
        m, DEV_BIN_WIDTH, "Warning: both wlpe0 and wnlx are given. Wlpe0 value is taken \n");
    B4SOIbinnedAliasRule<&M::lpe0, &M::pnlx>(
        m, DEV_BIN_CROSS, "Warning: both plpe0 and pnlx are given. Plpe0 value is taken \n");
    B4SOIaliasRule<&M::egidl, &M::ngidl>(m, 1.2, "Warning: both egidl and ngidl are given. Egidl value is taken \n");
    B4SOIbinnedAliasRule<&M::egidl, &M::lngidl>(
        m, DEV_BIN_LENGTH, "Warning: both legidl and lngidl are given. Legidl value is taken \n");
    B4SOIbinnedAliasRule<&M::egidl, &M::wngidl>(
        m, DEV_BIN_WIDTH, "Warning: both wegidl and wngidl are given. Wegidl value is taken \n");
    B4SOIbinnedAliasRule<&M::egidl, &M::pngidl>(
        m, DEV_BIN_CROSS, "Warning: both pegidl and pngidl are given. Pegidl value is taken \n");
}

// Step 6: the defaults that follow the channel type or mobmod.
void B4SOItypeDefaults(M* m)
{
    const bool n = m->type == 1;
    B4SOIdefault<&M::vddeot>(m, n ? 1.5 : -1.5);
    B4SOIdefault<&M::vth0>(m, n ? 0.7 : -0.7);
    B4SOIdefault<&M::u0>(m, n ? 0.067 : 0.025);
    B4SOIdefault<&M::eu>(m, n ? 1.67 : 1.0);
    B4SOIdefault<&M::ucs>(m, n ? 1.67 : 1.0);
    B4SOIdefault<&M::noia>(m, n ? 6.25e41 : 6.188e40);
    B4SOIdefault<&M::noib>(m, n ? 3.125e26 : 1.5e25);
    B4SOIdefault<&M::aigc>(m, n ? 0.43 : 0.31);
    B4SOIdefault<&M::bigc>(m, n ? 0.054 : 0.024);
    B4SOIdefault<&M::cigc>(m, n ? 0.075 : 0.03);
    B4SOIdefault<&M::aigsd>(m, n ? 0.43 : 0.31);
    B4SOIdefault<&M::bigsd>(m, n ? 0.054 : 0.024);
    B4SOIdefault<&M::cigsd>(m, n ? 0.075 : 0.03);
    B4SOIdefault<&M::uc>(m, m->mobmod == 3 ? -0.0465 : -4.65e-11);
    B4SOIdefault<&M::uc1>(m, m->mobmod == 3 ? -0.056 : -5.6e-11);
}

// Step 6: the copies of another parameter's final value.
void B4SOIcopyDefaults(M* m, const CircuitRecord* circuit)
{
    B4SOIdefault<&M::tnom>(m, circuit->tnom);
    B4SOIdefault<&M::toxp>(m, m->tox);
    B4SOIdefault<&M::toxm>(m, m->tox);
    B4SOIdefault<&M::toxqm>(m, m->tox);
    B4SOIdefault<&M::dsub>(m, m->drout);
    B4SOIdefault<&M::xj>(m, m->tsi);
    B4SOIdefault<&M::egisl>(m, m->egidl);
    B4SOIdefault<&M::agisl>(m, m->agidl);
    B4SOIdefault<&M::bgisl>(m, m->bgidl);
    B4SOIdefault<&M::cgisl>(m, m->cgidl);
    B4SOIdefault<&M::rgisl>(m, m->rgidl);
    B4SOIdefault<&M::kgisl>(m, m->kgidl);
    B4SOIdefault<&M::fgisl>(m, m->fgidl);
    B4SOIdefault<&M::ndioded>(m, m->ndiode);
    B4SOIdefault<&M::xdif>(m, m->xbjt);
    B4SOIdefault<&M::xdifd>(m, m->xdif);
    B4SOIdefault<&M::xrecd>(m, m->xrec);
    B4SOIdefault<&M::xtund>(m, m->xtun);
    B4SOIdefault<&M::pbswgd>(m, m->pbswg);
    B4SOIdefault<&M::mjswgd>(m, m->mjswg);
    B4SOIdefault<&M::cjswgd>(m, m->cjswg);
    B4SOIdefault<&M::dwc>(m, m->wint);
    B4SOIdefault<&M::dlc>(m, m->lint);
    B4SOIdefault<&M::ntund>(m, m->ntun);
    B4SOIdefault<&M::nrecf0d>(m, m->nrecf0);
    B4SOIdefault<&M::nrecr0d>(m, m->nrecr0);
    B4SOIdefault<&M::idbjt>(m, m->isbjt);
    B4SOIdefault<&M::iddif>(m, m->isdif);
    B4SOIdefault<&M::idrec>(m, m->isrec);
    B4SOIdefault<&M::idtun>(m, m->istun);
    B4SOIdefault<&M::vrec0d>(m, m->vrec0);
    B4SOIdefault<&M::vtun0d>(m, m->vtun0);
    B4SOIdefault<&M::ahlid>(m, m->ahli);
    B4SOIdefault<&M::tcjswgd>(m, m->tcjswg);
    B4SOIdefault<&M::tpbswgd>(m, m->tpbswg);
    B4SOIdefault<&M::dlcig>(m, m->lint);
    // The binned copies (lxdif itself stays 0; the other GISL
    // coefficients do not follow GIDL).
    B4SOIbinnedCopy<&M::xdifd, &M::xdif>(m);
    B4SOIbinnedCopy<&M::xrecd, &M::xrec>(m);
    B4SOIbinnedCopy<&M::xtund, &M::xtun>(m);
    B4SOIbinnedCopy<&M::ntund, &M::ntun>(m);
    B4SOIbinnedCopy<&M::ndioded, &M::ndiode>(m);
    B4SOIbinnedCopy<&M::nrecf0d, &M::nrecf0>(m);
    B4SOIbinnedCopy<&M::nrecr0d, &M::nrecr0>(m);
    B4SOIbinnedCopy<&M::idbjt, &M::isbjt>(m);
    B4SOIbinnedCopy<&M::iddif, &M::isdif>(m);
    B4SOIbinnedCopy<&M::idrec, &M::isrec>(m);
    B4SOIbinnedCopy<&M::idtun, &M::istun>(m);
    B4SOIbinnedCopy<&M::vrec0d, &M::vrec0>(m);
    B4SOIbinnedCopy<&M::vtun0d, &M::vtun0>(m);
    B4SOIbinnedCopy<&M::ahlid, &M::ahli>(m);
    B4SOIbinnedCopy<&M::egisl, &M::egidl>(m);
}

// Step 7: an overlap capacitance per width, from dlc when it was given
// and is positive, else from the junction depth.
double B4SOIoverlap(const M* m, double perLength)
{
    if (B4SOIgiven<&M::dlc>(m) && m->dlc > 0.0)
        return m->dlc * m->cox - perLength;
    return 0.6 * m->xj * m->cox;
}

} // namespace

void B4SOImodelPass(M* m, const CircuitRecord* circuit)
{
    B4SOIdefault<&M::type>(m, 1);
    DEVapplyDefaults(B4SOImodelTable, m);
    m->cox = m->mtrlmod == 0 ? 3.453133e-11 / m->tox : 3.4531302e-11 / m->eot;
    B4SOIrepairSelectors(m);
    B4SOIaliasRules(m);
    B4SOItypeDefaults(m);
    B4SOIcopyDefaults(m, circuit);
    B4SOIdefault<&M::cgdo>(m, B4SOIoverlap(m, m->cgdl));
    B4SOIdefault<&M::cgso>(m, B4SOIoverlap(m, m->cgsl));
    // 2 epsox / pi ln(1 + 4e-7 / tox).
    B4SOIdefault<&M::cf>(m, 2.1983327441279408e-11 * std::log(1.0 + 4.0e-7 / m->tox));
}
