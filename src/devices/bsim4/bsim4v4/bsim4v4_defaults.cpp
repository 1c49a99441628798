// The first stage of the BSIM4v4 prepare: the model parameters not given
// take their defaults, an out-of-range selector is repaired with a warning,
// and the version text becomes the model's versionCode. The constant
// defaults are the table's column; here are the repairs, the defaults that
// follow the channel type, mobmod or another parameter, and those that only
// some releases have (each written after the parameter it reads).
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

using M = BSIM4v4model;

bool BSIM4v4given(const M* model, int bit)
{
    return DEVgiven(model->given, bit);
}

void BSIM4v4defaultTo(M* model, double* field, int bit, double value)
{
    if (!BSIM4v4given(model, bit))
        *field = value;
}

// A default that is another parameter's value. Columns: field, its given
// bit, the parameter it copies.
struct BSIM4v4copy {
    double M::*field;
    int bit;
    double M::*source;
};

template <std::size_t N> void BSIM4v4copyAll(M* m, const BSIM4v4copy (&copies)[N])
{
    for (const BSIM4v4copy& c : copies)
        BSIM4v4defaultTo(m, &(m->*c.field), c.bit, m->*c.source);
}

// Columns: selector, given bit, default, largest accepted value (the
// smallest is 0), the name the warning uses.
struct BSIM4v4selector {
    int M::*field;
    int bit;
    int fallback;
    int largest;
    const char* name;
};

// In the order of their checks; tempmod follows the version.
constexpr BSIM4v4selector BSIM4v4selectors[] = {
    { &M::mobmod, BSIM4v4_MOBMOD_GIVEN, 0, 2, "mobMod" },
    { &M::diomod, BSIM4v4_DIOMOD_GIVEN, 1, 2, "dioMod" },
    { &M::capmod, BSIM4v4_CAPMOD_GIVEN, 2, 2, "capMod" },
    { &M::rdsmod, BSIM4v4_RDSMOD_GIVEN, 0, 1, "rdsMod" },
    { &M::rbodymod, BSIM4v4_RBODYMOD_GIVEN, 0, 1, "rbodyMod" },
    { &M::rgatemod, BSIM4v4_RGATEMOD_GIVEN, 0, 3, "rgateMod" },
    { &M::permod, BSIM4v4_PERMOD_GIVEN, 1, 1, "perMod" },
    { &M::fnoimod, BSIM4v4_FNOIMOD_GIVEN, 1, 1, "fnoiMod" },
    { &M::tnoimod, BSIM4v4_TNOIMOD_GIVEN, 0, 1, "tnoiMod" },
    { &M::trnqsmod, BSIM4v4_TRNQSMOD_GIVEN, 0, 1, "trnqsMod" },
    { &M::acnqsmod, BSIM4v4_ACNQSMOD_GIVEN, 0, 1, "acnqsMod" },
    { &M::igcmod, BSIM4v4_IGCMOD_GIVEN, 0, 1, "igcMod" },
    { &M::igbmod, BSIM4v4_IGBMOD_GIVEN, 0, 1, "igbMod" },
};
static_assert(std::size(BSIM4v4selectors) == 13);

char BSIM4v4defaultVersion[] = "4.4.0";

// Step 1: the channel type, the selectors in the order of their checks,
// the version and its code, tempmod for the releases that have it.
void BSIM4v4selectorDefaults(M* model)
{
    if (!BSIM4v4given(model, BSIM4v4_POLARITY_GIVEN))
        model->polarity = 1;
    for (const BSIM4v4selector& s : BSIM4v4selectors) {
        int& value = model->*s.field;
        if (BSIM4v4given(model, s.bit) && (value < 0 || value > s.largest)) {
            value = s.fallback;
            std::printf("Warning: %s has been set to its default value: %d.\n", s.name, s.fallback);
        }
    }
    if (!BSIM4v4given(model, BSIM4v4_VERSION_GIVEN) || !model->version)
        model->version = BSIM4v4defaultVersion;
    model->versionCode = BSIM4v4versionCode(model->version);
    if (model->versionCode < 430)
        return; // the 4.2 temperature step has no tempmod: neither set nor checked
    if (!BSIM4v4given(model, BSIM4v4_TEMPMOD_GIVEN)) {
        model->tempmod = 0;
    } else if (model->tempmod != 0 && model->tempmod != 1) {
        model->tempmod = 0;
        std::printf("Warning: tempMod has been set to its default value: 0.\n");
    }
}

