// The element letters whose kinds this build does not provide yet: each
// card gets its letter's "not supported" text and makes nothing. A cards
// go to the code-model layer when it is present.
#include "input/elements.h"
#include "input/passes.h"

#include "input/deck.h"
#include "input/values.h"

#include "circuit/circuit.h"

namespace {

void elem_not_supported(card_record* card, const char* text)
{
    inp_card_error(card, text);
}

} // namespace

InpElementParser inp_code_model_parser = nullptr;

// A card is a code-model instance; the circuit then has code-model
// instances, whatever the card's parse left on it.
void inp_elem_a(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    if (!inp_code_model_parser) {
        elem_not_supported(card, "Device type code model not supported by this binary\n");
        return;
    }
    inp_code_model_parser(circuit, table, card);
    circuit->circuitFlags |= CIRCUIT_CODE_MODELS;
}
