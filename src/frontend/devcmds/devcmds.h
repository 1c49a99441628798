// Device inspection and alteration: devhelp, show, showmod, alter and
// altermod, and the device iterator that show and showmod walk the
// current circuit with.
//
// The iterator visits the circuit's items kind by kind (type numbers from
// 0 up), models in list order and, in instance mode, each model's
// instances in list order. An item is accepted when
//   - there are no device words: the mode accepts every kind
//     (DEVITER_EVERY_KIND) or the kind is one visited by default
//     (DEVITER_DEFAULT_KINDS and the kind's DEV_VISIT_DEFAULT flag);
//   - there are words: one of them matches. A word is an optional leading
//     letter (the instance name's first character), then a text whose last
//     ":" or "#" splits a prefix from a tail: after "#" the tail is a model
//     name, otherwise the end of an instance name; an empty word matches
//     everything.
// In model mode a model is tried with each of its instances in turn (alone
// when it has none) and reported once.
//
// show and showmod print groups of up to n items of one kind side by side,
// n = max(1, (width - 11) / 22); with altshow set one item per block; with
// a first word "-v" a listing through the parameter query.
#pragma once

struct CircuitRecord;
struct ModelHeader;
struct InstanceHeader;
struct WordListNode;

enum : int {
    DEVITER_MODELS = 0x4,
    DEVITER_INSTANCES = 0x8,
    DEVITER_DEFAULT_KINDS = 0x20,
    DEVITER_EVERY_KIND = 0x40,
};

struct DeviceIterator {
    bool live;  // false once the iterator ran out
    int mode;
    CircuitRecord* circuit;
    const WordListNode* words;
    int type;  // the current kind; -1 before the first
    ModelHeader* model;
    InstanceHeader* instance;  // in model mode: the instance that matched, or null
};

// Columns per group of the column layout; show and showmod set it at each
// call (1 for the block layout).
extern int dev_show_columns;

// An iterator on the first accepted item (live false when none): instances
// and models without the model flag, models only with it, default kinds
// when there are no words, plus the extra mode bits.
DeviceIterator deviceIterNew(int extraMode, CircuitRecord* circuit, const WordListNode* words, int modelFlag);
// The next accepted item; live becomes false at the end.
void deviceIterate(DeviceIterator* iterator);

// Prints one item's part of a row: column is the item's place in its group
// (0 up), row the row being printed. Returns the number of rows the item
// needs.
using DeviceColumnPrinter = int (*)(const DeviceIterator* item, int column, void* argument, int row);
// Calls the printer for the current item and the following ones of the same
// kind, at most dev_show_columns items, on a copy of the iterator; returns
// the largest row count the printers gave minus row + 1 (above 0: the
// caller prints another row).
int deviceIterColumns(const DeviceIterator* iterator, DeviceColumnPrinter printer, void* argument, int row);
// Moves past the items deviceIterColumns covers.
void deviceIterSkip(DeviceIterator* iterator);

// True when the word (see above) matches the model and instance (either
// may be null).
bool deviceWordMatches(const char* word, const ModelHeader* model, const InstanceHeader* instance);

void com_devhelp(WordListNode* words);
void com_show(WordListNode* words);
void com_showmod(WordListNode* words);
void com_alter(WordListNode* words);
void com_altermod(WordListNode* words);
