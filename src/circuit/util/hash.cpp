/*
 * Maps text keys to caller-owned data through bucket chains, with a second linked list, the
 * thread, running through the same entries for enumeration. Adding hashes the key, searches its
 * chain, links a new entry into both lists and then grows the table if the count has reached the
 * threshold. Growth and insertion share znhash_link, which relies on the size and bucket array
 * already being the current ones. The table owns its entries and key copies but does not release
 * the data.
 */
#include "circuit/util/hash.h"

#include "circuit/util/memory.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// A request of 4 becomes 7 buckets in znhash_nextPrime, so the first growth comes at 7 * 4 = 28
// entries.
constexpr int kInitialSizeRequest = 4;
constexpr int kMaxDensity = 4;
constexpr int kPrimeCount = 200;

// The odd primes from 3 to 1229, in increasing order.
constexpr std::array<int, kPrimeCount> znhash_make_primes()
{
    std::array<int, kPrimeCount> primes {};
    int count = 0;
    for (int candidate = 3; count < kPrimeCount; candidate += 2) {
        bool prime = true;
        // Divisors up to the square root suffice, and those primes are already in the array
        // because it fills in increasing order.
        for (int i = 0; i < count && primes[i] * primes[i] <= candidate; i++) {
            if (candidate % primes[i] == 0) {
                prime = false;
                break;
            }
        }
        if (prime)
            primes[count++] = candidate;
    }
    return primes;
}

constexpr std::array<int, kPrimeCount> kOddPrimes = znhash_make_primes();
static_assert(kOddPrimes.front() == 3 && kOddPrimes.back() == 1229);

// Reading bytes as signed char keeps the hash the same on platforms where plain char is unsigned.
// For "ab": 9 * 97 + 98 = 971, and 971 % 7 puts it in bucket 5. An empty key hashes to 0.
uint32_t znhash_key_hash(const char* key)
{
    uint32_t h = 0;
    for (const char* p = key; *p; p++)
        h = 9u * h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    return h;
}

int znhash_bucket_index(const ZnHashTable* table, const char* key)
{
    return static_cast<int>(znhash_key_hash(key) % static_cast<uint32_t>(table->size));
}

// The bucket must have been computed for the table's present size; an index taken before a growth
// is stale.
ZnHashEntry* znhash_find(const ZnHashTable* table, const char* key, int bucket)
{
    for (ZnHashEntry* entry = table->buckets[bucket]; entry; entry = entry->bucketNext) {
        if (std::strcmp(entry->key, key) == 0)
            return entry;
    }
    return nullptr;
}

// Puts an entry at the head of its bucket and at the end of the thread.
void znhash_link(ZnHashTable* table, ZnHashEntry* entry)
{
    int bucket = znhash_bucket_index(table, entry->key);
    entry->bucketNext = table->buckets[bucket];
    table->buckets[bucket] = entry;
    entry->threadNext = nullptr;
    entry->threadPrev = table->threadTail;
    if (table->threadTail)
        table->threadTail->threadNext = entry;
    else
        table->threadHead = entry;
    table->threadTail = entry;
    table->entryCount++;
}

void znhash_set_size(ZnHashTable* table, int requested)
{
    // Overwrites the bucket pointer without releasing the old array, so a growing caller must save
    // it first. The new heads are null because mem_alloc zero-fills.
    table->size = znhash_nextPrime(requested);
    table->growThreshold = table->size * table->maxDensity;
    table->buckets = mem_alloc_array<ZnHashEntry*>(static_cast<size_t>(table->size));
}

// Grows the table to the next prime at or above the requested size. The old
// buckets are visited from 0 upward, each chain from its head, and every
// entry is linked again into the new buckets and at the end of the new
// thread. The entries themselves are moved, not copied, so the keys and
// data stay where they are.
void znhash_grow(ZnHashTable* table, int requested)
{
    ZnHashEntry** oldBuckets = table->buckets;
    const int oldSize = table->size;
    znhash_set_size(table, requested);
    // znhash_link counts each entry again, so the count and the thread start from empty.
    table->entryCount = 0;
    table->threadHead = nullptr;
    table->threadTail = nullptr;
    for (int i = 0; i < oldSize; i++) {
        ZnHashEntry* entry = oldBuckets[i];
        while (entry) {
            // Read before linking, because znhash_link overwrites bucketNext.
            ZnHashEntry* next = entry->bucketNext;
            znhash_link(table, entry);
            entry = next;
        }
    }
    mem_release(oldBuckets);
}

} // namespace

