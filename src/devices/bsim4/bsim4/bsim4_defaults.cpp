// The first stage of the BSIM4 (4.7) prepare: the model parameters not given
// take their defaults, an out-of-range selector is repaired with a warning.
// The constant defaults are the table's column; here are the repairs and
// the defaults that follow the channel type, mobmod or another parameter,
// each written after the parameter it reads.
#include "devices/bsim4/bsim4/bsim4_defs.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>

namespace {

using M = BSIM4model;

bool BSIM4given(const M* model, int bit)
{
    return DEVgiven(model->given, bit);
}

void BSIM4defaultTo(M* model, double* field, int bit, double value)
{
    if (!BSIM4given(model, bit))
        *field = value;
}

// A default that is another parameter's value. Columns: field, its given
// bit, the parameter it copies.
struct BSIM4copy {
    double M::*field;
    int bit;
    double M::*source;
};

template <std::size_t N> void BSIM4copyAll(M* m, const BSIM4copy (&copies)[N])
{
    for (const BSIM4copy& c : copies)
        BSIM4defaultTo(m, &(m->*c.field), c.bit, m->*c.source);
}

// Columns: selector, given bit, default, largest accepted value (the
// smallest is 0), the name the warning uses.
struct BSIM4selector {
    int M::*field;
    int bit;
    int fallback;
    int largest;
    const char* name;
};

constexpr BSIM4selector BSIM4selectors[] = {
    { &M::mobmod, BSIM4_MOBMOD_GIVEN, 0, 3, "mobMod" },
    { &M::diomod, BSIM4_DIOMOD_GIVEN, 1, 2, "dioMod" },
    { &M::capmod, BSIM4_CAPMOD_GIVEN, 2, 2, "capMod" },
    { &M::rdsmod, BSIM4_RDSMOD_GIVEN, 0, 1, "rdsMod" },
    { &M::rbodymod, BSIM4_RBODYMOD_GIVEN, 0, 2, "rbodyMod" },
    { &M::rgatemod, BSIM4_RGATEMOD_GIVEN, 0, 3, "rgateMod" },
    { &M::permod, BSIM4_PERMOD_GIVEN, 1, 1, "perMod" },
    { &M::fnoimod, BSIM4_FNOIMOD_GIVEN, 1, 1, "fnoiMod" },
    { &M::tnoimod, BSIM4_TNOIMOD_GIVEN, 0, 2, "tnoiMod" },
    { &M::trnqsmod, BSIM4_TRNQSMOD_GIVEN, 0, 1, "trnqsMod" },
    { &M::acnqsmod, BSIM4_ACNQSMOD_GIVEN, 0, 1, "acnqsMod" },
    { &M::mtrlmod, BSIM4_MTRLMOD_GIVEN, 0, 1, "mtrlMod" },
    { &M::mtrlcompatmod, BSIM4_MTRLCOMPATMOD_GIVEN, 0, 1, "mtrlCompatMod" },
    { &M::igcmod, BSIM4_IGCMOD_GIVEN, 0, 2, "igcMod" },
    { &M::igbmod, BSIM4_IGBMOD_GIVEN, 0, 1, "igbMod" },
    { &M::tempmod, BSIM4_TEMPMOD_GIVEN, 0, 3, "tempMod" },
};
static_assert(std::size(BSIM4selectors) == 16);

char BSIM4defaultVersion[] = "4.7.0";

// Step 1: the channel type, the selectors in the order of their checks,
// the version.
void BSIM4selectorDefaults(M* model)
{
    if (!BSIM4given(model, BSIM4_POLARITY_GIVEN))
        model->polarity = 1;
    for (const BSIM4selector& s : BSIM4selectors) {
        int& value = model->*s.field;
        if (BSIM4given(model, s.bit) && (value < 0 || value > s.largest)) {
            value = s.fallback;
            std::printf("Warning: %s has been set to its default value: %d.\n", s.name, s.fallback);
        }
    }
    if (!BSIM4given(model, BSIM4_VERSION_GIVEN))
        model->version = BSIM4defaultVersion;
}

// Step 2: oxide, threshold and mobility, by the channel type and mobmod.
void BSIM4deviceDefaults(M* m, double circuitTnom)
{
    const bool n = m->polarity == 1;
    BSIM4defaultTo(m, &m->vddeot, BSIM4_VDDEOT_GIVEN, n ? 1.5 : -1.5);
    BSIM4defaultTo(m, &m->toxp, BSIM4_TOXP_GIVEN, m->toxe);
    BSIM4defaultTo(m, &m->toxm, BSIM4_TOXM_GIVEN, m->toxe);
    BSIM4defaultTo(m, &m->dsub, BSIM4_DSUB_GIVEN, m->drout);
    BSIM4defaultTo(m, &m->vth0, BSIM4_VTH0_GIVEN, n ? 0.7 : -0.7);
    BSIM4defaultTo(m, &m->ua, BSIM4_UA_GIVEN, m->mobmod == 2 ? 1e-15 : 1e-9);
    BSIM4defaultTo(m, &m->uc, BSIM4_UC_GIVEN, m->mobmod == 1 ? -0.0465 : -4.65e-11);
    BSIM4defaultTo(m, &m->uc1, BSIM4_UC1_GIVEN, m->mobmod == 1 ? -0.056 : -5.6e-11);
    BSIM4defaultTo(m, &m->u0, BSIM4_U0_GIVEN, n ? 0.067 : 0.025);
    BSIM4defaultTo(m, &m->eu, BSIM4_EU_GIVEN, n ? 1.67 : 1.0);
    BSIM4defaultTo(m, &m->ucs, BSIM4_UCS_GIVEN, n ? 1.67 : 1.0);
    BSIM4defaultTo(m, &m->tnom, BSIM4_TNOM_GIVEN, circuitTnom);
}

// Step 3: the junctions, the drain side from the source side.
void BSIM4junctionDefaults(M* m)
{
    BSIM4defaultTo(m, &m->pbswgs, BSIM4_PBSWGS_GIVEN, m->pbsws);
    BSIM4defaultTo(m, &m->mjswgs, BSIM4_MJSWGS_GIVEN, m->mjsws);
    BSIM4defaultTo(m, &m->cjswgs, BSIM4_CJSWGS_GIVEN, m->cjsws);
    constexpr BSIM4copy pairs[] = {
        { &M::jsd, BSIM4_JSD_GIVEN, &M::jss }, { &M::jswd, BSIM4_JSWD_GIVEN, &M::jsws },
        { &M::jswgd, BSIM4_JSWGD_GIVEN, &M::jswgs }, { &M::pbd, BSIM4_PBD_GIVEN, &M::pbs },
        { &M::njd, BSIM4_NJD_GIVEN, &M::njs }, { &M::xtid, BSIM4_XTID_GIVEN, &M::xtis },
        { &M::mjd, BSIM4_MJD_GIVEN, &M::mjs }, { &M::pbswd, BSIM4_PBSWD_GIVEN, &M::pbsws },
        { &M::mjswd, BSIM4_MJSWD_GIVEN, &M::mjsws }, { &M::pbswgd, BSIM4_PBSWGD_GIVEN, &M::pbswgs },
        { &M::mjswgd, BSIM4_MJSWGD_GIVEN, &M::mjswgs }, { &M::cjd, BSIM4_CJD_GIVEN, &M::cjs },
        { &M::cjswd, BSIM4_CJSWD_GIVEN, &M::cjsws }, { &M::cjswgd, BSIM4_CJSWGD_GIVEN, &M::cjswgs },
    };
    BSIM4copyAll(m, pairs);
}

// Step 4: the layout and capacitance offsets, cf from epsrox and toxe.
void BSIM4offsetDefaults(M* m)
{
    BSIM4defaultTo(m, &m->dmci, BSIM4_DMCI_GIVEN, m->dmcg);
    BSIM4defaultTo(m, &m->llc, BSIM4_LLC_GIVEN, m->ll);
    BSIM4defaultTo(m, &m->lwc, BSIM4_LWC_GIVEN, m->lw);
    BSIM4defaultTo(m, &m->lwlc, BSIM4_LWLC_GIVEN, m->lwl);
    BSIM4defaultTo(m, &m->wlc, BSIM4_WLC_GIVEN, m->wl);
    BSIM4defaultTo(m, &m->wwc, BSIM4_WWC_GIVEN, m->ww);
    BSIM4defaultTo(m, &m->wwlc, BSIM4_WWLC_GIVEN, m->wwl);
    BSIM4defaultTo(m, &m->ckappad, BSIM4_CKAPPAD_GIVEN, m->ckappas);
    BSIM4defaultTo(m, &m->cf, BSIM4_CF_GIVEN,
        2.0 * m->epsrox * 8.85418e-12 / 3.141592654 * std::log(1.0 + 0.4e-6 / m->toxe));
    BSIM4defaultTo(m, &m->dwc, BSIM4_DWC_GIVEN, m->wint);
    BSIM4defaultTo(m, &m->dlc, BSIM4_DLC_GIVEN, m->lint);
    BSIM4defaultTo(m, &m->dlcig, BSIM4_DLCIG_GIVEN, m->lint);
    BSIM4defaultTo(m, &m->dlcigd, BSIM4_DLCIGD_GIVEN, m->dlcig);
    BSIM4defaultTo(m, &m->dwj, BSIM4_DWJ_GIVEN, m->dwc);
}

// GISL from GIDL: the GIDL value when given, else the GISL default.
void BSIM4gislFrom(M* m, double* gisl, int gislBit, double gidl, int gidlBit, double fallback)
{
    BSIM4defaultTo(m, gisl, gislBit, BSIM4given(m, gidlBit) ? gidl : fallback);
}

// A source/drain tunnelling triple (sd, s, d): sd given overrides both
// sides; else sd takes the type default and each side keeps its value or
// takes the type default too.
void BSIM4tunnelTriple(M* m, double* sd, int sdBit, double* s, int sBit, double* d, int dBit, double fallback)
{
    if (BSIM4given(m, sdBit)) {
        *s = *sd;
        *d = *sd;
        return;
    }
    *sd = fallback;
    BSIM4defaultTo(m, s, sBit, fallback);
    BSIM4defaultTo(m, d, dBit, fallback);
}

// The binned coefficients of a triple, group by group: when sd is not
// given and a side is, the sides keep their given values (else 0) and sd's
// coefficient is left alone; otherwise sd's coefficient keeps its given
// value (else 0) and both sides take it.
void BSIM4tunnelBinned(M* m, int sdBit, int sBit, int dBit, int sd, int s, int d)
{
    double* groups[] = { m->lengthCoef, m->widthCoef, m->crossCoef };
    const bool sideGiven = !BSIM4given(m, sdBit) && (BSIM4given(m, sBit) || BSIM4given(m, dBit));
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        double* c = groups[g];
        const int bit = BSIM4_BINNED_GIVEN_FIRST + g * BSIM4_BINNED_COUNT;
        if (sideGiven) {
            BSIM4defaultTo(m, &c[s], bit + s, 0.0);
            BSIM4defaultTo(m, &c[d], bit + d, 0.0);
            continue;
        }
        BSIM4defaultTo(m, &c[sd], bit + sd, 0.0);
        c[s] = c[sd];
        c[d] = c[sd];
    }
}

