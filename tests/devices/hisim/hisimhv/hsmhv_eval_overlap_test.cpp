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

} // namespace
