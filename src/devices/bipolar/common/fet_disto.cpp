// The distortion products of the FET kinds.
#include "devices/bipolar/common/fet_disto.h"

#include "devices/bipolar/common/fet_common.h"

namespace {

DistoComplex FETresponse(const double* re, const double* im, int a, int b)
{
    return { re[a] - re[b], im[a] - im[b] };
}

DistoComplex FETconj(DistoComplex z)
{
    return { z.re, -z.im };
}

DistoComplex FETtimes(DistoComplex a, DistoComplex b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

FetResponses FETresponses(const double* re, const double* im, int g, int dp, int sp)
{
    return { FETresponse(re, im, g, sp), FETresponse(re, im, g, dp), FETresponse(re, im, dp, sp) };
}

} // namespace

FetProductResponses FETproductResponses(int mode, const DistoJob* job, int g, int dp, int sp)
{
    FetProductResponses r {};
    r.r1 = FETresponses(job->f1Re, job->f1Im, g, dp, sp);
    if (mode != distoTwoF1 && mode != distoThreeF1)
        r.r2 = FETresponses(job->f2Re, job->f2Im, g, dp, sp);
    if (mode == distoThreeF1 || mode == distoTwoF1MinusF2)
        r.r11 = FETresponses(job->twoF1Re, job->twoF1Im, g, dp, sp);
    if (mode == distoTwoF1MinusF2)
        r.rm = FETresponses(job->diffRe, job->diffIm, g, dp, sp);
    return r;
}

DistoComplex FETdistoOne(int mode, double c2, double c3, DistoComplex v1, DistoComplex v2, DistoComplex v11,
    DistoComplex vm)
{
    switch (mode) {
    case distoTwoF1: return FETtimes({ c2, 0.0 }, FETtimes(v1, v1));
    case distoThreeF1: return { distoThirdHarmonic1Re(c2, c3, v1, v11), distoThirdHarmonic1Im(c2, c3, v1, v11) };
    case distoSumF1F2: return FETtimes({ c2, 0.0 }, FETtimes(v1, v2));
    case distoDiffF1F2: return FETtimes({ c2, 0.0 }, FETtimes(v1, FETconj(v2)));
    default: {
        const DistoComplex vb = FETconj(v2);
        return { distoDiffFreq1Re(c2, c3, v1, vb, v11, vm), distoDiffFreq1Im(c2, c3, v1, vb, v11, vm) };
    }
    }
}

DistoComplex FETdistoTwo(int mode, const DistoCoefficients& c, const DistoPhasors& p1, const DistoPhasors& p2,
    const DistoPhasors& p11, const DistoPhasors& pm)
{
    switch (mode) {
    case distoTwoF1: return { distoSecondHarmonicRe(&c, &p1), distoSecondHarmonicIm(&c, &p1) };
    case distoThreeF1: return { distoThirdHarmonicRe(&c, &p1, &p11), distoThirdHarmonicIm(&c, &p1, &p11) };
    case distoSumF1F2: return { distoSumFreqRe(&c, &p1, &p2), distoSumFreqIm(&c, &p1, &p2) };
    case distoDiffF1F2: {
        DistoPhasors conj = p2;
        conj.xIm = -conj.xIm;
        conj.yIm = -conj.yIm;
        return { distoSumFreqRe(&c, &p1, &conj), distoSumFreqIm(&c, &p1, &conj) };
    }
    default: {
        DistoDiffFreqArgs args { c, p1, p2, p11, pm };
        return { distoDiffFreqRe(&args), distoDiffFreqIm(&args) };
    }
    }
}

ErrorCode FETdistoJob(int mode, const CircuitRecord* circuit, const DistoJob** job)
{
    if (mode < distoTwoF1 || mode > distoTwoF1MinusF2)
        return ERR_NO_PARAM;
    const JobHeader* header = circuit->currentJob;
    if (!header || header->type != ANALYSIS_DISTO)
        return ERR_IMPOSSIBLE;
    *job = reinterpret_cast<const DistoJob*>(header);
    return ERR_OK;
}
