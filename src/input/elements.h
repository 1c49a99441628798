// The steps that all element-card parsers share: the kind, the instance
// name, the nodes, the model, the instance with its terminals and the
// keyword list. Every problem becomes text on the card; a step that cannot
// go on without what failed ends the card.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

struct CircuitRecord;
struct InstanceHeader;
struct ModelHeader;
struct NodeRecord;
struct card_record;
struct inp_symtab;

struct ElementCard {
    CircuitRecord* circuit;
    inp_symtab* table;
    card_record* card;
    const char* cursor;
    int type = -1;        // device type number
    char* name = nullptr;  // the interned instance name
    int nodesRead = 0;     // node names read so far
    bool nodeMissing = false;  // a node name was missing: no instance

    ElementCard(CircuitRecord* c, inp_symtab* t, card_record* k);

    // Looks the kind up; false, with the text on the card, when absent.
    bool kind(const char* kindName, const char* absentText);
    // Reads and interns the instance name.
    void readName();
    // Reads a node name and finds or makes its node (null after an error).
    // A card that ends before the name has no such node: the text says so
    // and the card makes no instance.
    NodeRecord* readNode();
    // The letter's default model (made on first use, named by the letter).
    ModelHeader* defaultModel(char letter);
    // The model the next word names, of the card's kind; the letter's
    // default model when there is no word or no such model. Sets *wrong
    // (and joins "incorrect model type") when the model is of another kind.
    ModelHeader* namedModel(char letter, bool* wrong);
    // Makes the instance; null (the card ends) when that failed or a node
    // was missing.
    InstanceHeader* instance(ModelHeader* model);
    void bind(InstanceHeader* instance, int terminal, NodeRecord* node);
    void set(InstanceHeader* instance, const char* keyword, ParamValue* value);
    void setReal(InstanceHeader* instance, const char* keyword, double value);
    // Reads the keyword list; gives the leading value through the arguments.
    void keywords(InstanceHeader* instance, double* leading, int* leadingGiven);
    // Joins the text of a non-zero code to the card.
    void report(ErrorCode code);
    // Joins a text to the card.
    void error(const char* text);
    // Puts the text in place of the card's errorText (consumed).
    void replaceError(char* text);
};
