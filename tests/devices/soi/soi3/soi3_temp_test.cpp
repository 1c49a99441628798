// The SOI3 set-up and temperature pass on built circuits (decks without
// analyses): the derived oxide, doping and thermal values of the card S1
// against numbers worked by hand, the threshold law at two temperatures,
// the fatal and warning messages, the thermal network and the internal
// nodes of a card without body or thermal terminal.
#include "devices/soi/soi3/soi3_defs.h"
#include "devices/soi/soi3/soi3_load.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const char* const cardS1 = ".model s1 nsoi level=60 nsub=1e17 tof=1e-8 tob=4e-7 tb=1e-7";

std::string deckWith(const std::string& model, const std::string& instance, const std::string& extra = "")
{
    return "soi3\nvd d 0 1\n" + instance + "\n" + cardS1 + " " + model + "\n" + extra + ".end\n";
}

SOI3instance* soi(const DeckRun& run, const char* name)
{
    return reinterpret_cast<SOI3instance*>(run.instance(name));
}

const SOI3model* modelOf(const SOI3instance* here)
{
    return reinterpret_cast<const SOI3model*>(here->header.model);
}

int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

bool hasNode(const CircuitRecord* circuit, const char* name, int* equation)
{
    for (const NodeRecord* node = circuit->nodeList; node; node = node->next) {
        if (node->name && std::string(node->name) == name) {
            *equation = node->equation;
            return true;
        }
    }
    return false;
}

// S1 at 27 C:
//   cof = 3.45314e-11 / 1e-8 = 3.45314e-3 F/m^2, kp = 600 cof 1e-4;
//   phi = 2 vt ln(1e23 / 1.45e16) = 0.814542 V;
//   gamma = sqrt(2 q eps_si 1e23) / cof = 0.527625;
//   the depletion width 2 sqrt(2 eps_si phi / (q 1e23)) = 2.053e-7 m
//   exceeds tb: the thin-film warning;
//   rt = tob / (kox w l) = 4e-7 / (1.4 1e-10) = 2857.14 K/W and
//   ct = dsi shsi w l tb = 2330 700 1e-10 1e-7 = 1.631e-11 J/K.
TEST(Soi3Temp, DerivedValuesOfS1)
{
    DeckRun run(deckWith("", "m1 d gf s gb b t s1 w=10u l=10u"));
    ASSERT_EQ(run.status, 0) << run.messages();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const SOI3instance* here = soi(run, "m1");
    const SOI3model* model = modelOf(here);
    EXPECT_NEAR(model->cof, 3.4531438e-3, 3.4531438e-3 * 1e-7);
    EXPECT_NEAR(model->kp, 2.07189e-4, 2.07189e-4 * 1e-5);
    EXPECT_NEAR(model->phi, 0.814542, 1e-6);
    EXPECT_NEAR(model->gamma, 0.527625, 1e-6);
    EXPECT_NEAR(model->vfbf, -0.964815, 1e-6);
    EXPECT_EQ(count(run.messages(), "Warning: s1: Body Film thickness may be too small \nfor this model to be valid\n"), 1)
        << run.messages();
    EXPECT_NEAR(here->rt, 2857.142857, 1e-5);
    EXPECT_NEAR(here->ct, 1.631e-11, 1e-20);
    EXPECT_EQ(here->thermalStageCount, 1);
    EXPECT_EQ(here->branch, 0);
    EXPECT_EQ(here->tout[0], 0);
    EXPECT_NE(here->elements[SOI3_T_T], nullptr);
    EXPECT_EQ(here->elements[SOI3_T_BR], nullptr);
    // No series resistance: the primes are the terminals' nodes, and
    // both conductances 0.
    EXPECT_EQ(here->dNodePrime, here->header.terminalNodes[SOI3_DRAIN_TERMINAL]);
    EXPECT_EQ(here->drainConductance, 0.0);
    ParamValue v {};
    const DeviceDescriptor* kind = DEVdescriptor(here->header.model->modelType);
    for (int i = 0; i < *kind->modelParamCount; i++) {
        if (std::string(kind->modelParams[i].keyword) == "kp") {
            ASSERT_EQ(kind->modelAsk(run.circuit, here->header.model, kind->modelParams[i].paramId, &v), ERR_OK);
        }
    }
    EXPECT_NEAR(v.rValue, 600.0 * 3.45314379969e-3 * 1e-4, 1e-12);
}

