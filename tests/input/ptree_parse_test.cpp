// The grammar, the tokens and the binding of variables of source
// expressions: precedence and grouping by value, tree shapes, the
// variables that v() and i() make, and every way an expression is refused.
#include "ptree_bench.h"

#include "circuit/param.h"
#include "circuit/util/errors.h"
#include "input/inp_limits.h"
#include "support/program_runner.h"

#include <string>

namespace {

struct ValueCase {
    const char* text;
    double expected;
};

class PtreeValue : public PtreeBench, public ::testing::WithParamInterface<ValueCase> { };

TEST_P(PtreeValue, ParsesToTheValue)
{
    const ValueCase& c = GetParam();
    // Without gmin, so that divisions are exact.
    EXPECT_DOUBLE_EQ(evaluate(c.text, {}, nullptr, 0), c.expected) << c.text;
}

// Expected values worked by hand from the precedence table.
INSTANTIATE_TEST_SUITE_P(Precedence, PtreeValue,
    ::testing::Values(ValueCase { "-2^2", 4 }, // unary minus binds tighter than ^
        ValueCase { "2^3^2", 64 }, // ^ groups left: (2^3)^2
        ValueCase { "2^-3^2", 0.015625 }, // (2^(-3))^2
        ValueCase { "2 ** 3", 8 }, // ** is ^
        ValueCase { "1 - 2 - 3", -4 }, // left to right
        ValueCase { "8/2/2", 2 }, // left to right
        ValueCase { "2+3*4", 14 }, // * before +
        ValueCase { "(2+3)*4", 20 }, // parentheses
        ValueCase { "-2 * -3", 6 }, // unary minus after an operator
        ValueCase { "1 + 2 > 2", 1 }, // + before >
        ValueCase { "2 == 1 < 3", 0 }, // < before ==: 2 == 1
        ValueCase { "1 || 0 && 0", 1 }, // && before ||
        ValueCase { "2 && 3", 1 }, // both non-zero
        ValueCase { "2 && 0", 0 }, ValueCase { "0 || 0", 0 }, ValueCase { "0 || -5", 1 }, ValueCase { "!0", 1 },
        ValueCase { "!3", 0 }, ValueCase { "3 != 3", 0 }, ValueCase { "3 <> 4", 1 }, // <> is !=
        ValueCase { "3 <= 3", 1 }, ValueCase { "3 >= 4", 0 },
        ValueCase { "0 ? 2 : 1 ? 3 : 4", 3 }, // ?: nests to the right
        ValueCase { "0 ? 2 : 0 ? 3 : 4", 4 }, ValueCase { "1 ? 0 ? 5 : 6 : 7", 6 }, // a ? (b ? c : d) : e
        ValueCase { "1 + 1 ? 2 : 3", 2 }, // the condition takes the whole sum
        ValueCase { "0 ? 2 : 3 + 4", 7 }, // the else-branch too
        ValueCase { "1k + 1", 1001 }, // numbers carry scale letters
        ValueCase { "2.5e-1*4", 1 }, // an exponent's sign stays in the number
        ValueCase { "pi", 3.141592653589793 }, ValueCase { "E", 2.718281828459045 }, // names compare in lower case
        ValueCase { "max(1, min(5, 3)) + pow(2, 2)", 7 }));

TEST_F(PtreeBench, ComparisonsAndLogicBuildTheirFunctionCalls)
{
    struct {
        const char* text;
        const char* shape;
    } cases[] = {
        { "v(1) > 0.5", "gt0((x0-0.5))" },
        { "v(1) == 2", "eq0((x0-2))" },
        { "v(1) <= 2", "le0((x0-2))" },
        { "!v(1)", "eq0(x0)" },
        { "v(1) || 2", "ne0((ne0(x0)+ne0(2)))" },
        { "v(1) && 2", "eq0((eq0(x0)+eq0(2)))" },
        { "v(1) ? 2 : 3", "(x0?2:3)" },
        { "-v(1)", "-(x0)" },
        { "pow(v(1), 2)", "pow(x0,2)" },
    };
    for (const auto& c : cases) {
        ParseTree* tree = parse(c.text);
        ASSERT_NE(tree, nullptr) << c.text << ": " << messages;
        EXPECT_EQ(shape(tree->root), c.shape) << c.text;
        EXPECT_EQ(messages, "") << c.text;
        EXPECT_EQ(rest, "") << c.text;
    }
}

TEST_F(PtreeBench, AttachedComparisonSignsBelongToTheName)
{
    // a>b is one bare name and rejects the expression without a message;
    // with blanks it is a comparison of two bare names, rejected the same.
    EXPECT_EQ(parse("a>b"), nullptr);
    EXPECT_EQ(messages, "");
    EXPECT_EQ(parse("v(1)>0.5")->root->kind, PT_FUNCTION);
}

TEST_F(PtreeBench, VoltagesBindNodesAndNumberThemInOrderOfMeeting)
{
    ParseTree* tree = parse("V(1) + v(1) * v(b)");
    ASSERT_NE(tree, nullptr) << messages;
    ASSERT_EQ(tree->variableCount, 2);
    EXPECT_EQ(tree->variableKinds[0], PARM_NODE);
    EXPECT_EQ(tree->variables[0].nValue, nodeNamed("1"));
    EXPECT_EQ(tree->variables[1].nValue, nodeNamed("b"));
    EXPECT_EQ(shape(tree->root), "(x0+(x0*x1))");

    // v(a, c) is v(a) - v(c), the second node registered first.
    tree = parse("v(a, c)");
    ASSERT_NE(tree, nullptr) << messages;
    ASSERT_EQ(tree->variableCount, 2);
    EXPECT_EQ(tree->variables[0].nValue, nodeNamed("c"));
    EXPECT_EQ(tree->variables[1].nValue, nodeNamed("a"));
    EXPECT_EQ(shape(tree->root), "(x1-x0)");

    // A constant names the node of its integer part.
    tree = parse("v(2.7)");
    ASSERT_NE(tree, nullptr) << messages;
    EXPECT_EQ(tree->variables[0].nValue, nodeNamed("2"));
}

TEST_F(PtreeBench, NewNodesAreMadeInTheCircuitWithoutAnError)
{
    NodeRecord* node = nullptr;
    EXPECT_NE(CKTlookupNode(circuit, &node, const_cast<char*>("newnode")), ERR_OK);
    ParseTree* tree = parse("v(newnode) * 2");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(messages, "");
    ASSERT_EQ(CKTlookupNode(circuit, &node, const_cast<char*>("newnode")), ERR_OK);
    EXPECT_EQ(tree->variables[0].nValue, node);
    EXPECT_GT(node->equation, 0);
}

TEST_F(PtreeBench, CurrentsInternTheirInstanceNames)
{
    ParseTree* tree = parse("i(vx) * 2 + v(1) + I(vx)");
    ASSERT_NE(tree, nullptr) << messages;
    ASSERT_EQ(tree->variableCount, 2);
    EXPECT_EQ(tree->variableKinds[0], PARM_INSTANCE);
    EXPECT_EQ(tree->variableKinds[1], PARM_NODE);
    char* copy = txt_clone("vx");
    char* stored = copy;
    ASSERT_EQ(inp_name_find(&stored, table), ERR_OK);
    mem_release(copy);
    EXPECT_EQ(tree->variables[0].uValue, stored);
    EXPECT_EQ(shape(tree->root), "(((x0*2)+x1)+x0)");
}

TEST_F(PtreeBench, KeywordsReadTheCircuit)
{
    ParseTree* tree = parse("time + TEMPER + hertz");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(shape(tree->root), "((time+temper)+hertz)");
    EXPECT_EQ(tree->root->right->data, circuit);
    // An expression without voltages or currents has no variables and no
    // derivative trees.
    EXPECT_EQ(tree->variableCount, 0);
    EXPECT_EQ(tree->derivatives, nullptr);
}

TEST_F(PtreeBench, PwlKeepsItsLiteralPointsOnTheCall)
{
    ParseTree* tree = parse("pwl(v(1), 0, -1, 1, 1)");
    ASSERT_NE(tree, nullptr) << messages;
    const ParseNode* call = tree->root;
    EXPECT_EQ(shape(call), "pwl(x0)");
    auto* points = static_cast<const PwlPoints*>(call->data);
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->count, 4);
    EXPECT_EQ(points->values[0], 0);
    EXPECT_EQ(points->values[1], -1); // the negated constant is accepted
    EXPECT_EQ(points->values[2], 1);
    EXPECT_EQ(points->values[3], 1);
}

