// Derivative records for the distortion analysis: a quantity carried with
// all its partial derivatives up to third order in three variables p, q
// and r (forward-mode differentiation truncated at third order).
//
// A device's distortion setup seeds its controlling voltages as records
// whose value is the operating-point voltage and whose first derivative in
// one variable is 1, combines them with the operations below instead of
// plain arithmetic, and reads the second- and third-order entries of the
// results as the power-series coefficients that the distortion kernels
// take (distortion.h). The entries are true derivatives, not divided by
// factorials, in the order the kernels take their coefficients.
//
// Every operation writes a whole result record and reads its operands
// completely first, so the result may be one of the operands. None
// allocates or reports an error; the reciprocal, quotient and power of a
// zero value divide by zero in floating point, and callers do not pass one.
#pragma once

#include <type_traits>

struct PartialsRecord {
    double value;
    double d1_p;
    double d1_q;
    double d1_r;
    double d2_p2;
    double d2_q2;
    double d2_r2;
    double d2_pq;
    double d2_qr;
    double d2_pr;
    double d3_p3;
    double d3_q3;
    double d3_r3;
    double d3_p2q;
    double d3_p2r;
    double d3_pq2;
    double d3_q2r;
    double d3_pr2;
    double d3_qr2;
    double d3_pqr;
};

static_assert(std::is_trivial_v<PartialsRecord> && sizeof(PartialsRecord) == 20 * sizeof(double));

void partialsCopy(const PartialsRecord* a, PartialsRecord* result);
void partialsSum(const PartialsRecord* a, const PartialsRecord* b, PartialsRecord* result);
void partialsScale(const PartialsRecord* a, double c, PartialsRecord* result);
void partialsProduct(const PartialsRecord* a, const PartialsRecord* b, PartialsRecord* result);
void partialsQuotient(const PartialsRecord* a, const PartialsRecord* b, PartialsRecord* result);
void partialsReciprocal(const PartialsRecord* a, PartialsRecord* result);
void partialsPower(const PartialsRecord* a, double x, PartialsRecord* result);
// The square root of a record whose value is exactly 0 is the zero record.
void partialsSqrt(const PartialsRecord* a, PartialsRecord* result);
void partialsCube(const PartialsRecord* a, PartialsRecord* result);
void partialsExp(const PartialsRecord* a, PartialsRecord* result);
void partialsCos(const PartialsRecord* a, PartialsRecord* result);
void partialsTan(const PartialsRecord* a, PartialsRecord* result);
void partialsAtan(const PartialsRecord* a, PartialsRecord* result);
