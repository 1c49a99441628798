// The last stage of the B4SOI evaluation on a built instance whose
// linearisation, capacitances and charges the test sets by hand (standing
// in for the current and charge stages): repeated bypasses leave the drain
// and body currents and every stamp value as they were, the body network's
// too; a transient start makes the old charges and currents equal to the
// new; the small-signal set-up stores the charges and stamps nothing anew;
// a negative debug drops every charge term; m multiplies every value; the
// p-channel sign of the equivalent currents; an integration failure. And
// the small-signal and pole-zero loads of what it left: the network the
// transient stamp sees, conductances real and capacitances times omega
// imaginary, the temperature column's type factor, m, the debug diagonals,
// each evaluation's own values at every frequency after it.
#include "devices/soi/b4soi/b4soi_finish.h"

#include "circuit/integrate.h"
#include "circuit/task.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using I = B4SOIinstance;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

struct FinishCircuit {
    explicit FinishCircuit(const std::string& model, const std::string& instance = "")
        : run("b4soi\nvd d 0 0\nm1 d g s e p n1 w=10u l=1u" + instance + "\n.model n1 " + model + "\n.end\n")
    {
        EXPECT_EQ(run.run(), ERR_OK) << run.err;
        c = run.circuit;
        h = reinterpret_cast<I*>(run.instance("m1"));
        m = reinterpret_cast<const B4SOImodel*>(h->head.header.model);
        savedOld = c->rhsOld;
        for (int v = 0; v < STATE_VECTOR_COUNT; v++) {
            saved[v] = c->stateVectors[v];
            states[v].assign(B4SOI_STATE_COUNT, 0.0);
            c->stateVectors[v] = states[v].data();
        }
        solution.assign(c->nextEquation + 1, 0.0);
        c->rhsOld = solution.data();
        h->head.header.stateBase = 0;
        c->abstol = 1e-12;
        c->vntol = 1e-6;
        c->reltol = 1e-3;
        c->bypass = 1;
        c->integMethod = METHOD_TRAPEZOIDAL;
        c->integOrder = 1;
        c->integCoeffs[0] = 1e9;
        c->integCoeffs[1] = -1e9;
        solution[h->gateInternalNode] = 1.0;
        solution[h->head.drainPrimeNode] = 0.5;
        solution[h->bodyNode] = 0.1;
        solution[h->drainBodyNode] = 0.1;
        solution[h->sourceBodyNode] = 0.1;
    }
    ~FinishCircuit()
    {
        c->rhsOld = savedOld;
        for (int v = 0; v < STATE_VECTOR_COUNT; v++)
            c->stateVectors[v] = saved[v];
    }
    // The current and charge stages' results, set by hand.
    void linearise()
    {
        h->ids = 1e-4;
        h->cd = 1.1e-4;
        h->cb = 2e-9;
        h->gm = 1e-3;
        h->gds = 1e-5;
        h->gmbs = 2e-4;
        h->cjs = 1e-12;
        h->cjd = 3e-12;
        h->gjsb = 1e-11;
        h->gjdb = 2e-11;
        h->cbody = -4e-12;
        h->gbbs = 5e-11;
        h->cjdrb = 6e-12;
        h->cjsrb = 7e-12;
        h->gjdrb = 8e-11;
        h->gjsrb = 9e-11;
        h->cgg = 3e-15;
        h->cgd = -1e-15;
        h->cgs = -1.5e-15;
        h->cbg = -0.5e-15;
        h->cbd = -0.2e-15;
        h->cbs = -0.3e-15;
        h->cdg = -0.8e-15;
        h->cdd = 0.9e-15;
        h->cds = -0.1e-15;
        h->cjsb = 1e-16;
        h->cjdb = 2e-16;
        h->gcse = 1e-17;
        h->gcde = 2e-17;
    }
    // One evaluation with the charges of the test.
    ErrorCode evaluate(int mode)
    {
        c->mode = mode;
        B4SOIvoltages v {};
        B4SOIbiasFlags flags {};
        path = B4SOIbias(m, h, c, &v, &flags);
        if (path == B4SOIbiasPath::Evaluate) {
            B4SOIorient(h, v);
            linearise();
        }
        return B4SOIfinish(m, h, c, v, flags, path, charges);
    }
    std::vector<double> values() const
    {
        return { h->stampValues, h->stampValues + B4SOI_STAMP_COUNT };
    }
    DeckRun run;
    CircuitRecord* c = nullptr;
    I* h = nullptr;
    const B4SOImodel* m = nullptr;
    double* savedOld = nullptr;
    double* saved[STATE_VECTOR_COUNT] = {};
    std::vector<double> states[STATE_VECTOR_COUNT];
    std::vector<double> solution;
    B4SOIcharges charges { 1e-15, -4e-16, -2e-16, -3e-16, 1e-17, 2e-17, 0.0 };
    B4SOIbiasPath path = B4SOIbiasPath::Evaluate;
};

