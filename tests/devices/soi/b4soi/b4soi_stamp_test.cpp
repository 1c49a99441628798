// The serial stamp of the B4SOI load and the load's frame on built
// circuits: each stamp value lands on its own element or right-hand-side
// row with its sign, and only under its condition; the debug nodes get
// their values and a unit diagonal; the frame evaluates every instance of
// the array on any thread count, keeps the failure of an integration and
// its one text, and stamps every instance after it; with the bias and
// last stages inside, the results are the same bits on any thread count.
#include "devices/soi/b4soi/b4soi_eval.h"
#include "devices/soi/b4soi/b4soi_finish.h"
#include "devices/soi/b4soi/b4soi_load.h"

#include "circuit/task.h"
#include "circuit/util/errors.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using I = B4SOIinstance;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

// Where each stamp value goes: row node, column node ("-" for the
// right-hand side), and the sign, in stamp-value order. The nodes: G the
// internal gate, GE the external one, GM the mid-gate, DP/SP the internal
// drain and source, D/S the terminals, E backgate, P body contact, B body,
// DB/SB the body network's sides, T the temperature node.
const char* const positions = R"(
G - -  DP - +  SP - +  SP - +  E - -  GE - -  GM - -  P - +  B - -  DB - -  B - -  SB - -  T - -  D - -  S - +
GE GE +  G GE -  GE G -
GE GE +  GE G +  GE DP +  GE SP +  G GE -  GE B +
GE GE +  GE GM -  GM GE -  GM GM +  GM DP +  GM G +  GM SP +  GM E +  GM B +  DP GM +  G GM -  SP GM +  E GM +
DP E +  SP E +  G E +  B E -
E DP +  E SP +  DP E +  SP E +  E G +  G E +
E B -  G B -  G B +  DP B -  SP B -  B E +  B G +  B DP +  B SP +  B B +
DP DB +  SP SB +  DB DP +  DB DB +  DB B -  SB SP +  SB B -  SB SB +  B DB -  B SB -  B B +
D B +  S B +  D G +  D SP +  S DP +  S G +
E E +
G G +  G DP +  G SP +  G G +  G DP +  G SP +  G G +  G DP +  G SP +
DP G +  DP DP +  DP SP -  DP D -  SP G +  SP DP -  SP SP +  SP S -  D D +  D DP -  S S +  S SP -
B P -  P B +  P P +  G G +  P P -  P G -  G P +  B B -  B G -  G B +
DP T +  SP T +  B T +  E T +  G T +  T T +  T G +  T B +  T DP +  T SP +  T E +
)";

struct Position {
    std::string row, column;
    int sign;
};

std::vector<Position> expectedPositions()
{
    std::vector<Position> out;
    std::istringstream in(positions);
    std::string r, c, s;
    while (in >> r >> c >> s)
        out.push_back({ r, c, s == "+" ? 1 : -1 });
    return out;
}

int nodeOf(const I* h, const std::string& name)
{
    const std::map<std::string, int> nodes = {
        { "G", h->gateInternalNode }, { "GE", h->gateNode }, { "GM", h->gateMidNode },
        { "DP", h->head.drainPrimeNode }, { "SP", h->head.sourcePrimeNode }, { "D", h->drainNode },
        { "S", h->sourceNode }, { "E", h->backgateNode }, { "P", h->bodyContactNode }, { "B", h->bodyNode },
        { "DB", h->drainBodyNode }, { "SB", h->sourceBodyNode }, { "T", h->tempNode },
    };
    return nodes.at(name);
}

struct Entry {
    int row, column;
    double value;
};

void collect(void* context, SparseElement* element, int row, int column)
{
    if (element->Re != 0.0)
        static_cast<std::vector<Entry>*>(context)->push_back({ row, column, element->Re });
}

