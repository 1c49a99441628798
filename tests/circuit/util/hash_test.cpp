#include "circuit/util/hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The bucket rule worked out independently of the table: h = 9h + byte
// with the byte taken as signed, wrapping at 32 bits.
unsigned bucket_of(const std::string& key, unsigned size, bool signedBytes = true)
{
    uint64_t h = 0;
    for (char c : key) {
        int64_t byte = signedBytes ? static_cast<signed char>(c) : static_cast<unsigned char>(c);
        h = (9 * h + static_cast<uint64_t>(byte)) & 0xffffffffu;
    }
    return static_cast<unsigned>(h % size);
}

bool is_prime(int n)
{
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; d++)
        if (n % d == 0)
            return false;
    return true;
}

std::vector<std::string> keys(int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; i++)
        out.push_back("node" + std::to_string(i * 7 + 3));
    return out;
}

// Enumerates the table; the data of each entry is the address of its key
// in the vector, so the keys come back as texts.
std::vector<std::string> enumerate(const ZnHashTable* table)
{
    std::vector<std::string> out;
    ZnHashEntry* cursor = nullptr;
    while (void* data = znhash_enumerateRE(&cursor, table))
        out.push_back(*static_cast<std::string*>(data));
    EXPECT_EQ(cursor, nullptr);
    return out;
}

TEST(HashTest, NextPrime)
{
    struct Case {
        int n, prime;
    };
    const Case cases[] = {
        {0, 7}, {4, 7}, {7, 7},
        {8, 11},   // 8 even: 9, then 11
        {9, 11},   // 9 odd: 11
        {10, 13}, {11, 13}, {14, 17},
        {31, 37},  // 33 and 35 rejected
    };
    for (const auto& c : cases) {
        EXPECT_EQ(znhash_nextPrime(c.n), c.prime) << "n = " << c.n;
    }
    // Beyond the table: the smallest prime at least n + 2 (odd n) or n + 3
    // (even n), checked against plain trial division.
    for (int n = 8; n < 20000; n++) {
        int p = znhash_nextPrime(n);
        int from = n % 2 ? n + 2 : n + 3;
        ASSERT_GE(p, from) << n;
        ASSERT_TRUE(is_prime(p)) << n;
        for (int q = from; q < p; q++)
            ASSERT_FALSE(is_prime(q)) << n;
    }
}

TEST(HashTest, NewTableHasSevenBuckets)
{
    ZnHashTable* table = znhash_create(2.0);
    EXPECT_EQ(table->size, 7);
    EXPECT_EQ(table->growThreshold, 28);
    EXPECT_EQ(table->maxDensity, 4);
    EXPECT_EQ(table->entryCount, 0);
    EXPECT_TRUE(enumerate(table).empty());
    znhash_free(table);
}

TEST(HashTest, EnumerationFollowsInsertionUntilTheTableGrows)
{
    std::vector<std::string> names = keys(28);
    ZnHashTable* table = znhash_create(2.0);
    for (int i = 0; i < 27; i++)
        EXPECT_EQ(znhash_add(table, names[i].c_str(), &names[i]), nullptr);
    EXPECT_EQ(table->size, 7);
    EXPECT_EQ(enumerate(table), std::vector<std::string>(names.begin(), names.begin() + 27));

    // The 28th key reaches 7 x 4: the table grows to nextPrime(14) = 17.
    znhash_add(table, names[27].c_str(), &names[27]);
    EXPECT_EQ(table->size, 17);
    EXPECT_EQ(table->growThreshold, 68);
    EXPECT_EQ(table->entryCount, 28);

    // The thread is rebuilt over the old 7 buckets from 0 upward, each chain
    // newest first.
    std::vector<std::string> expected;
    for (unsigned bucket = 0; bucket < 7; bucket++) {
        for (int i = 27; i >= 0; i--)
            if (bucket_of(names[i], 7) == bucket)
                expected.push_back(names[i]);
    }
    ASSERT_NE(expected, names);  // the keys do not happen to keep their order
    EXPECT_EQ(enumerate(table), expected);

    for (auto& name : names)
        EXPECT_EQ(znhash_lookup(table, name.c_str()), &name);
    // Every entry sits in the chain of its bucket of 17.
    for (unsigned bucket = 0; bucket < 17; bucket++)
        for (ZnHashEntry* e = table->buckets[bucket]; e; e = e->bucketNext)
            EXPECT_EQ(bucket_of(e->key, 17), bucket) << e->key;
    znhash_free(table);
}

