// HiSIMHV's parameter defaults and checks, run by the setup
// (hsmhv_setup.cpp): the model defaults and their rules, the instance
// defaults, the binning, the instance and model range warnings and the
// scaled values. Every check only warns; the setup goes on with the value
// unchanged.
#include "devices/hisim/hisimhv/hsmhv_setup.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

using I = HSMHVinstance;
using M = HSMHVmodel;
using B = HSMHVbinned;

// Compared as text in HSMHVversion, so only a VERSION spelled exactly like this matches; "1.210"
// would not.
constexpr const char* HSMHV_VERSION = "1.21";
// A writable static array holding the same text, which HSMHVversion stores in the model's version
// field. A model that took the default therefore points here rather than at memory of its own, and
// the field must not be freed. Keep the text equal to HSMHV_VERSION.
char HSMHVversionText[] = "1.21";

// HSMHV_RANGE accepts both end points. HSMHV_ABOVE tests only min and ignores max, which is why
// its table rows carry 0 as max, even for XQY, where min is 1e-8.
enum HSMHVbound : unsigned char { HSMHV_RANGE, HSMHV_ABOVE };

// One row of a check table. Field is a pointer to a data member, so the same row shape and the
// same loops serve binned values (double B::*) and model parameters (double M::*). A new check
// needs only a new row, and its position decides where its warning appears in the output.
template <typename Field> struct HSMHVcheck {
    const char* name;
    Field field;
    double min;
    double max;
    HSMHVbound bound;
    // The CGSO and CGDO rows set this and leave max at 0. HSMHVwarnAll then puts the computed
    // limit in place of that 0, which would otherwise make every positive capacitance warn.
    bool capacitanceBound = false; // max is Cmax, computed from kappa and tox
};

// Columns: the name printed, the binned value, the bounds; in the order
// checked. CGBO's own check stands between the two parts.
constexpr HSMHVcheck<double B::*> HSMHVinstanceChecks[] = {
    { "VMAX", &B::vmax, 1e6, 2e7, HSMHV_RANGE },
    { "BGTMP1", &B::bgtmp1, 5e-5, 1e-4, HSMHV_RANGE },
    { "BGTMP2", &B::bgtmp2, -1e-6, 1e-6, HSMHV_RANGE },
    { "EG0", &B::eg0, 1, 1.3, HSMHV_RANGE },
    { "VFBOVER", &B::vfbover, -1, 1, HSMHV_RANGE },
    { "VFBC", &B::vfbc, -1.2, -0.8, HSMHV_RANGE },
    { "NSUBC", &B::nsubc, 1e16, 1e19, HSMHV_RANGE },
    { "NSUBP", &B::nsubp, 1e16, 1e19, HSMHV_RANGE },
    { "SCP1", &B::scp1, 0, 50, HSMHV_RANGE },
    { "SCP2", &B::scp2, 0, 50, HSMHV_RANGE },
    { "SCP3", &B::scp3, 0, 0.001, HSMHV_RANGE },
    { "SC1", &B::sc1, 0, 200, HSMHV_RANGE },
    { "SC2", &B::sc2, 0, 50, HSMHV_RANGE },
    { "SC3", &B::sc3, 0, 0.001, HSMHV_RANGE },
    { "PGD1", &B::pgd1, 0, 0.05, HSMHV_RANGE },
    { "PGD3", &B::pgd3, 0, 1, HSMHV_RANGE },
    { "NDEP", &B::ndep, 0, 1, HSMHV_RANGE },
    { "NINV", &B::ninv, 0, 1, HSMHV_RANGE },
    { "MUECB0", &B::muecb0, 100, 1e5, HSMHV_RANGE },
    { "MUECB1", &B::muecb1, 15, 10000, HSMHV_RANGE },
    { "MUEPH1", &B::mueph1, 2000, 30000, HSMHV_RANGE },
    { "VTMP", &B::vtmp, -2, 1, HSMHV_RANGE },
    { "MUESR1", &B::muesr1, 1e14, 1e16, HSMHV_RANGE },
    { "MUETMP", &B::muetmp, 0.5, 2, HSMHV_RANGE },
    { "CLM1", &B::clm1, 0.01, 1, HSMHV_RANGE },
    { "CLM2", &B::clm2, 1, 2, HSMHV_RANGE },
    { "CLM3", &B::clm3, 1, 5, HSMHV_RANGE },
    { "WFC", &B::wfc, -5e-15, 1e-6, HSMHV_RANGE },
    { "CGSO", &B::cgso, 0, 0, HSMHV_RANGE, true },
    { "CGDO", &B::cgdo, 0, 0, HSMHV_RANGE, true },
    { "PTHROU", &B::pthrou, 0, 0.05, HSMHV_RANGE },
    { "IBPC1", &B::ibpc1, 0, 1e12, HSMHV_RANGE },
    { "IBPC2", &B::ibpc2, 0, 1e12, HSMHV_RANGE },
    { "CVDSOVER", &B::cvdsover, 0, 1, HSMHV_RANGE },
    { "NSTI", &B::nsti, 1e16, 1e19, HSMHV_RANGE },
};
constexpr HSMHVcheck<double B::*> HSMHVinstanceChecksAfterCgbo[] = {
    { "NPEXT", &B::npext, 1e16, 1e18, HSMHV_RANGE },
    { "RD", &B::rd, 0, 0.1, HSMHV_RANGE },
    { "RD22", &B::rd22, -5, 0, HSMHV_RANGE },
    { "RD23", &B::rd23, 0, 2, HSMHV_RANGE },
    { "RD24", &B::rd24, 0, 0.1, HSMHV_RANGE },
    { "RDICT1", &B::rdict1, -10, 10, HSMHV_RANGE },
    { "RDOV13", &B::rdov13, 0, 1, HSMHV_RANGE },
    { "RDSLP1", &B::rdslp1, -10, 10, HSMHV_RANGE },
    { "RDVB", &B::rdvb, 0, 2, HSMHV_RANGE },
    { "RDVD", &B::rdvd, 0, 2, HSMHV_RANGE },
    { "RDVG11", &B::rdvg11, 0, 0, HSMHV_ABOVE },
    { "RS", &B::rs, 0, 0.01, HSMHV_RANGE },
    { "RTH0", &B::rth0, 0, 10, HSMHV_RANGE },
    { "VOVER", &B::vover, 0, 1, HSMHV_RANGE },
};