// One instance of the card on a circuit whose terminals are all off
// ground.
struct StampCircuit {
    explicit StampCircuit(const std::string& model, const std::string& instance)
        : run("b4soi\nvd d 0 0\nm1 d g s e p" + instance + "\n.model n1 " + model + "\n.end\n")
    {
        EXPECT_EQ(run.run(), ERR_OK) << run.err;
        c = run.circuit;
        h = reinterpret_cast<I*>(run.instance("m1"));
        rdsmod = reinterpret_cast<const B4SOImodel*>(h->head.header.model)->rdsmod;
        rhs.assign(c->nextEquation + 1, 0.0);
    }
    // The matrix and right-hand side after a stamp of value k alone.
    void stampOne(int k, std::vector<Entry>* matrix)
    {
        sparse_clear(c->matrix);
        std::fill(rhs.begin(), rhs.end(), 0.0);
        for (double& value : h->stampValues)
            value = 0.0;
        h->stampValues[k] = 1.0;
        B4SOIstampInstance(h, rhs.data());
        matrix->clear();
        sparse_visit_elements(c->matrix, collect, matrix);
    }
    DeckRun run;
    CircuitRecord* c = nullptr;
    I* h = nullptr;
    int rdsmod = 0;
    std::vector<double> rhs;
};

// Each used value changes one element or one row by exactly its sign; an
// unused one changes nothing. The cards cover every condition.
TEST(B4soiStamp, EachValueLandsOnItsPositionUnderItsCondition)
{
    const std::vector<Position> expected = expectedPositions();
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(B4SOI_STAMP_COUNT));
    struct Card {
        const char* model;
        const char* instance;
        unsigned conditions; // worked out from the card by hand
    };
    constexpr unsigned fd = B4SOI_WHEN_NOT_FD;
    const Card cards[] = {
        // Five nodes, no body resistance: the body tied to p.
        { "nmos level=58", " n1 w=10u l=1u", B4SOI_WHEN_RG0 | B4SOI_WHEN_RG01 | B4SOI_WHEN_NO_RB | fd | B4SOI_WHEN_TIED },
        { "nmos level=58 shmod=1 rth0=0.01 rdsmod=1 rsh=10 soimod=1", " n1 w=10u l=1u nrd=1 nrs=1 rgatemod=1",
            B4SOI_WHEN_RG1 | B4SOI_WHEN_RG01 | B4SOI_WHEN_NO_RB | fd | B4SOI_WHEN_SOI1 | B4SOI_WHEN_SOI
                | B4SOI_WHEN_TIED | B4SOI_WHEN_SH | B4SOI_WHEN_RDS },
        // A body resistance: the contact through the body (bodyMod 1).
        { "nmos level=58 rbody=1 rbodymod=1 rshg=10 xrcrg1=12", " n1 w=10u l=1u rgatemod=2",
            B4SOI_WHEN_RG2 | B4SOI_WHEN_RG23 | B4SOI_WHEN_RB | fd | B4SOI_WHEN_BC },
        // Fully depleted: no body.
        { "nmos level=58 rshg=10 xrcrg1=12 soimod=2", " n1 w=10u l=1u rgatemod=3",
            B4SOI_WHEN_RG3 | B4SOI_WHEN_RG23 | B4SOI_WHEN_NO_RB | B4SOI_WHEN_SOI },
        { "nmos level=58 rbody=1 rshg=10 xrcrg1=12", " n1 w=10u l=1u rgatemod=3",
            B4SOI_WHEN_RG3 | B4SOI_WHEN_RG23 | B4SOI_WHEN_NO_RB | fd | B4SOI_WHEN_BC },
    };
    for (const Card& card : cards) {
        SCOPED_TRACE(std::string(card.model) + card.instance);
        StampCircuit s(card.model, card.instance);
        ASSERT_NE(s.h, nullptr);
        const unsigned when = B4SOIstampConditions(s.h, s.rdsmod);
        EXPECT_EQ(when, card.conditions);
        std::vector<Entry> matrix;
        for (int k = 0; k < B4SOI_STAMP_COUNT; k++) {
            SCOPED_TRACE("value " + std::to_string(k));
            s.stampOne(k, &matrix);
            const Position& p = expected[k];
            double rhsSum = 0.0;
            int rhsRows = 0;
            for (std::size_t n = 0; n < s.rhs.size(); n++) {
                if (s.rhs[n] != 0.0) {
                    rhsRows++;
                    rhsSum = s.rhs[n];
                    if (p.column == "-") {
                        EXPECT_EQ(static_cast<int>(n), nodeOf(s.h, p.row));
                    }
                }
            }
            if (!B4SOIstampEntryUsed(k, when)) {
                EXPECT_TRUE(matrix.empty());
                EXPECT_EQ(rhsRows, 0);
                continue;
            }
            if (p.column == "-") {
                EXPECT_TRUE(matrix.empty());
                ASSERT_EQ(rhsRows, 1);
                EXPECT_EQ(rhsSum, p.sign);
                continue;
            }
            EXPECT_EQ(rhsRows, 0);
            ASSERT_EQ(matrix.size(), 1u);
            EXPECT_EQ(matrix[0].row, nodeOf(s.h, p.row));
            EXPECT_EQ(matrix[0].column, nodeOf(s.h, p.column));
            EXPECT_EQ(matrix[0].value, p.sign);
        }
    }
}

