#pragma once
// Collision shapes. A skin knows its kind, which selects the narrow-phase tests of a pair, and keeps a
// world box that covers where it was at the start of the sub-step and where it is now.
#include "core/heap/newable.h"
#include "core/maths/box3.h"
#include "core/maths/matrix33.h"
#include "core/maths/vector3.h"

#include <cstdint>
#include <span>

class cBody;

/// Kind numbers of the skins; they index the pair table.
enum class eSkinKind : int32_t
{
    None = 0,
    KvBike = 2,
    SphereSet = 3,
    Cylinder = 4,
    GridPoly = 5,
    QuadTree = 6,
    TrackTree = 7,
    PlaneSetHull = 9,
    TrackObject = 12,
    KvRider = 13,
};
inline constexpr int kSkinKindCount = 14;

class cCollSkin : public DeclareNewable
{
public:
    explicit cCollSkin(eSkinKind kind) : mKind(kind) {}
    virtual ~cCollSkin() = default;
    cCollSkin(const cCollSkin&) = delete;
    cCollSkin& operator=(const cCollSkin&) = delete;

    /// Puts the shape at a pose with no motion: previous pose = current pose.
    virtual void Place(const Vector3&, const Matrix33&) { mBox = Box3{}; }
    /// The current pose becomes the previous one and the new pose the current one.
    virtual void Sweep(const Vector3&, const Matrix33&) { mBox = Box3{}; }
    /// Replaces the current pose and keeps the previous one.
    virtual void SetPose(const Vector3&, const Matrix33&) { mBox = Box3{}; }
    /// Shifts the current geometry.
    virtual void Translate(const Vector3&) {}

    eSkinKind Kind() const { return mKind; }
    const Box3& Box() const { return mBox; }

protected:
    eSkinKind mKind;
    Box3 mBox; ///< World box of both poses; a new box is empty
};

struct sSphere
{
    Vector3 mCentre = Vector3(0, 0, 0);
    float mRadius = 0.0f;
};

/// A set of spheres fixed to a body.
class cCollSkinSphere : public cCollSkin
{
public:
    static constexpr int kSnapshotSize = 128;

    cCollSkinSphere() : cCollSkin(eSkinKind::SphereSet) {}
    ~cCollSkinSphere() override { FreeSpheres(); }

    void Place(const Vector3& position, const Matrix33& rotation) override;
    void Sweep(const Vector3& position, const Matrix33& rotation) override;
    void SetPose(const Vector3& position, const Matrix33& rotation) override;
    void Translate(const Vector3& offset) override;
    virtual int GetSnapshotSize() const { return kSnapshotSize; }
    virtual void SaveSnapshot(std::span<uint8_t> out) const;
    virtual void RestoreSnapshot(std::span<const uint8_t> in);

    /// Makes room for n spheres; 0 frees them.
    void SetSphereCount(int32_t n);
    /// Copies n spheres in body space; place the shape afterwards.
    void SetSpheres(const sSphere* spheres, int32_t n);
    void FreeSpheres();

    int32_t Count() const { return mCount; }
    std::span<const sSphere> LocalSpheres() const { return {mLocalSpheres, static_cast<size_t>(mCount)}; }
    std::span<const sSphere> Spheres() const { return {mSpheres, static_cast<size_t>(mCount)}; }
    std::span<const sSphere> PrevSpheres() const { return {mPrevSpheres, static_cast<size_t>(mCount)}; }
    const Vector3& Position() const { return mPosition; }
    const Matrix33& Rotation() const { return mRotation; }
    /// Where the last sweep started.
    const Vector3& PrevPosition() const { return mPrevPosition; }
    const Matrix33& PrevRotation() const { return mPrevRotation; }
    const Box3& CurrentBox() const { return mCurrentBox; }

    cBody* mBody = nullptr; ///< Whose contacts the tests make; not owned

protected:
    /// For shapes that are sphere sets under a kind of their own.
    explicit cCollSkinSphere(eSkinKind kind) : cCollSkin(kind) {}

    sSphere* mLocalSpheres = nullptr;
    sSphere* mSpheres = nullptr;
    sSphere* mPrevSpheres = nullptr;
    int32_t mCount = 0;
    int32_t mOwnsLocal = 0;
    Box3 mCurrentBox = Box3{};
    Box3 mPrevBox = Box3{};
    Vector3 mPosition = Vector3(0, 0, 0);
    Vector3 mPrevPosition = Vector3(0, 0, 0);
    Matrix33 mRotation = Matrix33::Identity;
    Matrix33 mPrevRotation = Matrix33::Identity;

private:
    void ComputeCurrentSpheres();
};
