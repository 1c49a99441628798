// BSIM1's records on the device kit's bench: the sets and asks with side
// effects, the internal nodes, the temperature pass's floors, the model
// equations at their edges, the charge conductances and the first
// iteration of an operating point.
#include "kit_bench.h"

#include "circuit/deck_run.h"
#include "devices/mos/common/bsim_conv.h"

#include "devices/mos/bsim1/bsim1_defs.h"
#include "devices/mos/bsim1/bsim1_equations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

Bsim1Instance* b1(const KitBench& bench)
{
    return reinterpret_cast<Bsim1Instance*>(bench.instance());
}

Bsim1Model* modelOf(const KitBench& bench)
{
    return reinterpret_cast<Bsim1Model*>(bench.model());
}

double ask(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(B1ask(bench.circuit(), bench.instance(), id, &value, nullptr), ERR_OK) << id;
    return value.rValue;
}

const std::string card = "vfb=-0.6 phi=0.7 k1=0.5 k2=0.02 muz=600 mus=650 tox=0.02 vdd=5";

TEST(Bsim1Params, WidthsAreAskedTimesMAndTheIcVectorSetsOneToThreeVoltages)
{
    KitBench bench("BSIM1", card, "m=2 w=1e-5 l=2e-6");
    ASSERT_EQ(bench.failure(), "");
    EXPECT_DOUBLE_EQ(ask(bench, B1_W), 2e-5);
    EXPECT_DOUBLE_EQ(ask(bench, B1_L), 2e-6);
    ParamValue value {};
    double one[] = { 1.5 };
    value.v.numValue = 1;
    value.v.vec.rVec = one;
    ASSERT_EQ(B1setParam(B1_IC, &value, bench.instance(), nullptr), ERR_OK);
    EXPECT_EQ(b1(bench)->icVds, 1.5);
    EXPECT_EQ(b1(bench)->icVgs, 0.0);
    double two[] = { 1.0, 2.0 };
    value.v.numValue = 2;
    value.v.vec.rVec = two;
    ASSERT_EQ(B1setParam(B1_IC, &value, bench.instance(), nullptr), ERR_OK);
    EXPECT_EQ(b1(bench)->icVds, 1.0);
    EXPECT_EQ(b1(bench)->icVgs, 2.0);
    EXPECT_EQ(b1(bench)->icVbs, 0.0);
    double four[] = { 7.0, 7.0, 7.0, 7.0 };
    value.v.numValue = 4;
    value.v.vec.rVec = four;
    EXPECT_EQ(B1setParam(B1_IC, &value, bench.instance(), nullptr), ERR_NO_PARAM);
    EXPECT_EQ(b1(bench)->icVds, 1.0);
}

TEST(Bsim1Params, TypeFlagsAndThePartitionFlag)
{
    KitBench bench("BSIM1", card + " xpart=5", "");
    ASSERT_EQ(bench.failure(), "");
    ParamValue value {};
    EXPECT_EQ(B1modelAsk(nullptr, bench.model(), B1_MOD_XPART, &value), ERR_OK);
    EXPECT_EQ(value.iValue, 1);
    EXPECT_EQ(B1modelAsk(nullptr, bench.model(), B1_MOD_NMOS, &value), ERR_NO_PARAM);
    EXPECT_EQ(B1modelAsk(nullptr, bench.model(), B1_MOD_PMOS, &value), ERR_NO_PARAM);
    // nmos given as 0 changes nothing: setup then makes the model n-type.
    KitBench zero("BSIM1", card, "");
    value.iValue = 0;
    ASSERT_EQ(B1setModelParam(B1_MOD_PMOS, &value, zero.model()), ERR_OK);
    EXPECT_EQ(modelOf(zero)->channelType, 1);
}

// Columns: name, extra model parameters, instance parameters, whether the
// internal drain and source nodes exist.
struct NodeCase {
    const char* name;
    const char* model;
    const char* instance;
    bool drain;
    bool source;
};

const NodeCase nodeCases[] = {
    { "no_sheet_resistance", "", "nrd=2 nrs=2", false, false },
    { "both", "rsh=10", "nrd=2 nrs=3", true, true },
    { "no_source_squares", "rsh=10", "nrd=2 nrs=0", true, false },
};

class Bsim1Nodes : public ::testing::TestWithParam<NodeCase> { };

