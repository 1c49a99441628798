// The constant overlap capacitances of the HiSIMHV evaluation on an
// instance the temperature pass has filled: Cox0 = 3.9 eps0 / 30 nm =
// 1.151044e-3 F/m^2, the default overlap lengths 1u (drain) and 30n
// (source), the capacitances per width over all fingers of the charge
// width.
#include "hsmhv_test_support.h"

#include "devices/hisim/hisimhv/hsmhv_eval_overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(HsmhvEvalOverlap, ConstantCapacitancesByZoneAndMode)
{
    constexpr double cox0 = 1.151044e-3;
    // Capacitance per width (F/m) of the source and drain zones, forward
    // and reverse.
    const struct {
        const char* model;
        const char* instance;
        double sourceF, drainF, sourceR, drainR;
        const char* what;
    } cases[] = {
        { "coovlp=0", "", cox0 * 3e-8, cox0 * 1e-6, cox0 * 1e-6, cox0 * 3e-8, "neither modelled nor given" },
        { "coovlp=0", "lovers=2e-7", cox0 * 2e-7, cox0 * 1e-6, cox0 * 1e-6, cox0 * 2e-7, "the instance's length" },
        { "coovlp=0 cgdo=1e-10", "", cox0 * 3e-8, 1e-10, 1e-10, cox0 * 3e-8, "cgdo given alone" },
        { "coovlp=0 cgdo=1e-10 cosym=1", "", 1e-10, 1e-10, 1e-10, 1e-10, "symmetric: cgso follows cgdo" },
        { "coovlp=0 cgdo=1e-10 cgso=3e-10", "", 3e-10, 1e-10, 1e-10, 3e-10, "the card values swap" },
        { "coovlp=1 coadov=0", "", cox0 * 3e-8, 0.0, 0.0, cox0 * 3e-8, "drain side modelled" },
        { "coovlp=0 coovlps=1 coadov=0", "", 0.0, cox0 * 1e-6, cox0 * 1e-6, 0.0, "source side modelled" },
        { "coovlp=1 coadov=0 cosym=1", "", 0.0, 0.0, 0.0, 0.0, "both modelled, none given" },
        { "coovlp=1 coadov=0 cgdo=2e-10", "", cox0 * 3e-8, 2e-10, 2e-10, cox0 * 3e-8,
            "given: added to the modelled charge" },
    };
    for (const auto& c : cases) {
        HSMHVevaluationInstalled evaluation;
        DeckRun run(HSMHVdeck(c.model, std::string("l=2u w=10u ") + c.instance));
        ASSERT_EQ(run.run(), ERR_OK) << c.what << run.out << run.err;
        const HSMHVinstance* here = HSMHVinstanceOf(run);
        const HSMHVmodel* model = HSMHVmodelOf(here);
        const double w = here->tv.effWidthCVNf;
        ASSERT_GT(w, 9e-6) << c.what;
        const HSMHVoverlapConstant forward = HSMHVconstantOverlap(model, here, 1);
        const HSMHVoverlapConstant reverse = HSMHVconstantOverlap(model, here, -1);
        EXPECT_NEAR(forward.source, c.sourceF * w, c.sourceF * w * 1e-6 + 1e-30) << c.what;
        EXPECT_NEAR(forward.drain, c.drainF * w, c.drainF * w * 1e-6 + 1e-30) << c.what;
        EXPECT_NEAR(reverse.source, c.sourceR * w, c.sourceR * w * 1e-6 + 1e-30) << c.what;
        EXPECT_NEAR(reverse.drain, c.drainR * w, c.drainR * w * 1e-6 + 1e-30) << c.what;
    }
}

// The extrinsic charges: a positive gate-drain capacitor cgdo W + Cf
// (1e-10 F/m over 10u plus the fringe 4.47774e-16 F) whose charge on the
// drain is −C (Vgse − Vdse), times m; the source side alike with Vgse; all
// 0 without coadov 1.
TEST(HsmhvEvalOverlap, ExtrinsicCharges)
{
    const struct {
        const char* model;
        const char* instance;
        int mode;
        double drainC, sourceC;
        const char* what;
    } cases[] = {
        { "coovlp=0 cgdo=1e-10 cgso=3e-10", "", 1, 1.44777e-15, 3.44777e-15, "forward" },
        { "coovlp=0 cgdo=1e-10 cgso=3e-10", "", -1, 3.44777e-15, 1.44777e-15, "reverse: the sides swap" },
        { "coovlp=0 cgdo=1e-10 cgso=3e-10", "m=2", 1, 2.0 * 1.44777e-15, 2.0 * 3.44777e-15, "m = 2" },
        { "coovlp=0 coadov=0 cgdo=1e-10", "", 1, 0.0, 0.0, "coadov 0" },
    };
    const HSMHVbiases b { 0.7, -10.0, -0.2, 0.6, -9.9, -0.2, -0.2, -0.9, 0.0, 0.0 };
    for (const auto& c : cases) {
        HSMHVevaluationInstalled evaluation;
        DeckRun run(HSMHVdeck(c.model, std::string("l=2u w=10u ") + c.instance));
        ASSERT_EQ(run.run(), ERR_OK) << c.what << run.out << run.err;
        const HSMHVinstance* here = HSMHVinstanceOf(run);
        HSMHVevaluation e {};
        e.qFringeDrain = e.qFringeSourceDvgse = 1.0; // overwritten
        HSMHVextrinsicCharges(HSMHVmodelOf(here), here, b, c.mode, &e);
        const double tol = 1e-5 * c.sourceC + 1e-30;
        EXPECT_NEAR(e.qFringeDrain, -c.drainC * (b.vgse - b.vdse), 11.0 * tol) << c.what;
        EXPECT_NEAR(e.qFringeDrainDvdse, c.drainC, tol) << c.what;
        EXPECT_NEAR(e.qFringeDrainDvgse, -c.drainC, tol) << c.what;
        EXPECT_NEAR(e.qFringeSource, -c.sourceC * b.vgse, 10.0 * tol) << c.what;
        EXPECT_NEAR(e.qFringeSourceDvgse, -c.sourceC, tol) << c.what;
        for (double zero : { e.qFringeDrainDvbse, e.qFringeDrainDtemp, e.qFringeSourceDvdse, e.qFringeSourceDvbse,
                 e.qFringeSourceDtemp })
            EXPECT_EQ(zero, 0.0) << c.what;
    }
}

} // namespace
