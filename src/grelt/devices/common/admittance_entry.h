// An entry of a numerical kind's small-signal block: a record with
// capacitance, admittanceReal and admittanceImag (a transistor's block
// entry, or a diode's instance itself), set from its admittance y at
// omega (capacitance Im y / omega, 0 at omega 0) or cleared.
#pragma once

#include <complex>

template <typename Entry> void NUMstoreAdmittance(Entry& entry, std::complex<double> y, double omega)
{
    entry.admittanceReal = y.real();
    entry.admittanceImag = y.imag();
    entry.capacitance = omega != 0.0 ? y.imag() / omega : 0.0;
}

template <typename Entry> void NUMclearAdmittance(Entry& entry)
{
    entry.capacitance = entry.admittanceReal = entry.admittanceImag = 0.0;
}
