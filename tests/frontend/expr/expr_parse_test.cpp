// Parsing expressions: the lexer's tokens, precedence and associativity,
// the chain of top-level trees and their source names, the special call
// forms, syntax errors and the stack limit, and the validity check.
#include "expr_fixture.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The shape of a tree: leaves by vector name, calls as name{arg},
// operators fully bracketed.
std::string shape(const expr_node* n)
{
    if (!n)
        return "<null>";
    if (n->en_value)
        return n->en_value->vr_name;
    if (n->en_function)
        return std::string(n->en_function->ef_name) + "{" + shape(n->en_left) + "}";
    const expr_operator* op = n->en_operator;
    if (op->eo_arity == 1)
        return std::string(op->eo_symbol) + "(" + shape(n->en_left) + ")";
    if (op->eo_number == EXPR_OP_INDEX)
        return "(" + shape(n->en_left) + "[" + shape(n->en_right) + "])";
    if (op->eo_number == EXPR_OP_RANGE)
        return "(" + shape(n->en_left) + "[[" + shape(n->en_right) + "]])";
    if (op->eo_number == EXPR_OP_TERNARY)
        return "(" + shape(n->en_left) + "?" + shape(n->en_right->en_left) + ":" + shape(n->en_right->en_right)
            + ")";
    return "(" + shape(n->en_left) + op->eo_symbol + shape(n->en_right) + ")";
}

struct Parsed {
    int status = -1;
    std::vector<std::string> shapes;
    std::vector<std::string> names;
    std::string stderrText;
};

Parsed parse(const std::string& text)
{
    Parsed p;
    const char* cursor = text.c_str();
    expr_node* chain = nullptr;
    testing::internal::CaptureStderr();
    p.status = PPparse_expr(&cursor, &chain);
    p.stderrText = testing::internal::GetCapturedStderr();
    for (const expr_node* t = chain; t; t = t->en_next) {
        p.shapes.push_back(shape(t));
        p.names.push_back(t->en_name ? t->en_name : "<none>");
    }
    expr_node_free(chain);
    return p;
}

class ExprParse : public ExprTest {};

struct PrecedenceCase {
    const char* text;
    const char* shape;
};

// Unknown names are placeholders, so the leaves keep the typed names.
const PrecedenceCase PRECEDENCE_CASES[] = {
    { "a - b - c", "((a-b)-c)" },                 // + - are left-associative
    { "a ^ b ^ c", "(a^(b^c))" },                 // ^ is right-associative
    { "a + b * c ^ d", "(a+(b*(c^d)))" },
    { "-a ^ b", "(-(a)^b)" },                     // prefix minus binds tighter than ^
    { "-x[2]", "-((x[2]))" },                     // ... and looser than an index
    { "~a + b", "~((a+b))" },                     // prefix ~ is looser than +
    { "~a = b", "(~(a)=b)" },                     // ... and tighter than =
    { "a, b + c", "(a,(b+c))" },                  // , is looser than arithmetic
    { "a = b, c", "(a=(b,c))" },                  // ... and tighter than comparisons
    { "a, b, c", "(a,(b,c))" },                   // , is right-associative
    { "a, b ? c : d", "((a,b)?c:d)" },            // everything binds tighter than ?:
    { "a ? b : c ? d : e", "(a?b:(c?d:e))" },     // ?: is right-associative
    { "a ? b ? c : d : e", "(a?(b?c:d):e)" },
    { "a | b & c = d", "(a|(b&(c=d)))" },
    { "a < > b", "(a<>b)" },
    { "a >< b", "(a<>b)" },
    { "a >= b <= c", "((a>=b)<=c)" },
    { "x gt 1 and y le 2", "((x>1)&(y<=2))" },
    { "not a or b", "(~(a)|b)" },
    { "x[1][2]", "((x[1])[2])" },
    { "x[[1, 2]]", "(x[[(1,2)]])" },
};

TEST_F(ExprParse, PrecedenceAndAssociativity)
{
    for (const PrecedenceCase& c : PRECEDENCE_CASES) {
        Parsed p = parse(c.text);
        ASSERT_EQ(p.status, 0) << c.text << ": " << p.stderrText;
        ASSERT_EQ(p.shapes.size(), 1u) << c.text;
        EXPECT_EQ(p.shapes[0], c.shape) << c.text;
    }
}

