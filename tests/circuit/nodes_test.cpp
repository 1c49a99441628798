// The node list: numbering, ground, internal unknowns, terminals, node
// parameters, removal, name lists and the last-voltages table.
#include "circuit/circuit.h"

#include "circuit/models.h"
#include "circuit/util/memory.h"
#include "support/recording_frontend.h"
#include "support/test_analysis.h"
#include "support/test_device.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds small node lists and checks the numbers, names and links the circuit gives them. A node's
// equation number ties the parts together: it is what terminals store, what lookups by number take
// and the index into the solution arrays. The tests add nodes by name or as unknowns derived from
// an instance name, then remove, bind or list them and watch nextEquation and the list's two ends.
// As with any circuit here, the simulator is installed before CKTinit and removed after CKTfree.
class NodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_simulator_install(17);
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
    }
    void TearDown() override
    {
        CKTfree(circuit);
        test_simulator_remove();
    }
    NodeRecord* addNode(const char* name)
    {
        NodeRecord* node = nullptr;
        EXPECT_EQ(CKTaddNode(circuit, &node, test_uid(name, UID_OTHER)), ERR_OK);
        return node;
    }
    CircuitRecord* circuit = nullptr;
};

TEST_F(NodesTest, FirstNodeGetsOneAndGroundZero)
{
    // One add to an empty circuit makes two records, the ground with number 0 and n1 with number
    // 1.
    NodeRecord* n1 = addNode("n1");
    EXPECT_EQ(n1->equation, 1);
    ASSERT_NE(circuit->nodeList, nullptr);
    EXPECT_EQ(circuit->nodeList->equation, 0);
    EXPECT_EQ(circuit->nodeList->kind, NODE_VOLTAGE);
    EXPECT_EQ(circuit->nodeList->name, nullptr) << "an unnamed ground is made first";
    EXPECT_EQ(addNode("n2")->equation, 2);
    EXPECT_EQ(circuit->nextEquation, 3);

    // The ground gets its name once; a second name is refused with the node.
    NodeRecord* ground = nullptr;
    // Kept for the checks below, which compare pointers: the ground holds this very name and not a
    // copy.
    char* zero = test_uid("0", UID_OTHER);
    EXPECT_EQ(CKTmakeGround(circuit, &ground, zero), ERR_OK);
    EXPECT_EQ(ground, circuit->nodeList);
    EXPECT_EQ(ground->name, zero);
    NodeRecord* again = nullptr;
    EXPECT_EQ(CKTmakeGround(circuit, &again, test_uid("gnd", UID_OTHER)), ERR_EXISTS);
    EXPECT_EQ(again, ground);
    EXPECT_EQ(ground->name, zero);

    NodeRecord* found = nullptr;
    EXPECT_EQ(CKTlookupNode(circuit, &found, test_uid("n2", UID_OTHER)), ERR_OK);
    EXPECT_EQ(found->equation, 2);
    EXPECT_EQ(CKTlookupNode(circuit, &found, test_uid("n7", UID_OTHER)), ERR_NOT_FOUND);
    EXPECT_STREQ(CKTnameOfNode(circuit, 1), "n1");
    // A number without a node gives a fixed text and not null, so the result can be printed as it
    // is.
    EXPECT_STREQ(CKTnameOfNode(circuit, 42), "UNKNOWN NODE");
}

TEST_F(NodesTest, RemovingTheNewestGivesItsNumberBack)
{
    addNode("n1");
    NodeRecord* internal = nullptr;
    char* base = test_uid("x1", UID_INSTANCE);
    // The name is built from the base, a # and the suffix. n1 holds 1, so this unknown gets 2 and
    // nextEquation becomes 3.
    ASSERT_EQ(CKTaddNodeUnknown(circuit, &internal, base, "int"), ERR_OK);
    EXPECT_EQ(internal->equation, 2);
    EXPECT_STREQ(internal->name, "x1#int");
    EXPECT_EQ(CKTremoveNode(circuit, internal), ERR_OK);
    EXPECT_EQ(circuit->nextEquation, 2);
    // The tail has to step back to n1 as well, or the next append would be linked to a removed
    // record.
    EXPECT_EQ(circuit->nodeListTail->equation, 1);
    NodeRecord* branch = nullptr;
    // Number 2 comes back with a different kind, so nothing of the removed voltage unknown may
    // cling to it.
    ASSERT_EQ(CKTaddBranchUnknown(circuit, &branch, base, "branch"), ERR_OK);
    EXPECT_EQ(branch->equation, 2) << "the new unknown takes the same number";
    EXPECT_EQ(branch->kind, NODE_CURRENT);
    EXPECT_EQ(CKTremoveNodeNum(circuit, 99), ERR_OK) << "no node with that number";
    // The result is ERR_OK although nothing is removed. The code doesn't tell the two outcomes
    // apart, so the list itself is checked next.
    EXPECT_EQ(CKTremoveNodeNum(circuit, 0), ERR_OK);
    EXPECT_EQ(circuit->nodeList->equation, 0) << "ground stays";
}

