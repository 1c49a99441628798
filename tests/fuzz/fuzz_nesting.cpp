// Deeply nested and very long expressions for both expression readers of
// the cards: the input is a pattern that is repeated into a long text,
//   byte 0        which reader: even the source-expression parser (with
//                 its derivatives and an evaluation), odd the numeric-
//                 parameter evaluator;
//   bytes 1, 2    the repeat count n (little-endian, up to 65535);
//   the rest      open, core and close, split at the first two bytes 0x01;
// and the text is open repeated n times, core, close repeated n times
// (so "sin(" "v(1)" ")" nests n calls, "" "1" "+1" chains n terms). No
// text may crash, overflow the stack or leak: one deeper than the limit
// is refused with its message.
#include "fuzz_source_tree.h"

#include "input/nupa.h"

#include "circuit/siminterface.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr size_t fuzzTextLimit = 1 << 20;

// The numeric-parameter evaluator, as a .param line or a brace reads it.
void fuzz_parameter_expression(const std::string& text)
{
    NupaDictionary* dict = np_init_dictionary();
    np_define(dict, "A", 'N', 'R', 2.0, 0);
    bool failed = false;
    np_formula(dict, text.c_str(), &failed);
    np_free_dictionary(dict);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static FILE* quiet = std::fopen("/dev/null", "w");
    cp_error_stream = quiet;
    activeSimulator = &simulatorRecord;

    const bool parameter = data[0] & 1;
    const size_t count = data[1] | static_cast<size_t>(data[2]) << 8;
    const std::string pattern(reinterpret_cast<const char*>(data + 3), size - 3);
    const size_t first = pattern.find('\x01');
    const size_t second = first == std::string::npos ? std::string::npos : pattern.find('\x01', first + 1);
    const std::string open = pattern.substr(0, first);
    const std::string core = first == std::string::npos ? "" : pattern.substr(first + 1, second - first - 1);
    const std::string close = second == std::string::npos ? "" : pattern.substr(second + 1);
    if ((open.size() + close.size()) * count + core.size() > fuzzTextLimit)
        return 0;
    std::string text;
    text.reserve((open.size() + close.size()) * count + core.size());
    for (size_t i = 0; i < count; i++)
        text += open;
    text += core;
    for (size_t i = 0; i < count; i++)
        text += close;
    if (text.find('\0') != std::string::npos)
        return 0;

    if (parameter)
        fuzz_parameter_expression(text);
    else
        fuzz_parse_and_evaluate(text, { 0.75 });
    return 0;
}