// tVto with vfbf = -Eg1/2 - phi/2, alpha = 1 (python transcription of the
// law): 0.325920 V at 27 C, 0.211821 V at 127 C; tKP / kp =
// (400.15 / 300.15)^-1.5 = 0.649641.
TEST(Soi3Temp, ThresholdAndMobilityLaws)
{
    {
        DeckRun run(deckWith("", "m1 d gf s gb b t s1 w=10u l=10u"));
        ASSERT_EQ(run.run(), ERR_OK) << run.messages();
        EXPECT_NEAR(run.ask("m1", "von"), 0.325920, 1e-6);
        EXPECT_DOUBLE_EQ(soi(run, "m1")->tKP, modelOf(soi(run, "m1"))->kp);
    }
    DeckRun hot(deckWith("", "m1 d gf s gb b t s1 w=10u l=10u", ".options temp=127\n"));
    ASSERT_EQ(hot.run(), ERR_OK) << hot.messages();
    EXPECT_NEAR(hot.ask("m1", "von"), 0.211821, 1e-6);
    const SOI3instance* here = soi(hot, "m1");
    EXPECT_NEAR(here->tKP / modelOf(here)->kp, 0.649641, 1e-6);
}

// The fatal findings end the pass with 7 and their message; the LAMBDA
// and LX warning comes once.
TEST(Soi3Temp, FatalFindingsAndWarnings)
{
    const struct {
        const char* card;
        ErrorCode code;
        const char* message;
    } cases[] = {
        { ".model s1 nsoi level=60 nsub=1e17 tof=1e-8 tob=4e-7", ERR_NO_PARAM,
            "Fatal error: s1: SOI3 device film thickness must be supplied\n" },
        { ".model s1 nsoi level=60 nsub=1e17 tof=1e-8 tob=4e-7 tb=0", ERR_NO_PARAM,
            "Fatal error: s1: SOI3 device film thickness must be supplied\n" },
        { ".model s1 nsoi level=60 nsub=1e9 tof=1e-8 tob=4e-7 tb=1e-7", ERR_NO_PARAM, "Fatal error: s1: Nsub < Ni\n" },
        { ".model s1 nsoi level=60 nsub=1e17 tof=1e-8 tob=4e-7 tb=1e-7 lambda=0.05 lx=1e-7", ERR_OK,
            "Warning: s1: Non-zero values for BOTH LAMBDA and LX. \nDefaulting to simple LAMBDA model\n" },
    };
    for (const auto& c : cases) {
        DeckRun run(std::string("soi3\nvd d 0 1\nm1 d gf s gb b t s1 w=10u l=10u\n") + c.card + "\n.end\n");
        ASSERT_EQ(run.status, 0) << run.messages();
        EXPECT_EQ(run.run(), c.code) << c.card;
        EXPECT_EQ(count(run.messages(), c.message), 1) << c.card << "\n" << run.messages();
    }
    DeckRun run(deckWith("lambda=0.05 lx=1e-7", "m1 d gf s gb b t s1 w=10u l=10u"));
    ASSERT_EQ(run.run(), ERR_OK);
    EXPECT_EQ(modelOf(soi(run, "m1"))->useLambda, 1);
    DeckRun lx(deckWith("lx=1e-7 vp=1 mexp=1.2", "m1 d gf s gb b t s1 w=10u l=10u"));
    ASSERT_EQ(lx.run(), ERR_OK);
    EXPECT_EQ(modelOf(soi(lx, "m1"))->useLambda, 0);
}

