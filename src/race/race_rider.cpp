#include "race/race_rider.h"

#include "physics/bike/coll_skin_kv_rider.h"
#include "physics/bike/kv_bike.h"
#include "physics/coll_triangle.h"
#include "race/loaded_track.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Contacts whose normal has at least this upward part hold the body up; the others are walls.
constexpr float kGroundNormalY = 0.5f;
/// How far above and below a point the ground is looked for, metres.
constexpr float kGroundAbove = 1.0f;
constexpr float kGroundBelow = 3.0f;
} // namespace

bool cTrackRiderGround::GroundHeight(const Vector3& point, float& height) const
{
    // A short reach: a long line may meet another part of the track (a bridge, a bank) first.
    const Vector3 top = point + Vector3(0.0f, kGroundAbove, 0.0f);
    const Vector3 bottom = point - Vector3(0.0f, kGroundBelow, 0.0f);
    float fraction = 0.0f;
    if (mTrack == nullptr || !mTrack->LineTest(top, bottom, fraction))
        return false;
    height = top.y + (bottom.y - top.y) * fraction;
    return true;
}

bool cTrackRiderGround::LineHit(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal) const
{
    sPlane plane;
    if (mTrack == nullptr || !mTrack->LineTest(from, to, fraction, &plane))
        return false;
    normal = plane.mNormal;
    return true;
}

bool SetUpRaceRiders(RaceBikeList& bikes, sRiderAnimData& data, std::string& error)
{
    if (!data.Load(error))
        return false;
    for (int i = 0; i < bikes.Count(); ++i)
        if (RaceRider* rider = bikes.Bike(i).mRider.get(); rider && !rider->CreateAnimation(data, error))
            return false;
    return true;
}

void UpdateRaceRiders(RaceBikeList& bikes, const cLoadedTrack* track)
{
    const cTrackRiderGround ground(track);
    for (int i = 0; i < bikes.Count(); ++i)
        if (RaceRider* rider = bikes.Bike(i).mRider.get())
            rider->Animate(ground);
}

RaceRider::RaceRider(cRaceBike& bike) : mBike(&bike) {}

RaceRider::~RaceRider()
{
    EnterPhysics(false);
}

void RaceRider::EnterPhysics(bool thrown)
{
    if (!mEntry || thrown == mInPhysics)
        return;
    if (!thrown)
    {
        UnregisterPhysObj(mEntry.get());
        mInPhysics = false;
        return;
    }
    // A ghost's rider goes with its bike into the list that meets only the track; a full list leaves the
    // rider without spheres for this crash.
    mInPhysics = RegisterPhysObj(mEntry.get(), false, mBike->mRacer.mController == eControllerKind::Ghost);
}

void RaceRider::Update()
{
    const Vector3 difference = mBodyPoint - mSmoothBodyPoint;
    if (difference.LengthSq() > kSnapDistanceSquared)
        mSmoothBodyPoint = mBodyPoint;
    else
        mSmoothBodyPoint = mSmoothBodyPoint * 0.8f + mBodyPoint * 0.2f;
    if (mKnockTimer > 0 && --mKnockTimer == 0)
        mKnockedBy = nullptr;
}

void RaceRider::NoteKnock(cRaceBike& other, const Vector3& impulse)
{
    if (std::fabs(Vector3Dot(impulse, mKnockAxis)) > 0.5f)
    {
        mKnockedBy = &other;
        mKnockTimer = kKnockMemorySteps;
    }
}

bool RaceRider::CreateAnimation(const sRiderAnimData& data, std::string& error)
{
    EnterPhysics(false);
    mEntry.reset();
    mAnimation.Init(data, mBike->Index());
    mPose.Init(data.mSkeleton);
    mScratch.Init(data.mSkeleton);
    mJoints.assign(size_t(data.mSkeleton.BoneCount()), Matrix43::Identity);
    mShape = std::make_unique<CollSkinKvRider>();
    const std::span<const uint8_t> image(reinterpret_cast<const uint8_t*>(data.mCollision.data()),
                                         data.mCollision.size());
    if (!mShape->Parse(image, RiderFiles::kCollision, data.mSkeleton.BoneCount(), error))
        return false;
    KvBike* body = mBike->mPhysicalBike.Body();
    mShape->SetJoints(mJoints);
    mShape->SetBike(body);
    mShape->mBody = body;
    if (body != nullptr)
    {
        mSpacePosition = body->mPosition;
        mSpaceRotation = body->mRotation;
    }
    mShape->Place(mSpacePosition, mSpaceRotation);
    mEntry = std::make_unique<PhysRider>(mShape.get());
    return true;
}

