// The session checks on a diode amplifier through the batch program: it
// passes both (the diode keeps nothing of an earlier analysis), and a
// session that changes the circuit before the analyses fails, naming the
// analysis and the vector.
#include "kit_session.h"

#include "kit_checks.h"

#include <gtest/gtest.h>

namespace {

// 5 V through 10k into a diode whose anode is out; in drives it through
// 1k as well.
const std::string circuit = kitAmplifier("rin in out 1k\nd1 out 0 dm", ".model dm d is=1e-14 cjo=1p tt=1n", 5, 2);

TEST(KitSession, TheDiodePassesBothChecks)
{
    EXPECT_EQ(kitReport(kitDcAfterTransientCheck(circuit, "tran 1n 100n", kitDcAnalyses(0, 2))), "");
    EXPECT_EQ(kitReport(kitPoleZeroAfterOpCheck(circuit, "pz in 0 out 0 vol pz")), "");
}

// A load of 20k in place of 10k moves the operating point: v(out) differs.
TEST(KitSession, AChangedCircuitFailsNamingTheVector)
{
    const std::vector<std::string> failures
        = kitDcAfterTransientCheck(circuit, "tran 1n 100n\nalter rl 20k", { "op" });
    ASSERT_FALSE(failures.empty());
    const std::string report = kitReport(failures);
    EXPECT_NE(report.find("op after tran 1n 100n"), std::string::npos) << report;
    EXPECT_NE(report.find("out at point 0"), std::string::npos) << report;
}

// An analysis the circuit cannot run is reported, not passed.
TEST(KitSession, AFailedRunIsAFailure)
{
    EXPECT_NE(kitReport(kitPoleZeroAfterOpCheck(circuit, "pz nosuch 0 out 0 vol pz")), "");
}

} // namespace