// Step 2: oxide, threshold and mobility, by the channel type and mobmod.
void BSIM4v4deviceDefaults(M* m, double circuitTnom)
{
    const bool n = m->polarity == 1;
    BSIM4v4defaultTo(m, &m->toxp, BSIM4v4_TOXP_GIVEN, m->toxe);
    BSIM4v4defaultTo(m, &m->toxm, BSIM4v4_TOXM_GIVEN, m->toxe);
    BSIM4v4defaultTo(m, &m->dsub, BSIM4v4_DSUB_GIVEN, m->drout);
    BSIM4v4defaultTo(m, &m->vth0, BSIM4v4_VTH0_GIVEN, n ? 0.7 : -0.7);
    BSIM4v4defaultTo(m, &m->ua, BSIM4v4_UA_GIVEN, m->mobmod == 2 ? 1e-15 : 1e-9);
    BSIM4v4defaultTo(m, &m->uc, BSIM4v4_UC_GIVEN, m->mobmod == 1 ? -0.0465 : -4.65e-11);
    BSIM4v4defaultTo(m, &m->uc1, BSIM4v4_UC1_GIVEN, m->mobmod == 1 ? -0.056 : -5.6e-11);
    BSIM4v4defaultTo(m, &m->u0, BSIM4v4_U0_GIVEN, n ? 0.067 : 0.025);
    BSIM4v4defaultTo(m, &m->eu, BSIM4v4_EU_GIVEN, n ? 1.67 : 1.0);
    BSIM4v4defaultTo(m, &m->tnom, BSIM4v4_TNOM_GIVEN, circuitTnom);
}

// Step 3: the junctions, the drain side from the source side.
void BSIM4v4junctionDefaults(M* m)
{
    BSIM4v4defaultTo(m, &m->pbswgs, BSIM4v4_PBSWGS_GIVEN, m->pbsws);
    BSIM4v4defaultTo(m, &m->mjswgs, BSIM4v4_MJSWGS_GIVEN, m->mjsws);
    BSIM4v4defaultTo(m, &m->cjswgs, BSIM4v4_CJSWGS_GIVEN, m->cjsws);
    constexpr BSIM4v4copy pairs[] = {
        { &M::jsd, BSIM4v4_JSD_GIVEN, &M::jss }, { &M::jswd, BSIM4v4_JSWD_GIVEN, &M::jsws },
        { &M::jswgd, BSIM4v4_JSWGD_GIVEN, &M::jswgs }, { &M::pbd, BSIM4v4_PBD_GIVEN, &M::pbs },
        { &M::njd, BSIM4v4_NJD_GIVEN, &M::njs }, { &M::xtid, BSIM4v4_XTID_GIVEN, &M::xtis },
        { &M::mjd, BSIM4v4_MJD_GIVEN, &M::mjs }, { &M::pbswd, BSIM4v4_PBSWD_GIVEN, &M::pbsws },
        { &M::mjswd, BSIM4v4_MJSWD_GIVEN, &M::mjsws }, { &M::pbswgd, BSIM4v4_PBSWGD_GIVEN, &M::pbswgs },
        { &M::mjswgd, BSIM4v4_MJSWGD_GIVEN, &M::mjswgs }, { &M::cjd, BSIM4v4_CJD_GIVEN, &M::cjs },
        { &M::cjswd, BSIM4v4_CJSWD_GIVEN, &M::cjsws }, { &M::cjswgd, BSIM4v4_CJSWGD_GIVEN, &M::cjswgs },
    };
    BSIM4v4copyAll(m, pairs);
}