// With debug on, each debug node's right-hand side is set to its value
// (not added, whatever was there) and its diagonal gets 1, not times m.
TEST(B4soiStamp, DebugNodesGetTheirValuesAndAUnitDiagonal)
{
    StampCircuit s("nmos level=58", " n1 w=10u l=1u m=3 debug=1");
    ASSERT_NE(s.h, nullptr);
    std::vector<Entry> matrix;
    for (int k = 0; k < B4SOI_DEBUG_NODES; k++)
        s.h->debugValues[k] = 0.5 + k;
    s.stampOne(B4SOI_SV_E_E, &matrix);
    for (int k = 0; k < B4SOI_DEBUG_NODES; k++) {
        const int node = s.h->debugNodes[k];
        EXPECT_EQ(s.rhs[node], 0.5 + k) << B4SOIdebugSuffixes[k];
        int found = 0;
        for (const Entry& e : matrix) {
            if (e.row == node || e.column == node) {
                found++;
                EXPECT_EQ(e.row, e.column);
                EXPECT_EQ(e.value, 1.0);
            }
        }
        EXPECT_EQ(found, 1) << B4SOIdebugSuffixes[k];
    }
}

// Instances of different cards in one circuit, some of their terminals on
// the ground and some nodes shared, loaded through the frame with stamp
// values of the test's own (distinct whole numbers, so every sum is
// exact): the matrix and right-hand side are the sums, worked out from the
// positions table, of each instance's used values at its own nodes; what
// lands on the ground's row or column is nowhere in the matrix.
TEST(B4soiStamp, EveryInstanceOfMixedCardsLandsOnItsOwnNodes)
{
    const std::vector<Position> expected = expectedPositions();
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(B4SOI_STAMP_COUNT));
    DeckRun run("b4soi\nvd d 0 0\n"
                "m1 d g s e p n1 w=10u l=1u\n"
                "m2 d g 0 0 0 n1 w=10u l=1u\n"
                "m3 d2 g 0 e p2 n2 w=10u l=1u rgatemod=2\n"
                "m4 d 0 s e p n3 w=10u l=1u nrd=1 nrs=1 rgatemod=1\n"
                "m5 d2 g s e n1 w=10u l=1u\n"
                "m6 0 g s2 e p n4 w=10u l=1u rgatemod=3\n"
                ".model n1 nmos level=58\n"
                ".model n2 nmos level=58 rbody=1 rbodymod=1 rshg=10 xrcrg1=12\n"
                ".model n3 nmos level=58 shmod=1 rth0=0.01 rdsmod=1 rsh=10 soimod=1\n"
                ".model n4 nmos level=58 soimod=2 rshg=10 xrcrg1=12\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    CircuitRecord* c = run.circuit;
    ModelHeader* head = c->modelHeads[CKTdeviceTypeIndex("B4SOI")];
    auto* model = reinterpret_cast<B4SOImodel*>(head);
    ASSERT_EQ(model->instanceCount, 6);
    std::vector<double> rhs(c->nextEquation + 1, 0.0), expectedRhs(rhs.size(), 0.0);
    std::map<std::pair<int, int>, double> expectedMatrix;
    std::map<const I*, int> index;
    for (int i = 0; i < model->instanceCount; i++) {
        const I* h = model->instanceArray[i];
        index[h] = i;
        const unsigned when
            = B4SOIstampConditions(h, reinterpret_cast<const B4SOImodel*>(h->head.header.model)->rdsmod);
        for (int k = 0; k < B4SOI_STAMP_COUNT; k++) {
            if (!B4SOIstampEntryUsed(k, when))
                continue;
            const Position& p = expected[k];
            const double value = p.sign * (1.0 + k + 200.0 * i);
            const int row = nodeOf(h, p.row);
            if (p.column == "-")
                expectedRhs[row] += value;
            else if (row != 0 && nodeOf(h, p.column) != 0)
                expectedMatrix[{ row, nodeOf(h, p.column) }] += value;
        }
    }
    std::erase_if(expectedMatrix, [](const auto& e) { return e.second == 0.0; });
    double* savedRhs = c->rhs;
    c->rhs = rhs.data();
    for (int threads : { 1, 2 }) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        DEVparallelSetThreads(threads);
        sparse_clear(c->matrix);
        std::fill(rhs.begin(), rhs.end(), 0.0);
        const ErrorCode code = B4SOIloadWith(head, c, [&index](I* h, CircuitRecord*) -> ErrorCode {
            for (int k = 0; k < B4SOI_STAMP_COUNT; k++)
                h->stampValues[k] = 1.0 + k + 200.0 * index.at(h);
            return ERR_OK;
        });
        EXPECT_EQ(code, ERR_OK);
        std::vector<Entry> entries;
        sparse_visit_elements(c->matrix, collect, &entries);
        std::map<std::pair<int, int>, double> matrix;
        for (const Entry& e : entries)
            matrix[{ e.row, e.column }] = e.value;
        EXPECT_TRUE(matrix == expectedMatrix);
        EXPECT_TRUE(rhs == expectedRhs);
    }
    DEVparallelSetThreads(0);
    c->rhs = savedRhs;
}

