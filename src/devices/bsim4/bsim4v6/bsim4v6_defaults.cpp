// The first stage of the BSIM4v6 prepare: the model parameters not given
// take their defaults, an out-of-range selector is repaired with a warning.
// The constant defaults are the table's column; here are the repairs and
// the defaults that follow the channel type, mobmod or another parameter,
// each written after the parameter it reads.
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>

namespace {

using M = BSIM4v6model;

bool BSIM4v6given(const M* model, int bit)
{
    return DEVgiven(model->given, bit);
}

void BSIM4v6defaultTo(M* model, double* field, int bit, double value)
{
    if (!BSIM4v6given(model, bit))
        *field = value;
}

// A default that is another parameter's value. Columns: field, its given
// bit, the parameter it copies.
struct BSIM4v6copy {
    double M::*field;
    int bit;
    double M::*source;
};

template <std::size_t N> void BSIM4v6copyAll(M* m, const BSIM4v6copy (&copies)[N])
{
    for (const BSIM4v6copy& c : copies)
        BSIM4v6defaultTo(m, &(m->*c.field), c.bit, m->*c.source);
}

// Columns: selector, given bit, default, largest accepted value (the
// smallest is 0), the name the warning uses.
struct BSIM4v6selector {
    int M::*field;
    int bit;
    int fallback;
    int largest;
    const char* name;
};

constexpr BSIM4v6selector BSIM4v6selectors[] = {
    { &M::mobmod, BSIM4v6_MOBMOD_GIVEN, 0, 3, "mobMod" },
    { &M::diomod, BSIM4v6_DIOMOD_GIVEN, 1, 2, "dioMod" },
    { &M::capmod, BSIM4v6_CAPMOD_GIVEN, 2, 2, "capMod" },
    { &M::rdsmod, BSIM4v6_RDSMOD_GIVEN, 0, 1, "rdsMod" },
    { &M::rbodymod, BSIM4v6_RBODYMOD_GIVEN, 0, 2, "rbodyMod" },
    { &M::rgatemod, BSIM4v6_RGATEMOD_GIVEN, 0, 3, "rgateMod" },
    { &M::permod, BSIM4v6_PERMOD_GIVEN, 1, 1, "perMod" },
    { &M::fnoimod, BSIM4v6_FNOIMOD_GIVEN, 1, 1, "fnoiMod" },
    { &M::tnoimod, BSIM4v6_TNOIMOD_GIVEN, 0, 1, "tnoiMod" },
    { &M::trnqsmod, BSIM4v6_TRNQSMOD_GIVEN, 0, 1, "trnqsMod" },
    { &M::acnqsmod, BSIM4v6_ACNQSMOD_GIVEN, 0, 1, "acnqsMod" },
    { &M::igcmod, BSIM4v6_IGCMOD_GIVEN, 0, 2, "igcMod" },
    { &M::igbmod, BSIM4v6_IGBMOD_GIVEN, 0, 1, "igbMod" },
    { &M::tempmod, BSIM4v6_TEMPMOD_GIVEN, 0, 3, "tempMod" },
};
static_assert(std::size(BSIM4v6selectors) == 14);

char BSIM4v6defaultVersion[] = "4.6.4";

// Step 1: the channel type, the selectors in the order of their checks,
// the version.
void BSIM4v6selectorDefaults(M* model)
{
    if (!BSIM4v6given(model, BSIM4v6_POLARITY_GIVEN))
        model->polarity = 1;
    for (const BSIM4v6selector& s : BSIM4v6selectors) {
        int& value = model->*s.field;
        if (BSIM4v6given(model, s.bit) && (value < 0 || value > s.largest)) {
            value = s.fallback;
            std::printf("Warning: %s has been set to its default value: %d.\n", s.name, s.fallback);
        }
    }
    if (!BSIM4v6given(model, BSIM4v6_VERSION_GIVEN))
        model->version = BSIM4v6defaultVersion;
}

// Step 2: oxide, threshold and mobility, by the channel type and mobmod.
void BSIM4v6deviceDefaults(M* m, double circuitTnom)
{
    const bool n = m->polarity == 1;
    BSIM4v6defaultTo(m, &m->vddeot, BSIM4v6_VDDEOT_GIVEN, n ? 1.5 : -1.5);
    BSIM4v6defaultTo(m, &m->toxp, BSIM4v6_TOXP_GIVEN, m->toxe);
    BSIM4v6defaultTo(m, &m->toxm, BSIM4v6_TOXM_GIVEN, m->toxe);
    BSIM4v6defaultTo(m, &m->dsub, BSIM4v6_DSUB_GIVEN, m->drout);
    BSIM4v6defaultTo(m, &m->vth0, BSIM4v6_VTH0_GIVEN, n ? 0.7 : -0.7);
    BSIM4v6defaultTo(m, &m->ua, BSIM4v6_UA_GIVEN, m->mobmod == 2 ? 1e-15 : 1e-9);
    BSIM4v6defaultTo(m, &m->uc, BSIM4v6_UC_GIVEN, m->mobmod == 1 ? -0.0465 : -4.65e-11);
    BSIM4v6defaultTo(m, &m->uc1, BSIM4v6_UC1_GIVEN, m->mobmod == 1 ? -0.056 : -5.6e-11);
    BSIM4v6defaultTo(m, &m->u0, BSIM4v6_U0_GIVEN, n ? 0.067 : 0.025);
    BSIM4v6defaultTo(m, &m->eu, BSIM4v6_EU_GIVEN, n ? 1.67 : 1.0);
    BSIM4v6defaultTo(m, &m->ucs, BSIM4v6_UCS_GIVEN, n ? 1.67 : 1.0);
    BSIM4v6defaultTo(m, &m->tnom, BSIM4v6_TNOM_GIVEN, circuitTnom);
}

// Step 3: the junctions, the drain side from the source side.
void BSIM4v6junctionDefaults(M* m)
{
    BSIM4v6defaultTo(m, &m->pbswgs, BSIM4v6_PBSWGS_GIVEN, m->pbsws);
    BSIM4v6defaultTo(m, &m->mjswgs, BSIM4v6_MJSWGS_GIVEN, m->mjsws);
    BSIM4v6defaultTo(m, &m->cjswgs, BSIM4v6_CJSWGS_GIVEN, m->cjsws);
    constexpr BSIM4v6copy pairs[] = {
        { &M::jsd, BSIM4v6_JSD_GIVEN, &M::jss }, { &M::jswd, BSIM4v6_JSWD_GIVEN, &M::jsws },
        { &M::jswgd, BSIM4v6_JSWGD_GIVEN, &M::jswgs }, { &M::pbd, BSIM4v6_PBD_GIVEN, &M::pbs },
        { &M::njd, BSIM4v6_NJD_GIVEN, &M::njs }, { &M::xtid, BSIM4v6_XTID_GIVEN, &M::xtis },
        { &M::mjd, BSIM4v6_MJD_GIVEN, &M::mjs }, { &M::pbswd, BSIM4v6_PBSWD_GIVEN, &M::pbsws },
        { &M::mjswd, BSIM4v6_MJSWD_GIVEN, &M::mjsws }, { &M::pbswgd, BSIM4v6_PBSWGD_GIVEN, &M::pbswgs },
        { &M::mjswgd, BSIM4v6_MJSWGD_GIVEN, &M::mjswgs }, { &M::cjd, BSIM4v6_CJD_GIVEN, &M::cjs },
        { &M::cjswd, BSIM4v6_CJSWD_GIVEN, &M::cjsws }, { &M::cjswgd, BSIM4v6_CJSWGD_GIVEN, &M::cjswgs },
    };
    BSIM4v6copyAll(m, pairs);
}

// Step 4: the layout and capacitance offsets, cf from epsrox and toxe.
void BSIM4v6offsetDefaults(M* m)
{
    BSIM4v6defaultTo(m, &m->dmci, BSIM4v6_DMCI_GIVEN, m->dmcg);
    BSIM4v6defaultTo(m, &m->llc, BSIM4v6_LLC_GIVEN, m->ll);
    BSIM4v6defaultTo(m, &m->lwc, BSIM4v6_LWC_GIVEN, m->lw);
    BSIM4v6defaultTo(m, &m->lwlc, BSIM4v6_LWLC_GIVEN, m->lwl);
    BSIM4v6defaultTo(m, &m->wlc, BSIM4v6_WLC_GIVEN, m->wl);
    BSIM4v6defaultTo(m, &m->wwc, BSIM4v6_WWC_GIVEN, m->ww);
    BSIM4v6defaultTo(m, &m->wwlc, BSIM4v6_WWLC_GIVEN, m->wwl);
    BSIM4v6defaultTo(m, &m->ckappad, BSIM4v6_CKAPPAD_GIVEN, m->ckappas);
    BSIM4v6defaultTo(m, &m->cf, BSIM4v6_CF_GIVEN,
        2.0 * m->epsrox * 8.85418e-12 / 3.141592654 * std::log(1.0 + 0.4e-6 / m->toxe));
    BSIM4v6defaultTo(m, &m->dwc, BSIM4v6_DWC_GIVEN, m->wint);
    BSIM4v6defaultTo(m, &m->dlc, BSIM4v6_DLC_GIVEN, m->lint);
    BSIM4v6defaultTo(m, &m->dlcig, BSIM4v6_DLCIG_GIVEN, m->lint);
    BSIM4v6defaultTo(m, &m->dlcigd, BSIM4v6_DLCIGD_GIVEN, m->dlcig);
    BSIM4v6defaultTo(m, &m->dwj, BSIM4v6_DWJ_GIVEN, m->dwc);
}

// GISL from GIDL: the GIDL value when given, else the GISL default.
void BSIM4v6gislFrom(M* m, double* gisl, int gislBit, double gidl, int gidlBit, double fallback)
{
    BSIM4v6defaultTo(m, gisl, gislBit, BSIM4v6given(m, gidlBit) ? gidl : fallback);
}

// A source/drain tunnelling triple (sd, s, d): sd given overrides both
// sides; else sd takes the type default and each side keeps its value or
// takes the type default too.
void BSIM4v6tunnelTriple(M* m, double* sd, int sdBit, double* s, int sBit, double* d, int dBit, double fallback)
{
    if (BSIM4v6given(m, sdBit)) {
        *s = *sd;
        *d = *sd;
        return;
    }
    *sd = fallback;
    BSIM4v6defaultTo(m, s, sBit, fallback);
    BSIM4v6defaultTo(m, d, dBit, fallback);
}

// The binned coefficients of a triple, group by group: when sd is not
// given and a side is, the sides keep their given values (else 0) and sd's
// coefficient is left alone; otherwise sd's coefficient keeps its given
// value (else 0) and both sides take it.
void BSIM4v6tunnelBinned(M* m, int sdBit, int sBit, int dBit, int sd, int s, int d)
{
    double* groups[] = { m->lengthCoef, m->widthCoef, m->crossCoef };
    const bool sideGiven = !BSIM4v6given(m, sdBit) && (BSIM4v6given(m, sBit) || BSIM4v6given(m, dBit));
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        double* c = groups[g];
        const int bit = BSIM4v6_BINNED_GIVEN_FIRST + g * BSIM4v6_BINNED_COUNT;
        if (sideGiven) {
            BSIM4v6defaultTo(m, &c[s], bit + s, 0.0);
            BSIM4v6defaultTo(m, &c[d], bit + d, 0.0);
            continue;
        }
        BSIM4v6defaultTo(m, &c[sd], bit + sd, 0.0);
        c[s] = c[sd];
        c[d] = c[sd];
    }
}