// The network: rt=1e3 rt1=0 rt2=5e2 is one stage (a zero ends the chain);
// three stages make tout1 and tout2 and their chain elements; rt=0 makes
// the branch and only its two elements. Series resistances make the
// internal drain and source nodes.
TEST(Soi3Temp, ThermalNetworkAndSeriesNodes)
{
    DeckRun run(deckWith("rd=10 rs=10",
        "m1 d gf s gb b t s1 w=10u l=10u rt=1e3 rt1=0 rt2=5e2\n"
        "m2 d gf s gb b t2 s1 w=10u l=10u rt=1e3 rt1=200 rt2=5e2\n"
        "m3 d gf s gb b t3 s1 w=10u l=10u rt=0"));
    ASSERT_EQ(run.status, 0) << run.messages();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const SOI3instance* m1 = soi(run, "m1");
    EXPECT_EQ(m1->thermalStageCount, 1);
    EXPECT_EQ(m1->tout[0], 0);
    EXPECT_EQ(m1->elements[SOI3_T_T1], nullptr);
    const SOI3instance* m2 = soi(run, "m2");
    EXPECT_EQ(m2->thermalStageCount, 3);
    int equation = -1;
    ASSERT_TRUE(hasNode(run.circuit, "m2#tout1", &equation));
    EXPECT_EQ(m2->tout[0], equation);
    ASSERT_TRUE(hasNode(run.circuit, "m2#tout2", &equation));
    EXPECT_EQ(m2->tout[1], equation);
    EXPECT_EQ(m2->tout[2], 0);
    EXPECT_NE(m2->elements[SOI3_T2_T2], nullptr);
    EXPECT_EQ(m2->elements[SOI3_T2_T3], nullptr);
    const SOI3instance* m3 = soi(run, "m3");
    EXPECT_EQ(m3->thermalStageCount, 0);
    EXPECT_NE(m3->branch, 0);
    EXPECT_NE(m3->elements[SOI3_T_BR], nullptr);
    EXPECT_NE(m3->elements[SOI3_BR_T], nullptr);
    EXPECT_EQ(m3->elements[SOI3_T_T], nullptr);
    EXPECT_EQ(m3->elements[SOI3_DP_T], nullptr);
    ASSERT_TRUE(hasNode(run.circuit, "m1#drain", &equation));
    EXPECT_EQ(m1->dNodePrime, equation);
    ASSERT_TRUE(hasNode(run.circuit, "m1#source", &equation));
    EXPECT_EQ(m1->sNodePrime, equation);
    EXPECT_DOUBLE_EQ(m1->drainConductance, 0.1);
    EXPECT_DOUBLE_EQ(run.ask("m1", "sourceconductance"), 0.1);
    // A second set-up keeps every node (none made twice).
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    EXPECT_FALSE(hasNode(run.circuit, "m2#tout1#1", &equation));
    EXPECT_EQ(soi(run, "m2")->tout[1], m2->tout[1]);
}

// A four-node card: the body and the thermal node are internal nodes of
// the instance, which the loads use in place of the missing terminals.
TEST(Soi3Temp, FourNodeCardMakesBodyAndThermalNodes)
{
    DeckRun run(deckWith("", "m1 d gf s gb s1 w=10u l=10u"));
    ASSERT_EQ(run.status, 0) << run.messages();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const SOI3instance* here = soi(run, "m1");
    EXPECT_EQ(here->header.terminalNodes[SOI3_BODY_TERMINAL], -1);
    int equation = -1;
    ASSERT_TRUE(hasNode(run.circuit, "m1#body", &equation));
    EXPECT_EQ(here->bNode, equation);
    ASSERT_TRUE(hasNode(run.circuit, "m1#thermal", &equation));
    EXPECT_EQ(here->tNode, equation);
    ParamValue v {};
    const DeviceDescriptor* kind = DEVdescriptor(here->header.model->modelType);
    EXPECT_EQ(kind->ask(run.circuit, run.instance("m1"), 205, &v, nullptr), ERR_OK);
    EXPECT_EQ(v.iValue, here->bNode);
}

