// The B3SOIDD evaluation (b3soidd_eval.cpp): the currents and charges of
// one instance at one oriented bias for the shared load of the pair.
#pragma once

#include "devices/soi/common/b3soifd_eval.h"

template <int N>
void B3SOIDDevaluate(const B3SOIDDmodel* m, B3SOIDDinstance* h, const B3SOIFDbias& b, B3SOIFDresult<N>* out);

extern template void B3SOIDDevaluate<4>(const B3SOIDDmodel*, B3SOIDDinstance*, const B3SOIFDbias&, B3SOIFDresult<4>*);
extern template void B3SOIDDevaluate<5>(const B3SOIDDmodel*, B3SOIDDinstance*, const B3SOIFDbias&, B3SOIFDresult<5>*);
extern template void B3SOIDDevaluate<6>(const B3SOIDDmodel*, B3SOIDDinstance*, const B3SOIFDbias&, B3SOIFDresult<6>*);
