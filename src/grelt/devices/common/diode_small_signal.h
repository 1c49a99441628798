// The small-signal pieces the one- and two-dimensional numerical diodes
// share: with y = d id / d vd the complex stamps
//     (D+, D+) += y, (D-, D-) += y, (D-, D+) -= y, (D+, D-) -= y,
// and the block the asks read (admittance, and capacitance Im y / omega,
// 0 at omega 0), flagged valid by the kind's given bit.
#pragma once

#include "grelt/devices/common/admittance_entry.h"

#include "maths/sparse/sparse.h"

#include <complex>

template <typename I> void NUMdiodeStamp(I* here, std::complex<double> y)
{
    here->posPos->Re += y.real();
    here->posPos->Im += y.imag();
    here->negNeg->Re += y.real();
    here->negNeg->Im += y.imag();
    here->negPos->Re -= y.real();
    here->negPos->Im -= y.imag();
    here->posNeg->Re -= y.real();
    here->posNeg->Im -= y.imag();
}

template <typename I> void NUMdiodeStoreSmallSignal(I* here, std::complex<double> y, double omega, int validBit)
{
    NUMstoreAdmittance(*here, y, omega);
    here->given[0] |= 1u << validBit;
}
