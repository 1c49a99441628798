// Element cards of MOSFETs.
//
//   M<name> drain gate source bulk [n5 [n6 [n7]]] model [keywords]
//
// The SOI and high-voltage kinds have up to three terminals beyond the
// bulk, so the card does not say by its shape where the model name is. It
// is found by probing: word 5 is the model when a model of that name exists
// (or a binned family for it holds the card's l and w), else word 6, else 7,
// else 8; when none of them names a model, word 5 is taken as the model
// name of a four-node card. The probes make a model they find but put no
// text on the card. The terminals that a five- to seven-terminal kind does
// not get from the card are left unconnected (-1) up to terminal 7.
#include "input/elements.h"
#include "input/passes.h"

#include "input/deck.h"
#include "input/input_sim.h"
#include "input/models.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/device.h"
#include "circuit/util/memory.h"

#include <cstring>
#include <initializer_list>

namespace {

bool elem_mos_kind_in(int type, std::initializer_list<const char*> names)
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

// The kinds that take a fifth and sixth terminal, and those that take a seventh.
const std::initializer_list<const char*> elemMosSixTerminalKinds = { "B4SOI",   "B3SOIPD", "B3SOIFD",
                                                                     "B3SOIDD", "HiSIMHV", "SOI3" };
const std::initializer_list<const char*> elemMosSevenTerminalKinds = { "B4SOI", "B3SOIPD", "B3SOIFD", "B3SOIDD" };

const std::initializer_list<const char*> elemMosKinds = {
    "Mos1",    "Mos2",     "Mos3",    "Mos5",    "Mos6",    "Mos8",    "Mos9",    "BSIM1",
    "BSIM2",   "BSIM3",    "BSIM3v0", "BSIM3v1", "BSIM3v32", "BSIM4",  "BSIM4v4", "BSIM4v5",
    "BSIM4v6", "B3SOIPD",  "B3SOIFD", "B3SOIDD", "B4SOI",   "SOI3",    "HiSIM2",  "HiSIMHV",
    "NUMOS",
};

// A probing lookup: the entry of that name when it can be provided (made
// now if it is new), else null; the lookup's text is dropped.
inp_model* elem_mos_probe(const char* word, CircuitRecord* circuit, inp_symtab* table)
{
    inp_model* entry = nullptr;
    mem_release(inp_model_get(&entry, word, circuit, table));
    return entry;
}

} // namespace

void inp_elem_m(CircuitRecord* circuit, inp_symtab* table, card_record* card)
{
    ElementCard e(circuit, table, card);
    e.readName();
    NodeRecord* nodes[4];
    for (NodeRecord*& node : nodes)
        node = e.readNode();

    // Words 5 to 8; `extra` becomes the number of nodes before the model.
    char* words[4] = {};
    inp_net_token(&e.cursor, &words[0], 1);
    const char* afterWord5 = e.cursor;
    int extra = -1;
    inp_model* probed = elem_mos_probe(words[0], circuit, table);
    if (!probed)
        inp_model_bin(words[0], circuit, &probed, table, afterWord5);
    if (probed) {
        extra = 0;
    } else {
        for (int k = 1; k < 4 && extra < 0; k++) {
            if (k < 3)
                inp_net_token(&e.cursor, &words[k], 1);
            else
                inp_next_token(&e.cursor, &words[k], 1);
            probed = elem_mos_probe(words[k], circuit, table);
            if (probed)
                extra = k;
        }
    }
    if (extra < 0) {
        extra = 0;
        e.cursor = afterWord5;
    }
    auto releaseFrom = [&words](int first) {
        for (int k = first; k < 4; k++) {
            mem_release(words[k]);
            words[k] = nullptr;
        }
    };

    if (extra > 0) {
        bool seven = extra == 3;
        if (!elem_mos_kind_in(probed->deviceType, seven ? elemMosSevenTerminalKinds : elemMosSixTerminalKinds)) {
            if (extra == 1)
                e.error("only level 55-58,61,62: B3SOI(PD|FD|DD), B4SOI, STAG (SOI3) and HiSIMHV can have 5 nodes");
            else if (extra == 2)
                e.error("only level 55-58,61,62: B3SOI(PD|FD|DD), B4SOI, STAG (SOI3) and HiSIMHV can have 6 nodes");
            else
                e.error("only level 55-58: B3SOI(PD|FD|DD) and B4SOI can have 7 nodes");
            releaseFrom(0);
            return;
        }
    }
    // Only the words before the model are nodes; those behind it (read by
    // the probes of a four-node card) are read again as keywords.
    releaseFrom(extra + 1);

    char* modelName = words[extra];
    words[extra] = nullptr;
    inp_name_insert(&modelName, table);
    inp_model* entry = nullptr;
    char* text = inp_model_get(&entry, modelName, circuit, table);
    if (!entry)
        inp_model_bin(modelName, circuit, &entry, table, afterWord5);
    ModelHeader* model = nullptr;
    if (entry) {
        mem_release(text);
        e.replaceError(nullptr);
        if (!elem_mos_kind_in(entry->deviceType, elemMosKinds)) {
            e.error("incorrect model type");
            releaseFrom(0);
            return;
        }
        e.type = entry->deviceType;
        model = entry->model;
    } else {
        e.replaceError(text);
        if (!e.kind("Mos1", "Device type MOS1 not supported by this binary\n")) {
            releaseFrom(0);
            return;
        }
        model = e.defaultModel('M');
    }

    InstanceHeader* instance = e.instance(model);
    if (!instance) {
        releaseFrom(0);
        return;
    }
    for (int k = 0; k < 4; k++)
        e.bind(instance, k + 1, nodes[k]);
    if (elem_mos_kind_in(e.type, elemMosSixTerminalKinds)) {
        for (int k = 0; k < extra; k++) {
            NodeRecord* node = nullptr;
            int code = inp_node_insert(&words[k], circuit, table, &node);
            if (code != ERR_OK && code != ERR_EXISTS) {
                mem_release(words[k]);
                e.report(code);
            }
            words[k] = nullptr;
            e.bind(instance, 5 + k, node);
        }
        // Terminals the card does not give are not connected.
        for (int k = 4 + extra; k < INSTANCE_TERMINALS; k++)
            instance->terminalNodes[k] = -1;
    }
    releaseFrom(0);

    double leading = 0.0;
    int leadingGiven = 0;
    e.keywords(instance, &leading, &leadingGiven);
    if (leadingGiven)
        e.error(" error:  no unlabeled parameter permitted on mosfet\n");
}
