/*
 * Turns a finger count and the layout selectors into diffusion strip counts, and from these the
 * junction perimeters and areas and the series resistance of one side. Both calculations take
 * their strip counts from BSIM4fingerSplit for selectors below 9 and look up the end kinds in one
 * table, so a change to either moves geometry and resistance together. Selectors 9 and 10 bypass
 * both and use fixed counts. For resistance, control runs from B4rdseff through the end routines
 * to B4combine, where a part of 0 means that the part is absent, not a short circuit.
 */
#include "devices/bsim4/common/b4_geometry.h"

#include <algorithm>
#include <cstdio>

namespace {

// The end kinds of a side for geomod 0 to 8.
enum B4EndKind { B4_END_ISOLATED, B4_END_SHARED, B4_END_MERGED };

// geomod 0..8: { source end, drain end }.
struct B4EndPair {
    B4EndKind source;
    B4EndKind drain;
};
// Indexed directly by geomod, so the order of the rows is the meaning of the selector. Value 4,
// for example, gives an isolated source end and a merged drain end.
constexpr B4EndPair b4EndKinds[] = {
    {B4_END_ISOLATED, B4_END_ISOLATED}, // 0
    {B4_END_ISOLATED, B4_END_SHARED}, // 1
    {B4_END_SHARED, B4_END_ISOLATED}, // 2
    {B4_END_SHARED, B4_END_SHARED}, // 3
    {B4_END_ISOLATED, B4_END_MERGED}, // 4
    {B4_END_SHARED, B4_END_MERGED}, // 5
    {B4_END_MERGED, B4_END_ISOLATED}, // 6
    {B4_END_MERGED, B4_END_SHARED}, // 7
    {B4_END_MERGED, B4_END_MERGED}, // 8
};
// Both users test only for 0 to 8 before indexing, so the table must keep exactly nine rows.
static_assert(sizeof(b4EndKinds) / sizeof(b4EndKinds[0]) == 9);

void B4geoNotMatched(int geo) { std::printf("Warning: Specified GEO = %d not matched\n", geo); }
void B4rgeoNotMatched(int rgeo) { std::printf("Warning: Specified RGEO = %d not matched\n", rgeo); }

// Which form an end contact takes: 1 narrow (contact along the strip),
// 2 wide (across it), 0 an arrangement the side does not know.
int B4endForm(int rgeo, int side) {
    if (side == B4_SIDE_SOURCE) {
        switch (rgeo) {
        case 1: case 2: case 5: return 1;
        case 3: case 4: case 6: return 2;
        default: return 0;
        }
    }
    switch (rgeo) {
    case 1: case 3: case 7: return 1;
    case 2: case 4: case 8: return 2;
    default: return 0;
    }
}

// The perimeter and area of one side from its end kind and strip counts.
struct B4SideShape {
    double perimeter;
    double area;
};

// Perimeter and area of one counted strip of each kind; B4sideShape multiplies them by the strip
// counts.
struct B4StripShapes {
    double Piso, Psha, Pmer;
    double Aiso, Asha, Amer;
};

B4SideShape B4sideShape(B4EndKind kind, double nuEnd, double nuInt, const B4StripShapes& s) {
    switch (kind) {
    case B4_END_ISOLATED: return {nuEnd * s.Piso + nuInt * s.Psha, nuEnd * s.Aiso + nuInt * s.Asha};
    // A shared end has the same shape as an interior strip, so the two counts simply add.
    case B4_END_SHARED: return {(nuEnd + nuInt) * s.Psha, (nuEnd + nuInt) * s.Asha};
    case B4_END_MERGED: break;
    }
    // Only the end strips take the merged shape; the interior ones remain shared. Standing after
    // the switch, this return also gives every path a value.
    return {nuEnd * s.Pmer + nuInt * s.Psha, nuEnd * s.Amer + nuInt * s.Asha};
}

using B4IsolatedEnd = int (*)(double weff, double rsh, double dmcg, double dmci, double nuEnd, int rgeo, int side,
                              double* rend);

// A merged end of one uncontacted strip per end: rsh dmdg / (weff nuEnd);
// no end strip gives no end resistance, as the contacted forms do.
double B4mergedEnd(double rsh, double dmdg, double weff, double nuEnd) {
    return nuEnd == 0.0 ? 0.0 : rsh * dmdg / (weff * nuEnd);
}

// The end part of geomod 0..8 for one side; rgeo picks the contact form.
double B4endPart(B4EndKind kind, bool countEnds, double weff, double rsh, double dmcg, double dmci, double dmdg,
                 double nuEnd, int rgeo, int side, B4IsolatedEnd isolated) {
    // Stays 0 when rgeo has no form for this side, since the end routines then leave it unwritten;
    // the total falls back on the interior part.
    double rend = 0.0;
    int flag = side == B4_SIDE_SOURCE ? B4_SIDE_SOURCE : B4_SIDE_DRAIN;
    switch (kind) {
    case B4_END_ISOLATED: isolated(weff, rsh, dmcg, dmci, nuEnd, rgeo, flag, &rend); break;
    case B4_END_SHARED: BSIM4sharedEndResistance(weff, rsh, dmcg, nuEnd, rgeo, flag, &rend); break;
    // Without countEnds the merged end counts as one strip whatever nuEnd is, so it contributes
    // even where the split gives this side no end strips.
    case B4_END_MERGED: rend = countEnds ? B4mergedEnd(rsh, dmdg, weff, nuEnd) : rsh * dmdg / weff; break;
    }
    return rend;
}

// Step 3: the interior and end parts in parallel; step 4: report a zero.
double B4combine(double rint, double rend) {
    // A part that is not positive is left out instead of entering the parallel formula, where a 0
    // would force the total to 0. Past both tests the divisor is a sum of two positive values.
    if (rint <= 0.0)
        return rend;
    if (rend <= 0.0)
        return rint;
    return rint * rend / (rint + rend);
}

void B4reportZero(double rtot) {
    if (rtot == 0.0)
        std::printf("Warning: Zero resistance returned from RdseffGeo\n");
}

// geomod 9 and 10: one side has one isolated end and nf - 1 shared strips
// (the end counted as half a strip), the other nf shared strips.
// Returns true when the end alone is the answer (nf = 2).
bool B4rowEnd(bool endSide, double nf, double weff, double rsh, double dmcg, double* rint, double* rend) {
    // With rsh 10, dmcg 0.1, weff 1 and nf 4, the side without the end gets rint = 1 / 4 = 0.25.
    // The end side gets rend = 0.5 and rint = 1 / 2 = 0.5, which combine to 0.25 as well.
    if (!endSide) {
        *rend = 0.0;
        *rint = rsh * dmcg / (weff * nf);
        return false;
    }
    *rend = 0.5 * rsh * dmcg / weff;
    // Leaving here keeps the divisor nf - 2 below from being 0; rint is not written.
    if (nf == 2.0)
        return true;
    *rint = rsh * dmcg / (weff * (nf - 2.0));
    return false;
}

// The isolated end routine comes in as a pointer, the one point where the public variants can
// differ.
int B4rdseff(double nf, int geo, int rgeo, int minSD, double weff, double rsh, double dmcg, double dmci, double dmdg,
             int side, double* rtot, B4IsolatedEnd isolated) {
    bool source = side == B4_SIDE_SOURCE;
    double rint = 0.0;
    double rend = 0.0;
    double nuEnd = 0.0;
    // Step 1: the interior strips.
    if (geo < 9) {
        double nuIntD = 0.0, nuEndD = 0.0, nuIntS = 0.0, nuEndS = 0.0;
        // Worked case: nf 4, minSD 1, geo 0, rgeo 1, rsh 10, dmcg 0.1, weff 1. The drain has 2 end
        // and 2 interior strips, so rint = rend = 0.5 and rtot = 0.25. The source has 4 interior
        // strips and no end, so rtot = rint = 0.25.
        BSIM4fingerSplit(nf, minSD, &nuIntD, &nuEndD, &nuIntS, &nuEndS);
        double nuInt = source ? nuIntS : nuIntD;
        nuEnd = source ? nuEndS : nuEndD;
        rint = nuInt == 0.0 ? 0.0 : rsh * dmcg / (weff * nuInt);
    }
    // Step 2: the end strip.
    if (geo >= 0 && geo <= 8) {
        B4EndKind kind = source ? b4EndKinds[geo].source : b4EndKinds[geo].drain;
        // geomod 5 (drain) and 7 (source) divide the merged end by the end count.
        bool countEnds = (geo == 5 && !source) || (geo == 7 && source);
        rend = B4endPart(kind, countEnds, weff, rsh, dmcg, dmci, dmdg, nuEnd, rgeo, side, isolated);
    } else if (geo == 9 || geo == 10) {
        // True for the source with 9 and for the drain with 10: in the latter case both
        // comparisons are false and therefore equal.
        bool endSide = (geo == 9) == source;
        if (B4rowEnd(endSide, nf, weff, rsh, dmcg, &rint, &rend)) {
            *rtot = rend;
            B4reportZero(*rtot);
            return 0;
        }
    } else {
        // A negative geo still has its interior part from step 1, which becomes the result. Above
        // 10 both parts are 0, so the zero warning follows this one.
        B4geoNotMatched(geo);
    }
    *rtot = B4combine(rint, rend);
    B4reportZero(*rtot);
    return 0;
}

int B4isolatedEnd(double weff, double rsh, double dmcg, double dmci, double nuEnd, int rgeo, int side, double* rend) {
    switch (B4endForm(rgeo, side)) {
    case 1:
        *rend = nuEnd == 0.0 ? 0.0 : rsh * dmcg / (weff * nuEnd);
        break;
    case 2:
        // The message depends on the lengths alone, so it is printed even when nuEnd is 0. The
        // same sum is tested again below to avoid the division.
        if (dmcg + dmci == 0.0)
            std::printf("(DMCG + DMCI) can not be equal to zero\n");
        *rend = nuEnd == 0.0 || dmcg + dmci == 0.0 ? 0.0 : rsh * weff / (3.0 * nuEnd * (dmcg + dmci));
        break;
    default:
        B4rgeoNotMatched(rgeo);
        break;
    }
    return 0;
}

} // namespace

