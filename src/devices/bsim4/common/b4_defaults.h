// The first stage of the prepare of every BSIM4 version: the model
// parameters not given take their defaults, an out-of-range selector is
// repaired with a warning. The constant defaults are the table's column;
// here are the repairs and the defaults that follow the channel type,
// mobmod or another parameter, each written after the parameter it reads,
// in six steps:
//
//   1. the channel type, the selectors in the order of their checks, the
//      version (4.4: its release code, and tempmod from release 4.3 on);
//   2. oxide, threshold and mobility, by the channel type and mobmod;
//   3. the junctions, the drain side from the source side;
//   4. the layout and capacitance offsets, cf from epsrox and toxe;
//   5. leakage and tunnelling (4.6 and 4.7: GISL from GIDL, the
//      source/drain tunnelling triples), the drain-side junction limits and
//      trap-assisted sets, the flicker-noise coefficients, the wpemod
//      repair;
//   6. 4.4 only: the defaults only some of its releases have.
//
// The versions differ where an `if constexpr` on the kind's traits says so.
#pragma once

#include "devices/bsim4/common/b4_constants.h"
#include "devices/bsim4/common/b4_kind.h"
#include "devices/bsim4/common/b4_tables.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace b4_defaults_detail {

using M = B4model;

// A default that is another parameter's value. Columns: field, the
// parameter it copies.
struct B4copy {
    double M::*field;
    double M::*source;
};

// Columns: selector, default, largest accepted value (the smallest is 0),
// the name the warning uses, the versions that check it so (none: all).
struct B4selector {
    int M::*field;
    int fallback;
    int largest;
    const char* name;
    unsigned versions = 0;
};

// In the order of their checks; 4.4 checks tempmod after the version.
inline constexpr B4selector B4selectors[] = {
    { &M::mobmod, 0, 3, "mobMod", B4_SINCE46 },
    { &M::mobmod, 0, 2, "mobMod", B4_V44 | B4_V45 },
    { &M::diomod, 1, 2, "dioMod" },
    { &M::capmod, 2, 2, "capMod" },
    { &M::rdsmod, 0, 1, "rdsMod" },
    { &M::rbodymod, 0, 2, "rbodyMod", B4_SINCE45 },
    { &M::rbodymod, 0, 1, "rbodyMod", B4_V44 },
    { &M::rgatemod, 0, 3, "rgateMod" },
    { &M::permod, 1, 1, "perMod" },
    { &M::fnoimod, 1, 1, "fnoiMod" },
    { &M::tnoimod, 0, 2, "tnoiMod", B4_V47 },
    { &M::tnoimod, 0, 1, "tnoiMod", B4_V44 | B4_V45 | B4_V46 },
    { &M::trnqsmod, 0, 1, "trnqsMod" },
    { &M::acnqsmod, 0, 1, "acnqsMod" },
    { &M::mtrlmod, 0, 1, "mtrlMod", B4_V47 },
    { &M::mtrlcompatmod, 0, 1, "mtrlCompatMod", B4_V47 },
    { &M::igcmod, 0, 2, "igcMod", B4_SINCE45 },
    { &M::igcmod, 0, 1, "igcMod", B4_V44 },
    { &M::igbmod, 0, 1, "igbMod" },
    { &M::tempmod, 0, 3, "tempMod", B4_SINCE46 },
    { &M::tempmod, 0, 2, "tempMod", B4_V45 },
};

// The given bits of the fields of a list's entries, at compile time: -1
// for an entry of another version (its `versions`); a field without a row
// of the kind's table stops the compile here.
template <class K, const auto& List, auto Field> inline constexpr auto B4bitsOf = [] {
    std::array<int, std::size(List)> bits {};
    for (std::size_t i = 0; i < bits.size(); i++) {
        bits[i] = -1;
        if constexpr (requires { List[0].versions; }) {
            if (!DEVinVersion(List[i].versions, K::version))
                continue;
        }
        bits[i] = DEVgivenBitOf(B4modelTableOf<K>, List[i].*Field);
        if (bits[i] < 0)
            dev_param_detail::DEVtableFault("a default of a field without a row");
    }
    return bits;
}();