TEST_F(ExprParse, TopLevelTreesAndTheirSourceNames)
{
    Parsed three = parse("a b c");
    EXPECT_EQ(three.shapes, (std::vector<std::string> { "a", "b", "c" }));
    Parsed subtraction = parse("a -b");
    EXPECT_EQ(subtraction.shapes, (std::vector<std::string> { "(a-b)" }));
    EXPECT_EQ(subtraction.names, (std::vector<std::string> { "a -b" }));
    // Names are the source text between the first and last token, blanks
    // inside kept; a quoted string keeps its quotes.
    // (A name followed by "(" is a call, so the parenthesis comes first.)
    Parsed named = parse("  v(out) * 2   (1) \"x y\"  ~a");
    ASSERT_EQ(named.names, (std::vector<std::string> { "v(out) * 2", "(1)", "\"x y\"", "~a" }));
    EXPECT_EQ(named.shapes[2], "x y");
    // In 2.5 * x the constant leaf is named 2, the tree 2.5 * x.
    Parsed constant = parse("2.5 * x");
    EXPECT_EQ(constant.shapes[0], "(2*x)");
    EXPECT_EQ(constant.names[0], "2.5 * x");
    // The later trees are held by the one before them.
    const char* text = "a b";
    const char* cursor = text;
    expr_node* chain = nullptr;
    ASSERT_EQ(PPparse_expr(&cursor, &chain), 0);
    EXPECT_EQ(chain->en_uses, 0);
    EXPECT_EQ(chain->en_next->en_uses, 1);
    expr_node_free(chain);
}

TEST_F(ExprParse, EmptyTextAndMissingWordList)
{
    Parsed blank = parse("   \t ");
    EXPECT_EQ(blank.status, 0);
    EXPECT_TRUE(blank.shapes.empty());
    EXPECT_EQ(ft_parse_wordlist(nullptr, 0), nullptr);
    EXPECT_EQ(errors(), "Warning: NULL arithmetic expression\n");
}

TEST_F(ExprParse, SyntaxErrorsAreReportedOnceWithResultOne)
{
    const char* bad[] = {
        "x>0?1:2",   // 2:3 and 0?1:2 lex as names
        "x[y[1]]",   // ]] is one token
        "a < = b",
        "f()",       // a call needs an argument
        "(a",
        "a)",
        "1 +",
        "a ? b",
        "(a b)",
        ": a",
        "x[1",
    };
    for (const char* text : bad) {
        Parsed p = parse(text);
        EXPECT_EQ(p.status, 1) << text;
        EXPECT_EQ(p.stderrText, "PPerror: syntax error\n") << text;
        EXPECT_TRUE(p.shapes.empty()) << text;
    }
    EXPECT_EQ(parse("x>0 ? 1 : 2").shapes, (std::vector<std::string> { "((x>0)?1:2)" }));
    EXPECT_EQ(parse("x[y[1] ]").shapes, (std::vector<std::string> { "(x[(y[1])])" }));
}

TEST_F(ExprParse, DeepNestingStopsAtTheStackLimit)
{
    std::string deep(20000, '(');
    deep += "1";
    Parsed p = parse(deep);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.stderrText, "PPerror: memory exhausted\n");
    // Well inside the limit nesting is fine.
    std::string fine = std::string(3000, '(') + "1" + std::string(3000, ')');
    EXPECT_EQ(parse(fine).status, 0);
    std::string negations = std::string(3000, '-') + "1";
    EXPECT_EQ(eval(negations).re, (std::vector<double> { 1.0 }));
}

TEST_F(ExprParse, LexerTokens)
{
    struct Case {
        const char* text;
        std::vector<int> tokens;
    } cases[] = {
        { "@dev[param]", { TOK_STR } },
        { "x[2]", { TOK_STR, '[', TOK_NUM, ']' } },
        { "gtx gt", { TOK_STR, '>' } },
        { "2:3", { TOK_STR } },
        { "a?b", { TOK_STR } },
        { "1e-3k", { TOK_NUM } },
        { "<= >= <> > = < [[ ]]", { TOK_LE, TOK_GE, TOK_NE, '>', '=', '<', TOK_LRANGE, TOK_RRANGE } },
        { "Gt eq ne", { TOK_STR, '=', TOK_NE } },  // word operators are lower case only
        { "\"unclosed", { TOK_STR } },
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        const char* cursor = c.text;
        for (;;) {
            expr_token_value value {};
            expr_location where {};
            int token = lexer(&value, &where, &cursor);
            mem_release(value.str);
            if (token == TOK_END)
                break;
            got.push_back(token);
        }
        EXPECT_EQ(got, c.tokens) << c.text;
    }
    // A number token carries its value with the scale suffix applied, and
    // its location spans its characters.
    const char* text = "  2.5k+";
    const char* cursor = text;
    expr_token_value value {};
    expr_location where {};
    EXPECT_EQ(lexer(&value, &where, &cursor), TOK_NUM);
    EXPECT_DOUBLE_EQ(value.num, 2500.0);
    EXPECT_EQ(where.start, text + 2);
    EXPECT_EQ(where.stop, text + 6);
}

