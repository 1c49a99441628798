/*
 * Guards front-end reporting and computes the junction coefficients and series conductances that
 * the per-instance temperature pass stores.
 */
#include "devices/mos/common/mos_temp.h"


void MOSreport(int severity, const char* format, const char* name)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { name };
    activeFrontEnd->reportError(severity, format, names);
}

MosJunctionSide MOSjunctionSide(double fc, double mj, double mjsw, double pb, double corner, double czb, double czbsw)
{
    // Needs fc below 1 for the logarithm, and mj and mjsw other than 1 for the divisions in
    // charge0.
    const double arg = 1.0 - fc;
    const double sarg = std::exp(-mj * std::log(arg));
    const double sargsw = std::exp(-mjsw * std::log(arg));
    MosJunctionSide j;
    j.bottom = czb;
    j.sidewall = czbsw;
    j.cap1 = czb * (1.0 - fc * (1.0 + mj)) * sarg / arg + czbsw * (1.0 - fc * (1.0 + mjsw)) * sargsw / arg;
    j.cap2 = czb * mj * sarg / (arg * pb) + czbsw * mjsw * sargsw / (arg * pb);
    // Subtracting the polynomial's value at the corner makes the charge continuous there.
    j.charge0 = czb * pb * (1.0 - arg * sarg) / (1.0 - mj) + czbsw * pb * (1.0 - arg * sargsw) / (1.0 - mjsw)
        - j.cap2 * corner * corner / 2.0 - corner * j.cap1;
    return j;
}

double MOSseriesConductance(
    const unsigned* modelGiven, int rGiven, double r, int rshGiven, double rsh, double m, double squares)
{
    // A given r of 0 ends here, so rsh is not consulted.
    if (DEVgiven(modelGiven, rGiven))
        return r != 0.0 ? m / r : 0.0;
    // With rsh 20, squares 2 and m 1 the result is 0.025.
    if (DEVgiven(modelGiven, rshGiven) && rsh != 0.0 && squares != 0.0)
        return m / (rsh * squares);
    return 0.0;
}