// Columns: the name printed, the model parameter, the bounds; in the order
// checked, after SHEMAX and the TOX check. XQY is checked only when not 0.
constexpr HSMHVcheck<double M::*> HSMHVmodelRanges[] = {
    { "XLD", &M::HSMHV_xld, 0, 5e-8, HSMHV_RANGE },
    { "XWD", &M::HSMHV_xwd, -1e-8, 1e-7, HSMHV_RANGE },
    { "XWDC", &M::HSMHV_xwdc, -1e-8, 1e-7, HSMHV_RANGE },
    { "RSH", &M::HSMHV_rsh, 0, 0.001, HSMHV_RANGE },
    { "RSHG", &M::HSMHV_rshg, 0, 100, HSMHV_RANGE },
    { "XQY", &M::HSMHV_xqy, 1e-8, 0, HSMHV_ABOVE },
    { "XQY1", &M::HSMHV_xqy1, 0, 0, HSMHV_ABOVE },
    { "XQY2", &M::HSMHV_xqy2, 0, 0, HSMHV_ABOVE },
    { "VBI", &M::HSMHV_vbi, 1, 1.2, HSMHV_RANGE },
    { "PARL2", &M::HSMHV_parl2, 0, 5e-8, HSMHV_RANGE },
    { "LP", &M::HSMHV_lp, 0, 3e-7, HSMHV_RANGE },
    { "PGD2", &M::HSMHV_pgd2, 0, 1.5, HSMHV_RANGE },
    { "PGD4", &M::HSMHV_pgd4, 0, 3, HSMHV_RANGE },
    { "MUEPH0", &M::HSMHV_mueph0, 0.25, 0.35, HSMHV_RANGE },
    { "MUESR0", &M::HSMHV_muesr0, 1.8, 2.2, HSMHV_RANGE },
    { "LPEXT", &M::HSMHV_lpext, 1e-50, 1e-5, HSMHV_RANGE },
    { "SCP21", &M::HSMHV_scp21, 0, 5, HSMHV_RANGE },
    { "SCP22", &M::HSMHV_scp22, 0, 0.05, HSMHV_RANGE },
    { "BS1", &M::HSMHV_bs1, 0, 0.1, HSMHV_RANGE },
    { "BS2", &M::HSMHV_bs2, 0.5, 1, HSMHV_RANGE },
    { "CLM5", &M::HSMHV_clm5, 0, 5, HSMHV_RANGE },
    { "CLM6", &M::HSMHV_clm6, 0, 5, HSMHV_RANGE },
    { "VOVERP", &M::HSMHV_voverp, 0, 2, HSMHV_RANGE },
    { "QME1", &M::HSMHV_qme1, 0, 3e-7, HSMHV_RANGE },
    { "QME2", &M::HSMHV_qme2, 0, 3, HSMHV_RANGE },
    { "QME3", &M::HSMHV_qme3, 0, 8e-10, HSMHV_RANGE },
    { "GLPART1", &M::HSMHV_glpart1, 0, 1, HSMHV_RANGE },
    { "TNOM", &M::HSMHV_tnom, 22, 32, HSMHV_RANGE },
    { "DDLTMAX", &M::HSMHV_ddltmax, 1, 10, HSMHV_RANGE },
    { "DDLTICT", &M::HSMHV_ddltict, -3, 20, HSMHV_RANGE },
    { "DDLTSLP", &M::HSMHV_ddltslp, 0, 20, HSMHV_RANGE },
    { "MPHDFM", &M::HSMHV_mphdfm, -3, 3, HSMHV_RANGE },
    { "CVB", &M::HSMHV_cvb, -0.1, 0.2, HSMHV_RANGE },
    { "CVBK", &M::HSMHV_cvbk, -0.1, 0.2, HSMHV_RANGE },
    { "RD20", &M::HSMHV_rd20, 0, 30, HSMHV_RANGE },
    { "RD21", &M::HSMHV_rd21, 0, 1, HSMHV_RANGE },
    { "RD22D", &M::HSMHV_rd22d, 0, 2, HSMHV_RANGE },
    { "RD25", &M::HSMHV_rd25, 0, 0, HSMHV_ABOVE },
    { "RDTEMP1", &M::HSMHV_rdtemp1, -0.001, 0.01, HSMHV_RANGE },
    { "RDTEMP2", &M::HSMHV_rdtemp2, -1e-5, 1e-5, HSMHV_RANGE },
    { "RDVDTEMP1", &M::HSMHV_rdvdtemp1, -0.001, 0.01, HSMHV_RANGE },
    { "RDVDTEMP2", &M::HSMHV_rdvdtemp2, -1e-5, 1e-5, HSMHV_RANGE },
    { "RDVG12", &M::HSMHV_rdvg12, 0, 0, HSMHV_ABOVE },
    { "RTHTEMP1", &M::HSMHV_rthtemp1, -1, 1, HSMHV_RANGE },
    { "RTHTEMP2", &M::HSMHV_rthtemp2, -1, 1, HSMHV_RANGE },
    { "RTH0W", &M::HSMHV_rth0w, -100, 100, HSMHV_RANGE },
    { "RTH0WP", &M::HSMHV_rth0wp, -10, 10, HSMHV_RANGE },
    { "RTH0NF", &M::HSMHV_rth0nf, -5, 5, HSMHV_RANGE },
    { "PRATTEMP1", &M::HSMHV_prattemp1, -1, 1, HSMHV_RANGE },
    { "PRATTEMP2", &M::HSMHV_prattemp2, -1, 1, HSMHV_RANGE },
    { "XLDLD", &M::HSMHV_xldld, 0, 0, HSMHV_ABOVE },
    { "LOVERLD", &M::HSMHV_loverld, 0, 0, HSMHV_ABOVE },
    { "LOVERS", &M::HSMHV_lovers, 0, 0, HSMHV_ABOVE },
    { "LOVER", &M::HSMHV_lover, 0, 0, HSMHV_ABOVE },
    { "QOVSM", &M::HSMHV_qovsm, 0.01, 1, HSMHV_RANGE },
    { "LDRIFT1", &M::HSMHV_ldrift1, 0, 0, HSMHV_ABOVE },
    { "LDRIFT1S", &M::HSMHV_ldrift1s, 0, 0, HSMHV_ABOVE },
    { "LDRIFT2", &M::HSMHV_ldrift2, 0, 0, HSMHV_ABOVE },
    { "LDRIFT2S", &M::HSMHV_ldrift2s, 0, 0, HSMHV_ABOVE },
    { "LDRIFT", &M::HSMHV_ldrift, 0, 0, HSMHV_ABOVE },
    { "RDS", &M::HSMHV_rds, -100, 100, HSMHV_RANGE },
    { "RDSP", &M::HSMHV_rdsp, -10, 10, HSMHV_RANGE },
    { "RDVDL", &M::HSMHV_rdvdl, -100, 100, HSMHV_RANGE },
    { "RDVDLP", &M::HSMHV_rdvdlp, -10, 10, HSMHV_RANGE },
    { "RDVDS", &M::HSMHV_rdvds, -100, 100, HSMHV_RANGE },
    { "RDVDSP", &M::HSMHV_rdvdsp, -10, 10, HSMHV_RANGE },
    { "RD23L", &M::HSMHV_rd23l, -100, 100, HSMHV_RANGE },
    { "RD23LP", &M::HSMHV_rd23lp, -10, 10, HSMHV_RANGE },
    { "RD23S", &M::HSMHV_rd23s, -100, 100, HSMHV_RANGE },
    { "RD23SP", &M::HSMHV_rd23sp, -10, 10, HSMHV_RANGE },
    { "RDOV11", &M::HSMHV_rdov11, 0, 10, HSMHV_RANGE },
    { "RDOV12", &M::HSMHV_rdov12, 0, 2, HSMHV_RANGE },
    { "RDSLP2", &M::HSMHV_rdslp2, -10, 10, HSMHV_RANGE },
    { "RDICT2", &M::HSMHV_rdict2, -10, 10, HSMHV_RANGE },
};

