// The channel current of a B4SOI evaluation, after the saturation
// voltage:
//
//   1. the effective drain voltage (smoothed towards Vdsat by delta, kept
//      at most Vds with the smooth derivatives);
//   2. the output resistance's terms: saturation, channel-length
//      modulation (pclm > 0 and Vds past Vdseff by more than 1e-10),
//      barrier lowering (thetaRout > 0, the pdiblcb body factor),
//      threshold shift (pdits), each exp(100) when off, in parallel, with
//      the pvag factor into the Early voltage;
//   3. the current of one body-contact segment, Ids / Vdseff, the gain
//      factor and the inversion factor.
// All with their derivatives (B4SOIdual); vdseff, the debug Ids and
// idovvds go to the instance.
#pragma once

#include "devices/soi/b4soi/b4soi_terminal.h"

struct B4SOIchannelInputs {
    B4SOIdual Vds, Vgsteff, Vgst2Vtm, Abulk, Vdsat, EsatL, Lambda, WVCoxRds, Rds, thetaRout, Vbseff, Weff, ueff, Fp;
    double Leff;
};

struct B4SOIchannel {
    B4SOIdual Vdseff, diffVds, Va, Ids, beta, inversionFactor, idovvds;
};

B4SOIchannel B4SOIchannelCurrent(const B4SOImodel* model, B4SOIinstance* here, const B4SOIchannelInputs& in);
