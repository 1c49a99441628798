// Chained hash tables from text keys to opaque data pointers.
//
// Besides its bucket chains a table keeps its entries on a doubly linked
// thread in insertion order, so a caller can enumerate them with a cursor of
// its own (znhash_enumerateRE). Keys are copied at insertion and unique.
// The table grows by its growth factor to the next prime size when the
// average chain length reaches four; growth rebuilds the thread by visiting
// the old buckets from index 0 upward, each chain from its head (newest
// first), so after a growth enumeration follows that order instead of the
// insertion order.
//
// The bucket of a key: h = 0, then h = 9 * h + byte for every byte (the byte
// read as a signed 8-bit value, 32-bit wrap-around), bucket = (unsigned) h
// modulo the size.
#pragma once

struct ZnHashEntry {
    char* key;                // owned copy of the key
    void* data;               // the caller's data
    ZnHashEntry* bucketNext;  // next entry of the same bucket
    ZnHashEntry* threadNext;  // neighbours in thread order
    ZnHashEntry* threadPrev;
};

struct ZnHashTable {
    ZnHashEntry** buckets;  // chain heads, size entries
    ZnHashEntry* threadHead;
    ZnHashEntry* threadTail;
    double growthFactor;    // size multiplier applied on growth
    int size;               // number of buckets, a prime (7 at creation)
    int maxDensity;         // entries per bucket at which the table grows (4)
    int entryCount;
    int growThreshold;      // size * maxDensity
};

// A new empty table of 7 buckets.
ZnHashTable* znhash_create(double growthFactor);

// Releases every entry, its key, the buckets and the table; null is ignored.
void znhash_free(ZnHashTable* table);

// Adds an entry for a new key and returns null; when the key exists already
// returns its data and changes nothing.
void* znhash_add(ZnHashTable* table, const char* key, void* data);

// The data stored under the key, or null.
void* znhash_lookup(const ZnHashTable* table, const char* key);

// Releases every entry; the bucket array and the size stay.
void znhash_clear(ZnHashTable* table);

// Thread enumeration: *cursor null starts at the first entry, otherwise moves
// to the entry after *cursor. Updates *cursor and returns the entry's data,
// or null at the end. A null cursor address is reported and gives null.
void* znhash_enumerateRE(ZnHashEntry** cursor, const ZnHashTable* table);

// 7 for n up to 7; otherwise the smallest prime at least n + 2 (odd n) or
// n + 3 (even n), trial division by the odd primes up to 1229.
int znhash_nextPrime(int n);

// For qsort over arrays of pointers to records whose first field is a text:
// the two texts compared as unsigned bytes (negative, 0, positive).
int cmp_leading_text(const void* a, const void* b);
