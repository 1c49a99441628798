// The BSIM3v32 serial load on built circuits: a failing integration returns
// its code with its text at the first instance, which keeps its states,
// and nothing of it or of the instances after it is stamped; the
// small-signal initialisation stores the operating point and the charges
// but stamps nothing; an initJunction iteration starts from vgs = type
// vth0 + 0.1, vds = 0.1 (or the ic values, or zeros when off) and counts
// every instance as not converged; the convergence test ends at its first
// non-converged instance.
#include "devices/bsim3/bsim3v32/bsim3v32_eval.h"

#include "circuit/deck_run.h"
#include "circuit/integrate.h"
#include "circuit/util/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Three instances over two models, each drain on a node of its own.
const std::string deck = "frame\nvg g 0 1.5\nv1 d1 0 1\nv2 d2 0 2\nv3 d3 0 0.5\n"
                         "m1 d1 g 0 0 na w=10u l=1u\nm2 d2 g 0 0 nb w=10u l=1u\nm3 d3 g 0 0 na w=20u l=1u\n"
                         ".model na nmos level=49 version=3.2.4 tox=1e-8 nch=1e17\n"
                         ".model nb nmos level=49 version=3.2.2 tox=1e-8 nch=1e17\n.op\n.end\n";
const char* const names[] = { "m1", "m2", "m3" };

BSIM3v32instance* bsim3v32(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM3v32instance*>(run.instance(name));
}

ModelHeader* kindHead(const DeckRun& run)
{
    return run.circuit->modelHeads[bsim3v32(run, "m1")->head.header.model->modelType];
}

void clearMatrix(const DeckRun& run)
{
    CircuitRecord* c = run.circuit;
    for (const char* name : names) {
        for (SparseElement* e : bsim3v32(run, name)->elements)
            e->Re = sparse_im(e) = 0.0;
    }
    for (int i = 0; i < c->solutionSize; i++)
        c->rhs[i] = 0.0;
}

// The instance's stamps added up (they are 0 after clearMatrix unless the
// load stamped it).
double stamped(const DeckRun& run, const char* name)
{
    double sum = 0.0;
    for (SparseElement* e : bsim3v32(run, name)->elements)
        sum += std::fabs(e->Re);
    return sum;
}

// Columns: method, order, the code, the text left.
struct IntegrationCase {
    int method;
    int order;
    ErrorCode code;
    const char* text;
};

TEST(Bsim3v32Load, FailingIntegrationStopsTheLoadAtItsInstance)
{
    const IntegrationCase cases[] = {
        { METHOD_TRAPEZOIDAL, 3, ERR_BAD_ORDER, "Illegal integration order" },
        { METHOD_GEAR, 7, ERR_BAD_ORDER, nullptr },
        { 9, 1, ERR_BAD_METHOD, "Unknown integration method" },
    };
    for (const IntegrationCase& c : cases) {
        DeckRun run(deck);
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        clearMatrix(run);
        set_pending_error(nullptr, nullptr);
        CircuitRecord* circuit = run.circuit;
        circuit->mode = modeTransient | initFloating;
        circuit->integMethod = c.method;
        circuit->integOrder = c.order;
        EXPECT_EQ(BSIM3v32load(kindHead(run), circuit), c.code) << c.order;
        if (c.text)
            EXPECT_STREQ(pendingErrorMessage, c.text);
        else
            EXPECT_EQ(pendingErrorMessage, nullptr);
        for (const char* name : names)
            EXPECT_EQ(stamped(run, name), 0.0) << name;
        set_pending_error(nullptr, nullptr);
    }
}

TEST(Bsim3v32Load, SmallSignalInitialisationStampsNothing)
{
    DeckRun run(deck);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    BSIM3v32instance* m1 = bsim3v32(run, "m1");
    const double id = m1->cd;
    m1->cggb = 0.0;
    clearMatrix(run);
    run.circuit->mode = modeDcOp | initSmallSignal;
    ASSERT_EQ(BSIM3v32load(kindHead(run), run.circuit), ERR_OK);
    for (const char* name : names)
        EXPECT_EQ(stamped(run, name), 0.0) << name;
    EXPECT_EQ(m1->cd, id);
    // In strong inversion the gate capacitance is most of W L cox =
    // 10u x 1u x 3.453133e-3 = 3.45e-14 F.
    EXPECT_GT(m1->cggb, 1e-14);
    EXPECT_LT(m1->cggb, 3.5e-14);
}

// The first iteration's voltages, read back from the bias states; every
// instance counts as not converged (its limited flag is never cleared),
// the off one too (only initFixed leaves an off instance out).
TEST(Bsim3v32Load, JunctionStartVoltages)
{
    DeckRun run(deck);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    CircuitRecord* circuit = run.circuit;
    BSIM3v32instance* m2 = bsim3v32(run, "m2");
    BSIM3v32instance* m3 = bsim3v32(run, "m3");
    m2->icVDS = 1.0;
    m2->icVGS = 2.0;
    m3->off = 1;
    circuit->mode = modeDcOp | initJunction;
    circuit->nonConverged = 0;
    ASSERT_EQ(BSIM3v32load(kindHead(run), circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 3);
    auto state = [&](const BSIM3v32instance* h, int slot) {
        return circuit->stateVectors[0][h->head.header.stateBase + slot];
    };
    const BSIM3v32instance* m1 = bsim3v32(run, "m1");
    EXPECT_EQ(state(m1, BSIM3V32_STATE_VGS), m1->instanceVth0 + 0.1);
    EXPECT_EQ(state(m1, BSIM3V32_STATE_VDS), 0.1);
    EXPECT_EQ(state(m1, BSIM3V32_STATE_VBS), 0.0);
    EXPECT_EQ(state(m2, BSIM3V32_STATE_VGS), 2.0);
    EXPECT_EQ(state(m2, BSIM3V32_STATE_VDS), 1.0);
    EXPECT_EQ(state(m3, BSIM3V32_STATE_VGS), 0.0);
    EXPECT_EQ(state(m3, BSIM3V32_STATE_VDS), 0.0);
}

TEST(Bsim3v32Convergence, FirstFailureEndsTheTestAndOffIsLeftAlone)
{
    DeckRun run(deck);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    ModelHeader* head = kindHead(run);
    CircuitRecord* circuit = run.circuit;
    circuit->mode = modeDcOp | initFloating;
    ASSERT_EQ(BSIM3v32load(head, circuit), ERR_OK);
    circuit->nonConverged = 0;
    ASSERT_EQ(BSIM3v32convCheck(head, circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 0);
    // The gate 0.1 V higher moves every drain current by gm x 0.1, far
    // outside tolerance: the first instance counts, the test ends.
    circuit->rhsOld[bsim3v32(run, "m1")->head.header.terminalNodes[MOS_GATE_TERMINAL]] += 0.1;
    circuit->nonConverged = 0;
    ASSERT_EQ(BSIM3v32convCheck(head, circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 1);
    circuit->nonConverged = 0;
    for (const char* name : names)
        bsim3v32(run, name)->off = 1;
    circuit->mode = modeDcOp | initFixed;
    ASSERT_EQ(BSIM3v32convCheck(head, circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 0);
}

} // namespace
