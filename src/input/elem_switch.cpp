// Element cards of the voltage- and current-controlled switches.
//
//   S<name> n+ n- nc+ nc- [model] [keywords]
//   W<name> n+ n- <controlling source> [model] [keywords]
//
// The word after the nodes (after the controlling source for W) names the
// model; without one the letter's default model is used. A leading value
// is read and ignored. Whether the controlling source exists is checked by
// the switch at setup.
#include "input/elements.h"
#include "input/passes.h"

#include "input/deck.h"
#include "input/symtab.h"
#include "input/values.h"


void inp_elem_s(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    if (!e.kind("Switch", "Device type Switch not supported by this binary\n"))
        return;
    e.readName();
    NodeRecord* nodes[4] = {};
    for (NodeRecord*& node : nodes)
        node = e.readNode();
    bool wrong = false;
    ModelHeader* model = e.namedModel('S', &wrong);
    if (wrong)
        return;
    InstanceHeader* instance = e.instance(model);
    if (!instance)
        return;
    for (int terminal = 1; terminal <= 4; terminal++)
        e.bind(instance, terminal, nodes[terminal - 1]);
    double leading = 0.0;
    int leadingGiven = 0;
    e.keywords(instance, &leading, &leadingGiven);
}

void inp_elem_w(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    if (!e.kind("CSwitch", "Device type CSwitch not supported by this binary\n"))
        return;
    e.readName();
    NodeRecord* positive = e.readNode();
    NodeRecord* negative = e.readNode();
    // The parsed value is overwritten by the next read; the name it holds
    // is interned and stays.
    ParamValue control {};
    ParamValue* parsed = inp_parse_value(PARM_INSTANCE, &e.cursor, table, circuit);
    if (parsed)
        control = *parsed;
    bool wrong = false;
    ModelHeader* model = e.namedModel('W', &wrong);
    if (wrong)
        return;
    InstanceHeader* instance = e.instance(model);
    if (!instance)
        return;
    e.set(instance, "control", parsed ? &control : nullptr);
    e.bind(instance, 1, positive);
    e.bind(instance, 2, negative);
    double leading = 0.0;
    int leadingGiven = 0;
    e.keywords(instance, &leading, &leadingGiven);
}