struct RefusedCase {
    const char* text;
    const char* messages;
};

class PtreeRefused : public PtreeBench, public ::testing::WithParamInterface<RefusedCase> { };

TEST_P(PtreeRefused, GivesNoTreeAndItsMessages)
{
    const RefusedCase& c = GetParam();
    EXPECT_EQ(parse(c.text), nullptr) << c.text;
    EXPECT_EQ(messages, c.messages) << c.text;
}

const char* const syntaxError = "PTerror: syntax error\n";

INSTANTIATE_TEST_SUITE_P(Errors, PtreeRefused,
    ::testing::Values(RefusedCase { "sin()", syntaxError }, // a call needs an argument
        RefusedCase { "a , b", syntaxError }, // a comma outside a call
        RefusedCase { "", syntaxError }, RefusedCase { "1 +", syntaxError }, RefusedCase { "(1", syntaxError },
        RefusedCase { "1)", syntaxError }, RefusedCase { "1 ? 2", syntaxError }, RefusedCase { "1 : 2", syntaxError },
        RefusedCase { "(1 ? 2) : 3", syntaxError }, RefusedCase { "1 ? 2 : 3 : 4", syntaxError },
        RefusedCase { "1 = 2", syntaxError }, // "=", "&", "|" alone
        RefusedCase { "1 & 2", syntaxError }, RefusedCase { "1 | 2", syntaxError },
        RefusedCase { "+1", syntaxError }, // no unary plus
        RefusedCase { "abc+1", "" }, // a bare unknown name
        RefusedCase { "foo(v(1))", "Error: no such function 'foo'\n" },
        RefusedCase { "FOO(1)", "Error: no such function 'foo'\n" },
        RefusedCase { "v(1+2)", "Error: badly formed node voltage\n" },
        RefusedCase { "i(-vx)", "Error: badly formed branch current\n" },
        RefusedCase { "ternary_fcn(1, 2)", "Error: bogus ternary_fcn form\n" },
        RefusedCase { "sin(1, 2)", "Error: wrong number of arguments for 'sin'\n" },
        RefusedCase { "pow(2)", "Error: wrong number of arguments for 'pow'\n" },
        RefusedCase { "min(1, 2, 3)", "Error: wrong number of arguments for 'min'\n" },
        RefusedCase { "pwl(v(1))", "Error: PWL(expr, points...) needs an even and >=2 number of constant args\n" },
        RefusedCase {
            "pwl(v(1), 0, 0, 1)", "Error: PWL(expr, points...) needs an even and >=2 number of constant args\n" },
        RefusedCase {
            "pwl(v(1), 0, 0, 0, 1)", "Error: PWL(expr, points...) the abscissa of points must be ascending\n" },
        RefusedCase { "pwl(v(1), 0, v(2), 1, 1)",
            "PWL-ERROR: prepare_PTF_PWL, not a constant\n   type = 8\n"
            "Error: PWL(expr, points...) only *literal* points are supported\n" }));

