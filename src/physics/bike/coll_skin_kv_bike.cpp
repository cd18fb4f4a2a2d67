#include "physics/bike/coll_skin_kv_bike.h"

#include "physics/bike/bike_body_tuning.h"
#include "physics/bike/bike_shape_tuning.h"
#include "physics/bike/kv_bike.h"
#include "physics/body_contact.h"
#include "physics/narrow_phase.h"
#include "physics/snapshot_io.h"
#include "physics/surface.h"
#include "physics/track_tree.h"

#include <algorithm>
#include <cmath>

namespace
{

/// How far a wheel's centre may stand from a triangle's planes while its tyre can still touch it, metres.
struct sWheelReach
{
    float mPlane = 0.0f; ///< From the triangle's own plane: the tube's centre circle and the tube itself
    float mEdge = 0.0f;  ///< From an edge plane: the tube's centre must lie over the triangle
};

// A wheel's torus lies within its major radius of the wheel's centre, and the tyre test touches a triangle
// only with the centre of its tube over the triangle and within the tube's radius of its plane: a triangle
// whose plane has the wheel's centre further out than the circle and the tube reach, or one of whose edge
// planes has it further out than the circle alone, cannot be touched and is passed over before the torus
// test's set-up. The margins cover a wheel frame that is not quite orthonormal and the rounding of the
// test's own sums. Planes must have unit normals.
sWheelReach WheelReach(float majorRadius, float minorRadius)
{
    const float circle = std::fabs(majorRadius) * 1.05f + 0.05f;
    return {circle + minorRadius + kContactTolerance, circle};
}

// All four planes are measured and answered together: which plane, if any, has the wheel out of reach
// changes from triangle to triangle, and a branch for each would be mispredicted as often as not.
bool WheelOutOfReach(const sCollTriangle& triangle, const Vector3& centre, const sWheelReach& reach)
{
    return (triangle.mPlane.Distance(centre) > reach.mPlane) | (triangle.mEdges[0].Distance(centre) > reach.mEdge) |
           (triangle.mEdges[1].Distance(centre) > reach.mEdge) | (triangle.mEdges[2].Distance(centre) > reach.mEdge);
}

// Every body sphere lies inside the spheres' current box, so the box's lowest point under a plane is no
// higher than any sphere's: when it stands above the plane by more than the contact tolerance (and a margin
// for rounding), no sphere touches the triangle. The plane's normal must be of unit length.
bool BoxAbovePlane(const Box3& box, const sPlane& plane)
{
    const Vector3 centre = (box.mMin + box.mMax) * 0.5f;
    const Vector3 half = (box.mMax - box.mMin) * 0.5f;
    const Vector3& n = plane.mNormal;
    const float reach = std::fabs(n.x) * half.x + std::fabs(n.y) * half.y + std::fabs(n.z) * half.z;
    return plane.Distance(centre) - reach > kContactTolerance + 0.05f;
}

// A leaf's triangles are sorted out before any is tested: whether a triangle's box meets the wheels' box
// or the body's follows no pattern that a branch on each answer could be predicted by, so the answers
// are gathered without one, and the triangles near either are then tested in the leaf's order.
constexpr int32_t kNearBatch = 32;
constexpr uint8_t kNearWheels = 1;
constexpr uint8_t kNearBody = 2;

struct sNearTriangles
{
    int32_t mIndex[kNearBatch];
    uint8_t mReach[kNearBatch]; ///< kNearWheels and kNearBody
    int mCount = 0;
};

void FindNearTriangles(const cCollSkinKDTree& tree, int32_t first, int32_t count, const Box3& wheelBox,
                       const Box3& bodyBox, sNearTriangles& near)
{
    for (int32_t i = first; i < first + count; ++i)
    {
        const Box3& box = tree.Triangle(i).mBox;
        const uint8_t reach = static_cast<uint8_t>((BoxesOverlap(box, wheelBox) ? kNearWheels : 0) |
                                                   (BoxesOverlap(box, bodyBox) ? kNearBody : 0));
        near.mIndex[near.mCount] = i;
        near.mReach[near.mCount] = reach;
        near.mCount += reach != 0 ? 1 : 0;
    }
}

int CollideTrackTreeCell(cCollSkin* a, cCollSkin* b)
{
    return CollideBikeTrackTree(static_cast<CollSkinKvBike&>(*a), static_cast<const cCollSkinKDTree&>(*b));
}

int CollideTrackTreeSwappedCell(cCollSkin* a, cCollSkin* b)
{
    return CollideTrackTreeCell(b, a);
}

int CollideBikesCell(cCollSkin* a, cCollSkin* b)
{
    CollSkinKvBike& first = static_cast<CollSkinKvBike&>(*a);
    CollSkinKvBike& second = static_cast<CollSkinKvBike&>(*b);
    int made = CollideSphereSets(first.mBodySpheres, second.mBodySpheres);
    for (int w = 0; w < 2; ++w)
    {
        made += CollideSphereSets(first.WheelSkin(w), second.mBodySpheres);
        made += CollideSphereSets(second.WheelSkin(w), first.mBodySpheres);
        made += CollideSphereSets(first.WheelSkin(w), second.WheelSkin(w));
        made += CollideSphereSets(first.WheelSkin(w), second.WheelSkin(1 - w));
    }
    return made;
}

int CollideSpheresBike(cCollSkinSphere& spheres, CollSkinKvBike& bike)
{
    return CollideSphereSets(spheres, bike.WheelSkin(1)) + CollideSphereSets(spheres, bike.WheelSkin(0)) +
           CollideSphereSets(spheres, bike.mBodySpheres);
}

int CollideBikeSpheresCell(cCollSkin* a, cCollSkin* b)
{
    return CollideSpheresBike(static_cast<cCollSkinSphere&>(*b), static_cast<CollSkinKvBike&>(*a));
}

int CollideSpheresBikeCell(cCollSkin* a, cCollSkin* b)
{
    return CollideSpheresBike(static_cast<cCollSkinSphere&>(*a), static_cast<CollSkinKvBike&>(*b));
}

bool InstallBikePairTests()
{
    SetPairTest(eSkinKind::KvBike, eSkinKind::KvBike, CollideBikesCell);
    SetPairTest(eSkinKind::KvBike, eSkinKind::SphereSet, CollideBikeSpheresCell);
    SetPairTest(eSkinKind::SphereSet, eSkinKind::KvBike, CollideSpheresBikeCell);
    SetPairTest(eSkinKind::KvBike, eSkinKind::TrackTree, CollideTrackTreeCell);
    SetPairTest(eSkinKind::TrackTree, eSkinKind::KvBike, CollideTrackTreeSwappedCell);
    return true;
}

// The pair table is constant-initialised, so the bike's cells can be filled during static initialisation.
const bool gBikePairTestsInstalled = InstallBikePairTests();

} // namespace

