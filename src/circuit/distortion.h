// The small-signal distortion analysis: the weakly nonlinear response of
// the circuit around its operating point, by a Volterra series to third
// order.
//
// Independent sources carry distortion inputs at f1 and, for
// intermodulation, at f2 = f2overf1 * fstart. At every frequency f1 of the
// sweep DISTOrun
//   1. solves the first-order responses: the linear circuit at f1 (and at
//      f2) driven by half the sources' input magnitudes;
//   2. solves each higher-order response as the linear circuit at the
//      product's frequency (2f1 and 3f1, or f1 + f2, f1 - f2 and 2f1 - f2),
//      driven by the currents that every nonlinear device computes from the
//      lower-order responses through its distortion slot (the kernels
//      below, with the power-series coefficients the device computed in
//      the setup mode);
//   3. keeps the responses, and after the sweep scales them (twice the
//      harmonics, four times f1 +- f2, six times 2f1 - f2: the half-
//      magnitude drive and the number of mixing terms) and outputs one plot
//      per product.
#pragma once

#include "circuit/circuit.h"

// Distortion modes of CKTdistoDispatch and of the device slots.
enum : int {
    distoSetup = 1,
    distoTwoF1 = 4,
    distoThreeF1 = 5,
    distoSumF1F2 = 6,
    distoDiffF1F2 = 7,
    distoTwoF1MinusF2 = 8,
    distoInputsF1 = 9,
    distoInputsF2 = 10,
};

// The run operation of "DISTO"; the restart flag is not used (the run
// cannot be paused).
ErrorCode DISTOrun(CircuitRecord* circuit, int restart);

// One distortion mode: the device setups, the right-hand side of a
// product (rhs and irhs cleared, then every device's currents) or the
// sources' f1 or f2 inputs. 7 for another mode.
ErrorCode CKTdistoDispatch(CircuitRecord* circuit, int mode);

// Scales a saved response for output (entries 1 to the matrix size): by 2
// for the harmonics, 4 for f1 + f2 and f1 - f2, 6 for 2f1 - f2; `product`
// is the mode of the response.
void DISTOkernelProcess(double* real, double* imag, int product);

// A zeroed array of n + 1 doubles, and one of n references.
void DISTOallocReals(int n, double** array);
void DISTOallocPointers(int n, double*** array);

// --- Kernels of the device distortion slots ---
//
// A device current depends on up to three controlling voltages x, y, z.
// Its power-series coefficients at the operating point, in the order of
// the derivative records (partials.h): second order cxx, cyy, czz, cxy,
// cyz, cxz; third order cxxx, cyyy, czzz, cxxy, cxxz, cxyy, cyyz, cxzz,
// cyzz, cxyz. Q2(A, B) is the symmetric quadratic form of the second-order
// coefficients on two phasor sets, C3(A, B, C) the symmetric trilinear
// form of the third-order ones (C3(A, A, A) is the plain cubic).
struct DistoCoefficients {
    double second[6];
    double third[10];
};

// The phasors of x, y and z, real and imaginary parts.
struct DistoPhasors {
    double xRe, xIm;
    double yRe, yIm;
    double zRe, zIm;
};

// The arguments of the 2f1 - f2 kernel: the coefficients, then the f1
// responses, the second set (f2, conjugated by the device), the 2f1
// responses and the f1 - f2 responses.
struct DistoDiffFreqArgs {
    DistoCoefficients c;
    DistoPhasors first;
    DistoPhasors second;
    DistoPhasors twoF1;
    DistoPhasors diff;
};

static_assert(sizeof(DistoDiffFreqArgs) == 40 * sizeof(double));

// Q2(1, 1).
double distoSecondHarmonicRe(const DistoCoefficients* c, const DistoPhasors* first);
double distoSecondHarmonicIm(const DistoCoefficients* c, const DistoPhasors* first);
// C3(1, 1, 1) + 2 Q2(1, 2), with set 2 the 2f1 responses.
double distoThirdHarmonicRe(const DistoCoefficients* c, const DistoPhasors* first, const DistoPhasors* second);
double distoThirdHarmonicIm(const DistoCoefficients* c, const DistoPhasors* first, const DistoPhasors* second);
// Q2(1, 2).
double distoSumFreqRe(const DistoCoefficients* c, const DistoPhasors* first, const DistoPhasors* second);
double distoSumFreqIm(const DistoCoefficients* c, const DistoPhasors* first, const DistoPhasors* second);
// C3(1, 1, 2) + (4/3) Q2(1, m) + (2/3) Q2(11, 2).
double distoDiffFreqRe(const DistoDiffFreqArgs* args);
double distoDiffFreqIm(const DistoDiffFreqArgs* args);

// A complex number as real and imaginary part.
struct DistoComplex {
    double re;
    double im;
};

// c (P1 P2 Q3 + P1 P3 Q2 + P2 P3 Q1).
double distoTripleProductRe(double c, DistoComplex p1, DistoComplex p2, DistoComplex p3, DistoComplex q1,
                            DistoComplex q2, DistoComplex q3);
double distoTripleProductIm(double c, DistoComplex p1, DistoComplex p2, DistoComplex p3, DistoComplex q1,
                            DistoComplex q2, DistoComplex q3);

// The one-variable kernels: c3 V1^3 + 2 c2 V1 V2.
double distoThirdHarmonic1Re(double c2, double c3, DistoComplex v1, DistoComplex v2);
double distoThirdHarmonic1Im(double c2, double c3, DistoComplex v1, DistoComplex v2);
// c3 V1^2 Vb + (2/3) c2 Vb V11 + (4/3) c2 V1 Vm.
double distoDiffFreq1Re(double c2, double c3, DistoComplex v1, DistoComplex vb, DistoComplex v11, DistoComplex vm);
double distoDiffFreq1Im(double c2, double c3, DistoComplex v1, DistoComplex vb, DistoComplex v11, DistoComplex vm);
