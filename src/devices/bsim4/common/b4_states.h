// The state slots of a BSIM4v5 or BSIM4v6 instance, offsets from its
// stateBase. A charge slot is followed by its current slot. Voltages are
// type-signed and in the terminal frame (not exchanged with the mode).
#pragma once

// B4_STATE_COUNT, the slot count, is in b4_elements.h.

enum : int {
    B4_STATE_VBD = 0,     // vbs - vds
    B4_STATE_VBS = 1,     // bNodePrime - sNodePrime
    B4_STATE_VGS = 2,     // gNodePrime - sNodePrime
    B4_STATE_VDS = 3,     // dNodePrime - sNodePrime
    B4_STATE_VDBS = 4,    // dbNode - sNodePrime
    B4_STATE_VDBD = 5,    // vdbs - vds
    B4_STATE_VSBS = 6,    // sbNode - sNodePrime
    B4_STATE_VGES = 7,    // gNodeExt - sNodePrime
    B4_STATE_VGMS = 8,    // gNodeMid - sNodePrime
    B4_STATE_VSES = 9,    // sNode - sNodePrime
    B4_STATE_VDES = 10,   // dNode - sNodePrime
    B4_STATE_QB = 11,     // bulk terminal charge
    B4_STATE_CQB = 12,
    B4_STATE_QG = 13,     // gate terminal charge
    B4_STATE_CQG = 14,
    B4_STATE_QD = 15,     // drain terminal charge less the drain junction's
    B4_STATE_CQD = 16,
    B4_STATE_QGMID = 17,  // mid-gate charge (rgatemod 3)
    B4_STATE_CQGMID = 18,
    B4_STATE_QBS = 19,    // source-bulk junction charge
    B4_STATE_CQBS = 20,
    B4_STATE_QBD = 21,    // drain-bulk junction charge
    B4_STATE_CQBD = 22,
    B4_STATE_QCHEQ = 23,  // channel charge of the NQS form
    B4_STATE_CQCHEQ = 24,
    B4_STATE_QCDUMP = 25, // qdef * 1e-9
    B4_STATE_CQCDUMP = 26,
    B4_STATE_QDEF = 27,   // the charge-deficit node value of the iteration
    B4_STATE_QS = 28,     // source terminal charge less the source junction's
};