// Step 5: leakage and tunnelling, the drain-side junction limits and
// trap-assisted sets, the flicker-noise coefficients, the wpemod repair.
void BSIM4leakageDefaults(M* m)
{
    const bool n = m->polarity == 1;
    BSIM4gislFrom(m, &m->agisl, BSIM4_AGISL_GIVEN, m->agidl, BSIM4_AGIDL_GIVEN, 0.0);
    BSIM4gislFrom(m, &m->bgisl, BSIM4_BGISL_GIVEN, m->bgidl, BSIM4_BGIDL_GIVEN, 2.3e9);
    BSIM4gislFrom(m, &m->cgisl, BSIM4_CGISL_GIVEN, m->cgidl, BSIM4_CGIDL_GIVEN, 0.5);
    BSIM4gislFrom(m, &m->egisl, BSIM4_EGISL_GIVEN, m->egidl, BSIM4_EGIDL_GIVEN, 0.8);
    BSIM4gislFrom(m, &m->rgisl, BSIM4_RGISL_GIVEN, m->rgidl, BSIM4_RGIDL_GIVEN, 1.0);
    BSIM4gislFrom(m, &m->kgisl, BSIM4_KGISL_GIVEN, m->kgidl, BSIM4_KGIDL_GIVEN, 0.0);
    BSIM4gislFrom(m, &m->fgisl, BSIM4_FGISL_GIVEN, m->fgidl, BSIM4_FGIDL_GIVEN, 0.0);
    double* groups[] = { m->lengthCoef, m->widthCoef, m->crossCoef };
    const int gidl[] = { BSIM4_BIN_AGIDL, BSIM4_BIN_BGIDL, BSIM4_BIN_CGIDL, BSIM4_BIN_EGIDL, BSIM4_BIN_RGIDL,
        BSIM4_BIN_KGIDL, BSIM4_BIN_FGIDL };
    const int gisl[] = { BSIM4_BIN_AGISL, BSIM4_BIN_BGISL, BSIM4_BIN_CGISL, BSIM4_BIN_EGISL, BSIM4_BIN_RGISL,
        BSIM4_BIN_KGISL, BSIM4_BIN_FGISL };
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        const int bit = BSIM4_BINNED_GIVEN_FIRST + g * BSIM4_BINNED_COUNT;
        for (int k = 0; k < 7; k++)
            BSIM4gislFrom(m, &groups[g][gisl[k]], bit + gisl[k], groups[g][gidl[k]], bit + gidl[k], 0.0);
    }
    BSIM4defaultTo(m, &m->aigc, BSIM4_AIGC_GIVEN, n ? 0.0136 : 0.0098);
    BSIM4defaultTo(m, &m->bigc, BSIM4_BIGC_GIVEN, n ? 0.00171 : 0.000759);
    BSIM4defaultTo(m, &m->cigc, BSIM4_CIGC_GIVEN, n ? 0.075 : 0.03);
    BSIM4tunnelTriple(m, &m->aigsd, BSIM4_AIGSD_GIVEN, &m->aigs, BSIM4_AIGS_GIVEN, &m->aigd,
        BSIM4_AIGD_GIVEN, n ? 0.0136 : 0.0098);
    BSIM4tunnelTriple(m, &m->bigsd, BSIM4_BIGSD_GIVEN, &m->bigs, BSIM4_BIGS_GIVEN, &m->bigd,
        BSIM4_BIGD_GIVEN, n ? 0.00171 : 0.000759);
    BSIM4tunnelTriple(m, &m->cigsd, BSIM4_CIGSD_GIVEN, &m->cigs, BSIM4_CIGS_GIVEN, &m->cigd,
        BSIM4_CIGD_GIVEN, n ? 0.075 : 0.03);
    BSIM4tunnelBinned(m, BSIM4_AIGSD_GIVEN, BSIM4_AIGS_GIVEN, BSIM4_AIGD_GIVEN, BSIM4_BIN_AIGSD,
        BSIM4_BIN_AIGS, BSIM4_BIN_AIGD);
    BSIM4tunnelBinned(m, BSIM4_BIGSD_GIVEN, BSIM4_BIGS_GIVEN, BSIM4_BIGD_GIVEN, BSIM4_BIN_BIGSD,
        BSIM4_BIN_BIGS, BSIM4_BIN_BIGD);
    BSIM4tunnelBinned(m, BSIM4_CIGSD_GIVEN, BSIM4_CIGS_GIVEN, BSIM4_CIGD_GIVEN, BSIM4_BIN_CIGSD,
        BSIM4_BIN_CIGS, BSIM4_BIN_CIGD);
    constexpr BSIM4copy drainSide[] = {
        { &M::ijthdfwd, BSIM4_IJTHDFWD_GIVEN, &M::ijthsfwd }, { &M::ijthdrev, BSIM4_IJTHDREV_GIVEN, &M::ijthsrev },
        { &M::xjbvd, BSIM4_XJBVD_GIVEN, &M::xjbvs }, { &M::bvd, BSIM4_BVD_GIVEN, &M::bvs },
        { &M::jtsd, BSIM4_JTSD_GIVEN, &M::jtss }, { &M::jtsswd, BSIM4_JTSSWD_GIVEN, &M::jtssws },
        { &M::jtsswgd, BSIM4_JTSSWGD_GIVEN, &M::jtsswgs },
    };
    BSIM4copyAll(m, drainSide);
    BSIM4gislFrom(m, &m->njtsd, BSIM4_NJTSD_GIVEN, m->njts, BSIM4_NJTS_GIVEN, 20.0);
    BSIM4gislFrom(m, &m->njtsswd, BSIM4_NJTSSWD_GIVEN, m->njtssw, BSIM4_NJTSSW_GIVEN, 20.0);
    BSIM4gislFrom(m, &m->njtsswgd, BSIM4_NJTSSWGD_GIVEN, m->njtsswg, BSIM4_NJTSSWG_GIVEN, 20.0);
    constexpr BSIM4copy trapExponents[] = {
        { &M::xtsd, BSIM4_XTSD_GIVEN, &M::xtss }, { &M::xtsswd, BSIM4_XTSSWD_GIVEN, &M::xtssws },
        { &M::xtsswgd, BSIM4_XTSSWGD_GIVEN, &M::xtsswgs },
    };
    BSIM4copyAll(m, trapExponents);
    BSIM4gislFrom(m, &m->tnjtsd, BSIM4_TNJTSD_GIVEN, m->tnjts, BSIM4_TNJTS_GIVEN, 0.0);
    BSIM4gislFrom(m, &m->tnjtsswd, BSIM4_TNJTSSWD_GIVEN, m->tnjtssw, BSIM4_TNJTSSW_GIVEN, 0.0);
    BSIM4gislFrom(m, &m->tnjtsswgd, BSIM4_TNJTSSWGD_GIVEN, m->tnjtsswg, BSIM4_TNJTSSWG_GIVEN, 0.0);
    constexpr BSIM4copy trapVoltages[] = {
        { &M::vtsd, BSIM4_VTSD_GIVEN, &M::vtss }, { &M::vtsswd, BSIM4_VTSSWD_GIVEN, &M::vtssws },
        { &M::vtsswgd, BSIM4_VTSSWGD_GIVEN, &M::vtsswgs },
    };
    BSIM4copyAll(m, trapVoltages);
    BSIM4defaultTo(m, &m->lengthCoef[BSIM4_BIN_ETAB], int(BSIM4_BINNED_GIVEN_FIRST) + BSIM4_BIN_ETAB, -0.0);
    BSIM4defaultTo(m, &m->noia, BSIM4_NOIA_GIVEN, n ? 6.25e41 : 6.188e40);
    BSIM4defaultTo(m, &m->noib, BSIM4_NOIB_GIVEN, n ? 3.125e26 : 1.5e25);
    if (!BSIM4given(m, BSIM4_WPEMOD_GIVEN))
        m->wpemod = 0.0;
    else if (m->wpemod != 0.0 && m->wpemod != 1.0) {
        m->wpemod = 0.0;
        std::printf("Warning: wpemod has been set to its default value: 0.\n");
    }
}

} // namespace

void BSIM4modelDefaults(BSIM4model* model, double circuitTnom)
{
    DEVapplyDefaults(BSIM4modelTable, model);
    BSIM4selectorDefaults(model);
    BSIM4deviceDefaults(model, circuitTnom);
    BSIM4junctionDefaults(model);
    BSIM4offsetDefaults(model);
    BSIM4leakageDefaults(model);
}
