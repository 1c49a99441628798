// The distortion kernels: the quadratic and cubic forms of a device's
// power-series coefficients on the phasors of its controlling voltages.
#include "circuit/distortion.h"

#include <complex>

namespace {

using Complex = std::complex<double>;

// The array index is the variable number used by SECOND_TERMS and THIRD_TERMS, so the three
// phasors must stay in the order x, y, z.
struct PhasorSet {
    Complex v[3];  // x, y, z
};

PhasorSet distoSet(const DistoPhasors* p)
{
    return { { Complex(p->xRe, p->xIm), Complex(p->yRe, p->yIm), Complex(p->zRe, p->zIm) } };
}

Complex distoValue(DistoComplex c)
{
    return { c.re, c.im };
}

// The variables of each second-order coefficient, in coefficient order:
// xx, yy, zz, xy, yz, xz.
constexpr int SECOND_TERMS[6][2] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 0, 1 }, { 1, 2 }, { 0, 2 } };
// And of each third-order one: xxx, yyy, zzz, xxy, xxz, xyy, yyz, xzz,
// yzz, xyz.
constexpr int THIRD_TERMS[10][3] = { { 0, 0, 0 }, { 1, 1, 1 }, { 2, 2, 2 }, { 0, 0, 1 }, { 0, 0, 2 },
                                     { 0, 1, 1 }, { 1, 1, 2 }, { 0, 2, 2 }, { 1, 2, 2 }, { 0, 1, 2 } };

// Q2(A, B): each monomial c u v becomes c (Au Bv + Av Bu) / 2.
Complex distoQ2(const DistoCoefficients* c, const PhasorSet& a, const PhasorSet& b)
{
    Complex sum = 0.0;
    for (int t = 0; t < 6; t++) {
        const int u = SECOND_TERMS[t][0];
        const int v = SECOND_TERMS[t][1];
        // For a square term u equals v, both products are the same and the halving leaves c Au Bu:
        // c = 3, A = 2, B = 5 gives 3 * 0.5 * (10 + 10) = 30. For a cross term with A equal to B
        // the result is c Au Av, the monomial itself.
        sum += c->second[t] * 0.5 * (a.v[u] * b.v[v] + a.v[v] * b.v[u]);
    }
    return sum;
}

// C3(A, B, C): each monomial c u v w becomes the mean of its six
// assignments of the sets to the factors.
Complex distoC3(const DistoCoefficients* c, const PhasorSet& a, const PhasorSet& b, const PhasorSet& d)
{
    // Each row tells which factor of the monomial the sets a, b and d take. For xxy, y falls to
    // each set in two of the six rows, so the mean is c (ax bx dy + ax by dx + ay bx dx) / 3.
    static constexpr int PERMUTATIONS[6][3] = { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 },
                                                { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } };
    Complex sum = 0.0;
    for (int t = 0; t < 10; t++) {
        // A zero coefficient adds nothing for finite phasors, so its six assignments, twelve
        // complex products, are skipped.
        if (c->third[t] == 0.0)
            continue;
        Complex term = 0.0;
        for (const auto& p : PERMUTATIONS)
            term += a.v[THIRD_TERMS[t][p[0]]] * b.v[THIRD_TERMS[t][p[1]]] * d.v[THIRD_TERMS[t][p[2]]];
        sum += c->third[t] * term / 6.0;
    }
    return sum;
}

Complex distoSecondHarmonic(const DistoCoefficients* c, const DistoPhasors* first)
{
    const PhasorSet one = distoSet(first);
    return distoQ2(c, one, one);
}

// The 2 is the cross term of a square: c (v1 + v2)^2 holds 2 c v1 v2, and there the f1 and 2f1
// responses mix to 3f1.
Complex distoThirdHarmonic(const DistoCoefficients* c, const DistoPhasors* first, const DistoPhasors* second)
{
    const PhasorSet one = distoSet(first);
    const PhasorSet two = distoSet(second);
    return distoC3(c, one, one, one) + 2.0 * distoQ2(c, one, two);
}

// The cross term's factor 2 is left out here, so the response is half the full one until
// DISTOkernelProcess scales it by 4 instead of 2.
Complex distoSumFreq(const DistoCoefficients* c, const DistoPhasors* first, const DistoPhasors* second)
{
    return distoQ2(c, distoSet(first), distoSet(second));
}

// In full, the mixing at 2f1 - f2 is 3 C3(1, 1, 2) + 2 Q2(1, M) + 2 Q2(11, 2), with M the whole f1
// - f2 response. The common 3 is left to the output factor 6, and `diff` holds half of M, like the
// f1 + f2 response. Dividing by 3 gives the weights 1, 4/3 and 2/3.
Complex distoDiffFreq(const DistoDiffFreqArgs* args)
{
    const PhasorSet one = distoSet(&args->first);
    const PhasorSet two = distoSet(&args->second);
    const PhasorSet eleven = distoSet(&args->twoF1);
    const PhasorSet m = distoSet(&args->diff);
    return distoC3(&args->c, one, one, two) + (4.0 / 3.0) * distoQ2(&args->c, one, m) +
           (2.0 / 3.0) * distoQ2(&args->c, eleven, two);
}

