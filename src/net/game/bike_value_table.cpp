#include "net/game/bike_value_table.h"

namespace NetGame
{
void cBikeValueTable::Set(int32_t index, int32_t* variable, Apply apply)
{
    if (index < 0 || index >= kValueEntries)
        return;
    sEntry& e = mEntries[index];
    e.mVariable = variable;
    e.mLastValue = variable ? *variable : 0;
    e.mChangeTick = 0;
    e.mApply = apply ? apply : &StoreValue;
    e.mLastSentTick = -1;
    e.mPendingSends = 0;
}

void cBikeValueTable::SetFlags(int32_t* word, int32_t* flags[3])
{
    for (int32_t i = 0; i < 3; ++i)
        mFlags[i] = flags[i];
    Set(kValueFlags, word, &MergeFlags);
}

void cBikeValueTable::Watch(int32_t raceTick)
{
    for (sEntry& e : mEntries)
        if (e.mVariable && *e.mVariable != e.mLastValue)
        {
            e.mLastValue = *e.mVariable;
            e.mChangeTick = raceTick;
            e.mPendingSends = kSendsAfterChange;
        }
}

void cBikeValueTable::WriteOne(Net::cOutputPacketBase& packet, int32_t raceTick)
{
    int32_t chosen = -1;
    for (int32_t i = 0; i < kValueEntries; ++i)
        if (mEntries[i].mVariable && (chosen < 0 || mEntries[i].mPendingSends > mEntries[chosen].mPendingSends))
            chosen = i;
    if (chosen < 0)
        return;
    if (mEntries[chosen].mPendingSends == 0)
        for (int32_t i = 0; i < kValueEntries; ++i)
            if (mEntries[i].mVariable && mEntries[i].mLastSentTick < mEntries[chosen].mLastSentTick)
                chosen = i;
    sEntry& e = mEntries[chosen];
    packet.WriteTagged(chosen, static_cast<uint32_t>(*e.mVariable));
    e.mLastSentTick = raceTick;
    if (e.mPendingSends > 0)
        --e.mPendingSends;
}

bool cBikeValueTable::Receive(int32_t tag, uint32_t value)
{
    if (tag < 0 || tag >= kValueEntries)
        return false;
    sEntry& e = mEntries[tag];
    if (e.mVariable && *e.mVariable != static_cast<int32_t>(value))
        e.mApply(*this, tag, static_cast<int32_t>(value));
    return true;
}

void cBikeValueTable::StoreValue(cBikeValueTable& table, int32_t index, int32_t value)
{
    *table.mEntries[index].mVariable = value;
}

void cBikeValueTable::MergeFlags(cBikeValueTable& table, int32_t, int32_t value)
{
    // Each field is a flag that a machine raises or clears: a record value of 0 takes the received field,
    // and a raised one that the sender no longer has is cleared.
    for (int32_t i = 0; i < 3; ++i)
    {
        int32_t* flag = table.mFlags[i];
        const int32_t field = (value >> (2 * i)) & 3;
        if (flag && *flag != field)
            *flag = *flag == 0 ? field : 0;
    }
}
} // namespace NetGame