// Counts are finger edges, so an interior strip between two fingers counts twice and, from one
// finger up, the end and interior counts of a side add up to nf. With nf 5 each side gets 1 end
// and 4 interior. With nf 4 and minSD 1 the drain gets 2 and 2, the source 0 and 4; any other
// minSD swaps the sides.
int BSIM4fingerSplit(double nf, int minSD, double* nuIntD, double* nuEndD, double* nuIntS, double* nuEndS) {
    // The truncated value decides only odd or even; the counts themselves use nf as given.
    int NF = static_cast<int>(nf);
    // Used only for even counts, by the side that holds both outer ends: 4 fingers give 2, 2 give
    // 0, and the max keeps smaller values from going negative.
    double interior = 2.0 * std::max(nf / 2.0 - 1.0, 0.0);
    if (NF % 2 != 0) {
        *nuEndD = 1.0;
        *nuEndS = 1.0;
        *nuIntD = 2.0 * std::max((nf - 1.0) / 2.0, 0.0);
        *nuIntS = *nuIntD;
    } else if (minSD == 1) {
        *nuEndD = 2.0;
        *nuIntD = interior;
        *nuEndS = 0.0;
        *nuIntS = nf;
    } else {
        *nuEndD = 0.0;
        *nuIntD = nf;
        *nuEndS = 2.0;
        *nuIntS = interior;
    }
    return 0;
}