// Step 4: the layout and capacitance offsets, cf from epsrox and toxe.
void BSIM4v4offsetDefaults(M* m)
{
    BSIM4v4defaultTo(m, &m->dmci, BSIM4v4_DMCI_GIVEN, m->dmcg);
    BSIM4v4defaultTo(m, &m->llc, BSIM4v4_LLC_GIVEN, m->ll);
    BSIM4v4defaultTo(m, &m->lwc, BSIM4v4_LWC_GIVEN, m->lw);
    BSIM4v4defaultTo(m, &m->lwlc, BSIM4v4_LWLC_GIVEN, m->lwl);
    BSIM4v4defaultTo(m, &m->wlc, BSIM4v4_WLC_GIVEN, m->wl);
    BSIM4v4defaultTo(m, &m->wwc, BSIM4v4_WWC_GIVEN, m->ww);
    BSIM4v4defaultTo(m, &m->wwlc, BSIM4v4_WWLC_GIVEN, m->wwl);
    BSIM4v4defaultTo(m, &m->ckappad, BSIM4v4_CKAPPAD_GIVEN, m->ckappas);
    BSIM4v4defaultTo(m, &m->cf, BSIM4v4_CF_GIVEN,
        2.0 * m->epsrox * 8.85418e-12 / 3.141592654 * std::log(1.0 + 0.4e-6 / m->toxe));
    BSIM4v4defaultTo(m, &m->dwc, BSIM4v4_DWC_GIVEN, m->wint);
    BSIM4v4defaultTo(m, &m->dlc, BSIM4v4_DLC_GIVEN, m->lint);
    BSIM4v4defaultTo(m, &m->dlcig, BSIM4v4_DLCIG_GIVEN, m->lint);
    BSIM4v4defaultTo(m, &m->dwj, BSIM4v4_DWJ_GIVEN, m->dwc);
}

// Step 5: gate tunnelling by the channel type (one source/drain family,
// its binned coefficients 0), the drain-side limits and trap-assisted
// sets, the flicker-noise coefficients.
void BSIM4v4leakageDefaults(M* m)
{
    const bool n = m->polarity == 1;
    BSIM4v4defaultTo(m, &m->aigc, BSIM4v4_AIGC_GIVEN, n ? 0.43 : 0.31);
    BSIM4v4defaultTo(m, &m->bigc, BSIM4v4_BIGC_GIVEN, n ? 0.054 : 0.024);
    BSIM4v4defaultTo(m, &m->cigc, BSIM4v4_CIGC_GIVEN, n ? 0.075 : 0.03);
    BSIM4v4defaultTo(m, &m->aigsd, BSIM4v4_AIGSD_GIVEN, n ? 0.43 : 0.31);
    BSIM4v4defaultTo(m, &m->bigsd, BSIM4v4_BIGSD_GIVEN, n ? 0.054 : 0.024);
    BSIM4v4defaultTo(m, &m->cigsd, BSIM4v4_CIGSD_GIVEN, n ? 0.075 : 0.03);
    constexpr BSIM4v4copy drainSide[] = {
        { &M::ijthdfwd, BSIM4v4_IJTHDFWD_GIVEN, &M::ijthsfwd }, { &M::ijthdrev, BSIM4v4_IJTHDREV_GIVEN, &M::ijthsrev },
        { &M::xjbvd, BSIM4v4_XJBVD_GIVEN, &M::xjbvs }, { &M::bvd, BSIM4v4_BVD_GIVEN, &M::bvs },
    };
    BSIM4v4copyAll(m, drainSide);
    BSIM4v4defaultTo(m, &m->lengthCoef[BSIM4v4_BIN_ETAB], int(BSIM4v4_BINNED_GIVEN_FIRST) + BSIM4v4_BIN_ETAB, -0.0);
    BSIM4v4defaultTo(m, &m->noia, BSIM4v4_NOIA_GIVEN, n ? 6.25e41 : 6.188e40);
    BSIM4v4defaultTo(m, &m->noib, BSIM4v4_NOIB_GIVEN, n ? 3.125e26 : 1.5e25);
}

// A default only some releases have. Columns: field, given bit, the
// default, the first version code that has it. A parameter not given on a
// card of an earlier release is 0 (the term it enters is off).
struct BSIM4v4versioned {
    double M::*field;
    int bit;
    double value;
    int since;
};

