// The symbol tables of a circuit build and the unique names of its objects.
//
// Every name a circuit keeps (instances, models, jobs, controlling sources,
// internal nodes and output names, node names) is interned once in the
// build's inp_symtab, so that names compare by identity afterwards. The
// string table holds every name but the nodes; the node table maps a node
// name to the circuit's node. Both are chained hash tables whose size is
// fixed by the deck's card count n: n + 1 buckets for strings, n for
// nodes. The hash of a name is FNV-1a over its bytes; a string entry keeps
// it (a node entry stays at three pointers).
//
// An interned text belongs to the circuit objects that point at it; freeing
// the table releases its entries and buckets only.
#pragma once

#include "circuit/util/errors.h"

#include <cstdint>

struct CircuitRecord;
struct NodeRecord;
struct ModelHeader;

struct inp_name_entry {
    char* text;
    inp_name_entry* next;
    std::uint64_t hash;  // of the text
};

struct inp_node_entry {
    char* name;
    NodeRecord* node;
    inp_node_entry* next;
};

// Default-model slots, one per element letter A to Z without X.
enum : int { INP_DEFAULT_MODEL_SLOTS = 25 };

struct inp_symtab {
    inp_name_entry** stringBuckets;
    inp_node_entry** nodeBuckets;
    int stringTableSize;
    int nodeTableSize;
    ModelHeader* defaultModels[INP_DEFAULT_MODEL_SLOTS];
};

inp_symtab* inp_symtab_new(int cardCount);
void inp_symtab_free(inp_symtab* table);
// As inp_symtab_free, and every interned text is freed as well: for a
// circuit that is being removed, once its objects (which point at the
// texts) are gone.
void inp_symtab_free_names(inp_symtab* table);

// The default-model slot of an element letter (either case); -1 for X and
// anything that is no letter.
int inp_default_model_slot(char letter);

// Interns the name: 0 when it was new (the text itself is stored); 2 when
// it was present (the text is freed and *text becomes the stored copy).
int inp_name_insert(char** text, inp_symtab* table);
// As inp_name_insert, but a present name leaves the given text alone.
int inp_name_share(char** text, inp_symtab* table);
// 0 and *text the stored copy when present; 7 (nothing changed) when absent.
int inp_name_find(char** text, inp_symtab* table);

// Finds or creates the node of that name (nodeCreate of the simulator
// interface): 0 when new, 2 when present (the text freed, *name and *node
// the stored ones), or the creation's code.
int inp_node_insert(char** name, CircuitRecord* circuit, inp_symtab* table, NodeRecord** node);
// The same, making a new node as the circuit's ground (nodeGround).
int inp_ground_insert(CircuitRecord* circuit, char** name, inp_symtab* table, NodeRecord** node);
// Enters a node that the caller has made: 0 when new, 2 when present (the
// text freed, the stored name and node returned).
int inp_node_entry_insert(char** name, inp_symtab* table, NodeRecord** node);

// Remove the entry whose stored text is this very pointer (identity),
// freeing the text and the entry; always 0.
int inp_name_remove(inp_symtab* table, char* text);
int inp_node_remove(inp_symtab* table, char* text);

// The device type number whose descriptor name equals the text exactly, or -1.
int inp_device_index(const char* kindName);

// The symbol table of the front end's current circuit, which newUid,
// deleteUid and the default models use. The front end sets it whenever it
// makes a circuit current; the circuit builder sets it before the passes.
extern inp_symtab* inp_current_symtab;

// Slots 0 and 1 of the FrontEndInterface.
ErrorCode newUid(CircuitRecord* circuit, char** uid, const char* parent, const char* name, int kind,
                 NodeRecord** node);
ErrorCode deleteUid(CircuitRecord* circuit, char* uid, int kind);
