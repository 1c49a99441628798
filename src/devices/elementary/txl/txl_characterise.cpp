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

#include "circuit/util/memory.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <utility>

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

// out[n] = sum over k of x[k] y[n - k], n < count.
void TXLseriesProduct(const double* x, const double* y, int count, double* out)
{
    for (int n = 0; n < count; n++) {
        double sum = 0.0;
        for (int k = 0; k <= n; k++)
            sum += x[k] * y[n - k];
        out[n] = sum;
    }
}

void TXLpivotFailure()
{
    std::fprintf(stderr, " can not choose a pivot \n");
}

// The poles (roots of s^3 + x2 s^2 + x1 s + x0) and residues N(p)/D'(p)
// with N(s) = n2 s^2 + n1 s + n0.
struct TXLfit {
    double poles[3];
    int complexPair;  // poles[1] +- i poles[2]
    double residues[3];  // for a pair: real and imaginary part of the residue at poles[1] + i poles[2]
};

void TXLresidues(double x2, double x1, double n2, double n1, double n0, TXLfit* fit)
{
    auto residue = [&](Complex s) { return (n2 * s * s + n1 * s + n0) / (3.0 * s * s + 2.0 * x2 * s + x1); };
    fit->residues[0] = residue(fit->poles[0]).real();
    if (fit->complexPair) {
        Complex r = residue(Complex(fit->poles[1], fit->poles[2]));
        fit->residues[1] = r.real();
        fit->residues[2] = r.imag();
    } else {
        fit->residues[1] = residue(fit->poles[1]).real();
        fit->residues[2] = residue(fit->poles[2]).real();
    }
}

// The admittance fit in s: Y/Y0 = 1 + m1/s + m2/s^2 + ..., e = Y(0)/Y0.
ErrorCode TXLadmittanceFit(double alpha, double beta, TXLfit* fit)
{
    double up[6], down[6], m[6];
    TXLbinomialSeries(alpha, 0.5, 6, up);
    TXLbinomialSeries(beta, -0.5, 6, down);
    TXLseriesProduct(up, down, 6, m);
    double e = std::sqrt(alpha / beta);
    double system[3][4] = {
        { 1.0 - e, m[1], m[2], -m[3] },
        { m[1], m[2], m[3], -m[4] },
        { m[2], m[3], m[4], -m[5] },
    };
    double x[3];
    if (!TXLsolve3(system, 1e-16, x)) {
        TXLpivotFailure();
        return ERR_BAD_VALUE;
    }
    if (TXLcubicRoots(x[2], x[1], x[0], 1e-18, fit->poles)) {
        std::printf("***** Two Imaginary Roots in Characteristic Admittance.\n");
        std::fflush(stdout);
        return ERR_BAD_VALUE;
    }
    fit->complexPair = 0;
    TXLresidues(x[2], x[1], m[1], m[2] + m[1] * x[2], (e - 1.0) * x[0], fit);
    return ERR_OK;
}

// The propagation fit, first in y = 1/(g_ s), then back in s.
ErrorCode TXLpropagationFit(double alpha, double beta, double root, double length, double r, double g,
                            TXLfit* fit)
{
    double a[7], b[7], sq[7];
    TXLbinomialSeries(alpha, 0.5, 7, a);
    TXLbinomialSeries(beta, 0.5, 7, b);
    TXLseriesProduct(a, b, 7, sq);  // sqrt((1 + alpha x)(1 + beta x))
    double k[6] = {};
    double power = root;
    for (int j = 1; j <= 5; j++) {
        power *= root;  // root^(j + 1)
        k[j] = length * power * sq[j + 1];
    }
    double c[6] = { 1.0 };
    for (int n = 1; n <= 5; n++) {
        double sum = 0.0;
        for (int j = 1; j <= n; j++)
            sum += j * (-k[j]) * c[n - j];
        c[n] = sum / n;
    }
    double tau = length * root;
    double v = 0.5 * (alpha + beta);
    double d0 = std::exp(tau * v - length * std::sqrt(r * g));
    double system[3][4] = {
        { 1.0 - d0, c[1], c[2], -c[3] },
        { c[1], c[2], c[3], -c[4] },
        { c[2], c[3], c[4], -c[5] },
    };
    double x[3];
    if (!TXLsolve3(system, 1e-28, x)) {
        TXLpivotFailure();
        return ERR_BAD_VALUE;
    }
    double g2 = root * root, g3 = g2 * root;
    double x2 = x[2] / root, x1 = x[1] / g2, x0 = x[0] / g3;
    fit->complexPair = TXLcubicRoots(x2, x1, x0, 1e-16, fit->poles);
    if (fit->complexPair) {
        std::printf("***** Two Imaginary Roots.\n");
        std::fflush(stdout);
    }
    TXLresidues(x2, x1, c[1] / root, (c[2] + c[1] * x[2]) / g2, (d0 - 1.0) * x[0] / g3, fit);
    return ERR_OK;
}

// Term k of a fit as a complex pole and residue (the pair's second member
// is the conjugate of its first).
Complex TXLpole(const TXLfit& fit, int k)
{
    if (fit.complexPair && k >= 1)
        return Complex(fit.poles[1], k == 1 ? fit.poles[2] : -fit.poles[2]);
    return fit.poles[k];
}

