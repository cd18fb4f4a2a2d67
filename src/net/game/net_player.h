#pragma once
// What a machine tells the session about each of its racers, and the game's player record. The records
// are fixed-width and pointer-free: they travel byte for byte and change detection compares their bytes.

#include <cstdint>

#include "data/livery_records.h"
#include "data/player_profile.h"
#include "net/lib/packet.h"
#include "net/lib/session.h"

namespace NetGame
{
constexpr int32_t kAppearanceValues = 9;
constexpr int32_t kPlayerColours = 20;
/// Built-in riders a player may race as; a received index past them is refused.
constexpr int32_t kMaxRiderIndex = 126;

struct sNetPlayerInfo
{
    int32_t mRider = -1;                    ///< Built-in rider index, -1 the player's created rider
    int32_t mLooks[kAppearanceValues] = {}; ///< One rider value and two groups of four colour values
    BikeCustomisation mCustom;              ///< Meaningful only when mRider is -1
    LiveryDesign mDesign;
    LiveryDecals mDecals;
    PackedBikeSetup mSetup;

    /// Every byte zero, gaps included.
    void Clear();
    /// The records as a new local player starts them.
    void SetDefaults();
    void Write(Net::cOutputPacketBase& packet) const;
    /// Reads into a copy and takes it only when whole and in range; false leaves the record unchanged.
    bool Read(Net::cInputPacketBase& packet);
    bool SameAs(const sNetPlayerInfo& other) const;
};
static_assert(sizeof(sNetPlayerInfo) == 4 + 36 + 428 + 344 + 160 + 36);

/// The 20 colours of network players, ARGB; lobby rows and chat lines use them.
uint32_t PlayerColour(int32_t index);

class cNetPlayer final : public Net::cPlayer
{
public:
    cNetPlayer() { Reset(); }
    void Reset() override;

    sNetPlayerInfo mInfo;
    int32_t mRaceValue = 0;
    int32_t mColourIndex = 0; ///< 1 to 19 once chosen
    int32_t mIds[2] = {-1, -1};
    float mRating = -1.0f; ///< -1 unknown
    float mStartRating = -1.0f;
};

/// A rating from another machine: finite and not negative, else refused.
bool AcceptableRating(float rating);
} // namespace NetGame
