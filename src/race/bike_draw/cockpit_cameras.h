#pragma once
// The two cockpit cameras of a bike model: where the rider's eye sits on the bike and how the head moves
// with steering, tucking and wheelies. Each bike model with a cockpit has its own pair, as tweak
// variables "/cockpit/KEY/Cam1/..." and "/cockpit/KEY/Cam2/...", set from the model's tuning file
// "KEY_cockpit.params" in its class's bike archive. The cockpit camera views read them; a bike model
// without a cockpit has none, and those views then keep their last frame.
#include "tweak/tweak.h"

#include <array>
#include <memory>
#include <string>

/// One camera of the pair. Lengths are metres in bike space (x right, y up, z forward, the origin on
/// the ground midway between the tyres); turns and leans are metres of head movement at full input.
struct sCockpitCamera
{
    sCockpitCamera(const std::string& prefix, int set);

    FloatTweakVariable mFov;          ///< Radians, whole horizontal angle
    FloatTweakVariable mLeanY;        ///< Head drop per unit of lean-forward input
    FloatTweakVariable mLeanZ;        ///< Head movement forward per unit of lean-forward input
    BoolTweakVariable mMoveWithRider; ///< Off: the eye stays put
    FloatTweakVariable mOffsetClampX;
    FloatTweakVariable mOffsetClampY;
    FloatTweakVariable mOffsetClampZ;
    FloatTweakVariable mOffsetDamping; ///< 0 follows at once .. 1 never moves
    FloatTweakVariable mTurnX;         ///< Head movement sideways at full lock and speed
    FloatTweakVariable mTurnY;         ///< Head movement up per squared steering
    FloatTweakVariable mUpness;        ///< 0 leans with the bike .. 1 stays upright
    FloatTweakVariable mWheelieDamping;
    FloatTweakVariable mWheelieLookForwards; ///< 0 looks along the bike .. 1 level with the ground
    FloatTweakVariable mWheelieShift;        ///< Eye lift at a full wheelie
    FloatTweakVariable mPosX;
    FloatTweakVariable mPosY;
    FloatTweakVariable mPosZ;
};

struct sCockpitCameras
{
    explicit sCockpitCameras(const std::string& bikeKey);
    std::array<std::unique_ptr<sCockpitCamera>, 2> mSets; ///< Index 0 for the first cockpit view
};

/// The pair of a bike model key ("kv_a1"), made and loaded from its class's archive (the shape folder,
/// as "bike_kv_archive|kv") the first time it is asked for; both stay for the rest of the program.
const sCockpitCameras& LoadCockpitCameras(const std::string& bikeKey, const std::string& shapeFolder);
/// The pair once loaded, else null (a model without a cockpit, or one that no race has loaded).
const sCockpitCameras* FindCockpitCameras(const std::string& bikeKey);