template <class K, auto Field> void B4defaultTo(M* m, double value)
{
    if (!B4given<K, Field>(m))
        m->*Field = value;
}

template <class K, const auto& Copies> void B4copyAll(M* m)
{
    constexpr const auto& bits = B4bitsOf<K, Copies, &B4copy::field>;
    for (std::size_t i = 0; i < bits.size(); i++) {
        if (!DEVgiven(m->given, bits[i]))
            m->*Copies[i].field = m->*Copies[i].source;
    }
}

// A coefficient of a group not given takes the value.
template <class K, auto Base> void B4coefficientTo(M* m, double* coefficients, int group, double value)
{
    if (!B4binnedGiven<K, Base>(m, group))
        coefficients[B4bin(Base)] = value;
}

template <class K> void B4selectorDefaults(M* m)
{
    if (!B4given<K, &M::polarity>(m))
        m->polarity = 1;
    constexpr const auto& bits = B4bitsOf<K, B4selectors, &B4selector::field>;
    for (std::size_t i = 0; i < bits.size(); i++) {
        const B4selector& s = B4selectors[i];
        int& value = m->*s.field;
        if (bits[i] >= 0 && DEVgiven(m->given, bits[i]) && (value < 0 || value > s.largest)) {
            value = s.fallback;
            std::printf("Warning: %s has been set to its default value: %d.\n", s.name, s.fallback);
        }
    }
    if constexpr (B4isV4<K>) {
        if (!B4given<K, &M::version>(m) || !m->version)
            m->version = K::defaultVersion;
        m->versionCode = K::versionCode(m->version);
        if (m->versionCode < 430)
            return; // the 4.2 temperature step has no tempmod: neither set nor checked
        if (!B4given<K, &M::tempmod>(m)) {
            m->tempmod = 0;
        } else if (m->tempmod != 0 && m->tempmod != 1) {
            m->tempmod = 0;
            std::printf("Warning: tempMod has been set to its default value: 0.\n");
        }
    } else {
        if (!B4given<K, &M::version>(m))
            m->version = K::defaultVersion;
    }
}

template <class K> void B4deviceDefaults(M* m, double circuitTnom)
{
    const bool n = m->polarity == 1;
    if constexpr (K::v6)
        B4defaultTo<K, &M::vddeot>(m, n ? 1.5 : -1.5);
    B4defaultTo<K, &M::toxp>(m, m->toxe);
    B4defaultTo<K, &M::toxm>(m, m->toxe);
    B4defaultTo<K, &M::dsub>(m, m->drout);
    B4defaultTo<K, &M::vth0>(m, n ? 0.7 : -0.7);
    B4defaultTo<K, &M::ua>(m, m->mobmod == 2 ? 1e-15 : 1e-9);
    B4defaultTo<K, &M::uc>(m, m->mobmod == 1 ? -0.0465 : -4.65e-11);
    B4defaultTo<K, &M::uc1>(m, m->mobmod == 1 ? -0.056 : -5.6e-11);
    B4defaultTo<K, &M::u0>(m, n ? 0.067 : 0.025);
    B4defaultTo<K, &M::eu>(m, n ? 1.67 : 1.0);
    if constexpr (K::v6)
        B4defaultTo<K, &M::ucs>(m, n ? 1.67 : 1.0);
    B4defaultTo<K, &M::tnom>(m, circuitTnom);
}

inline constexpr B4copy B4junctionPairs[] = {
    { &M::jsd, &M::jss }, { &M::jswd, &M::jsws }, { &M::jswgd, &M::jswgs }, { &M::pbd, &M::pbs },
    { &M::njd, &M::njs }, { &M::xtid, &M::xtis }, { &M::mjd, &M::mjs }, { &M::pbswd, &M::pbsws },
    { &M::mjswd, &M::mjsws }, { &M::pbswgd, &M::pbswgs }, { &M::mjswgd, &M::mjswgs }, { &M::cjd, &M::cjs },
    { &M::cjswd, &M::cjsws }, { &M::cjswgd, &M::cjswgs },
};

