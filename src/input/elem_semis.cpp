// Element cards of junction FETs, MESFETs and HFETs, and bipolar transistors.
//
//   J<name> drain gate source model [area] [keywords]
//   Z<name> drain gate source model [area] [keywords]
//   Q<name> collector base emitter [substrate] model [area] [keywords]
//
// The model names the kind, so one letter serves several kinds: J takes
// JFET and JFET2, Z the MESFET and HFET kinds, Q the bipolar kinds (BJT,
// VBIC and the numerical NBJT, NBJT2). A card without a usable model gets
// the letter's default model, whose kind (JFET, MES, BJT) is looked up only
// then. A Q card's fourth word is its model when the model list knows it;
// otherwise it is the substrate node and the model follows it.
#include "input/elements.h"
#include "input/passes.h"

#include "input/deck.h"
#include "input/input_sim.h"
#include "input/models.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/util/memory.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

bool elem_semis_kind_in(int type, std::initializer_list<const char*> names)
{
    const DeviceDescriptor* kind = inp_kind(type);
    if (!kind || !kind->deviceName)
        return false;
    for (const char* name : names) {
        if (std::strcmp(kind->deviceName, name) == 0)
            return true;
    }
    return false;
}

// The shared body of J and Z: three nodes, the model word, the default
// model, drain, gate and source, the keyword list. The leading value sets
// "area" unless the kind is the one named by noAreaKind.
void elem_semis_fet(CircuitRecord* circuit, inp_symtab* table, card_record* card, char letter,
                    std::initializer_list<const char*> allowed, const char* defaultKind, const char* absentText,
                    const char* noAreaKind)
{
    ElementCard e(circuit, table, card);
    e.readName();
    NodeRecord* drain = e.readNode();
    NodeRecord* gate = e.readNode();
    NodeRecord* source = e.readNode();

    char* word = nullptr;
    inp_next_token(&e.cursor, &word, 1);
    // A card without its model word is looked up under the empty name, so
    // that it is reported as any unknown model is.
    ModelHeader* model = nullptr;
    inp_name_insert(&word, table);
    inp_model* entry = nullptr;
    e.replaceError(inp_model_get(&entry, word, circuit, table));
    if (entry) {
        if (!elem_semis_kind_in(entry->deviceType, allowed)) {
            e.error("incorrect model type");
            return;
        }
        e.type = entry->deviceType;
        model = entry->model;
    }
    if (!model) {
        if (!e.kind(defaultKind, absentText))
            return;
        model = e.defaultModel(letter);
    }

    InstanceHeader* instance = e.instance(model);
    if (!instance)
        return;
    e.bind(instance, 1, drain);
    e.bind(instance, 2, gate);
    e.bind(instance, 3, source);
    double leading = 0.0;
    int leadingGiven = 0;
    e.keywords(instance, &leading, &leadingGiven);
    if (leadingGiven && !(noAreaKind && elem_semis_kind_in(e.type, { noAreaKind })))
        e.setReal(instance, "area", leading);
}

} // namespace

void inp_elem_j(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    elem_semis_fet(circuit, table, card, 'J', { "JFET", "JFET2" }, "JFET",
                   "Device type JFET not supported by this binary\n", nullptr);
}

void inp_elem_z(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    // A MESFET has no area: its leading value is read and dropped.
    elem_semis_fet(circuit, table, card, 'Z', { "MES", "MESA", "HFET1", "HFET2" }, "MES",
                   "Device type MES not supported by this binary\n", "MES");
}

void inp_elem_q(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    e.readName();
    NodeRecord* collector = e.readNode();
    NodeRecord* base = e.readNode();
    NodeRecord* emitter = e.readNode();

    // The fourth word is the model when the model list knows it; otherwise
    // it names the substrate and the model is the fifth word.
    char* word = nullptr;
    inp_next_token(&e.cursor, &word, 1);
    NodeRecord* substrate = inp_ground_node;
    if (!inp_model_known(word)) {
        if (*word) {
            NodeRecord* node = nullptr;
            int code = inp_node_insert(&word, circuit, table, &node);
            if (code != ERR_OK && code != ERR_EXISTS) {
                mem_release(word);
                e.report(code);
            }
            substrate = node;
        } else {
            // A card that ends after the emitter: no substrate node is
            // named, so the substrate stays on ground.
            mem_release(word);
        }
        word = nullptr;
        inp_next_token(&e.cursor, &word, 1);
    }

    ModelHeader* model = nullptr;
    bool listed = inp_model_known(word);
    if (listed) {
        inp_name_insert(&word, table);
        inp_model* entry = nullptr;
        e.replaceError(inp_model_get(&entry, word, circuit, table));
        if (entry) {
            if (!elem_semis_kind_in(entry->deviceType, { "BJT", "NBJT", "NBJT2", "VBIC" })) {
                e.error("incorrect model type");
                return;
            }
            e.type = entry->deviceType;
            model = entry->model;
        }
    }
    if (!model && e.kind("BJT", "Device type BJT not supported by this binary\n")) {
        bool firstUse = !table->defaultModels[inp_default_model_slot('Q')];
        model = e.defaultModel('Q');
        // Only the card that makes the default model says so.
        if (firstUse && model)
            e.error(("Unable to find definition of model " + std::string(word) + " - default BJT assumed \n").c_str());
    }
    if (!listed)
        mem_release(word);  // an interned word belongs to the symbol table

    InstanceHeader* instance = e.instance(model);
    if (!instance)
        return;
    e.bind(instance, 1, collector);
    e.bind(instance, 2, base);
    e.bind(instance, 3, emitter);
    // NBJT and NBJT2 connect three terminals: a substrate node on their
    // card is read and left unconnected.
    const DeviceDescriptor* kind = inp_kind(e.type);
    if (kind && kind->terminalCount && *kind->terminalCount >= 4)
        e.bind(instance, 4, substrate);
    double leading = 0.0;
    int leadingGiven = 0;
    e.keywords(instance, &leading, &leadingGiven);
    if (leadingGiven) {
        if (elem_semis_kind_in(e.type, { "NBJT2" }))
            e.error(" error: no unlabeled parameter permitted on NBJT2\n");
        else
            e.setReal(instance, "area", leading);
    }
}
