// The VBIC transistor's tables, setup, temperature pass, asks, convergence
// test and bypass, with numbers worked by hand; and the harness biting on
// a load with one wrong stamp.
#include "vbic_plan.h"

#include "devices/bipolar/vbic/vbic_defs.h"
#include "devices/common/dev_visit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

VbicInstance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<VbicInstance*>(bench.instance());
}

ParamValue real(double x)
{
    ParamValue v {};
    v.rValue = x;
    return v;
}

ParamValue flag(int x)
{
    ParamValue v {};
    v.iValue = x;
    return v;
}

// The intrinsic transistor forward active: vbei = 0.7, vbci = -2.3.
std::vector<double> forwardActive(const KitBench& bench, int type = 1)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    for (const char* name : { "collector", "x1#collector", "x1#collCI" })
        if (bench.unknownIndex(name) >= 0)
            x[static_cast<size_t>(bench.unknownIndex(name))] = type * 3.0;
    for (const char* name : { "base", "x1#base", "x1#baseBI", "x1#baseBP" })
        if (bench.unknownIndex(name) >= 0)
            x[static_cast<size_t>(bench.unknownIndex(name))] = type * 0.7;
    return x;
}

TEST(VbicParams, ResistanceFloors)
{
    // Columns: keyword id, value set, value stored.
    const struct {
        int id;
        double set;
        double stored;
    } cases[] = {
        { VBIC_MOD_RBX, 0.0, 0.1 }, { VBIC_MOD_RE, 0.005, 0.01 }, { VBIC_MOD_RE, 0.01, 0.01 },
        { VBIC_MOD_RCX, 0.1, 0.1 }, { VBIC_MOD_RBP, 0.05, 0.1 }, { VBIC_MOD_RS, -3.0, 0.1 },
        { VBIC_MOD_RCI, 0.5, 0.5 }, { VBIC_MOD_RBI, 0.099, 0.1 },
    };
    for (const auto& c : cases) {
        VbicModel model {};
        ParamValue v = real(c.set);
        ASSERT_EQ(VBICsetModelParam(c.id, &v, &model.header), ERR_OK);
        ParamValue asked {};
        ASSERT_EQ(VBICmodelAsk(nullptr, &model.header, c.id, &asked), ERR_OK);
        EXPECT_EQ(asked.rValue, c.stored) << c.id << " " << c.set;
        EXPECT_TRUE(DEVgiven(model.given, VBICmodelGiven(c.id))) << c.id;
    }
}

TEST(VbicParams, FlagsTypeAndTheAsksThatGiveSeven)
{
    VbicModel model {};
    ParamValue on = flag(1);
    ParamValue off = flag(0);
    ASSERT_EQ(VBICsetModelParam(VBIC_MOD_NPN, &on, &model.header), ERR_OK);
    ASSERT_EQ(VBICsetModelParam(VBIC_MOD_PNP, &off, &model.header), ERR_OK);
    ParamValue type {};
    ASSERT_EQ(VBICmodelAsk(nullptr, &model.header, VBIC_MOD_TYPE, &type), ERR_OK);
    EXPECT_STREQ(type.sValue, "npn");
    ASSERT_EQ(VBICsetModelParam(VBIC_MOD_PNP, &on, &model.header), ERR_OK);
    ASSERT_EQ(VBICmodelAsk(nullptr, &model.header, VBIC_MOD_TYPE, &type), ERR_OK);
    EXPECT_STREQ(type.sValue, "pnp");
    ParamValue any {};
    EXPECT_EQ(VBICmodelAsk(nullptr, &model.header, VBIC_MOD_NPN, &any), ERR_NO_PARAM);
    EXPECT_EQ(VBICmodelAsk(nullptr, &model.header, VBIC_MOD_PNP, &any), ERR_NO_PARAM);

    VbicInstance here {};
    for (int id : { VBIC_DTEMP, VBIC_QUEST_COLLCINODE, VBIC_QUEST_BASEBINODE, VBIC_QUEST_BASEBPNODE,
             VBIC_QUEST_GEQCB, VBIC_QUEST_GEQBX, VBIC_QUEST_CQBE, VBIC_QUEST_CQBC, VBIC_QUEST_QBX, VBIC_QUEST_CQBX })
        EXPECT_EQ(VBICask(nullptr, &here.header, id, &any, nullptr), ERR_NO_PARAM) << id;
    // The sensitivity asks succeed and leave the value as it was.
    ParamValue untouched = real(42.0);
    EXPECT_EQ(VBICask(nullptr, &here.header, VBIC_QUEST_SENS_DC, &untouched, nullptr), ERR_OK);
    EXPECT_EQ(untouched.rValue, 42.0);
}

