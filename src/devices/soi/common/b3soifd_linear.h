// The linearisation of the B3SOIFD and B3SOIDD loads (b3soifd_linear.cpp):
// an evaluation's currents, power and charges turned into conductances,
// capacitances and equivalent currents on the instance's own nodes
// (B3SOIFDlocalNode), stored in the instance (gLocal, cLocal, ceqLocal
// and the named conductances and capacitances); the states and the
// integration of the charges.
#pragma once

#include "devices/soi/common/b3soifd_eval.h"

// The local nodes of the oriented drain and source.
struct B3SOIFDorientation {
    int drain, source;
};

// The kind's evaluation at the bias and its linearisation into the
// instance (the charges when b.charges).
template <int N>
void B3SOIFDlinearise(const B3SOIFDmodel* m, B3SOIFDinstance* h, const B3SOIFDbias& b, const B3SOIFDorientation& o,
    B3SOIFDevaluateFn<N> fn);
extern template void B3SOIFDlinearise<4>(
    const B3SOIFDmodel*, B3SOIFDinstance*, const B3SOIFDbias&, const B3SOIFDorientation&, B3SOIFDevaluateFn<4>);
extern template void B3SOIFDlinearise<5>(
    const B3SOIFDmodel*, B3SOIFDinstance*, const B3SOIFDbias&, const B3SOIFDorientation&, B3SOIFDevaluateFn<5>);
extern template void B3SOIFDlinearise<6>(
    const B3SOIFDmodel*, B3SOIFDinstance*, const B3SOIFDbias&, const B3SOIFDorientation&, B3SOIFDevaluateFn<6>);

// The states, the integration and the charge currents of the local rows
// (physical frame, not times m) into ceqq; false in initSmallSignal
// (nothing is stamped then) or after a failed integration (its code in
// *error).
bool B3SOIFDintegrate(const B3SOIFDmodel* m, B3SOIFDinstance* h, CircuitRecord* c, bool byPass, bool selfHeat,
    const B3SOIFDbias& b, const B3SOIFDorientation& o, double* ceqq, ErrorCode* error);
