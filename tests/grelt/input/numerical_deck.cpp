/*
 * Turns sub-card text into filled NumericalModel records by lending the test kind "NUMD" another
 * model size and a card table. Decks have to live between numerical_cards_install and
 * numerical_cards_remove, since the borrowed size holds only in that span. The NumericalDeck
 * constructor wraps the lines in a small deck, reads it, builds the circuit and picks out the
 * model and the error texts; its destructor frees all of it.
 */
#include "numerical_deck.h"

#include "grelt/input/card_table.h"

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/siminterface.h"
#include "circuit/task.h"
#include "circuit/util/hooks.h"
#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"
#include "input/deck.h"
#include "input/numdev_cards.h"
#include "input/passes.h"
#include "input/symtab.h"
#include "input/values.h"
#include "support/recording_frontend.h"
#include "support/semis_kinds.h"

#include <cstdio>
#include <cstring>

namespace {

// The descriptor stores a pointer to the size, so the value needs static storage.
const int numericalModelSize = sizeof(NumericalModel);
const int* savedModelSize = nullptr;
DeviceDescriptor* numdKind = nullptr;
int numdType = -1;

} // namespace

void numerical_cards_install()
{
    semis_kinds_install({ "Diode", "NUMD" });
    for (int type = 0; type < DEV_REGISTRY_SLOTS; type++) {
        DeviceDescriptor* kind = DEVdescriptor(type);
        if (kind && std::strcmp(kind->deviceName, "NUMD") == 0) {
            numdKind = kind;
            numdType = type;
        }
    }
    // The test kind's records hold only the header: its models become
    // numerical ones while these tests run.
    savedModelSize = numdKind->modelSize;
    numdKind->modelSize = &numericalModelSize;
    inp_numdev_card_table = numericalCardTable;
    cp_vars_install_hooks();
    int32_t on = 1;
    cp_vset(&on, "printinfo", CP_BOOL);
}

void numerical_cards_remove()
{
    numdKind->modelSize = savedModelSize;
    inp_numdev_card_table = nullptr;
    inp_parse_value_release();
    cp_vars_reset();
    util_hooks_reset();
    semis_kinds_remove();
}

std::string numerical_messages()
{
    // Copied before the clear, so each call returns only what came since the last one.
    std::string text = recording_frontend()->errors;
    recording_frontend()->errors.clear();
    return text;
}

NumericalDeck::NumericalDeck(const std::string& lines)
{
    // The given lines must end with a newline, or the D card would run into the last of them.
    std::string text = "t\n.model nm numd\n" + lines + "d1 a 0 nm\n.end\n";
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    inp_read_deck(stream, &deck, 0, nullptr, 0);
    std::fclose(stream);
    inp_build_circuit(deck, &circuit, &task, &table);
    for (card_record* card = deck; card; card = card->next) {
        if (std::strncmp(card->text, ".model", 6) == 0 && card->errorText)
            modelErrors = card->errorText;
        if (std::strncmp(card->text, "d1", 2) == 0 && card->errorText)
            elementErrors = card->errorText;
    }
    if (circuit && numdType < circuit->modelHeadCount)
        model = reinterpret_cast<NumericalModel*>(circuit->modelHeads[numdType]);
}

NumericalDeck::~NumericalDeck()
{
    // The cards are freed while the model still exists; CKTfree comes later, after the task, whose
    // deletion needs the circuit.
    if (model)
        numericalModelCardsFree(model);
    if (task)
        deleteTask(circuit, task);
    if (circuit)
        CKTfree(circuit);
    inp_symtab_free_names(table);
    inp_free_cards(deck, 1);
}

NumericalModel* numerical_model_new()
{
    return static_cast<NumericalModel*>(mem_alloc(sizeof(NumericalModel)));
}