void HSMHVwarn(const char* name, double value, double min, double max, HSMHVbound bound)
{
    // Both ends count as inside: VMAX at 2e7 is silent, while 3e7 prints the warning. A NaN fails
    // both comparisons and so passes without a message.
    if (bound == HSMHV_RANGE && (value < min || value > max)) {
        std::printf("warning(HiSIMHV): The model/instance parameter %s (= %e) must be in the range [%e , %e].\n", name,
            value, min, max);
    } else if (bound == HSMHV_ABOVE && value < min) {
        std::printf(
            "warning(HiSIMHV): The model/instance parameter %s (= %e) must be greater than %e.\n", name, value, min);
    }
}

// N is deduced from the array, so a table can grow without a change here. cmax stands in for the
// row's own max only where capacitanceBound is set; other rows ignore it.
template <typename Record, typename Field, std::size_t N>
void HSMHVwarnAll(const Record& record, const HSMHVcheck<Field> (&checks)[N], double cmax)
{
    for (const auto& check : checks)
        HSMHVwarn(check.name, record.*check.field, check.min, check.capacitanceBound ? cmax : check.max, check.bound);
}

// The field is a template argument, so it is fixed at compile time, and the argument's type picks
// this overload or the instance one below, each with its own parameter table.
template <auto Field> bool HSMHVgiven(const M* model)
{
    return DEVisGiven<HSMHVmodelTable, Field>(model);
}

