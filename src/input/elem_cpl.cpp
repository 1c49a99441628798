// Element cards of coupled multiconductor lines.
//
//   P<name> in_1 .. in_n ref out_1 .. out_n ref model [len|length value]
//
// The count n comes from the words between the name and "len"/"length"
// (or the end): n = (count - 2) / 2. Every node is entered, the two
// reference nodes too, though the lines are referred to ground. The
// instance gets the dimension and the two node-name vectors; the terminals
// are not bound one by one. A card whose count gives no line at all is
// refused with a text on the card.
#include "input/elem_cpl.h"
#include "input/elements.h"
#include "input/passes.h"

#include "input/deck.h"
#include "input/models.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/util/memory.h"

#include <cstring>
#include <vector>

namespace {

bool elem_cpl_is_length(const char* word)
{
    return std::strcmp(word, "len") == 0 || std::strcmp(word, "length") == 0;
}

// Words after the name up to the length keyword or the end.
int elem_cpl_count(const char* cursor)
{
    int count = 0;
    for (;;) {
        char* word = nullptr;
        inp_next_token(&cursor, &word, 1);
        bool stop = !*word || elem_cpl_is_length(word);
        mem_release(word);
        if (stop)
            return count;
        count++;
    }
}

// One node: entered, and its stored name given back (null after an error,
// whose text joins the card).
char* elem_cpl_node(ElementCard& e, bool netToken)
{
    char* name = nullptr;
    if (netToken)
        inp_net_token(&e.cursor, &name, 1);
    else
        inp_next_token(&e.cursor, &name, 1);
    NodeRecord* node = nullptr;
    return elem_cpl_enter_node(e, &name, &node) ? name : nullptr;
}

} // namespace

bool elem_cpl_model(ElementCard& e, inp_model** entry)
{
    *entry = nullptr;
    char* modelName = nullptr;
    inp_next_token(&e.cursor, &modelName, 1);
    if (!*modelName) {
        mem_release(modelName);
        e.error("model name is not found");
        return false;
    }
    inp_name_insert(&modelName, e.table);
    e.replaceError(inp_model_get(entry, modelName, e.circuit, e.table));
    return true;
}

bool elem_cpl_enter_node(ElementCard& e, char** name, NodeRecord** node)
{
    int code = inp_node_insert(name, e.circuit, e.table, node);
    if (code != ERR_OK && code != ERR_EXISTS) {
        mem_release(*name);
        e.report(code);
        return false;
    }
    return true;
}

double elem_cpl_number(const char** cursor, int* given)
{
    int error = 0;
    double value = inp_parse_number(cursor, &error, 1);
    *given = error ? 0 : 1;
    return error ? 0.0 : value;
}

void inp_elem_p(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    if (!e.kind("CplLines", "Device type CplLines not supported by this binary\n"))
        return;
    e.readName();
    const int count = elem_cpl_count(e.cursor);
    const int n = (count - 2) / 2;
    if (n < 1) {
        e.error("too few nodes for coupled lines: a P card needs n input nodes, a reference, n output nodes, a "
                "reference and a model");
        return;
    }
    std::vector<char*> inputs, outputs;
    for (int i = 0; i < n; i++)
        inputs.push_back(elem_cpl_node(e, true));
    elem_cpl_node(e, false);
    for (int i = 0; i < n; i++)
        outputs.push_back(elem_cpl_node(e, true));
    elem_cpl_node(e, false);

    inp_model* entry = nullptr;
    if (!elem_cpl_model(e, &entry))
        return;
    ModelHeader* model = nullptr;
    if (entry) {
        if (entry->deviceType != e.type) {
            e.error("incorrect model type");
            return;
        }
        model = entry->model;
    }
    if (!model)
        model = e.defaultModel('P');
    InstanceHeader* instance = e.instance(model);
    if (!instance)
        return;

    bool lengthRead = false;
    double length = 0.0;
    char* word = nullptr;
    inp_next_token(&e.cursor, &word, 1);
    if (elem_cpl_is_length(word)) {
        int given = 0;
        length = elem_cpl_number(&e.cursor, &given);
        lengthRead = given != 0;
    }
    mem_release(word);

    ParamValue dimension {};
    dimension.iValue = n;
    e.set(instance, "dimension", &dimension);
    for (std::vector<char*>* names : { &inputs, &outputs }) {
        for (char*& name : *names) {
            if (!name)
                name = const_cast<char*>("");
        }
    }
    ParamValue nodes {};
    nodes.v.numValue = n;
    nodes.v.vec.sVec = inputs.data();
    e.set(instance, "pos_nodes", &nodes);
    nodes.v.vec.sVec = outputs.data();
    e.set(instance, "neg_nodes", &nodes);
    if (lengthRead)
        e.setReal(instance, "length", length);
}
