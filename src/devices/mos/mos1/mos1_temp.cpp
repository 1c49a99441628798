// The level-1 MOSFET's temperature pass: the process parameters derived
// from tox, u0, nsub, tpg and nss where not given, and for every instance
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
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/common/dev_junction.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_temp.h"

#include <cmath>

namespace {

// Steps 3 to 4 of the model: the parameters derived from the oxide
// thickness and the substrate doping; 7 when the doping is not above ni.
ErrorCode MOS1processParameters(Mos1Model* model, double vtnom, double egfet1)
{
    const unsigned* given = model->given;
    if (!DEVgiven(given, MOS1_TOX_GIVEN) || model->tox == 0.0) {
        model->oxideCap = 0.0;
        return ERR_OK;
    }
    model->oxideCap = MOS_OXIDE_PERMITTIVITY / model->tox;
    if (!DEVgiven(given, MOS1_KP_GIVEN)) {
        if (!DEVgiven(given, MOS1_U0_GIVEN))
            model->u0 = MOS_DEFAULT_MOBILITY;
        model->kp = model->u0 * model->oxideCap * 1e-4;
    }
    if (!DEVgiven(given, MOS1_NSUB_GIVEN))
        return ERR_OK;
    return MOSsubstrateParameters(
        model, vtnom, egfet1, { MOS1_PHI_GIVEN, MOS1_TPG_GIVEN, MOS1_GAMMA_GIVEN, MOS1_VTO_GIVEN, MOS1_NSS_GIVEN });
}

// The instance pass of mos_temp.h; the effective-length warning names the
// model.
void MOS1instanceTemperature(const Mos1Model* model, Mos1Instance* here, const CircuitRecord* circuit)
{
    // Columns: the instance bits dtemp, temp, ad, m, l, as, w; the model
    // bits cj, cjsw, cbd, cbs, rd, rs, rsh; the warning's name.
    static constexpr MosTempBits bits { MOS1_DTEMP_GIVEN, MOS1_TEMP_GIVEN, MOS1_AD_GIVEN, MOS1_M_GIVEN, MOS1_L_GIVEN,
        MOS1_AS_GIVEN, MOS1_W_GIVEN, MOS1_CJ_GIVEN, MOS1_CJSW_GIVEN, MOS1_CBD_GIVEN, MOS1_CBS_GIVEN, MOS1_RD_GIVEN,
        MOS1_RS_GIVEN, MOS1_RSH_GIVEN, false };
    MOSinstanceTemperature(model, here, circuit, bits);
}

} // namespace

ErrorCode MOS1temp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<Mos1Model>(head, [&](Mos1Model* model) -> ErrorCode {
        if (!DEVgiven(model->given, MOS1_TNOM_GIVEN))
            model->tnom = circuit->tnom;
        const double t0 = model->tnom;
        if (ErrorCode error = MOS1processParameters(model, DEVthermalVoltage(t0), DEVenergyGap(t0)))
            return error;
        return DEVvisitOwnedOf<Mos1Model, Mos1Instance>(model, [&](Mos1Model*, Mos1Instance* here) -> ErrorCode {
            // A negative length has the effective-length warning.
            if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVwidth(here->w), DEVmultiplier(here->m) }))
                return error;
            MOS1instanceTemperature(model, here, circuit);
            return ERR_OK;
        });
    });
}
