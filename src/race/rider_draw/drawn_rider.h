#pragma once
// The riders on the bikes, drawn skinned. Each race bike's rider follows what its bike does, one race step
// at a time: it hangs off to the inside of a bend as the bike leans, tucks in behind the screen on the
// straights, sits up and forward under braking and now and then looks back over its shoulder. When the
// bike crashes the rider is thrown off, tumbles and slides to rest on the ground; when the race puts the
// bike back on the track the rider is back on it.
//
// The rider's model is "F/rider" in the riders' archive, F being "rider_kv_archive|kv", with the textures
// "F/rider.textures" and materials "F/rider.shaderinst"; "F/livery_TEAM.textures" holds a team's leathers
// and helmet, which stand in for the model's own. Its skeleton and clips are the files of RiderFiles.
//
// The drawing reads the race and never writes it.
#include "anim/rider/rider_anim_player.h"
#include "anim/rider/rider_clips.h"
#include "anim/rider/rider_pose.h"
#include "anim/rider/rider_skeleton.h"
#include "race/bike_draw/drawn_bike.h"
#include "race/rider_draw/rider_crash_motion.h"
#include "race/rider_draw/rider_postures.h"

#include "core/maths/matrix43.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Pigmo2
{
class cModelInstanceFileKv;
class cTextureManager;
class cMaterialComboManager;
} // namespace Pigmo2
namespace SkinnedModel
{
class cRiderRenderEnv;
}
namespace Scene
{
class cSceneObject;
}
class cRaceBike;
class RaceBikeList;
class cLoadedTrack;
struct PlayerGameData;

/// The skeleton and clips every rider plays, loaded once for the race.
struct sRiderAnimData
{
    cRiderSkeleton mSkeleton;
    cRiderPoseTable mRiding; ///< The lean and posture grid
    cRiderAnimClip mLookBack;
    cRiderAnimClip mTumble;
    cRiderAnimClip mSlide;
    std::vector<Matrix43> mInverseRest; ///< Per bone, the inverse of its rest frame

    /// Reads every file; false with the error naming the file when one is missing, damaged, or made for
    /// another skeleton.
    bool Load(std::string& error);
};

/// What a rider looks like: the riders' archive folder and the team whose leathers it wears.
struct sRiderLook
{
    std::string mFolder = "rider_kv_archive|kv";
    std::string mTeam;  ///< Empty: the model's own leathers
    std::string mRider; ///< A built-in rider's key: leathers of the team with that rider's number
};

/// The look of a competitor block: the leathers of the built-in rider of its name, or its team's.
sRiderLook RiderLookOf(const PlayerGameData& block);

/// The ground of the loaded track.
class cTrackRiderGround : public IRiderGround
{
public:
    explicit cTrackRiderGround(const cLoadedTrack* track) : mTrack(track) {}
    bool GroundHeight(const Vector3& point, float& height) const override;
    bool LineHit(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal) const override;

private:
    const cLoadedTrack* mTrack;
};

class cDrawnRider
{
public:
    /// Loads the model and enters it into the main scene (and the shadow casters and the wet track's
    /// reflection when the model says so). Ok() is false, with the reason in the error, when
    /// the model cannot be read or has more bones than can be drawn.
    cDrawnRider(const sRiderAnimData& anim, const sRiderLook& look, int32_t index, std::string& error);
    ~cDrawnRider();
    cDrawnRider(const cDrawnRider&) = delete;
    cDrawnRider& operator=(const cDrawnRider&) = delete;

    bool Ok() const { return mOk; }

    /// Runs the rider's race steps since the last call (0 to place it again), then poses and places it for
    /// the drawn frame.
    void Update(const cRaceBike& bike, int32_t steps, const IRiderGround& ground, const Vector3& camera,
                const sBikeDetailRanges& ranges = {}, uint32_t cockpitViews = 0);
    /// Back on the bike in its seated posture, with no clip running.
    void Reset();

    const cRiderCrashMotion& Crash() const { return mCrash; }
    bool LookingBack() const { return mGesture; }
    const cRiderPose& Pose() const { return mPose; }
    /// Rider space to world, as last placed.
    const Matrix43& Frame() const { return mFrame; }
    Pigmo2::cModelInstanceFileKv& Instance() const { return *mInstance; }
    SkinnedModel::cRiderRenderEnv& Env() const { return *mEnv; }

private:
    void Step(const cRaceBike& bike, const IRiderGround& ground);
    void StepRiding(const cRaceBike& bike);
    void StepCrashed(const IRiderGround& ground);
    /// The crash's frame, turned from the bike's over the first steps of the crash so that the rider
    /// does not jump upright as it leaves the seat.
    Matrix43 CrashFrame() const;

    const sRiderAnimData* mAnim;
    int32_t mIndex;
    bool mOk = false;
    cRiderPose mPose;
    cRiderAnimPlayer mPlayer;
    bool mGesture = false;  ///< The look back is playing
    bool mTumbling = false; ///< The tumble is playing
    bool mSnap = true;      ///< The next posture is taken whole
    int32_t mStepCount = 0;
    cRiderCrashMotion mCrash;
    Matrix43 mCrashStart; ///< The bike's frame as the rider left it
    Matrix43 mFrame;
    std::vector<Matrix43> mSkin;
    std::unique_ptr<Pigmo2::cTextureManager> mTextures;
    std::unique_ptr<Pigmo2::cTextureManager> mLiveryTextures;
    std::unique_ptr<Pigmo2::cMaterialComboManager> mMaterials;
    SkinnedModel::cRiderRenderEnv* mEnv = nullptr; ///< Owned by the instance
    std::unique_ptr<Pigmo2::cModelInstanceFileKv> mInstance;
    std::vector<std::unique_ptr<Scene::cSceneObject>> mObjects;
    cViewMaskedObject* mMain = nullptr; ///< Not drawn in the views from the rider's own cockpit
};

/// The riders of the race, one per race bike: made at race load, updated once per drawn frame with the race
/// frame counter and the camera, and released at unload.
class cDrawnRiders
{
public:
    /// False, naming the file, when the rider's files or a rider's model cannot be read.
    bool Create(const RaceBikeList& bikes, std::string& error);
    /// Steps each rider by the race steps since the last update (at most a few; a counter that went back,
    /// as when the race restarts, puts every rider back on its bike).
    /// cockpitViews[i] has bit v set while view v looks from bike i's cockpit, where its rider is not drawn.
    void Update(const RaceBikeList& bikes, const cLoadedTrack* track, int32_t raceFrame, const Vector3& camera,
                const std::vector<uint32_t>& cockpitViews = {});
    void Release();

    size_t Count() const { return mRiders.size(); }
    cDrawnRider& Rider(size_t index) const { return *mRiders[index]; }

    static constexpr int32_t kMostStepsADrawnFrame = 8;

private:
    std::unique_ptr<sRiderAnimData> mAnim;
    std::vector<std::unique_ptr<cDrawnRider>> mRiders;
    int32_t mLastFrame = 0;
    bool mStarted = false;
};
