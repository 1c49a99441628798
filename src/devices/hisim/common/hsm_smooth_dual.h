// The smooth functions of hsm_smooth.h and the charge function of
// hsm_potential.h on values that carry their bias partials (DevDualN): the
// value from the plain function, the partials by its slopes, so that an
// evaluation stage is written once as a formula.
#pragma once

#include "devices/common/dev_dual.h"
#include "devices/hisim/common/hsm_potential.h"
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

// E(x), the stand-in for e^x of the gate-poly depletion.
template <int N> inline DevDualN<N> HSMpolyExp(const DevDualN<N>& x)
{
    const HsmSmooth s = HSMpolyExp(x.v);
    return DEVdualChain(x, s.v, s.dx);
}

// Fs(χ) for the carrier factor cfs, both carrying partials.
template <int N> inline DevDualN<N> HSMfs(const DevDualN<N>& chi, const DevDualN<N>& cfs)
{
    const HsmFs f = HSMfs(chi.v, cfs.v);
    DevDualN<N> r(f.fs);
    for (int k = 0; k < N; k++)
        r.d[k] = f.dchi * chi.d[k] + f.dcfs * cfs.d[k];
    return r;
}