template <auto Field> bool HSMHVgiven(const I* here)
{
    return DEVisGiven<HSMHVinstanceTable, Field>(here);
}

// A model value taken when the model's own field was not given.
template <auto Target, auto Source> void HSMHVfollow(M* model)
{
    // Only the value is copied; the target is not marked as given. Later tests, such as those in
    // HSMHVinstanceDefaults on the model's LOVERS and LDRIFT1S, rely on this to tell a value the
    // user set from one that followed another parameter. The source must already hold its final
    // value when this runs.
    if (!HSMHVgiven<Target>(model))
        model->*Target = model->*Source;
}

// An instance value taken from the model when the instance's was not given.
template <auto Field, auto ModelField> void HSMHVfromModel(I* here, const M* model)
{
    // This copies what the model holds now, so HSMHVmodelDefaults has to run before the instance
    // defaults. The instance field stays marked as not given.
    if (!HSMHVgiven<Field>(here))
        here->*Field = model->*ModelField;
}

void HSMHVversion(M* model)
{
    // There are three outcomes: a matching VERSION is kept as it stands, a given one that is null
    // or different is reported and then replaced, and one not given is replaced with just the
    // default message. The null test must precede strcmp.
    if (HSMHVgiven<&M::HSMHV_version>(model) && model->HSMHV_version
        && std::strcmp(model->HSMHV_version, HSMHV_VERSION) == 0) {
        std::printf("           %s is selected for VERSION \n", model->HSMHV_version);
        return;
    }
    if (HSMHVgiven<&M::HSMHV_version>(model))
        std::printf("          1.21 is only available for VERSION. \n");
    model->HSMHV_version = HSMHVversionText;
    std::printf("          1.21 is selected for VERSION. (default) \n");
}

// A switch given other than 0 or 1 takes `value`, with a warning.
int HSMHVswitch(bool given, int value, int fallback, const char* name)
{
    // A value not given yields the fallback silently. A given 0 or 1 is returned as it is, and any
    // other given value, say 2, prints the warning and yields the fallback. The fallback itself is
    // not checked, so the caller must pass a usable one.
    if (!given || value == 0 || value == 1)
        return given ? value : fallback;
    std::printf("warning(HiSIMHV): %s has been set to its default value: %d.\n", name, fallback);
    return fallback;
}