// 1000 instances on the same five nodes; an evaluation of the test's own
// that marks its instance's backgate diagonal and, in instance 500 only,
// integrates a charge at an illegal trapezoidal order.
class B4soiFrame : public ::testing::Test {
protected:
    static std::string deck()
    {
        std::string text = "b4soi\nvd d 0 0\n";
        for (int k = 0; k < count; k++) {
            text += 'm';
            text += std::to_string(k);
            text += " d g s e p n1 w=10u l=1u\n";
        }
        text += ".model n1 nmos level=58\n.end\n";
        return text;
    }
    void SetUp() override
    {
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        c = run.circuit;
        head = c->modelHeads[CKTdeviceTypeIndex("B4SOI")];
        model = reinterpret_cast<B4SOImodel*>(head);
        ASSERT_EQ(model->instanceCount, count);
        for (int v = 0; v < STATE_VECTOR_COUNT; v++) {
            saved[v] = c->stateVectors[v];
            states[v].assign(B4SOI_STATE_COUNT * count, 0.0);
            c->stateVectors[v] = states[v].data();
        }
        savedRhs = c->rhs;
        rhs.assign(c->nextEquation + 1, 0.0);
        c->rhs = rhs.data();
        c->integMethod = METHOD_TRAPEZOIDAL;
        c->integOrder = 3;
    }
    void TearDown() override
    {
        for (int v = 0; v < STATE_VECTOR_COUNT; v++)
            c->stateVectors[v] = saved[v];
        c->rhs = savedRhs;
        DEVparallelSetThreads(0);
    }
    ErrorCode load(int threads)
    {
        DEVparallelSetThreads(threads);
        sparse_clear(c->matrix);
        I* failing = model->instanceArray[500];
        return B4SOIloadWith(head, c, [failing](I* h, CircuitRecord* circuit) -> ErrorCode {
            for (double& value : h->stampValues)
                value = 0.0;
            h->stampValues[B4SOI_SV_E_E] = 1.0;
            if (h != failing)
                return ERR_OK;
            double g = 0.0, q = 0.0;
            return CKTintegrateChargeCode(circuit, h->head.header.stateBase + B4SOI_STATE_QB, &g, &q, 0.0);
        });
    }
    static constexpr int count = 1000;
    DeckRun run { deck() };
    CircuitRecord* c = nullptr;
    ModelHeader* head = nullptr;
    B4SOImodel* model = nullptr;
    double* saved[STATE_VECTOR_COUNT] = {};
    double* savedRhs = nullptr;
    std::vector<double> states[STATE_VECTOR_COUNT];
    std::vector<double> rhs;
};

