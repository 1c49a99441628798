// The BSIM3 load frame on built circuits: one array covers the instances of
// every model once; a failing integration returns its code with its text
// and still stamps; the small-signal initialisation stores capacitances
// but no new stamp values; the convergence test ends at its first
// non-converged instance and leaves an off instance alone in a fixed
// iteration; the truncation step reads the three charges.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "circuit/deck_run.h"
#include "circuit/integrate.h"
#include "circuit/util/errors.h"
#include "devices/bsim3/common/b3_family.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Three instances over two models, each drain on a node of its own.
const std::string deck = "frame\nvg g 0 1.5\nv1 d1 0 1\nv2 d2 0 2\nv3 d3 0 0.5\n"
                         "m1 d1 g 0 0 na w=10u l=1u\nm2 d2 g 0 0 nb w=10u l=1u\nm3 d3 g 0 0 na w=20u l=1u\n"
                         ".model na nmos level=49 tox=1e-8 nch=1e17\n.model nb nmos level=49 tox=1e-8 nch=1e17\n"
                         ".op\n.end\n";

BSIM3instance* bsim3(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM3instance*>(run.instance(name));
}

// The head of the kind's model list.
ModelHeader* kindHead(const DeckRun& run)
{
    return run.circuit->modelHeads[bsim3(run, "m1")->head.header.model->modelType];
}

void clearMatrix(const DeckRun& run)
{
    CircuitRecord* c = run.circuit;
    for (const char* name : { "m1", "m2", "m3" }) {
        for (SparseElement* e : bsim3(run, name)->elements)
            e->Re = sparse_im(e) = 0.0;
    }
    for (int i = 0; i < c->solutionSize; i++)
        c->rhs[i] = 0.0;
}

TEST(Bsim3Load, OneArrayCoversEveryModelOnce)
{
    DeckRun run(deck);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    ModelHeader* head = kindHead(run);
    const auto* a = reinterpret_cast<const BSIM3model*>(head);
    const auto* b = reinterpret_cast<const BSIM3model*>(head->nextModel);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->instanceCount, 3);
    EXPECT_EQ(b->instanceCount, 3);
    EXPECT_EQ(a->instanceArray, b->instanceArray);
    clearMatrix(run);
    run.circuit->mode = modeDcOp | initFloating;
    ASSERT_EQ(BSIM3load(head, run.circuit), ERR_OK);
    // Each drain diagonal holds its instance's value once (rsh = 0: D' is D).
    for (const char* name : { "m1", "m2", "m3" }) {
        const BSIM3instance* h = bsim3(run, name);
        EXPECT_GT(h->DPdpStamp, 0.0) << name;
        EXPECT_EQ(h->elements[BSIM3_DPDP]->Re, h->DPdpStamp + h->DdStamp) << name;
    }
}

// Columns: method, order, the code, the text left.
struct IntegrationCase {
    int method;
    int order;
    ErrorCode code;
    const char* text;
};

TEST(Bsim3Load, FailingIntegrationReturnsItsCodeAndStillStamps)
{
    const IntegrationCase cases[] = {
        { METHOD_TRAPEZOIDAL, 3, ERR_BAD_ORDER, "Illegal integration order" },
        { METHOD_GEAR, 7, ERR_BAD_ORDER, nullptr },
        { 9, 1, ERR_BAD_METHOD, "Unknown integration method" },
    };
    for (const IntegrationCase& c : cases) {
        DeckRun run(deck);
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        ModelHeader* head = kindHead(run);
        const BSIM3instance* m1 = bsim3(run, "m1");
        const double held = m1->DPdpStamp;
        clearMatrix(run);
        set_pending_error(nullptr, nullptr);
        CircuitRecord* circuit = run.circuit;
        circuit->mode = modeTransient | initFloating;
        circuit->integMethod = c.method;
        circuit->integOrder = c.order;
        EXPECT_EQ(BSIM3load(head, circuit), c.code) << c.order;
        if (c.text)
            EXPECT_STREQ(pendingErrorMessage, c.text);
        else
            EXPECT_EQ(pendingErrorMessage, nullptr);
        // The stamp of the previous evaluation went in all the same.
        EXPECT_EQ(m1->DPdpStamp, held);
        EXPECT_EQ(m1->elements[BSIM3_DPDP]->Re, held + m1->DdStamp);
        set_pending_error(nullptr, nullptr);
    }
}