// A full evaluation in a transient iteration, then two at the same point:
// both bypass, and cd, cb and every stamp value stay as the full one left
// them (cd is the static part plus the drain charge current once).
TEST(B4soiFinish, RepeatedBypassesLeaveCurrentsAndStampValues)
{
    for (const char* model : { "nmos level=58", "nmos level=58 rbody=1 rbodymod=1" }) {
        SCOPED_TRACE(model);
        FinishCircuit f(model);
        const int iterate = modeTransient | initFloating;
        ASSERT_EQ(f.evaluate(iterate), ERR_OK);
        ASSERT_EQ(f.path, B4SOIbiasPath::Evaluate);
        const double cqdrn = f.states[0][B4SOI_STATE_QD + 1];
        const double cqbody = f.states[0][B4SOI_STATE_QB + 1];
        EXPECT_EQ(cqdrn, 1e9 * f.charges.qdrn);
        EXPECT_EQ(f.h->cd, 1.1e-4 + cqdrn);
        EXPECT_EQ(f.h->cb, 2e-9 + cqbody);
        const std::vector<double> first = f.values();
        const double cd = f.h->cd, cb = f.h->cb;
        for (int k = 0; k < 2; k++) {
            ASSERT_EQ(f.evaluate(iterate), ERR_OK);
            EXPECT_EQ(f.path, B4SOIbiasPath::BypassCharges);
            EXPECT_EQ(f.h->cd, cd);
            EXPECT_EQ(f.h->cb, cb);
            EXPECT_TRUE(f.values() == first);
        }
        if (f.h->rbodymod) {
            // cqjd - gcjdbs vdbd + cjdrb, vdbd = 0.1 - 0.5.
            EXPECT_DOUBLE_EQ(first[B4SOI_SV_RHS_DB], 1e9 * 2e-17 - 1e9 * 2e-16 * (0.1 - 0.5) + 6e-12);
            EXPECT_EQ(first[B4SOI_SV_RB_DB_DB], 8e-11 + 1e9 * 2e-16 + f.h->bodyDrainConductance);
        }
    }
}

// In an operating point the bypass keeps the static linearisation, the
// junction network's included, and no charge term.
TEST(B4soiFinish, OperatingPointBypassHasNoChargeTerms)
{
    FinishCircuit f("nmos level=58 rbody=1 rbodymod=1");
    ASSERT_EQ(f.evaluate(modeDcOp | initFloating), ERR_OK);
    const std::vector<double> first = f.values();
    EXPECT_EQ(first[B4SOI_SV_RB_DP_DB], -8e-11);
    EXPECT_EQ(first[B4SOI_SV_RB_SP_SB], -9e-11);
    EXPECT_EQ(first[B4SOI_SV_RHS_DB], 6e-12);
    EXPECT_EQ(first[B4SOI_SV_RHS_SB], 7e-12);
    EXPECT_EQ(first[B4SOI_SV_E_E], 0.0);
    ASSERT_EQ(f.evaluate(modeDcOp | initFloating), ERR_OK);
    EXPECT_EQ(f.path, B4SOIbiasPath::BypassStatic);
    EXPECT_TRUE(f.values() == first);
    EXPECT_EQ(f.h->cd, 1.1e-4);
}

// A transient start: after the evaluation the old charges and their
// currents equal the new ones.
TEST(B4soiFinish, TransientStartCopiesChargesAndCurrents)
{
    FinishCircuit f("nmos level=58 rbody=1 rbodymod=1 shmod=1", " rth0=0.01 rgatemod=3");
    ASSERT_TRUE(f.h->selfHeat);
    f.states[1][B4SOI_STATE_VGS] = 1.0;
    ASSERT_EQ(f.evaluate(modeTransient | initTransient), ERR_OK);
    for (int slot : { B4SOI_STATE_QB, B4SOI_STATE_QG, B4SOI_STATE_QD, B4SOI_STATE_QE, B4SOI_STATE_QTH,
             B4SOI_STATE_QGMID, B4SOI_STATE_QJS, B4SOI_STATE_QJD }) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(f.states[1][slot], f.states[0][slot]);
        EXPECT_EQ(f.states[1][slot + 1], f.states[0][slot + 1]);
    }
    EXPECT_EQ(f.states[0][B4SOI_STATE_QG], 1e-15);
    EXPECT_EQ(f.states[0][B4SOI_STATE_QG + 1], 0.0); // equal old and new charge
}

