// Completion keyword trees: one character tree per completion class of the
// words that may follow a command (command names, aliases, variables,
// plots, labels ...), and the tree of command names with the classes of
// their arguments.
//
// Each level of a tree holds one character of the words; siblings are kept
// in ascending order of that character. A node that only leads to longer
// words is intermediate.
#pragma once

#include <cstdint>

struct WordListNode;

struct kw_node {
    char* text;          // the word up to and including this node's character
    uint32_t masks[4];   // command tree only: classes of arguments 1 to 4
    char intermediate;   // 1 when the node is no word itself
    kw_node* child;
    kw_node* next;
    kw_node* previous;
    kw_node* parent;
};

// Completion classes by bit number.
enum : int {
    CC_FILE = 0,
    CC_ALIAS = 1,
    CC_CIRCUIT = 2,
    CC_COMMAND = 3,
    CC_BREAKPOINT = 4,
    CC_DEVICE = 5,
    CC_LISTING = 6,
    CC_NODE = 7,
    CC_PLOT = 8,
    CC_PLOTKEYWORD = 9,
    CC_RESOURCE = 10,
    CC_BREAKKEYWORD = 11,
    CC_UDFUNC = 12,
    CC_VARIABLE = 13,
    CC_VECTOR = 14,
    CC_LABEL = 15,
    CC_VECTYPE = 16,
    CC_DEVKIND = 17,
    CC_CLASS_COUNT = 18,
};

extern kw_node* cp_command_tree;
extern kw_node* cp_kw_classes[CC_CLASS_COUNT];

// The node of the word: with create the missing nodes are made (the
// caller clears the intermediate flag to make it a word); without, only an
// existing word's node is returned. Null for an empty word.
kw_node* cp_kw_add(kw_node** tree, const char* word, bool create);
// Adds a word to a class (nothing while completion is off).
void cp_kw_add_class_word(int classBit, const char* word);
// Adds a command with the classes of its arguments (nothing while
// completion is off).
void cp_kw_add_command(const char* word, const uint32_t masks[4]);
void cp_kw_remove(int classBit, const char* word);
void cp_kw_remove_command(const char* word);
// A new word list of the words of the tree, depth first.
WordListNode* cp_kw_words(const kw_node* tree);
void cp_kw_free_tree(kw_node* tree);
// Frees every tree (for tests).
void cp_kw_reset();

// The variable names known to completion, in order.
extern const char* const cp_known_variable_names[];
extern const int cp_known_variable_count;