template <class K> void B4junctionDefaults(M* m)
{
    B4defaultTo<K, &M::pbswgs>(m, m->pbsws);
    B4defaultTo<K, &M::mjswgs>(m, m->mjsws);
    B4defaultTo<K, &M::cjswgs>(m, m->cjsws);
    B4copyAll<K, B4junctionPairs>(m);
}

template <class K> void B4offsetDefaults(M* m)
{
    B4defaultTo<K, &M::dmci>(m, m->dmcg);
    B4defaultTo<K, &M::llc>(m, m->ll);
    B4defaultTo<K, &M::lwc>(m, m->lw);
    B4defaultTo<K, &M::lwlc>(m, m->lwl);
    B4defaultTo<K, &M::wlc>(m, m->wl);
    B4defaultTo<K, &M::wwc>(m, m->ww);
    B4defaultTo<K, &M::wwlc>(m, m->wwl);
    B4defaultTo<K, &M::ckappad>(m, m->ckappas);
    B4defaultTo<K, &M::cf>(m, 2.0 * m->epsrox * B4_EPS0 / B4_PI * std::log(1.0 + 0.4e-6 / m->toxe));
    B4defaultTo<K, &M::dwc>(m, m->wint);
    B4defaultTo<K, &M::dlc>(m, m->lint);
    B4defaultTo<K, &M::dlcig>(m, m->lint);
    if constexpr (K::v6)
        B4defaultTo<K, &M::dlcigd>(m, m->dlcig);
    B4defaultTo<K, &M::dwj>(m, m->dwc);
}

// GISL from GIDL: the GIDL value when given, else the GISL default.
template <class K, auto Gisl, auto Gidl> void B4gislFrom(M* m, double fallback)
{
    B4defaultTo<K, Gisl>(m, B4given<K, Gidl>(m) ? m->*Gidl : fallback);
}

// A binned GISL coefficient of a group from GIDL's: its value when given,
// else 0.
template <class K, auto Gisl, auto Gidl> void B4gislCoefficient(M* m, double* c, int group)
{
    B4coefficientTo<K, Gisl>(m, c, group, B4binnedGiven<K, Gidl>(m, group) ? c[B4bin(Gidl)] : 0.0);
}

template <class K> void B4gislCoefficients(M* m, double* c, int group)
{
    B4gislCoefficient<K, &M::agisl, &M::agidl>(m, c, group);
    B4gislCoefficient<K, &M::bgisl, &M::bgidl>(m, c, group);
    B4gislCoefficient<K, &M::cgisl, &M::cgidl>(m, c, group);
    B4gislCoefficient<K, &M::egisl, &M::egidl>(m, c, group);
    if constexpr (K::v47) {
        B4gislCoefficient<K, &M::rgisl, &M::rgidl>(m, c, group);
        B4gislCoefficient<K, &M::kgisl, &M::kgidl>(m, c, group);
        B4gislCoefficient<K, &M::fgisl, &M::fgidl>(m, c, group);
    }
}

// 4.5 and 4.4: the source/drain tunnelling coefficients of a group are 0
// when not given.
template <class K> void B4sdCoefficientsZero(M* m, double* c, int group)
{
    B4coefficientTo<K, &M::aigsd>(m, c, group, 0.0);
    B4coefficientTo<K, &M::bigsd>(m, c, group, 0.0);
    B4coefficientTo<K, &M::cigsd>(m, c, group, 0.0);
}

