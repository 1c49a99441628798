// The layout routines of the BSIM4 kinds against strip counts and
// resistances worked by hand. The common layout: rsh 10 ohm/sq,
// dmcg = dmci = 1e-6 m, dmdg 0.5e-6 m, finger width weff 1e-6 m.
#include "devices/bsim4/common/b4_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double rsh = 10.0;
constexpr double dmcg = 1e-6;
constexpr double dmci = 1e-6;
constexpr double dmdg = 0.5e-6;
constexpr double weff = 1e-6;

struct SplitCase {
    double nf;
    int minSD;
    double intD, endD, intS, endS;
};

// Odd counts give one end strip a side and nf - 1 interior strips; even
// counts give two ends to one side (the drain when min = 1) and none to
// the other. 2.9 truncates to the even 2 but the counts use 2.9.
const SplitCase splitCases[] = {
    {1.0, 0, 0.0, 1.0, 0.0, 1.0},
    {3.0, 1, 2.0, 1.0, 2.0, 1.0},
    {4.0, 1, 2.0, 2.0, 4.0, 0.0},
    {4.0, 0, 4.0, 0.0, 2.0, 2.0},
    {2.9, 0, 2.9, 0.0, 2.0 * (2.9 / 2.0 - 1.0), 2.0},
    {-3.0, 0, 0.0, 1.0, 0.0, 1.0}, // -3 counts as odd, the interiors clip at 0
};

TEST(BSIM4geometry, FingerSplitCountsStripsPerSide) {
    for (const SplitCase& c : splitCases) {
        double intD = -1, endD = -1, intS = -1, endS = -1;
        EXPECT_EQ(BSIM4fingerSplit(c.nf, c.minSD, &intD, &endD, &intS, &endS), 0);
        SCOPED_TRACE("nf " + std::to_string(c.nf) + " min " + std::to_string(c.minSD));
        EXPECT_DOUBLE_EQ(intD, c.intD);
        EXPECT_DOUBLE_EQ(endD, c.endD);
        EXPECT_DOUBLE_EQ(intS, c.intS);
        EXPECT_DOUBLE_EQ(endS, c.endS);
    }
}

struct ShapeCase {
    double nf;
    int geo;
    int minSD;
    double ps, pd, as, ad;
};

// Piso = 2 (dmcg + dmci) + weff = 5e-6, Psha = 2 dmcg = 2e-6,
// Pmer = 2 dmdg = 1e-6; Aiso = 2e-12, Asha = 1e-12, Amer = 0.5e-12.
const ShapeCase shapeCases[] = {
    // nf 1, both ends isolated: one Piso a side.
    {1.0, 0, 0, 5e-6, 5e-6, 2e-12, 2e-12},
    // nf 1, drain shared: (1 + 0) Psha.
    {1.0, 1, 0, 5e-6, 2e-6, 2e-12, 1e-12},
    // nf 4, min 0: source 2 ends + 2 interior, drain 4 interior.
    // geo 0: ps = 2 Piso + 2 Psha = 14e-6, pd = 4 Psha = 8e-6.
    {4.0, 0, 0, 14e-6, 8e-6, 6e-12, 4e-12},
    // geo 6, source merged: 2 Pmer + 2 Psha = 6e-6, as = 1e-12 + 2e-12.
    {4.0, 6, 0, 6e-6, 8e-6, 3e-12, 4e-12},
    // geo 9, nf 3: ps = Piso + 2 Psha = 9e-6, pd = 3 Psha = 6e-6.
    {3.0, 9, 0, 9e-6, 6e-6, 4e-12, 3e-12},
    // geo 10 mirrors it.
    {3.0, 10, 0, 6e-6, 9e-6, 3e-12, 4e-12},
};

