#pragma once
// The packed record of one competitor block that replay and ghost files keep per bike, and its way back
// into a block: enumerations through their first allowed value, numbers clamped to their ranges, texts
// terminated.
#include "data/livery_records.h"
#include "game/settings/player_blocks.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kPackedNameLength = 40;

struct sPackedPlayer
{
    int32_t mType = 0; ///< An eBikeType; 0 for a grid slot without a bike
    uint8_t mManualGears = 0;
    char mMeshNames[3][kPackedNameLength] = {}; ///< One per mesh variant, the same name in each
    uint8_t mCustomBike = 0;
    uint8_t mCustomRider = 0;
    uint8_t mGhosted = 0; ///< The bike rides through the others; 0 in records written before it was kept
    int32_t mRaw128 = 0;
    int32_t mPlayerNumber = 0;
    /// The bike model's key, whose handling, gearbox and engine the bike rides with; empty in records
    /// written before it was kept, which take the model named as the mesh.
    char mBikeModel[kPackedNameLength] = {};
    char mRiderTexture[kPackedNameLength] = {};
    char mFullName[kPackedNameLength] = {};
    int32_t mExperience[4] = {};
    int32_t mUpgrades[8] = {};
    int32_t mPos = 0;
    int32_t mWantedFinishPos = 0;
    float mSim[3] = {};
    uint8_t mWetWeather = 0;
    uint8_t mPad325[3] = {};
    float mSetup[5] = {}; ///< Tyres front and rear, suspension front and rear, rake and trail
    float mGearRatios[kGearRatios] = {};
    float mGearRatioMultiplier = 1.0f;
    int32_t mPowerslideSensitivity = 0;
    int32_t mBackBrakePowerslide = 0;
    int32_t mBikeNumber = 0;
    LiveryDesign mLivery;
    BikeCustomisation mCustomBikeRecord;
    LiveryDecals mDecals;
    int32_t mRiderTextureNumbers[3] = {};
    int32_t mHelmetTextureNumbers[3] = {};
    int32_t mStreetfighter = 0;
    int32_t mSeason = 0; ///< The season noted when the block was built
};
static_assert(offsetof(sPackedPlayer, mRaw128) == 128);
static_assert(offsetof(sPackedPlayer, mBikeModel) == 136);
static_assert(offsetof(sPackedPlayer, mRiderTexture) == 176);
static_assert(offsetof(sPackedPlayer, mExperience) == 256);
static_assert(offsetof(sPackedPlayer, mWetWeather) == 324);
static_assert(offsetof(sPackedPlayer, mSetup) == 328);
static_assert(offsetof(sPackedPlayer, mBikeNumber) == 388);
static_assert(offsetof(sPackedPlayer, mLivery) == 392);
static_assert(offsetof(sPackedPlayer, mCustomBikeRecord) == 736);
static_assert(offsetof(sPackedPlayer, mDecals) == 1164);
static_assert(offsetof(sPackedPlayer, mRiderTextureNumbers) == 1324);
static_assert(sizeof(sPackedPlayer) == 1356);

/// Writes the record of a block.
void PackPlayerGameData(const PlayerGameData& block, sPackedPlayer& record);
/// False for a record whose texts lack a terminator or whose mesh, model or texture names have path syntax.
bool IsPackedPlayerUsable(const sPackedPlayer& record);
/// Copies a record (from a file) into a block. A text without a terminator, or a mesh or texture name
/// with path syntax, makes the record unusable: false, and the block is left as it was.
bool AssignPlayerGameData(PlayerGameData& block, const sPackedPlayer& record);
