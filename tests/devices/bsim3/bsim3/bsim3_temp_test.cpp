// BSIM3 setup and temperature pass on built circuits (a deck without
// analyses: setup and the temperature pass run, nothing is evaluated): the
// oxide and overlap capacitances, the threshold constants of a long
// channel worked out by hand, the junction-current temperature law, the
// size records, the internal nodes and the instance array.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "circuit/deck_run.h"
#include "devices/bsim3/common/b3_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

BSIM3instance* bsim3(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM3instance*>(run.instance(name));
}

BSIM3model* modelOf(const BSIM3instance* here)
{
    return reinterpret_cast<BSIM3model*>(here->head.header.model);
}

std::string deckWith(const std::string& model, const std::string& instance, const std::string& extra = "")
{
    return "bsim3\nvd d 0 0.1\nvg g 0 1.5\nm1 d g 0 0 nm " + instance + "\n.model nm nmos level=49 " + model + "\n"
        + extra + ".end\n";
}

// tox 2e-9: cox = 3.453133e-11 / 2e-9 = 0.017265665 F/m^2; without dlc,
// cgdo = 0.6 xj cox = 0.6 x 1.5e-7 x 0.017265665 = 1.55391e-9 F/m; with dlc
// 1e-8 given, dlc cox - cgdl = 1.7265665e-10.
TEST(Bsim3Setup, OxideAndOverlapCapacitances)
{
    {
        DeckRun plain(deckWith("tox=2e-9", "w=10u l=1u"));
        ASSERT_EQ(plain.run(), ERR_OK) << plain.err;
        const BSIM3model* m = modelOf(bsim3(plain, "m1"));
        EXPECT_NEAR(m->cox, 0.017265665, 1e-12);
        EXPECT_NEAR(m->cgdo, 1.55391e-9, 1e-14);
        EXPECT_NEAR(m->cgso, 1.55391e-9, 1e-14);
        EXPECT_EQ(m->toxm, 2e-9);
        EXPECT_STREQ(m->version, "3.3.0");
        // cgbo = 2 dwc cox = 0 with dwc = wint = 0.
        EXPECT_EQ(m->cgbo, 0.0);
    }
    {
        DeckRun withDlc(deckWith("tox=2e-9 dlc=1e-8", "w=10u l=1u"));
        ASSERT_EQ(withDlc.run(), ERR_OK);
        EXPECT_NEAR(modelOf(bsim3(withDlc, "m1"))->cgdo, 1.7265665e-10, 1e-17);
    }
    // A dlc copied from lint does not count: lint 1e-8 keeps 0.6 xj cox.
    DeckRun fromLint(deckWith("tox=2e-9 lint=1e-8", "w=10u l=1u"));
    ASSERT_EQ(fromLint.run(), ERR_OK);
    EXPECT_NEAR(modelOf(bsim3(fromLint, "m1"))->cgdo, 1.55391e-9, 1e-14);
}