void CollSkinKvBike::SetBody(KvBike* body)
{
    mBody = body;
    mBodySpheres.mBody = body;
    mWheelSkins[0].mBody = body;
    mWheelSkins[1].mBody = body;
}

void CollSkinKvBike::SetBodySpheresFromTuning()
{
    const sBikeShapeTuning& t = gBikeShapeTuning;
    const int count = std::clamp(t.mCollNumSpheres.Value(), 0, kBikeCollSphereCount);
    sSphere spheres[kBikeCollSphereCount];
    for (int i = 0; i < count; ++i)
    {
        const sCollSphereTweaks& s = t.mSpheres[i];
        spheres[i].mCentre = Vector3(s.mX.Value(), s.mY.Value() - gBikeBodyTuning.mCofmY.Value(),
                                     s.mZ.Value() - gBikeBodyTuning.mCofmZ.Value());
        spheres[i].mRadius = s.mR.Value();
    }
    mBodySpheres.SetSpheres(spheres, count);
}

Vector3 CollSkinKvBike::WheelCentre(int w, const Vector3& position) const
{
    const KvBikeWheel& wheel = mBody->Wheel(w);
    const Vector3 mount = Vector3(wheel.mMount).RotateByMatrix33(mBody->mRotation);
    const Vector3 axis = Vector3(wheel.mAxis).RotateByMatrix33(mBody->mRotation);
    return position + mount + axis * wheel.mSuspension;
}

void CollSkinKvBike::Place(const Vector3& position, const Matrix33& rotation)
{
    mBox.SetEmpty();
    mWheelBox.SetEmpty();
    mBodySpheres.Place(position, rotation);
    for (int w = 0; w < 2; ++w)
    {
        const KvBikeWheel& wheel = mBody->Wheel(w);
        mWheelCentre[w] = mWheelCentrePrev[w] = WheelCentre(w, position);
        mTorusMinor[w] = wheel.mWidth * 0.5f;
        mTorusMajor[w] = wheel.mRadius - mTorusMinor[w];
        mWheelBox.IncludeSphere(mWheelCentre[w], wheel.mRadius);
    }
    mPosition = mPositionPrev = position;
    mOrientation = mOrientationPrev = mBody->mRotation;
    RebuildWheelSkins();
    mBox = mBodySpheres.Box();
    mBox.Include(mWheelBox);
}

