#include "net/lib/mute_list.h"

#include "net/lib/session.h"

namespace Net
{
void cMuteList::Take(int32_t at)
{
    for (int32_t i = at; i + 1 < mCount; ++i)
        mUids[i] = mUids[i + 1];
    --mCount;
}

void cMuteList::Tell(int32_t localIndex, uint16_t playerId, bool muted)
{
    if ((playerId & 0xFFFC) != 0 && mOwner && mOwner->mListener)
        mOwner->mListener->OnPlayerMuted(localIndex, playerId, muted);
}

void cMuteList::Add(int32_t localIndex, uint32_t uid, uint16_t playerId)
{
    for (int32_t i = 0; i < mCount; ++i)
        if (mUids[i] == uid)
        {
            Take(i);
            break;
        }
    if (mCount == kCapacity)
        --mCount;
    for (int32_t i = mCount; i > 0; --i)
        mUids[i] = mUids[i - 1];
    mUids[0] = uid;
    ++mCount;
    Tell(localIndex, playerId, true);
}

void cMuteList::Remove(int32_t localIndex, uint32_t uid, uint16_t playerId)
{
    for (int32_t i = 0; i < mCount; ++i)
        if (mUids[i] == uid)
        {
            Take(i);
            break;
        }
    Tell(localIndex, playerId, false);
}

bool cMuteList::IsMuted(int32_t, uint32_t uid, bool touch)
{
    for (int32_t i = 0; i < mCount; ++i)
        if (mUids[i] == uid)
        {
            if (touch)
            {
                Take(i);
                for (int32_t j = mCount; j > 0; --j)
                    mUids[j] = mUids[j - 1];
                mUids[0] = uid;
                ++mCount;
            }
            return true;
        }
    return false;
}
} // namespace Net
