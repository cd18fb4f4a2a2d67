#pragma once
// The drawn bikes of a race. A bike shape is five models that move apart: the body with the tank,
// fairing, screen, seat, tail and exhaust; the forks with the bars, which turn about the steering axis
// and slide along it; the front wheel; the swing arm, which swings about its pivot; and the rear wheel.
// Each model holds three levels of detail. Their files are, for the shape folder F of a bike class,
// "F/body", "F/forks", "F/front_wheel", "F/swing_arm" and "F/rear_wheel" in the class's bike archive,
// sharing the textures "F/bike.textures" and materials "F/bike.shaderinst"; "F/bike.rig" gives where
// the parts hinge, and "F/livery_KEY.textures" holds the paint of each livery, which stands in for the
// shape's own paint texture.
//
// Every drawn frame the bike follows its race bike's pose: the body takes the bike's frame, the wheels
// sit at the pose's wheel centres and spin by its wheel angles, the forks turn with the steering, and the
// forks and swing arm reach the wheels wherever the suspension has put them.
#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Model
{
class cModelInstanceFile;
}
namespace Pigmo2
{
class cTextureManager;
class cMaterialComboManager;
} // namespace Pigmo2
namespace Scene
{
class cSceneObject;
}
struct sBikePose;
class cRaceBike;
class RaceBikeList;
struct PlayerGameData;

enum class eBikePart
{
    Body,
    Forks,
    FrontWheel,
    SwingArm,
    RearWheel,
    Count
};
constexpr size_t kBikePartCount = static_cast<size_t>(eBikePart::Count);

/// "body", "forks", "front_wheel", "swing_arm", "rear_wheel".
const char* BikePartName(eBikePart part);

/// Where the parts hinge, in bike space (x right, y up, z forward; the origin on the ground midway
/// between the tyres' contact points), with the bike at rest.
struct sBikeRig
{
    Vector3 mSteeringHead;                   ///< The forks' model origin
    Vector3 mSteeringAxis{0.0f, 1.0f, 0.0f}; ///< Unit, up along the forks
    Vector3 mSwingArmPivot;                  ///< The swing arm's model origin
    Vector3 mWheelCentre[2];                 ///< Front, rear: the wheels' model origins at rest
    float mWheelRadius[2] = {0.3f, 0.3f};
};

/// Reads a rig text: lines "head x y z", "axis x y z", "pivot x y z", "front x y z r", "rear x y z r".
/// False when a line is missing or does not read.
bool ParseBikeRig(const std::string& text, sBikeRig& rig);

/// The frames of the five parts in bike space for a pose and a steering angle (radians about the
/// steering axis, positive to the right). The pose's wheel centres place the wheels; a pose whose wheel
/// centres are both zero (not yet read back) leaves them at rest.
std::array<Matrix43, kBikePartCount> BikePartFrames(const sBikeRig& rig, const sBikePose& pose, float steer);

/// The steering angle shown for the rider's steering input (-128..127) at a speed: full lock at a
/// standstill, less the faster the bike goes.
float ShownSteer(int32_t steering, float speedMph);

/// Levels of detail by distance from the camera: level 0 nearer than mNear, 1 nearer than mFar, else 2.
struct sBikeDetailRanges
{
    float mNear = 9.0f;
    float mFar = 25.0f;
};
int32_t BikeDetailLevel(float distance, const sBikeDetailRanges& ranges);

/// What a race bike looks like: its bike archive's shape folder (as "bike_kv_archive|kv") and livery key.
struct sBikeLook
{
    std::string mShapeFolder;
    std::string mLivery; ///< Empty: the shape's own paint
};

/// The look of a bike model key: "kv_*" bikes use "bike_kv_archive|kv", the street class
/// "bike_ex_archive|ex"; the livery is "TEAM_MODEL" when a team is given.
sBikeLook BikeLookFor(const std::string& bikeModel, const std::string& team);
/// The look of a competitor block: its bike mesh, in the livery of the team of the built-in rider of its
/// name (none when no built-in rider has it).
sBikeLook BikeLookOf(const PlayerGameData& block);

/// One race bike on screen.
class cDrawnBike
{
public:
    /// Loads the parts and enters their scene objects into the managers of the directory that exist.
    /// Ok() is false, with the reason in the error, when a part or the rig cannot be read.
    cDrawnBike(const sBikeLook& look, std::string& error);
    /// Leaves the scene managers.
    ~cDrawnBike();
    cDrawnBike(const cDrawnBike&) = delete;
    cDrawnBike& operator=(const cDrawnBike&) = delete;

    bool Ok() const { return mOk; }

    /// Places the parts for the pose and sets the level of detail for the camera distance, then tells
    /// the scene managers the bike moved.
    void Update(const sBikePose& pose, float steer, const Vector3& camera, const sBikeDetailRanges& ranges = {});

    int32_t Level() const { return mLevel; }
    const sBikeRig& Rig() const { return mRig; }
    Model::cModelInstanceFile& Part(eBikePart part) const { return *mParts[static_cast<size_t>(part)]; }
    /// Whether the last culling of that view saw the body, read from the draw half.
    bool VisibleInView(int32_t view) const;
    /// Scene objects entered, over all parts.
    size_t ObjectCount() const { return mObjects.size(); }

private:
    bool mOk = false;
    sBikeRig mRig;
    int32_t mLevel = 0;
    std::unique_ptr<Pigmo2::cTextureManager> mTextures; ///< The shape's own, "F/bike"
    std::unique_ptr<Pigmo2::cTextureManager> mLiveryTextures;
    std::unique_ptr<Pigmo2::cMaterialComboManager> mLiveryMaterials;
    std::array<std::unique_ptr<Model::cModelInstanceFile>, kBikePartCount> mParts;
    std::vector<std::unique_ptr<Scene::cSceneObject>> mObjects;
};

/// The drawn bikes of the race, one per race bike: the race flow creates them at race load, updates them
/// once per drawn frame with the camera it draws from, and releases them at unload.
class cDrawnBikes
{
public:
    /// One drawn bike per race bike, in the list's order, each with the look given for its index.
    /// False, naming the part, when a bike's models cannot be read; the bikes made so far stay.
    bool Create(const RaceBikeList& bikes, const std::vector<sBikeLook>& looks, std::string& error);
    /// As above, each bike with the look of its competitor block.
    bool Create(const RaceBikeList& bikes, std::string& error);
    void Update(const RaceBikeList& bikes, const Vector3& camera);
    void Release() { mBikes.clear(); }

    size_t Count() const { return mBikes.size(); }
    cDrawnBike& Bike(size_t index) const { return *mBikes[index]; }

private:
    std::vector<std::unique_ptr<cDrawnBike>> mBikes;
};