void CollSkinKvBike::Sweep(const Vector3& position, const Matrix33& rotation)
{
    mBox.SetEmpty();
    mWheelBox.SetEmpty();
    mBodySpheres.Sweep(position, rotation);
    for (int w = 0; w < 2; ++w)
    {
        mWheelCentrePrev[w] = mWheelCentre[w];
        mWheelCentre[w] = WheelCentre(w, position);
        mWheelBox.IncludeSphere(mWheelCentre[w], mTorusMajor[w] + mTorusMinor[w]);
    }
    // A swept sphere set holds its last two poses only, so the skins can follow from the wheel centres at
    // any time; a translated skin holds spheres that its pose no longer gives, and is swept now.
    if (mWheelSkinsTranslated)
    {
        for (int w = 0; w < 2; ++w)
            mWheelSkins[w].Sweep(mWheelCentre[w], rotation);
        mWheelSkinsTranslated = false;
    }
    else
        mWheelSkinsBehind = true;
    mOrientationPrev = mOrientation;
    mOrientation = rotation;
    mPositionPrev = mPosition;
    mPosition = position;
    mBox = mBodySpheres.Box();
    mBox.Include(mWheelBox);
}

void CollSkinKvBike::SetPose(const Vector3& position, const Matrix33& rotation)
{
    WheelSkin(0);
    mBox.SetEmpty();
    mWheelBox.SetEmpty();
    mBodySpheres.SetPose(position, rotation);
    for (int w = 0; w < 2; ++w)
    {
        mWheelCentre[w] = WheelCentre(w, position);
        mWheelBox.IncludeSphere(mWheelCentre[w], mTorusMajor[w] + mTorusMinor[w]);
        mWheelSkins[w].SetPose(mWheelCentre[w], rotation);
    }
    mOrientation = rotation;
    mPosition = position;
    mBox = mBodySpheres.Box();
    mBox.Include(mWheelBox);
}

void CollSkinKvBike::Translate(const Vector3& offset)
{
    WheelSkin(0);
    mBodySpheres.Translate(offset);
    for (int w = 0; w < 2; ++w)
    {
        mWheelSkins[w].Translate(offset);
        mWheelCentre[w] += offset;
    }
    mWheelSkinsTranslated = true;
    mBox.Translate(offset);
    mWheelBox.Translate(offset);
}

void CollSkinKvBike::RebuildWheelSkins()
{
    for (int w = 0; w < 2; ++w)
    {
        const sSphere sphere{Vector3(0, 0, 0), mBody->Wheel(w).mRadius};
        mWheelSkins[w].SetSpheres(&sphere, 1);
        mWheelSkins[w].Place(mWheelCentre[w], mOrientation);
    }
    mWheelSkinsBehind = mWheelSkinsTranslated = false;
}

void CollSkinKvBike::SyncWheelSkins()
{
    for (int w = 0; w < 2; ++w)
    {
        mWheelSkins[w].SetPose(mWheelCentrePrev[w], mOrientationPrev);
        mWheelSkins[w].Sweep(mWheelCentre[w], mOrientation);
    }
    mWheelSkinsBehind = mWheelSkinsTranslated = false;
}

cCollSkinSphere& CollSkinKvBike::WheelSkin(int w)
{
    if (mWheelSkinsBehind)
        SyncWheelSkins();
    return mWheelSkins[w];
}

void CollSkinKvBike::ResyncSpheres()
{
    mBodySpheres.SetPose(mPositionPrev, mOrientationPrev);
    mBodySpheres.Sweep(mPosition, mOrientation);
    SyncWheelSkins();
}

void CollSkinKvBike::SaveSnapshot(std::span<uint8_t> out)
{
    Vector4 quat;
    quat.QuatFromMatrix33(mOrientationPrev);
    cSnapshotWriter w(out.first(kSnapshotSize));
    w.Vector3Padded(mWheelCentrePrev[0]);
    w.Vector3Padded(mWheelCentrePrev[1]);
    w.Vector4(quat);
    w.Vector3Padded(mBox.mMin);
    w.Vector3Padded(mBox.mMax);
    w.Vector3Padded(mPositionPrev);
    // The previous orientation goes through the quaternion here too, so that a saved and a restored
    // shape hold the same bits.
    mOrientationPrev.SetFromQuat(quat);
    ResyncSpheres();
}

void CollSkinKvBike::RestoreSnapshot(std::span<const uint8_t> in)
{
    SetPose(mBody->mPosition, mBody->mRotation);
    cSnapshotReader r(in.first(kSnapshotSize));
    mWheelCentrePrev[0] = r.Vector3Padded();
    mWheelCentrePrev[1] = r.Vector3Padded();
    mOrientationPrev.SetFromQuat(r.Vector4());
    mBox.mMin = r.Vector3Padded();
    mBox.mMax = r.Vector3Padded();
    mPositionPrev = r.Vector3Padded();
    ResyncSpheres();
}

