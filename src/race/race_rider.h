#pragma once
// The rider of a race bike: where its body is, whether it sits on the bike or has been thrown off, and
// what it last touched. The drawn rider and the physics rider read and fill it.
//
// Its animation runs in the race step, after the bikes' own update. While the bike is crashed the rider's
// collision spheres follow its joints: each step the joints are carried into the bike body's space and the
// shape is placed on them, and what the spheres met on the track in the physics tick holds the thrown body
// on the ground in the next rider update.
#include "race/race_rider_anim.h"

#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class cRaceBike;
class RaceBikeList;
class cLoadedTrack;
class CollSkinKvRider;
class PhysRider;

enum class eRidingState : int32_t
{
    Riding = 0,
    Tucked = 1,
    Braking = 2,
    Thrown = 3,  ///< Off the bike and flying; the crash camera stops turning
    Sliding = 4, ///< Off the bike on the ground
    AtRest = 5,
};

class RaceRider
{
public:
    explicit RaceRider(cRaceBike& bike);
    ~RaceRider();
    RaceRider(const RaceRider&) = delete;
    RaceRider& operator=(const RaceRider&) = delete;

    /// One race step: eases the smoothed body point towards the body point.
    void Update();

    /// Takes the race's rider data and builds the collision shape from its spheres, which enter the
    /// physics lists while the rider is thrown. False, naming the file, when the spheres do not fit the
    /// skeleton.
    bool CreateAnimation(const sRiderAnimData& data, std::string& error);
    /// The rider's part of the race step: reads what its spheres met, steps its animation and, while the
    /// bike is crashed, carries the spheres to its joints.
    void Animate(const IRiderGround& ground);
    /// Back on the bike with no clip running, the spheres out of the way.
    void ResetAnimation();
    /// After a replay has set the animation's state: rebuilds the clip and the spheres. False when the state
    /// does not fit the race's data.
    bool RestoreAnimation();

    const cRiderAnimation& Animation() const { return mAnimation; }
    cRiderAnimation& Animation() { return mAnimation; }
    /// Per joint, joint space to the bike body's space as the spheres last followed them.
    std::span<const Matrix43> Joints() const { return mJoints; }
    /// Null before CreateAnimation.
    const CollSkinKvRider* Shape() const { return mShape.get(); }

    cRaceBike& Bike() const { return *mBike; }

    Vector3 mPosition;
    Vector3 mPreviousPosition;
    Vector3 mBodyPoint;
    Vector3 mSmoothBodyPoint; ///< 0.8 old + 0.2 new each step; snaps beyond kSnapDistance
    Vector3 mMovement;        ///< Over the last step
    eRidingState mState = eRidingState::Riding;
    bool mMoving = true;  ///< Becomes false once a thrown rider has come to rest
    int32_t mSurface = 0; ///< Surface kind under the rider
    int32_t mContactMaterial = -1;
    Vector3 mContactNormal{0.0f, 1.0f, 0.0f};
    int32_t mBestSortIndex = -1; ///< Over all views; -1 when seen by none
    int32_t mCameraDistance = 0; ///< Whole metres, smallest over the views
    /// The other bike that last knocked this rider, and the steps it is still remembered for.
    cRaceBike* mKnockedBy = nullptr;
    int32_t mKnockTimer = 0;
    Vector3 mKnockAxis{1.0f, 0.0f, 0.0f};

    static constexpr float kSnapDistanceSquared = 50.0f;
    static constexpr int32_t kKnockMemorySteps = 120;

    /// Remembers the other bike when the impulse lies along the stored axis.
    void NoteKnock(cRaceBike& other, const Vector3& impulse);

private:
    sRiderSupport ReadContacts();
    /// Enters the spheres into the physics lists while the rider is thrown, and takes them out after.
    void EnterPhysics(bool thrown);
    /// Builds the pose, carries the joints into the bike body's space and places the spheres on them.
    void FollowJoints();

    cRaceBike* mBike;
    cRiderAnimation mAnimation;
    cRiderPose mPose;
    cRiderPose mScratch;
    std::vector<Matrix43> mJoints;
    std::unique_ptr<CollSkinKvRider> mShape;
    std::unique_ptr<PhysRider> mEntry;
    bool mInPhysics = false;
    Vector3 mSpacePosition; ///< The bike body's pose that the joints were carried into
    Matrix33 mSpaceRotation;
};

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

/// Loads the rider data of the race into data and gives every bike's rider its animation and collision
/// shape; false with the error naming the file when one cannot be read.
bool SetUpRaceRiders(RaceBikeList& bikes, sRiderAnimData& data, std::string& error);
/// The race step's update of every rider, after the bikes' own.
void UpdateRaceRiders(RaceBikeList& bikes, const cLoadedTrack* track);