// GD = 1 / (rsh nrd) = 1/20 S, GS = 1 / (rsh nrs) = 1/30 S when present.
TEST_P(Bsim1Nodes, InternalNodesFollowRshTimesSquares)
{
    const NodeCase& c = GetParam();
    KitBench bench("BSIM1", card + " " + c.model, c.instance);
    ASSERT_EQ(bench.failure(), "");
    EXPECT_EQ(bench.unknownIndex("x1#drain") >= 0, c.drain);
    EXPECT_EQ(bench.unknownIndex("x1#source") >= 0, c.source);
    EXPECT_DOUBLE_EQ(b1(bench)->drainConductance, c.drain ? 1.0 / 20.0 : 0.0);
    EXPECT_DOUBLE_EQ(b1(bench)->sourceConductance, c.source ? 1.0 / 30.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bsim1Nodes, ::testing::ValuesIn(nodeCases),
    [](const auto& info) { return std::string(info.param.name); });

// pb = 0.05 is used as 0.1; phi = 0 as 0.1, so vt0 = vfb + 0.1 +
// k1 sqrt(0.1) - 0.1 k2 = -0.6 + 0.1 + 0.158114 - 0.002 = -0.343886 V.
// Lu = 1 and Wu = 10 um: lvfb / Lu + wvfb / Wu adds 0.05 + 0.02.
TEST(Bsim1Temp, FloorsAndSizeDependence)
{
    KitBench bench("BSIM1", "vfb=-0.6 phi=0 k1=0.5 k2=0.02 tox=0.02 pb=0.05", "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    EXPECT_DOUBLE_EQ(modelOf(bench)->pb, 0.1);
    EXPECT_DOUBLE_EQ(modelOf(bench)->pbsw, 0.1);
    EXPECT_NEAR(b1(bench)->vt0, -0.6 + 0.1 + 0.5 * std::sqrt(0.1) - 0.002, 1e-12);
    KitBench sized("BSIM1", "vfb=-0.6 lvfb=0.05 wvfb=0.2 phi=0.7 tox=0.02", "w=10u l=1u");
    EXPECT_NEAR(sized.failure().empty() ? b1(sized)->vfb : 0.0, -0.6 + 0.05 + 0.02, 1e-12);
}

// The equations at the points where a branch or a clamp decides.
TEST(Bsim1Equations, EdgesOfTheCurrent)
{
    // Subthreshold off (n0 = 200): nothing flows below threshold.
    KitBench off("BSIM1", card + " n0=200", "w=10u l=1u");
    ASSERT_EQ(off.failure(), "");
    off.circuit()->mode = modeDcOp;
    BsimEval e = B1modelEquations(b1(off), modelOf(off), off.circuit(), 1.0, -0.5, 0.2);
    EXPECT_EQ(e.ids, 0.0);
    EXPECT_EQ(e.gm, 0.0);
    EXPECT_EQ(e.gds, 0.0);
    EXPECT_EQ(e.gmbs, 0.0);
    EXPECT_EQ(e.vdsat, 0.0);
    // n0 = 1.5 at vds = 0: W1 = 1, no current, gds = P^2 X2 Wgs / Vtm with
    // P = L / (X2 Wgs + L).
    KitBench sub("BSIM1", card + " n0=1.5", "w=10u l=1u");
    sub.circuit()->mode = modeDcOp;
    const Bsim1Instance* here = b1(sub);
    e = B1modelEquations(here, modelOf(sub), sub.circuit(), 0.0, 0.0, 0.3);
    const double vtm = 0.02586418638455146;
    const double vgsVth = 0.3 - here->vt0;
    const double wgs = std::exp(vgsVth / (1.5 * vtm));
    const double x2 = 6.04965 * vtm * vtm * here->betaZero;
    const double l = 4.5 * vtm * vtm * here->betaZero;
    const double p = l / (x2 * wgs + l);
    EXPECT_EQ(e.ids, 0.0);
    EXPECT_NEAR(e.gds, p * p * x2 * wgs / vtm, 1e-12 * e.gds);
    // eta = 3 at vdd: Eta is held at 1, so Von = vt0 - vds exactly there.
    KitBench eta("BSIM1", card + " eta=3 n0=200", "w=10u l=1u");
    eta.circuit()->mode = modeDcOp;
    e = B1modelEquations(b1(eta), modelOf(eta), eta.circuit(), 2.0, 0.0, 3.0);
    EXPECT_NEAR(e.von, b1(eta)->vt0 - 2.0, 1e-12);
}

// In saturation (vds = 5, vgs = 3, vbs = 0) qd = -(4/15) CoxWL Vg with
// partition 0 and 0 with partition 1, whose drain row is then 0 too.
// CoxWL = 3.453e-13 / (0.02 1e-4) * 1e-6 * 1e-5 * 1e4 = 1.7265e-14 F,
// Vg = 3 - (vfb + phi + k1 sqrt(phi)) = 3 - 0.518330 = 2.481670 V.
TEST(Bsim1Equations, PartitionOfTheSaturatedChannel)
{
    const double coxWL = 3.453e-13 / (0.02 * 1e-4) * 1e-6 * 1e-5 * 1e4;
    const double vg = 3.0 - (-0.6 + 0.7 + 0.5 * std::sqrt(0.7));
    for (int xpart : { 0, 1 }) {
        KitBench bench("BSIM1", card + " xpart=" + std::to_string(xpart), "w=10u l=1u");
        ASSERT_EQ(bench.failure(), "");
        bench.circuit()->mode = modeTransient;
        const BsimEval e = B1modelEquations(b1(bench), modelOf(bench), bench.circuit(), 5.0, 0.0, 3.0);
        if (xpart == 0) {
            EXPECT_NEAR(e.qd, -(4.0 / 15.0) * coxWL * vg, 1e-12 * coxWL);
        } else {
            EXPECT_EQ(e.qd, 0.0);
            EXPECT_EQ(e.cdgb, 0.0);
            EXPECT_EQ(e.cddb, 0.0);
            EXPECT_EQ(e.cdsb, 0.0);
        }
    }
}

// The distortion expansion runs the current's law written over a number
// type; with doubles it is the load's current, in every region; and a
// mode that is neither the setup nor a product is refused with 7.
TEST(Bsim1Equations, TheExpandedLawIsTheLoadsCurrent)
{
    KitBench bench("BSIM1", card + " eta=0.01 u0=0.05 u1=0.1 x2e=-0.01 x3ms=2 n0=1.5 nb=0.1 nd=0.05", "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    bench.circuit()->mode = modeDcOp;
    // Columns: vds, vbs, vgs: subthreshold, linear, saturation, vbs > 0.
    const double points[][3] = { { 2.0, -0.5, 0.3 }, { 0.3, -0.5, 3.0 }, { 5.0, -0.5, 2.5 }, { 3.0, 0.2, 2.0 } };
    for (const auto& p : points) {
        const BsimEval e = B1modelEquations(b1(bench), modelOf(bench), bench.circuit(), p[0], p[1], p[2]);
        EXPECT_NEAR(B1drainCurrentOf(b1(bench), modelOf(bench), p[0], p[1], p[2], false), e.ids, 1e-14 * e.ids);
    }
    EXPECT_EQ(B1distortion(2, bench.model(), bench.circuit()), ERR_NO_PARAM);
}

// The overlaps and junctions join the intrinsic values: with c0 = 2,
// gcggb = 2 (cggb + Cgdo + Cgso + Cgbo), and the four charges sum to 0.
TEST(Bsim1Charges, ConductancesAndTheSourceCharge)
{
    KitBench bench("BSIM1", card, "");
    bench.circuit()->integCoeffs[0] = 2.0;
    const BsimCapacitances c { 1e-15, 2e-15, 3e-15, 4e-15, 5e-15, 6e-15, -1e-15, -2e-15, -3e-15, 1e-16, 2e-16,
        -1e-15, 3e-16, 4e-16 };
    double qg = 1e-14, qb = -3e-15, qd = -2e-15, qs = 0.0;
    const BsimChargeConductances g = B1chargeCapacitances(bench.circuit(), c, 1.0, 2.0, 3.0, &qg, &qb, &qd, &qs);
    EXPECT_DOUBLE_EQ(g.gcggb, 2.0 * (6e-15 + 1e-15 + 2e-15 + 3e-15));
    EXPECT_DOUBLE_EQ(g.gcssb, 2.0 * (5e-15 + 2e-15 - (-2e-15 + 2e-16 + 4e-16)));
    EXPECT_DOUBLE_EQ(qg, 1e-14 + 1e-15 * 1.0 + 2e-15 * 2.0 + 3e-15 * 3.0);
    EXPECT_DOUBLE_EQ(qb, -3e-15 - 3e-15 * 3.0);
    EXPECT_DOUBLE_EQ(qd, -2e-15 - 1e-15 * 1.0);
    EXPECT_EQ(qs, -(qg + qb + qd));
}

// An operating point from zero initial voltages starts at vbs = -1,
// vgs = vt0, vds = 0 and counts that iteration as not converged; with
// js = 0 the saturation currents are 1e-15 A, so gbs = 1e-15 / Vtm + gmin.
TEST(Bsim1Load, FirstJunctionIteration)
{
    KitBench bench("BSIM1", card, "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    bench.circuit()->nonConverged = 0;
    ASSERT_EQ(bench.load(modeDcOp | initJunction), ERR_OK);
    const double* s0 = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
    EXPECT_EQ(s0[BSIM_VBS], -1.0);
    EXPECT_EQ(s0[BSIM_VGS], b1(bench)->vt0);
    EXPECT_EQ(s0[BSIM_VDS], 0.0);
    EXPECT_EQ(bench.circuit()->nonConverged, 1);
    EXPECT_DOUBLE_EQ(s0[BSIM_GBS], 1e-15 / 0.02586418638455146 + bench.circuit()->gmin);
}

// The convergence test predicts each instance's currents at the newest
// solution from its last linearisation: moving every gate by 0.1 V fails
// both devices of the deck, and the test counts the first in list order
// only; an instance that is off is not tested at the fixed initialisation.
TEST(Bsim1Conv, StopsAtTheFirstInstanceThatFails)
{
    DeckRun run("conv\n.model b1 nmos level=4 " + card + "\nm1 d g 0 0 b1 l=1u w=10u\nm2 d g 0 0 b1 l=1u w=10u off\n"
                "vd d 0 5\nvg g 0 3\n.op\n.end\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    CircuitRecord* circuit = run.circuit;
    ModelHeader* head = CKTmodelHead(circuit, CKTdeviceTypeIndex("BSIM1"));
    ASSERT_NE(head, nullptr);
    const int gate = head->instances->terminalNodes[MOS_GATE_TERMINAL];
    std::copy(circuit->rhsOld, circuit->rhsOld + circuit->solutionSize, circuit->rhs);
    circuit->rhs[gate] += 0.1;
    circuit->mode = modeDcOp | initFloating;
    circuit->nonConverged = 0;
    EXPECT_EQ(B2convCheck(head, circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 1);
    EXPECT_EQ(circuit->troubleInstance, head->instances);
    // At the fixed initialisation only m1 is tested: still one, and m1.
    circuit->mode = modeDcOp | initFixed;
    circuit->nonConverged = 0;
    circuit->troubleInstance = nullptr;
    EXPECT_EQ(B2convCheck(head, circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 1);
    EXPECT_EQ(circuit->troubleInstance, run.instance("m1"));
}

// The symmetric device with drain and source exchanged (mode -1) gives the
// admittance matrix of the normal one with the drain and source rows and
// columns exchanged: the charges and capacitances are carried over to the
// real terminals (the drain row by charge conservation). BSIM2 shares the
// load that does it, and is checked alike.
TEST(Bsim1Load, ExchangedDeviceHasTheExchangedAdmittances)
{
    const std::string overlaps = " cj=1e-4 cjsw=1e-10 cgso=2e-10 cgdo=2e-10 cgbo=1e-10";
    // Columns: the kind, its card.
    const std::pair<const char*, std::string> kinds[] = {
        { "BSIM1", card + " k1=0.5 k2=0.02 eta=0.01 u0=0.05 u1=0.1 x2e=-0.01 n0=1.5" + overlaps },
        { "BSIM2", "vfb=-0.6 phi=0.7 k1=0.5 u10=0.1 n0=1.4 tox=0.02" + overlaps },
    };
    const char* geometry = "w=10u l=1u ad=1e-11 as=1e-11 pd=4e-6 ps=4e-6";
    // The stamps at 1 GHz of a device at (drain, source); one bench at a
    // time, as the harness's sessions ask.
    auto admittances = [geometry](const char* kind, const std::string& model, double d, double s,
                           std::vector<std::string>* names) {
        KitBench bench(kind, model, geometry);
        EXPECT_EQ(bench.failure(), "");
        std::vector<double> x(bench.unknowns().size(), 0.0);
        x[static_cast<size_t>(bench.unknownIndex("Drain"))] = d;
        x[static_cast<size_t>(bench.unknownIndex("Gate"))] = 3.0;
        x[static_cast<size_t>(bench.unknownIndex("Source"))] = s;
        x[static_cast<size_t>(bench.unknownIndex("Bulk"))] = -0.5;
        EXPECT_TRUE(bench.settle(modeDcOp | initFloating, x));
        bench.load(modeDcOp | initSmallSignal);
        bench.loadAc(2 * M_PI * 1e9);
        names->clear();
        for (const KitUnknown& u : bench.unknowns())
            names->push_back(u.name);
        return bench.complexStamps();
    };
    for (const auto& [kind, model] : kinds) {
        for (double vds : { 1.0, 5.0 }) {
            std::vector<std::string> names;
            const KitComplexMatrix b = admittances(kind, model, 0.0, vds, &names);
            const KitComplexMatrix a = admittances(kind, model, vds, 0.0, &names);
            const int d = static_cast<int>(std::find(names.begin(), names.end(), "Drain") - names.begin());
            const int s = static_cast<int>(std::find(names.begin(), names.end(), "Source") - names.begin());
            auto exchanged = [d, s](size_t k) { return static_cast<size_t>(
                                                    static_cast<int>(k) == d ? s : static_cast<int>(k) == s ? d : static_cast<int>(k)); };
            for (size_t i = 0; i < a.size(); i++) {
                for (size_t j = 0; j < a.size(); j++) {
                    const std::complex<double> other = b[exchanged(i)][exchanged(j)];
                    EXPECT_LT(std::abs(a[i][j] - other), 1e-9 * std::abs(a[i][j]) + 1e-18)
                        << kind << " " << vds << " " << names[i] << "," << names[j];
                }
            }
        }
    }
}

} // namespace
