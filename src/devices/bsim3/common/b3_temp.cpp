// The plain pieces of the BSIM3 3.2 and 3.3 temperature passes.
#include "devices/bsim3/common/b3_temp.h"

#include "circuit/frontend_interface.h"

namespace {

// The analysis type from which the body-effect warnings are silent
// (sensitivity and periodic steady state).
constexpr int B3_QUIET_JOB_TYPE = 9;

} // namespace

B3PassTemps B3passTemps(double temp, double tnom)
{
    B3PassTemps t;
    t.temp = temp;
    t.tnom = tnom;
    t.ratio = temp / tnom;
    // The intrinsic values belong to tnom, not temp, so B3saturationFactor can use them as the
    // reference side of its exponent.
    t.intrinsic = B3intrinsic(tnom);
    return t;
}

void B3clampPotential(double* pb, const char* message)
{
    if (*pb < 0.1) {
        *pb = 0.1;
        std::fprintf(stderr, "%s", message);
    }
}

double B3saturationFactor(const B3PassTemps& t, double vtm, double xti, double nj)
{
    // Exact equality skips the formula, so no rounding error enters at the nominal temperature.
    if (t.temp == t.tnom)
        return 1.0;
    // Silicon band gap in eV at T: at 300 K, 1.16 - 0.0449 = 1.115.
    const double eg = 1.16 - 7.02e-4 * t.temp * t.temp / (t.temp + 1108.0);
    const double t0 = t.intrinsic.Eg0 / t.intrinsic.Vtm0 - eg / vtm + xti * std::log(t.temp / t.tnom);
    return std::exp(t0 / nj);
}

void B3capacitanceAt(double* out, double c, double tc, double delTemp, const char* message)
{
    const double t0 = tc * delTemp;
    // A factor of exactly zero passes here and stores 0 without the message.
    if (t0 >= -1.0) {
        *out = c * (1.0 + t0);
    } else if (c > 0.0) {
        *out = 0.0;
        std::fprintf(stderr, "%s", message);
    }
}

double B3potentialAt(double pb, double tpb, double delTemp, bool clampAtEqual, const char* message)
{
    double phi = pb - tpb * delTemp;
    // At exactly 0.01 the clamp leaves phi unchanged, so clampAtEqual decides only whether the
    // message appears.
    if (phi < 0.01 || (clampAtEqual && phi == 0.01)) {
        phi = 0.01;
        std::fprintf(stderr, "%s", message);
    }
    return phi;
}

double B3sizeOffset(double base, double l, double w, double byL, double byW, double byLW, double ln, double wn)
{
    const double t0 = std::pow(l, ln);
    const double t1 = std::pow(w, wn);
    return base + byL / t0 + byW / t1 + byLW / (t0 * t1);
}

double B3vbsc(double k1, double k2, double phi, double vbm)
{
    double vbsc = -30.0;
    if (k2 < 0.0) {
        // With k1 = 0.53, k2 = -0.0186 and phi = 0.8, t0 is about -14.2 and vbsc about -182, which
        // is then limited to -30.
        const double t0 = 0.5 * k1 / k2;
        vbsc = 0.9 * (phi - t0 * t0);
        if (vbsc > -3.0)
            vbsc = -3.0;
        else if (vbsc < -30.0)
            vbsc = -30.0;
    }
    // Applied last, so a vbm below -30 takes the result below that range.
    return vbsc > vbm ? vbm : vbsc;
}

double B3shortChannelTerm(double x)
{
    if (x > -34.0) {
        const double e = std::exp(x);
        return e * (1.0 + 2.0 * e);
    }
    // About the value of the formula at x = -34, so the result hardly jumps at the cutoff and
    // stays above zero.
    return 1.7139084310000058e-15;
}

bool B3bodyWarningsMuted(const CircuitRecord* circuit)
{
    // Without a current job the warnings are not muted; circuit itself must not be null, which
    // B3bodyWarnings tests first.
    return circuit->currentJob && circuit->currentJob->type >= B3_QUIET_JOB_TYPE;
}
