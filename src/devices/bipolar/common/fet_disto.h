// The distortion products of the junction and Schottky-gate FETs, written
// once: the responses of the analysis's vectors at an instance's gate,
// drain and source, the one-variable terms of a junction or a charge, the
// two-variable terms of the drain current (in vgs and vds) or of a charge
// (in vgs and vgd), and the injection of a term between two nodes.
#pragma once

#include "circuit/analysis_jobs.h"
#include "circuit/circuit.h"
#include "circuit/distortion.h"

// The gate-source (x), gate-drain (u) and drain-source (z) responses of
// one vector.
struct FetResponses {
    DistoComplex x, u, z;
};

// The vectors a product reads: f1, f2, 2 f1 and f1 - f2 (those the mode
// does not read stay zero).
struct FetProductResponses {
    FetResponses r1, r2, r11, rm;
};

FetProductResponses FETproductResponses(int mode, const DistoJob* job, int g, int dp, int sp);

// The two variables of a two-variable term, from one vector's responses.
inline DistoPhasors FETphasors(DistoComplex first, DistoComplex second)
{
    return { first.re, first.im, second.re, second.im, 0.0, 0.0 };
}

// One-variable current (c2, c3) of a product on the responses v1, v2, v11, vm.
DistoComplex FETdistoOne(int mode, double c2, double c3, DistoComplex v1, DistoComplex v2, DistoComplex v11,
    DistoComplex vm);

// Two-variable current of a product with the coefficient record c on the
// phasors of f1, f2, 2 f1 and f1 - f2.
DistoComplex FETdistoTwo(int mode, const DistoCoefficients& c, const DistoPhasors& p1, const DistoPhasors& p2,
    const DistoPhasors& p11, const DistoPhasors& pm);

// A charge's current j omega q.
inline DistoComplex FETcapacitive(double omega, DistoComplex q)
{
    return { -omega * q.im, omega * q.re };
}

// Subtracts the current at `from` and adds it at `to`.
inline void FETinject(CircuitRecord* circuit, int from, int to, DistoComplex current)
{
    circuit->rhs[from] -= current.re;
    circuit->irhs[from] -= current.im;
    circuit->rhs[to] += current.re;
    circuit->irhs[to] += current.im;
}

// The job of a product mode (4 to 8), or the error: ERR_NO_PARAM for
// another mode, ERR_IMPOSSIBLE outside a distortion analysis.
ErrorCode FETdistoJob(int mode, const CircuitRecord* circuit, const DistoJob** job);

// The raw partial derivatives of the normal-mode drain current in x (the
// gate voltage of the conducting end) and z (|vds|).
struct FetDrainPartials {
    double x, z, xx, zz, xz, xxx, zzz, xxz, xzz;
};

// The stored drain coefficients (Taylor coefficients in x = vgs and z =
// vds, the even orders times the channel type) of the mode: in the inverse
// mode the current is -f(x - z, -z) with f the normal-mode current, so its
// coefficients are sums of the normal ones.
template <typename Distortion> void FETstoreDrainCoefficients(const FetDrainPartials& p, double type, Distortion* d)
{
    if (d->mode > 0) {
        d->dx = p.x;
        d->dz = p.z;
        d->dxx = 0.5 * type * p.xx;
        d->dzz = 0.5 * type * p.zz;
        d->dxz = type * p.xz;
        d->dxxx = p.xxx / 6.0;
        d->dzzz = p.zzz / 6.0;
        d->dxxz = 0.5 * p.xxz;
        d->dxzz = 0.5 * p.xzz;
    } else {
        d->dx = -p.x;
        d->dz = p.z + p.x;
        d->dxx = -0.5 * type * p.xx;
        d->dzz = -0.5 * type * (2.0 * p.xz + p.zz + p.xx);
        d->dxz = type * (p.xz + p.xx);
        d->dxxx = -p.xxx / 6.0;
        d->dzzz = (p.zzz + 3.0 * (p.xzz + p.xxz) + p.xxx) / 6.0;
        d->dxxz = 0.5 * (p.xxz + p.xxx);
        d->dxzz = -0.5 * (2.0 * p.xxz + p.xzz + p.xxx);
    }
}

// The drain coefficients as the kernels' record, x = vgs and y = vds.
template <typename Distortion> DistoCoefficients FETdrainRecord(const Distortion& d)
{
    // Columns: cxx cyy czz cxy cyz cxz; cxxx cyyy czzz cxxy cxxz cxyy cyyz
    // cxzz cyzz cxyz.
    return { { d.dxx, d.dzz, 0.0, d.dxz, 0.0, 0.0 }, { d.dxxx, d.dzzz, 0.0, d.dxxz, 0.0, d.dxzz, 0.0, 0.0, 0.0, 0.0 } };
}
