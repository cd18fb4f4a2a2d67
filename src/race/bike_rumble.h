#pragma once
// The pad rumble of a local player's bike: each "rumble/<event>" turns a value of the bike (speed, skid,
// brake, impact, the surface under the wheels, the race start, a crash) into shares of the two motors;
// the motors keep part of the last step's level ("rumble/small_decay", "rumble/large_decay") and are
// scaled down by "rumble/max_small" and "rumble/max_large", then by the player's rumble strength.
#include <cstdint>

class cRaceBike;

/// What the rumble keeps of one player between steps.
struct sRumbleState
{
    float mSmall = 0.0f; ///< Motor levels before scaling
    float mLarge = 0.0f;
    int32_t mStepsSinceCrash = -1; ///< -1 while riding
    uint32_t mNoise = 0x2545F491u; ///< The rumble's own noise, apart from the race's
};

struct sRumbleMotors
{
    float mSmall = 0.0f; ///< 0..1
    float mLarge = 0.0f; ///< 0..1
};

/// One race step of the rumble for the bike; raceFrame is the race step (negative before the start),
/// strength the player's "gamedata/player/<p>/rumble", 0..10. The caller sets the player's port to
/// the motors.
sRumbleMotors UpdateRumble(const cRaceBike& bike, int32_t raceFrame, int32_t strength, sRumbleState& state);
