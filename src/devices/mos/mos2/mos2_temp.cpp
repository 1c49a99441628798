// The level-2 MOSFET's temperature pass: the process parameters derived
// from tox (1e-7 m by default), u0, kp, nsub, tpg and nss where not given,
// and the depletion factor of the doping, and for every instance
// at its temperature T the transconductance and mobility, surface
// potential, threshold, saturation currents and critical voltages,
// junction potential and capacitances with their forward-bias polynomial,
// and the series conductances.
//
// With egfet the energy gap, vt = kT/q and the potential factor pbfact of
// the device kit (dev_junction.h): phi and pb follow the kit's junction
// law, pot(T) = (T / 300.15) (pot - pbfact(T0)) / (T0 / 300.15) + pbfact(T),
// and the zero-bias capacitances the kit's capacitance law with mj (bottom)
// or mjsw (sidewall); the saturation currents scale by
// exp(egfet(T0) / vt(T0) - egfet(T) / vt(T)), the kind's own law.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/common/dev_junction.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_temp.h"

#include <cmath>

namespace {

constexpr double MOS2_DEFAULT_OXIDE = 1e-7; // m

// Steps 3 to 4 of the model: the parameters derived from the oxide
// thickness and the substrate doping; 7 when the doping is not above ni.
ErrorCode MOS2processParameters(Mos2Model* model, double vtnom, double egfet1)
{
    const unsigned* given = model->given;
    if (!DEVgiven(given, MOS2_TOX_GIVEN))
        model->tox = MOS2_DEFAULT_OXIDE;
    model->oxideCap = MOS_OXIDE_PERMITTIVITY / model->tox;
    if (!DEVgiven(given, MOS2_U0_GIVEN))
        model->u0 = MOS_DEFAULT_MOBILITY;
    if (!DEVgiven(given, MOS2_KP_GIVEN))
        model->kp = model->u0 * 1e-4 * model->oxideCap;
    model->depletionFactor = 0.0;
    if (!DEVgiven(given, MOS2_NSUB_GIVEN))
        return ERR_OK;
    if (ErrorCode error = MOSsubstrateParameters(
            model, vtnom, egfet1, { MOS2_PHI_GIVEN, MOS2_TPG_GIVEN, MOS2_GAMMA_GIVEN, MOS2_VTO_GIVEN, MOS2_NSS_GIVEN }))
        return error;
    const double doping = model->nsub * 1e6;
    model->depletionFactor = std::sqrt(MOS_TWO_SILICON_PERMITTIVITY / (PHYS_CHARGE * doping));
    return ERR_OK;
}

// The instance pass of mos_temp.h; the effective-length warning names the
// instance.
void MOS2instanceTemperature(const Mos2Model* model, Mos2Instance* here, const CircuitRecord* circuit)
{
    // Columns: the instance bits dtemp, temp, ad, m, l, as, w; the model
    // bits cj, cjsw, cbd, cbs, rd, rs, rsh; the warning's name.
    static constexpr MosTempBits bits { MOS2_DTEMP_GIVEN, MOS2_TEMP_GIVEN, MOS2_AD_GIVEN, MOS2_M_GIVEN, MOS2_L_GIVEN,
        MOS2_AS_GIVEN, MOS2_W_GIVEN, MOS2_CJ_GIVEN, MOS2_CJSW_GIVEN, MOS2_CBD_GIVEN, MOS2_CBS_GIVEN, MOS2_RD_GIVEN,
        MOS2_RS_GIVEN, MOS2_RSH_GIVEN, true };
    MOSinstanceTemperature(model, here, circuit, bits);
    here->conductionMode = 1;
    here->von = 0.0;
}

} // namespace

ErrorCode MOS2temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<Mos2Model>(head, [&](Mos2Model* model) -> ErrorCode {
        if (!DEVgiven(model->given, MOS2_TNOM_GIVEN))
            model->tnom = circuit->tnom;
        const double t0 = model->tnom;
        if (ErrorCode error = MOS2processParameters(model, DEVthermalVoltage(t0), DEVenergyGap(t0)))
            return error;
        // Reported through the ask only: the junctions use cj when given.
        if (!DEVgiven(model->given, MOS2_CJ_GIVEN))
            model->cj = std::sqrt(MOS_SILICON_PERMITTIVITY_Q * model->nsub * 1e6 / (2.0 * model->pb));
        return DEVvisitOwnedOf<Mos2Model, Mos2Instance>(model, [&](Mos2Model*, Mos2Instance* here) -> ErrorCode {
            // A negative length has the effective-length warning.
            if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVwidth(here->w), DEVmultiplier(here->m) }))
                return error;
            MOS2instanceTemperature(model, here, circuit);
            return ERR_OK;
        });
    });
}
