// Feeds arbitrary text to the source-expression parser, and evaluates the
// trees it accepts with their derivatives at a few points: no parse or
// evaluation may crash, read out of bounds or leak.
#include "input/inp_ptree.h"
#include "input/symtab.h"

#include "circuit/circuit.h"
#include "circuit/siminterface.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Derivative trees grow with the product of the expression's length
    // and its number of variables; longer texts only cost time.
    if (size > 1024)
        return 0;
    static FILE* quiet = std::fopen("/dev/null", "w");
    cp_error_stream = quiet;
    activeSimulator = &simulatorRecord;

    std::string text(reinterpret_cast<const char*>(data), size);
    CircuitRecord* circuit = nullptr;
    if (CKTinit(&circuit) != ERR_OK)
        return 0;
    inp_symtab* table = inp_symtab_new(8);
    char* groundName = txt_clone("0");
    NodeRecord* ground = nullptr;
    if (inp_ground_insert(circuit, &groundName, table, &ground) != ERR_OK)
        mem_release(groundName);

    const char* cursor = text.c_str();
    if (ParseTree* tree = inp_parse_tree(circuit, table, &cursor)) {
        std::vector<double> values(static_cast<size_t>(tree->variableCount) + 1);
        std::vector<double> derivatives(values.size());
        for (double point : { 0.0, 1.5, -2.0 }) {
            for (double& v : values)
                v = point;
            double value = 0;
            tree->evalRoutine(tree, 1e-12, &value, values.data(), derivatives.data());
        }
        pt_free_tree(tree);
    }
    CKTfree(circuit);
    inp_symtab_free_names(table);
    return 0;
}