// The small-signal set-up stores the charges and leaves the stamp values;
// a negative debug has no charge terms at all.
TEST(B4soiFinish, SmallSignalSetUpAndNegativeDebug)
{
    {
        FinishCircuit f("nmos level=58");
        for (double& value : f.h->stampValues)
            value = 7.0;
        ASSERT_EQ(f.evaluate(modeSmallSignal | initSmallSignal), ERR_OK);
        EXPECT_EQ(f.states[0][B4SOI_STATE_QG], 1e-15);
        for (double value : f.h->stampValues)
            EXPECT_EQ(value, 7.0);
    }
    FinishCircuit f("nmos level=58", " debug=-1");
    ASSERT_EQ(f.evaluate(modeTransient | initFloating), ERR_OK);
    EXPECT_EQ(f.states[0][B4SOI_STATE_QG], 0.0);
    EXPECT_EQ(f.h->stampValues[B4SOI_SV_E_E], 0.0);
    EXPECT_EQ(f.h->stampValues[B4SOI_SV_RG0_G_G], 1e-6 * f.c->gmin);
    EXPECT_EQ(f.h->cd, 1.1e-4);
}

// m multiplies every value; the p-channel mirror reverses the equivalent
// currents and keeps the conductances.
TEST(B4soiFinish, MultiplierAndChannelType)
{
    auto valuesOf = [](const char* model, const char* instance, bool negate) {
        FinishCircuit f(model, instance);
        if (negate) {
            for (double& x : f.solution)
                x = -x;
        }
        EXPECT_EQ(f.evaluate(modeTransient | initFloating), ERR_OK);
        return f.values();
    };
    const std::vector<double> one = valuesOf("nmos level=58", "", false);
    const std::vector<double> three = valuesOf("nmos level=58", " m=3", false);
    for (int k = 0; k < B4SOI_STAMP_COUNT; k++)
        EXPECT_DOUBLE_EQ(three[k], 3.0 * one[k]) << k;
    // The same branch voltages in the p-channel frame: nodes negated.
    const std::vector<double> p = valuesOf("pmos level=58", "", true);
    EXPECT_EQ(p[B4SOI_SV_RHS_B], -one[B4SOI_SV_RHS_B]);
    EXPECT_EQ(p[B4SOI_SV_RHS_E], -one[B4SOI_SV_RHS_E]);
    EXPECT_EQ(p[B4SOI_SV_RHS_G], -one[B4SOI_SV_RHS_G]);
    EXPECT_EQ(p[B4SOI_SV_DP_DP], one[B4SOI_SV_DP_DP]);
    EXPECT_EQ(p[B4SOI_SV_B_B], one[B4SOI_SV_B_B]);
    EXPECT_EQ(p[B4SOI_SV_E_E], one[B4SOI_SV_E_E]);
}

// An illegal order: the code, the stamp values of the last evaluation
// kept.
TEST(B4soiFinish, AFailedIntegrationReturnsItsCode)
{
    FinishCircuit f("nmos level=58");
    for (double& value : f.h->stampValues)
        value = 7.0;
    f.c->integOrder = 3;
    EXPECT_EQ(f.evaluate(modeTransient | initFloating), ERR_BAD_ORDER);
    EXPECT_EQ(f.h->stampValues[B4SOI_SV_E_E], 7.0);
}

// The matrix by (row, column): real and imaginary parts.
using Matrix = std::map<std::pair<int, int>, std::pair<double, double>>;

void collect(void* context, SparseElement* element, int row, int column)
{
    (*static_cast<Matrix*>(context))[{ row, column }] = { element->Re, sparse_im(element) };
}

Matrix matrixOf(CircuitRecord* c)
{
    Matrix out;
    sparse_visit_elements(c->matrix, collect, &out);
    return out;
}

ModelHeader* headOf(CircuitRecord* c)
{
    return c->modelHeads[CKTdeviceTypeIndex("B4SOI")];
}

