// J, M, Q and Z cards built into circuits of small semiconductor kinds that
// log every parameter set as "<instance> <keyword>=<value>"; and the same
// letters with the program's own registry, which has no such kind yet.
#include "input/symtab.h"

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/models.h"

#include "input_kinds.h"
#include "registry_deck.h"
#include "support/program_runner.h"
#include "support/semis_kinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class SemisCardTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        inp_numdev_card_table = nullptr;
        semis_kinds_remove();
    }
};

InstanceHeader* find_instance(const BuiltDeck& built, const char* name)
{
    char probe[64];
    std::snprintf(probe, sizeof probe, "%s", name);
    char* stored = probe;
    if (inp_name_find(&stored, built.table) != 0)
        return nullptr;
    int type = -1;
    InstanceHeader* instance = nullptr;
    return CKTlookupInstance(built.circuit, &type, &instance, stored, nullptr, nullptr) == 0 ? instance : nullptr;
}

std::string kind_of(const InstanceHeader* instance)
{
    return instance ? DEVdescriptor(instance->model->modelType)->deviceName : "(no instance)";
}

std::string model_of(const InstanceHeader* instance)
{
    return instance ? instance->model->modelName : "(no instance)";
}

// The node names of terminals 1 to 7: "-" for an unconnected terminal.
std::vector<std::string> terminals_of(const BuiltDeck& built, const InstanceHeader* instance)
{
    std::vector<std::string> names;
    for (int k = 0; instance && k < INSTANCE_TERMINALS; k++) {
        int equation = instance->terminalNodes[k];
        names.push_back(equation < 0 ? "-" : CKTnameOfNode(built.circuit, equation));
    }
    return names;
}

using Names = std::vector<std::string>;

} // namespace

// Q: the fourth word is the model when the model list knows it; otherwise
// the substrate node, with the model fifth.
TEST_F(SemisCardTest, BipolarCardsFindSubstrateModelAndDefault)
{
    semis_kinds_install();
    BuiltDeck built("t\n"
                    ".model qn npn\n"
                    ".model qv npn level=4\n"
                    ".model jn njf\n"
                    "q1 c b e qn\n"
                    "q2 c b e s qn 2\n"
                    "q3 c b e s qx\n"
                    "q4 c b e s qy\n"
                    "q5 c b e qv\n"
                    "q6 c b e jn\n"
                    "q7 c b e\n"
                    ".end\n");
    ASSERT_EQ(built.status, 0);

    InstanceHeader* q1 = find_instance(built, "q1");
    EXPECT_EQ(kind_of(q1), "BJT");
    EXPECT_EQ(model_of(q1), "qn");
    EXPECT_EQ(terminals_of(built, q1), (Names { "c", "b", "e", "0", "0", "0", "0" }));
    EXPECT_EQ(built.errors("q1"), "");

    InstanceHeader* q2 = find_instance(built, "q2");
    EXPECT_EQ(model_of(q2), "qn");
    EXPECT_EQ(terminals_of(built, q2)[3], "s");
    EXPECT_TRUE(semis_logged("q2 area=2"));
    EXPECT_EQ(built.errors("q2"), "");

    // Only the card that makes the default model says so; the next shares it.
    InstanceHeader* q3 = find_instance(built, "q3");
    InstanceHeader* q4 = find_instance(built, "q4");
    EXPECT_EQ(built.errors("q3"), "Unable to find definition of model qx - default BJT assumed \n");
    EXPECT_EQ(built.errors("q4"), "");
    EXPECT_EQ(kind_of(q3), "BJT");
    EXPECT_EQ(model_of(q3), "Q");
    ASSERT_NE(q4, nullptr);
    EXPECT_EQ(q4->model, q3->model);
    EXPECT_EQ(terminals_of(built, q4)[3], "s");

    EXPECT_EQ(kind_of(find_instance(built, "q5")), "VBIC");

    EXPECT_EQ(built.errors("q6"), "incorrect model type");
    EXPECT_EQ(find_instance(built, "q6"), nullptr);

    // A card that ends after the emitter names no substrate: it stays on
    // ground rather than on a node without a name.
    InstanceHeader* q7 = find_instance(built, "q7");
    EXPECT_EQ(terminals_of(built, q7), (Names { "c", "b", "e", "0", "0", "0", "0" }));
    EXPECT_EQ(model_of(q7), "Q");
}