// The symmetric device's source side from its drain side.
void HSMHVsymmetric(M* model)
{
    // Each source-side value is replaced only when it was not given itself, so a symmetric model
    // can still have a source side that differs on purpose. The drain-side values must have their
    // defaults by now.
    HSMHVfollow<&M::HSMHV_rs, &M::HSMHV_rd>(model);
    if (!HSMHVgiven<&M::HSMHV_coovlps>(model))
        model->HSMHV_coovlps = model->HSMHV_coovlp;
    HSMHVfollow<&M::HSMHV_novers, &M::HSMHV_nover>(model);
    HSMHVfollow<&M::HSMHV_lover, &M::HSMHV_loverld>(model);
    HSMHVfollow<&M::HSMHV_lovers, &M::HSMHV_loverld>(model);
    HSMHVfollow<&M::HSMHV_ldrift1s, &M::HSMHV_ldrift1>(model);
    // LDRIFT, when given, has already replaced LDRIFT2 in HSMHVmodelDefaults, so LDRIFT2S picks it
    // up too: LDRIFT = 1e-6 alone ends with 1e-6 in both.
    HSMHVfollow<&M::HSMHV_ldrift2s, &M::HSMHV_ldrift2>(model);
    if (!HSMHVgiven<&M::HSMHV_cgso>(model)) {
        model->HSMHV_cgso = model->HSMHV_cgdo;
        // Unlike the other followers, CGSO also takes over the given state of CGDO. Code that asks
        // whether CGSO was given then gets the same answer for source and drain. If neither was
        // given, the value alone is copied and CGSO stays not given.
        if (HSMHVgiven<&M::HSMHV_cgdo>(model))
            DEVmarkGivenOf<HSMHVmodelTable, &M::HSMHV_cgso>(model);
    }
}

// The model values in the evaluation's units (x / 100^p: a coefficient of
// a length power in cm).
void HSMHVscaledValues(HSMHVmodel* model)
{
    // Results go to model->scaled and the parameters themselves stay untouched, so running this
    // again gives the same numbers. Several factors appear again for the binned values in
    // HSMHVinstanceSizes (vmax / 100, wfc * 1e4, gidl1 / 10), so a change of unit must be made in
    // both places.
    const M& m = *model;
    auto& s = model->scaled;
    // The divisor depends on the exponent parameter: a value of 5 becomes 0.05 with power 1 and
    // 0.0005 with power 2, and is unchanged with power 0. The coefficient and its exponent must
    // therefore be passed as a pair.
    const auto perCm = [](double value, double power) { return value / std::pow(100.0, power); };
    s.vmax = m.HSMHV_vmax / 100.0;
    s.ll = perCm(m.HSMHV_ll, m.HSMHV_lln);
    s.wl = perCm(m.HSMHV_wl, m.HSMHV_wln);
    s.svgsl = perCm(m.HSMHV_svgsl, m.HSMHV_svgslp);
    s.svgsw = perCm(m.HSMHV_svgsw, m.HSMHV_svgswp);
    s.svbsl = perCm(m.HSMHV_svbsl, m.HSMHV_svbslp);
    s.slgl = perCm(m.HSMHV_slgl, m.HSMHV_slglp);
    s.sub1l = perCm(m.HSMHV_sub1l, m.HSMHV_sub1lp);
    s.slg = m.HSMHV_slg / 100.0;
    s.sub2l = m.HSMHV_sub2l / 100.0;
    s.subld2 = m.HSMHV_subld2 * 100.0;
    s.rdtemp1 = m.HSMHV_rdtemp1 / 100.0;
    s.rdtemp2 = m.HSMHV_rdtemp2 / 100.0;
    s.rdvdtemp1 = m.HSMHV_rdvdtemp1 / 100.0;
    s.rdvdtemp2 = m.HSMHV_rdvdtemp2 / 100.0;
    // Dividing by 1e-6 multiplies by a million, the step from per cubic centimetre to per cubic
    // metre: 1e17 becomes 1e23.
    s.nsubsub = m.HSMHV_nsubsub / 1e-6;
    s.nsubpsti1 = m.HSMHV_nsubpsti1 / 100.0;
    s.muesti1 = m.HSMHV_muesti1 / 100.0;
    s.wfc = m.HSMHV_wfc * 1e4;
    s.glksd1 = m.HSMHV_glksd1 / 100.0;
    s.glksd2 = m.HSMHV_glksd2 * 100.0;
    s.glksd3 = m.HSMHV_glksd3 * 100.0;
    s.gleak2 = m.HSMHV_gleak2 * 100.0;
    s.gleak4 = m.HSMHV_gleak4 * 100.0;
    s.gleak5 = m.HSMHV_gleak5 * 100.0;
    s.gleak7 = m.HSMHV_gleak7 / 1e4;
    s.glkb2 = m.HSMHV_glkb2 * 100.0;
    s.fn2 = m.HSMHV_fn2 * 100.0;
    s.gidl1 = m.HSMHV_gidl1 / 10.0;
    s.gidl2 = m.HSMHV_gidl2 * 100.0;
    s.nfalp = m.HSMHV_nfalp / 100.0;
    s.nftrp = m.HSMHV_nftrp * 1e4;
    s.cit = m.HSMHV_cit * 1e4;
    s.ovslp = m.HSMHV_ovslp / 100.0;
    s.dly3 = m.HSMHV_dly3 / 1e4;
    s.cth0 = m.HSMHV_cth0 * 100.0;
}

} // namespace

