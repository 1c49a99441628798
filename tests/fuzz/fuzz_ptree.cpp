// Feeds arbitrary text to the source-expression parser, and evaluates the
// trees it accepts with their derivatives at a few points: no parse or
// evaluation may crash, read out of bounds or leak.
#include "fuzz_source_tree.h"

#include "circuit/siminterface.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Derivative trees grow with the product of the expression's length
    // and its number of variables; longer texts only cost time.
    if (size > 1024)
        return 0;
    static FILE* quiet = std::fopen("/dev/null", "w");
    cp_error_stream = quiet;
    activeSimulator = &simulatorRecord;

    fuzz_parse_and_evaluate(std::string(reinterpret_cast<const char*>(data), size), { 0.0, 1.5, -2.0 });
    return 0;
}