// Step 5: leakage and tunnelling, the drain-side junction limits and
// trap-assisted sets, the flicker-noise coefficients, the wpemod repair.
void BSIM4v6leakageDefaults(M* m)
{
    const bool n = m->polarity == 1;
    BSIM4v6gislFrom(m, &m->agisl, BSIM4v6_AGISL_GIVEN, m->agidl, BSIM4v6_AGIDL_GIVEN, 0.0);
    BSIM4v6gislFrom(m, &m->bgisl, BSIM4v6_BGISL_GIVEN, m->bgidl, BSIM4v6_BGIDL_GIVEN, 2.3e9);
    BSIM4v6gislFrom(m, &m->cgisl, BSIM4v6_CGISL_GIVEN, m->cgidl, BSIM4v6_CGIDL_GIVEN, 0.5);
    BSIM4v6gislFrom(m, &m->egisl, BSIM4v6_EGISL_GIVEN, m->egidl, BSIM4v6_EGIDL_GIVEN, 0.8);
    double* groups[] = { m->lengthCoef, m->widthCoef, m->crossCoef };
    const int gidl[] = { BSIM4v6_BIN_AGIDL, BSIM4v6_BIN_BGIDL, BSIM4v6_BIN_CGIDL, BSIM4v6_BIN_EGIDL };
    const int gisl[] = { BSIM4v6_BIN_AGISL, BSIM4v6_BIN_BGISL, BSIM4v6_BIN_CGISL, BSIM4v6_BIN_EGISL };
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        const int bit = BSIM4v6_BINNED_GIVEN_FIRST + g * BSIM4v6_BINNED_COUNT;
        for (int k = 0; k < 4; k++)
            BSIM4v6gislFrom(m, &groups[g][gisl[k]], bit + gisl[k], groups[g][gidl[k]], bit + gidl[k], 0.0);
    }
    BSIM4v6defaultTo(m, &m->aigc, BSIM4v6_AIGC_GIVEN, n ? 0.0136 : 0.0098);
    BSIM4v6defaultTo(m, &m->bigc, BSIM4v6_BIGC_GIVEN, n ? 0.00171 : 0.000759);
    BSIM4v6defaultTo(m, &m->cigc, BSIM4v6_CIGC_GIVEN, n ? 0.075 : 0.03);
    BSIM4v6tunnelTriple(m, &m->aigsd, BSIM4v6_AIGSD_GIVEN, &m->aigs, BSIM4v6_AIGS_GIVEN, &m->aigd,
        BSIM4v6_AIGD_GIVEN, n ? 0.0136 : 0.0098);
    BSIM4v6tunnelTriple(m, &m->bigsd, BSIM4v6_BIGSD_GIVEN, &m->bigs, BSIM4v6_BIGS_GIVEN, &m->bigd,
        BSIM4v6_BIGD_GIVEN, n ? 0.00171 : 0.000759);
    BSIM4v6tunnelTriple(m, &m->cigsd, BSIM4v6_CIGSD_GIVEN, &m->cigs, BSIM4v6_CIGS_GIVEN, &m->cigd,
        BSIM4v6_CIGD_GIVEN, n ? 0.075 : 0.03);
    BSIM4v6tunnelBinned(m, BSIM4v6_AIGSD_GIVEN, BSIM4v6_AIGS_GIVEN, BSIM4v6_AIGD_GIVEN, BSIM4v6_BIN_AIGSD,
        BSIM4v6_BIN_AIGS, BSIM4v6_BIN_AIGD);
    BSIM4v6tunnelBinned(m, BSIM4v6_BIGSD_GIVEN, BSIM4v6_BIGS_GIVEN, BSIM4v6_BIGD_GIVEN, BSIM4v6_BIN_BIGSD,
        BSIM4v6_BIN_BIGS, BSIM4v6_BIN_BIGD);
    BSIM4v6tunnelBinned(m, BSIM4v6_CIGSD_GIVEN, BSIM4v6_CIGS_GIVEN, BSIM4v6_CIGD_GIVEN, BSIM4v6_BIN_CIGSD,
        BSIM4v6_BIN_CIGS, BSIM4v6_BIN_CIGD);
    constexpr BSIM4v6copy drainSide[] = {
        { &M::ijthdfwd, BSIM4v6_IJTHDFWD_GIVEN, &M::ijthsfwd }, { &M::ijthdrev, BSIM4v6_IJTHDREV_GIVEN, &M::ijthsrev },
        { &M::xjbvd, BSIM4v6_XJBVD_GIVEN, &M::xjbvs }, { &M::bvd, BSIM4v6_BVD_GIVEN, &M::bvs },
        { &M::jtsd, BSIM4v6_JTSD_GIVEN, &M::jtss }, { &M::jtsswd, BSIM4v6_JTSSWD_GIVEN, &M::jtssws },
        { &M::jtsswgd, BSIM4v6_JTSSWGD_GIVEN, &M::jtsswgs },
    };
    BSIM4v6copyAll(m, drainSide);
    BSIM4v6gislFrom(m, &m->njtsd, BSIM4v6_NJTSD_GIVEN, m->njts, BSIM4v6_NJTS_GIVEN, 20.0);
    BSIM4v6gislFrom(m, &m->njtsswd, BSIM4v6_NJTSSWD_GIVEN, m->njtssw, BSIM4v6_NJTSSW_GIVEN, 20.0);
    BSIM4v6gislFrom(m, &m->njtsswgd, BSIM4v6_NJTSSWGD_GIVEN, m->njtsswg, BSIM4v6_NJTSSWG_GIVEN, 20.0);
    constexpr BSIM4v6copy trapExponents[] = {
        { &M::xtsd, BSIM4v6_XTSD_GIVEN, &M::xtss }, { &M::xtsswd, BSIM4v6_XTSSWD_GIVEN, &M::xtssws },
        { &M::xtsswgd, BSIM4v6_XTSSWGD_GIVEN, &M::xtsswgs },
    };
    BSIM4v6copyAll(m, trapExponents);
    BSIM4v6gislFrom(m, &m->tnjtsd, BSIM4v6_TNJTSD_GIVEN, m->tnjts, BSIM4v6_TNJTS_GIVEN, 0.0);
    BSIM4v6gislFrom(m, &m->tnjtsswd, BSIM4v6_TNJTSSWD_GIVEN, m->tnjtssw, BSIM4v6_TNJTSSW_GIVEN, 0.0);
    BSIM4v6gislFrom(m, &m->tnjtsswgd, BSIM4v6_TNJTSSWGD_GIVEN, m->tnjtsswg, BSIM4v6_TNJTSSWG_GIVEN, 0.0);
    constexpr BSIM4v6copy trapVoltages[] = {
        { &M::vtsd, BSIM4v6_VTSD_GIVEN, &M::vtss }, { &M::vtsswd, BSIM4v6_VTSSWD_GIVEN, &M::vtssws },
        { &M::vtsswgd, BSIM4v6_VTSSWGD_GIVEN, &M::vtsswgs },
    };
    BSIM4v6copyAll(m, trapVoltages);
    BSIM4v6defaultTo(m, &m->lengthCoef[BSIM4v6_BIN_ETAB], int(BSIM4v6_BINNED_GIVEN_FIRST) + BSIM4v6_BIN_ETAB, -0.0);
    BSIM4v6defaultTo(m, &m->noia, BSIM4v6_NOIA_GIVEN, n ? 6.25e41 : 6.188e40);
    BSIM4v6defaultTo(m, &m->noib, BSIM4v6_NOIB_GIVEN, n ? 3.125e26 : 1.5e25);
    if (!BSIM4v6given(m, BSIM4v6_WPEMOD_GIVEN))
        m->wpemod = 0.0;
    else if (m->wpemod != 0.0 && m->wpemod != 1.0) {
        m->wpemod = 0.0;
        std::printf("Warning: wpemod has been set to its default value: 0.\n");
    }
}

} // namespace

void BSIM4v6modelDefaults(BSIM4v6model* model, double circuitTnom)
{
    DEVapplyDefaults(BSIM4v6modelTable, model);
    BSIM4v6selectorDefaults(model);
    BSIM4v6deviceDefaults(model, circuitTnom);
    BSIM4v6junctionDefaults(model);
    BSIM4v6offsetDefaults(model);
    BSIM4v6leakageDefaults(model);
}