int BSIM4areaPerimeterGeo(double nf, int geo, int minSD, double weff, double dmcg, double dmci, double dmdg,
                          double* ps, double* pd, double* as, double* ad) {
    double nuIntD = 0.0, nuEndD = 0.0, nuIntS = 0.0, nuEndS = 0.0;
    if (geo < 9)
        BSIM4fingerSplit(nf, minSD, &nuIntD, &nuEndD, &nuIntS, &nuEndS);
    double T0 = dmcg + dmci;
    // With weff 1 and dmcg = dmci = 0.1, Piso is 1.4, Psha 0.2, Aiso 0.2 and Asha 0.1. For nf 4,
    // minSD 1 and geo 0 this gives pd = 2 * 1.4 + 2 * 0.2 = 3.2 and ad = 0.6, against ps = 0.8 and
    // as = 0.4.
    B4StripShapes s{2.0 * T0 + weff, 2.0 * dmcg, 2.0 * dmdg, T0 * weff, dmcg * weff, dmdg * weff};
    if (geo >= 0 && geo <= 8) {
        B4SideShape src = B4sideShape(b4EndKinds[geo].source, nuEndS, nuIntS, s);
        B4SideShape drn = B4sideShape(b4EndKinds[geo].drain, nuEndD, nuIntD, s);
        *ps = src.perimeter;
        *as = src.area;
        *pd = drn.perimeter;
        *ad = drn.area;
    } else if (geo == 9 || geo == 10) {
        // The end strip replaces one of the nf shared strips, so the other side has nf of them and
        // this one nf - 1.
        double endP = s.Piso + (nf - 1.0) * s.Psha;
        double endA = s.Aiso + (nf - 1.0) * s.Asha;
        bool sourceEnd = geo == 9;
        *ps = sourceEnd ? endP : nf * s.Psha;
        *as = sourceEnd ? endA : nf * s.Asha;
        *pd = sourceEnd ? nf * s.Psha : endP;
        *ad = sourceEnd ? nf * s.Asha : endA;
    } else {
        B4geoNotMatched(geo);
    }
    return 0;
}

