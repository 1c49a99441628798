// The model defaults the BSIM3 3.2 and 3.3 kinds share: those that follow
// another parameter, the channel type or the mobility model, the fringe
// and overlap capacitances, the junction side walls and the noise
// coefficients. Model is the kind's model record (its fields named by the
// keywords, `given` its given bits); Bits names the kind's given bits.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

#include <cmath>

template <class Model>
void B3copyUnlessGiven(Model* model, double* field, int bit, double value)
{
    if (!DEVgiven(model->given, bit))
        *field = value;
}

template <class Bits, class Model>
void B3dependentDefaults(Model* model, const CircuitRecord* circuit)
{
    const bool nChannel = model->type == 1;
    const bool mobMod3 = model->mobMod == 3;
    B3copyUnlessGiven(model, &model->dsub, Bits::dsub, model->drout);
    B3copyUnlessGiven(model, &model->vth0, Bits::vth0, nChannel ? 0.7 : -0.7);
    B3copyUnlessGiven(model, &model->uc, Bits::uc, mobMod3 ? -0.0465 : -4.65e-11);
    B3copyUnlessGiven(model, &model->uc1, Bits::uc1, mobMod3 ? -0.056 : -5.6e-11);
    B3copyUnlessGiven(model, &model->u0, Bits::u0, nChannel ? 0.067 : 0.025);
    B3copyUnlessGiven(model, &model->tnom, Bits::tnom, circuit->tnom);
    B3copyUnlessGiven(model, &model->llc, Bits::llc, model->ll);
    B3copyUnlessGiven(model, &model->lwc, Bits::lwc, model->lw);
    B3copyUnlessGiven(model, &model->lwlc, Bits::lwlc, model->lwl);
    B3copyUnlessGiven(model, &model->wlc, Bits::wlc, model->wl);
    B3copyUnlessGiven(model, &model->wwc, Bits::wwc, model->ww);
    B3copyUnlessGiven(model, &model->wwlc, Bits::wwlc, model->wwl);
    B3copyUnlessGiven(model, &model->dwc, Bits::dwc, model->wint);
    B3copyUnlessGiven(model, &model->dlc, Bits::dlc, model->lint);
}

// The overlap test is on the given flag of dlc: a dlc copied from lint
// does not count.
template <class Bits, class Model>
void B3overlapCapacitances(Model* model)
{
    // 2 EPSOX / pi
    B3copyUnlessGiven(model, &model->cf, Bits::cf, 2.1983327441279408e-11 * std::log(1.0 + 4e-7 / model->tox));
    const bool fromDlc = DEVgiven(model->given, Bits::dlc) && model->dlc > 0.0;
    if (!DEVgiven(model->given, Bits::cgdo))
        model->cgdo = fromDlc ? model->dlc * model->cox - model->cgdl : 0.6 * model->xj * model->cox;
    if (!DEVgiven(model->given, Bits::cgso))
        model->cgso = fromDlc ? model->dlc * model->cox - model->cgsl : 0.6 * model->xj * model->cox;
    B3copyUnlessGiven(model, &model->cgbo, Bits::cgbo, 2.0 * model->dwc * model->cox);
}

// The junction side walls follow the plain ones; the noise defaults follow
// the channel type.
template <class Bits, class Model>
void B3junctionAndNoiseDefaults(Model* model)
{
    const bool nChannel = model->type == 1;
    B3copyUnlessGiven(model, &model->cjswg, Bits::cjswg, model->cjsw);
    B3copyUnlessGiven(model, &model->pbswg, Bits::pbswg, model->pbsw);
    B3copyUnlessGiven(model, &model->mjswg, Bits::mjswg, model->mjsw);
    B3copyUnlessGiven(model, &model->noia, Bits::noia, nChannel ? 1.0e20 : 9.9e18);
    B3copyUnlessGiven(model, &model->noib, Bits::noib, nChannel ? 5.0e4 : 2.4e3);
    B3copyUnlessGiven(model, &model->noic, Bits::noic, nChannel ? -1.4e-12 : 1.4e-12);
}

// The given bits the shared defaults read, one kind's, e.g.
//   B3_DEFAULT_BITS(BSIM3DefaultBits, BSIM3_)
#define B3_DEFAULT_BITS(Name, P)                                                                                   \
    struct Name {                                                                                                  \
        static constexpr int dsub = P##DSUB_GIVEN, vth0 = P##VTH0_GIVEN, uc = P##UC_GIVEN, uc1 = P##UC1_GIVEN;     \
        static constexpr int u0 = P##U0_GIVEN, tnom = P##TNOM_GIVEN, llc = P##LLC_GIVEN, lwc = P##LWC_GIVEN;       \
        static constexpr int lwlc = P##LWLC_GIVEN, wlc = P##WLC_GIVEN, wwc = P##WWC_GIVEN, wwlc = P##WWLC_GIVEN;   \
        static constexpr int dwc = P##DWC_GIVEN, dlc = P##DLC_GIVEN, cf = P##CF_GIVEN, cgdo = P##CGDO_GIVEN;       \
        static constexpr int cgso = P##CGSO_GIVEN, cgbo = P##CGBO_GIVEN, cjswg = P##CJSWG_GIVEN;                   \
        static constexpr int pbswg = P##PBSWG_GIVEN, mjswg = P##MJSWG_GIVEN, noia = P##NOIA_GIVEN;                 \
        static constexpr int noib = P##NOIB_GIVEN, noic = P##NOIC_GIVEN;                                           \
    }
