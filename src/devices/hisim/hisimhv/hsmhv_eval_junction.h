// The body junctions of a HiSIMHV evaluation, one side at a time: the
// drain at vbd_jct, the source at vbs_jct (never exchanged by the mode).
//
// Current: Is (e^{k v} − 1) below the knee voltage vk, the exponential 0
// when k v < −34; from vk on the tangent there,
//   Is (e^{k vk} − 1) + Is k e^{k vk} (v − vk),
// with Is the side's saturation current (area and perimeter), k = 1/(nj
// vt) and vk from the temperature pass. The recombination, breakdown and
// tunnelling terms (cisb, cisbk, divx) are refused by the card check, so
// they are 0 here; gmin is added by the output stage.
//
// Charge: the depletion charge of the bottom, sidewall and gate-edge parts
// (devices/hisim/common/hsm_junction.h), the perimeter split by the
// instance's effective width over all fingers. Values are per instance
// (the multiplier is the output stage's).
#pragma once

#include "devices/hisim/hisimhv/hsmhv_defs.h"

struct HSMHVjunction {
    double i; // A
    double g; // di/dv (S)
    double q; // C
    double c; // dq/dv (F)
};

HSMHVjunction HSMHVjunctionSide(const HSMHVmodel* model, const HSMHVinstance* here, bool drain, double v);
