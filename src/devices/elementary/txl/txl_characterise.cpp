// Characterising a simple lossy line from r, l, g, c and its length.
//
// With alpha = g/c, beta = r/l, g_ = sqrt(l c), delay tau = length g_ and
// v = (alpha + beta)/2:
//   Y(s)/Y0 = sqrt((s + alpha)/(s + beta))           ~ 1 + sum a_i/(s - p_i)
//   P(s)    = exp(-tau (sqrt((s+alpha)(s+beta)) - s)) ~ K2 (1 + sum b_j/(s - q_j))
// Each fit is a Pade form: three poles and residues that match the value
// at s = 0 and the first five coefficients of the expansion at large s.
// Their product gives six more terms. The coefficients are scaled by Y0,
// K2 and K3 = K2 Y0, as the load uses them.
#include "devices/elementary/txl/txl_defs.h"
#include "devices/elementary/common/line_shared.h"

#include "circuit/util/memory.h"

#include <cmath>
#include <complex>
#include <cstdio>

namespace {

using Complex = std::complex<double>;

// Coefficients 0..count-1 of the series of (1 + a x)^exponent.
void TXLbinomialSeries(double a, double exponent, int count, double* out)
{
    double term = 1.0;
    for (int k = 0; k < count; k++) {
        out[k] = term;
        term *= (exponent - k) / (k + 1) * a;
    }
}

void TXLpivotFailure()
{
    std::fprintf(stderr, " can not choose a pivot \n");
}

// The admittance fit in s: Y/Y0 = 1 + m1/s + m2/s^2 + ..., e = Y(0)/Y0.
ErrorCode TXLadmittanceFit(double alpha, double beta, LineFit* fit)
{
    double up[6], down[6], m[6];
    TXLbinomialSeries(alpha, 0.5, 6, up);
    TXLbinomialSeries(beta, -0.5, 6, down);
    LINEseriesProduct(6, up, down, m);
    double e = std::sqrt(alpha / beta);
    if (!LINEpadeFit(m, e, LineFitRule { 1e-16, 1e-18, false }, fit)) {
        TXLpivotFailure();
        return ERR_BAD_VALUE;
    }
    if (fit->complexPair) {
        std::printf("***** Two Imaginary Roots in Characteristic Admittance.\n");
        std::fflush(stdout);
        return ERR_BAD_VALUE;
    }
    return ERR_OK;
}

// The propagation fit, first in y = 1/(g_ s), then back in s.
ErrorCode TXLpropagationFit(double alpha, double beta, double root, double length, double r, double g,
                            LineFit* fit)
{
    double a[7], b[7], sq[7];
    TXLbinomialSeries(alpha, 0.5, 7, a);
    TXLbinomialSeries(beta, 0.5, 7, b);
    LINEseriesProduct(7, a, b, sq);  // sqrt((1 + alpha x)(1 + beta x))
    // The exponent's series -k1 y - k2 y^2 - ..., and its exponential c.
    double exponent[6] = {};
    double power = root;
    for (int j = 1; j <= 5; j++) {
        power *= root;  // root^(j + 1)
        exponent[j] = -(length * power * sq[j + 1]);
    }
    double c[6];
    LINEexpSeries(6, exponent, c);
    double tau = length * root;
    double v = 0.5 * (alpha + beta);
    double d0 = std::exp(tau * v - length * std::sqrt(r * g));
    double x[3];
    if (!LINEpadeDenominator(c, d0, 1e-28, false, x)) {
        TXLpivotFailure();
        return ERR_BAD_VALUE;
    }
    double g2 = root * root, g3 = g2 * root;
    double x2 = x[2] / root, x1 = x[1] / g2, x0 = x[0] / g3;
    fit->complexPair = LINEcubicRoots(x2, x1, x0, 1e-16, false, fit->pole);
    if (fit->complexPair) {
        std::printf("***** Two Imaginary Roots.\n");
        std::fflush(stdout);
    }
    LINEfitResidues(x2, x1, c[1] / root, (c[2] + c[1] * x[2]) / g2, (d0 - 1.0) * x[0] / g3, fit);
    return ERR_OK;
}

// Term k of a fit as a complex pole and residue (the pair's second member
// is the conjugate of its first).
Complex TXLpole(const LineFit& fit, int k)
{
    if (fit.complexPair && k >= 1)
        return Complex(fit.pole[1], k == 1 ? fit.pole[2] : -fit.pole[2]);
    return fit.pole[k];
}

Complex TXLresidue(const LineFit& fit, int k)
{
    if (fit.complexPair && k >= 1)
        return Complex(fit.residue[1], k == 1 ? fit.residue[2] : -fit.residue[2]);
    return fit.residue[k];
}

// Partial fractions of (1 + sum a_i/(s - p_i))(1 + sum b_j/(s - q_j)):
// the coefficient at p_i is a_i (1 + sum_j b_j/(p_i - q_j)), the one at q_j
// is b_j (1 + sum_i a_i/(q_j - p_i)).
void TXLproductTerms(const LineFit& admittance, const LineFit& propagation, TxlTerm* product)
{
    for (int i = 0; i < 3; i++) {
        Complex sum = 1.0;
        for (int j = 0; j < 3; j++)
            sum += TXLresidue(propagation, j) / (admittance.pole[i] - TXLpole(propagation, j));
        product[i].coeff = admittance.residue[i] * sum.real();
        product[i].pole = admittance.pole[i];
    }
    for (int j = 0; j < 3; j++) {
        if (propagation.complexPair && j == 2)
            break;  // the pair's conjugate member: stored with its first
        Complex q = TXLpole(propagation, j);
        Complex sum = 1.0;
        for (int i = 0; i < 3; i++)
            sum += admittance.residue[i] / (q - admittance.pole[i]);
        Complex d = TXLresidue(propagation, j) * sum;
        product[3 + j] = { d.real(), q.real(), 0.0, 0.0 };
        if (propagation.complexPair && j == 1)
            product[5] = { d.imag(), q.imag(), 0.0, 0.0 };
    }
}

bool TXLstateIsFinite(const TxlLineState* state)
{
    bool finite = std::isfinite(state->delay) && std::isfinite(state->y0) && std::isfinite(state->k2) &&
                  std::isfinite(state->s1) && std::isfinite(state->s2) && std::isfinite(state->s3);
    for (const TxlTerm& term : state->admittance)
        finite = finite && std::isfinite(term.coeff) && std::isfinite(term.pole);
    for (const TxlTerm& term : state->propagation)
        finite = finite && std::isfinite(term.coeff) && std::isfinite(term.pole);
    for (const TxlTerm& term : state->product)
        finite = finite && std::isfinite(term.coeff) && std::isfinite(term.pole);
    return finite;
}

} // namespace