TEST_F(NodesTest, RemovingAnOlderUnknownNeverReusesANumberInUse)
{
    addNode("n1");
    NodeRecord* a = nullptr;
    NodeRecord* b = nullptr;
    char* base = test_uid("x1", UID_INSTANCE);
    ASSERT_EQ(CKTaddNodeUnknown(circuit, &a, base, "a"), ERR_OK);
    ASSERT_EQ(CKTaddNodeUnknown(circuit, &b, base, "b"), ERR_OK);
    // a has 2 and b has 3. Taking out a leaves a gap at 2, and nextEquation must stay at 4:
    // counting it down to 3 would give c the number of b.
    ASSERT_EQ(CKTremoveNode(circuit, a), ERR_OK);
    NodeRecord* c = nullptr;
    ASSERT_EQ(CKTaddNodeUnknown(circuit, &c, base, "c"), ERR_OK);
    EXPECT_EQ(b->equation, 3);
    EXPECT_EQ(c->equation, 4) << "3 is still held by x1#b";
    // Numbers may have gaps, so code that walks them must expect null for some.
    EXPECT_EQ(CKTnodeOfNumber(circuit, 2), nullptr);
    EXPECT_EQ(CKTnodeOfNumber(circuit, 3), b);
}

TEST_F(NodesTest, AnUnknownWhoseNameExistsIsNotAppendedTwice)
{
    NodeRecord* first = nullptr;
    char* base = test_uid("q1", UID_INSTANCE);
    ASSERT_EQ(CKTaddNodeUnknown(circuit, &first, base, "collector"), ERR_OK);
    // Saved after the first add, to show that the refused one uses up no number.
    int next = circuit->nextEquation;
    NodeRecord* second = nullptr;
    EXPECT_EQ(CKTaddNodeUnknown(circuit, &second, base, "collector"), ERR_EXISTS);
    EXPECT_EQ(second, first);
    EXPECT_EQ(circuit->nextEquation, next);
    EXPECT_EQ(circuit->unknownCount, 1);
}

TEST_F(NodesTest, TerminalsAreBoundWithinTheKindsCount)
{
    ModelHeader* model = nullptr;
    ASSERT_EQ(CKTaddModel(circuit, 17, &model, test_uid("m", UID_MODEL)), ERR_OK);
    InstanceHeader* instance = nullptr;
    ASSERT_EQ(CKTaddInstance(circuit, model, &instance, test_uid("x1", UID_INSTANCE)), ERR_OK);
    NodeRecord* n1 = addNode("n1");
    NodeRecord* n2 = addNode("n2");
    // Bound to n2 first, so that the second call has something to replace.
    EXPECT_EQ(CKTconnectTerminal(circuit, instance, 1, n2), ERR_OK);
    EXPECT_EQ(CKTconnectTerminal(circuit, instance, 1, n1), ERR_OK) << "a bound terminal is rebound";
    // Terminals count from 1 and the array from 0, and an entry holds the node's equation number:
    // terminal 1 is entry 0 and holds the 1 of n1.
    EXPECT_EQ(instance->terminalNodes[0], 1);
    // 3 is the first number past this kind's two terminals and 0 the first below them. Either
    // would reach an entry that is not a terminal of the device.
    for (int bad : { 0, 3, 8, -1 })
        EXPECT_EQ(CKTconnectTerminal(circuit, instance, bad, n1), ERR_NO_TERMINAL) << bad;

    NodeRecord* node = nullptr;
    char* name = nullptr;
    EXPECT_EQ(CKTterminalNode(circuit, instance, 1, &node, &name), ERR_OK);
    EXPECT_EQ(node, n1);
    EXPECT_STREQ(name, "n1");
    EXPECT_EQ(CKTterminalNode(circuit, instance, 3, &node, &name), ERR_NO_TERMINAL);
    // No node has number 9. Terminal 2 does exist, so the failure is ERR_NOT_FOUND for the node
    // and not ERR_NO_TERMINAL.
    instance->terminalNodes[1] = 9;
    EXPECT_EQ(CKTterminalNode(circuit, instance, 2, &node, &name), ERR_NOT_FOUND);
}

