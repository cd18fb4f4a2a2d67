#include "storage/tables/hash_table.h"
#include "storage/tables/node_pool.h"
#include "storage/tables/xml_node_pool.h"

#include <gtest/gtest.h>

#include <vector>

using IntTable = Core::cHashTable<uint32_t, int, Core::cNodePool>;
using TextTable = Core::cHashTable<std::string, int, Core::cPolicyNodes<Core::cAllocGlobalHeap<2>>>;

TEST(HashTable, InsertsAtTheFrontAndCountsCollisions)
{
    Core::cNodePool pool(IntTable::kNodeSize, 15);
    IntTable table(23, pool);
    // Find two keys of one bucket.
    uint32_t second = 1;
    while (Core::sHashKey<uint32_t>::Hash(second) % 23 != Core::sHashKey<uint32_t>::Hash(0) % 23)
        ++second;
    EXPECT_TRUE(table.InsertEntry(0, 10).second);
    EXPECT_TRUE(table.InsertEntry(second, 20).second);
    const auto again = table.InsertEntry(0, 99);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first.GetValue(), 10);
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Collisions(), 1u);
    IntTable::cIterator first = table.FirstEntry();
    EXPECT_EQ(first.GetKey(), second); // The later key leads its bucket
    EXPECT_EQ(table.FindEntry(second).GetValue(), 20);
    EXPECT_FALSE(table.FindEntry(12345).IsValid());

    table.ClearEntries();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_FALSE(table.FirstEntry().IsValid());
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_EQ(pool.TotalCount(), 15u); // The chunk stays for reuse
}

TEST(HashTable, IteratesEveryEntryBucketByBucket)
{
    Core::cPolicyNodes<Core::cAllocGlobalHeap<2>> nodes(TextTable::kNodeSize);
    TextTable table(13, nodes);
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i)
    {
        keys.push_back("class" + std::to_string(i));
        table.InsertEntry(keys.back(), i);
    }
    int seen = 0;
    uint32_t lastBucket = 0;
    for (TextTable::cIterator it = table.FirstEntry(); it.IsValid(); ++it)
    {
        const uint32_t bucket = Core::sHashKey<std::string>::Hash(it.GetKey()) % 13;
        EXPECT_GE(bucket, lastBucket);
        lastBucket = bucket;
        EXPECT_EQ(keys[it.GetValue()], it.GetKey());
        ++seen;
    }
    EXPECT_EQ(seen, 40);
    table.RemoveEntry(table.FindEntry("class7"));
    EXPECT_FALSE(table.FindEntry("class7").IsValid());
    EXPECT_EQ(nodes.LiveCount(), 39u);
}

TEST(NodePool, RefusesLargeNodesAndKeepsChunksWhileLive)
{
    Core::cNodePool pool(24);
    EXPECT_EQ(pool.TakeNode(32), nullptr);
    void* node = pool.TakeNode(24);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(pool.TotalCount(), 10u); // 240 bytes' worth
    pool.ReleaseAll();
    EXPECT_EQ(pool.TotalCount(), 10u);
    pool.GiveNode(node);
    pool.ReleaseAll();
    EXPECT_EQ(pool.TotalCount(), 0u);
}

namespace
{
struct sOwner;
struct sNode
{
    void AttachToPool(bool readOnly, sOwner* owner)
    {
        mReadOnly = readOnly;
        mOwner = owner;
    }
    bool mReadOnly = false;
    sOwner* mOwner = nullptr;
};
struct sOwner
{
};
} // namespace

TEST(XMLNodePool, TakesFiftyObjectsPerBlock)
{
    sOwner owner;
    Pemm::cXMLNodePool<sNode, sOwner> pool(true, &owner);
    std::vector<sNode*> taken;
    for (int i = 0; i < 51; ++i)
        taken.push_back(pool.TakeObject());
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_TRUE(taken[50]->mReadOnly);
    EXPECT_EQ(taken[50]->mOwner, &owner);
    EXPECT_NE(taken[49] + 1, taken[50]);
}