ZnHashTable* znhash_create(double growthFactor)
{
    auto* table = static_cast<ZnHashTable*>(mem_alloc(sizeof(ZnHashTable)));
    table->growthFactor = growthFactor;
    // Must be set before znhash_set_size, which multiplies it into the threshold. The count and
    // thread pointers are already zero from mem_alloc.
    table->maxDensity = kMaxDensity;
    znhash_set_size(table, kInitialSizeRequest);
    return table;
}

void znhash_free(ZnHashTable* table)
{
    if (!table)
        return;
    znhash_clear(table);
    mem_release(table->buckets);
    mem_release(table);
}

// A null result also comes back when the key exists with null data, so it does not by itself prove
// an insertion.
void* znhash_add(ZnHashTable* table, const char* key, void* data)
{
    int bucket = znhash_bucket_index(table, key);
    if (ZnHashEntry* existing = znhash_find(table, key, bucket))
        return existing->data;
    auto* entry = static_cast<ZnHashEntry*>(mem_alloc(sizeof(ZnHashEntry)));
    entry->key = txt_clone(key);
    entry->data = data;
    znhash_link(table, entry);
    // The new entry is already counted here. With factor 2, the 28th entry in 7 buckets requests
    // 14, which gives 17 buckets and a threshold of 68. With factor 1 the request is 8, giving 11
    // buckets. The 1e9 bound keeps the conversion to int in range.
    if (table->entryCount >= table->growThreshold) {
        double grown = table->size * table->growthFactor;
        // A factor that does not enlarge the table still leaves it with at
        // least its present size, so a table never shrinks below its count.
        int requested = grown > table->size && grown < 1e9 ? static_cast<int>(grown) : table->size + 1;
        znhash_grow(table, requested);
    }
    return nullptr;
}

void* znhash_lookup(const ZnHashTable* table, const char* key)
{
    ZnHashEntry* entry = znhash_find(table, key, znhash_bucket_index(table, key));
    return entry ? entry->data : nullptr;
}

void znhash_clear(ZnHashTable* table)
{
    ZnHashEntry* entry = table->threadHead;
    while (entry) {
        // The link is read before its entry is released.
        ZnHashEntry* next = entry->threadNext;
        mem_release(entry->key);
        mem_release(entry);
        entry = next;
    }
    for (int i = 0; i < table->size; i++)
        table->buckets[i] = nullptr;
    table->threadHead = nullptr;
    table->threadTail = nullptr;
    table->entryCount = 0;
}

void* znhash_enumerateRE(ZnHashEntry** cursor, const ZnHashTable* table)
{
    if (!cursor) {
        std::fprintf(stderr, "ERROR[%s]:Null iterator pointer.\n", "znhash_enumerateRE");
        return nullptr;
    }
    // Reads the entry under the cursor, so that entry must still exist. At the end the cursor
    // becomes null and a further call starts over; where null data may be stored, test the cursor
    // rather than the result to detect the end.
    ZnHashEntry* entry = *cursor ? (*cursor)->threadNext : table->threadHead;
    *cursor = entry;
    return entry ? entry->data : nullptr;
}

int znhash_nextPrime(int n)
{
    if (n <= 7)
        return 7;
    // The wider type lets the candidate pass the int range without overflowing during the search.
    long long candidate = n;
    if (candidate % 2 == 0)
        candidate++;
    for (;;) {
        // Stepping before the test means n itself is not returned: 11 gives 13, and 8 goes through
        // 9 to 11.
        candidate += 2;
        bool accepted = true;
        for (int prime : kOddPrimes) {
            if (static_cast<long long>(prime) * prime > candidate)
                break;
            if (candidate % prime == 0) {
                accepted = false;
                break;
            }
        }
        if (accepted)
            return static_cast<int>(candidate);
    }
}

int cmp_leading_text(const void* a, const void* b)
{
    // qsort passes the address of an array element, which points to a record, whose first field
    // points to the text; hence two dereferences.
    const char* textA = **static_cast<char* const* const*>(a);
    const char* textB = **static_cast<char* const* const*>(b);
    const auto* ua = reinterpret_cast<const unsigned char*>(textA);
    const auto* ub = reinterpret_cast<const unsigned char*>(textB);
    // Stops at the first difference or at a shared end, so neither text is read past its
    // terminator. "ab" against "abc" gives 0 - 99 = -99.
    while (*ua && *ua == *ub) {
        ua++;
        ub++;
    }
    return static_cast<int>(*ua) - static_cast<int>(*ub);
}