// With gmin 0, the transient stamp at ag0 and the small-signal load at
// omega = ag0 give the same network: each element's stamped value is its
// real plus its imaginary part. At omega 0 the imaginary parts are 0 and
// the real parts the conductances alone. The pole-zero load at s = j omega
// is the small-signal one. (Sums that cancel leave rounding residues of
// 1e-23 against terms of 1e-6: the absolute floor.)
TEST(B4soiSmallSignal, TheNetworkOfTheTransientStamp)
{
    const char* cards[][2] = {
        { "nmos level=58", "" },
        { "nmos level=58 rbody=1 rbodymod=1 rshg=10 xrcrg1=12", " rgatemod=3" },
        { "nmos level=58 rdsmod=1 rsh=10 rshg=10 xrcrg1=12 shmod=1 soimod=1", " nrd=1 nrs=1 rgatemod=2 rth0=0.01" },
        { "nmos level=58 rshg=10", " rgatemod=1 m=2" },
    };
    for (const auto& card : cards) {
        SCOPED_TRACE(std::string(card[0]) + card[1]);
        FinishCircuit f(card[0], card[1]);
        f.c->gmin = 0.0;
        f.h->cgT = 1e-18;
        f.h->cdT = 2e-18;
        f.h->cbT = 3e-18;
        f.h->ceT = 4e-18;
        f.h->gtempd = 1e-7;
        f.h->gcrg = 1e-3;
        f.h->gcrgg = 1e-4;
        f.h->gstot = 1e-2;
        f.h->gdtotg = 1e-5;
        ASSERT_EQ(f.evaluate(modeTransient | initFloating), ERR_OK);
        sparse_clear(f.c->matrix);
        std::vector<double> rhs(f.c->nextEquation + 1, 0.0);
        B4SOIstampInstance(f.h, rhs.data());
        const Matrix stamped = matrixOf(f.c);
        const double ag0 = f.c->integCoeffs[0];
        sparse_clear(f.c->matrix);
        f.c->omega = ag0;
        ASSERT_EQ(B4SOIloadAc(headOf(f.c), f.c), ERR_OK);
        const Matrix ac = matrixOf(f.c);
        ASSERT_EQ(ac.size(), stamped.size());
        int imaginary = 0;
        for (const auto& [at, value] : stamped) {
            const auto& [re, im] = ac.at(at);
            EXPECT_NEAR(re + im, value.first, 1e-12 * (std::fabs(re) + std::fabs(im)) + 1e-20)
                << at.first << "," << at.second;
            imaginary += im != 0.0;
        }
        EXPECT_GT(imaginary, 10);
        ComplexValue s { 0.0, ag0 };
        sparse_clear(f.c->matrix);
        ASSERT_EQ(B4SOIloadPz(headOf(f.c), f.c, &s), ERR_OK);
        EXPECT_TRUE(matrixOf(f.c) == ac);
        // s real: the capacitances join the conductances.
        s = { ag0, 0.0 };
        sparse_clear(f.c->matrix);
        ASSERT_EQ(B4SOIloadPz(headOf(f.c), f.c, &s), ERR_OK);
        for (const auto& [at, value] : matrixOf(f.c)) {
            EXPECT_EQ(value.second, 0.0);
            EXPECT_NEAR(value.first, stamped.at(at).first, 1e-12 * std::fabs(value.first) + 1e-20);
        }
        // Omega 0: no imaginary part; the real parts are the DC stamp's.
        f.c->omega = 0.0;
        sparse_clear(f.c->matrix);
        ASSERT_EQ(B4SOIloadAc(headOf(f.c), f.c), ERR_OK);
        for (const auto& [at, value] : matrixOf(f.c)) {
            EXPECT_EQ(value.second, 0.0);
            EXPECT_EQ(value.first, ac.at(at).first);
        }
    }
}