// A source/drain tunnelling triple (sd, s, d): sd given overrides both
// sides; else sd takes the type default and each side keeps its value or
// takes the type default too. Then its binned coefficients, group by
// group: when sd is not given and a side is, the sides keep their given
// values (else 0) and sd's coefficient is left alone; otherwise sd's
// coefficient keeps its given value (else 0) and both sides take it.
template <class K, auto Sd, auto S, auto D> void B4tunnelTriple(M* m, double fallback)
{
    if (B4given<K, Sd>(m)) {
        m->*S = m->*Sd;
        m->*D = m->*Sd;
    } else {
        m->*Sd = fallback;
        B4defaultTo<K, S>(m, fallback);
        B4defaultTo<K, D>(m, fallback);
    }
}

template <class K, auto Sd, auto S, auto D> void B4tunnelBinned(M* m, double* const (&groups)[DEV_BIN_GROUPS])
{
    const bool sideGiven = !B4given<K, Sd>(m) && (B4given<K, S>(m) || B4given<K, D>(m));
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        double* c = groups[g];
        if (sideGiven) {
            B4coefficientTo<K, S>(m, c, g, 0.0);
            B4coefficientTo<K, D>(m, c, g, 0.0);
            continue;
        }
        B4coefficientTo<K, Sd>(m, c, g, 0.0);
        c[B4bin(S)] = c[B4bin(Sd)];
        c[B4bin(D)] = c[B4bin(Sd)];
    }
}

inline constexpr B4copy B4drainLimits[] = {
    { &M::ijthdfwd, &M::ijthsfwd }, { &M::ijthdrev, &M::ijthsrev }, { &M::xjbvd, &M::xjbvs }, { &M::bvd, &M::bvs },
};
inline constexpr B4copy B4drainTrapCurrents[] = {
    { &M::jtsd, &M::jtss }, { &M::jtsswd, &M::jtssws }, { &M::jtsswgd, &M::jtsswgs },
};
inline constexpr B4copy B4drainTrapExponents[] = {
    { &M::xtsd, &M::xtss }, { &M::xtsswd, &M::xtssws }, { &M::xtsswgd, &M::xtsswgs },
};
inline constexpr B4copy B4drainTrapVoltages[] = {
    { &M::vtsd, &M::vtss }, { &M::vtsswd, &M::vtssws }, { &M::vtsswgd, &M::vtsswgs },
};

