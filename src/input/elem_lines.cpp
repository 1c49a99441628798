// Element cards of the transmission lines with fixed nodes.
//
//   O<name> p1+ p1- p2+ p2- [model] [keywords]   lossy line (LTRA)
//   T<name> p1+ p1- p2+ p2- [keywords]           lossless line
//   U<name> p1 p2 ref [model] [keywords]         uniform RC line
//
// O and U name their model in the word after the nodes (the letter's
// default model when there is none); a model of another kind gives
// "incorrect model type" and ends the card. A T card never names a model:
// every line takes the default T model, and a word after the nodes is read
// as a keyword. A leading value is read and ignored.
#include "input/elements.h"
#include "input/passes.h"

#include "input/symtab.h"
#include "input/values.h"


namespace {

// The shared shape: kind, name, nodes, model (or the default T model),
// instance, terminals in order, keyword list.
void elem_line_card(ElementCard& e, char letter, int nodeCount, bool namesModel)
{
    e.readName();
    NodeRecord* nodes[4] = {};
    for (int i = 0; i < nodeCount; i++)
        nodes[i] = e.readNode();
    ModelHeader* model = nullptr;
    if (namesModel) {
        bool wrong = false;
        model = e.namedModel(letter, &wrong);
        if (wrong)
            return;
    } else {
        model = e.defaultModel(letter);
    }
    InstanceHeader* instance = e.instance(model);
    if (!instance)
        return;
    for (int terminal = 1; terminal <= nodeCount; terminal++)
        e.bind(instance, terminal, nodes[terminal - 1]);
    double leading = 0.0;
    int leadingGiven = 0;
    e.keywords(instance, &leading, &leadingGiven);
}

} // namespace

void inp_elem_o(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    if (!e.kind("LTRA", "Device type LossyXmissionLine not supported by this binary\n"))
        return;
    elem_line_card(e, 'O', 4, true);
}

void inp_elem_t(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    if (!e.kind("Tranline", "Device type Tranline not supported by this binary\n"))
        return;
    elem_line_card(e, 'T', 4, false);
}

void inp_elem_u(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    if (!e.kind("URC", "Device type URC not supported by this binary\n"))
        return;
    elem_line_card(e, 'U', 3, true);
}
