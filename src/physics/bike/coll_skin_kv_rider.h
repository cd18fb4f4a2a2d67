#pragma once
// The rider's own collision shape: spheres carried by the rider's animated joints. It touches only the
// track, and only while the rider's bike is crashed; what it finds is kept as contact records for the
// race rider to read, not handed to a body.
//
// ".animcoll" file, little-endian: u32 sphere count N, then N records of f32 x, y, z, radius (the centre
// in its joint's space) and u32 joint index.
#include "core/maths/matrix43.h"
#include "physics/coll_skin.h"
#include "physics/coll_triangle.h"
#include "physics/world.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class KvBike;

/// One place where a rider sphere touches the track.
struct sRiderContact
{
    bool mInUse = false;
    int32_t mSurface = 0;
    float mDepth = 0.0f;
    sPlane mPlane;
    int32_t mRiderField = 0; ///< The race rider's own use; cleared before every sub-step
    int32_t mKind = 0;       ///< 2 for a track contact
    Vector3 mPoint = Vector3(0, 0, 0);
};

class CollSkinKvRider : public cCollSkinSphere
{
public:
    /// The largest joint index a file may name is one less than this.
    static constexpr int kMaxJoints = 64;

    CollSkinKvRider() : cCollSkinSphere(eSkinKind::KvRider) {}

    /// Reads the spheres of a ".animcoll" file (a path of the file library). False with an error naming
    /// the file when it is damaged or names a joint of jointCount or more; the shape is then empty.
    bool Load(const char* path, int jointCount, std::string& error);
    /// The same for a file image already in memory.
    bool Parse(std::span<const uint8_t> image, const char* name, int jointCount, std::string& error);

    /// The joint matrices in the bike body's space, one per joint; they must outlive the shape.
    void SetJoints(std::span<const Matrix43> joints) { mJoints = joints; }
    /// The bike whose crash lets the shape touch the track.
    void SetBike(const KvBike* bike) { mBike = bike; }
    bool IsActive() const;

    /// Carries the local spheres to their joints, then places the set there with no motion behind it.
    void Place(const Vector3& position, const Matrix33& rotation) override;
    /// Carries the local spheres to their joints, then sweeps the set.
    void Sweep(const Vector3& position, const Matrix33& rotation) override;
    /// Empties the contact records; the rider's list entry does it before every sub-step.
    void ClearContacts();
    /// The next free record, or null when all are in use.
    sRiderContact* AddContact();
    std::span<const sRiderContact> Contacts() const { return {mContacts.get(), static_cast<size_t>(mContactCount)}; }

private:
    void FollowJoints();

    std::unique_ptr<Vector3[]> mLocalCentres;
    std::unique_ptr<int32_t[]> mJointOfSphere;
    std::unique_ptr<sRiderContact[]> mContacts;
    int32_t mContactCount = 0;
    int32_t mContactCapacity = 0;
    std::span<const Matrix43> mJoints;
    const KvBike* mBike = nullptr;
};

/// The rider shape's entry in the physics lists: it only collides, and empties its records first. It
/// collides only with the track, and only while the bike is crashed: the shape moves with the rider's own
/// update, not with the physics sub-steps, so it needs no stepping of its own.
class PhysRider : public PhysObj
{
public:
    explicit PhysRider(CollSkinKvRider* skin) : PhysObj(skin), mRider(skin) {}
    bool IsCollidable() const override { return PhysObj::IsCollidable() && mRider->IsActive(); }
    bool CollidesWithDynamics() const override { return false; }
    void PreCollide() override { mRider->ClearContacts(); }

    CollSkinKvRider* mRider;
};
