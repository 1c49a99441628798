// Subcircuit expansion: every instance line (first letter x) is replaced by
// a renamed copy of its subcircuit's body, repeatedly, until none is left.
//
// inp_subckt_expand runs, in this order:
//   1. the numeric-parameter copy pass (nupa_copy) over every card;
//   2. .global nodes noted, parentheses around node lists blanked;
//   3. subckt_collect_and_expand: the definitions of the deck are taken
//      out (each body first expanded on its own, so that definitions nested
//      in it stay local to it), then the instance lines are expanded pass
//      after pass, at most 21 levels deep;
//   4. the numeric-parameter evaluation pass over the flat deck.
//
// Renaming in instance x1 whose formal nodes are a b: an element r1 becomes
// r.x1.r1, an instance x2 becomes x1.x2, a formal node takes its actual
// node, "0", "null" and .global nodes stay, any other node n becomes x1.n,
// a model nm defined in the body becomes x1:nm. v(n) and i(v1) references
// in the rest of a card are renamed the same way.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct card_record;
struct SubcktModels;

struct SubcktDefinition {
    char* name;        // the word after the definition word
    char* formals;     // the formal node names
    int nodeCount;     // words in formals
    card_record* body; // the cards between the definition and its end line
    SubcktDefinition* next;
    SubcktModels* models;  // what its body's model cards need, found at its first instance (or null)
};

// The expanded deck (the cards after the title), or null after an error;
// the cards given are used up either way.
card_record* inp_subckt_expand(card_record* deck);

// Collects and removes the definitions of one list of cards and expands
// its instance lines; the new list, or null (the list then freed).
card_record* subckt_collect_and_expand(card_record* deck);

// Renames one copy of a body for an instance; 0 on an error (reported).
int subckt_translate(const char* subcktName, card_record* body, const char* formals, const char* actualText,
                     const char* instanceName);

// How many words after the element name are nodes; 0 after an error.
int subckt_node_count(const card_record* card);

// What one expansion keeps while it runs.
struct SubcktSettings {
    std::string start = ".subckt";
    std::string end = ".ends";
    std::string invoke = "x";
    std::string model = ".model";
    bool nobjthack = false;
};

// The definitions of one level by name (the latest definition of a name
// wins, as the list holds the latest first).
using SubcktLevel = std::unordered_map<std::string, SubcktDefinition*>;

struct SubcktState {
    SubcktSettings settings;
    std::vector<std::string> globalNodes;
    // The global model names, and the names that binned models of the list
    // are used by (a name "nm.1" is used as "nm").
    std::unordered_set<std::string> globalModels;
    std::unordered_set<std::string> globalModelBins;
    // The definitions of each level being expanded, the innermost last.
    std::vector<SubcktLevel> levels;
};
extern SubcktState subcktState;

// The definition of that name in the innermost level that has one, or null.
SubcktDefinition* subckt_find_definition(const std::string& name);

// Adds a model name to the global list.
void subckt_add_global_model(const std::string& name);
// True when the word names a model of the global list, or the binned
// models "word.<digits>" of one.
bool subckt_global_model(const std::string& word);

// The bins of binned model families ("nm.1", "nm.2", ... used as "nm" by
// MOSFET cards) inside a body are not copied into each instance: an
// instance gets a comment card in their place, and once its element cards
// have their values (the numeric-parameter pass), the bins those cards
// choose by their l and w are copied in behind that card and evaluated
// there, as their full copies would have been. Families where that could
// give another deck (a bin limit that is an expression, a random function
// on a card, a bin used by another card or before the family, ...) are
// copied whole.
//
// The copy of a body for an instance, with the instance's copies of the
// families that are made on use left out (a comment card in their place);
// its model cards renamed (".model nm" -> ".model x1:nm") and the element
// cards that use them too.
card_record* subckt_copy_body(SubcktDefinition* definition, const std::string& instanceName);
// When the card is the comment card of such a family, copies in behind it
// the bins that its instance's element cards choose; true when it was one.
bool subckt_make_chosen_bins(card_record* card);
// Ends what an expansion kept for the families.
void subckt_models_reset();
