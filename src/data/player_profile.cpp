#include "data/player_profile.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

int gCurrentProfileSlot = 0;

} // namespace

void PlayerProfile::Reset()
{
    *this = PlayerProfile{};
    const PlayerControlSettings defaults;
    std::copy(std::begin(defaults.mControl), std::end(defaults.mControl), mControls);
}

void PlayerProfile::ApplyToGameData(PlayerGameData& racer, PlayerControlSettings* port) const
{
    if (mName[0])
        racer.FindSurname(mName, false);
    if (!port)
        return;
    port->mRumble = std::clamp(mRumbleStrength, 0, 10);
    for (int i = 0; i < 18; ++i)
    {
        const int32_t control = static_cast<int32_t>(mControls[i]);
        port->mControl[i] =
            control >= 0 && control < static_cast<int32_t>(Controls::Count) ? mControls[i] : Controls::None;
    }
}

PlayerProfile& GetPlayerProfile(int slot)
{
    static PlayerProfile profiles[kMaxLocalPlayers];
    static const bool reset = [] {
        for (PlayerProfile& profile : profiles)
            profile.Reset();
        return true;
    }();
    (void)reset;
    return profiles[std::clamp(slot, 0, kMaxLocalPlayers - 1)];
}

int CurrentProfileSlot()
{
    return gCurrentProfileSlot;
}

void SetCurrentProfileSlot(int slot)
{
    gCurrentProfileSlot = std::clamp(slot, 0, kMaxLocalPlayers - 1);
}

const PlayerProfile* ProfileOfRacer(const PlayerGameData& racer)
{
    if (racer.mPlayerNumber < 0 || racer.mPlayerNumber >= kMaxLocalPlayers)
        return nullptr;
    return &GetPlayerProfile(racer.mPlayerNumber);
}