constexpr BSIM4v4versioned BSIM4v4versionedDefaults[] = {
    { &M::rnoia, BSIM4v4_RNOIA_GIVEN, 0.577, 430 },
    { &M::lambda, BSIM4v4_LAMBDA_GIVEN, 0.0, 430 },
    { &M::vtl, BSIM4v4_VTL_GIVEN, 2.0e5, 430 },
    { &M::lc, BSIM4v4_LC_GIVEN, 5.0e-9, 430 },
    { &M::xn, BSIM4v4_XN_GIVEN, 3.0, 430 },
    { &M::saref, BSIM4v4_SAREF_GIVEN, 1.0e-6, 430 },
    { &M::sbref, BSIM4v4_SBREF_GIVEN, 1.0e-6, 430 },
    { &M::wlod, BSIM4v4_WLOD_GIVEN, 0.0, 430 },
    { &M::ku0, BSIM4v4_KU0_GIVEN, 0.0, 430 },
    { &M::kvsat, BSIM4v4_KVSAT_GIVEN, 0.0, 430 },
    { &M::kvth0, BSIM4v4_KVTH0_GIVEN, 0.0, 430 },
    { &M::tku0, BSIM4v4_TKU0_GIVEN, 0.0, 430 },
    { &M::llodku0, BSIM4v4_LLODKU0_GIVEN, 0.0, 430 },
    { &M::wlodku0, BSIM4v4_WLODKU0_GIVEN, 0.0, 430 },
    { &M::llodvth, BSIM4v4_LLODVTH_GIVEN, 0.0, 430 },
    { &M::wlodvth, BSIM4v4_WLODVTH_GIVEN, 0.0, 430 },
    { &M::lku0, BSIM4v4_LKU0_GIVEN, 0.0, 430 },
    { &M::wku0, BSIM4v4_WKU0_GIVEN, 0.0, 430 },
    { &M::pku0, BSIM4v4_PKU0_GIVEN, 0.0, 430 },
    { &M::lkvth0, BSIM4v4_LKVTH0_GIVEN, 0.0, 430 },
    { &M::wkvth0, BSIM4v4_WKVTH0_GIVEN, 0.0, 430 },
    { &M::pkvth0, BSIM4v4_PKVTH0_GIVEN, 0.0, 430 },
    { &M::stk2, BSIM4v4_STK2_GIVEN, 0.0, 430 },
    { &M::lodk2, BSIM4v4_LODK2_GIVEN, 1.0, 430 },
    { &M::steta0, BSIM4v4_STETA0_GIVEN, 0.0, 430 },
    { &M::lodeta0, BSIM4v4_LODETA0_GIVEN, 1.0, 430 },
    { &M::vfbsdoff, BSIM4v4_VFBSDOFF_GIVEN, 0.0, 440 },
    { &M::lintnoi, BSIM4v4_LINTNOI_GIVEN, 0.0, 440 },
    { &M::gamma1, BSIM4v4_GAMMA1_GIVEN, 0.0, 440 },
    { &M::gamma2, BSIM4v4_GAMMA2_GIVEN, 0.0, 440 },
    { &M::vbx, BSIM4v4_VBX_GIVEN, 0.0, 440 },
    { &M::jtss, BSIM4v4_JTSS_GIVEN, 0.0, 440 },
    { &M::jtssws, BSIM4v4_JTSSWS_GIVEN, 0.0, 440 },
    { &M::jtsswgs, BSIM4v4_JTSSWGS_GIVEN, 0.0, 440 },
    { &M::njts, BSIM4v4_NJTS_GIVEN, 20.0, 440 },
    { &M::njtssw, BSIM4v4_NJTSSW_GIVEN, 20.0, 440 },
    { &M::njtsswg, BSIM4v4_NJTSSWG_GIVEN, 20.0, 440 },
    { &M::xtss, BSIM4v4_XTSS_GIVEN, 0.02, 440 },
    { &M::xtssws, BSIM4v4_XTSSWS_GIVEN, 0.02, 440 },
    { &M::xtsswgs, BSIM4v4_XTSSWGS_GIVEN, 0.02, 440 },
    { &M::tnjts, BSIM4v4_TNJTS_GIVEN, 0.0, 440 },
    { &M::tnjtssw, BSIM4v4_TNJTSSW_GIVEN, 0.0, 440 },
    { &M::tnjtsswg, BSIM4v4_TNJTSSWG_GIVEN, 0.0, 440 },
    { &M::vtss, BSIM4v4_VTSS_GIVEN, 10.0, 440 },
    { &M::vtssws, BSIM4v4_VTSSWS_GIVEN, 10.0, 440 },
    { &M::vtsswgs, BSIM4v4_VTSSWGS_GIVEN, 10.0, 440 },
};