template <class K> void B4leakageDefaults(M* m)
{
    const bool n = m->polarity == 1;
    double* const groups[DEV_BIN_GROUPS] = { m->lengthCoef, m->widthCoef, m->crossCoef };
    if constexpr (K::v6) {
        B4gislFrom<K, &M::agisl, &M::agidl>(m, 0.0);
        B4gislFrom<K, &M::bgisl, &M::bgidl>(m, 2.3e9);
        B4gislFrom<K, &M::cgisl, &M::cgidl>(m, 0.5);
        B4gislFrom<K, &M::egisl, &M::egidl>(m, 0.8);
        if constexpr (K::v47) {
            B4gislFrom<K, &M::rgisl, &M::rgidl>(m, 1.0);
            B4gislFrom<K, &M::kgisl, &M::kgidl>(m, 0.0);
            B4gislFrom<K, &M::fgisl, &M::fgidl>(m, 0.0);
        }
        for (int g = 0; g < DEV_BIN_GROUPS; g++)
            B4gislCoefficients<K>(m, groups[g], g);
    }
    B4defaultTo<K, &M::aigc>(m, B4isV4<K> ? (n ? 0.43 : 0.31) : (n ? 0.0136 : 0.0098));
    B4defaultTo<K, &M::bigc>(m, B4isV4<K> ? (n ? 0.054 : 0.024) : (n ? 0.00171 : 0.000759));
    B4defaultTo<K, &M::cigc>(m, n ? 0.075 : 0.03);
    if constexpr (K::v6) {
        B4tunnelTriple<K, &M::aigsd, &M::aigs, &M::aigd>(m, n ? 0.0136 : 0.0098);
        B4tunnelTriple<K, &M::bigsd, &M::bigs, &M::bigd>(m, n ? 0.00171 : 0.000759);
        B4tunnelTriple<K, &M::cigsd, &M::cigs, &M::cigd>(m, n ? 0.075 : 0.03);
        B4tunnelBinned<K, &M::aigsd, &M::aigs, &M::aigd>(m, groups);
        B4tunnelBinned<K, &M::bigsd, &M::bigs, &M::bigd>(m, groups);
        B4tunnelBinned<K, &M::cigsd, &M::cigs, &M::cigd>(m, groups);
    } else {
        B4defaultTo<K, &M::aigsd>(m, B4isV4<K> ? (n ? 0.43 : 0.31) : (n ? 0.0136 : 0.0098));
        B4defaultTo<K, &M::bigsd>(m, B4isV4<K> ? (n ? 0.054 : 0.024) : (n ? 0.00171 : 0.000759));
        B4defaultTo<K, &M::cigsd>(m, n ? 0.075 : 0.03);
        if constexpr (!B4isV4<K>) {
            for (int g = 0; g < DEV_BIN_GROUPS; g++)
                B4sdCoefficientsZero<K>(m, groups[g], g);
        }
    }
    B4copyAll<K, B4drainLimits>(m);
    if constexpr (!B4isV4<K>)
        B4copyAll<K, B4drainTrapCurrents>(m);
    if constexpr (K::v6) {
        B4gislFrom<K, &M::njtsd, &M::njts>(m, 20.0);
        B4gislFrom<K, &M::njtsswd, &M::njtssw>(m, 20.0);
        B4gislFrom<K, &M::njtsswgd, &M::njtsswg>(m, 20.0);
    }
    if constexpr (!B4isV4<K>)
        B4copyAll<K, B4drainTrapExponents>(m);
    if constexpr (K::v6) {
        B4gislFrom<K, &M::tnjtsd, &M::tnjts>(m, 0.0);
        B4gislFrom<K, &M::tnjtsswd, &M::tnjtssw>(m, 0.0);
        B4gislFrom<K, &M::tnjtsswgd, &M::tnjtsswg>(m, 0.0);
    }
    if constexpr (!B4isV4<K>)
        B4copyAll<K, B4drainTrapVoltages>(m);
    B4coefficientTo<K, &M::etab>(m, m->lengthCoef, DEV_BIN_LENGTH, -0.0);
    B4defaultTo<K, &M::noia>(m, n ? 6.25e41 : 6.188e40);
    B4defaultTo<K, &M::noib>(m, n ? 3.125e26 : 1.5e25);
    if constexpr (!B4isV4<K>) {
        if (!B4given<K, &M::wpemod>(m))
            m->wpemod = 0.0;
        else if (m->wpemod != 0.0 && m->wpemod != 1.0) {
            m->wpemod = 0.0;
            std::printf("Warning: wpemod has been set to its default value: 0.\n");
        }
    }
}

// Step 6 (4.4): a default only some releases have. Columns: field, the
// default, the first release code that has it. A parameter not given on a
// card of an earlier release is 0 (the term it enters is off).
struct B4released {
    double M::*field;
    double value;
    int since;
};

