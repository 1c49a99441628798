// The model defaults the BSIM3 3.2 and 3.3 kinds share: those that follow
// another parameter, the channel type or the mobility model, the fringe
// and overlap capacitances, the junction side walls and the noise
// coefficients, for the version V whose table says what is given.
#pragma once

#include "circuit/circuit.h"
#include "devices/bsim3/common/b3_tables.h"

#include <cmath>

// The field takes the value unless its row was given.
template <unsigned V, auto Field> void B3copyUnlessGiven(B3model* model, double value)
{
    if (!B3given<V, Field>(model))
        model->*Field = value;
}

template <unsigned V> void B3dependentDefaults(B3model* model, const CircuitRecord* circuit)
{
    const bool nChannel = model->type == 1;
    const bool mobMod3 = model->mobMod == 3;
    B3copyUnlessGiven<V, &B3model::dsub>(model, model->drout);
    B3copyUnlessGiven<V, &B3model::vth0>(model, nChannel ? 0.7 : -0.7);
    B3copyUnlessGiven<V, &B3model::uc>(model, mobMod3 ? -0.0465 : -4.65e-11);
    B3copyUnlessGiven<V, &B3model::uc1>(model, mobMod3 ? -0.056 : -5.6e-11);
    B3copyUnlessGiven<V, &B3model::u0>(model, nChannel ? 0.067 : 0.025);
    B3copyUnlessGiven<V, &B3model::tnom>(model, circuit->tnom);
    B3copyUnlessGiven<V, &B3model::llc>(model, model->ll);
    B3copyUnlessGiven<V, &B3model::lwc>(model, model->lw);
    B3copyUnlessGiven<V, &B3model::lwlc>(model, model->lwl);
    B3copyUnlessGiven<V, &B3model::wlc>(model, model->wl);
    B3copyUnlessGiven<V, &B3model::wwc>(model, model->ww);
    B3copyUnlessGiven<V, &B3model::wwlc>(model, model->wwl);
    B3copyUnlessGiven<V, &B3model::dwc>(model, model->wint);
    B3copyUnlessGiven<V, &B3model::dlc>(model, model->lint);
}

// The overlap test is on the given flag of dlc: a dlc copied from lint
// does not count.
template <unsigned V> void B3overlapCapacitances(B3model* model)
{
    // 2 EPSOX / pi
    B3copyUnlessGiven<V, &B3model::cf>(model, 2.1983327441279408e-11 * std::log(1.0 + 4e-7 / model->tox));
    const bool fromDlc = B3given<V, &B3model::dlc>(model) && model->dlc > 0.0;
    if (!B3given<V, &B3model::cgdo>(model))
        model->cgdo = fromDlc ? model->dlc * model->cox - model->cgdl : 0.6 * model->xj * model->cox;
    if (!B3given<V, &B3model::cgso>(model))
        model->cgso = fromDlc ? model->dlc * model->cox - model->cgsl : 0.6 * model->xj * model->cox;
    B3copyUnlessGiven<V, &B3model::cgbo>(model, 2.0 * model->dwc * model->cox);
}

// The junction side walls follow the plain ones; the noise defaults follow
// the channel type.
template <unsigned V> void B3junctionAndNoiseDefaults(B3model* model)
{
    const bool nChannel = model->type == 1;
    B3copyUnlessGiven<V, &B3model::cjswg>(model, model->cjsw);
    B3copyUnlessGiven<V, &B3model::pbswg>(model, model->pbsw);
    B3copyUnlessGiven<V, &B3model::mjswg>(model, model->mjsw);
    B3copyUnlessGiven<V, &B3model::noia>(model, nChannel ? 1.0e20 : 9.9e18);
    B3copyUnlessGiven<V, &B3model::noib>(model, nChannel ? 5.0e4 : 2.4e3);
    B3copyUnlessGiven<V, &B3model::noic>(model, nChannel ? -1.4e-12 : 1.4e-12);
}

// The 3.2 and 3.3 kinds' model defaults: the table's, the kind's selectors
// and oxide (Selectors), then the defaults above in their order.
template <unsigned V, void (*Selectors)(B3model*)> void B3modelDefaults(B3model* model, const CircuitRecord* circuit)
{
    DEVapplyDefaults(B3modelTableOf<V>, model);
    Selectors(model);
    B3dependentDefaults<V>(model, circuit);
    B3overlapCapacitances<V>(model);
    B3junctionAndNoiseDefaults<V>(model);
}