// The long-channel threshold of vth0 = 0.7, k1 = 0.5, k2 = 0, nch = 1e17
// at Tnom = 300.15 K:
//   Vtm0 = 8.617087e-5 x 300.15 = 0.025864187 V,
//   Eg0 = 1.16 - 7.02e-4 x 300.15^2 / (300.15 + 1108) = 1.1150877 eV,
//   ni = 1.45e10 exp(21.5565981 - Eg0 / (2 Vtm0)) = 1.4500003e10 cm^-3,
//   phi = 2 Vtm0 ln(nch / ni) = 0.8145425 V;
// k2 = 0 gives vbsc = -30, so at vbs = -1 the smoothed body bias is
//   Vbseff = vbsc + (T0 + sqrt(T0^2 - 4 delta vbsc)) / 2, T0 = vbs - vbsc - delta,
// delta = 0.001, = -0.9999655, and with tox = toxm (k1ox = k1), k3 = dvt0 =
// dvt0w = nlx = eta0 = 0 the threshold is
//   Vth = vth0 + k1 (sqrt(phi - Vbseff) - sqrt(phi)):
// 0.700000 at vbs 0 and 0.922258 at vbs -1.
TEST(Bsim3Temperature, LongChannelThreshold)
{
    const B3Intrinsic intrinsic = B3intrinsic(300.15);
    EXPECT_NEAR(intrinsic.Vtm0, 0.025864187, 1e-9);
    EXPECT_NEAR(intrinsic.Eg0, 1.1150877, 1e-7);
    EXPECT_NEAR(intrinsic.ni / 1.4500003e10, 1.0, 1e-7);

    DeckRun run(deckWith("vth0=0.7 k1=0.5 k2=0 k3=0 nlx=0 dvt0=0 dvt0w=0 eta0=0 etab=0 tox=1e-8 nch=1e17",
        "w=100u l=100u"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const BSIM3sizeParams* s = bsim3(run, "m1")->sizeParams;
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->phi, 0.8145425, 1e-6);
    EXPECT_EQ(s->vbsc, -30.0);
    EXPECT_EQ(s->k1ox, 0.5);
    EXPECT_EQ(s->k2ox, 0.0);
    auto vth = [s](double vbs) {
        const double delta = 0.001;
        const double t0 = vbs - s->vbsc - delta;
        const double vbseff = s->vbsc + 0.5 * (t0 + std::sqrt(t0 * t0 - 4.0 * delta * s->vbsc));
        return s->vth0 + s->k1ox * std::sqrt(s->phi - vbseff) - s->k1 * s->sqrtPhi - s->k2ox * vbseff;
    };
    EXPECT_NEAR(vth(0.0), 0.700000, 2e-6);
    EXPECT_NEAR(vth(-1.0), 0.922258, 2e-6);
}

// Junction saturation current density at 77 degrees Celsius, Tnom 27:
//   Eg(350.15) = 1.16 - 7.02e-4 x 350.15^2 / 1458.15 = 1.1009740,
//   T0 = Eg0 / Vtm0 - Eg / vtm + 3 ln(350.15 / 300.15)
//      = 43.113256 - 36.488434 + 0.462231 = 7.087053, e^T0 = 1195.586;
// at 27 degrees js stays as given.
TEST(Bsim3Temperature, JunctionCurrentLaw)
{
    const std::string card = "js=1e-4";
    {
        DeckRun nominal(deckWith(card, "w=10u l=1u as=1e-10 ad=1e-10"));
        ASSERT_EQ(nominal.run(), ERR_OK);
        EXPECT_EQ(modelOf(bsim3(nominal, "m1"))->jctTempSatCurDensity, 1e-4);
    }
    DeckRun hot(deckWith(card, "w=10u l=1u as=1e-10 ad=1e-10", ".options temp=77\n"));
    ASSERT_EQ(hot.run(), ERR_OK);
    const BSIM3model* m = modelOf(bsim3(hot, "m1"));
    EXPECT_NEAR(m->jctTempSatCurDensity / 1e-4 / 1195.586, 1.0, 1e-5);
    EXPECT_NEAR(m->vtm, 8.617087e-5 * 350.15, 1e-15);
    // Is = as js(T) = 1e-14 x 1195.586 at 77 degrees: the linearisation
    // voltage solves Is (e^(v / vtm) - 1) = ijth = 0.1.
    const BSIM3instance* here = bsim3(hot, "m1");
    const double is = 1e-10 * m->jctTempSatCurDensity;
    EXPECT_NEAR(is * (std::exp(here->vjsm / m->vtm) - 1.0), 0.1, 1e-12);
}

int recordCount(const BSIM3model* model)
{
    int count = 0;
    for (const BSIM3sizeParams* s = model->sizeParamList; s; s = s->next)
        count++;
    return count;
}

// Equal sizes share one record; a length different in the last digit gets
// its own. u0 above 1 is in cm^2/Vs: 670 is used as 0.067.
TEST(Bsim3Temperature, SizeRecordsPerDistinctSize)
{
    DeckRun run("sizes\nvd d 0 1\nm1 d d 0 0 nm w=10u l=1u\nm2 d d 0 0 nm w=10u l=1u\n"
                "m3 d d 0 0 nm w=10u l=1.0000000001u\n.model nm nmos level=49 u0=670\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK);
    BSIM3instance* m1 = bsim3(run, "m1");
    EXPECT_EQ(m1->sizeParams, bsim3(run, "m2")->sizeParams);
    EXPECT_NE(m1->sizeParams, bsim3(run, "m3")->sizeParams);
    EXPECT_EQ(recordCount(modelOf(m1)), 2);
    EXPECT_NEAR(m1->sizeParams->u0, 0.067, 1e-15);
    EXPECT_EQ(modelOf(m1)->instanceCount, 3);
    // A second pass empties the list and builds it again.
    ASSERT_EQ(run.run(), ERR_OK);
    EXPECT_EQ(recordCount(modelOf(m1)), 2);
    EXPECT_EQ(m1->sizeParams, bsim3(run, "m2")->sizeParams);
}

// A pass that stops at the model's first instance (l = 0.3u with lint =
// 0.2u leaves no channel) has emptied the list: the instances it did not reach hold no
// record, not the released one; a pass that runs through gives every
// instance a record of the new list.
TEST(Bsim3Temperature, StoppedPassLeavesNoReleasedRecord)
{
    DeckRun run("sizes\nvd d 0 1\nm1 d d 0 0 nm w=10u l=1u\nm2 d d 0 0 nm w=20u l=1u\n"
                ".model nm nmos level=49 lint=0.2u\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK);
    BSIM3model* model = modelOf(bsim3(run, "m1"));
    auto* first = reinterpret_cast<BSIM3instance*>(model->header.instances);
    auto* second = reinterpret_cast<BSIM3instance*>(first->head.header.nextInstance);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->sizeParams, nullptr);
    const DeviceDescriptor* kind = DEVdescriptor(model->header.modelType);
    ParamValue length {};
    const double drawn = first->l;
    length.rValue = 0.3e-6;
    ASSERT_EQ(kind->setParam(BSIM3_L, &length, &first->head.header, nullptr), ERR_OK);
    testing::internal::CaptureStdout();
    EXPECT_EQ(CKTtemperatureAll(run.circuit), ERR_NO_PARAM);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(second->sizeParams, nullptr);
    length.rValue = drawn;
    ASSERT_EQ(kind->setParam(BSIM3_L, &length, &first->head.header, nullptr), ERR_OK);
    ASSERT_EQ(CKTtemperatureAll(run.circuit), ERR_OK);
    for (const BSIM3instance* here : { first, second }) {
        bool listed = false;
        for (const BSIM3sizeParams* s = model->sizeParamList; s; s = s->next)
            listed = listed || s == here->sizeParams;
        EXPECT_TRUE(listed) << here->head.header.instanceName;
    }
}

// lvth0 = 0.01 shifts vth0 by 0.01 x 1e-6 / leff with binunit 1 and by
// 0.01 / leff with binunit 0 (leff = l = 2 um here).
TEST(Bsim3Temperature, BinningUnits)
{
    {
        DeckRun micro(deckWith("vth0=0.5 lvth0=0.01", "w=10u l=2u"));
        ASSERT_EQ(micro.run(), ERR_OK);
        EXPECT_NEAR(bsim3(micro, "m1")->sizeParams->vth0, 0.5 + 0.01 * 1e-6 / 2e-6, 1e-12);
    }
    DeckRun metre(deckWith("vth0=0.5 lvth0=1e-8 binunit=0", "w=10u l=2u"));
    ASSERT_EQ(metre.run(), ERR_OK);
    EXPECT_NEAR(bsim3(metre, "m1")->sizeParams->vth0, 0.5 + 1e-8 / 2e-6, 1e-12);
}

// l = 2 lint leaves no channel: the pass fails with code 7 and the message
// names the instance, then the model.
TEST(Bsim3Temperature, NonPositiveEffectiveLength)
{
    DeckRun run(deckWith("lint=0.5u", "w=10u l=1u"));
    EXPECT_EQ(run.run(), ERR_NO_PARAM);
    EXPECT_NE(run.messages().find("BSIM3: mosfet m1, model nm: Effective channel length <= 0"), std::string::npos)
        << run.messages();
}

// rsh = 10 with nrd = 1 and nrs = 0: a drain node only, "m1#drain"; a second
// setup with nqsmod = 1 keeps its number and adds the charge node.
TEST(Bsim3Setup, InternalNodes)
{
    DeckRun run(deckWith("rsh=10", "w=10u l=1u nrd=1 nrs=0"));
    ASSERT_EQ(run.run(), ERR_OK);
    BSIM3instance* here = bsim3(run, "m1");
    const int drain = here->head.drainPrimeNode;
    EXPECT_NE(drain, here->head.header.terminalNodes[MOS_DRAIN_TERMINAL]);
    EXPECT_EQ(here->head.sourcePrimeNode, here->head.header.terminalNodes[MOS_SOURCE_TERMINAL]);
    EXPECT_EQ(here->chargeNode, 0);
    ASSERT_NE(CKTnodeOfNumber(run.circuit, drain), nullptr);
    EXPECT_STREQ(CKTnodeOfNumber(run.circuit, drain)->name, "m1#drain");
    // rsh 10 x nrd 1 = 10 ohm.
    EXPECT_DOUBLE_EQ(here->drainConductance, 0.1);
    EXPECT_EQ(here->sourceConductance, 0.0);
    ParamValue one {};
    one.iValue = 1;
    ASSERT_EQ(CKTinstanceParamSet(run.circuit, &here->head.header, BSIM3_NQSMOD, &one, nullptr), ERR_OK);
    ASSERT_EQ(run.run(), ERR_OK);
    EXPECT_EQ(here->head.drainPrimeNode, drain);
    EXPECT_NE(here->chargeNode, 0);
    ASSERT_NE(CKTnodeOfNumber(run.circuit, here->chargeNode), nullptr);
    EXPECT_STREQ(CKTnodeOfNumber(run.circuit, here->chargeNode)->name, "m1#charge");
}

// Two models with three and two instances: one five-element array, the
// same in both, model by model in list order and each model's instances in
// list order; 17 state slots each.
TEST(Bsim3Setup, OneInstanceArray)
{
    DeckRun run("array\nvd d 0 1\nma d d 0 0 n1\nmb d d 0 0 n1\nmc d d 0 0 n1\nmd d d 0 0 n2\nme d d 0 0 n2\n"
                ".model n1 nmos level=49\n.model n2 nmos level=49\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK);
    ModelHeader* head = run.circuit->modelHeads[bsim3(run, "ma")->head.header.model->modelType];
    std::vector<InstanceHeader*> expected;
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance)
            expected.push_back(instance);
        EXPECT_EQ(reinterpret_cast<BSIM3model*>(model)->instanceArray,
            reinterpret_cast<BSIM3model*>(head)->instanceArray);
    }
    const BSIM3model* first = reinterpret_cast<BSIM3model*>(head);
    ASSERT_EQ(first->instanceCount, 5);
    ASSERT_EQ(expected.size(), 5u);
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(&first->instanceArray[k]->head.header, expected[k]) << k;
    EXPECT_EQ(std::abs(bsim3(run, "mb")->head.header.stateBase - bsim3(run, "ma")->head.header.stateBase), 17);
    EXPECT_NE(run.out.find("OpenMP: 2 threads are requested in BSIM3\n"), std::string::npos) << run.out;
}

} // namespace
