#include "game/race/race_rumble.h"

#include "game/flow/game_flags.h"
#include "game/flow/port_rumble.h"
#include "game/race/race_update.h"
#include "game/settings/player_blocks.h"
#include "race/bike_rumble.h"

void UpdateRaceRumble(cRace& race)
{
    if (GameFlags & (kGameFlagReplay | kGameFlagCutScene))
        return;
    const bool lonePlayer = LocalPlayerBikes(race) == 1;
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        const int port = bike.GameData().PlayerPort();
        if (bike.Type() != eBikeType::Human || port < 0)
            continue;
        const sRumbleMotors motors =
            UpdateRumble(bike, gRaceState.mFrame, PlayerBlock(port).mRumble.Value(), race.mRumble[size_t(port)]);
        SetPlayerRumble(port, lonePlayer, motors.mSmall, motors.mLarge);
    }
}