inline constexpr B4released B4releaseDefaults44[] = {
    { &M::rnoia, 0.577, 430 }, { &M::lambda, 0.0, 430 }, { &M::vtl, 2.0e5, 430 }, { &M::lc, 5.0e-9, 430 },
    { &M::xn, 3.0, 430 }, { &M::saref, 1.0e-6, 430 }, { &M::sbref, 1.0e-6, 430 }, { &M::wlod, 0.0, 430 },
    { &M::ku0, 0.0, 430 }, { &M::kvsat, 0.0, 430 }, { &M::kvth0, 0.0, 430 }, { &M::tku0, 0.0, 430 },
    { &M::llodku0, 0.0, 430 }, { &M::wlodku0, 0.0, 430 }, { &M::llodvth, 0.0, 430 }, { &M::wlodvth, 0.0, 430 },
    { &M::lku0, 0.0, 430 }, { &M::wku0, 0.0, 430 }, { &M::pku0, 0.0, 430 }, { &M::lkvth0, 0.0, 430 },
    { &M::wkvth0, 0.0, 430 }, { &M::pkvth0, 0.0, 430 }, { &M::stk2, 0.0, 430 }, { &M::lodk2, 1.0, 430 },
    { &M::steta0, 0.0, 430 }, { &M::lodeta0, 1.0, 430 }, { &M::vfbsdoff, 0.0, 440 }, { &M::lintnoi, 0.0, 440 },
    { &M::gamma1, 0.0, 440 }, { &M::gamma2, 0.0, 440 }, { &M::vbx, 0.0, 440 }, { &M::jtss, 0.0, 440 },
    { &M::jtssws, 0.0, 440 }, { &M::jtsswgs, 0.0, 440 }, { &M::njts, 20.0, 440 }, { &M::njtssw, 20.0, 440 },
    { &M::njtsswg, 20.0, 440 }, { &M::xtss, 0.02, 440 }, { &M::xtssws, 0.02, 440 }, { &M::xtsswgs, 0.02, 440 },
    { &M::tnjts, 0.0, 440 }, { &M::tnjtssw, 0.0, 440 }, { &M::tnjtsswg, 0.0, 440 }, { &M::vtss, 10.0, 440 },
    { &M::vtssws, 10.0, 440 }, { &M::vtsswgs, 10.0, 440 },
};

// The defaults of the releases that have them; the binned coefficients of
// lambda, vtl, xn, vfbsdoff, gamma1, gamma2, vbx and the source/drain
// tunnelling values 0; lpeb's follow lpe0's before 4.4; the drain-side
// trap-assisted values copy the source side's (0 before 4.4, as the source
// side is).
template <class K> void B4releaseDefaults(M* m)
{
    constexpr const auto& bits = B4bitsOf<K, B4releaseDefaults44, &B4released::field>;
    const int code = m->versionCode;
    for (std::size_t i = 0; i < bits.size(); i++) {
        const B4released& d = B4releaseDefaults44[i];
        if (!DEVgiven(m->given, bits[i]))
            m->*d.field = code >= d.since ? d.value : 0.0;
    }
    B4defaultTo<K, &M::rnoib>(m, code == 430 ? 0.37 : code == 440 ? 0.5164 : 0.0);
    double* const groups[DEV_BIN_GROUPS] = { m->lengthCoef, m->widthCoef, m->crossCoef };
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        double* c = groups[g];
        B4coefficientTo<K, &M::lambda>(m, c, g, 0.0);
        B4coefficientTo<K, &M::vtl>(m, c, g, 0.0);
        B4coefficientTo<K, &M::xn>(m, c, g, 0.0);
        B4coefficientTo<K, &M::vfbsdoff>(m, c, g, 0.0);
        B4coefficientTo<K, &M::gamma1>(m, c, g, 0.0);
        B4coefficientTo<K, &M::gamma2>(m, c, g, 0.0);
        B4coefficientTo<K, &M::vbx>(m, c, g, 0.0);
        B4sdCoefficientsZero<K>(m, c, g);
        B4coefficientTo<K, &M::lpeb>(m, c, g, code == 440 ? 0.0 : c[B4bin(&M::lpe0)]);
    }
    B4copyAll<K, B4drainTrapCurrents>(m);
    B4copyAll<K, B4drainTrapExponents>(m);
    B4copyAll<K, B4drainTrapVoltages>(m);
}

} // namespace b4_defaults_detail

template <class K> void B4modelDefaults(B4model* model, double circuitTnom)
{
    using namespace b4_defaults_detail;
    DEVapplyDefaults(B4modelTableOf<K>, model);
    B4selectorDefaults<K>(model);
    B4deviceDefaults<K>(model, circuitTnom);
    B4junctionDefaults<K>(model);
    B4offsetDefaults<K>(model);
    B4leakageDefaults<K>(model);
    if constexpr (B4isV4<K>)
        B4releaseDefaults<K>(model);
}
