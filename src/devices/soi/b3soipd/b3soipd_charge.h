// The B3SOIPD charges of one evaluation (the load's second half, before
// the integration): the intrinsic gate, body, drain and backgate charges
// of capmod 2 or 3 with the xpart partition, the body-junction charges,
// and the source and drain to backgate charges, their capacitances stored
// in the instance in the mode's orientation (cggb ... ceT, gcse, gcde).
#pragma once

#include "devices/soi/b3soipd/b3soipd_eval.h"

// The charges the load stores, in the n-channel frame of the oriented
// terminals (the backgate ones of the physical source and drain).
struct B3SOIPDcharge {
    double gate, body, drain, backgate; // intrinsic and junction; backgate the body's box charge
};

// intrinsic: form the intrinsic charges (xpart >= 0); else they and their
// capacitances are 0. vse, vde: the physical source and drain against the
// backgate.
template <int N>
void B3SOIPDcharges(const B3SOIPDmodel* model, B3SOIPDinstance* here, const B3SOIPDbias& bias,
    const B3SOIPDstate<N>& st, bool intrinsic, double vse, double vde, B3SOIPDcharge* out);

extern template void B3SOIPDcharges<3>(const B3SOIPDmodel*, B3SOIPDinstance*, const B3SOIPDbias&,
    const B3SOIPDstate<3>&, bool, double, double, B3SOIPDcharge*);
extern template void B3SOIPDcharges<4>(const B3SOIPDmodel*, B3SOIPDinstance*, const B3SOIPDbias&,
    const B3SOIPDstate<4>&, bool, double, double, B3SOIPDcharge*);