TEST(Bsim3Load, SmallSignalInitialisationStoresNoStamps)
{
    DeckRun run(deck);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    BSIM3instance* m1 = bsim3(run, "m1");
    m1->GgStamp = 123.0;
    m1->cggb = 0.0;
    run.circuit->mode = modeDcOp | initSmallSignal;
    ASSERT_EQ(BSIM3load(kindHead(run), run.circuit), ERR_OK);
    EXPECT_EQ(m1->GgStamp, 123.0);
    // In strong inversion the gate capacitance is most of W L cox =
    // 10u x 1u x 3.453133e-3 = 3.45e-14 F.
    EXPECT_GT(m1->cggb, 1e-14);
    EXPECT_LT(m1->cggb, 3.5e-14);
}

TEST(Bsim3Convergence, FirstFailureEndsTheTestAndOffIsLeftAlone)
{
    DeckRun run(deck);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    ModelHeader* head = kindHead(run);
    CircuitRecord* circuit = run.circuit;
    // A load at the solution leaves the currents of that solution.
    circuit->mode = modeDcOp | initFloating;
    ASSERT_EQ(BSIM3load(head, circuit), ERR_OK);
    circuit->nonConverged = 0;
    ASSERT_EQ(BSIM3convCheck(head, circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 0);
    // The gate 0.1 V higher moves every drain current by gm x 0.1, far
    // outside tolerance: the first instance counts, the test ends.
    circuit->rhsOld[bsim3(run, "m1")->head.header.terminalNodes[MOS_GATE_TERMINAL]] += 0.1;
    circuit->nonConverged = 0;
    ASSERT_EQ(BSIM3convCheck(head, circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 1);
    // Off instances in a fixed iteration are not tested.
    circuit->nonConverged = 0;
    for (const char* name : { "m1", "m2", "m3" })
        bsim3(run, name)->off = 1;
    circuit->mode = modeDcOp | initFixed;
    ASSERT_EQ(BSIM3convCheck(head, circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 0);
}

// Slots 4, 6 and 8 only: a charge at slot 12 (the NQS charge) that moves
// does not lower the step; one at slot 6 does.
TEST(Bsim3Truncation, ReadsTheThreeCharges)
{
    DeckRun run(deck);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    CircuitRecord* circuit = run.circuit;
    circuit->integMethod = METHOD_TRAPEZOIDAL;
    circuit->integOrder = 1;
    circuit->stepSize = 1e-9;
    for (double& h : circuit->pastSteps)
        h = 1e-9;
    for (int v = 0; v < 4; v++) {
        for (int i = 0; i < circuit->numStates; i++)
            circuit->stateVectors[v][i] = 0.0;
    }
    const int base = bsim3(run, "m1")->head.header.stateBase;
    // A charge changing by 1 pC per step over the three past points.
    auto ramp = [&](int slot) {
        for (int v = 0; v < 4; v++)
            circuit->stateVectors[v][base + slot] = (v == 0 ? 1e-12 : 0.0) * (4 - v);
    };
    double step = 1.0;
    ramp(BSIM3_STATE_QCHEQ);
    ASSERT_EQ(BSIM3v0trunc(kindHead(run), circuit, &step), ERR_OK);
    EXPECT_EQ(step, 1.0);
    ramp(BSIM3_STATE_QG);
    ASSERT_EQ(BSIM3v0trunc(kindHead(run), circuit, &step), ERR_OK);
    EXPECT_LT(step, 1.0);
}

} // namespace