TEST(VbicParams, InitialConditionVectorAndTemperature)
{
    VbicInstance here {};
    double values[3] = { 0.7, 3.0, 9.0 };
    ParamValue vector {};
    vector.v.vec.rVec = values;
    vector.v.numValue = 3;
    EXPECT_EQ(VBICsetParam(VBIC_IC, &vector, &here.header, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(here.icvbe, 0.0);
    EXPECT_EQ(here.icvce, 0.0);
    vector.v.numValue = 2;
    ASSERT_EQ(VBICsetParam(VBIC_IC, &vector, &here.header, nullptr), ERR_OK);
    EXPECT_EQ(here.icvbe, 0.7);
    EXPECT_EQ(here.icvce, 3.0);
    vector.v.numValue = 1;
    values[0] = 0.6;
    ASSERT_EQ(VBICsetParam(VBIC_IC, &vector, &here.header, nullptr), ERR_OK);
    EXPECT_EQ(here.icvbe, 0.6);
    EXPECT_EQ(here.icvce, 3.0);
    // temp = 50 asks 50 before any temperature pass.
    ParamValue t = real(50.0);
    ASSERT_EQ(VBICsetParam(VBIC_TEMP, &t, &here.header, nullptr), ERR_OK);
    ParamValue asked {};
    ASSERT_EQ(VBICask(nullptr, &here.header, VBIC_TEMP, &asked, nullptr), ERR_OK);
    EXPECT_NEAR(asked.rValue, 50.0, 1e-12);
}

TEST(VbicTemperature, RepeatedPassesAgreeAndTheCriticalVoltage)
{
    // temp = 50, dtemp = 5: 55 degrees after one pass and after a second.
    KitBench bench("VBIC", "dtemp=10", "temp=50 dtemp=5 area=2 m=3");
    ASSERT_EQ(bench.failure(), "");
    for (int pass = 0; pass < 2; pass++) {
        ParamValue asked {};
        ASSERT_EQ(VBICask(bench.circuit(), bench.instance(), VBIC_TEMP, &asked, nullptr), ERR_OK);
        EXPECT_NEAR(asked.rValue, 55.0, 1e-9) << pass;
        ASSERT_EQ(VBICtemp(bench.model(), bench.circuit()), ERR_OK);
    }
    // The mapping adds the model's dtemp (65 degrees); the critical voltage
    // does not: vt ln(vt / (sqrt 2 is area m)) with vt = 328.15 k/q,
    // 0.0282770 ln(0.0282770 / (1.41421 1e-16 6)) = 0.0282770 31.1373 = 0.880469 V.
    const VbicInstance* here = instanceOf(bench);
    EXPECT_NEAR(here->tPar[VP_TNOM], 65.0, 1e-9);
    const double vt = 328.15 * 8.617086918058125e-5;
    EXPECT_NEAR(here->tVcrit, vt * std::log(vt / (std::sqrt(2.0) * 1e-16 * 6.0)), 1e-12);
    EXPECT_NEAR(here->tVcrit, 0.880469, 1e-5);
}

TEST(VbicSetup, InternalNodesFollowTheResistances)
{
    // Defaults: only the three intrinsic nodes; CX, BX, EI, SI are the
    // terminals, and (C, CX) is the collector's diagonal.
    KitBench plain("VBIC", "", "");
    ASSERT_EQ(plain.failure(), "");
    ASSERT_EQ(plain.unknowns().size(), 7u);
    for (const char* name : { "x1#collCI", "x1#baseBP", "x1#baseBI" })
        EXPECT_GE(plain.unknownIndex(name), 0) << name;
    const VbicInstance* here = instanceOf(plain);
    EXPECT_EQ(here->collCXnode, here->header.terminalNodes[0]);
    EXPECT_EQ(here->subsSInode, here->header.terminalNodes[3]);
    EXPECT_EQ(here->elements[15], here->elements[0]);
    // rbx = 0 on the card stores 0.1 and makes the extrinsic base node.
    KitBench floored("VBIC", "rbx=0", "");
    ASSERT_EQ(floored.failure(), "");
    EXPECT_EQ(floored.unknowns().size(), 8u);
    EXPECT_GE(floored.unknownIndex("x1#base"), 0);
    // Unprepare removes every internal node it made.
    KitBench all("VBIC", "rcx=1 rbx=1 re=1 rs=1", "");
    ASSERT_EQ(all.failure(), "");
    EXPECT_EQ(all.unknowns().size(), 11u);
    ASSERT_EQ(VBICunprepare(all.model(), all.circuit()), ERR_OK);
    const VbicInstance* removed = instanceOf(all);
    for (int node : { removed->collCXnode, removed->collCInode, removed->baseBXnode, removed->baseBInode,
             removed->emitEInode, removed->baseBPnode, removed->subsSInode })
        EXPECT_EQ(node, 0);
}

TEST(VbicAsk, TerminalCurrentsCarryAreaAndMultiplier)
{
    // The states hold area m times the unit device's currents: area = 2,
    // m = 3 asks six times the collector current, Ic = is e^(0.7/Vtv) at
    // vbci = -2.3 V (the Early voltages are off). gmin's currents (1e-12
    // times the junction voltages) are not scaled and are within 1e-5.
    KitBench one("VBIC", "", "");
    KitBench six("VBIC", "", "area=2 m=3");
    ASSERT_EQ(one.failure(), "");
    ASSERT_EQ(six.failure(), "");
    ASSERT_TRUE(one.settle(modeDcOp | initFloating, forwardActive(one)));
    ASSERT_TRUE(six.settle(modeDcOp | initFloating, forwardActive(six)));
    ParamValue a {};
    ParamValue b {};
    ASSERT_EQ(VBICask(one.circuit(), one.instance(), VBIC_QUEST_CC, &a, nullptr), ERR_OK);
    ASSERT_EQ(VBICask(six.circuit(), six.instance(), VBIC_QUEST_CC, &b, nullptr), ERR_OK);
    const double vtv = 300.15 * 1.380662e-23 / 1.602189e-19;
    EXPECT_NEAR(a.rValue / (1e-16 * std::exp(0.7 / vtv)), 1.0, 1e-6);
    EXPECT_NEAR(b.rValue / a.rValue, 6.0, 6e-5);
    // Ib = ibei e^(0.7/Vtv) + ibci (e^(-2.3/Vtv) - 1) + gmin terms = Ic / 100;
    // Ie = -(Ic + Ib) (no substrate current).
    ParamValue ib {};
    ParamValue ie {};
    ASSERT_EQ(VBICask(one.circuit(), one.instance(), VBIC_QUEST_CB, &ib, nullptr), ERR_OK);
    ASSERT_EQ(VBICask(one.circuit(), one.instance(), VBIC_QUEST_CE, &ie, nullptr), ERR_OK);
    EXPECT_NEAR(ib.rValue / (a.rValue / 100.0), 1.0, 1e-5);
    EXPECT_NEAR(ie.rValue, -(a.rValue + ib.rValue), 1e-15);
}

// The convergence test compares the currents of the last load with those
// its linearisation predicts at the newest solution, which the Newton
// iteration has in rhs when it asks: a move of 1 mV in vbei changes Ic by
// 4 % and fails, no move passes.
TEST(VbicConvergence, TheNewestSolutionIsTested)
{
    KitBench bench("VBIC", "", "");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<double> x = forwardActive(bench);
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, x));
    CircuitRecord* circuit = bench.circuit();
    auto converges = [&](double baseMove) {
        for (size_t k = 0; k < x.size(); k++)
            circuit->rhs[bench.unknowns()[k].equation] = x[k];
        circuit->rhs[bench.unknowns()[static_cast<size_t>(bench.unknownIndex("x1#baseBI"))].equation] += baseMove;
        circuit->nonConverged = 0;
        circuit->troubleInstance = nullptr;
        EXPECT_EQ(VBICconvCheck(bench.model(), circuit), ERR_OK);
        return circuit->nonConverged == 0;
    };
    EXPECT_TRUE(converges(0.0));
    EXPECT_FALSE(converges(1e-3));
    EXPECT_EQ(circuit->troubleInstance, bench.instance());
}

