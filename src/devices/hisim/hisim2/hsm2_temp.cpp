// The HiSIM2 temperature pass. Per model, before its instances:
//   1. the warnings on TOX and on the parameters outside their
//      recommended ranges (as set, in the card's units);
//   2. the working values in centimetres and kelvin, the critical voltage
//      of the junction limiter and the quantum-correction switch.
// Per instance, in this order (a negative m is refused first; the geometry steps are hsm2_temp_geometry.cpp,
// the doping, mobility, temperature and junction steps hsm2_temp_values.cpp):
//   range warnings of L, W and MPHDFM; the working values and the gate
//   size; the binned values; the size terms; the stress distances; DFM;
//   mobility and depletion coefficients; the effective length (fatal at
//   1 nm or less); the gate size terms and the STI width; the effective
//   width (fatal at 0 or less); the channel doping; the gate resistance;
//   the series resistances; the substrate network; the short-channel,
//   temperature and junction values; the sc3 limit.
// Then, while no model evaluation is installed, the instance is refused.
// Each pass starts from the parameters as set, so passes repeat exactly.
#include "devices/hisim/hisim2/hsm2_temp.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"
#include "devices/hisim/common/hsm_const.h"

#include <cmath>
#include <cstdio>

namespace {

using M = HSM2model;

struct HSM2range {
    const char* name;
    double M::*field;
    double min;
    double max;
};

// Columns: the name printed, the parameter, the range; in the order checked.
constexpr HSM2range HSM2modelRanges[] = {
    { "XLD", &M::HSM2_xld, 0.0, 50.0e-9 },
    { "XWD", &M::HSM2_xwd, -10.0e-9, 100.0e-9 },
    { "RSH", &M::HSM2_rsh, 0.0, 1.0e-3 },
    { "RSHG", &M::HSM2_rshg, 0.0, 100.0 },
    { "XQY", &M::HSM2_xqy, 10.0e-9, 50.0e-9 },
    { "RS", &M::HSM2_rs, 0.0, 10.0e-3 },
    { "RD", &M::HSM2_rd, 0.0, 10.0e-3 },
    { "VBI", &M::HSM2_vbi, 1.0, 1.2 },
    { "PARL2", &M::HSM2_parl2, 0.0, 50.0e-9 },
    { "LP", &M::HSM2_lp, 0.0, 300.0e-9 },
    { "PGD2", &M::HSM2_pgd2, 0.0, 1.5 },
    { "PGD4", &M::HSM2_pgd4, 0.0, 3.0 },
    { "MUECB0LP", &M::HSM2_muecb0lp, 0.0, 2.0 },
    { "MUECB1LP", &M::HSM2_muecb1lp, 0.0, 2.0 },
    { "MUEPH0", &M::HSM2_mueph0, 0.25, 0.35 },
    { "MUESR0", &M::HSM2_muesr0, 1.8, 2.2 },
    { "LPEXT", &M::HSM2_lpext, 1.0e-50, 10.0e-6 },
    { "NPEXT", &M::HSM2_npext, 1.0e16, 1.0e18 },
    { "SCP21", &M::HSM2_scp21, 0.0, 5.0 },
    { "SCP22", &M::HSM2_scp22, 0.0, 0.0 },
    { "BS1", &M::HSM2_bs1, 0.0, 50.0e-3 },
    { "BS2", &M::HSM2_bs2, 0.5, 1.0 },
};
// After the CGBO check.
constexpr HSM2range HSM2modelRangesAfterCgbo[] = {
    { "CLM5", &M::HSM2_clm5, 0.0, 2.0 },
    { "CLM6", &M::HSM2_clm6, 0.0, 20.0 },
    { "VOVER", &M::HSM2_vover, 0.0, 50.0 },
    { "VOVERP", &M::HSM2_voverp, 0.0, 2.0 },
    { "QME1", &M::HSM2_qme1, 0.0, 300.0e-9 },
    { "QME3", &M::HSM2_qme3, 0.0, 800.0e-12 },
    { "TNOM", &M::HSM2_tnom, 22.0, 32.0 },
    { "DDLTMAX", &M::HSM2_ddltmax, 1.0, 20.0 },
    { "DDLTICT", &M::HSM2_ddltict, -3.0, 20.0 },
    { "DDLTSLP", &M::HSM2_ddltslp, 0.0, 20.0 },
    { "CVB", &M::HSM2_cvb, -0.1, 0.2 },
    { "CVBK", &M::HSM2_cvbk, -0.1, 0.2 },
    { "BYPTOL", &M::HSM2_byptol, 0.0, 1.0 },
    { "SC3VBS", &M::HSM2_sc3vbs, -3.0, 0.0 },
};

template <std::size_t N> void HSM2checkRanges(const HSM2model* model, const HSM2range (&ranges)[N])
{
    for (const HSM2range& range : ranges)
        HSM2rangeWarning(range.name, model->*range.field, range.min, range.max);
}

void HSM2modelWarnings(const HSM2model* model)
{
    if (model->HSM2_tox <= 0.0) {
        std::printf("warning(HiSIM2): TOX = %e\n ", model->HSM2_tox);
        std::printf("warning(HiSIM2): The model parameter TOX must be positive.\n");
    }
    HSM2checkRanges(model, HSM2modelRanges);
    if (model->HSM2_cgbo < 0.0) {
        std::printf("warning(HiSIM2): %s = %e\n", "CGBO", model->HSM2_cgbo);
        std::printf("warning(HiSIM2): The model parameter %s must not be less than %s.\n", "CGBO", "0.0");
    }
    HSM2checkRanges(model, HSM2modelRangesAfterCgbo);
}

// Lengths (and rs, rd in ohm m) times 100, capacitances per m and m^2 to
// per cm and cm^2, tnom to kelvin.
void HSM2modelWorkingValues(HSM2model* model)
{
    HSM2modelWork& w = model->work;
    w.tox = model->HSM2_tox * 100.0;
    w.xld = model->HSM2_xld * 100.0;
    w.xwd = model->HSM2_xwd * 100.0;
    w.xqy = model->HSM2_xqy * 100.0;
    w.xl = model->HSM2_xl * 100.0;
    w.xw = model->HSM2_xw * 100.0;
    w.saref = model->HSM2_saref * 100.0;
    w.sbref = model->HSM2_sbref * 100.0;
    w.ll = model->HSM2_ll * 100.0;
    w.lld = model->HSM2_lld * 100.0;
    w.wl = model->HSM2_wl * 100.0;
    w.wld = model->HSM2_wld * 100.0;
    w.lp = model->HSM2_lp * 100.0;
    w.tpoly = model->HSM2_tpoly * 100.0;
    w.parl2 = model->HSM2_parl2 * 100.0;
    w.qme1 = model->HSM2_qme1 * 100.0;
    w.qme3 = model->HSM2_qme3 * 100.0;
    w.lpext = model->HSM2_lpext * 100.0;
    w.wl1 = model->HSM2_wl1 * 100.0;
    w.rs = model->HSM2_rs * 100.0;
    w.rd = model->HSM2_rd * 100.0;
    w.cgbo = model->HSM2_cgbo / 100.0;
    w.cjsw = model->HSM2_cjsw / 100.0;
    w.cjswg = model->HSM2_cjswg / 100.0;
    w.cj = model->HSM2_cj / 10000.0;
    w.tnom = model->HSM2_tnom + PHYS_KELVIN_OFFSET;
}

void HSM2modelDerivedValues(HSM2model* model)
{
    model->HSM2_vcrit = HSM_VT0 * std::log(HSM_VT0 / (PHYS_SQRT2 * 1.0e-14));
    const bool quantum = !(model->HSM2_qme1 == 0.0 && model->HSM2_qme3 == 0.0) && model->HSM2_qme2 != 0.0;
    model->HSM2_flg_qme = quantum ? 1 : 0;
    if (quantum)
        model->HSM2_qme12 = model->work.qme1 / (model->HSM2_qme2 * model->HSM2_qme2);
}

ErrorCode HSM2refused(const HSM2instance* here)
{
    return HSM2fatal(here,
        "HiSIM2: MOSFET(%s) MODEL(%s): the model evaluation needs the HiSIM 2.5.1 threshold-voltage, "
        "channel-charge and drain-current equations, which are not available in this binary");
}

ErrorCode HSM2instanceTemp(const HSM2model* model, HSM2instance* here, const CircuitRecord* circuit)
{
    // A negative width or length meets the effective-size checks.
    if (ErrorCode error = DEVrefuseNegativeSizes(here->header.instanceName, { DEVmultiplier(here->HSM2_m) }))
        return error;
    HSM2tempLocals locals {};
    HSM2instanceRanges(model, here);
    if (!(here->HSM2_nf > 0.0) || !(here->HSM2_ngcon > 0.0))
        return HSM2fatal(here, "HiSIM2: MOSFET(%s) MODEL(%s): NF and NGCON must be positive");
    HSM2instanceWorkingValues(model, here);
    HSM2binnedValues(model, here);
    HSM2sizeValues(model, here);
    HSM2stressValues(model, here, &locals);
    HSM2dfmValues(model, here, &locals);
    HSM2mobilityValues(model, here, locals);
    HSM2depletionValues(model, here);
    if (ErrorCode error = HSM2effectiveLength(model, here))
        return error;
    HSM2gateSizeTerms(model, here);
    HSM2stiWidth(model, here);
    if (ErrorCode error = HSM2effectiveWidth(model, here))
        return error;
    HSM2channelDoping(model, here, &locals);
    HSM2gateResistance(model, here);
    HSM2seriesResistances(model, here);
    HSM2substrateNetwork(model, here);
    HSM2shortChannelValues(model, here);
    HSM2temperatureValues(model, here, circuit);
    HSM2junctionValues(model, here);
    HSM2sc3Limit(model, here);
    return HSM2evaluate ? ERR_OK : HSM2refused(here);
}

} // namespace

void HSM2rangeWarning(const char* name, double value, double min, double max)
{
    if (value < min || value > max)
        std::printf("warning(HiSIM2): The model/instance parameter %s (= %e) must be in the range [%e , %e].\n", name,
            value, min, max);
}

ErrorCode HSM2fatal(const HSM2instance* here, const char* text)
{
    if (activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { here->header.instanceName, here->header.model->modelName };
        activeFrontEnd->reportError(ERR_FATAL, text, names);
    }
    return ERR_NO_PARAM;
}

ErrorCode HSM2temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<HSM2model>(head, [&](HSM2model* model) {
        HSM2modelWarnings(model);
        HSM2modelWorkingValues(model);
        HSM2modelDerivedValues(model);
        return DEVvisitAllOf<HSM2model, HSM2instance>(
            model, [&](HSM2model*, HSM2instance* here) { return HSM2instanceTemp(model, here, circuit); });
    });
}
