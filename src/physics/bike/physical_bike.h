#pragma once
// The physics side of a race bike: it owns the bike's rigid body, its collision shape and its entry in
// the physics lists, ties the bike to its tuning, puts it on the track when the race places it, and
// every game tick copies the body back into the race bike (ReadBack) and turns the race bike's
// controls into the body's targets (ApplyControls).
//
// The race bike embeds one and hands itself to the constructor. Race set-up, once the design data is
// loaded (LoadBikeDesignData) and the track's collision is registered as a static entry, calls Create.
// Placement sets the race bike's position and forward direction, then calls AlignToTrack,
// SettleOnGround and ReadBack.
#include "core/maths/vector3.h"
#include "physics/bike/bike_control.h"
#include "physics/bike/bike_readback.h"
#include "physics/bike/noise_channel.h"
#include "physics/coll_skin.h"

#include <cstdint>
#include <memory>
#include <string>

class cRaceBike;
struct PlayerGameData;
class KvBike;
class CollSkinKvBike;
class BikePhysObj;
class cPhysBikeConfig;
struct sSpecificBikeSetupData;

class cPhysicalBike
{
public:
    explicit cPhysicalBike(cRaceBike& raceBike);
    ~cPhysicalBike();
    cPhysicalBike(const cPhysicalBike&) = delete;
    cPhysicalBike& operator=(const cPhysicalBike&) = delete;

    /// Builds the body, its shape and its list entry for the race bike's model and player data. False,
    /// with an error naming the params name or the file and variable at fault, when the bike cannot be
    /// built; nothing is then registered.
    bool Create(PlayerGameData& data, std::string& error);
    /// Orients the body along the race bike's forward and up directions at its position, at rest.
    void AlignToTrack();
    /// Pushes the body out of the track and stands it on the ground between two points.
    void SettleOnGround();
    /// Follows the player's manual-gears setting.
    void SyncGearboxType();
    /// Copies the body's state into the race bike, with the visual motion effects.
    void ReadBack();
    /// Turns the race bike's controls into the body's control targets for the next physics tick.
    void ApplyControls();
    /// Runs the bike's initialisation again from the current tuning (a configuration was applied again).
    void Reinitialise();

    bool IsCreated() const { return mBody != nullptr; }
    KvBike* Body() const { return mBody.get(); }
    CollSkinKvBike* Skin() const { return mSkin.get(); }
    BikePhysObj* ListEntry() const { return mListEntry.get(); }
    cRaceBike& RaceBike() const { return *mRaceBike; }
    const std::string& ParamsName() const { return mParamsName; }
    const std::string& ModelName() const { return mModelName; }
    cPhysBikeConfig* Config() const { return mConfig; }
    sSpecificBikeSetupData* SetupData() const { return mSetupData; }

    /// The race's reposition of a bike, which ends in a new placement; SettleOnGround runs it when its
    /// points find no ground. Without one the spline tracker re-locates the bike.
    using RepositionHandler = void (*)(cRaceBike& bike);
    static void SetRepositionHandler(RepositionHandler handler);

    cBikeControl mControl;         ///< Holds the traction-control throttle cap, 0..255
    sReadBackFlags mFlags;         ///< Crash, wheel, wheelie and stoppie bookkeeping of the read-back
    float mSuspensionPitch = 0.0f; ///< Radians, smoothed
    float mVisualYaw = 0.0f;       ///< Radians, smoothed
    float mVisualRoll = 0.0f;      ///< Radians, smoothed
    float mPowerSlideYaw = 0.0f;   ///< Radians, smoothed
    sNoiseChannel mCornerWobbleYaw;
    sNoiseChannel mCornerWobbleRoll;
    sNoiseChannel mBrakingWobble;

private:
    bool RegisterWithConfigs(PlayerGameData& data, std::string& error);
    void FillRacer();
    void StandBetween(const Vector3& front, const Vector3& back);

    cRaceBike* mRaceBike;
    PlayerGameData* mGameData = nullptr;
    std::unique_ptr<KvBike> mBody;
    std::unique_ptr<CollSkinKvBike> mSkin;
    std::unique_ptr<BikePhysObj> mListEntry;
    cCollSkinSphere mProbe; ///< One sphere of growing radius; only SettleOnGround uses it
    std::string mParamsName;
    std::string mModelName;
    cPhysBikeConfig* mConfig = nullptr;
    sSpecificBikeSetupData* mSetupData = nullptr;
};

/// Drops q onto the track below it: true with q on the ground, else false with q as it started.
bool DropPointToGround(Vector3& q);
/// A segment from -> to that meets the track on a face whose up component is above 0.1.
bool GroundLineTest(const Vector3& from, const Vector3& to, float& fraction);