Complex TXLresidue(const TXLfit& fit, int k)
{
    if (fit.complexPair && k >= 1)
        return Complex(fit.residues[1], k == 1 ? fit.residues[2] : -fit.residues[2]);
    return fit.residues[k];
}

// Partial fractions of (1 + sum a_i/(s - p_i))(1 + sum b_j/(s - q_j)):
// the coefficient at p_i is a_i (1 + sum_j b_j/(p_i - q_j)), the one at q_j
// is b_j (1 + sum_i a_i/(q_j - p_i)).
void TXLproductTerms(const TXLfit& admittance, const TXLfit& propagation, TxlTerm* product)
{
    for (int i = 0; i < 3; i++) {
        Complex sum = 1.0;
        for (int j = 0; j < 3; j++)
            sum += TXLresidue(propagation, j) / (admittance.poles[i] - TXLpole(propagation, j));
        product[i].coeff = admittance.residues[i] * sum.real();
        product[i].pole = admittance.poles[i];
    }
    for (int j = 0; j < 3; j++) {
        if (propagation.complexPair && j == 2)
            break;  // the pair's conjugate member: stored with its first
        Complex q = TXLpole(propagation, j);
        Complex sum = 1.0;
        for (int i = 0; i < 3; i++)
            sum += admittance.residues[i] / (q - admittance.poles[i]);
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
    for (int column = 0; column < 3; column++) {
        int best = column;
        for (int row = column + 1; row < 3; row++) {
            if (std::fabs(matrix[row][column]) > std::fabs(matrix[best][column]))
                best = row;
        }
        if (!(std::fabs(matrix[best][column]) >= limit))
            return false;
        if (best != column) {
            for (int k = 0; k < 4; k++)
                std::swap(matrix[best][k], matrix[column][k]);
        }
        for (int row = 0; row < 3; row++) {
            if (row == column)
                continue;
            double factor = matrix[row][column] / matrix[column][column];
            for (int k = column; k < 4; k++)
                matrix[row][k] -= factor * matrix[column][k];
        }
    }
    for (int row = 0; row < 3; row++)
        x[row] = matrix[row][3] / matrix[row][row];
    return true;
}

int TXLcubicRoots(double c, double d, double r, double scale, double roots[3])
{
    double q = (c * c - 3.0 * d) / 9.0;
    double w = (2.0 * c * c * c - 9.0 * c * d + 27.0 * r) / 54.0;
    double s0 = 0.0;
    if (q * q * q - w * w >= 0.0) {
        if (q > 0.0) {
            double cosine = std::fmax(-1.0, std::fmin(1.0, w / (q * std::sqrt(q))));
            s0 = -2.0 * std::sqrt(q) * std::cos(std::acos(cosine) / 3.0) - c / 3.0;
        } else {
            s0 = -c / 3.0;  // a triple root
        }
    } else if (w > 0.0) {
        double s = std::pow(std::sqrt(w * w - q * q * q) + w, 0.3333333333333333);
        s0 = -(s + q / s) - c / 3.0;
    } else if (w < 0.0) {
        double s = std::pow(std::sqrt(w * w - q * q * q) - w, 0.3333333333333333);
        s0 = s + q / s - c / 3.0;
    } else {
        s0 = -c / 3.0;
    }

    // Newton steps polish the first root; without settling, s0 is kept.
    double s1 = s0;
    double previous = s0;
    bool settled = false;
    for (int step = 0; step < 32; step++) {
        double f = ((previous + c) * previous + d) * previous + r;
        double slope = (3.0 * previous + 2.0 * c) * previous + d;
        double next = previous - f / slope;
        if (std::fabs(next - previous) <= 5e-4) {
            s1 = next;
            settled = true;
            break;
        }
        previous = next;
    }
    if (!settled)
        s1 = s0;
    roots[0] = s1;

    // The other two solve s^2 + (c + s1) s - r/s1 = 0.
    double b = c + s1;
    double product = -r / s1;
    double discriminant = b * b + 4.0 * r / s1;
    double unscale = 1.0 / std::sqrt(scale);
    if (discriminant < 0.0) {
        roots[1] = -b / 2.0;
        roots[2] = std::sqrt(-discriminant * scale) * unscale / 2.0;
        return 1;
    }
    double root = std::sqrt(discriminant * scale) * unscale;
    double u = -(b + (b >= 0.0 ? root : -root)) / 2.0;
    roots[1] = u;
    roots[2] = product / u;
    return 0;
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

    TXLfit admittance {}, propagation {};
    if (ErrorCode error = TXLadmittanceFit(alpha, beta, &admittance))
        return error;
    if (ErrorCode error = TXLpropagationFit(alpha, beta, root, length, r, g, &propagation))
        return error;
    s.k2 = std::exp(-tau * v);
    s.complexPair = propagation.complexPair;
    for (int i = 0; i < 3; i++) {
        s.admittance[i] = { admittance.residues[i], admittance.poles[i], 0.0, 0.0 };
        s.propagation[i] = { propagation.residues[i], propagation.poles[i], 0.0, 0.0 };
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
    double length = (here->flags & TXL_LENGTH_GIVEN) ? here->length : model->length;
    return TXLcharacteriseLine(here->header.instanceName, model->r, model->l, model->g, model->c, length,
                               &here->accepted);
}
