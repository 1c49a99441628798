// The pieces of the B3SOIPD load (b3soipd_load.cpp: the bias, bypass and
// limiting, the evaluation and the charges; b3soipd_stamp.cpp: the
// capacitive conductances, the equivalent currents and the stamps).
#pragma once

#include "devices/soi/b3soipd/b3soipd_defs.h"

// The voltages of one load of an instance in the n-channel frame of the
// physical terminals (type times the node differences, not exchanged):
// the branch voltages, the temperature rise, the node voltages the
// limiter kept; and the mode's orientation of them.
struct B3SOIPDvoltages {
    double vbs, vgs, vds, ves, vps, delTemp;
    double vg, vd, vs, vp, ve;
    double vbd, vgd, vgb, veb;
};

// The capacitive conductances of the charge rows (gate, drain, source,
// body, backgate; columns g, d, s, e, T) times ag0, and the thermal one.
struct B3SOIPDcapacitive {
    double gcggb, gcgdb, gcgsb, gcgeb, gcgT;
    double gcdgb, gcddb, gcdsb, gcdeb, gcdT;
    double gcsgb, gcsdb, gcssb, gcseb, gcsT;
    double gcbgb, gcbdb, gcbsb, gcbeb, gcbT;
    double gcegb, gcedb, gcesb, gceeb, gceT;
    double gcTt;
};

// The equivalent charge currents of the four charge rows and the thermal
// one (0 without charges).
struct B3SOIPDchargeCurrents {
    double ceqqg, ceqqb, ceqqd, ceqqe, ceqqth;
};

// Step 9 of the charges: the conductances of the stored capacitances at
// ag0, in the physical frame (the mode exchanges the intrinsic drain and
// source).
void B3SOIPDcapacitiveConductances(
    const B3SOIPDmodel* model, const B3SOIPDinstance* here, double ag0, B3SOIPDcapacitive* gc);

// Steps 12 to 14: the equivalent currents, the right-hand side and the
// matrix, all times m (the debug nodes' unit diagonals not).
void B3SOIPDstamp(const B3SOIPDmodel* model, B3SOIPDinstance* here, CircuitRecord* circuit, const B3SOIPDvoltages& v,
    const B3SOIPDcapacitive& gc, const B3SOIPDchargeCurrents& q, bool selfHeat);
