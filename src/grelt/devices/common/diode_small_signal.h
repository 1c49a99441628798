// The small-signal pieces the one- and two-dimensional numerical diodes
// share: with y = d id / d vd the complex stamps
//     (D+, D+) += y, (D-, D-) += y, (D-, D+) -= y, (D+, D-) -= y,
// and the block the asks read (admittance, and capacitance Im y / omega,
// 0 at omega 0), flagged valid by the kind's given bit, and the pole-zero
// admittance.
#pragma once

#include "grelt/devices/common/admittance_entry.h"
#include "grelt/devices/numerical_model.h"

#include "maths/sparse/sparse.h"

#include <complex>

template <typename I> void NUMdiodeStamp(I* here, const std::complex<double>& y)
{
    here->posPos->Re += y.real();
    sparse_im(here->posPos) += y.imag();
    here->negNeg->Re += y.real();
    sparse_im(here->negNeg) += y.imag();
    here->negPos->Re -= y.real();
    sparse_im(here->negPos) -= y.imag();
    here->posNeg->Re -= y.real();
    sparse_im(here->posNeg) -= y.imag();
}

template <typename I, int validBit> void NUMdiodeStoreSmallSignal(I* here, const std::complex<double>& y, double omega)
{
    NUMstoreAdmittance(*here, y, omega);
    here->given[0] |= 1u << validBit;
}

// The pole-zero admittance at s by the device's own solve.
template <typename I, typename Device, void (*admittance)(Device*, std::complex<double>, std::complex<double>*)>
void NUMdiodePoleZero(const NumericalModel*, I* here, std::complex<double> s, std::complex<double>* y)
{
    admittance(here->device, s, y);
}
