// The diode's distortion: the power-series coefficients of the junction
// current and charge at the operating point (setup mode), and the
// nonlinear currents of each product from the lower-order responses.
//
// The coefficients are the Taylor coefficients of the load's own laws at
// the operating voltage vd, with g the small-signal conductance there:
//   forward        i = csat (e^(vd/vte) - 1):  c2 = g / (2 vte),  c3 = c2 / (3 vte);
//   breakdown      i = -csat e^(-(bvT + vd)/vte):  c2 = -g / (2 vte),  c3 = -c2 / (3 vte);
//   reverse        i = -csat (1 + a), a = (3 vte / (vd e))^3, g = 3 csat a / vd:
//                  c2 = -2 g / vd,  c3 = (10/3) g / vd^2.
// The diffusion charge tt * i has tt times the forward coefficients; the
// depletion charge has those of the integral of its capacitance.
#include "devices/elementary/dio/dio_defs.h"

#include "circuit/analysis_jobs.h"
#include "circuit/distortion.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

// The second- and third-order coefficients of a depletion charge with
// zero-bias capacitance czero, potential pot and grading grading; above
// the threshold the charge is the quadratic continuation.
void DIOdepletionCoefficients(double czero, double pot, double grading, double factor2, double vd, double threshold,
                              double* k2, double* k3)
{
    *k2 = 0.0;
    *k3 = 0.0;
    if (czero == 0.0)
        return;
    if (vd < threshold) {
        const double a = 1.0 - vd / pot;
        *k2 = czero * grading * std::exp(-grading * std::log(a)) / (2.0 * pot * a);
        *k3 = *k2 * (1.0 + grading) / (3.0 * pot * a);
    } else {
        *k2 = czero * grading / (2.0 * factor2 * pot);
    }
}

void DIOinstanceCoefficients(const DiodeModel* model, DiodeInstance* here, const CircuitRecord* circuit)
{
    const DiodeScaled s = DIOscaled(model, here);
    const double vte = s.vte;
    const double vd = circuit->rhsOld[here->posPrimeNode] - circuit->rhsOld[here->header.terminalNodes[1]];
    const double bvT = here->breakdownVoltageAtT;

    here->diffusionChargeCoeff2 = 0.0;
    here->diffusionChargeCoeff3 = 0.0;
    if (vd >= -3.0 * vte) {
        const double g = s.csat * std::exp(vd / vte) / vte;
        here->currentCoeff2 = g / (2.0 * vte);
        here->currentCoeff3 = here->currentCoeff2 / (3.0 * vte);
        here->diffusionChargeCoeff2 = here->transitTimeAtT * here->currentCoeff2;
        here->diffusionChargeCoeff3 = here->transitTimeAtT * here->currentCoeff3;
    } else if (bvT != 0.0 && vd < -bvT) {
        const double g = s.csat * std::exp(-(bvT + vd) / vte) / vte;
        here->currentCoeff2 = -g / (2.0 * vte);
        here->currentCoeff3 = -here->currentCoeff2 / (3.0 * vte);
    } else {
        const double t = 3.0 * vte / (vd * PHYS_EULER);
        const double g = 3.0 * s.csat * t * t * t / vd;
        here->currentCoeff2 = -2.0 * g / vd;
        here->currentCoeff3 = (10.0 / 3.0) * g / (vd * vd);
    }

    double k2 = 0.0;
    double k3 = 0.0;
    double k2sw = 0.0;
    double k3sw = 0.0;
    DIOdepletionCoefficients(s.czero, model->junctionPot, here->gradingAtT, here->capFactor2, vd,
                             here->depletionCapThreshold, &k2, &k3);
    DIOdepletionCoefficients(s.czeroSW, model->sidewallPot, model->sidewallGrading, here->sidewallFactor2, vd,
                             here->depletionCapThreshold, &k2sw, &k3sw);
    here->depletionChargeCoeff2 = k2 + k2sw;
    here->depletionChargeCoeff3 = k3 + k3sw;
}

DistoComplex DIOphasor(const double* re, const double* im, int pos, int neg)
{
    return { re[pos] - re[neg], im[pos] - im[neg] };
}

