// Feeds arbitrary lines to the A-card parser and the code-model device
// operations. Every line becomes a card of a deck that also holds models
// of the test code-model library (linked in, registered as the loader
// registers a library): a line beginning with "." stays a dot card (only
// ".model" cards are kept), any other line becomes an A card. The deck is
// built into a circuit, set up, loaded once and freed: no card, however
// broken, may crash, leak or read past its text, and no instance its card
// left half made may reach a model function.
#include "mavric/cm_loader.h"
#include "mavric/mavric.h"

#include "circuit/circuit.h"
#include "circuit/newton.h"
#include "circuit/run.h"
#include "circuit/siminterface.h"
#include "circuit/task.h"
#include "frontend/startup/startup.h"
#include "input/deck.h"
#include "input/passes.h"
#include "input/symtab.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int* CMdevNum();
extern "C" DeviceDescriptor** CMdevs();
extern "C" const cm_core_interface** CMgetCoreItfPtr();
extern "C" int* CMudnNum();
extern "C" node_type_desc** CMudns();

namespace {

bool fuzz_start()
{
    SIMinit();
    mavric_init();
    cm_library_exports exports { CMdevNum, CMdevs, CMgetCoreItfPtr, CMudnNum, CMudns };
    return cm_register_library(exports) == 0;
}

const char* const fuzzModels = ".model amp t_gain gain=2\n"
                               ".model ig t_int\n"
                               ".model tp t_ports ra=[1 2]\n"
                               ".model tq t_ports\n"
                               ".model ts t_strict need=1 arr=[1]\n"
                               "v1 1 0 1\n";

std::string fuzz_deck(const std::string& input)
{
    std::string deck = std::string("fuzz\n") + fuzzModels;
    size_t start = 0;
    int lines = 0;
    while (start < input.size() && lines < 64) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        std::string line = input.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        if (line[0] == '.') {
            if (line.compare(0, 6, ".model") != 0)
                continue;
        } else if (line[0] != 'a' && line[0] != 'A') {
            line = "a" + line;
        }
        deck += line + "\n";
        lines++;
    }
    return deck + ".end\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = fuzz_start();
    if (!ready || size > 4000)
        return 0;
    std::string text = fuzz_deck(std::string(reinterpret_cast<const char*>(data), size));
    FILE* stream = fmemopen(text.data(), text.size(), "r");
    if (!stream)
        return 0;
    card_record* deck = nullptr;
    inp_read_deck(stream, &deck, 0, nullptr, 0);
    std::fclose(stream);
    if (!deck)
        return 0;
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    inp_symtab* table = nullptr;
    if (inp_build_circuit(deck, &circuit, &task, &table) == 0 && circuit) {
        if (CKTsetupDevices(circuit) == ERR_OK) {
            for (int mode : { initJunction, initFloating }) {
                circuit->mode = modeDcOp | mode;
                CKTassemble(circuit);
            }
        }
        CKTteardownDevices(circuit);
    }
    if (task)
        deleteTask(circuit, task);
    if (circuit)
        CKTfree(circuit);
    if (table)
        inp_symtab_free_names(table);
    inp_current_symtab = nullptr;
    inp_free_cards(deck, 1);
    return 0;
}
