// The end-node name tree and the program-wide free list of history entries.
#include "devices/elementary/txl/txl_defs.h"
#include "devices/elementary/txl/line_shared.h"

#include "circuit/util/memory.h"

TxlNameEntry* TXLtransLineNames = nullptr;

namespace {

TxlHistoryEntry* TXLfreeEntries = nullptr;

} // namespace

TxlNameEntry* TXLnameTreeFind(TxlNameEntry** root, const char* name)
{
    return LINEnameFind(root, name);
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
    return LINEtakeEntry(&TXLfreeEntries);
}

void TXLreleaseEntries(TxlHistoryEntry* first)
{
    LINErecycleChain(&TXLfreeEntries, first);
}
