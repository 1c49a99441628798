// The constant overlap capacitances of a HiSIMHV evaluation, per zone of
// the internal orientation: the source zone's charge is Cs Vgse, the
// drain zone's Cd (Vgse − Vdse), on the gate side (both external biases).
//
// In reverse mode (deviceMode ≠ 1) the physical drain's card values serve
// the internal source zone and the other way round. A zone is modelled
// when its side's switch (coovlp drain, coovlps source) is on; its
// capacitance is then
//   the side's cgdo/cgso times WeffCV (all fingers) when given on the card,
//   else Cox0 Lov WeffCV when the zone is not modelled (Lov its side's
//   overlap length, Cox0 = eps_ox/tox without the quantum thickening),
//   else none (the modelled charge stands alone).
// The capacitances are positive, so the drain side carries −C (Vgse −
// Vdse) and the stamped gate-drain capacitor is C, not −C.
#pragma once

#include "devices/hisim/hisimhv/hsmhv_defs.h"

struct HSMHVoverlapConstant {
    double source; // F
    double drain; // F
};

HSMHVoverlapConstant HSMHVconstantOverlap(const HSMHVmodel* model, const HSMHVinstance* here, int mode);

// The extrinsic charges on the drain and source terminals of the
// evaluation's orientation (qFringeDrain, qFringeSource with their Vdse,
// Vgse, Vbse and temperature derivatives), times m: with coadov 1
//   drain  −(Cd + Cf)(Vgse − Vdse),   source  −(Cs + Cf) Vgse,
// Cf the poly fringing capacitance; without coadov 1 all are 0. None
// depends on the temperature.
void HSMHVextrinsicCharges(
    const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVbiases& b, int mode, HSMHVevaluation* e);
