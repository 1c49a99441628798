// The element letters whose kinds this build does not provide yet: each
// card gets its letter's "not supported" text and makes nothing.
#include "input/elements.h"
#include "input/passes.h"

#include "input/deck.h"
#include "input/values.h"

namespace {

void elem_not_supported(card_record* card, const char* text)
{
    inp_card_error(card, text);
}

} // namespace

void inp_elem_a(CircuitRecord*, inp_symtab*, card_record* card)
{
    elem_not_supported(card, "Device type code model not supported by this binary\n");
}
