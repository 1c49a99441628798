// What the source-expression fuzz targets share: a circuit with its ground
// and a symbol table for v() and i() to bind into, the tree of a text
// parsed there and evaluated at each of the points (every variable at the
// point), and everything released again.
#pragma once

#include "input/inp_ptree.h"
#include "input/symtab.h"

#include "circuit/circuit.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <initializer_list>
#include <string>
#include <vector>

inline void fuzz_parse_and_evaluate(const std::string& text, std::initializer_list<double> points)
{
    CircuitRecord* circuit = nullptr;
    if (CKTinit(&circuit) != ERR_OK)
        return;
    inp_symtab* table = inp_symtab_new(8);
    char* groundName = txt_clone("0");
    NodeRecord* ground = nullptr;
    if (inp_ground_insert(circuit, &groundName, table, &ground) != ERR_OK)
        mem_release(groundName);

    const char* cursor = text.c_str();
    if (ParseTree* tree = inp_parse_tree(circuit, table, &cursor)) {
        std::vector<double> values(static_cast<size_t>(tree->variableCount) + 1);
        std::vector<double> derivatives(values.size());
        for (double point : points) {
            for (double& v : values)
                v = point;
            double value = 0;
            tree->evalRoutine(tree, 1e-12, &value, values.data(), derivatives.data());
        }
        pt_free_tree(tree);
    }
    // A refusal's text waits for the card that is not there.
    set_pending_error(nullptr, nullptr);
    CKTfree(circuit);
    inp_symtab_free_names(table);
}
