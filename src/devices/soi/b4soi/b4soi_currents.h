// The body and gate currents of a B4SOI evaluation, after the channel
// current, in the mode's orientation (the source- and drain-side values
// exchanged in reverse mode):
//
//   1. GIDL and GISL (gidlmod 0: the body-bias test and the cubic body
//      factor; otherwise the rgidl and kgidl/fgidl forms);
//   2. the junction currents: diffusion, recombination, neutral body with
//      high injection, tunnelling; the parasitic bipolar current;
//   3. the oxide voltages, the gate-to-channel tunnelling with its
//      partition and the gate-edge currents (igcmod);
//   4. the gate-to-body current (inversion or accumulation, igbmod) and
//      the gate to body-contact current (agbcp2);
//   5. impact ionisation (iiimod 0 or 1).
// With soimod 2 the body currents are 0. The stored currents and their
// conductances go to the instance.
#pragma once

#include "devices/soi/b4soi/b4soi_core.h"

struct B4SOIcurrentInputs {
    // The junction voltages (the body network's sides with rbodymod), the
    // terminal gate-source and gate-drain voltages, the gate to body
    // contact (with the undepleted gate), the drain voltage; the channel
    // current of one segment.
    B4SOIdual Vbs, Vbd, Vgs, Vgd, Vgp, Vds, Ids;
};

struct B4SOIcurrents {
    B4SOIdual Igidl, Igisl, Ibs, Ibd, Ic, Iii, Igb, Igp;
    B4SOIdual Igcs, Igcd, Igs, Igd;
    // The neutral-body diffusion terms of the junction charges.
    B4SOIdual diffusionS, diffusionD;
};

B4SOIcurrents B4SOIbodyCurrents(const B4SOImodel* model, B4SOIinstance* here, const B4SOIdeviceTemp& t,
    const B4SOIcore& core, const B4SOIcurrentInputs& in);