// The small-signal loads at several frequencies after one evaluation, then
// after a second evaluation whose linearisation differs (gm, gds, gmbs and
// the gate and drain capacitances doubled): at omega = ag0 each load gives
// the network of the transient stamp of its own evaluation, never the one
// before; at 2 ag0 the same real parts and twice the imaginary ones; the
// pole-zero load at s = j ag0 after them is the small-signal one.
TEST(B4soiSmallSignal, EachEvaluationRenewsTheSmallSignalLoads)
{
    const char* cards[][2] = {
        { "nmos level=58", "" },
        { "nmos level=58 rbody=1 rbodymod=1 rshg=10 xrcrg1=12 shmod=1", " rgatemod=3 rth0=0.01 m=3" },
    };
    for (const auto& card : cards) {
        SCOPED_TRACE(std::string(card[0]) + card[1]);
        FinishCircuit f(card[0], card[1]);
        f.c->gmin = 0.0;
        f.c->bypass = 0;
        const double ag0 = f.c->integCoeffs[0];
        Matrix before;
        for (const double scale : { 1.0, 2.0 }) {
            SCOPED_TRACE(scale);
            f.c->mode = modeTransient | initFloating;
            B4SOIvoltages v {};
            B4SOIbiasFlags flags {};
            const B4SOIbiasPath path = B4SOIbias(f.m, f.h, f.c, &v, &flags);
            ASSERT_EQ(path, B4SOIbiasPath::Evaluate);
            B4SOIorient(f.h, v);
            f.linearise();
            for (double* x : { &f.h->gm, &f.h->gds, &f.h->gmbs, &f.h->cgg, &f.h->cgd, &f.h->cdd })
                *x *= scale;
            ASSERT_EQ(B4SOIfinish(f.m, f.h, f.c, v, flags, path, f.charges), ERR_OK);
            sparse_clear(f.c->matrix);
            std::vector<double> rhs(f.c->nextEquation + 1, 0.0);
            B4SOIstampInstance(f.h, rhs.data());
            const Matrix stamped = matrixOf(f.c);
            f.c->omega = ag0;
            sparse_clear(f.c->matrix);
            ASSERT_EQ(B4SOIloadAc(headOf(f.c), f.c), ERR_OK);
            const Matrix ac = matrixOf(f.c);
            for (const auto& [at, value] : stamped) {
                const auto& [re, im] = ac.at(at);
                EXPECT_NEAR(re + im, value.first, 1e-12 * (std::fabs(re) + std::fabs(im)) + 1e-20)
                    << at.first << "," << at.second;
            }
            EXPECT_FALSE(ac == before); // the doubled values show
            f.c->omega = 2.0 * ag0;
            sparse_clear(f.c->matrix);
            ASSERT_EQ(B4SOIloadAc(headOf(f.c), f.c), ERR_OK);
            for (const auto& [at, value] : matrixOf(f.c)) {
                EXPECT_EQ(value.first, ac.at(at).first) << at.first << "," << at.second;
                EXPECT_EQ(value.second, 2.0 * ac.at(at).second) << at.first << "," << at.second;
            }
            ComplexValue s { 0.0, ag0 };
            sparse_clear(f.c->matrix);
            ASSERT_EQ(B4SOIloadPz(headOf(f.c), f.c, &s), ERR_OK);
            EXPECT_TRUE(matrixOf(f.c) == ac);
            before = ac;
        }
    }
}

// The p-channel mirror with self-heating: the five temperature
// susceptances change sign with the type; rbodymod puts the drain
// junction capacitance on the body-drain element; the debug diagonals get
// 1, not times m.
TEST(B4soiSmallSignal, TemperatureColumnBodyNetworkAndDebugNodes)
{
    Matrix columns[2];
    double gateRow = 0.0;
    int k = 0;
    for (const char* type : { "nmos", "pmos" }) {
        FinishCircuit f(std::string(type) + " level=58 shmod=1", " rth0=0.01");
        ASSERT_TRUE(f.h->selfHeat);
        f.linearise();
        f.h->mode = 1;
        f.h->cgT = 1e-18;
        f.h->cdT = 2e-18;
        f.h->cbT = 3e-18;
        f.h->ceT = 4e-18;
        f.c->omega = 1e6;
        sparse_clear(f.c->matrix);
        ASSERT_EQ(B4SOIloadAc(headOf(f.c), f.c), ERR_OK);
        const Matrix all = matrixOf(f.c);
        for (int row : { f.h->gateInternalNode, f.h->head.drainPrimeNode, f.h->head.sourcePrimeNode,
                 f.h->bodyNode, f.h->backgateNode })
            columns[k][{ row, 0 }] = all.at({ row, f.h->tempNode });
        if (k == 0)
            gateRow = all.at({ f.h->gateInternalNode, f.h->tempNode }).second;
        k++;
    }
    for (const auto& [at, value] : columns[0]) {
        EXPECT_NE(value.second, 0.0) << at.first;
        EXPECT_EQ(columns[1].at(at).second, -value.second) << at.first;
    }
    EXPECT_DOUBLE_EQ(gateRow, 1e6 * 1e-18); // omega cgT
    FinishCircuit f("nmos level=58 rbody=1 rbodymod=1", " m=2 debug=1");
    f.linearise();
    f.h->mode = 1;
    f.c->omega = 1e6;
    sparse_clear(f.c->matrix);
    ASSERT_EQ(B4SOIloadAc(headOf(f.c), f.c), ERR_OK);
    const Matrix all = matrixOf(f.c);
    EXPECT_DOUBLE_EQ(all.at({ f.h->bodyNode, f.h->head.drainPrimeNode }).second, 2 * 1e6 * (f.h->cbd + f.h->cjdb));
    EXPECT_DOUBLE_EQ(all.at({ f.h->head.drainPrimeNode, f.h->drainBodyNode }).second, -2 * 1e6 * f.h->cjdb);
    for (int node : f.h->debugNodes)
        EXPECT_EQ(all.at({ node, node }).first, 1.0);
}

} // namespace
