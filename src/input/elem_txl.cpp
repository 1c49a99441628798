// Element cards of the simple lossy line.
//
//   Y<name> in inref out outref model [len <length>]
//
// A txl model whose r/l put it among the coupled lines makes the card a
// one-conductor P card. A model whose r/l is above 1.6e10 (with r, l and a
// length all non-zero) makes a lumped RC ladder instead of a line: three
// resistors of r*len/3 and capacitors of c*len/6 at the ends and twice that
// inside, all to the input reference. Its elements and internal nodes are
// named after the line ("<name>_txlres1", "<name>_txlnd1", ...), so that
// every ladder of a circuit keeps its own. Otherwise the card makes a
// TransLine instance (the default Y model when the model is not defined).
#include "input/elem_cpl.h"
#include "input/elements.h"
#include "input/passes.h"

#include "input/deck.h"
#include "input/models.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/util/memory.h"

#include <cstring>
#include <string>

namespace {

struct TxlCardValues {
    double r = 0.0;
    double l = 0.0;
    double c = 0.0;
};

// r, l and c (and the length, when the card gave none) from the model's
// own ".model" card.
void elem_txl_model_values(const card_record* modelCard, bool lengthGiven, double* length, TxlCardValues* values)
{
    const char* cursor = modelCard->text;
    for (int skip = 0; skip < 3; skip++) {
        char* word = nullptr;
        inp_next_token(&cursor, &word, 1);
        mem_release(word);
    }
    while (*cursor) {
        char* word = nullptr;
        inp_next_token(&cursor, &word, 1);
        if (!*cursor) {
            mem_release(word);
            break;
        }
        int given = 0;
        if (word[0] == 'r' || word[0] == 'R')
            values->r = elem_cpl_number(&cursor, &given);
        else if (std::strcmp(word, "l") == 0 || std::strcmp(word, "L") == 0)
            values->l = elem_cpl_number(&cursor, &given);
        else if (std::strcmp(word, "c") == 0 || std::strcmp(word, "C") == 0)
            values->c = elem_cpl_number(&cursor, &given);
        else if (!lengthGiven && std::strcmp(word, "length") == 0)
            *length = elem_cpl_number(&cursor, &given);
        mem_release(word);
    }
}

// An interned name made of the line's name and a suffix.
char* elem_txl_name(ElementCard& e, const char* suffix)
{
    std::string text = std::string(e.name ? e.name : "") + suffix;
    char* name = txt_clone(text.c_str());
    inp_name_insert(&name, e.table);
    return name;
}

NodeRecord* elem_txl_internal_node(ElementCard& e, const char* suffix)
{
    std::string text = std::string(e.name ? e.name : "") + suffix;
    char* name = txt_clone(text.c_str());
    NodeRecord* node = nullptr;
    return elem_cpl_enter_node(e, &name, &node) ? node : nullptr;
}

// One two-terminal element of the ladder, of the kind and with the value.
void elem_txl_element(ElementCard& line, const char* kindName, char letter, const char* suffix, NodeRecord* a,
                      NodeRecord* b, const char* keyword, double value)
{
    ElementCard e(line.circuit, line.table, line.card);
    std::string absent = std::string("Device type ") + kindName + " not supported by this binary\n";
    if (!e.kind(kindName, absent.c_str()))
        return;
    e.name = elem_txl_name(line, suffix);
    InstanceHeader* instance = e.instance(e.defaultModel(letter));
    if (!instance)
        return;
    e.bind(instance, 1, a);
    e.bind(instance, 2, b);
    e.setReal(instance, keyword, value);
}

void elem_txl_ladder(ElementCard& e, NodeRecord* in, NodeRecord* inRef, NodeRecord* out, double length,
                     const TxlCardValues& values)
{
    NodeRecord* nd1 = elem_txl_internal_node(e, "_txlnd1");
    NodeRecord* nd2 = elem_txl_internal_node(e, "_txlnd2");
    double resistance = values.r * length / 3.0;
    double end = values.c * length / 6.0;
    elem_txl_element(e, "Resistor", 'R', "_txlres1", in, nd1, "resistance", resistance);
    elem_txl_element(e, "Resistor", 'R', "_txlres2", nd1, nd2, "resistance", resistance);
    elem_txl_element(e, "Resistor", 'R', "_txlres3", nd2, out, "resistance", resistance);
    elem_txl_element(e, "Capacitor", 'C', "_txlcap1", in, inRef, "capacitance", end);
    elem_txl_element(e, "Capacitor", 'C', "_txlcap2", nd1, inRef, "capacitance", 2.0 * end);
    elem_txl_element(e, "Capacitor", 'C', "_txlcap3", nd2, inRef, "capacitance", 2.0 * end);
    elem_txl_element(e, "Capacitor", 'C', "_txlcap4", out, inRef, "capacitance", end);
}

} // namespace

void inp_elem_y(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    if (!e.kind("TransLine", "Device type TransLine not supported by this binary\n"))
        return;
    const int coupledType = inp_device_index("CplLines");
    e.readName();
    NodeRecord* in = e.readNode();
    NodeRecord* inRef = e.readNode();
    NodeRecord* out = e.readNode();
    e.readNode();  // the output reference is entered but not used

    inp_model* entry = nullptr;
    if (!elem_cpl_model(e, &entry))
        return;

    bool lengthGiven = false;
    int lengthIsNumber = 0;
    double length = 0.0;
    char* word = nullptr;
    inp_next_token(&e.cursor, &word, 1);
    if (std::strcmp(word, "len") == 0) {
        lengthGiven = true;
        length = elem_cpl_number(&e.cursor, &lengthIsNumber);
    }
    mem_release(word);

    ModelHeader* model = nullptr;
    if (entry) {
        if (coupledType >= 0 && entry->deviceType == coupledType) {
            inp_elem_p(circuit, table, card);
            return;
        }
        if (entry->deviceType != e.type) {
            e.error("incorrect model type");
            return;
        }
        TxlCardValues values;
        elem_txl_model_values(entry->card, lengthGiven, &length, &values);
        if (length != 0.0 && values.r != 0.0 && values.l != 0.0 && values.r / values.l > 1.6e10) {
            elem_txl_ladder(e, in, inRef, out, length, values);
            return;
        }
        model = entry->model;
    }
    if (!model)
        model = e.defaultModel('Y');
    InstanceHeader* instance = e.instance(model);
    if (!instance)
        return;
    if (lengthGiven && lengthIsNumber)
        e.setReal(instance, "length", length);
    e.bind(instance, 1, in);
    e.bind(instance, 2, out);
}
