// The end-node name tree and the program-wide free list of history entries,
// and their release once no line refers to them.
#include "devices/elementary/txl/txl_defs.h"
#include "devices/elementary/common/line_shared.h"

#include "circuit/util/memory.h"

TxlNameEntry* TXLtransLineNames = nullptr;

namespace {

TxlHistoryEntry* TXLfreeEntries = nullptr;

// Instances, over every circuit of the program, whose states refer to
// end-node records of the tree.
int TXLlinkedLines = 0;

} // namespace

TxlNameEntry* TXLnameTreeFind(TxlNameEntry** root, const char* name)
{
    return LINEnameFind(root, name);
}

void TXLnameTreeRelease(TxlNameEntry** root)
{
    LINEnameRelease(root, &TxlNameEntry::endNode);
}

TxlHistoryEntry* TXLtakeEntry()
{
    return LINEtakeEntry(&TXLfreeEntries);
}

void TXLreleaseEntries(TxlHistoryEntry* first)
{
    LINErecycleChain(&TXLfreeEntries, first);
}

void TXLcountLinkedLines(int change)
{
    TXLlinkedLines += change;
}

void TXLhistoryReset()
{
    LINEreleaseUnused(&TXLlinkedLines, &TXLtransLineNames, &TxlNameEntry::endNode, &TXLfreeEntries);
}
