// Reading source expressions into parse trees (the tree record and its
// evaluation are the core's, circuit/parse_tree.h).
//
// inp_parse_tree turns the rest of a card text into a ParseTree:
//   1. pt_lex cuts the text into tokens;
//   2. PTgrammar, a shift-reduce parser with an explicit stack, reduces
//      them by the precedence table below, building nodes with
//      pt_make_operator, pt_make_call and pt_make_symbol (no folding);
//      v() and i() bind their node or instance name as variables, numbered
//      in the order the reductions meet them;
//   3. pt_depth refuses a tree deeper than INP_TREE_DEPTH_LIMIT
//      (input/inp_limits.h), before the recursive walks; pt_check rejects
//      a tree that kept a bare name or lost a subtree;
//   4. one derivative tree per variable is built by pt_differentiate,
//      whose constructors pt_make_binary and pt_make_function fold
//      constants and drop zeros and ones; each is held to the same depth.
// Every node of a tree is linked into the tree's release list; a failed
// parse releases what it made.
//
// Precedence, lowest first: "?:" (right to left), "||", "&&", "==" "!=",
// "<" "<=" ">" ">=", "+" "-", "*" "/", "^" (left to right), then unary
// "-" and "!", which bind tighter than "^".
#pragma once

#include "circuit/parse_tree.h"

#include <string>
#include <vector>

struct CircuitRecord;
struct inp_symtab;

// Names inside expressions are at most this long.
enum : int { PT_NAME_LIMIT = 127 };

// The parser stack starts with room for this many states and doubles up
// to the limit.
enum : int { PT_STACK_START = 200, PT_STACK_LIMIT = 10000 };

// Tokens of pt_lex.
enum PtToken : int {
    PTT_END,
    PTT_NUMBER,
    PTT_NAME,
    PTT_LPAREN,
    PTT_RPAREN,
    PTT_COMMA,
    PTT_PLUS,
    PTT_MINUS,
    PTT_TIMES,
    PTT_DIVIDE,
    PTT_POWER,
    PTT_NOT,
    PTT_AND,
    PTT_OR,
    PTT_EQ,
    PTT_NE,
    PTT_LT,
    PTT_LE,
    PTT_GT,
    PTT_GE,
    PTT_QUESTION,
    PTT_COLON,
    PTT_BAD, // "=", "&" or "|" alone, which no rule accepts
};

struct PtLexeme {
    PtToken token;
    double number; // PTT_NUMBER
    std::string name; // PTT_NAME
};

// The next token at the cursor, which moves past it.
PtLexeme pt_lex(const char** cursor);

// What the builders of one expression share: the circuit and symbol table
// that v() and i() bind into, the variables met so far and the release
// list of the nodes made.
struct PtBuilder {
    CircuitRecord* circuit;
    inp_symtab* table;
    std::vector<int> kinds;
    std::vector<ParamValue> variables;
    ParseNode* nodes = nullptr;

    PtBuilder(CircuitRecord* c, inp_symtab* t)
        : circuit(c)
        , table(t)
    {
    }
    ~PtBuilder()
    {
        pt_free_nodes(nodes);
    }
    PtBuilder(const PtBuilder&) = delete;
    PtBuilder& operator=(const PtBuilder&) = delete;
};

// A new zeroed node of the kind, on the builder's release list.
ParseNode* pt_new_node(PtBuilder& b, int kind);

// The grammar's constructors (no simplification). A call that cannot be
// built prints its message and gives null; a missing operand (left by
// such a failure) is kept as a null child, which pt_check rejects.
ParseNode* pt_make_constant(PtBuilder& b, double value);
ParseNode* pt_make_operator(PtBuilder& b, const char* name, ParseNode* left, ParseNode* right);
ParseNode* pt_make_call(PtBuilder& b, const char* name, ParseNode* argument);
ParseNode* pt_make_symbol(PtBuilder& b, const char* name);

// The simplifying constructors of differentiation. `data` is the point
// table of a pwl_derivative call.
ParseNode* pt_make_binary(PtBuilder& b, int kind, ParseNode* left, ParseNode* right);
ParseNode* pt_make_function(PtBuilder& b, int id, ParseNode* argument, void* data = nullptr);

// The partial derivative of the node by variable `index`.
ParseNode* pt_differentiate(PtBuilder& b, const ParseNode* node, int index);

// The number of nodes on the longest path from the node down, walked
// with a stack of its own (0 for none).
int pt_depth(const ParseNode* root);

// True when the finished tree can be evaluated: no bare name, no missing
// subtree, no unknown node kind.
bool pt_check(const ParseNode* node);

// The grammar: parses the whole rest of the text into the root node, or
// null after a syntax error ("PTerror: syntax error") or a stack beyond
// its limit ("PTerror: memory exhausted").
ParseNode* PTgrammar(PtBuilder& b, const char** cursor);

// The tree of the expression at the cursor (the rest of the text), or null
// when it does not parse; messages go to the error stream. New nodes named
// by v() are made in the circuit through the symbol table; instance names
// of i() are interned there.
ParseTree* inp_parse_tree(CircuitRecord* circuit, inp_symtab* table, const char** cursor);