TEST(VbicLoad, JunctionInitialisation)
{
    // initJunction: vbei = vbex = tVcrit, vbcp = -tVcrit, one
    // non-convergence; an off device under initFixed: zeros, none.
    KitBench bench("VBIC", "", "");
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    circuit->nonConverged = 0;
    ASSERT_EQ(bench.load(modeDcOp | initJunction), ERR_OK);
    const double* s0 = circuit->stateVectors[0] + bench.instance()->stateBase;
    const double vcrit = instanceOf(bench)->tVcrit;
    EXPECT_EQ(s0[VBIC_VBEI], vcrit);
    EXPECT_EQ(s0[VBIC_VBEX], vcrit);
    EXPECT_EQ(s0[VBIC_VBCP], -vcrit);
    EXPECT_EQ(circuit->nonConverged, 1);
    KitBench off("VBIC", "", "off");
    ASSERT_EQ(off.failure(), "");
    off.circuit()->nonConverged = 0;
    ASSERT_EQ(off.load(modeDcOp | initFixed), ERR_OK);
    EXPECT_EQ(off.circuit()->stateVectors[0][off.instance()->stateBase + VBIC_VBEI], 0.0);
    EXPECT_EQ(off.circuit()->nonConverged, 0);
}

TEST(VbicLoad, BypassStampsTheStoredEvaluationWithTheEpiCharge)
{
    // In saturation with a large epi charge (Kbcx moves with vbcx), a
    // transient load evaluated at x and a second one at the same x that
    // bypasses the evaluation stamp the same matrix and right-hand side:
    // the epi row keeps its charge current and its conductance.
    KitBench bench("VBIC", "qco=1e-12 gamm=1e-6 cje=1p cjc=1p rcx=10", "");
    ASSERT_EQ(bench.failure(), "");
    std::vector<double> x(bench.unknowns().size(), 0.0);
    auto put = [&](const char* name, double v) { x[static_cast<size_t>(bench.unknownIndex(name))] = v; };
    put("collector", 0.25);
    put("x1#collector", 0.2);
    put("x1#collCI", 0.15);
    put("base", 0.75);
    put("x1#baseBI", 0.75);
    put("x1#baseBP", 0.2);
    ASSERT_TRUE(bench.settle(modeTransient | initFloating, x));
    bench.holdHistory(1e-9);
    // A history a little below the present charges, so that they flow.
    CircuitRecord* circuit = bench.circuit();
    const int base = bench.instance()->stateBase;
    circuit->stateVectors[1][base + VBIC_QBCX] *= 0.9;
    ASSERT_EQ(bench.load(modeTransient | initFloating), ERR_OK);
    ASSERT_EQ(bench.load(modeTransient | initFloating), ERR_OK);
    ASSERT_NE(circuit->stateVectors[0][base + VBIC_CQBCX], 0.0);
    const KitMatrix evaluated = bench.stamps();
    const std::vector<double> drawn = bench.residual(x);
    circuit->bypass = 1;
    ASSERT_EQ(bench.load(modeTransient | initFloating), ERR_OK);
    const KitMatrix bypassed = bench.stamps();
    const std::vector<double> bypassedDrawn = bench.residual(x);
    for (size_t r = 0; r < x.size(); r++) {
        EXPECT_NEAR(bypassedDrawn[r], drawn[r], 1e-12 * (1.0 + std::fabs(drawn[r]))) << bench.unknowns()[r].name;
        for (size_t c = 0; c < x.size(); c++)
            EXPECT_EQ(bypassed[r][c], evaluated[r][c]) << bench.unknowns()[r].name << " " << bench.unknowns()[c].name;
    }
}

