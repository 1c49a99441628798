/*
 * Takes one element card apart from left to right: a single cursor starts at the card's text and
 * the name, node, model and keyword readers each move it on. The calls therefore have to follow
 * the word order of the card. The device type that kind() stores feeds the model, parameter and
 * keyword steps, and the name feeds instance(). Failures don't throw; they end up as text on the
 * card.
 */
#include "input/elements.h"

#include "input/deck.h"
#include "input/input_sim.h"
#include "input/models.h"
#include "input/symtab.h"
#include "input/values.h"

#include "circuit/util/memory.h"

#include <cctype>
#include <string>

ElementCard::ElementCard(CircuitRecord* c, inp_symtab* t, card_record* k)
    : circuit(c), table(t), card(k), cursor(k->text)
{
}

bool ElementCard::kind(const char* kindName, const char* absentText)
{
    // Stored before the test, so type stays negative after a failed lookup and must not be used
    // then.
    type = inp_device_index(kindName);
    if (type < 0) {
        error(absentText);
        return false;
    }
    return true;
}

void ElementCard::readName()
{
    inp_next_token(&cursor, &name, 1);
    inp_name_insert(&name, table);
}

NodeRecord* ElementCard::readNode()
{
    char* nodeName = nullptr;
    inp_net_token(&cursor, &nodeName, 1);
    // Counted before the test below, so the text names the missing node by its position from 1: a
    // card that ends after two nodes reports node 3.
    nodesRead++;
    if (!*nodeName) {
        mem_release(nodeName);
        // Only the first missing node is reported; later calls on the same short card just return
        // null.
        if (!nodeMissing) {
            std::string text = " too few nodes: node ";
            text += std::to_string(nodesRead);
            text += " is missing \n";
            error(text.c_str());
        }
        nodeMissing = true;
        return nullptr;
    }
    NodeRecord* node = nullptr;
    int code = inp_node_insert(&nodeName, circuit, table, &node);
    // ERR_EXISTS is the usual result for a node that an earlier card already named, so it counts
    // as success.
    if (code != ERR_OK && code != ERR_EXISTS) {
        mem_release(nodeName);
        report(code);
        return nullptr;
    }
    return node;
}

ModelHeader* ElementCard::defaultModel(char letter)
{
    int slot = inp_default_model_slot(letter);
    if (slot < 0)
        return nullptr;
    // The slot lives in the symbol table, so cards that share the table share the model. For 'r'
    // it is named "R".
    if (!table->defaultModels[slot]) {
        char text[2] = { static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), '\0' };
        char* modelName = txt_clone(text);
        inp_name_insert(&modelName, table);
        report(activeSimulator->modelCreate(circuit, type, &table->defaultModels[slot], modelName));
    }
    return table->defaultModels[slot];
}

ModelHeader* ElementCard::namedModel(char letter, bool* wrong)
{
    *wrong = false;
    char* word = nullptr;
    inp_next_token(&cursor, &word, 1);
    ModelHeader* model = nullptr;
    if (*word) {
        inp_name_insert(&word, table);
        inp_model* entry = nullptr;
        replaceError(inp_model_get(&entry, word, circuit, table));
        if (entry) {
            if (entry->deviceType != type) {
                error("incorrect model type");
                *wrong = true;
                return nullptr;
            }
            model = entry->model;
        }
    } else {
        mem_release(word);
    }
    // Reached with no word, with a word that names no model, or with an entry whose model is null.
    // The word stays consumed in each case.
    return model ? model : defaultModel(letter);
}

InstanceHeader* ElementCard::instance(ModelHeader* model)
{
    // A null model needs no text here.
    if (!model || nodeMissing)
        return nullptr;
    InstanceHeader* created = nullptr;
    report(activeSimulator->instanceCreate(circuit, model, &created, name));
    return created;
}

void ElementCard::bind(InstanceHeader* instance, int terminal, NodeRecord* node)
{
    if (node)
        report(activeSimulator->nodeBind(circuit, instance, terminal, node));
}

void ElementCard::set(InstanceHeader* instance, const char* keyword, ParamValue* value)
{
    // A null value, as from a failed parse, is reported instead of being passed on.
    report(value ? inp_set_param_by_name(keyword, value, circuit, type, instance) : ERR_BAD_VALUE);
}

void ElementCard::setReal(InstanceHeader* instance, const char* keyword, double value)
{
    ParamValue v {};
    v.rValue = value;
    set(instance, keyword, &v);
}

void ElementCard::keywords(InstanceHeader* instance, double* leading, int* leadingGiven)
{
    inp_card_error_take(card, inp_dev_params(&cursor, circuit, type, instance, leading, leadingGiven, table));
}

void ElementCard::report(ErrorCode code)
{
    if (code != ERR_OK)
        inp_card_error_take(card, inp_error_text(code));
}

void ElementCard::error(const char* text)
{
    inp_card_error(card, text);
}

void ElementCard::replaceError(char* text)
{
    // The old text is freed first, since the card owns it; a null argument leaves the card without
    // an error.
    mem_release(card->errorText);
    card->errorText = text;
}
