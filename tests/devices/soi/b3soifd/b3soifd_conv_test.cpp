// The convergence test both kinds share, on a set-up circuit with the
// results of a load written by hand: the drain current predicted from the
// stored conductances fails at its bound, the body current passes at its
// own, the test stops at the first failing instance and skips an instance
// held off; and the NaN check, which names the first NaN and ends the
// program with code 1.
#include "devices/soi/common/b3soifd_defs.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"
#include "devices/soi/b3soifd/film_term_hook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);
const auto* const filmTerm = ::testing::AddGlobalTestEnvironment(new FilmTermHook);

B3SOIFDinstance* soi(const DeckRun& run, const char* name)
{
    return reinterpret_cast<B3SOIFDinstance*>(run.instance(name));
}

// A step of exactly 2^-20 V, and the tolerance it meets exactly.
constexpr double step = 1.0 / 1048576.0;

// Two B3SOIDD instances on their own nodes, at rest: stored voltages and
// currents 0, abstol = 2^-20 A, reltol 0.
struct Resting {
    DeckRun run { "conv\nvd d 0 0\nm1 d g s e b d1\nm2 d2 g2 s2 e2 b2 d1\n.model d1 nmos level=56\n.end\n" };
    B3SOIFDinstance* m1 = nullptr;
    B3SOIFDinstance* m2 = nullptr;
    void start()
    {
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        ASSERT_NE(run.circuit->rhsOld, nullptr);
        ASSERT_NE(run.circuit->stateVectors[0], nullptr);
        m1 = soi(run, "m1");
        m2 = soi(run, "m2");
        run.circuit->abstol = step;
        run.circuit->reltol = 0.0;
        run.circuit->nonConverged = 0;
        for (const B3SOIFDinstance* here : { m1, m2 }) {
            for (int node : { here->head.header.terminalNodes[MOS_GATE_TERMINAL], here->head.drainPrimeNode,
                     here->head.sourcePrimeNode, here->bNode })
                run.circuit->rhsOld[node] = 0.0;
        }
    }
    double& v(int node)
    {
        return run.circuit->rhsOld[node];
    }
};

// Columns: mode, the conductances gm, gds, gmbs, gjdb, gjsb; the new gate,
// drain and body voltages (source at 0); whether the test fails.
struct ConvCase {
    int mode;
    double gm, gds, gmbs, gjdb, gjsb;
    double vg, vd, vb;
    bool fails;
};

class B3soifdConv : public ::testing::TestWithParam<ConvCase> { };

