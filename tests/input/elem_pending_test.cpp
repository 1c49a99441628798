// The element letters whose kinds are not built: each card gets its
// letter's "not supported" text and makes nothing.
#include "circuit/circuit.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

namespace {

// One deck holds a card for each of several element letters, and the test reads back the text left
// on them. None of the models named is defined, yet only the absent kind is reported.
class PendingCardTest : public ::testing::Test {
protected:
    void SetUp() override { input_kinds_install(); }
    void TearDown() override { input_kinds_remove(); }
};

} // namespace

TEST_F(PendingCardTest, PendingLettersGiveTheirNotSupportedTexts)
{
    BuiltDeck built("t\nj1 1 2 3 jm\nm1 1 2 3 4 mm\nq1 1 2 3 qm\nz1 1 2 3 zm\no1 1 0 2 0 om\n"
                    "s1 1 0 2 0 sm\nt1 1 0 2 0 z0=50\nu1 1 2 0 um\nw1 1 0 v1 wm\ny1 1 0 2 0 ym\n"
                    "a1 1 2 am\n.end\n");
    EXPECT_EQ(built.errors("o1"), "Device type LossyXmissionLine not supported by this binary\n");
    EXPECT_EQ(built.errors("s1"), "Device type Switch not supported by this binary\n");
    EXPECT_EQ(built.errors("t1"), "Device type Tranline not supported by this binary\n");
    EXPECT_EQ(built.errors("u1"), "Device type URC not supported by this binary\n");
    EXPECT_EQ(built.errors("w1"), "Device type CSwitch not supported by this binary\n");
    EXPECT_EQ(built.errors("a1"), "Device type code model not supported by this binary\n");
    // A refused a card must not mark the circuit as holding code models, so the flag bit has to
    // stay clear.
    EXPECT_EQ(built.circuit->circuitFlags & CIRCUIT_CODE_MODELS, 0);
}
