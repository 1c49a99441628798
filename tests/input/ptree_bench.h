// A bench for the source-expression tests: a circuit with its ground and a
// symbol table to bind v() and i() into, parsing with the error stream
// captured, evaluation of a tree and its derivatives, and a compact
// rendering of tree shapes:
//   constants %g, variables x0 x1 ..., operators "(a+b)", functions
//   "name(arg)", argument lists "a,b", ternaries "(c?a:b)", and time,
//   temper, hertz by name.
#pragma once

#include "input/inp_ptree.h"
#include "input/symtab.h"

#include "circuit/circuit.h"
#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "support/recording_frontend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

class PtreeBench : public ::testing::Test {
protected:
    void SetUp() override
    {
        recording_frontend_install();
        activeSimulator = &simulatorRecord;
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        table = inp_symtab_new(16);
        char* groundName = txt_clone("0");
        NodeRecord* ground = nullptr;
        ASSERT_EQ(inp_ground_insert(circuit, &groundName, table, &ground), ERR_OK);
    }

    void TearDown() override
    {
        for (ParseTree* tree : trees)
            pt_free_tree(tree);
        CKTfree(circuit);
        inp_symtab_free_names(table);
        activeSimulator = nullptr;
        recording_frontend_remove();
    }

    // The tree of the text, or null; `messages` receives what the parse
    // printed on the error stream and `rest` what the cursor left.
    ParseTree* parse(const std::string& text)
    {
        const char* cursor = text.c_str();
        testing::internal::CaptureStderr();
        ParseTree* tree = inp_parse_tree(circuit, table, &cursor);
        messages = testing::internal::GetCapturedStderr();
        rest = cursor;
        if (tree)
            trees.push_back(tree);
        return tree;
    }

    // The value of the tree at the variable values; *code (when given)
    // receives the result of the evaluation, `derivatives` the partials,
    // and `messages` what the evaluation printed.
    double value(ParseTree* tree, std::vector<double> values = {}, ErrorCode* code = nullptr, double gmin = 1e-12)
    {
        values.resize(static_cast<size_t>(tree->variableCount) + 1);
        derivatives.assign(static_cast<size_t>(tree->variableCount) + 1, 0.0);
        double result = 0.0;
        testing::internal::CaptureStderr();
        ErrorCode error = tree->evalRoutine(tree, gmin, &result, values.data(), derivatives.data());
        messages = testing::internal::GetCapturedStderr();
        if (code)
            *code = error;
        else
            EXPECT_EQ(error, ERR_OK) << messages;
        return result;
    }

    // Parses and evaluates; NaN when the text does not parse.
    double evaluate(
        const std::string& text, std::vector<double> values = {}, ErrorCode* code = nullptr, double gmin = 1e-12)
    {
        ParseTree* tree = parse(text);
        EXPECT_NE(tree, nullptr) << text << ": " << messages;
        return tree ? value(tree, values, code, gmin) : NAN;
    }

    static std::string number(double x)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%g", x);
        return text;
    }

    static std::string shape(const ParseNode* node)
    {
        if (!node)
            return "<null>";
        switch (node->kind) {
        case PT_CONSTANT: return number(node->constant);
        case PT_VARIABLE: return "x" + std::to_string(node->variableIndex);
        case PT_PLUS:
        case PT_MINUS:
        case PT_TIMES:
        case PT_DIVIDE:
        case PT_POWER: return "(" + shape(node->left) + node->name + shape(node->right) + ")";
        case PT_FUNCTION: return std::string(node->name) + "(" + shape(node->left) + ")";
        case PT_COMMA: return shape(node->left) + "," + shape(node->right);
        case PT_TERNARY:
            return "(" + shape(node->left) + "?" + (node->right ? shape(node->right->left) : "<null>") + ":"
                + (node->right ? shape(node->right->right) : "<null>") + ")";
        case PT_TIME: return "time";
        case PT_TEMPER: return "temper";
        case PT_HERTZ: return "hertz";
        case PT_NAME: return std::string("name:") + node->name;
        default: return "<kind " + std::to_string(node->kind) + ">";
        }
    }

    // The node that a variable of kind PARM_NODE binds, by name.
    NodeRecord* nodeNamed(const char* name)
    {
        NodeRecord* node = nullptr;
        char* lookup = txt_clone(name);
        int code = inp_node_insert(&lookup, circuit, table, &node);
        if (code == ERR_OK)
            ADD_FAILURE() << "node " << name << " did not exist";
        return node;
    }

    CircuitRecord* circuit = nullptr;
    inp_symtab* table = nullptr;
    std::vector<ParseTree*> trees;
    std::vector<double> derivatives;
    std::string messages;
    std::string rest;
};