TEST_P(B3soifdConv, DrainAndBodyCurrents)
{
    const ConvCase& c = GetParam();
    Resting r;
    r.start();
    B3SOIFDinstance* here = r.m1;
    here->mode = c.mode;
    here->gm = c.gm;
    here->gds = c.gds;
    here->gmbs = c.gmbs;
    here->gjdb = c.gjdb;
    here->gjsb = c.gjsb;
    r.v(here->head.header.terminalNodes[MOS_GATE_TERMINAL]) = c.vg;
    r.v(here->head.drainPrimeNode) = c.vd;
    r.v(here->bNode) = c.vb;
    ASSERT_EQ(B3SOIFDconvCheck(here->head.header.model, r.run.circuit), ERR_OK);
    EXPECT_EQ(r.run.circuit->nonConverged, c.fails ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(B3soifd, B3soifdConv,
    ::testing::Values(
        // The drain current moves by gm dvgs = 2^-20: at the bound, fails.
        ConvCase { 1, 1.0, 0.0, 0.0, 0.0, 0.0, step, 0.0, 0.0, true },
        ConvCase { 1, 0.5, 0.0, 0.0, 0.0, 0.0, step, 0.0, 0.0, false },
        // By gds dvds, gmbs dvbs.
        ConvCase { 1, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, step, 0.0, true },
        ConvCase { 1, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, step, true },
        // The body current moves by gjsb dvbs = 2^-20: at the bound, passes.
        ConvCase { 1, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, step, false },
        ConvCase { 1, 0.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, step, true },
        // Reverse: the drain current by -gm dvgd (dvgd = dvgs - dvds) and
        // -(gjdb - gmbs) dvbd; gjdb enters both currents.
        ConvCase { -1, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, -step, 0.0, true },
        ConvCase { -1, 1.0, 0.0, 0.0, 0.0, 0.0, step, step, 0.0, false },
        ConvCase { -1, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, step, false },
        ConvCase { -1, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, step, false },
        ConvCase { -1, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, step, true }));

// Two failing instances count once: the test stops at the first. An
// instance held off during initFixed is not tested.
TEST(B3soifdConvWalk, StopsAtTheFirstAndSkipsOffInstances)
{
    Resting r;
    r.start();
    for (B3SOIFDinstance* here : { r.m1, r.m2 }) {
        here->mode = 1;
        here->gm = 1.0;
        r.v(here->head.header.terminalNodes[MOS_GATE_TERMINAL]) = 4.0 * step;
    }
    ASSERT_EQ(B3SOIFDconvCheck(r.m1->head.header.model, r.run.circuit), ERR_OK);
    EXPECT_EQ(r.run.circuit->nonConverged, 1);
    r.run.circuit->nonConverged = 0;
    r.m1->off = 1;
    r.m2->off = 1;
    r.run.circuit->mode = initFixed;
    ASSERT_EQ(B3SOIFDconvCheck(r.m1->head.header.model, r.run.circuit), ERR_OK);
    EXPECT_EQ(r.run.circuit->nonConverged, 0);
    r.run.circuit->mode = 0;
    ASSERT_EQ(B3SOIFDconvCheck(r.m1->head.header.model, r.run.circuit), ERR_OK);
    EXPECT_EQ(r.run.circuit->nonConverged, 1);
}

// Columns: the model card, the element made NaN (-1: the right-hand side
// at the internal drain), the name the report gives.
struct NanCase {
    const char* model;
    int element;
    const char* name;
};

class B3soifdNaN : public ::testing::TestWithParam<NanCase> { };

// A NaN in a stamped value ends the program after the two lines.
TEST_P(B3soifdNaN, EndsTheProgram)
{
    const NanCase& c = GetParam();
    const int level = std::string(c.model).find("level=56") != std::string::npos ? 56 : 55;
    DeckRun run(std::string("nan\nvd d 0 0\nm1 d g s e b f1 w=10u l=1u rth0=0.01\n.model f1 nmos ") + c.model
        + "\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    B3SOIFDinstance* here = soi(run, "m1");
    const bool selfHeating = here->tempNode != 0;
    const double nan = std::nan("");
    if (c.element >= 0)
        here->elements[c.element]->Re = nan;
    else
        run.circuit->rhs[here->head.drainPrimeNode] = nan;
    const B3SOIFDvariant& kind = level == 56 ? B3SOIDDkind : B3SOIFDkind;
    EXPECT_EXIT(B3SOIFDcheckNaN(here, run.circuit, kind, selfHeating), ::testing::ExitedWithCode(1),
        std::string("Quimsel says:  YOU TURKEY!  ") + c.name + " is NaN for instance m1 at time 0!\n The program exit!\n");
}

INSTANTIATE_TEST_SUITE_P(B3soifd, B3soifdNaN,
    ::testing::Values(NanCase { "level=55", B3SOIFD_DP_DP, "DPdpPtr" }, NanCase { "level=55", -1, "dpNode" },
        NanCase { "level=56", B3SOIFD_B_B, "BbPtr" }, NanCase { "level=56 shmod=1", B3SOIFD_T_E, "TempePtr" },
        // The first NaN in the order is the one named.
        NanCase { "level=55 shmod=1", B3SOIFD_SP_E, "SPePtr" }));

// Without a NaN the check returns.
TEST(B3soifdNaNClean, ReturnsWithoutANaN)
{
    DeckRun run("nan\nvd d 0 0\nm1 d g s e b f1 w=10u l=1u\n.model f1 nmos level=56\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    B3SOIFDcheckNaN(soi(run, "m1"), run.circuit, B3SOIDDkind, false);
    SUCCEED();
}

} // namespace