// Gives callers outside this file the inclusive range test; HSMHVwarn and the bound kinds are
// local to it.
void HSMHVrangeWarning(const char* name, double value, double min, double max)
{
    HSMHVwarn(name, value, min, max, HSMHV_RANGE);
}

// Fills in the model in a fixed order: the type first, then the table defaults, then the values
// that depend on the type or on other parameters, and last the symmetric copy. Later steps read
// what earlier ones wrote, so moving one can make it copy a value that is not settled yet.
void HSMHVmodelDefaults(HSMHVmodel* model)
{
    if (!HSMHVgiven<&M::HSMHV_type>(model))
        model->HSMHV_type = 1;
    // CORBNET's given state and value are taken before the table pass, so the switch check below
    // judges what the user set, whatever the table writes to the field.
    const bool corbnetGiven = HSMHVgiven<&M::HSMHV_corbnet>(model);
    const int corbnet = model->HSMHV_corbnet;
    HSMHVdefaultsByTable(model);
    // Set without asking whether it was given, as are dlyov and rth0r below; a value from the user
    // does not survive here.
    model->HSMHV_noise = 1;
    HSMHVversion(model);
    model->HSMHV_corbnet = HSMHVswitch(corbnetGiven, corbnet, 0, "CORBNET");
    // Any type other than 1 takes the second value of each pair below, so a model with MUEPH1 not
    // given gets 25000 for type 1 and 9000 otherwise.
    const bool n = model->HSMHV_type == 1;
    if (!HSMHVgiven<&M::HSMHV_mueph1>(model))
        model->HSMHV_mueph1 = n ? 25000.0 : 9000.0;
    if (!HSMHVgiven<&M::HSMHV_bb>(model))
        model->HSMHV_bb = n ? 2.0 : 1.0;
    // XWDC and XWDLD follow XWD, so this has to come after the table has given XWD its default.
    HSMHVfollow<&M::HSMHV_xwdc, &M::HSMHV_xwd>(model);
    HSMHVfollow<&M::HSMHV_xwdld, &M::HSMHV_xwd>(model);
    // A given LOVER replaces LOVERS at this step even if LOVERS was given as well.
    if (HSMHVgiven<&M::HSMHV_lover>(model))
        model->HSMHV_lovers = model->HSMHV_lover;
    model->HSMHV_dlyov = 0.0;
    model->HSMHV_rth0r = 0.0;
    // RD26 acts as another name for QOVSM and wins when both are given. The range check later sees
    // the result under the name QOVSM.
    if (HSMHVgiven<&M::HSMHV_rd26>(model))
        model->HSMHV_qovsm = model->HSMHV_rd26;
    if (HSMHVgiven<&M::HSMHV_ldrift>(model))
        model->HSMHV_ldrift2 = model->HSMHV_ldrift;
    // This runs after LDRIFT has been folded into LDRIFT2, so that the source side copies the
    // final drain-side values.
    if (model->HSMHV_cosym != 0)
        HSMHVsymmetric(model);
    // Here the value is changed, not just reported: 5e-10 becomes 1e-9. Zero and negative values
    // are left alone. The reset value is still below the 1e-8 minimum in HSMHVmodelRanges, so
    // HSMHVmodelChecks will warn about it again.
    if (model->HSMHV_xqy > 0.0 && model->HSMHV_xqy < 1e-9) {
        std::fprintf(stderr, "*** warning(HiSIMHV): XQY (%e[m]) is too small -> reset to 1nm.\n", model->HSMHV_xqy);
        model->HSMHV_xqy = 1e-9;
    }
}