TEST_F(SemisCardTest, BipolarCardsWithoutTheirKinds)
{
    semis_kinds_install({ "VBIC", "NBJT2" });
    inp_numdev_card_table = semisNumdevCards;
    BuiltDeck built("t\n"
                    ".model qn npn\n"
                    ".model nb nbjt level=2\n"
                    "q1 c b e qx\n"
                    "q2 c b e qn\n"
                    "q3 c b e nb 3\n"
                    ".end\n");
    EXPECT_EQ(built.errors("q1"), "Device type BJT not supported by this binary\n");
    // The model of an unavailable kind is reported by the lookup, then the
    // default kind is missing as well.
    EXPECT_EQ(built.errors("q2"), "Unknown device type for model qn \n\nDevice type BJT not supported by this binary\n");
    EXPECT_EQ(find_instance(built, "q2"), nullptr);
    // A numerical two-dimensional transistor has no unlabelled area.
    EXPECT_EQ(kind_of(find_instance(built, "q3")), "NBJT2");
    EXPECT_EQ(built.errors("q3"), " error: no unlabeled parameter permitted on NBJT2\n");
    EXPECT_FALSE(semis_logged("q3 area=3"));
}

// M: the probing of words 5 to 8 decides how many nodes the card has.
TEST_F(SemisCardTest, MosfetNodeCountsAndUnconnectedTerminals)
{
    semis_kinds_install();
    BuiltDeck built("t\n"
                    ".model n4 nmos level=54 version=4.7\n"
                    ".model so nsoi level=10\n"
                    ".model s3 nmos level=60\n"
                    ".model hv nmos level=62\n"
                    ".model qn npn\n"
                    "m1 d g s b t n4\n"
                    "m2 d g s b t so\n"
                    "m3 d g s b so 5\n"
                    "m4 d g s b e1 e2 e3 s3\n"
                    "m5 d g s b t1 t2 hv\n"
                    "m9 d g s b t1 t2 n4\n"
                    "m10 d g s b qn\n"
                    "m11 d g s b n4 l=2u w=3u\n"
                    ".end\n");
    ASSERT_EQ(built.status, 0);

    EXPECT_EQ(built.errors("m1 "),
              "only level 55-58,61,62: B3SOI(PD|FD|DD), B4SOI, STAG (SOI3) and HiSIMHV can have 5 nodes");
    EXPECT_EQ(find_instance(built, "m1"), nullptr);

    InstanceHeader* m2 = find_instance(built, "m2");
    EXPECT_EQ(kind_of(m2), "B4SOI");
    EXPECT_EQ(terminals_of(built, m2), (Names { "d", "g", "s", "b", "t", "-", "-" }));
    EXPECT_EQ(built.errors("m2"), "");

    InstanceHeader* m3 = find_instance(built, "m3");
    EXPECT_EQ(kind_of(m3), "B4SOI");
    EXPECT_EQ(terminals_of(built, m3), (Names { "d", "g", "s", "b", "-", "-", "-" }));
    EXPECT_EQ(built.errors("m3"), " error:  no unlabeled parameter permitted on mosfet\n");

    EXPECT_EQ(built.errors("m4"), "only level 55-58: B3SOI(PD|FD|DD) and B4SOI can have 7 nodes");
    EXPECT_EQ(find_instance(built, "m4"), nullptr);

    InstanceHeader* m5 = find_instance(built, "m5");
    EXPECT_EQ(kind_of(m5), "HiSIMHV");
    EXPECT_EQ(terminals_of(built, m5), (Names { "d", "g", "s", "b", "t1", "t2", "-" }));
    EXPECT_EQ(built.errors("m5"), "");

    EXPECT_EQ(built.errors("m9"),
              "only level 55-58,61,62: B3SOI(PD|FD|DD), B4SOI, STAG (SOI3) and HiSIMHV can have 6 nodes");
    EXPECT_EQ(built.errors("m10"), "incorrect model type");
    EXPECT_EQ(find_instance(built, "m10"), nullptr);

    // A four-terminal kind keeps its other terminals as they were made.
    InstanceHeader* m11 = find_instance(built, "m11");
    EXPECT_EQ(kind_of(m11), "BSIM4");
    EXPECT_EQ(terminals_of(built, m11), (Names { "d", "g", "s", "b", "0", "0", "0" }));
    EXPECT_TRUE(semis_logged("m11 l=2e-06"));
    EXPECT_TRUE(semis_logged("m11 w=3e-06"));
}

