/*
 * Interns names and node names in chained hash tables, so that equal texts end up as one shared
 * pointer. An insertion hashes the text, searches one bucket and either hands back the stored copy
 * or links a new entry at the head of the chain. The inserting calls take over the caller's text,
 * and the removing calls find an entry by its pointer and free the text with it. newUid and
 * deleteUid put the simulator's naming requests through these calls on inp_current_symtab, which
 * has to be set before newUid can succeed. Device kinds are looked up separately, with a small
 * memo for each thread.
 */
#include "input/symtab.h"

#include "circuit/frontend_interface.h"
#include "circuit/siminterface.h"
#include "circuit/util/memory.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

inp_symtab* inp_current_symtab = nullptr;

namespace {

// FNV-1a over the bytes of the text: names that differ in one digit
// ("r1" ... "r100000") land in different buckets. The string entries keep
// it, so that a search compares texts only where the hashes agree.
std::uint64_t inp_hash(const char* text)
{
    std::uint64_t hash = 14695981039346656037ull;
    // Reading unsigned bytes keeps characters above 127 from being sign-extended before the XOR.
    // The multiplication is meant to wrap modulo 2^64.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; c++) {
        hash ^= *c;
        hash *= 1099511628211ull;
    }
    return hash;
}

int inp_bucket(std::uint64_t hash, int size)
{
    // The remainder is taken in 64 bits and narrowed afterwards; narrowing the hash first could
    // give a negative index. The size must be at least 1, which inp_symtab_new ensures.
    return static_cast<int>(hash % static_cast<std::uint64_t>(size));
}

inp_name_entry* inp_name_lookup(inp_symtab* table, const char* text, std::uint64_t hash)
{
    for (inp_name_entry* e = table->stringBuckets[inp_bucket(hash, table->stringTableSize)]; e; e = e->next) {
        if (e->hash == hash && std::strcmp(e->text, text) == 0)
            return e;
    }
    return nullptr;
}

inp_node_entry* inp_node_lookup(inp_symtab* table, const char* name, std::uint64_t hash)
{
    for (inp_node_entry* e = table->nodeBuckets[inp_bucket(hash, table->nodeTableSize)]; e; e = e->next) {
        // Node entries keep no hash, so every name in the bucket is compared as text.
        if (std::strcmp(e->name, name) == 0)
            return e;
    }
    return nullptr;
}

// Stores the pointer itself and does not look for duplicates, so callers must have searched the
// table first and must give up the text.
void inp_name_link(inp_symtab* table, char* text, std::uint64_t hash)
{
    auto* entry = static_cast<inp_name_entry*>(mem_alloc(sizeof(inp_name_entry)));
    int bucket = inp_bucket(hash, table->stringTableSize);
    entry->text = text;
    entry->hash = hash;
    entry->next = table->stringBuckets[bucket];
    table->stringBuckets[bucket] = entry;
}

void inp_node_link(inp_symtab* table, inp_node_entry* entry, std::uint64_t hash)
{
    int bucket = inp_bucket(hash, table->nodeTableSize);
    entry->next = table->nodeBuckets[bucket];
    table->nodeBuckets[bucket] = entry;
}

using InpNodeMaker = ErrorCode (*)(CircuitRecord*, NodeRecord**, char*);

// Shared body of the node and ground insertion; make is the simulator call that creates the node.
// On success the table owns *name, while on failure the text remains the caller's and the table is
// unchanged.
int inp_node_make(char** name, CircuitRecord* circuit, inp_symtab* table, NodeRecord** node, InpNodeMaker make)
{
    std::uint64_t hash = inp_hash(*name);
    if (inp_node_entry* present = inp_node_lookup(table, *name, hash)) {
        // The given text is freed without comparing pointers, so it must be a separate copy and
        // not the stored name itself.
        mem_release(*name);
        *name = present->name;
        if (node)
            *node = present->node;
        return ERR_EXISTS;
    }
    auto* entry = static_cast<inp_node_entry*>(mem_alloc(sizeof(inp_node_entry)));
    entry->name = *name;
    ErrorCode code = make ? make(circuit, &entry->node, *name) : ERR_UNSUPPORTED;
    if (code != ERR_OK) {
        mem_release(entry);
        return code;
    }
    if (node)
        *node = entry->node;
    // Linked only after the node has been made, so a failed creation leaves no entry without a
    // node.
    inp_node_link(table, entry, hash);
    return ERR_OK;
}

} // namespace

inp_symtab* inp_symtab_new(int cardCount)
{
    // Keeps both sizes above zero, as the bucket remainder requires: a count of 0 gives two string
    // buckets and one node bucket.
    if (cardCount < 1)
        cardCount = 1;
    auto* table = static_cast<inp_symtab*>(mem_alloc(sizeof(inp_symtab)));
    table->stringTableSize = cardCount + 1;
    table->nodeTableSize = cardCount;
    // Nothing is cleared here, so empty chains and unset default models depend on the allocators
    // giving zeroed memory.
    table->stringBuckets = mem_alloc_array<inp_name_entry*>(static_cast<size_t>(table->stringTableSize));
    table->nodeBuckets = mem_alloc_array<inp_node_entry*>(static_cast<size_t>(table->nodeTableSize));
    return table;
}