bool TXLsolve3(double matrix[3][4], double limit, double x[3])
{
    return LINEsolve3(matrix, limit, false, x);
}

int TXLcubicRoots(double c, double d, double r, double scale, double roots[3])
{
    return LINEcubicRoots(c, d, r, scale, false, roots) ? 1 : 0;
}

ErrorCode TXLcharacteriseLine(const char* name, double r, double l, double g, double c, double length,
                              TxlLineState* state)
{
    if (length == 0.0) {
        std::fprintf(stderr, "(Error) transmission line of zero length\n");
        return ERR_BAD_VALUE;
    }
    double lPrime = l > 1e-12 ? l : 1e-12;
    TxlLineState& s = *state;
    if (r / lPrime < 500000.0 && g < 0.01) {
        s.lossless = 1;
        s.delay = length * std::sqrt(lPrime * c) * 1e12;
        s.y0 = s.k3 = std::sqrt(c / lPrime);
        s.k2 = 1.0;
        s.s1 = s.s2 = s.s3 = 0.0;
        return ERR_OK;
    }
    s.lossless = 0;
    if (!(r > 0.0) || !(c > 0.0)) {
        std::fprintf(stderr, "(Error) transmission line %s: a lossy line needs r > 0 and c > 0\n",
                     name ? name : "");
        return ERR_BAD_VALUE;
    }
    double alpha = g / c;
    double beta = r / lPrime;
    double root = std::sqrt(lPrime * c);
    double tau = length * root;
    double v = 0.5 * (alpha + beta);
    s.y0 = std::sqrt(c / lPrime);

    LineFit admittance {}, propagation {};
    if (ErrorCode error = TXLadmittanceFit(alpha, beta, &admittance))
        return error;
    if (ErrorCode error = TXLpropagationFit(alpha, beta, root, length, r, g, &propagation))
        return error;
    s.k2 = std::exp(-tau * v);
    s.complexPair = propagation.complexPair;
    for (int i = 0; i < 3; i++) {
        s.admittance[i] = { admittance.residue[i], admittance.pole[i], 0.0, 0.0 };
        s.propagation[i] = { propagation.residue[i], propagation.pole[i], 0.0, 0.0 };
    }
    TXLproductTerms(admittance, propagation, s.product);
    s.delay = tau * 1e12;

    s.k3 = s.k2 * s.y0;
    s.s1 = s.s2 = s.s3 = 0.0;
    for (TxlTerm& term : s.admittance) {
        term.coeff *= s.y0;
        s.s1 += term.coeff;
    }
    for (TxlTerm& term : s.propagation) {
        term.coeff *= s.k2;
        s.s2 += term.coeff;
    }
    for (TxlTerm& term : s.product) {
        term.coeff *= s.k3;
        s.s3 += term.coeff;
    }
    if (!TXLstateIsFinite(&s)) {
        std::fprintf(stderr, "(Error) transmission line %s: the line's fit is not finite\n", name ? name : "");
        return ERR_BAD_VALUE;
    }
    return ERR_OK;
}

ErrorCode TXLcharacterise(TxlInstance* here, const TxlModel* model)
{
    if (!here->accepted.end1)
        TXLcountLinkedLines(1);
    here->accepted = TxlLineState {};
    here->tentative = TxlLineState {};
    TxlNameEntry* ends[2] = { TXLnameTreeFind(&TXLtransLineNames, here->end1Name ? here->end1Name : ""),
                              TXLnameTreeFind(&TXLtransLineNames, here->end2Name ? here->end2Name : "") };
    for (TxlNameEntry* entry : ends) {
        if (!entry->endNode) {
            entry->endNode = mem_alloc_array<TxlEndNode>(1);
            entry->endNode->owner = entry;
        }
    }
    for (TxlLineState* state : { &here->accepted, &here->tentative }) {
        state->end1 = ends[0]->endNode;
        state->end2 = ends[1]->endNode;
    }
    double length = here->lengthGiven ? here->length : model->length;
    return TXLcharacteriseLine(here->header.instanceName, model->r, model->l, model->g, model->c, length,
                               &here->accepted);
}