DistoComplex DIOconj(DistoComplex z)
{
    return { z.re, -z.im };
}

DistoComplex DIOproduct(DistoComplex a, DistoComplex b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

// (c + j omega q) z.
DistoComplex DIOadmittance(double c, double omega, double q, DistoComplex z)
{
    return DIOproduct({ c, omega * q }, z);
}

// The injected current of one product for the instance's junction.
DistoComplex DIOproductCurrent(int mode, const DiodeInstance* here, const DistoJob* job, double omega)
{
    const int pos = here->posPrimeNode;
    const int neg = here->header.terminalNodes[1];
    const double c2 = here->currentCoeff2;
    const double c3 = here->currentCoeff3;
    const double q2 = here->diffusionChargeCoeff2 + here->depletionChargeCoeff2;
    const double q3 = here->diffusionChargeCoeff3 + here->depletionChargeCoeff3;
    const DistoComplex v1 = DIOphasor(job->f1Re, job->f1Im, pos, neg);
    switch (mode) {
    case distoTwoF1: return DIOadmittance(c2, omega, q2, DIOproduct(v1, v1));
    case distoThreeF1: {
        const DistoComplex v2 = DIOphasor(job->twoF1Re, job->twoF1Im, pos, neg);
        const DistoComplex current = { distoThirdHarmonic1Re(c2, c3, v1, v2), distoThirdHarmonic1Im(c2, c3, v1, v2) };
        const DistoComplex charge = { distoThirdHarmonic1Re(q2, q3, v1, v2), distoThirdHarmonic1Im(q2, q3, v1, v2) };
        return { current.re - omega * charge.im, current.im + omega * charge.re };
    }
    case distoSumF1F2: {
        const DistoComplex vb = DIOphasor(job->f2Re, job->f2Im, pos, neg);
        return DIOadmittance(c2, omega, q2, DIOproduct(v1, vb));
    }
    case distoDiffF1F2: {
        const DistoComplex vb = DIOphasor(job->f2Re, job->f2Im, pos, neg);
        return DIOadmittance(c2, omega, q2, DIOproduct(v1, DIOconj(vb)));
    }
    default: {
        const DistoComplex vb = DIOconj(DIOphasor(job->f2Re, job->f2Im, pos, neg));
        const DistoComplex v11 = DIOphasor(job->twoF1Re, job->twoF1Im, pos, neg);
        const DistoComplex vm = DIOphasor(job->diffRe, job->diffIm, pos, neg);
        const DistoComplex current = { distoDiffFreq1Re(c2, c3, v1, vb, v11, vm),
                                       distoDiffFreq1Im(c2, c3, v1, vb, v11, vm) };
        const DistoComplex charge = { distoDiffFreq1Re(q2, q3, v1, vb, v11, vm),
                                      distoDiffFreq1Im(q2, q3, v1, vb, v11, vm) };
        return { current.re - omega * charge.im, current.im + omega * charge.re };
    }
    }
}

} // namespace

ErrorCode DIOdistortionSetup(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const DiodeModel, DiodeInstance>(
        head, [circuit](const DiodeModel* model, DiodeInstance* here) { DIOinstanceCoefficients(model, here, circuit); });
}

ErrorCode DIOdistortion(int mode, ModelHeader* head, CircuitRecord* circuit)
{
    if (mode == distoSetup)
        return DIOdistortionSetup(head, circuit);
    if (mode < distoTwoF1 || mode > distoTwoF1MinusF2)
        return ERR_NO_PARAM;
    const JobHeader* header = circuit->currentJob;
    if (!header || header->type != ANALYSIS_DISTO)
        return ERR_IMPOSSIBLE;
    const auto* job = reinterpret_cast<const DistoJob*>(header);
    return DEVvisitOwned<const DiodeModel, const DiodeInstance>(head, [&](const DiodeModel*, const DiodeInstance* here) {
        const DistoComplex current = DIOproductCurrent(mode, here, job, circuit->omega);
        const int neg = here->header.terminalNodes[1];
        circuit->rhs[here->posPrimeNode] -= current.re;
        circuit->irhs[here->posPrimeNode] -= current.im;
        circuit->rhs[neg] += current.re;
        circuit->irhs[neg] += current.im;
    });
}
