// The first stage of the BSIM4v5 prepare: the model parameters not given
// take their defaults, an out-of-range selector is repaired with a warning.
// The 4.6 kind's steps without the values 4.5 lacks; mobmod and tempmod
// stop at 2, ud is 1e14 and vfb has no default (the table's column).
// The constant defaults are the table's column; here are the repairs and
// the defaults that follow the channel type, mobmod or another parameter,
// each written after the parameter it reads.
#include "devices/bsim4/bsim4v5/bsim4v5_defs.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>

namespace {

using M = BSIM4v5model;

bool BSIM4v5given(const M* model, int bit)
{
    return DEVgiven(model->given, bit);
}

void BSIM4v5defaultTo(M* model, double* field, int bit, double value)
{
    if (!BSIM4v5given(model, bit))
        *field = value;
}

// A default that is another parameter's value. Columns: field, its given
// bit, the parameter it copies.
struct BSIM4v5copy {
    double M::*field;
    int bit;
    double M::*source;
};

template <std::size_t N> void BSIM4v5copyAll(M* m, const BSIM4v5copy (&copies)[N])
{
    for (const BSIM4v5copy& c : copies)
        BSIM4v5defaultTo(m, &(m->*c.field), c.bit, m->*c.source);
}

// Columns: selector, given bit, default, largest accepted value (the
// smallest is 0), the name the warning uses.
struct BSIM4v5selector {
    int M::*field;
    int bit;
    int fallback;
    int largest;
    const char* name;
};

constexpr BSIM4v5selector BSIM4v5selectors[] = {
    { &M::mobmod, BSIM4v5_MOBMOD_GIVEN, 0, 2, "mobMod" },
    { &M::diomod, BSIM4v5_DIOMOD_GIVEN, 1, 2, "dioMod" },
    { &M::capmod, BSIM4v5_CAPMOD_GIVEN, 2, 2, "capMod" },
    { &M::rdsmod, BSIM4v5_RDSMOD_GIVEN, 0, 1, "rdsMod" },
    { &M::rbodymod, BSIM4v5_RBODYMOD_GIVEN, 0, 2, "rbodyMod" },
    { &M::rgatemod, BSIM4v5_RGATEMOD_GIVEN, 0, 3, "rgateMod" },
    { &M::permod, BSIM4v5_PERMOD_GIVEN, 1, 1, "perMod" },
    { &M::fnoimod, BSIM4v5_FNOIMOD_GIVEN, 1, 1, "fnoiMod" },
    { &M::tnoimod, BSIM4v5_TNOIMOD_GIVEN, 0, 1, "tnoiMod" },
    { &M::trnqsmod, BSIM4v5_TRNQSMOD_GIVEN, 0, 1, "trnqsMod" },
    { &M::acnqsmod, BSIM4v5_ACNQSMOD_GIVEN, 0, 1, "acnqsMod" },
    { &M::igcmod, BSIM4v5_IGCMOD_GIVEN, 0, 2, "igcMod" },
    { &M::igbmod, BSIM4v5_IGBMOD_GIVEN, 0, 1, "igbMod" },
    { &M::tempmod, BSIM4v5_TEMPMOD_GIVEN, 0, 2, "tempMod" },
};
static_assert(std::size(BSIM4v5selectors) == 14);

char BSIM4v5defaultVersion[] = "4.5.0";

// Step 1: the channel type, the selectors in the order of their checks,
// the version.
void BSIM4v5selectorDefaults(M* model)
{
    if (!BSIM4v5given(model, BSIM4v5_POLARITY_GIVEN))
        model->polarity = 1;
    for (const BSIM4v5selector& s : BSIM4v5selectors) {
        int& value = model->*s.field;
        if (BSIM4v5given(model, s.bit) && (value < 0 || value > s.largest)) {
            value = s.fallback;
            std::printf("Warning: %s has been set to its default value: %d.\n", s.name, s.fallback);
        }
    }
    if (!BSIM4v5given(model, BSIM4v5_VERSION_GIVEN))
        model->version = BSIM4v5defaultVersion;
}

// Step 2: oxide, threshold and mobility, by the channel type and mobmod.
void BSIM4v5deviceDefaults(M* m, double circuitTnom)
{
    const bool n = m->polarity == 1;
    BSIM4v5defaultTo(m, &m->toxp, BSIM4v5_TOXP_GIVEN, m->toxe);
    BSIM4v5defaultTo(m, &m->toxm, BSIM4v5_TOXM_GIVEN, m->toxe);
    BSIM4v5defaultTo(m, &m->dsub, BSIM4v5_DSUB_GIVEN, m->drout);
    BSIM4v5defaultTo(m, &m->vth0, BSIM4v5_VTH0_GIVEN, n ? 0.7 : -0.7);
    BSIM4v5defaultTo(m, &m->ua, BSIM4v5_UA_GIVEN, m->mobmod == 2 ? 1e-15 : 1e-9);
    BSIM4v5defaultTo(m, &m->uc, BSIM4v5_UC_GIVEN, m->mobmod == 1 ? -0.0465 : -4.65e-11);
    BSIM4v5defaultTo(m, &m->uc1, BSIM4v5_UC1_GIVEN, m->mobmod == 1 ? -0.056 : -5.6e-11);
    BSIM4v5defaultTo(m, &m->u0, BSIM4v5_U0_GIVEN, n ? 0.067 : 0.025);
    BSIM4v5defaultTo(m, &m->eu, BSIM4v5_EU_GIVEN, n ? 1.67 : 1.0);
    BSIM4v5defaultTo(m, &m->tnom, BSIM4v5_TNOM_GIVEN, circuitTnom);
}

// Step 3: the junctions, the drain side from the source side.
void BSIM4v5junctionDefaults(M* m)
{
    BSIM4v5defaultTo(m, &m->pbswgs, BSIM4v5_PBSWGS_GIVEN, m->pbsws);
    BSIM4v5defaultTo(m, &m->mjswgs, BSIM4v5_MJSWGS_GIVEN, m->mjsws);
    BSIM4v5defaultTo(m, &m->cjswgs, BSIM4v5_CJSWGS_GIVEN, m->cjsws);
    constexpr BSIM4v5copy pairs[] = {
        { &M::jsd, BSIM4v5_JSD_GIVEN, &M::jss }, { &M::jswd, BSIM4v5_JSWD_GIVEN, &M::jsws },
        { &M::jswgd, BSIM4v5_JSWGD_GIVEN, &M::jswgs }, { &M::pbd, BSIM4v5_PBD_GIVEN, &M::pbs },
        { &M::njd, BSIM4v5_NJD_GIVEN, &M::njs }, { &M::xtid, BSIM4v5_XTID_GIVEN, &M::xtis },
        { &M::mjd, BSIM4v5_MJD_GIVEN, &M::mjs }, { &M::pbswd, BSIM4v5_PBSWD_GIVEN, &M::pbsws },
        { &M::mjswd, BSIM4v5_MJSWD_GIVEN, &M::mjsws }, { &M::pbswgd, BSIM4v5_PBSWGD_GIVEN, &M::pbswgs },
        { &M::mjswgd, BSIM4v5_MJSWGD_GIVEN, &M::mjswgs }, { &M::cjd, BSIM4v5_CJD_GIVEN, &M::cjs },
        { &M::cjswd, BSIM4v5_CJSWD_GIVEN, &M::cjsws }, { &M::cjswgd, BSIM4v5_CJSWGD_GIVEN, &M::cjswgs },
    };
    BSIM4v5copyAll(m, pairs);
}

// Step 4: the layout and capacitance offsets, cf from epsrox and toxe.
void BSIM4v5offsetDefaults(M* m)
{
    BSIM4v5defaultTo(m, &m->dmci, BSIM4v5_DMCI_GIVEN, m->dmcg);
    BSIM4v5defaultTo(m, &m->llc, BSIM4v5_LLC_GIVEN, m->ll);
    BSIM4v5defaultTo(m, &m->lwc, BSIM4v5_LWC_GIVEN, m->lw);
    BSIM4v5defaultTo(m, &m->lwlc, BSIM4v5_LWLC_GIVEN, m->lwl);
    BSIM4v5defaultTo(m, &m->wlc, BSIM4v5_WLC_GIVEN, m->wl);
    BSIM4v5defaultTo(m, &m->wwc, BSIM4v5_WWC_GIVEN, m->ww);
    BSIM4v5defaultTo(m, &m->wwlc, BSIM4v5_WWLC_GIVEN, m->wwl);
    BSIM4v5defaultTo(m, &m->ckappad, BSIM4v5_CKAPPAD_GIVEN, m->ckappas);
    BSIM4v5defaultTo(m, &m->cf, BSIM4v5_CF_GIVEN,
        2.0 * m->epsrox * 8.85418e-12 / 3.141592654 * std::log(1.0 + 0.4e-6 / m->toxe));
    BSIM4v5defaultTo(m, &m->dwc, BSIM4v5_DWC_GIVEN, m->wint);
    BSIM4v5defaultTo(m, &m->dlc, BSIM4v5_DLC_GIVEN, m->lint);
    BSIM4v5defaultTo(m, &m->dlcig, BSIM4v5_DLCIG_GIVEN, m->lint);
    BSIM4v5defaultTo(m, &m->dwj, BSIM4v5_DWJ_GIVEN, m->dwc);
}

// The gate tunnelling set: each value its type default; the source/drain
// value's binned coefficients 0.
void BSIM4v5tunnelDefaults(M* m)
{
    const bool n = m->polarity == 1;
    BSIM4v5defaultTo(m, &m->aigc, BSIM4v5_AIGC_GIVEN, n ? 0.0136 : 0.0098);
    BSIM4v5defaultTo(m, &m->bigc, BSIM4v5_BIGC_GIVEN, n ? 0.00171 : 0.000759);
    BSIM4v5defaultTo(m, &m->cigc, BSIM4v5_CIGC_GIVEN, n ? 0.075 : 0.03);
    BSIM4v5defaultTo(m, &m->aigsd, BSIM4v5_AIGSD_GIVEN, n ? 0.0136 : 0.0098);
    BSIM4v5defaultTo(m, &m->bigsd, BSIM4v5_BIGSD_GIVEN, n ? 0.00171 : 0.000759);
    BSIM4v5defaultTo(m, &m->cigsd, BSIM4v5_CIGSD_GIVEN, n ? 0.075 : 0.03);
    double* groups[] = { m->lengthCoef, m->widthCoef, m->crossCoef };
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        const int bit = BSIM4v5_BINNED_GIVEN_FIRST + g * BSIM4v5_BINNED_COUNT;
        for (int k : { BSIM4v5_BIN_AIGSD, BSIM4v5_BIN_BIGSD, BSIM4v5_BIN_CIGSD })
            BSIM4v5defaultTo(m, &groups[g][k], bit + k, 0.0);
    }
}

