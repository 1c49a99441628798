// The arbitrary source on its own: its stamps, small-signal and pole-zero
// loads, setup errors, branch lookup, convergence test and queries. The
// expressions are built by hand from the core's tree records (the parser
// is the deck reader's), each with its derivative trees.
#include "passive_fixture.h"

#include "circuit/models.h"
#include "circuit/parse_tree.h"
#include "circuit/util/memory.h"
#include "devices/elementary/asrc/asrc.h"

#include <string>
#include <utility>
#include <vector>

namespace {

enum : int { TYPE_ASRC = 1 };

// Builds one tree: its variables, then nodes, then the tree record.
class HandTree {
public:
    HandTree& node(NodeRecord* n)
    {
        ParamValue value {};
        value.nValue = n;
        variables.emplace_back(PARM_NODE, value);
        return *this;
    }

    HandTree& current(char* instanceName)
    {
        ParamValue value {};
        value.uValue = instanceName;
        variables.emplace_back(PARM_INSTANCE, value);
        return *this;
    }

    ParseNode* c(double value)
    {
        ParseNode* n = make(PT_CONSTANT);
        n->constant = value;
        return n;
    }

    ParseNode* x(int index)
    {
        ParseNode* n = make(PT_VARIABLE);
        n->variableIndex = index;
        return n;
    }

    ParseNode* op(int kind, ParseNode* left, ParseNode* right)
    {
        const PtOperatorRow* row = pt_operator_row(kind);
        ParseNode* n = make(kind);
        n->name = const_cast<char*>(row->name);
        n->operation.binary = row->routine;
        n->left = left;
        n->right = right;
        return n;
    }

    ParseNode* fn(int id, ParseNode* argument)
    {
        const PtFunctionRow* row = pt_function_row(id);
        ParseNode* n = make(PT_FUNCTION);
        n->functionId = id;
        n->name = const_cast<char*>(row->name);
        n->operation = row->routine;
        n->left = argument;
        return n;
    }

    // The tree of the root with one derivative per variable; the caller
    // hands it to an instance, which owns it from then on.
    ParseTree* finish(ParseNode* root, std::vector<ParseNode*> derivatives)
    {
        EXPECT_EQ(derivatives.size(), variables.size());
        auto* tree = static_cast<ParseTree*>(mem_alloc(sizeof(ParseTree)));
        int n = static_cast<int>(variables.size());
        tree->variableCount = n;
        tree->variableKinds = mem_alloc_array<int>(static_cast<size_t>(n) + 1);
        tree->variables = mem_alloc_array<ParamValue>(static_cast<size_t>(n) + 1);
        tree->derivatives = mem_alloc_array<ParseNode*>(static_cast<size_t>(n) + 1);
        for (int i = 0; i < n; i++) {
            tree->variableKinds[i] = variables[static_cast<size_t>(i)].first;
            tree->variables[i] = variables[static_cast<size_t>(i)].second;
            tree->derivatives[i] = derivatives[static_cast<size_t>(i)];
        }
        tree->evalRoutine = pt_eval_all;
        tree->root = root;
        tree->nodes = nodes;
        nodes = nullptr;
        return tree;
    }

    ~HandTree()
    {
        pt_free_nodes(nodes);
    }

private:
    ParseNode* make(int kind)
    {
        auto* n = static_cast<ParseNode*>(mem_alloc(sizeof(ParseNode)));
        n->kind = kind;
        n->chain = nodes;
        nodes = n;
        return n;
    }

    std::vector<std::pair<int, ParamValue>> variables;
    ParseNode* nodes = nullptr;
};

class AsrcTest : public PassiveCircuit {
protected:
    void SetUp() override
    {
        PassiveCircuit::SetUp();
        DeviceDescriptor* kinds[DEV_REGISTRY_SLOTS] = {};
        for (int i = 0; i < DEV_REGISTRY_SLOTS; i++)
            kinds[i] = DeviceList[i];
        kinds[TYPE_ASRC] = &ASRCdescriptor;
        DEVlistInstall(kinds, DEV_REGISTRY_SLOTS);
    }

