// The device iterator of show and showmod and the matching of device
// words.
#include "frontend/devcmds/devcmds.h"

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/siminterface.h"
#include "circuit/util/wordlist.h"

#include <cstring>
#include <strings.h>

int dev_show_columns = 3;

namespace {

const DeviceDescriptor* dev_iter_kind(int type)
{
    if (!activeSimulator || type < 0 || type >= activeSimulator->deviceCount)
        return nullptr;
    return activeSimulator->deviceList[type];
}

// Without words a kind is visited when the mode takes every kind, or the
// default kinds and this is one; with words every kind is tried.
bool dev_iter_kind_accepted(const DeviceIterator* it, const DeviceDescriptor* kind)
{
    if (!kind)
        return false;
    if (it->words)
        return true;
    if (it->mode & DEVITER_EVERY_KIND)
        return true;
    return (it->mode & DEVITER_DEFAULT_KINDS) && (kind->deviceFlags & DEV_VISIT_DEFAULT);
}

bool dev_iter_words_match(const WordListNode* words, const ModelHeader* model, const InstanceHeader* instance)
{
    for (const WordListNode* w = words; w; w = w->next) {
        if (deviceWordMatches(w->word ? w->word : "", model, instance))
            return true;
    }
    return false;
}

// The item the iterator stands on passes its words; in model mode the
// instance that made the model match is kept.
bool dev_iter_item_accepted(DeviceIterator* it)
{
    if (!it->words)
        return true;
    if (it->mode & DEVITER_INSTANCES)
        return dev_iter_words_match(it->words, it->model, it->instance);
    if (!it->model->instances)
        return dev_iter_words_match(it->words, it->model, nullptr);
    for (InstanceHeader* here = it->model->instances; here; here = here->nextInstance) {
        if (dev_iter_words_match(it->words, it->model, here)) {
            it->instance = here;
            return true;
        }
    }
    return false;
}

// The next item in walking order, accepted or not; false at the end.
bool dev_iter_next_item(DeviceIterator* it)
{
    bool instances = it->mode & DEVITER_INSTANCES;
    if (instances && it->instance) {
        it->instance = it->instance->nextInstance;
        if (it->instance)
            return true;
    }
    ModelHeader* model = it->model ? it->model->nextModel : nullptr;
    int count = activeSimulator ? activeSimulator->deviceCount : 0;
    for (;;) {
        for (; model; model = model->nextModel) {
            if (!instances || model->instances) {
                it->model = model;
                it->instance = instances ? model->instances : nullptr;
                return true;
            }
        }
        if (++it->type >= count)
            return false;
        if (dev_iter_kind_accepted(it, dev_iter_kind(it->type)))
            model = CKTmodelHead(it->circuit, it->type);
    }
}

bool dev_iter_is_separator(char c)
{
    return c == ':' || c == '#';
}

} // namespace

bool deviceWordMatches(const char* word, const ModelHeader* model, const InstanceHeader* instance)
{
    if (!*word)
        return true;
    const char* name = instance ? instance->instanceName : nullptr;
    // The leading letter, then the rest R.
    char letter = 0;
    const char* rest = word;
    if (!dev_iter_is_separator(word[0])) {
        letter = word[0];
        rest = word + 1;
    }
    // The last separator of R splits the prefix P from the tail T.
    const char* separator = nullptr;
    for (const char* p = rest; *p; p++) {
        if (dev_iter_is_separator(*p))
            separator = p;
    }
    const char* tail = separator ? separator + 1 : rest;
    bool modelTail = separator && *separator == '#';
    bool root = false;
    bool hasPrefix = false;
    size_t prefixLength = 0;
    if (separator) {
        prefixLength = static_cast<size_t>(separator - rest);
        if (prefixLength == 0) {
            root = true;  // ":tail" or "#tail": names at the top level
        } else if (prefixLength == 1 && rest[0] == ':') {
            prefixLength = 0;  // "::tail": no prefix
        } else {
            hasPrefix = true;
            if (rest[prefixLength - 1] == ':')
                prefixLength--;  // "a::tail": the prefix is "a"
        }
    }
    if (letter && !(name && name[0] == letter))
        return false;
    if (root && name && name[0] && name[1] == ':')
        return false;
    if (hasPrefix && !(name && name[0] && strncasecmp(name + 1, rest, prefixLength) == 0))
        return false;
    if (!*tail)
        return true;
    if (modelTail)
        return model && model->modelName && std::strcmp(model->modelName, tail) == 0;
    // The instance name after its letter, its prefix and the separator.
    size_t skip = 1 + (hasPrefix ? prefixLength + 1 : 0);
    return name && std::strlen(name) >= skip && std::strcmp(name + skip, tail) == 0;
}

DeviceIterator deviceIterNew(int extraMode, CircuitRecord* circuit, const WordListNode* words, int modelFlag)
{
    DeviceIterator it {};
    it.mode = (modelFlag ? DEVITER_MODELS : DEVITER_INSTANCES | DEVITER_MODELS) | extraMode;
    if (!words)
        it.mode |= DEVITER_DEFAULT_KINDS;
    it.circuit = circuit;
    it.words = words;
    it.type = -1;
    it.live = circuit != nullptr;
    if (it.live)
        deviceIterate(&it);
    return it;
}

void deviceIterate(DeviceIterator* it)
{
    while (it->live) {
        if (!dev_iter_next_item(it)) {
            it->live = false;
            it->model = nullptr;
            it->instance = nullptr;
            return;
        }
        if (dev_iter_item_accepted(it))
            return;
    }
}

int deviceIterColumns(const DeviceIterator* iterator, DeviceColumnPrinter printer, void* argument, int row)
{
    DeviceIterator item = *iterator;
    int most = 0;
    for (int column = 0; item.live && column < dev_show_columns && item.type == iterator->type; column++) {
        int rows = printer(&item, column, argument, row);
        if (rows > most)
            most = rows;
        deviceIterate(&item);
    }
    return most - (row + 1);
}

void deviceIterSkip(DeviceIterator* iterator)
{
    int type = iterator->type;
    for (int column = 0; iterator->live && column < dev_show_columns && iterator->type == type; column++)
        deviceIterate(iterator);
}