void RaceRider::ResetAnimation()
{
    mAnimation.Reset();
    EnterPhysics(false);
    if (mShape)
        mShape->ClearContacts();
}

sRiderSupport RaceRider::ReadContacts()
{
    sRiderSupport support;
    if (!mShape || mShape->Count() == 0 || !mInPhysics)
        return support;
    support.mSpheres = true;
    float deepest = -1.0f, wallDepth = 0.0f;
    for (const sRiderContact& c : mShape->Contacts())
    {
        if (!c.mInUse)
            continue;
        const Vector3& normal = c.mPlane.mNormal;
        if (normal.y >= kGroundNormalY)
        {
            // Contacts count from a little way off the ground: a sphere just above it takes the frame
            // down onto it, one pressed in takes it up; the one that needs most lift decides.
            const float lift = -c.mPlane.Distance(c.mPoint) / normal.y;
            support.mLift = support.mTouching ? std::max(support.mLift, lift) : lift;
            support.mTouching = true;
        }
        else if (c.mDepth > wallDepth)
        {
            wallDepth = c.mDepth;
            Vector3 out(normal.x, 0.0f, normal.z);
            out.NormaliseSafe();
            support.mWallPush = out * c.mDepth;
        }
        if (c.mDepth > deepest)
        {
            deepest = c.mDepth;
            mSurface = c.mSurface;
            mContactNormal = normal;
        }
    }
    return support;
}

void RaceRider::Animate(const IRiderGround& ground)
{
    if (!mAnimation.Ready())
        return;
    const cRaceBike& bike = *mBike;
    sRiderAnimInput input;
    input.mCrashed = bike.mCrash.mCrashed;
    if (input.mCrashed && !mAnimation.Crashed())
        input.mBikeFrame = bike.mPose.Matrix();
    // The bike's velocity is per step.
    input.mVelocity = bike.mPose.mVelocity * 60.0f;
    input.mLean = bike.mPose.mLean;
    input.mSpeedMph = bike.mPose.mSpeedMph;
    input.mBrake = float(bike.mControls.mInput.mBrake) / 255.0f;
    const bool wasCrashed = mAnimation.Crashed();
    const sRiderSupport support = wasCrashed ? ReadContacts() : sRiderSupport{};
    mAnimation.Step(input, ground, support);
    EnterPhysics(mAnimation.Crashed());
    if (mAnimation.Crashed())
        FollowJoints();
}

void RaceRider::FollowJoints()
{
    const cRaceBike& bike = *mBike;
    const KvBike* body = bike.mPhysicalBike.Body();
    mAnimation.Evaluate(mPose, mScratch);
    mPose.BuildMatrices();
    // Rider space to world, then world to the body's space.
    if (body != nullptr)
    {
        mSpacePosition = body->mPosition;
        mSpaceRotation = body->mRotation;
    }
    Matrix43 bodyFrame;
    static_cast<Matrix33&>(bodyFrame) = mSpaceRotation;
    bodyFrame.mTranslation = mSpacePosition;
    Matrix43 worldToBody, riderToBody;
    bodyFrame.SetInverseRigid(worldToBody);
    Matrix43Multiply(riderToBody, mAnimation.Frame(bike.mPose.Matrix()), worldToBody);
    const std::span<const Matrix43> matrices = mPose.Matrices();
    const size_t count = std::min(matrices.size(), mJoints.size());
    for (size_t j = 0; j < count; ++j)
        Matrix43Multiply(mJoints[j], matrices[j], riderToBody);
    if (mShape)
        mShape->Place(mSpacePosition, mSpaceRotation);
}

bool RaceRider::RestoreAnimation()
{
    if (!mAnimation.Ready())
        return true;
    const bool ok = mAnimation.Restore();
    if (mShape)
        mShape->ClearContacts();
    EnterPhysics(ok && mAnimation.Crashed());
    if (ok && mAnimation.Crashed())
        FollowJoints();
    return ok;
}