// Each Q stands in for one P in turn. The three products are summed, not averaged as in distoC3:
// with Q equal to P = 1, 2, 3 the result is 18 c, not 6 c.
Complex distoTripleProduct(double c, DistoComplex p1, DistoComplex p2, DistoComplex p3, DistoComplex q1,
                           DistoComplex q2, DistoComplex q3)
{
    const Complex a1 = distoValue(p1), a2 = distoValue(p2), a3 = distoValue(p3);
    const Complex b1 = distoValue(q1), b2 = distoValue(q2), b3 = distoValue(q3);
    return c * (a1 * a2 * b3 + a1 * a3 * b2 + a2 * a3 * b1);
}

// Equals distoThirdHarmonic with just the xx and xxx coefficients set. For c2 = 3, c3 = 2, V1 = 2,
// V2 = 5 it is 16 + 60 = 76.
Complex distoThirdHarmonic1(double c2, double c3, DistoComplex v1, DistoComplex v2)
{
    const Complex a = distoValue(v1);
    return c3 * a * a * a + 2.0 * c2 * a * distoValue(v2);
}

// Equals distoDiffFreq with one variable, so the weights must change in both together. For c2 = 3,
// c3 = 1, V1 = 2, Vb = 1, V11 = 4, Vm = 5 it is 4 + 8 + 40 = 52.
Complex distoDiffFreq1(double c2, double c3, DistoComplex v1, DistoComplex vb, DistoComplex v11, DistoComplex vm)
{
    const Complex a = distoValue(v1);
    const Complex b = distoValue(vb);
    return c3 * a * a * b + (2.0 / 3.0) * c2 * b * distoValue(v11) + (4.0 / 3.0) * c2 * a * distoValue(vm);
}

} // namespace

// Here and in the pairs below, the Re and Im functions each evaluate the whole complex kernel, so
// both need the same arguments to give the parts of one number.
double distoSecondHarmonicRe(const DistoCoefficients* c, const DistoPhasors* first)
{
    return distoSecondHarmonic(c, first).real();
}

double distoSecondHarmonicIm(const DistoCoefficients* c, const DistoPhasors* first)
{
    return distoSecondHarmonic(c, first).imag();
}

double distoThirdHarmonicRe(const DistoCoefficients* c, const DistoPhasors* first, const DistoPhasors* second)
{
    return distoThirdHarmonic(c, first, second).real();
}

double distoThirdHarmonicIm(const DistoCoefficients* c, const DistoPhasors* first, const DistoPhasors* second)
{
    return distoThirdHarmonic(c, first, second).imag();
}

double distoSumFreqRe(const DistoCoefficients* c, const DistoPhasors* first, const DistoPhasors* second)
{
    return distoSumFreq(c, first, second).real();
}

double distoSumFreqIm(const DistoCoefficients* c, const DistoPhasors* first, const DistoPhasors* second)
{
    return distoSumFreq(c, first, second).imag();
}

double distoDiffFreqRe(const DistoDiffFreqArgs* args)
{
    return distoDiffFreq(args).real();
}

double distoDiffFreqIm(const DistoDiffFreqArgs* args)
{
    return distoDiffFreq(args).imag();
}

double distoTripleProductRe(double c, DistoComplex p1, DistoComplex p2, DistoComplex p3, DistoComplex q1,
                            DistoComplex q2, DistoComplex q3)
{
    return distoTripleProduct(c, p1, p2, p3, q1, q2, q3).real();
}

double distoTripleProductIm(double c, DistoComplex p1, DistoComplex p2, DistoComplex p3, DistoComplex q1,
                            DistoComplex q2, DistoComplex q3)
{
    return distoTripleProduct(c, p1, p2, p3, q1, q2, q3).imag();
}

double distoThirdHarmonic1Re(double c2, double c3, DistoComplex v1, DistoComplex v2)
{
    return distoThirdHarmonic1(c2, c3, v1, v2).real();
}

double distoThirdHarmonic1Im(double c2, double c3, DistoComplex v1, DistoComplex v2)
{
    return distoThirdHarmonic1(c2, c3, v1, v2).imag();
}

double distoDiffFreq1Re(double c2, double c3, DistoComplex v1, DistoComplex vb, DistoComplex v11, DistoComplex vm)
{
    return distoDiffFreq1(c2, c3, v1, vb, v11, vm).real();
}

double distoDiffFreq1Im(double c2, double c3, DistoComplex v1, DistoComplex vb, DistoComplex v11, DistoComplex vm)
{
    return distoDiffFreq1(c2, c3, v1, vb, v11, vm).imag();
}
