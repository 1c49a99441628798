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
#include <vector>

struct card_record;

struct SubcktDefinition {
    char* name;        // the word after the definition word
    char* formals;     // the formal node names
    int nodeCount;     // words in formals
    card_record* body; // the cards between the definition and its end line
    SubcktDefinition* next;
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

struct SubcktState {
    SubcktSettings settings;
    std::vector<std::string> globalNodes;
    std::vector<std::string> globalModels;
    // The definitions of each level being expanded, the innermost last.
    std::vector<SubcktDefinition*> levels;
};
extern SubcktState subcktState;

// Renames the models a body copy defines (".model nm" -> ".model x1:nm")
// and the element lines of the copy that use them.
void subckt_rename_models(card_record* body, const std::string& instanceName);