TEST(HashTest, RepeatedKeyKeepsItsFirstData)
{
    int first = 1, second = 2;
    ZnHashTable* table = znhash_create(2.0);
    std::string key = "vdd";
    EXPECT_EQ(znhash_add(table, key.c_str(), &first), nullptr);
    key[0] = 'x';  // the table holds its own copy of the key
    EXPECT_EQ(znhash_lookup(table, "vdd"), &first);
    EXPECT_EQ(znhash_lookup(table, "xdd"), nullptr);
    EXPECT_EQ(znhash_add(table, "vdd", &second), &first);
    EXPECT_EQ(znhash_lookup(table, "vdd"), &first);
    EXPECT_EQ(table->entryCount, 1);
    EXPECT_EQ(znhash_lookup(table, "vd"), nullptr);
    EXPECT_EQ(znhash_lookup(table, ""), nullptr);
    znhash_free(table);
}

TEST(HashTest, ClearEmptiesButKeepsTheSize)
{
    std::vector<std::string> names = keys(40);
    ZnHashTable* table = znhash_create(2.0);
    for (auto& name : names)
        znhash_add(table, name.c_str(), &name);
    ASSERT_EQ(table->size, 17);
    znhash_clear(table);
    EXPECT_EQ(table->size, 17);
    EXPECT_EQ(table->entryCount, 0);
    EXPECT_TRUE(enumerate(table).empty());
    EXPECT_EQ(znhash_lookup(table, names[0].c_str()), nullptr);
    EXPECT_EQ(znhash_add(table, names[5].c_str(), &names[5]), nullptr);
    EXPECT_EQ(enumerate(table), std::vector<std::string> {names[5]});
    znhash_free(table);
}

TEST(HashTest, NullCursorAddressIsReported)
{
    ZnHashTable* table = znhash_create(2.0);
    int data = 0;
    znhash_add(table, "a", &data);
    testing::internal::CaptureStderr();
    EXPECT_EQ(znhash_enumerateRE(nullptr, table), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR[znhash_enumerateRE]:Null iterator pointer.\n");
    znhash_free(table);
}

TEST(HashTest, BytesAboveOneTwentySevenHashAsNegative)
{
    // "a\xe9": 9 x 97 + (-23) = 850, and 850 mod 7 = 3 (unsigned bytes
    // would give 9 x 97 + 233 = 1106, bucket 0).
    // "\xe9a": 9 x (-23) + 97 = -110 wraps to 2^32 - 110; 2^32 is 4 and 110
    // is 5 mod 7, so the bucket is 6 (unsigned: 9 x 233 + 97 = 2194, bucket 3).
    struct Case {
        const char* key;
        int bucket;
    };
    const Case cases[] = {{"a\xe9", 3}, {"\xe9" "a", 6}};
    ZnHashTable* table = znhash_create(2.0);
    int data = 0;
    for (const auto& c : cases) {
        ASSERT_NE(bucket_of(c.key, 7, false), static_cast<unsigned>(c.bucket));
        znhash_add(table, c.key, &data);
        ASSERT_NE(table->buckets[c.bucket], nullptr) << c.key;
        EXPECT_STREQ(table->buckets[c.bucket]->key, c.key);
        EXPECT_EQ(znhash_lookup(table, c.key), &data);
    }
    znhash_free(table);
}

TEST(HashTest, CmpLeadingTextSortsRecordsByTheirFirstText)
{
    struct Record {
        const char* name;
        int value;
    };
    Record a {"beta", 1}, b {"Alpha", 2}, c {"alpha", 3}, d {"\xe0x", 4};
    Record* records[] = {&a, &d, &c, &b};
    std::qsort(records, 4, sizeof records[0], cmp_leading_text);
    EXPECT_EQ(records[0], &b);  // 'A' < 'a' < 'b' < 0xe0
    EXPECT_EQ(records[1], &c);
    EXPECT_EQ(records[2], &a);
    EXPECT_EQ(records[3], &d);
    Record* same[] = {&a, &a};
    EXPECT_EQ(cmp_leading_text(&same[0], &same[1]), 0);
}

} // namespace
