// V, I, E, F, G, H and B cards, built into circuits of the test kinds.
#include "input/symtab.h"

#include "circuit/circuit.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Installs the full set of test kinds around each test. A BuiltDeck local to a test body is
// destroyed before TearDown runs, so the circuit goes while its kinds are still installed.
class SourceCardTest : public ::testing::Test {
protected:
    void SetUp() override { input_kinds_install(); }
    void TearDown() override { input_kinds_remove(); }
};

} // namespace

TEST_F(SourceCardTest, LeadingValueSetsDcAndAnUnknownWordIsReported)
{
    // The bare 5 is taken as dc before bogus is met, so v1 keeps dc=5 although its card carries an
    // error.
    BuiltDeck built("t\nv1 1 0 5 bogus 1\nv2 2 0 dc 3\n.end\n");
    EXPECT_EQ(built.errors("v1"), " unknown parameter (bogus) \n");
    EXPECT_TRUE(input_logged("v1 dc=5"));
    EXPECT_EQ(built.errors("v2"), "");
    EXPECT_TRUE(input_logged("v2 dc=3"));
}

TEST_F(SourceCardTest, VectorKeywordsEndAtTheFirstWordThatIsNoNumber)
{
    // The seven pulse numbers stop at ac, which is then read as a keyword of its own with a
    // one-element vector.
    BuiltDeck built("t\ni1 1 0 pulse(0 1 2n 3n 4n 5n 6n) ac 1\n.end\n");
    EXPECT_EQ(built.errors("i1"), "");
    EXPECT_TRUE(input_logged("i1 pulse=[0,1,2e-09,3e-09,4e-09,5e-09,6e-09]"));
    EXPECT_TRUE(input_logged("i1 ac=[1]"));
}

TEST_F(SourceCardTest, ControlledSourcesBindTheirNodesAndControl)
{
    // The gain comes as a bare last word on e1 and f1 but as gain=4 on g1; h1 gives none, so only
    // its control is checked.
    BuiltDeck built("t\nv1 3 0 1\ne1 2 0 1 0 2\ng1 2 0 1 0 gain=4\nf1 2 0 v1 3\nh1 4 0 v1\n.end\n");
    EXPECT_EQ(built.errors("e1") + built.errors("g1") + built.errors("f1") + built.errors("h1"), "");
    EXPECT_TRUE(input_logged("e1 gain=2"));
    EXPECT_TRUE(input_logged("g1 gain=4"));
    EXPECT_TRUE(input_logged("f1 control=v1"));
    EXPECT_TRUE(input_logged("f1 gain=3"));
    EXPECT_TRUE(input_logged("h1 control=v1"));
    // Each letter has its own default model, shared by its cards.
    ModelHeader* v = built.table->defaultModels[inp_default_model_slot('v')];
    ModelHeader* e = built.table->defaultModels[inp_default_model_slot('e')];
    ASSERT_TRUE(v && e);
    EXPECT_STREQ(v->modelName, "V");
    EXPECT_STREQ(e->modelName, "E");
}

TEST(SourceCardKindsTest, AbsentKindsGiveTheirTexts)
{
    // With only Resistor installed, each source card must fail with its own kind's name. The inner
    // block destroys the circuit before the kinds are removed.
    input_kinds_install({ "Resistor" });
    {
        BuiltDeck built("t\nv1 1 0 1\ni1 1 0 1\ne1 2 0 1 0 2\nf1 2 0 v1 1\ng1 2 0 1 0 1\nh1 2 0 v1 1\n"
                        "b1 2 0 v=hertz\n.end\n");
        EXPECT_EQ(built.errors("v1"), "Device type Vsource not supported by this binary\n");
        EXPECT_EQ(built.errors("i1"), "Device type Isource not supported by this binary\n");
        EXPECT_EQ(built.errors("e1"), "Device type VCVS not supported by this binary\n");
        EXPECT_EQ(built.errors("f1"), "Device type CCCS not supported by this binary\n");
        EXPECT_EQ(built.errors("g1"), "Device type VCCS not supported by this binary\n");
        EXPECT_EQ(built.errors("h1"), "Device type CCVS not supported by this binary\n");
        EXPECT_EQ(built.errors("b1"), "Device type Asource not supported by this binary\n");
        // b1's expression names hertz, yet the refused card must leave the circuit's varHertz at
        // 0.
        EXPECT_EQ(built.circuit->varHertz, 0);
    }
    input_kinds_remove();
}