TEST_F(B4soiFrame, AFailedIntegrationReturns104WithOneTextAndEveryInstanceStamped)
{
    I* first = model->instanceArray[0];
    for (int threads : { 1, 8 }) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        set_pending_error(nullptr, nullptr);
        EXPECT_EQ(load(threads), ERR_BAD_ORDER);
        ASSERT_NE(pendingErrorMessage, nullptr);
        EXPECT_STREQ(pendingErrorMessage, "Illegal integration order");
        EXPECT_EQ(first->elements[B4SOI_E_E]->Re, count);
        set_pending_error(nullptr, nullptr);
    }
    // A legal order: nothing fails, nothing is left.
    c->integOrder = 1;
    EXPECT_EQ(load(2), ERR_OK);
    EXPECT_EQ(pendingErrorMessage, nullptr);
    EXPECT_EQ(first->elements[B4SOI_E_E]->Re, count);
}

// The real evaluation in a transient load, instance 500 of the 1000 seeing
// an illegal integration order (a copy of the circuit record at order 3,
// made on the worker for that instance only): the load returns 104 with
// one intact text at 1 and 8 threads, and the matrix holds every
// instance's stamp, as a serial stamp of all of them after the load gives.
TEST_F(B4soiFrame, TheEvaluationFailingInInstance500StillStampsEveryInstance)
{
    std::vector<double> solution(c->nextEquation + 1, 0.0);
    const int drain = model->instanceArray[0]->drainNode, gate = model->instanceArray[0]->gateNode;
    solution[drain] = 1.0;
    solution[gate] = 1.2;
    double* savedOld = c->rhsOld;
    c->rhsOld = solution.data();
    c->mode = modeTransient | initFloating;
    c->integOrder = 1;
    c->integCoeffs[0] = 1e9;
    c->integCoeffs[1] = -1e9;
    c->bypass = 0;
    I* failing = model->instanceArray[500];
    auto matrixImage = [&]() {
        std::vector<double> out;
        sparse_visit_elements(
            c->matrix, [](void* context, SparseElement* e, int, int) {
                static_cast<std::vector<double>*>(context)->push_back(e->Re);
            },
            &out);
        return out;
    };
    for (int threads : { 1, 8 }) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        DEVparallelSetThreads(threads);
        for (auto& s : states)
            std::fill(s.begin(), s.end(), 0.0);
        std::fill(rhs.begin(), rhs.end(), 0.0);
        sparse_clear(c->matrix);
        set_pending_error(nullptr, nullptr);
        const ErrorCode code = B4SOIloadWith(head, c, [failing](I* h, CircuitRecord* circuit) -> ErrorCode {
            if (h != failing)
                return B4SOIevalInstance(h, circuit);
            CircuitRecord illegal = *circuit;
            illegal.integOrder = 3;
            return B4SOIevalInstance(h, &illegal);
        });
        EXPECT_EQ(code, ERR_BAD_ORDER);
        ASSERT_NE(pendingErrorMessage, nullptr);
        EXPECT_STREQ(pendingErrorMessage, "Illegal integration order");
        set_pending_error(nullptr, nullptr);
        // Every instance evaluated: the last one's drain current is that of
        // the first, a transistor turned on (limited from zero states).
        EXPECT_GT(model->instanceArray[0]->ids, 0.0);
        EXPECT_EQ(model->instanceArray[count - 1]->ids, model->instanceArray[0]->ids);
        const std::vector<double> loaded = matrixImage();
        sparse_clear(c->matrix);
        B4SOIstampMatrix(model, c);
        EXPECT_TRUE(matrixImage() == loaded);
        EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), [](double v) { return v != 0.0; }));
    }
    c->rhsOld = savedOld;
}

