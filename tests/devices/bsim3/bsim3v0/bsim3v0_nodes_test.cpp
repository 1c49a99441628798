// BSIM3v0 setup on built circuits (no analysis: setup and the temperature
// pass): the internal drain, source and charge nodes, the elements that
// coincide without them, 18 state slots per instance and the series
// conductances of the temperature pass.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

BSIM3v0instance* v0(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM3v0instance*>(run.instance(name));
}

std::string deckWith(const std::string& model, const std::string& instances)
{
    return "v0\nvd d 0 0.1\nvg g 0 1.5\n" + instances + ".model nm nmos level=49 version=3.0 " + model + "\n.end\n";
}

// rsh 10 with nrd 1 makes m1#drain (drain conductance 1 / (10 x 1) = 0.1 S);
// nrs 0 makes no source node, so (S,SP) is the (S,S) element. nqsmod 1
// set on the instance adds m1#charge at the next setup and keeps the drain
// node.
TEST(Bsim3v0Nodes, InternalNodes)
{
    DeckRun run(deckWith("rsh=10", "m1 d g 0 0 nm w=10u l=1u nrd=1 nrs=0\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    BSIM3v0instance* here = v0(run, "m1");
    ASSERT_NE(here, nullptr);
    const int drain = here->head.drainPrimeNode;
    EXPECT_NE(drain, here->head.header.terminalNodes[MOS_DRAIN_TERMINAL]);
    ASSERT_NE(CKTnodeOfNumber(run.circuit, drain), nullptr);
    EXPECT_STREQ(CKTnodeOfNumber(run.circuit, drain)->name, "m1#drain");
    EXPECT_EQ(here->head.sourcePrimeNode, here->head.header.terminalNodes[MOS_SOURCE_TERMINAL]);
    EXPECT_EQ(here->elements[BSIM3V0_SSP], here->elements[BSIM3V0_SS]);
    EXPECT_EQ(here->elements[BSIM3V0_SPSP], here->elements[BSIM3V0_SS]);
    EXPECT_NE(here->elements[BSIM3V0_DDP], here->elements[BSIM3V0_DD]);
    EXPECT_EQ(here->chargeNode, 0);
    EXPECT_DOUBLE_EQ(here->drainConductance, 0.1);
    EXPECT_EQ(here->sourceConductance, 0.0);
    ParamValue one {};
    one.iValue = 1;
    ASSERT_EQ(CKTinstanceParamSet(run.circuit, &here->head.header, BSIM3V0_NQSMOD, &one, nullptr), ERR_OK);
    ASSERT_EQ(run.run(), ERR_OK);
    EXPECT_EQ(here->head.drainPrimeNode, drain);
    ASSERT_NE(here->chargeNode, 0);
    ASSERT_NE(CKTnodeOfNumber(run.circuit, here->chargeNode), nullptr);
    EXPECT_STREQ(CKTnodeOfNumber(run.circuit, here->chargeNode)->name, "m1#charge");
}

// Without rsh no node is made whatever nrd and nrs are; the model's
// nqsmod 1 reaches an instance that does not give its own. Two instances:
// state bases 18 apart.
TEST(Bsim3v0Nodes, NoSeriesNodesAndStateSlots)
{
    DeckRun run(deckWith("nqsmod=1", "m1 d g 0 0 nm w=10u l=1u nrd=5 nrs=5\nm2 d g 0 0 nm w=10u l=1u nqsmod=0\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    BSIM3v0instance* m1 = v0(run, "m1");
    BSIM3v0instance* m2 = v0(run, "m2");
    ASSERT_NE(m1, nullptr);
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m1->head.drainPrimeNode, m1->head.header.terminalNodes[MOS_DRAIN_TERMINAL]);
    EXPECT_EQ(m1->head.sourcePrimeNode, m1->head.header.terminalNodes[MOS_SOURCE_TERMINAL]);
    EXPECT_EQ(m1->nqsMod, 1);
    EXPECT_NE(m1->chargeNode, 0);
    EXPECT_EQ(m2->nqsMod, 0);
    EXPECT_EQ(m2->chargeNode, 0);
    const int a = m1->head.header.stateBase;
    const int b = m2->head.header.stateBase;
    EXPECT_EQ(a > b ? a - b : b - a, 18);
    EXPECT_EQ(m1->drainConductance, 0.0);
}

} // namespace
