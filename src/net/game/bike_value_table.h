#pragma once
// The race-logic values of one bike that travel with its state: each message carries one of them, the
// most recently changed first, so every machine ends with its controller's values.

#include <cstdint>

#include "net/lib/packet.h"

namespace NetGame
{
/// What the entries hold.
enum eValueEntry : int32_t
{
    kValueSectionBest = 0, ///< 0-43: the best time through each section in ticks (tag scoring)
    kValueSection = 44,    ///< The section the bike is in (tag scoring)
    kValueFlags = 45,      ///< Three 0/1 flags in 2-bit fields: finished, lap invalid, penalty pending
    kValueRaceTime = 46,   ///< Race time with penalties, 0 until finished
    kValueLaps = 47,       ///< Laps completed
    kValueStunt = 48,      ///< Stunt score (stunt scoring)
    kValueEntries = 49,
};

class cBikeValueTable
{
public:
    /// Receives a value for an entry whose variable differs from it.
    using Apply = void (*)(cBikeValueTable& table, int32_t index, int32_t value);

    explicit cBikeValueTable(void* context = nullptr) : mContext(context) {}

    void Set(int32_t index, int32_t* variable, Apply apply = nullptr);
    /// Entry 45: the three flags, whose received fields are merged into flags[0..2] (see MergeFlags).
    void SetFlags(int32_t* word, int32_t* flags[3]);
    /// Each race step: notes the values that changed.
    void Watch(int32_t raceTick);
    /// One entry as a tagged value; nothing for a table without entries.
    void WriteOne(Net::cOutputPacketBase& packet, int32_t raceTick);
    /// A received value: false for a tag past the table (the value is dropped).
    bool Receive(int32_t tag, uint32_t value);

    int32_t PendingSends(int32_t index) const { return mEntries[index].mPendingSends; }
    void* Context() const { return mContext; }

private:
    static void StoreValue(cBikeValueTable& table, int32_t index, int32_t value);
    static void MergeFlags(cBikeValueTable& table, int32_t index, int32_t value);

    struct sEntry
    {
        int32_t* mVariable = nullptr;
        int32_t mLastValue = 0;
        int32_t mChangeTick = 0;
        Apply mApply = nullptr;
        int32_t mLastSentTick = -1;
        int32_t mPendingSends = 0;
    };
    sEntry mEntries[kValueEntries];
    int32_t* mFlags[3] = {};
    void* mContext;
};

/// Sends still owed for a value that has changed.
constexpr int32_t kSendsAfterChange = 5;
} // namespace NetGame
