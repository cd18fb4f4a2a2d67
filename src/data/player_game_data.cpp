#include "data/player_game_data.h"

#include <algorithm>
#include <cstring>

namespace
{

void CopyName(char (&to)[kNameLength], const char* from)
{
    const size_t length = std::min(std::strlen(from), sizeof(to) - 1);
    std::memmove(to, from, length);
    to[length] = '\0';
}

} // namespace

void PlayerGameData::FindSurname(const char* text, bool fullShort)
{
    if (!text || !*text)
    {
        mFullName[0] = '\0';
        mShortName[0] = '\0';
        return;
    }
    CopyName(mFullName, text);
    const char* shortName = mFullName;
    if (!fullShort)
        for (const char* blank = std::strchr(shortName, ' '); blank && blank[1] >= 'A' && blank[1] <= 'Z';
             blank = std::strchr(shortName, ' '))
            shortName = blank + 1;
    CopyName(mShortName, shortName);
}

const char* PlayerGameData::Name(int) const
{
    return mMeshName;
}

void PlayerGameData::Reset()
{
    const int32_t slot = mSlot;
    *this = PlayerGameData{};
    mSlot = slot;
    mPos = slot;
    mWantedFinishPos = slot;
}

PlayerGameData& GetPlayerGameData(int slot)
{
    static PlayerGameData blocks[kMaxGridSlots] = {};
    static const bool numbered = [] {
        for (int i = 0; i < kMaxGridSlots; ++i)
        {
            blocks[i].mSlot = i;
            blocks[i].Reset();
        }
        return true;
    }();
    (void)numbered;
    return blocks[slot];
}

PlayerControlSettings& GetPlayerControls(int port)
{
    static PlayerControlSettings blocks[kMaxLocalPlayers];
    return blocks[port];
}
