#include "data/player_profile.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

int gCurrentProfileSlot = 0;

// The layout a port starts with.
constexpr eControl kDefaultControls[PlayerControlSettings::kControls] = {
    eControl::RearView, eControl::Turn,      eControl::None,        eControl::DigiBrake,      eControl::GearUp,
    eControl::Clutch,   eControl::Rider,     eControl::ChangeView,  eControl::DigiAccel,      eControl::GearDown,
    eControl::GearUp,   eControl::Clutch,    eControl::FrontBrake,  eControl::AccelRearBrake, eControl::RearBrake,
    eControl::TurnLeft, eControl::TurnRight, eControl::RiderForward};

} // namespace

void PlayerProfile::Reset()
{
    *this = PlayerProfile{};
    std::copy(std::begin(kDefaultControls), std::end(kDefaultControls), mControls);
}

void PlayerProfile::ApplyToGameData(PlayerGameData& racer, PlayerControlSettings* port) const
{
    if (mName[0])
        FindSurname(racer, mName, false);
    if (!port)
        return;
    port->mRumble.SetClamped(mRumbleStrength);
    for (int i = 0; i < PlayerControlSettings::kControls; ++i)
    {
        const int32_t control = static_cast<int32_t>(mControls[i]);
        const bool known =
            control >= static_cast<int32_t>(eControl::None) && control <= static_cast<int32_t>(eControl::RiderBackward);
        port->mControls[i].Set(known ? mControls[i] : eControl::None);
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
    const int port = racer.PlayerPort();
    return port < 0 ? nullptr : &GetPlayerProfile(port);
}