// Fills an instance from its own table first and then from the model. The model must have been
// through HSMHVmodelDefaults, since its values are copied here and a later change to the model
// does not reach the instance.
void HSMHVinstanceDefaults(const HSMHVmodel* model, HSMHVinstance* here)
{
    HSMHVdefaultsByTable(here);
    HSMHVfromModel<&I::coselfheat, &M::HSMHV_coselfheat>(here, model);
    HSMHVfromModel<&I::cosubnode, &M::HSMHV_cosubnode>(here, model);
    if (!HSMHVgiven<&I::icBulkSource>(here))
        here->icBulkSource = 0.0;
    if (!HSMHVgiven<&I::icDrainSource>(here))
        here->icDrainSource = 0.0;
    if (!HSMHVgiven<&I::icGateSource>(here))
        here->icGateSource = 0.0;
    // The fallback is the model's CORBNET, already reduced to 0 or 1 by HSMHVmodelDefaults. An
    // instance value of 2 therefore ends as the model's setting, and that is the number the
    // warning prints as the default.
    here->corbnet = HSMHVswitch(HSMHVgiven<&I::corbnet>(here), here->corbnet, model->HSMHV_corbnet, "CORBNET");
    HSMHVfromModel<&I::rbdb, &M::HSMHV_rbdb>(here, model);
    HSMHVfromModel<&I::rbsb, &M::HSMHV_rbsb>(here, model);
    HSMHVfromModel<&I::rbpb, &M::HSMHV_rbpb>(here, model);
    HSMHVfromModel<&I::rbps, &M::HSMHV_rbps>(here, model);
    HSMHVfromModel<&I::rbpd, &M::HSMHV_rbpd>(here, model);
    here->corg = HSMHVswitch(HSMHVgiven<&I::corg>(here), here->corg, model->HSMHV_corg, "CORG");
    HSMHVfromModel<&I::subld1, &M::HSMHV_subld1>(here, model);
    HSMHVfromModel<&I::subld2, &M::HSMHV_subld2>(here, model);
    HSMHVfromModel<&I::loverld, &M::HSMHV_loverld>(here, model);
    HSMHVfromModel<&I::ldrift1, &M::HSMHV_ldrift1>(here, model);
    HSMHVfromModel<&I::ldrift2, &M::HSMHV_ldrift2>(here, model);
    HSMHVfromModel<&I::ldrift1s, &M::HSMHV_ldrift1s>(here, model);
    HSMHVfromModel<&I::ldrift2s, &M::HSMHV_ldrift2s>(here, model);
    HSMHVfromModel<&I::lovers, &M::HSMHV_lovers>(here, model);
    if (HSMHVgiven<&I::lover>(here))
        here->lovers = here->lover;
    // For a symmetric device the source side must follow this instance's own drain side, not the
    // model's. The values copied from the model above are replaced only if neither the instance
    // nor the model gave the source-side parameter.
    if (model->HSMHV_cosym != 0) {
        if (!HSMHVgiven<&I::lovers>(here) && !HSMHVgiven<&M::HSMHV_lovers>(model))
            here->lovers = here->loverld;
        here->lover = here->lovers;
        // For example, with a model LDRIFT1 of 1e-6 and an instance LDRIFT1 of 2e-6, the copy
        // above leaves ldrift1s at 1e-6, which the model derived from its own drain side. This
        // step raises it to 2e-6 to match the instance.
        if (!HSMHVgiven<&I::ldrift1s>(here) && !HSMHVgiven<&M::HSMHV_ldrift1s>(model))
            here->ldrift1s = here->ldrift1;
        if (!HSMHVgiven<&I::ldrift2s>(here) && !HSMHVgiven<&M::HSMHV_ldrift2s>(model))
            here->ldrift2s = here->ldrift2;
    }
}