TEST_F(PtreeBench, NamesLongerThanTheLimitAreRefused)
{
    std::string name(PT_NAME_LIMIT, 'n');
    EXPECT_NE(parse("v(" + name + ")"), nullptr) << messages;
    EXPECT_EQ(parse("v(" + name + "n)"), nullptr);
    EXPECT_EQ(messages, syntaxError);
}

TEST_F(PtreeBench, NestingBeyondTheStackLimitStops)
{
    const int depth = PT_STACK_LIMIT + 10;
    std::string text = std::string(depth, '(') + "1" + std::string(depth, ')');
    EXPECT_EQ(parse(text), nullptr);
    EXPECT_EQ(messages, "PTerror: memory exhausted\n");

    const int fits = PT_STACK_LIMIT / 4;
    text = std::string(fits, '(') + "v(1)" + std::string(fits, ')');
    ParseTree* tree = parse(text);
    ASSERT_NE(tree, nullptr) << messages;
    EXPECT_DOUBLE_EQ(value(tree, { 2.5 }), 2.5);
}

// A tree deeper than INP_TREE_DEPTH_LIMIT is refused before any walk
// recurses over it, and so is a derivative deeper than that; the card
// gets "expression too deeply nested" (the pending error text). A chain
// of n terms is n deep: "v(1)" alone is 1, each "+ v(1)" one more.
TEST_F(PtreeBench, TreesBeyondTheDepthLimitAreRefused)
{
    auto chain = [](int terms, const char* term, const char* op) {
        std::string text = term;
        for (int i = 1; i < terms; i++)
            text.append(op).append(term);
        return text;
    };
    auto refused = [this](const std::string& text) {
        set_pending_error(nullptr, nullptr);
        if (parse(text))
            return std::string("(parsed)");
        char* reason = inp_error_text(ERR_BAD_VALUE);
        std::string result = reason ? reason : "";
        mem_release(reason);
        return result;
    };
    // At the limit: the sum of INP_TREE_DEPTH_LIMIT terms v(1) at 0.5 is
    // half the count of terms, its derivative the count.
    ParseTree* atLimit = parse(chain(INP_TREE_DEPTH_LIMIT, "v(1)", "+"));
    ASSERT_NE(atLimit, nullptr) << messages;
    const double terms = INP_TREE_DEPTH_LIMIT;
    EXPECT_DOUBLE_EQ(value(atLimit, { 0.5 }), 0.5 * terms);
    EXPECT_DOUBLE_EQ(derivatives[0], terms);
    const std::string tooDeep = std::string(INP_TOO_DEEP_TEXT) + "\n";
    EXPECT_EQ(refused(chain(INP_TREE_DEPTH_LIMIT + 1, "v(1)", "+")), tooDeep);
    // The case that overflowed the stack: 105,000 terms (a 1 MB card).
    EXPECT_EQ(refused(chain(105000, "v(1)*2", "+")), tooDeep);
    // A root within the limit whose derivative is deeper: the quotient
    // rule makes d(a/b) deeper than a/b.
    EXPECT_EQ(refused(chain(INP_TREE_DEPTH_LIMIT / 2 + 2, "v(1)", "/")), tooDeep);
    // Nested calls count their levels as well.
    std::string nested;
    for (int i = 0; i <= INP_TREE_DEPTH_LIMIT; i++)
        nested += "abs(";
    nested += "v(1)" + std::string(INP_TREE_DEPTH_LIMIT + 1, ')');
    EXPECT_EQ(refused(nested), tooDeep);
}