TEST(VbicSmallSignal, TransitChargeCrossTermsAreInTheAdmittance)
{
    // The transient Jacobian leaves dQbe/dVbci and dQbep/dVbci out; the
    // small-signal loads have them: after the small-signal initialisation
    // the imaginary part at (EI, CI) is omega dQbe/dVbci (the Qbe branch
    // from BI to EI, controlled by V(BI) - V(CI), adds +c at (to, minus) =
    // (EI, CI)), and nothing else is reactive there.
    KitBench bench("VBIC", "tf=10p xtf=1 vtf=2 itf=1e-3 tr=1n isp=1e-17 wsp=0.8 cje=1p cjc=1p", "");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, forwardActive(bench)));
    ASSERT_EQ(bench.load(modeSmallSignal | initSmallSignal), ERR_OK);
    const double* s0 = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
    ASSERT_NE(s0[VBIC_CQBECI], 0.0);
    ASSERT_NE(s0[VBIC_CQBEPCI], 0.0);
    const double omega = 1e9;
    ASSERT_EQ(bench.loadAc(omega), ERR_OK);
    const KitComplexMatrix y = bench.complexStamps();
    const size_t ei = static_cast<size_t>(bench.unknownIndex("emitter"));
    const size_t ci = static_cast<size_t>(bench.unknownIndex("x1#collCI"));
    const size_t bp = static_cast<size_t>(bench.unknownIndex("x1#baseBP"));
    EXPECT_NEAR(y[ei][ci].imag(), omega * s0[VBIC_CQBECI], 1e-9 * std::fabs(omega * s0[VBIC_CQBECI]));
    // (BP, CI): the Qbep branch from BX to BP, controlled by BI - CI, adds
    // dQbep/dVbci there; the base-collector capacitance of Qbc does not
    // reach BP.
    EXPECT_NEAR(y[bp][ci].imag(), omega * s0[VBIC_CQBEPCI], 1e-9 * std::fabs(omega * s0[VBIC_CQBEPCI]));
}