// A family prefix chooses the bin that holds l and w; without w there is
// no bin and the card falls back to the default Mos1 model, whose keywords
// are the words the probes read past.
TEST_F(SemisCardTest, MosfetBinningAndFallbacks)
{
    semis_kinds_install();
    BuiltDeck built("t\n"
                    ".model nch.1 nmos level=49 version=3.3.0 lmin=1u lmax=10u wmin=1u wmax=10u\n"
                    ".model nch.2 nmos level=49 version=3.3.0 lmin=10u lmax=100u wmin=1u wmax=10u\n"
                    ".model bad nmos level=54 version=4.8\n"
                    "m6 d g s b nch l=20u w=5u\n"
                    "m7 d g s b nch l=20u\n"
                    "m8 d g s b bad\n"
                    ".end\n");
    ASSERT_EQ(built.status, 0);

    InstanceHeader* m6 = find_instance(built, "m6");
    EXPECT_EQ(kind_of(m6), "BSIM3");
    EXPECT_EQ(model_of(m6), "nch.2");
    EXPECT_EQ(built.errors("m6"), "");
    EXPECT_TRUE(semis_logged("nch.2 lmin=1e-05"));
    EXPECT_FALSE(semis_logged("nch.1 lmin=1e-06"));  // the other bin is never made
    EXPECT_TRUE(semis_logged("m6 l=2e-05"));

    InstanceHeader* m7 = find_instance(built, "m7");
    EXPECT_EQ(kind_of(m7), "Mos1");
    EXPECT_EQ(model_of(m7), "M");
    EXPECT_EQ(built.errors("m7"), "Unable to find definition of model nch - default assumed \n");
    EXPECT_TRUE(semis_logged("m7 l=2e-05"));

    EXPECT_EQ(built.errors(".model bad"), "Device type BSIM4 version 4.8 not available in this binary\n");
    InstanceHeader* m8 = find_instance(built, "m8");
    EXPECT_EQ(built.errors("m8"), "Unknown device type for model bad \n");
    EXPECT_EQ(kind_of(m8), "Mos1");
    ASSERT_NE(m7, nullptr);
    ASSERT_NE(m8, nullptr);
    EXPECT_EQ(m8->model, m7->model);
}

TEST_F(SemisCardTest, MosfetWithoutTheDefaultKind)
{
    semis_kinds_install({ "BSIM3" });
    BuiltDeck built("t\n.model bad nmos level=54 version=4.8\nm8 d g s b bad\nm9 d g s b\n.end\n");
    EXPECT_EQ(built.errors("m8"), "Unknown device type for model bad \n\nDevice type MOS1 not supported by this binary\n");
    EXPECT_EQ(find_instance(built, "m8"), nullptr);
    EXPECT_EQ(find_instance(built, "m9"), nullptr);
}

// J and Z: the model's kind decides what the leading value sets.
TEST_F(SemisCardTest, JunctionAndMetalGateFets)
{
    semis_kinds_install();
    BuiltDeck built("t\n"
                    ".model jn njf\n"
                    ".model j2m njf level=2\n"
                    ".model mz nmf\n"
                    ".model hz nhfet level=5\n"
                    "j1 d g s jn 3\n"
                    "j2 d g s j2m 3\n"
                    "j3 d g s mz\n"
                    "j4 d g s nomodel 4\n"
                    "z1 d g s mz 2\n"
                    "z2 d g s hz 2\n"
                    "z3 d g s jn\n"
                    ".end\n");
    ASSERT_EQ(built.status, 0);

    InstanceHeader* j1 = find_instance(built, "j1");
    EXPECT_EQ(kind_of(j1), "JFET");
    EXPECT_EQ(terminals_of(built, j1), (Names { "d", "g", "s", "0", "0", "0", "0" }));
    EXPECT_TRUE(semis_logged("j1 area=3"));
    EXPECT_EQ(built.errors("j1"), "");

    EXPECT_EQ(kind_of(find_instance(built, "j2")), "JFET2");
    EXPECT_TRUE(semis_logged("j2 area=3"));

    EXPECT_EQ(built.errors("j3"), "incorrect model type");
    EXPECT_EQ(find_instance(built, "j3"), nullptr);

    InstanceHeader* j4 = find_instance(built, "j4");
    EXPECT_EQ(built.errors("j4"), "Unable to find definition of model nomodel - default assumed \n");
    EXPECT_EQ(kind_of(j4), "JFET");
    EXPECT_EQ(model_of(j4), "J");
    EXPECT_TRUE(semis_logged("j4 area=4"));

    // A MESFET has no unlabelled area: the number is dropped without a text.
    EXPECT_EQ(kind_of(find_instance(built, "z1")), "MES");
    EXPECT_EQ(built.errors("z1"), "");
    EXPECT_FALSE(semis_logged("z1 area=2"));

    EXPECT_EQ(kind_of(find_instance(built, "z2")), "HFET1");
    EXPECT_TRUE(semis_logged("z2 area=2"));

    EXPECT_EQ(built.errors("z3"), "incorrect model type");
}