    InstanceHeader* asrc(const char* name, const char* pos, const char* neg, int id, ParseTree* tree)
    {
        InstanceHeader* made = instance(TYPE_ASRC, name, pos, neg);
        if (tree) {
            ParamValue value {};
            value.tValue = tree;
            EXPECT_EQ(CKTinstanceParamSet(circuit, made, id, &value, nullptr), ERR_OK);
        }
        return made;
    }

    // v = constant
    ParseTree* constant(double value)
    {
        HandTree t;
        return t.finish(t.c(value), {});
    }

    // k * v(a)
    ParseTree* linear(const char* a, double k)
    {
        HandTree t;
        t.node(node(a));
        return t.finish(t.op(PT_TIMES, t.c(k), t.x(0)), { t.c(k) });
    }

    // v(a) * v(a), derivative v(a) + v(a)
    ParseTree* square(const char* a)
    {
        HandTree t;
        t.node(node(a));
        return t.finish(t.op(PT_TIMES, t.x(0), t.x(0)), { t.op(PT_PLUS, t.x(0), t.x(0)) });
    }

    AsrcInstance* record(InstanceHeader* instance)
    {
        return reinterpret_cast<AsrcInstance*>(instance);
    }
    ModelHeader* head()
    {
        return CKTmodelHead(circuit, TYPE_ASRC);
    }