// Through the program: a B card of 105,000 terms (the one that overflowed
// the stack in its derivative), and a .param and a brace nested 100,000
// deep, are card errors that name their reason, and the run ends with 1.
TEST(PtreeProgram, DeepExpressionsAreCardErrors)
{
    std::string sum = "v(2)*2";
    for (int i = 1; i < 105000; i++)
        sum += "+v(2)*2";
    const std::string deep = std::string(100000, '(') + "1k" + std::string(100000, ')');
    const struct {
        const char* what;
        std::string deck;
    } decks[] = {
        { "B source", "long b\nb1 1 0 v=" + sum + "\nv2 2 0 1\nr1 1 0 1k\n.op\n.end\n" },
        { ".param", "deep param\n.param p=" + deep + "\nr1 1 0 {p}\nv1 1 0 1\n.op\n.end\n" },
        { "brace", "deep brace\nr1 1 0 {" + deep + "}\nv1 1 0 1\n.op\n.end\n" },
    };
    for (const auto& d : decks) {
        TempDir dir;
        const std::string path = dir.write("deep.cir", d.deck);
        ProgramResult run
            = run_program(ZARNELL_C_PATH, { "-b", path }, "", { { "HOME", dir.sub("home") } }, dir.path());
        EXPECT_NE((run.out + run.err).find("expression too deeply nested\n"), std::string::npos) << d.what;
        EXPECT_EQ(run.status, 1) << d.what;
    }
}

} // namespace
