// The end-node name tree and the program-wide free list of history entries.
#include "devices/elementary/txl/txl_defs.h"

#include "circuit/util/memory.h"

#include <cstring>

TxlNameEntry* TXLtransLineNames = nullptr;

namespace {

TxlHistoryEntry* TXLfreeEntries = nullptr;

} // namespace

TxlNameEntry* TXLnameTreeFind(TxlNameEntry** root, const char* name)
{
    TxlNameEntry** link = root;
    while (*link) {
        TxlNameEntry* entry = *link;
        int order = std::strcmp(entry->name, name);
        if (order == 0)
            return entry;
        // An entry that sorts before the key sends the search to its first child.
        link = &entry->children[order < 0 ? 0 : 1];
    }
    auto* entry = mem_alloc_array<TxlNameEntry>(1);
    entry->name = txt_clone(name);
    *link = entry;
    return entry;
}

void TXLnameTreeRelease(TxlNameEntry** root)
{
    TxlNameEntry* entry = *root;
    if (!entry)
        return;
    TXLnameTreeRelease(&entry->children[0]);
    TXLnameTreeRelease(&entry->children[1]);
    mem_release(entry->endNode);
    mem_release(entry->name);
    mem_release(entry);
    *root = nullptr;
}

TxlHistoryEntry* TXLtakeEntry()
{
    TxlHistoryEntry* entry = TXLfreeEntries;
    if (entry) {
        TXLfreeEntries = entry->nextFree;
        *entry = TxlHistoryEntry {};
        return entry;
    }
    return mem_alloc_array<TxlHistoryEntry>(1);
}

void TXLreleaseEntries(TxlHistoryEntry* first)
{
    while (first) {
        TxlHistoryEntry* next = first->next;
        first->next = nullptr;
        first->nextFree = TXLfreeEntries;
        TXLfreeEntries = first;
        first = next;
    }
}
