// Element cards of diodes.
//
//   D<name> anode cathode [model] [area] [keywords]
//
// The model chooses the kind: the junction diode, or one of the numerical
// diodes (NUMD, NUMD2), whose two contacts take the anode and cathode.
// Without a model the letter's default model, a junction diode, is used.
#include "input/elements.h"
#include "input/passes.h"

#include "input/deck.h"
#include "input/models.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/device.h"
#include "circuit/util/memory.h"

#include <cstring>

namespace {

bool elem_diode_kind(int type)
{
    const DeviceDescriptor* kind = DEVdescriptor(type);
    if (!kind || !kind->deviceName)
        return false;
    for (const char* name : { "Diode", "NUMD", "NUMD2" }) {
        if (std::strcmp(kind->deviceName, name) == 0)
            return true;
    }
    return false;
}

bool elem_is_kind(int type, const char* name)
{
    const DeviceDescriptor* kind = DEVdescriptor(type);
    return kind && kind->deviceName && std::strcmp(kind->deviceName, name) == 0;
}

} // namespace

void inp_elem_d(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    if (!e.kind("Diode", "Device type Diode not supported by this binary\n"))
        return;
    e.readName();
    NodeRecord* anode = e.readNode();
    NodeRecord* cathode = e.readNode();

    char* word = nullptr;
    inp_next_token(&e.cursor, &word, 1);
    // A card without its model word is looked up under the empty name, so
    // that it is reported as any unknown model is.
    ModelHeader* model = nullptr;
    inp_name_insert(&word, table);
    inp_model* entry = nullptr;
    e.replaceError(inp_model_get(&entry, word, circuit, table));
    if (entry) {
        if (!elem_diode_kind(entry->deviceType)) {
            e.error("incorrect model type");
            return;
        }
        e.type = entry->deviceType;
        model = entry->model;
    }
    if (!model)
        model = e.defaultModel('D');

    InstanceHeader* instance = e.instance(model);
    if (!instance)
        return;
    e.bind(instance, 1, anode);
    e.bind(instance, 2, cathode);
    double leading = 0.0;
    int leadingGiven = 0;
    e.keywords(instance, &leading, &leadingGiven);
    if (leadingGiven) {
        if (elem_is_kind(e.type, "NUMD2"))
            e.error(" error:  no unlabelled parameter permitted on NUMD2\n");
        else
            e.setReal(instance, "area", leading);
    }
}