// Step 5: tunnelling, the drain-side junction limits and trap-assisted
// sets, the flicker-noise coefficients, the wpemod repair.
void BSIM4v5leakageDefaults(M* m)
{
    const bool n = m->polarity == 1;
    BSIM4v5tunnelDefaults(m);
    constexpr BSIM4v5copy drainSide[] = {
        { &M::ijthdfwd, BSIM4v5_IJTHDFWD_GIVEN, &M::ijthsfwd }, { &M::ijthdrev, BSIM4v5_IJTHDREV_GIVEN, &M::ijthsrev },
        { &M::xjbvd, BSIM4v5_XJBVD_GIVEN, &M::xjbvs }, { &M::bvd, BSIM4v5_BVD_GIVEN, &M::bvs },
        { &M::jtsd, BSIM4v5_JTSD_GIVEN, &M::jtss }, { &M::jtsswd, BSIM4v5_JTSSWD_GIVEN, &M::jtssws },
        { &M::jtsswgd, BSIM4v5_JTSSWGD_GIVEN, &M::jtsswgs }, { &M::xtsd, BSIM4v5_XTSD_GIVEN, &M::xtss },
        { &M::xtsswd, BSIM4v5_XTSSWD_GIVEN, &M::xtssws }, { &M::xtsswgd, BSIM4v5_XTSSWGD_GIVEN, &M::xtsswgs },
        { &M::vtsd, BSIM4v5_VTSD_GIVEN, &M::vtss }, { &M::vtsswd, BSIM4v5_VTSSWD_GIVEN, &M::vtssws },
        { &M::vtsswgd, BSIM4v5_VTSSWGD_GIVEN, &M::vtsswgs },
    };
    BSIM4v5copyAll(m, drainSide);
    BSIM4v5defaultTo(m, &m->lengthCoef[BSIM4v5_BIN_ETAB], int(BSIM4v5_BINNED_GIVEN_FIRST) + BSIM4v5_BIN_ETAB, -0.0);
    BSIM4v5defaultTo(m, &m->noia, BSIM4v5_NOIA_GIVEN, n ? 6.25e41 : 6.188e40);
    BSIM4v5defaultTo(m, &m->noib, BSIM4v5_NOIB_GIVEN, n ? 3.125e26 : 1.5e25);
    if (!BSIM4v5given(m, BSIM4v5_WPEMOD_GIVEN))
        m->wpemod = 0.0;
    else if (m->wpemod != 0.0 && m->wpemod != 1.0) {
        m->wpemod = 0.0;
        std::printf("Warning: wpemod has been set to its default value: 0.\n");
    }
}

} // namespace

void BSIM4v5modelDefaults(BSIM4v5model* model, double circuitTnom)
{
    DEVapplyDefaults(BSIM4v5modelTable, model);
    BSIM4v5selectorDefaults(model);
    BSIM4v5deviceDefaults(model, circuitTnom);
    BSIM4v5junctionDefaults(model);
    BSIM4v5offsetDefaults(model);
    BSIM4v5leakageDefaults(model);
}
