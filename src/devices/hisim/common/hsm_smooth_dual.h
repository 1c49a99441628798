// The smooth functions of hsm_smooth.h on values that carry their bias
// partials (DevDualN): the value from the plain function, the partials by
// its slope, so that an evaluation stage is written once as a formula.
#pragma once

#include "devices/common/dev_dual.h"
#include "devices/hisim/common/hsm_smooth.h"

template <int N> inline DevDualN<N> HSMsz(const DevDualN<N>& x, double d)
{
    const HsmSmooth s = HSMsz(x.v, d);
    return DEVdualChain(x, s.v, s.dx);
}

template <int N> inline DevDualN<N> HSMsu(const DevDualN<N>& x, double xmax, double d)
{
    const HsmSmooth s = HSMsu(x.v, xmax, d);
    return DEVdualChain(x, s.v, s.dx);
}

template <int N> inline DevDualN<N> HSMsl(const DevDualN<N>& x, double xmin, double d)
{
    const HsmSmooth s = HSMsl(x.v, xmin, d);
    return DEVdualChain(x, s.v, s.dx);
}