TEST(BSIM4geometry, AreaPerimeterByEndKind) {
    for (const ShapeCase& c : shapeCases) {
        double ps = 0, pd = 0, as = 0, ad = 0;
        SCOPED_TRACE("nf " + std::to_string(c.nf) + " geo " + std::to_string(c.geo));
        testing::internal::CaptureStdout();
        EXPECT_EQ(BSIM4areaPerimeterGeo(c.nf, c.geo, c.minSD, weff, dmcg, dmci, dmdg, &ps, &pd, &as, &ad), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_NEAR(ps, c.ps, 1e-18);
        EXPECT_NEAR(pd, c.pd, 1e-18);
        EXPECT_NEAR(as, c.as, 1e-24);
        EXPECT_NEAR(ad, c.ad, 1e-24);
    }
}

TEST(BSIM4geometry, UnknownGeoWarnsAndLeavesShapesAlone) {
    double ps = 7, pd = 7, as = 7, ad = 7;
    testing::internal::CaptureStdout();
    BSIM4areaPerimeterGeo(1.0, 11, 0, weff, dmcg, dmci, dmdg, &ps, &pd, &as, &ad);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: Specified GEO = 11 not matched\n");
    EXPECT_EQ(ps + pd + as + ad, 28.0);
}

struct ResistanceCase {
    const char* what;
    double nf;
    int geo, rgeo, minSD, side;
    double rtot;
    const char* out; // what the routine prints
};

constexpr int S = B4_SIDE_SOURCE;
constexpr int D = B4_SIDE_DRAIN;
constexpr const char* zeroWarning = "Warning: Zero resistance returned from RdseffGeo\n";

// One end strip narrow: rsh dmcg / weff = 10 ohm; wide (rgeo 3 on the
// source): rsh weff / (3 (dmcg + dmci)) = 10e-6 / 6e-6 = 1.6667 ohm.
// A shared wide end: rsh weff / (6 dmcg) = 1.6667 ohm.
const ResistanceCase resistanceCases[] = {
    {"nf 1 geo 0 source", 1.0, 0, 1, 0, S, 10.0, ""},
    {"nf 1 geo 0 drain", 1.0, 0, 1, 0, D, 10.0, ""},
    {"nf 1 geo 0 source wide", 1.0, 0, 3, 0, S, 10.0 / 6.0, ""},
    {"nf 1 geo 1 drain shared wide", 1.0, 1, 2, 0, D, 10.0 / 6.0, ""},
    // nf 4 min 0: source rint = 10/2, rend = 10/2, 5 || 5 = 2.5;
    // drain 4 interior strips 10/4 = 2.5 and no end.
    {"nf 4 min 0 source", 4.0, 0, 1, 0, S, 2.5, ""},
    {"nf 4 min 0 drain", 4.0, 0, 1, 0, D, 2.5, ""},
    // geo 4 drain merged: rend = rsh dmdg / weff = 5; nf 1 has no interior.
    {"geo 4 drain merged", 1.0, 4, 1, 0, D, 5.0, ""},
    // geo 5 drain merged per end strip, nf 4 min 1: 2 ends, rend = 5/2;
    // rint = 10/2 = 5; 5 || 2.5 = 5/3.
    {"geo 5 drain two ends", 4.0, 5, 1, 1, D, 5.0 / 3.0, ""},
    // geo 7 source with min 1 has no end strip: rend 0, rint = 10/4.
    {"geo 7 source no end", 4.0, 7, 1, 1, S, 2.5, ""},
    // geo 9 nf 2 source: the half strip alone, 0.5 * 10 = 5.
    {"geo 9 nf 2 source", 2.0, 9, 1, 0, S, 5.0, ""},
    // geo 9 nf 4 source: rend 5, rint 10/2 = 5: 2.5; drain 10/4.
    {"geo 9 nf 4 source", 4.0, 9, 1, 0, S, 2.5, ""},
    {"geo 9 nf 4 drain", 4.0, 9, 1, 0, D, 2.5, ""},
    {"geo 10 nf 2 drain", 2.0, 10, 1, 0, D, 5.0, ""},
    // rgeo 5 on the drain is no arrangement: warned, no end part, and nf 1
    // has no interior either.
    {"rgeo 5 drain", 1.0, 0, 5, 0, D, 0.0, "Warning: Specified RGEO = 5 not matched\n"},
    {"rgeo 7 source", 4.0, 0, 7, 0, S, 5.0, "Warning: Specified RGEO = 7 not matched\n"},
    // geo 11: the interior part of step 1 is not found either.
    {"geo 11", 1.0, 11, 1, 0, S, 0.0, "Warning: Specified GEO = 11 not matched\n"},
};

TEST(BSIM4geometry, SeriesResistanceBothForms) {
    using Rdseff = int (*)(double, int, int, int, double, double, double, double, double, int, double*);
    for (Rdseff routine : {&RdseffGeo, &RdseffGeoV4}) {
        for (const ResistanceCase& c : resistanceCases) {
            SCOPED_TRACE(c.what);
            double rtot = -1.0;
            testing::internal::CaptureStdout();
            EXPECT_EQ(routine(c.nf, c.geo, c.rgeo, c.minSD, weff, rsh, dmcg, dmci, dmdg, c.side, &rtot), 0);
            std::string expected = std::string(c.out) + (c.rtot == 0.0 ? zeroWarning : "");
            EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
            EXPECT_NEAR(rtot, c.rtot, 1e-9);
        }
    }
}

TEST(BSIM4geometry, WideEndWithoutContactDistance) {
    // dmcg + dmci = 0: the isolated wide form warns and gives 0 even with
    // an end strip; the shared one does the same when dmcg is 0.
    double rend = -1.0;
    testing::internal::CaptureStdout();
    BSIM4isolatedEndResistance(weff, rsh, 0.0, 0.0, 1.0, 3, B4_SIDE_SOURCE, &rend);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(DMCG + DMCI) can not be equal to zero\n");
    EXPECT_EQ(rend, 0.0);
    rend = -1.0;
    testing::internal::CaptureStdout();
    BSIM4v5isolatedEndResistance(weff, rsh, 0.0, 0.0, 1.0, 2, B4_SIDE_DRAIN, &rend);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(DMCG + DMCI) can not be equal to zero\n");
    EXPECT_EQ(rend, 0.0);
    rend = -1.0;
    testing::internal::CaptureStdout();
    BSIM4sharedEndResistance(weff, rsh, 0.0, 1.0, 4, B4_SIDE_DRAIN, &rend);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DMCG can not be equal to zero\n");
    EXPECT_EQ(rend, 0.0);
    // An unknown arrangement leaves the caller's value.
    rend = 42.0;
    testing::internal::CaptureStdout();
    BSIM4sharedEndResistance(weff, rsh, dmcg, 1.0, 9, B4_SIDE_SOURCE, &rend);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: Specified RGEO = 9 not matched\n");
    EXPECT_EQ(rend, 42.0);
}

} // namespace