// The harness bites on the VBIC transistor: a load that adds 1e-3 of the
// transconductance at (CI, BI) fails the DC Jacobian in that row alone.
ErrorCode wrongGmLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = VBICload(head, circuit))
        return error;
    return DEVvisitOwned<VbicModel, VbicInstance>(head, [&](VbicModel*, VbicInstance* here) {
        here->elements[23]->Re += 1e-3 * circuit->stateVectors[0][here->header.stateBase + VBIC_ITZF_VBEI];
    });
}

DeviceDescriptor wrongGmVbic = [] {
    DeviceDescriptor kind = VBICdescriptor;
    kind.deviceName = "KitWrongGmVbic";
    kind.load = wrongGmLoad;
    return kind;
}();

TEST(VbicHarnessBites, AWrongTransconductanceEntryIsNamed)
{
    KitBench::extraKinds = { &wrongGmVbic };
    {
        KitBench bench("KitWrongGmVbic", "rcx=10 rbx=20 re=1", "");
        ASSERT_EQ(bench.failure(), "");
        const std::vector<KitBiasPoint> points = kitBiasPoints(bench, vbicPlan(bench, 1, 2, 2));
        KitTolerance all;
        all.maxReported = 1000;
        const std::vector<std::string> dc = kitJacobianCheck(bench, points, KitForm::Dc, all);
        ASSERT_FALSE(dc.empty());
        bool named = false;
        for (const std::string& line : dc) {
            EXPECT_EQ(line.rfind("DC Jacobian, x1: row x1#collCI, column ", 0), 0u) << line;
            named = named || line.find("row x1#collCI, column x1#baseBI:") != std::string::npos;
        }
        EXPECT_TRUE(named);
    }
    KitBench::extraKinds.clear();
}

} // namespace