// The binned values whose coefficients only some releases default (to 0).
struct BSIM4v4versionedBinned {
    int index;
    int since;
};

constexpr BSIM4v4versionedBinned BSIM4v4versionedBins[] = {
    { BSIM4v4_BIN_LAMBDA, 430 }, { BSIM4v4_BIN_VTL, 430 }, { BSIM4v4_BIN_XN, 430 },
    { BSIM4v4_BIN_VFBSDOFF, 440 }, { BSIM4v4_BIN_GAMMA1, 440 }, { BSIM4v4_BIN_GAMMA2, 440 },
    { BSIM4v4_BIN_VBX, 440 },
};

// Step 6: the defaults of the releases that have them; the drain-side
// trap-assisted values copy the source side's (0 before 4.4, as the source
// side is); lpeb's binned coefficients follow lpe0's before 4.4.
void BSIM4v4releaseDefaults(M* m)
{
    const int code = m->versionCode;
    for (const BSIM4v4versioned& d : BSIM4v4versionedDefaults)
        BSIM4v4defaultTo(m, &(m->*d.field), d.bit, code >= d.since ? d.value : 0.0);
    BSIM4v4defaultTo(m, &m->rnoib, BSIM4v4_RNOIB_GIVEN, code == 430 ? 0.37 : code == 440 ? 0.5164 : 0.0);
    double* groups[] = { m->lengthCoef, m->widthCoef, m->crossCoef };
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        const int first = BSIM4v4_BINNED_GIVEN_FIRST + g * BSIM4v4_BINNED_COUNT;
        for (const BSIM4v4versionedBinned& b : BSIM4v4versionedBins)
            BSIM4v4defaultTo(m, &groups[g][b.index], first + b.index, 0.0);
        for (int k : { BSIM4v4_BIN_AIGSD, BSIM4v4_BIN_BIGSD, BSIM4v4_BIN_CIGSD })
            BSIM4v4defaultTo(m, &groups[g][k], first + k, 0.0);
        BSIM4v4defaultTo(m, &groups[g][BSIM4v4_BIN_LPEB], first + BSIM4v4_BIN_LPEB,
            code == 440 ? 0.0 : groups[g][BSIM4v4_BIN_LPE0]);
    }
    constexpr BSIM4v4copy drainSide[] = {
        { &M::jtsd, BSIM4v4_JTSD_GIVEN, &M::jtss }, { &M::jtsswd, BSIM4v4_JTSSWD_GIVEN, &M::jtssws },
        { &M::jtsswgd, BSIM4v4_JTSSWGD_GIVEN, &M::jtsswgs }, { &M::xtsd, BSIM4v4_XTSD_GIVEN, &M::xtss },
        { &M::xtsswd, BSIM4v4_XTSSWD_GIVEN, &M::xtssws }, { &M::xtsswgd, BSIM4v4_XTSSWGD_GIVEN, &M::xtsswgs },
        { &M::vtsd, BSIM4v4_VTSD_GIVEN, &M::vtss }, { &M::vtsswd, BSIM4v4_VTSSWD_GIVEN, &M::vtssws },
        { &M::vtsswgd, BSIM4v4_VTSSWGD_GIVEN, &M::vtsswgs },
    };
    BSIM4v4copyAll(m, drainSide);
}

} // namespace

int BSIM4v4versionCode(const char* version)
{
    // Compared whole, in this order; no message for a text not listed.
    struct Name {
        const char* text;
        int code;
    };
    constexpr Name names[] = {
        { "4.2.1", 421 }, { "4.21", 421 }, { "4.3.0", 430 }, { "4.30", 430 }, { "4.3", 430 },
        { "4.4.0", 440 }, { "4.40", 440 }, { "4.4", 440 },
    };
    for (const Name& n : names) {
        if (version && std::strcmp(version, n.text) == 0)
            return n.code;
    }
    return 420;
}

void BSIM4v4modelDefaults(BSIM4v4model* model, double circuitTnom)
{
    DEVapplyDefaults(BSIM4v4modelTable, model);
    BSIM4v4selectorDefaults(model);
    BSIM4v4deviceDefaults(model, circuitTnom);
    BSIM4v4junctionDefaults(model);
    BSIM4v4offsetDefaults(model);
    BSIM4v4leakageDefaults(model);
    BSIM4v4releaseDefaults(model);
}