// The bias and last stages of the evaluation inside the frame, with a
// linearisation of the test's own from each instance's voltages (the
// instances on nodes of their own at different voltages): the matrix, the
// right-hand side, the states and the non-convergence count are the same
// bits on 1, 2 and 8 threads.
TEST(B4soiFrameStages, SameBitsOnAnyThreadCount)
{
    constexpr int count = 300;
    std::string text = "b4soi\n";
    for (int k = 0; k < count; k++) {
        const std::string n = std::to_string(k);
        text += "m" + n + " d" + n + " g" + n + " s" + n + " e" + n + " p" + n + " n1 w=10u l=1u\n";
    }
    text += ".model n1 nmos level=58\n.end\n";
    DeckRun run(text);
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    CircuitRecord* c = run.circuit;
    ModelHeader* head = c->modelHeads[CKTdeviceTypeIndex("B4SOI")];
    auto* model = reinterpret_cast<B4SOImodel*>(head);
    ASSERT_EQ(model->instanceCount, count);
    std::vector<double> solution(c->nextEquation + 1), rhs(c->nextEquation + 1);
    for (std::size_t n = 0; n < solution.size(); n++)
        solution[n] = std::sin(0.37 * static_cast<double>(n));
    double* savedOld = c->rhsOld;
    double* savedRhs = c->rhs;
    double* saved[STATE_VECTOR_COUNT];
    std::vector<double> states[STATE_VECTOR_COUNT];
    for (int v = 0; v < STATE_VECTOR_COUNT; v++) {
        saved[v] = c->stateVectors[v];
        states[v].assign(B4SOI_STATE_COUNT * count, 0.0);
        c->stateVectors[v] = states[v].data();
    }
    c->rhsOld = solution.data();
    c->rhs = rhs.data();
    c->mode = modeTransient | initFloating;
    c->integMethod = METHOD_TRAPEZOIDAL;
    c->integOrder = 1;
    c->integCoeffs[0] = 1e9;
    c->integCoeffs[1] = -1e9;
    c->bypass = 0;
    auto evaluate = [](I* h, CircuitRecord* circuit) -> ErrorCode {
        const auto* m = reinterpret_cast<const B4SOImodel*>(h->head.header.model);
        B4SOIvoltages v {};
        B4SOIbiasFlags flags {};
        const B4SOIbiasPath path = B4SOIbias(m, h, circuit, &v, &flags);
        const B4SOIoriented o = B4SOIorient(h, v);
        h->gm = 1e-3 * std::exp(0.1 * o.Vgs);
        h->gds = 1e-5 * (1.0 + o.Vds * o.Vds);
        h->gmbs = 1e-4 * o.Vbs;
        h->ids = h->gm * o.Vds;
        h->cd = h->ids;
        h->cb = 1e-9 * o.Vbs;
        h->cgg = 1e-15 * (2.0 + std::tanh(o.Vgs));
        h->cdd = 1e-16 * (1.0 + o.Vds);
        const B4SOIcharges q { h->cgg * o.Vgs, -1e-16 * o.Vbs, -1e-16 * o.Vds, 0.0, 0.0, 0.0, 0.0 };
        return B4SOIfinish(m, h, circuit, v, flags, path, q);
    };
    auto image = [&]() {
        std::vector<double> out(rhs);
        out.insert(out.end(), states[0].begin(), states[0].end());
        sparse_visit_elements(
            c->matrix, [](void* context, SparseElement* e, int, int) {
                static_cast<std::vector<double>*>(context)->push_back(e->Re);
            },
            &out);
        out.push_back(c->nonConverged);
        return out;
    };
    std::vector<double> first;
    for (int threads : { 1, 2, 8 }) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        DEVparallelSetThreads(threads);
        for (auto& s : states)
            std::fill(s.begin(), s.end(), 0.0);
        std::fill(rhs.begin(), rhs.end(), 0.0);
        sparse_clear(c->matrix);
        c->nonConverged = 0;
        ASSERT_EQ(B4SOIloadWith(head, c, evaluate), ERR_OK);
        EXPECT_GT(c->nonConverged, 0); // the 0.2 V body limit holds some back
        const std::vector<double> now = image();
        if (first.empty())
            first = now;
        else
            EXPECT_TRUE(now == first);
    }
    DEVparallelSetThreads(0);
    c->rhsOld = savedOld;
    c->rhs = savedRhs;
    for (int v = 0; v < STATE_VECTOR_COUNT; v++)
        c->stateVectors[v] = saved[v];
}

} // namespace