int BSIM4isolatedEndResistance(double weff, double rsh, double dmcg, double dmci, double nuEnd, int rgeo, int side,
                               double* rend) {
    return B4isolatedEnd(weff, rsh, dmcg, dmci, nuEnd, rgeo, side, rend);
}

// Runs the same routine as the form above, so a change in B4isolatedEnd reaches both RdseffGeo and
// RdseffGeoV4.
int BSIM4v5isolatedEndResistance(double weff, double rsh, double dmcg, double dmci, double nuEnd, int rgeo, int side,
                                 double* rend) {
    return B4isolatedEnd(weff, rsh, dmcg, dmci, nuEnd, rgeo, side, rend);
}

int BSIM4sharedEndResistance(double weff, double rsh, double dmcg, double nuEnd, int rgeo, int side, double* rend) {
    switch (B4endForm(rgeo, side)) {
    case 1:
        *rend = nuEnd == 0.0 ? 0.0 : rsh * dmcg / (weff * nuEnd);
        break;
    // The factor 6 matches the isolated form's 3 when dmci equals dmcg, because dmcg + dmci is
    // then 2 dmcg.
    case 2:
        if (dmcg == 0.0)
            std::printf("DMCG can not be equal to zero\n");
        *rend = nuEnd == 0.0 || dmcg == 0.0 ? 0.0 : rsh * weff / (6.0 * nuEnd * dmcg);
        break;
    default:
        B4rgeoNotMatched(rgeo);
        break;
    }
    return 0;
}

int RdseffGeo(double nf, int geo, int rgeo, int minSD, double weff, double rsh, double dmcg, double dmci, double dmdg,
              int side, double* rtot) {
    return B4rdseff(nf, geo, rgeo, minSD, weff, rsh, dmcg, dmci, dmdg, side, rtot, BSIM4isolatedEndResistance);
}

int RdseffGeoV4(double nf, int geo, int rgeo, int minSD, double weff, double rsh, double dmcg, double dmci,
                double dmdg, int side, double* rtot) {
    return B4rdseff(nf, geo, rgeo, minSD, weff, rsh, dmcg, dmci, dmdg, side, rtot, BSIM4v5isolatedEndResistance);
}