TEST_F(SemisCardTest, FetsWithoutTheirDefaultKinds)
{
    semis_kinds_install({ "HFET1" });
    BuiltDeck built("t\n.model hz nhfet level=5\nj1 d g s\nz1 d g s zx\nz2 d g s hz 2\n.end\n");
    EXPECT_EQ(built.errors("j1"), "Unable to find definition of model  - default assumed \n\n"
                                  "Device type JFET not supported by this binary\n");
    EXPECT_EQ(built.errors("z1"), "Unable to find definition of model zx - default assumed \n\n"
                                  "Device type MES not supported by this binary\n");
    EXPECT_EQ(find_instance(built, "z1"), nullptr);
    // The default kind is looked up only when the card needs it.
    EXPECT_EQ(built.errors("z2"), "");
    EXPECT_TRUE(semis_logged("z2 area=2"));
}

// The program's own registry: a J card without its model makes a default
// JFET, a Q card a BJT (with the default model when it names none: q1's
// fourth word is its substrate node), an M card without its model a default
// Mos1 and a Z card without its model a default MESFET.
TEST(SemisRegistryTest, ProgramKindsGiveNotSupportedTexts)
{
    RegistryDeck deck("t\n"
                      ".model qn npn\n"
                      "j1 1 2 3 jm\n"
                      "m1 1 2 3 4 mm\n"
                      "q1 1 2 3 qm\n"
                      "q2 1 2 3 qn\n"
                      "z1 1 2 3 zm\n"
                      "v1 1 0 1\n"
                      ".end\n");
    EXPECT_EQ(deck.errors("j1"), "Unable to find definition of model jm - default assumed \n");
    EXPECT_EQ(deck.errors("m1"), "Unable to find definition of model mm - default assumed \n");
    EXPECT_EQ(deck.errors("q1"), "Unable to find definition of model  - default BJT assumed \n");
    EXPECT_EQ(deck.errors("q2"), "");
    EXPECT_EQ(deck.errors("z1"), "Unable to find definition of model zm - default assumed \n");
    EXPECT_NE(deck.instance("z1"), nullptr);
    EXPECT_NE(deck.instance("j1"), nullptr);
    EXPECT_NE(deck.instance("q1"), nullptr);
    EXPECT_NE(deck.instance("q2"), nullptr);
    EXPECT_NE(deck.instance("m1"), nullptr);
}

namespace {

// D, J and Z cards that end after their nodes are reported as Q and M
// cards are: the card's error, then the default model runs, and the batch
// run ends with status 1.
TEST(SemisProgramTest, CardsWithoutTheirModelWordAreReported)
{
    TempDir dir;
    ProgramResult run = run_program(ZARNELL_C_PATH, { "-b", std::string(ZN_TEST_DECKS) + "/input/semis_model_missing.cir" },
                                    "", { { "HOME", dir.sub("home") } }, dir.sub("work"));
    for (const char* card : { "d1 2 0", "j1 1 2 0", "z1 1 2 0" }) {
        const std::string expected = std::string(" : ") + card + "\nUnable to find definition of model  - default assumed \n";
        EXPECT_NE(run.out.find(expected), std::string::npos) << card << "\n" << run.out;
    }
    EXPECT_EQ(run.status, 1) << run.err;
}

} // namespace