void inp_symtab_free(inp_symtab* table)
{
    if (!table)
        return;
    for (int i = 0; i < table->stringTableSize; i++) {
        for (inp_name_entry* e = table->stringBuckets[i]; e;) {
            // The successor is read first, because the entry is gone after the release.
            inp_name_entry* next = e->next;
            mem_release(e);
            e = next;
        }
    }
    for (int i = 0; i < table->nodeTableSize; i++) {
        for (inp_node_entry* e = table->nodeBuckets[i]; e;) {
            inp_node_entry* next = e->next;
            mem_release(e);
            e = next;
        }
    }
    mem_release(table->stringBuckets);
    mem_release(table->nodeBuckets);
    // Keeps newUid and deleteUid from reaching a freed table through the global pointer.
    if (inp_current_symtab == table)
        inp_current_symtab = nullptr;
    mem_release(table);
}

void inp_symtab_free_names(inp_symtab* table)
{
    if (!table)
        return;
    // The texts go first, while the chains can still be walked. Each text must be held by just one
    // entry, or it would be freed twice.
    for (int i = 0; i < table->stringTableSize; i++) {
        for (inp_name_entry* e = table->stringBuckets[i]; e; e = e->next)
            mem_release(e->text);
    }
    for (int i = 0; i < table->nodeTableSize; i++) {
        for (inp_node_entry* e = table->nodeBuckets[i]; e; e = e->next)
            mem_release(e->name);
    }
    inp_symtab_free(table);
}

int inp_default_model_slot(char letter)
{
    int c = std::toupper(static_cast<unsigned char>(letter));
    if (c < 'A' || c > 'Z' || c == 'X')
        return -1;
    // Letters after X move down by one to close the gap: 'W' gives 22, 'Y' gives 23 and 'Z' gives
    // 24, the last slot.
    return c < 'X' ? c - 'A' : c - 'A' - 1;
}

int inp_name_insert(char** text, inp_symtab* table)
{
    std::uint64_t hash = inp_hash(*text);
    if (inp_name_entry* present = inp_name_lookup(table, *text, hash)) {
        // Passing in the stored text itself is allowed; freeing it then would leave the entry
        // pointing at released memory.
        if (present->text != *text)
            mem_release(*text);
        *text = present->text;
        return ERR_EXISTS;
    }
    inp_name_link(table, *text, hash);
    return ERR_OK;
}

// When the name is present, *text is overwritten and the given text is not freed, so a caller that
// owns it must keep another pointer to it. A new text is stored as it is and from then on belongs
// to the table.
int inp_name_share(char** text, inp_symtab* table)
{
    std::uint64_t hash = inp_hash(*text);
    if (inp_name_entry* present = inp_name_lookup(table, *text, hash)) {
        *text = present->text;
        return ERR_EXISTS;
    }
    inp_name_link(table, *text, hash);
    return ERR_OK;
}

int inp_name_find(char** text, inp_symtab* table)
{
    inp_name_entry* present = inp_name_lookup(table, *text, inp_hash(*text));
    if (!present)
        return ERR_NO_PARAM;
    *text = present->text;
    return ERR_OK;
}

int inp_node_insert(char** name, CircuitRecord* circuit, inp_symtab* table, NodeRecord** node)
{
    return inp_node_make(name, circuit, table, node, activeSimulator ? activeSimulator->nodeCreate : nullptr);
}

int inp_ground_insert(CircuitRecord* circuit, char** name, inp_symtab* table, NodeRecord** node)
{
    return inp_node_make(name, circuit, table, node, activeSimulator ? activeSimulator->nodeGround : nullptr);
}

// Here *node is both input and output. A new name stores the caller's node, while a known name
// replaces it with the stored one and does nothing to the node passed in.
int inp_node_entry_insert(char** name, inp_symtab* table, NodeRecord** node)
{
    std::uint64_t hash = inp_hash(*name);
    if (inp_node_entry* present = inp_node_lookup(table, *name, hash)) {
        if (present->name != *name)
            mem_release(*name);
        *name = present->name;
        *node = present->node;
        return ERR_EXISTS;
    }
    auto* entry = static_cast<inp_node_entry*>(mem_alloc(sizeof(inp_node_entry)));
    entry->name = *name;
    entry->node = *node;
    inp_node_link(table, entry, hash);
    return ERR_OK;
}

// The text is hashed to find its bucket, so it must still be readable and unchanged since it was
// stored. An equal text at another address removes nothing, and the result is ERR_OK all the same.
// After a removal every other holder of the pointer is left with freed memory.
int inp_name_remove(inp_symtab* table, char* text)
{
    if (!table || !text)
        return ERR_OK;
    inp_name_entry** link = &table->stringBuckets[inp_bucket(inp_hash(text), table->stringTableSize)];
    // Walking the address of each link lets the first entry of a chain be unlinked in the same way
    // as a later one.
    for (; *link; link = &(*link)->next) {
        if ((*link)->text == text) {
            inp_name_entry* gone = *link;
            *link = gone->next;
            mem_release(gone->text);
            mem_release(gone);
            break;
        }
    }
    return ERR_OK;
}

