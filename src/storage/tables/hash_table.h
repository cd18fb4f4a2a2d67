#pragma once
// A chained hash table with a fixed prime number of buckets. New entries go to the front of their
// bucket; the table never rehashes. Nodes come from a node source (a cNodePool or cPolicyNodes).

#include "core/str.h"

#include <cstdint>
#include <new>
#include <string>
#include <utility>

namespace Core
{

/// Hash and equality of the two key kinds: texts (copied into the node) and 32-bit integers.
template <class Key>
struct sHashKey;

template <>
struct sHashKey<std::string>
{
    static uint32_t Hash(const std::string& key) { return static_cast<uint32_t>(StrHash(key.c_str(), false)); }
};

template <>
struct sHashKey<uint32_t>
{
    static uint32_t Hash(uint32_t key)
    {
        key += ~(key << 15);
        key ^= key >> 10;
        key += key << 3;
        key ^= key >> 6;
        key += ~(key << 11);
        key ^= key >> 16;
        return key;
    }
};

template <class Key, class Value, class NodeSource>
class cHashTable
{
    struct sLink
    {
        sLink* mNext;
        sLink* mPrevious;
    };
    struct sNode : sLink
    {
        Key mKey;
        Value mValue;
    };
    struct sBucket
    {
        sLink mEnd; ///< Sentinel: mNext is the first node, mPrevious the last
        uint32_t mCount;
    };

public:
    static constexpr size_t kNodeSize = sizeof(sNode);

    class cIterator
    {
    public:
        cIterator() = default;
        bool IsValid() const { return mNode != nullptr; }
        const Key& GetKey() const { return mNode->mKey; }
        Value& GetValue() const { return mNode->mValue; }
        cIterator& operator++()
        {
            sLink* next = mNode->mNext;
            if (next != &mBucket->mEnd)
            {
                mNode = static_cast<sNode*>(next);
                return *this;
            }
            for (++mBucket; mBucket != mEnd; ++mBucket)
                if (mBucket->mCount)
                {
                    mNode = static_cast<sNode*>(mBucket->mEnd.mNext);
                    return *this;
                }
            mNode = nullptr;
            return *this;
        }
        bool operator==(const cIterator& other) const { return mNode == other.mNode; }

    private:
        friend class cHashTable;
        cIterator(sBucket* bucket, sBucket* end, sNode* node) : mBucket(bucket), mEnd(end), mNode(node) {}
        sBucket* mBucket = nullptr;
        sBucket* mEnd = nullptr;
        sNode* mNode = nullptr;
    };

    cHashTable(uint32_t bucketCount, NodeSource& nodes) : mBucketCount(bucketCount), mNodes(nodes)
    {
        mBuckets = new sBucket[bucketCount];
        for (uint32_t i = 0; i < bucketCount; ++i)
            mBuckets[i] = {{&mBuckets[i].mEnd, &mBuckets[i].mEnd}, 0};
    }
    ~cHashTable()
    {
        ClearEntries();
        delete[] mBuckets;
    }
    cHashTable(const cHashTable&) = delete;
    cHashTable& operator=(const cHashTable&) = delete;

    cIterator FindEntry(const Key& key) const
    {
        sBucket* end = mBuckets + mBucketCount;
        if (mCount == 0)
            return {end, end, nullptr};
        sBucket* bucket = BucketOf(key);
        for (sLink* link = bucket->mEnd.mNext; link != &bucket->mEnd; link = link->mNext)
            if (static_cast<sNode*>(link)->mKey == key)
                return {bucket, end, static_cast<sNode*>(link)};
        return {end, end, nullptr};
    }

    /// The existing entry with false, or the new one with true. A refused node gives an invalid
    /// iterator with false.
    std::pair<cIterator, bool> InsertEntry(const Key& key, const Value& value)
    {
        const cIterator found = FindEntry(key);
        if (found.IsValid())
            return {found, false};
        sBucket* bucket = BucketOf(key);
        sBucket* end = mBuckets + mBucketCount;
        ++mCount;
        if (bucket->mCount)
            ++mCollisions;
        void* memory = mNodes.TakeNode(sizeof(sNode));
        if (!memory)
            return {cIterator(end, end, nullptr), false};
        sNode* node = new (memory) sNode{{bucket->mEnd.mNext, &bucket->mEnd}, key, value};
        bucket->mEnd.mNext->mPrevious = node;
        bucket->mEnd.mNext = node;
        ++bucket->mCount;
        return {cIterator(bucket, end, node), true};
    }

    cIterator FirstEntry() const
    {
        sBucket* end = mBuckets + mBucketCount;
        for (sBucket* bucket = mBuckets; bucket != end; ++bucket)
            if (bucket->mCount)
                return {bucket, end, static_cast<sNode*>(bucket->mEnd.mNext)};
        return {end, end, nullptr};
    }

    void RemoveEntry(const cIterator& entry)
    {
        sNode* node = entry.mNode;
        if (!node)
            return;
        node->mPrevious->mNext = node->mNext;
        node->mNext->mPrevious = node->mPrevious;
        --entry.mBucket->mCount;
        --mCount;
        node->~sNode();
        mNodes.GiveNode(node);
    }

    void ClearEntries()
    {
        for (uint32_t i = 0; i < mBucketCount; ++i)
        {
            sBucket& bucket = mBuckets[i];
            while (bucket.mEnd.mNext != &bucket.mEnd)
            {
                sNode* node = static_cast<sNode*>(bucket.mEnd.mNext);
                bucket.mEnd.mNext = node->mNext;
                node->~sNode();
                mNodes.GiveNode(node);
            }
            bucket.mEnd.mPrevious = &bucket.mEnd;
            bucket.mCount = 0;
        }
        mCount = 0;
        mCollisions = 0;
    }

    uint32_t Count() const { return mCount; }
    uint32_t Collisions() const { return mCollisions; }
    uint32_t BucketCount() const { return mBucketCount; }

private:
    sBucket* BucketOf(const Key& key) const { return mBuckets + sHashKey<Key>::Hash(key) % mBucketCount; }

    uint32_t mBucketCount;
    sBucket* mBuckets;
    NodeSource& mNodes;
    uint32_t mCount = 0;
    uint32_t mCollisions = 0;
};

} // namespace Core