TEST_F(NodesTest, NodeParametersMarkWhatWasGiven)
{
    NodeRecord* n1 = addNode("n1");
    ParamValue value {};
    value.rValue = 1.5;
    EXPECT_EQ(CKTnodeParamSet(circuit, n1, NODE_PARAM_NODESET, &value), ERR_OK);
    EXPECT_EQ(n1->given, NODE_NODESET_GIVEN);
    value.rValue = -2;
    EXPECT_EQ(CKTnodeParamSet(circuit, n1, NODE_PARAM_IC, &value), ERR_OK);
    // The marks are separate bits, and giving the second parameter must keep the first one's.
    EXPECT_EQ(n1->given, NODE_NODESET_GIVEN | NODE_IC_GIVEN);
    ParamValue asked {};
    // Reading 1.5 after -2 was set through the same variable shows that the node keeps the two
    // values apart.
    EXPECT_EQ(CKTnodeParamGet(circuit, n1, NODE_PARAM_NODESET, &asked), ERR_OK);
    EXPECT_DOUBLE_EQ(asked.rValue, 1.5);
    EXPECT_EQ(CKTnodeParamGet(circuit, n1, NODE_PARAM_IC, &asked), ERR_OK);
    EXPECT_DOUBLE_EQ(asked.rValue, -2);
    EXPECT_EQ(CKTnodeParamGet(circuit, n1, NODE_PARAM_TYPE, &asked), ERR_OK);
    EXPECT_EQ(asked.iValue, NODE_VOLTAGE);
    EXPECT_EQ(CKTnodeParamSet(circuit, n1, 4, &value), ERR_NO_PARAM);
    EXPECT_EQ(CKTnodeParamGet(circuit, nullptr, 1, &asked), ERR_NO_PARAM);
}

// Without unknowns (event-driven nodes alone) the list is empty, not a
// failure: the analyses run an empty analog system.
TEST_F(NodesTest, NameListListsTheUnknownsAndMayBeEmpty)
{
    int count = -1;
    // Just a pointer that is not null and is never followed. With count at -1 it shows that the
    // call writes both results itself, even for an empty list.
    char** names = reinterpret_cast<char**>(&count);
    EXPECT_EQ(CKTnodeNameList(circuit, &count, &names), ERR_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(names, nullptr);
    addNode("n1");
    addNode("n2");
    ASSERT_EQ(CKTnodeNameList(circuit, &count, &names), ERR_OK);
    ASSERT_EQ(count, 2);
    // The ground is left out, so entry 0 belongs to equation 1.
    EXPECT_STREQ(names[0], "n1");
    EXPECT_STREQ(names[1], "n2");
    // The caller owns the array and releases it, but not the strings in it.
    mem_release(names);
}

TEST_F(NodesTest, LastVoltagesTableMarksUnsettledValues)
{
    addNode("n1");
    addNode("n2");
    NodeRecord* node = nullptr;
    ASSERT_EQ(CKTaddNodeUnknown(circuit, &node, test_uid("q1", UID_INSTANCE), "int"), ERR_OK);
    ASSERT_EQ(CKTaddBranchUnknown(circuit, &node, test_uid("v1", UID_INSTANCE), "branch"), ERR_OK);
    // Indexed by equation number: 0 is the ground, 1 and 2 are n1 and n2, 3 is q1#int and 4 is
    // v1#branch.
    double rhs[5] = { 0, 1.0, 2.0, 3.0, 1e-3 };
    double rhsOld[5] = { 0, 1.0, 2.5, 3.0, 2e-3 };
    // The circuit just borrows these local arrays for the one call.
    circuit->rhs = rhs;
    circuit->rhsOld = rhsOld;
    circuit->solutionSize = 5;
    testing::internal::CaptureStdout();
    CKTprintLastVoltages(circuit);
    std::string out = testing::internal::GetCapturedStdout();
    // Detached before TearDown, as the arrays are gone by the time CKTfree runs.
    circuit->rhs = nullptr;
    circuit->rhsOld = nullptr;

    char line[200];
    std::string expected = "\nLast Node Voltages\n------------------\n\n";
    std::snprintf(line, sizeof line, "%-30s %20s %20s\n", "Node", "Last Voltage", "Previous Iter");
    expected += line;
    std::snprintf(line, sizeof line, "%-30s %20s %20s\n", "----", "------------", "-------------");
    expected += line;
    // n1 agrees; n2 differs by 0.5 V; q1#int is internal and not listed;
    // v1#branch differs by 1 mA, far above reltol * 2 mA + abstol.
    std::snprintf(line, sizeof line, "%-30s %20g %20g\n", "n1", 1.0, 1.0);
    expected += line;
    // The first figure comes from rhsOld and the second from rhs, hence 2.5 before 2.0.
    std::snprintf(line, sizeof line, "%-30s %20g %20g *\n", "n2", 2.5, 2.0);
    expected += line;
    std::snprintf(line, sizeof line, "%-30s %20g %20g *\n", "v1#branch", 2e-3, 1e-3);
    expected += line;
    expected += "\n";
    // Compares the whole output, so a stray row for q1#int would fail as surely as a missing star.
    EXPECT_EQ(out, expected);
}

} // namespace
