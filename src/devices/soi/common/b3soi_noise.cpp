// The B3SOI noise sources' names and the strong-inversion flicker density.
#include "devices/soi/common/b3soi_noise.h"

#include "devices/soi/common/soi_constants.h"

// Names the noise sources by index and computes the strong-inversion flicker noise density and the
// logarithmic length near saturation. The two functions keep no state and do not call each other,
// so a caller supplies delClm itself through the inputs. Both bound a logarithm's argument from
// below with SOI_NOISE_FLOOR, which has to stay positive for that to work. The order of the
// suffixes is the numbering of the sources, so it must change together with the code that indexes
// them.
const char* const B3SOInoiseSuffixes[B3SOI_NOISE_SOURCES] = { ".rd", ".rs", ".id", ".1overf", ".fb", "" };

double B3SOIsaturatedLength(double vds, double vdsat, double litl, double em, double esat)
{
    // Well below saturation the sum in the numerator can turn negative, and the floor keeps the
    // logarithm defined there. The result itself is not clamped: a ratio below 1 gives a negative
    // length. With litl 1e-7, em 4.1e7, esat 4.6e7 and vds 0.5 above vdsat, the ratio is (5e6 +
    // 4.1e7) / 4.6e7 = 1 and the length is 0; at 5.1 above, the ratio is 2 and the length about
    // 6.9e-8. litl and esat must not be zero.
    return litl * std::log(std::max(((vds - vdsat) / litl + em) / esat, SOI_NOISE_FLOOR));
}

double B3SOIstrongInversion(const B3SOIflickerInputs& in)
{
    // This power divides both terms of the result, so ef sets the slope of the whole spectrum.
    // With ef at 1 it is the frequency itself; a frequency of zero with a positive ef makes it 0,
    // and the divisions below no longer give a finite density.
    const double effFreq = std::pow(in.frequency, in.ef);
    const double leff2 = in.leff * in.leff;
    // The offset added to both densities keeps the quotient finite when nl is 0. For nl = 0 and n0
    // = 2e14 the quotient is 2 and the logarithm about 0.693.
    const double t3 = in.noia * std::log(std::max((in.n0 + 2.0e14) / (in.nl + 2.0e14), SOI_NOISE_FLOOR));
    const double t4 = in.noib * (in.n0 - in.nl);
    // Together with t4 this is the integral of noib + noic * n from nl to n0, which is where the
    // half and the difference of squares come from. When n0 equals nl, t3, t4 and t5 are all zero
    // and only the second term of the result remains.
    const double t5 = 0.5 * in.noic * (in.n0 * in.n0 - in.nl * in.nl);
    // The same three coefficients as a polynomial taken at nl alone, for the term that delClm
    // scales.
    const double t8 = in.noia + in.noib * in.nl + in.noic * in.nl * in.nl;
    // The offset must match the one in t3; it also keeps this divisor at 4e28 when nl is 0.
    const double t9 = (in.nl + 2.0e14) * (in.nl + 2.0e14);
    // The first term is linear in drive and the second quadratic, with only the second divided by
    // weff and m. If drive is the total of m equal devices, both terms therefore grow in
    // proportion to m: doubling m doubles the first, and gives 4 / 2 = 2 times the second. A
    // delClm of zero removes the second term. leff, cox, weff and m must be nonzero, as nothing
    // here guards the divisions.
    return in.drive * 2.212770002157001e-42 * in.temp * in.ueff / (leff2 * in.cox * 1.0e8 * effFreq) * (t3 + t4 + t5)
        + in.drive * in.drive * 8.62e-5 * in.temp * in.delClm * t8
        / (leff2 * 1.0e8 * effFreq * in.weff * in.m * t9);
}