    void clearMatrix()
    {
        sparse_clear(circuit->matrix);
        for (int i = 0; i < circuit->solutionSize; i++)
            circuit->rhs[i] = 0;
    }
};

// A constant 5 V across 1k: v(1) = 5 and the branch current, counted from
// src+ through the source to src-, is -5 mA. No variable, no element
// besides the four of the branch.
TEST_F(AsrcTest, ConstantVoltageSource)
{
    InstanceHeader* b1 = asrc("b1", "1", "0", ASRC_VOLTAGE, constant(5));
    resistor("r1", "1", "0", 1000);
    setUp();
    ASSERT_EQ(solve(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(voltage("1"), 5, 1e-12);
    EXPECT_NEAR(branchCurrent(b1), -5e-3, 1e-15);
    EXPECT_NEAR(ask(b1, ASRC_OUTPUT_CURRENT), -5e-3, 1e-15);
    EXPECT_NEAR(ask(b1, ASRC_OUTPUT_VOLTAGE), 5, 1e-12);
}

// i = 2 * v(a) from b to ground: +2 at (b, a) and nothing on the right-hand
// side, since the expression is linear (c = f - 2 v(a) = 0 at any point).
// With v(a) = 1 V and 1 ohm at b: 2 A leave b through the source, v(b) = -2.
TEST_F(AsrcTest, LinearCurrentSourceStampsItsGain)
{
    source("v1", "a", "0", 1);
    asrc("b1", "b", "0", ASRC_CURRENT, linear("a", 2));
    resistor("r1", "b", "0", 1);
    setUp();
    circuit->rhsOld[equation("a")] = 0.7;
    ASSERT_EQ(stamp(modeDcOp | initFloating), ERR_OK);
    EXPECT_EQ(entry(equation("b"), equation("a")).real, 2);
    EXPECT_EQ(circuit->rhs[equation("b")], 0);
    ASSERT_EQ(solve(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(voltage("b"), -2, 1e-12);
}

// v = v(a)^2 at v(a) = 3: f = 9, d = 6, c = 9 - 6 * 3 = -9 on the branch row.
TEST_F(AsrcTest, NonlinearVoltageLinearisesAroundTheLastSolution)
{
    InstanceHeader* b1 = asrc("b1", "out", "0", ASRC_VOLTAGE, square("a"));
    resistor("r1", "out", "0", 1000);
    resistor("r2", "a", "0", 1000);
    setUp();
    int branch = record(b1)->branch;
    circuit->rhsOld[equation("a")] = 3;
    ASSERT_EQ(stamp(modeDcOp | initFloating), ERR_OK);
    EXPECT_EQ(entry(branch, equation("a")).real, -6);
    EXPECT_EQ(entry(branch, equation("out")).real, 1);
    EXPECT_EQ(entry(equation("out"), branch).real, 1);
    EXPECT_EQ(circuit->rhs[branch], -9);
    EXPECT_EQ(record(b1)->lastValue, 9);
}

TEST_F(AsrcTest, SmallSignalLoadsUseTheOperatingPointPartials)
{
    InstanceHeader* b1 = asrc("b1", "out", "0", ASRC_VOLTAGE, square("a"));
    resistor("r1", "out", "0", 1000);
    resistor("r2", "a", "0", 1000);
    setUp();
    int branch = record(b1)->branch;
    int a = equation("a");

    // Before any small-signal initialisation the partials come from the
    // last solution: d = 2 * 5.
    circuit->rhsOld[a] = 5;
    clearMatrix();
    ASSERT_EQ(ASRCloadAc(head(), circuit), ERR_OK);
    EXPECT_EQ(entry(branch, a).real, -10);

    // A small-signal initialisation load at v(a) = 3 keeps d = 6 and c = -9.
    circuit->rhsOld[a] = 3;
    ASSERT_EQ(stamp(modeDcOp | initSmallSignal), ERR_OK);
    EXPECT_EQ(record(b1)->smallSignalValues[0], 6);
    EXPECT_EQ(record(b1)->smallSignalValues[1], -9);

    // The AC load keeps those partials whatever rhsOld holds now; the
    // pole-zero load takes fresh ones. Neither touches the right-hand side.
    circuit->rhsOld[a] = 5;
    clearMatrix();
    ASSERT_EQ(ASRCloadAc(head(), circuit), ERR_OK);
    EXPECT_EQ(entry(branch, a).real, -6);
    EXPECT_EQ(entry(branch, equation("out")).real, 1);
    EXPECT_EQ(circuit->rhs[branch], 0);
    clearMatrix();
    ComplexValue s { 0, 1 };
    ASSERT_EQ(ASRCloadPz(head(), circuit, &s), ERR_OK);
    EXPECT_EQ(entry(branch, a).real, -10);
    EXPECT_EQ(circuit->rhs[branch], 0);
    EXPECT_EQ(record(b1)->lastValue, 9); // the pole-zero load leaves it
}

TEST_F(AsrcTest, SourceWithoutAnExpressionIsRefused)
{
    asrc("b1", "1", "0", ASRC_VOLTAGE, nullptr);
    resistor("r1", "1", "0", 1000);
    EXPECT_EQ(CKTsetupDevices(circuit), ERR_BAD_VALUE);
}

TEST_F(AsrcTest, ShortedVoltageSourceIsRefused)
{
    asrc("b1", "1", "1", ASRC_VOLTAGE, constant(1));
    resistor("r1", "1", "0", 1000);
    EXPECT_EQ(CKTsetupDevices(circuit), ERR_UNSUPPORTED);
    EXPECT_NE(messages().find("instance b1 is a shorted ASRC"), std::string::npos) << messages();
}

TEST_F(AsrcTest, UnknownControllingCurrentIsRefused)
{
    HandTree t;
    t.current(test_uid("vnone", UID_INSTANCE));
    asrc("b1", "1", "0", ASRC_VOLTAGE, t.finish(t.x(0), { t.c(1) }));
    resistor("r1", "1", "0", 1000);
    EXPECT_EQ(CKTsetupDevices(circuit), ERR_NO_PARAM);
    EXPECT_NE(messages().find("b1: unknown controlling source vnone"), std::string::npos) << messages();
}

TEST_F(AsrcTest, BranchLookupAnswersVoltageSourcesOnly)
{
    InstanceHeader* bv = asrc("bv", "1", "0", ASRC_VOLTAGE, constant(1));
    InstanceHeader* bi = asrc("bi", "2", "0", ASRC_CURRENT, constant(1));
    resistor("r1", "1", "0", 1000);
    resistor("r2", "2", "0", 1000);

    // Asked before the setup, the voltage source's branch is made then and
    // reused by its own setup.
    int unknowns = circuit->unknownCount;
    int early = CKTlookupBranch(circuit, test_uid("bv", UID_INSTANCE));
    EXPECT_GT(early, 0);
    EXPECT_EQ(circuit->unknownCount, unknowns + 1);
    setUp();
    EXPECT_EQ(record(bv)->branch, early);
    EXPECT_EQ(CKTlookupBranch(circuit, test_uid("bv", UID_INSTANCE)), early);

    // The current source has no branch to give, and none is made for it.
    unknowns = circuit->unknownCount;
    EXPECT_EQ(CKTlookupBranch(circuit, test_uid("bi", UID_INSTANCE)), 0);
    EXPECT_EQ(record(bi)->branch, 0);
    EXPECT_EQ(circuit->unknownCount, unknowns);
    EXPECT_EQ(CKTlookupBranch(circuit, test_uid("nobody", UID_INSTANCE)), 0);
}

// A voltage source controlled by the current of another: i(bv) through 1k
// at 2 V is -2 mA (out of src+), so 1000 * i(bv) = -2 V.
TEST_F(AsrcTest, CurrentOfAnotherArbitrarySource)
{
    asrc("bv", "1", "0", ASRC_VOLTAGE, constant(2));
    resistor("r1", "1", "0", 1000);
    HandTree t;
    t.current(test_uid("bv", UID_INSTANCE));
    asrc("bc", "2", "0", ASRC_VOLTAGE, t.finish(t.op(PT_TIMES, t.c(1000), t.x(0)), { t.c(1000) }));
    resistor("r2", "2", "0", 1000);
    setUp();
    ASSERT_EQ(solve(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(voltage("2"), -2, 1e-12);
}

TEST_F(AsrcTest, ConvergenceTestStopsAtTheFirstSourceThatMoved)
{
    InstanceHeader* first = asrc("b1", "1", "0", ASRC_VOLTAGE, square("a"));
    InstanceHeader* second = asrc("b2", "2", "0", ASRC_CURRENT, square("a"));
    resistor("r1", "1", "0", 1000);
    resistor("r2", "2", "0", 1000);
    resistor("r3", "a", "0", 1000);
    setUp();
    circuit->rhsOld[equation("a")] = 1;
    ASSERT_EQ(stamp(modeDcOp | initFloating), ERR_OK);

    // Unchanged: within tolerance.
    circuit->nonConverged = 0;
    EXPECT_EQ(ASRCconvCheck(head(), circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 0);

    // Both values move from 1 to 1.21; only the first in list order is named.
    circuit->rhsOld[equation("a")] = 1.1;
    EXPECT_EQ(ASRCconvCheck(head(), circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 1);
    InstanceHeader* listed = head()->instances;
    EXPECT_TRUE(listed == first || listed == second);
    EXPECT_EQ(circuit->troubleInstance, listed);

    // A current source uses abstol: a move of 1e-9 A fails it, a voltage
    // source's vntol of 1e-6 V lets the same move pass.
    circuit->nonConverged = 0;
    circuit->troubleInstance = nullptr;
    record(first)->lastValue = 1.21 + 1e-9;
    record(second)->lastValue = 1.21 + 1e-9;
    circuit->reltol = 0;
    EXPECT_EQ(ASRCconvCheck(head(), circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 1);
    EXPECT_EQ(circuit->troubleInstance, second);
}

TEST_F(AsrcTest, AFailingEvaluationEndsTheLoadWithCode7)
{
    HandTree t;
    t.node(node("a"));
    ParseNode* root = t.fn(PTF_SQRT, t.x(0));
    ParseNode* slope = t.op(PT_DIVIDE, t.c(1), t.op(PT_TIMES, t.c(2), t.fn(PTF_SQRT, t.x(0))));
    asrc("b1", "1", "0", ASRC_VOLTAGE, t.finish(root, { slope }));
    resistor("r1", "1", "0", 1000);
    resistor("r2", "a", "0", 1000);
    setUp();
    circuit->rhsOld[equation("a")] = -1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(stamp(modeDcOp | initFloating), ERR_NO_PARAM);
    EXPECT_EQ(ASRCconvCheck(head(), circuit), ERR_NO_PARAM);
    ComplexValue s { 0, 0 };
    EXPECT_EQ(ASRCloadPz(head(), circuit, &s), ERR_NO_PARAM);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Error: -1 out of range for sqrt"), std::string::npos) << printed;
}

TEST_F(AsrcTest, InstancesOfAnotherProcessAreNotLoaded)
{
    InstanceHeader* b1 = asrc("b1", "1", "0", ASRC_VOLTAGE, constant(5));
    resistor("r1", "1", "0", 1000);
    setUp();
    b1->owner = processOwnerId + 1;
    ASSERT_EQ(stamp(modeDcOp | initFloating), ERR_OK);
    EXPECT_EQ(entry(record(b1)->branch, equation("1")).real, 0);
    EXPECT_EQ(circuit->rhs[record(b1)->branch], 0);
}

TEST_F(AsrcTest, ParametersAndQueries)
{
    ParseTree* voltageTree = constant(1);
    InstanceHeader* b1 = asrc("b1", "1", "2", ASRC_VOLTAGE, voltageTree);
    EXPECT_EQ(record(b1)->sourceType, ASRC_VOLTAGE_SOURCE);
    ParamValue value {};
    EXPECT_EQ(CKTinstanceParamGet(circuit, b1, ASRC_VOLTAGE, &value, nullptr), ERR_OK);
    EXPECT_EQ(value.tValue, voltageTree);
    EXPECT_EQ(CKTinstanceParamGet(circuit, b1, ASRC_CURRENT, &value, nullptr), ERR_OK);
    EXPECT_EQ(value.tValue, nullptr);

    // The last expression given wins; the instance releases the one it drops.
    ParseTree* currentTree = constant(3e-3);
    value.tValue = currentTree;
    EXPECT_EQ(CKTinstanceParamSet(circuit, b1, ASRC_CURRENT, &value, nullptr), ERR_OK);
    EXPECT_EQ(record(b1)->sourceType, ASRC_CURRENT_SOURCE);
    EXPECT_EQ(CKTinstanceParamGet(circuit, b1, ASRC_CURRENT, &value, nullptr), ERR_OK);
    EXPECT_EQ(value.tValue, currentTree);
    EXPECT_EQ(CKTinstanceParamGet(circuit, b1, ASRC_VOLTAGE, &value, nullptr), ERR_OK);
    EXPECT_EQ(value.tValue, nullptr);

    EXPECT_EQ(CKTinstanceParamSet(circuit, b1, ASRC_OUTPUT_VOLTAGE, &value, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(CKTinstanceParamGet(circuit, b1, 99, &value, nullptr), ERR_NO_PARAM);

    resistor("r1", "1", "0", 1000);
    resistor("r2", "2", "0", 1000);
    setUp();
    EXPECT_EQ(CKTinstanceParamGet(circuit, b1, ASRC_POS_NODE, &value, nullptr), ERR_OK);
    EXPECT_EQ(value.iValue, equation("1"));
    EXPECT_EQ(CKTinstanceParamGet(circuit, b1, ASRC_NEG_NODE, &value, nullptr), ERR_OK);
    EXPECT_EQ(value.iValue, equation("2"));

    // 3 mA from node 1 through the source to node 2, through 2k in all:
    // v(1) = -3, v(2) = 3, and "i" is the source's own current.
    ASSERT_EQ(solve(modeDcOp | initFloating), ERR_OK);
    EXPECT_NEAR(ask(b1, ASRC_OUTPUT_VOLTAGE), -6, 1e-12);
    EXPECT_DOUBLE_EQ(ask(b1, ASRC_OUTPUT_CURRENT), 3e-3);
}

TEST(AsrcDescriptor, NameTerminalsAndTable)
{
    EXPECT_STREQ(ASRCdescriptor.deviceName, "ASRC");
    EXPECT_STREQ(ASRCdescriptor.deviceDescription, "Arbitrary Source ");
    EXPECT_EQ(*ASRCdescriptor.terminalCount, 2);
    EXPECT_STREQ(ASRCdescriptor.terminalNames[0], "src+");
    EXPECT_STREQ(ASRCdescriptor.terminalNames[1], "src-");
    EXPECT_EQ(ASRCdescriptor.deviceFlags, DEV_VISIT_DEFAULT);
    EXPECT_EQ(ASRCdescriptor.modelParams, nullptr);
    ASSERT_EQ(*ASRCdescriptor.instanceParamCount, 6);
    // The settable expression rows come first, so a card's "v" and "i" set
    // the expression while a query by keyword finds the askable rows.
    EXPECT_EQ(ASRCdescriptor.instanceParams[0].dataType, PARM_IN | PARM_TREE);
    EXPECT_EQ(ASRCdescriptor.instanceParams[1].dataType, PARM_IN | PARM_TREE);
    EXPECT_EQ(ASRCdescriptor.instanceParams[2].paramId, ASRC_OUTPUT_CURRENT);
}

} // namespace