int CollideBikeTrackTree(CollSkinKvBike& bike, const cCollSkinKDTree& tree)
{
    KvBike* body = bike.mBody;
    if (body == nullptr)
        return 0;
    const auto spheres = bike.mBodySpheres.Spheres();
    const auto prevSpheres = bike.mBodySpheres.PrevSpheres();
    const bool bodyGrips = body->mCrashed != 0;
    const bool reachTest = tree.HasUnitPlanes();
    const sWheelReach reach[2] = {WheelReach(bike.mTorusMajor[0], bike.mTorusMinor[0]),
                                  WheelReach(bike.mTorusMajor[1], bike.mTorusMinor[1])};
    // The skin stays where it is while its contacts are made: its boxes are copied out once, rather than
    // read again after every contact written.
    const Box3 wheelBox = bike.mWheelBox;
    const Box3 bodyBox = bike.mBodySpheres.CurrentBox();
    // Which wheel a contact is for follows no pattern either: looked up, not chosen by a branch.
    KvBikeWheel* const wheels[2] = {&body->Wheel(0), &body->Wheel(1)};
    int made = 0;
    for (const sLeafTriangles& leaf : tree.LeafTrianglesInBox(bike.Box(), bike.mTrackLeaves))
    {
        for (int32_t first = 0; first < leaf.mCount; first += kNearBatch)
        {
            sNearTriangles near;
            FindNearTriangles(tree, leaf.mFirst + first, std::min(leaf.mCount - first, kNearBatch), wheelBox, bodyBox,
                              near);
            for (int k = 0; k < near.mCount; ++k)
            {
                const sCollTriangle& triangle = tree.Triangle(near.mIndex[k]);
                if ((near.mReach[k] & kNearWheels) != 0)
                {
                    for (int w = 0; w < 2; ++w)
                    {
                        if (reachTest && WheelOutOfReach(triangle, bike.mWheelCentre[w], reach[w]))
                            continue;
                        sTriangleHit hit;
                        Vector3 offset;
                        if (!TorusTriangleTest(triangle, bike.mOrientation, bike.mWheelCentrePrev[w],
                                               bike.mWheelCentre[w], bike.mTorusMajor[w], bike.mTorusMinor[w], hit,
                                               offset))
                            continue;
                        cWheelCollInfo* c = AllocWheelCollInfo(body, w, wheels[w], nullptr);
                        if (c == nullptr)
                            continue;
                        c->SetTrackContact(offset + bike.mWheelCentre[w] - body->mPosition, hit, triangle);
                        c->Commit();
                        ++made;
                    }
                }
                if ((near.mReach[k] & kNearBody) == 0 || (reachTest && BoxAbovePlane(bodyBox, triangle.mPlane)))
                    continue;
                for (size_t s = 0; s < spheres.size(); ++s)
                {
                    sTriangleHit hit;
                    const float r = spheres[s].mRadius;
                    if (!SphereTriangleTest(triangle, prevSpheres[s].mCentre, spheres[s].mCentre, r, hit, false))
                        continue;
                    cBodyCollInfo* c = AllocBodyCollInfo(body, nullptr);
                    if (c == nullptr)
                        continue;
                    const int32_t surface = KnownSurface(triangle.Surface());
                    c->mPoint = spheres[s].mCentre - hit.mPlane.mNormal * r - body->mPosition;
                    c->mNormal = hit.mPlane.mNormal;
                    c->mPlaneValue = hit.mPlane.mD;
                    c->mDepth = hit.mDepth;
                    c->mPrevDepth = hit.mPrevDepth;
                    c->mSurface = surface;
                    const sSurface& material = SurfaceRecord(surface);
                    // An upright bike's body spheres slide on the ground; walls and a fallen bike grip.
                    if (bodyGrips || std::fabs(hit.mPlane.mNormal.y) < 0.5f)
                        c->mFriction = material.mFriction * body->mFriction * PhysicsFrictionScale();
                    c->mRestitution = material.mHardness * body->mHardness;
                    c->Commit();
                    ++made;
                }
            }
        }
    }
    return made;
}

BikePhysObj::BikePhysObj(CollSkinKvBike* skin, KvBike* body, cRaceBike* raceBike, bool collidesWithBikes)
    : BodyPhysObj(skin, body), mRaceBike(raceBike), mCollidesWithBikes(collidesWithBikes ? 1 : 0)
{
}
