#include "physics/bike/coll_skin_kv_rider.h"

#include "physics/bike/kv_bike.h"
#include "physics/narrow_phase.h"
#include "physics/surface.h"
#include "physics/track_tree.h"
#include "tweak/settings_file.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

constexpr size_t kRecordBytes = 20;

uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

float F32(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

int CollideRiderTrackTree(CollSkinKvRider& rider, const cCollSkinKDTree& tree)
{
    if (!rider.IsActive())
        return 0;
    const auto spheres = rider.Spheres();
    const auto prevSpheres = rider.PrevSpheres();
    int made = 0;
    for (const sTreeNode* leaf : tree.LeavesInBox(rider.Box()))
    {
        for (int32_t i = 0; i < leaf->mTriangleCount; ++i)
        {
            const sCollTriangle& triangle = tree.Triangle(leaf->mFirstTriangle + i);
            for (size_t s = 0; s < spheres.size(); ++s)
            {
                sTriangleHit hit;
                if (!SphereTriangleTest(triangle, prevSpheres[s].mCentre, spheres[s].mCentre, spheres[s].mRadius, hit,
                                        false))
                    continue;
                sRiderContact* c = rider.AddContact();
                if (c == nullptr)
                    return made;
                c->mPlane = hit.mPlane;
                c->mDepth = hit.mDepth;
                c->mSurface = KnownSurface(triangle.Surface());
                c->mKind = 2;
                c->mPoint = spheres[s].mCentre - hit.mPlane.mNormal * spheres[s].mRadius;
                ++made;
            }
        }
    }
    return made;
}

int RiderTrackCell(cCollSkin* a, cCollSkin* b)
{
    return CollideRiderTrackTree(static_cast<CollSkinKvRider&>(*a), static_cast<const cCollSkinKDTree&>(*b));
}

bool InstallRiderPairTests()
{
    SetPairTest(eSkinKind::KvRider, eSkinKind::TrackTree, RiderTrackCell);
    return true;
}

// The pair table is constant-initialised, so the cell can be filled during static initialisation.
const bool gRiderPairTestsInstalled = InstallRiderPairTests();

} // namespace

bool CollSkinKvRider::Load(const char* path, int jointCount, std::string& error)
{
    std::string image;
    if (!TweakVar::ReadWholeFile(path, 0, image))
    {
        SetSphereCount(0);
        error = std::string(path) + ": cannot be read";
        return false;
    }
    return Parse({reinterpret_cast<const uint8_t*>(image.data()), image.size()}, path, jointCount, error);
}

bool CollSkinKvRider::Parse(std::span<const uint8_t> image, const char* name, int jointCount, std::string& error)
{
    SetSphereCount(0);
    mContactCount = mContactCapacity = 0;
    const int joints = std::min(jointCount, kMaxJoints);
    if (image.size() < 4)
    {
        error = std::string(name) + ": no sphere count";
        return false;
    }
    const uint32_t count = U32(image.data());
    if (count > (image.size() - 4) / kRecordBytes)
    {
        error = std::string(name) + ": shorter than its " + std::to_string(count) + " spheres";
        return false;
    }
    std::vector<sSphere> spheres(count);
    mLocalCentres = std::make_unique<Vector3[]>(count);
    mJointOfSphere = std::make_unique<int32_t[]>(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* r = image.data() + 4 + kRecordBytes * i;
        const Vector3 centre(F32(r), F32(r + 4), F32(r + 8));
        const float radius = F32(r + 12);
        const uint32_t joint = U32(r + 16);
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) ||
            !std::isfinite(radius) || radius < 0.0f || joint >= static_cast<uint32_t>(joints))
        {
            error = std::string(name) + ": sphere " + std::to_string(i) + " is not a sphere on one of the " +
                    std::to_string(joints) + " joints";
            mLocalCentres.reset();
            mJointOfSphere.reset();
            return false;
        }
        spheres[i] = sSphere{centre, radius};
        mLocalCentres[i] = centre;
        mJointOfSphere[i] = static_cast<int32_t>(joint);
    }
    SetSpheres(spheres.data(), static_cast<int32_t>(count));
    mContactCapacity = static_cast<int32_t>(count) + 2;
    mContacts = std::make_unique<sRiderContact[]>(static_cast<size_t>(mContactCapacity));
    return true;
}

bool CollSkinKvRider::IsActive() const
{
    return mBike != nullptr && mBike->mCrashed != 0;
}

void CollSkinKvRider::FollowJoints()
{
    for (int32_t i = 0; i < mCount; ++i)
    {
        const int32_t joint = mJointOfSphere[static_cast<size_t>(i)];
        // Without the rider's matrices the spheres stay where the file put them.
        if (static_cast<size_t>(joint) < mJoints.size())
            Matrix43TransformPoint(mLocalSpheres[i].mCentre, mLocalCentres[static_cast<size_t>(i)],
                                   mJoints[static_cast<size_t>(joint)]);
    }
}

void CollSkinKvRider::Place(const Vector3& position, const Matrix33& rotation)
{
    FollowJoints();
    cCollSkinSphere::Place(position, rotation);
}

void CollSkinKvRider::Sweep(const Vector3& position, const Matrix33& rotation)
{
    FollowJoints();
    cCollSkinSphere::Sweep(position, rotation);
}

void CollSkinKvRider::ClearContacts()
{
    // Records beyond the count are already free: taking one clears it whole.
    for (int32_t i = 0; i < mContactCount; ++i)
    {
        mContacts[static_cast<size_t>(i)].mInUse = false;
        mContacts[static_cast<size_t>(i)].mRiderField = 0;
    }
    mContactCount = 0;
}

sRiderContact* CollSkinKvRider::AddContact()
{
    if (mContactCount >= mContactCapacity)
        return nullptr;
    sRiderContact& c = mContacts[static_cast<size_t>(mContactCount++)];
    c = sRiderContact{};
    c.mInUse = true;
    return &c;
}