// Follows the rules of inp_name_remove. The entry and its name are freed, but the circuit's node
// is not touched.
int inp_node_remove(inp_symtab* table, char* text)
{
    if (!table || !text)
        return ERR_OK;
    inp_node_entry** link = &table->nodeBuckets[inp_bucket(inp_hash(text), table->nodeTableSize)];
    for (; *link; link = &(*link)->next) {
        if ((*link)->name == text) {
            inp_node_entry* gone = *link;
            *link = gone->next;
            mem_release(gone->name);
            mem_release(gone);
            break;
        }
    }
    return ERR_OK;
}

namespace {

// The last kind found for each first letter of a kind name. Every element
// card asks for its kind by the same few names: a repeated question of the
// same list is answered from here, checked against the entry it names.
struct InpKindMemo {
    DeviceDescriptor** list;
    int count;
    // Compared as a pointer only and never read through, since the caller's text may no longer
    // exist.
    const char* name;
    int type;
};
// One copy for each thread, so no lock is needed. The slots start zeroed, and a null name matches
// no request.
thread_local InpKindMemo inpKindMemo[32];

} // namespace

int inp_device_index(const char* kindName)
{
    if (!activeSimulator || !activeSimulator->deviceList || !kindName)
        return -1;
    // The low five bits choose the slot, so 'R' (82) and 'r' (114) share slot 18. Kinds that
    // collide merely overwrite each other's memo.
    InpKindMemo& memo = inpKindMemo[static_cast<unsigned char>(kindName[0]) & 31];
    if (memo.name == kindName && memo.list == activeSimulator->deviceList &&
        memo.count == activeSimulator->deviceCount) {
        // The same address may hold different text by now, so the descriptor's name is compared
        // again before the answer is used. The matching count keeps the index in range.
        DeviceDescriptor* kind = memo.list[memo.type];
        if (kind && kind->deviceName && std::strcmp(kind->deviceName, kindName) == 0)
            return memo.type;
    }
    for (int type = 0; type < activeSimulator->deviceCount; type++) {
        DeviceDescriptor* kind = activeSimulator->deviceList[type];
        if (kind && kind->deviceName && kind->deviceName[0] == kindName[0] &&
            std::strcmp(kind->deviceName, kindName) == 0) {
            memo = { activeSimulator->deviceList, activeSimulator->deviceCount, kindName, type };
            return type;
        }
    }
    return -1;
}

// Builds the full name and interns it. A name that already exists is reported as ERR_OK too, so
// the caller gets the shared text and cannot tell it from a new one. For UID_SIGNAL, *node may be
// replaced by the node stored under that name.
ErrorCode newUid(CircuitRecord* /*circuit*/, char** uid, const char* parent, const char* name, int kind,
                 NodeRecord** node)
{
    size_t nameLength = std::strlen(name);
    char* text;
    if (parent) {
        size_t parentLength = std::strlen(parent);
        // The two extra bytes are for '#' and the terminating zero: parent "q1" and name "base"
        // need 2 + 4 + 2 = 8 bytes for "q1#base".
        text = static_cast<char*>(mem_alloc(parentLength + nameLength + 2));
        std::snprintf(text, parentLength + nameLength + 2, "%s#%s", parent, name);
    } else {
        text = static_cast<char*>(mem_alloc(nameLength + 1));
        std::snprintf(text, nameLength + 1, "%s", name);
    }
    inp_symtab* table = inp_current_symtab;
    int result;
    switch (kind) {
    case UID_ANALYSIS:
    case UID_TASK:
    case UID_INSTANCE:
    case UID_MODEL:
    case UID_OTHER:
        if (!table)
            break;
        result = inp_name_insert(&text, table);
        if (result == ERR_OK || result == ERR_EXISTS) {
            *uid = text;
            return ERR_OK;
        }
        return result;
    case UID_SIGNAL: {
        if (!table || !node)
            break;
        result = inp_node_entry_insert(&text, table, node);
        if (result == ERR_OK || result == ERR_EXISTS) {
            *uid = text;
            return ERR_OK;
        }
        return result;
    }
    default:
        break;
    }
    // Reached when there is no table, no node for a signal, or an unknown kind; nothing has taken
    // over the text, so it is freed here.
    mem_release(text);
    return ERR_NO_PARAM;
}

ErrorCode deleteUid(CircuitRecord* /*circuit*/, char* uid, int kind)
{
    // The kind must be the one given to newUid, because it selects the table to search. A null uid
    // or a missing table still gives ERR_OK; only an unknown kind is refused.
    switch (kind) {
    case UID_ANALYSIS:
    case UID_TASK:
    case UID_INSTANCE:
    case UID_MODEL:
    case UID_OTHER: return inp_name_remove(inp_current_symtab, uid);
    case UID_SIGNAL: return inp_node_remove(inp_current_symtab, uid);
    default: return ERR_NO_PARAM;
    }
}