TEST_F(ExprParse, SpecialCallForms)
{
    plot_record* plot = add_plot("Transient Analysis");
    add_vector(plot, "time", { 0, 1 }, SV_TIME);
    add_vector(plot, "v(out)", { 1, 2 });
    add_vector(plot, "foo(bar)", { 5, 6 });
    add_vector(plot, "vsrc#branch", { 7, 8 }, SV_CURRENT);
    // v(name) and I(name) are one leaf, found as the vector they name.
    EXPECT_EQ(parse("V(out)").shapes, (std::vector<std::string> { "v(out)" }));
    EXPECT_EQ(parse("I(vsrc)").shapes, (std::vector<std::string> { "vsrc#branch" }));
    // Built-in names are matched in lower case.
    EXPECT_EQ(parse("Sin(v(out))").shapes, (std::vector<std::string> { "sin{v(out)}" }));
    // v(a, b) is v(a) - v(b), each a call of the v row.
    EXPECT_EQ(parse("v(1, 2)").shapes, (std::vector<std::string> { "(v{1}-v{2})" }));
    // An unknown function of a leaf is a vector of that name when one exists.
    EXPECT_EQ(parse("foo(bar)").shapes, (std::vector<std::string> { "foo(bar)" }));
    errors();
    Parsed unknown = parse("foo(baz)");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.stderrText, "");  // not a syntax error
    EXPECT_EQ(errors(), "Error: no such function as foo.\n");
    EXPECT_EQ(parse("foo(1+2)").status, 1);
    EXPECT_EQ(errors(), "Error: no function as foo with that arity.\n");
    // minus and not serve the prefix operators only.
    EXPECT_EQ(parse("minus(1)").status, 1);
    EXPECT_EQ(errors(), "Error: no such function as minus.\n");
    // An empty quoted name called on a leaf is an unknown function, read
    // within its text.
    EXPECT_EQ(parse("\"\"(out)").status, 1);
    EXPECT_EQ(errors(), "Error: no such function as .\n");
}

TEST_F(ExprParse, FunctionTableRows)
{
    int rows = 0;
    while (expr_functions[rows].ef_name)
        rows++;
    EXPECT_EQ(rows, EXPR_FUNCTION_ROWS);
    EXPECT_STREQ(expr_function_minus->ef_name, "minus");
    EXPECT_STREQ(expr_function_not->ef_name, "not");
    // Every callable row but v has a routine.
    for (int i = 0; i < rows; i++) {
        if (std::string(expr_functions[i].ef_name) != "v") {
            EXPECT_NE(expr_functions[i].ef_handler, nullptr) << expr_functions[i].ef_name;
        }
    }
}

TEST_F(ExprParse, ConstantLeafNames)
{
    struct Case {
        const char* text;
        const char* leaf;
    } cases[] = { { "2.5", "2" }, { "0.001", "0" }, { "3e9", "3E+09" }, { "12", "12" } };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text).shapes, (std::vector<std::string> { c.leaf })) << c.text;
}

TEST_F(ExprParse, CheckvalidReportsLeavesThatNameNothing)
{
    plot_record* plot = add_plot("Transient Analysis");
    add_vector(plot, "time", { 0, 1 }, SV_TIME);
    struct Case {
        const char* text;
        int valid;
        const char* message;
    } cases[] = {
        { "time * 2 + list", 1, "" },
        { "time + nothing", 0, "Error(parse--checkvalid): nothing: no such vector.\n" },
        { "mag(nothing)", 0, "Error(parse--checkvalid): nothing: no such vector.\n" },
        { "time nothing", 0, "Error(parse--checkvalid): nothing: no such vector.\n" },
    };
    for (const Case& c : cases) {
        WordListNode word { const_cast<char*>(c.text), nullptr, nullptr };
        expr_node* chain = ft_parse_wordlist(&word, 0);
        ASSERT_NE(chain, nullptr) << c.text;
        EXPECT_EQ(checkvalid(chain), c.valid) << c.text;
        EXPECT_EQ(errors(), c.message) << c.text;
        expr_node_free(chain);
        // With the check flag the whole parse fails.
        expr_node* checked = ft_parse_wordlist(&word, 1);
        EXPECT_EQ(checked != nullptr, c.valid == 1) << c.text;
        expr_node_free(checked);
        errors();
    }
    // "all" in a plot without vectors matches nothing.
    add_plot("Operating Point");
    WordListNode all { const_cast<char*>("all"), nullptr, nullptr };
    EXPECT_EQ(ft_parse_wordlist(&all, 1), nullptr);
    EXPECT_EQ(errors(), "Error: all: no matching vectors.\n");
}

} // namespace