// Checks the size, bins the parameters, checks the binned values and then scales them. The check
// bounds are written in the units of the parameters before scaling, so no scaling may move ahead
// of the checks.
void HSMHVinstanceSizes(const HSMHVmodel* model, HSMHVinstance* here)
{
    HSMHVwarn("L", here->l, model->HSMHV_lmin, model->HSMHV_lmax, HSMHV_RANGE);
    HSMHVwarn("W", here->w, model->HSMHV_wmin, model->HSMHV_wmax, HSMHV_RANGE);
    // The length, with the model's offset added, is taken in micrometres and raised to the binning
    // exponent: xl = 0, l = 2e-6 and lbinn = 1 give 2.
    const double lbin = std::pow((model->HSMHV_xl + here->l) * 1e6, model->HSMHV_lbinn);
    // The width is per finger: w = 10e-6 with nf = 5 and xw = 0 gives 2 before the exponent. nf
    // must not be zero.
    const double wbin = std::pow((here->w / here->nf + model->HSMHV_xw) * 1e6, model->HSMHV_wbinn);
    // Must precede everything below that reads here->bin. Because the scaling works in place, a
    // second pass over the same binned values without binning them anew would scale them twice.
    HSMHVbin(model, here, lbin, wbin);
    // The upper limit for CGSO and CGDO rises with kappa and falls with tox: kappa = 4 and tox =
    // 2e-9 give about 1.77e-5.
    const double cmax = 8.854187799999998e-17 * model->HSMHV_kappa / model->HSMHV_tox * 100.0;
    HSMHVwarnAll(here->bin, HSMHVinstanceChecks, cmax);
    // CGBO has a lower limit only and its own wording, so it is not a table row. Zero passes.
    if (here->bin.cgbo < 0.0) {
        std::printf("warning(HiSIMHV): %s = %e\n", "CGBO", here->bin.cgbo);
        std::printf("warning(HiSIMHV): The model parameter %s must not be less than %s.\n", "CGBO", "0.0");
    }
    // No row of this table uses the capacitance limit; cmax is passed because the shared loop
    // takes it.
    HSMHVwarnAll(here->bin, HSMHVinstanceChecksAfterCgbo, cmax);
    // The scaling to the evaluation's units, in place.
    B& b = here->bin;
    // These two come from the instance itself, not from the binning, so their scaled forms go to
    // separate fields and the originals keep their input units.
    here->nsubcdfm_scaled = here->nsubcdfm / 1e-6;
    here->subld2_scaled = here->subld2 * 100.0;
    // The loop runs over pointers to members, so adding a field to a list is enough to scale it. A
    // field must stand in just one of these lists, or it would be scaled twice.
    for (double B::*f : { &B::nsubc, &B::nsubp, &B::nsti, &B::nover, &B::novers, &B::npext })
        b.*f /= 1e-6;
    for (double B::*f : { &B::nsubpsti1, &B::muesti1, &B::ndep, &B::ninv, &B::vmax, &B::glksd1, &B::nfalp, &B::rd22,
             &B::rd23, &B::rd24, &B::rdvd, &B::rth0 })
        b.*f /= 100.0;
    for (double B::*f : { &B::glksd2, &B::gleak2, &B::glkb2, &B::fn2, &B::gidl2 })
        b.*f *= 100.0;
    b.wfc *= 1e4;
    b.gidl1 /= 10.0;
    b.nftrp *= 1e4;
    // The evaluation gets the opposite sign from the parameter: 0.5 becomes -0.5. The range check
    // above has already seen and printed the value with the user's sign.
    b.vfbover = -b.vfbover;
    // These copies are taken after the scaling, so an NSUBC of 1e17 is stored as 1e23. mueph1 is
    // in none of the scaling lists and is stored as binned.
    here->setupMueph1 = b.mueph1;
    here->setupNsubp = b.nsubp;
    here->setupNsubc = b.nsubc;
}

// Expects a model with its defaults filled in, and tests the parameters in their input units
// before the scaled set is derived from them.
void HSMHVmodelChecks(HSMHVmodel* model)
{
    HSMHVwarn("SHEMAX", model->HSMHV_shemax, 300, 600, HSMHV_RANGE);
    // Zero must warn here as well, which the table's HSMHV_ABOVE test would let through, so TOX
    // has its own check.
    if (model->HSMHV_tox <= 0.0) {
        std::printf("warning(HiSIMHV): TOX = %e\n ", model->HSMHV_tox);
        std::printf("warning(HiSIMHV): The model parameter TOX must be positive.\n");
    }
    for (const auto& check : HSMHVmodelRanges) {
        const double value = model->*check.field;
        // An XQY of 0 is accepted although it lies below the row's minimum of 1e-8; without this
        // exception each model with XQY at 0 would warn.
        if (check.field != &M::HSMHV_xqy || value != 0.0)
            HSMHVwarn(check.name, value, check.min, check.max, check.bound);
    }
    HSMHVscaledValues(model);
    // TNOM itself stays in degrees Celsius, the unit of its 22 to 32 check; 27 gives 300.15 here.
    model->HSMHV_tnom_kelvin = model->HSMHV_tnom + 273.15;
}
