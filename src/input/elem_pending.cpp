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

void inp_elem_j(CircuitRecord*, inp_symtab*, card_record* card)
{
    elem_not_supported(card, "Device type JFET not supported by this binary\n");
}

void inp_elem_m(CircuitRecord*, inp_symtab*, card_record* card)
{
    elem_not_supported(card, "Device type MOS1 not supported by this binary\n");
}

void inp_elem_p(CircuitRecord*, inp_symtab*, card_record* card)
{
    elem_not_supported(card, "Device type CplLines not supported by this binary\n");
}

void inp_elem_q(CircuitRecord*, inp_symtab*, card_record* card)
{
    elem_not_supported(card, "Device type BJT not supported by this binary\n");
}

void inp_elem_y(CircuitRecord*, inp_symtab*, card_record* card)
{
    elem_not_supported(card, "Device type TransLine not supported by this binary\n");
}

void inp_elem_z(CircuitRecord*, inp_symtab*, card_record* card)
{
    elem_not_supported(card, "Device type MES not supported by this binary\n");
}