// The length warning, with 19 blanks after "Increasing", and the length
// grown by 2 ld; etad given as 0 is taken as 1.
TEST(Soi3Temp, ShortChannelWarningAndIdeality)
{
    DeckRun run(deckWith("ld=1u etad=0", "m1 d gf s gb b t s1 w=10u l=2u"));
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    EXPECT_EQ(count(run.messages(),
                  "Warning: m1: Effective channel length less than zero \nIncreasing                   this instance "
                  "length by 2*LD to remove effect of LD\n"),
        1)
        << run.messages();
    EXPECT_DOUBLE_EQ(soi(run, "m1")->l, 4e-6);
    EXPECT_EQ(modelOf(soi(run, "m1"))->etad, 1.0);
}

} // namespace

namespace {

// The body junction's charge on the temperature pass's coefficients: at
// the knee tDepCap the quadratic continuation meets the depletion law in
// value and slope, the slope is the capacitance on both sides, and mj
// 0.5 (the square root) and 0.5000001 (the power) agree within 1e-6.
TEST(Soi3Temp, JunctionChargeIsSmoothAtTheKnee)
{
    double values[2][2] = {};
    int k = 0;
    for (const char* mj : { "mj=0.5", "mj=0.5000001" }) {
        DeckRun run(deckWith(std::string(mj) + " cbd=1e-14 cbs=1e-14", "m1 d gf s gb b t s1 w=10u l=10u"));
        ASSERT_EQ(run.run(), ERR_OK) << run.messages();
        const SOI3instance* here = soi(run, "m1");
        const SOI3model* model = modelOf(here);
        const double knee = here->tDepCap;
        const double h = 1e-7;
        double below, above, capBelow, capAbove, q1, q2, c;
        SOI3junctionCharge(model, here, knee - 1e-12, here->Cbs0, here->f2s, here->f3s, here->f4s, &below, &capBelow);
        SOI3junctionCharge(model, here, knee, here->Cbs0, here->f2s, here->f3s, here->f4s, &above, &capAbove);
        EXPECT_NEAR(above, below, 1e-10 * std::fabs(below));
        EXPECT_NEAR(capAbove, capBelow, 1e-6 * capBelow);
        for (double v : { knee - 0.2, knee + 0.2 }) {
            SOI3junctionCharge(model, here, v + h, here->Cbs0, here->f2s, here->f3s, here->f4s, &q1, &c);
            SOI3junctionCharge(model, here, v - h, here->Cbs0, here->f2s, here->f3s, here->f4s, &q2, &c);
            SOI3junctionCharge(model, here, v, here->Cbs0, here->f2s, here->f3s, here->f4s, &values[k][v > knee], &c);
            EXPECT_NEAR((q1 - q2) / (2.0 * h), c, 1e-6 * c) << mj << " at " << v;
        }
        k++;
    }
    EXPECT_NEAR(values[1][0], values[0][0], 1e-6 * std::fabs(values[0][0]));
    EXPECT_NEAR(values[1][1], values[0][1], 1e-6 * std::fabs(values[0][1]));
}

// Neither nsub nor gamma: the body factor is 0, the source potential
// takes its ceiling (the whole gate drive, the model's limit as the body
// factor vanishes), so no channel forms; the operating point converges
// to finite values, the drain current only the junction's gmin leakage.
TEST(Soi3Temp, ZeroBodyFactorEvaluates)
{
    DeckRun run("soi3\nvd d 0 1\nvg gf 0 2\nm1 d gf 0 0 0 t s1 w=10u l=10u\n"
                ".model s1 nsoi level=60 tof=1e-8 tob=4e-7 tb=1e-7 vto=0.5 phi=0.7\n.op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.messages();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const SOI3instance* here = soi(run, "m1");
    EXPECT_EQ(modelOf(here)->gamma, 0.0);
    EXPECT_TRUE(std::isfinite(here->id));
    EXPECT_LT(std::fabs(here->id), 1e-11);
    EXPECT_TRUE(std::isfinite(here->gds));
    EXPECT_TRUE(std::isfinite(here->limitVon));
}

} // namespace
