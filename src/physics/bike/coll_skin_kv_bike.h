#pragma once
// The racing bike's collision shape: a set of spheres for the bike and rider and one sphere per wheel,
// all moving with the bike. Against triangles each wheel is tested as a torus, the tyre's tread.
#include "core/maths/box3.h"
#include "core/maths/matrix33.h"
#include "physics/coll_skin.h"
#include "physics/track_tree.h"
#include "physics/world.h"

class KvBike;
class cRaceBike;

class CollSkinKvBike : public cCollSkin
{
public:
    static constexpr int kSnapshotSize = 96;

    CollSkinKvBike() : cCollSkin(eSkinKind::KvBike) {}

    /// Sets the body of the shape and of its three sphere sets.
    void SetBody(KvBike* body);
    /// Fills the body spheres from the collision-sphere tuning, relative to the centre of mass.
    void SetBodySpheresFromTuning();

    void Place(const Vector3& position, const Matrix33& rotation) override;
    void Sweep(const Vector3& position, const Matrix33& rotation) override;
    void SetPose(const Vector3& position, const Matrix33& rotation) override;
    void Translate(const Vector3& offset) override;
    void RebuildWheelSkins();
    void SyncWheelSkins();
    /// Wheel w's sphere, brought up to the shape's last sweep.
    cCollSkinSphere& WheelSkin(int w);
    int GetSnapshotSize() const { return kSnapshotSize; }
    void SaveSnapshot(std::span<uint8_t> out);
    void RestoreSnapshot(std::span<const uint8_t> in);

    KvBike* mBody = nullptr;
    cCollSkinSphere mBodySpheres;
    Vector3 mWheelCentrePrev[2];
    Vector3 mWheelCentre[2];
    Matrix33 mOrientationPrev;
    Matrix33 mOrientation;
    float mTorusMajor[2] = {0.0f, 0.0f}; ///< Wheel radius less half the tyre width
    float mTorusMinor[2] = {0.0f, 0.0f}; ///< Half the tyre width
    Box3 mWheelBox;
    /// Only the tests against other bikes and loose spheres read the wheels' spheres, so a sweep leaves
    /// them behind and WheelSkin sweeps them from the previous wheel centres and orientation when asked.
    cCollSkinSphere mWheelSkins[2];
    bool mWheelSkinsBehind = false;     ///< mWheelSkins lag the last sweep
    bool mWheelSkinsTranslated = false; ///< mWheelSkins were moved by Translate since their last pose
    Vector3 mPosition;
    Vector3 mPositionPrev;
    sTrackLeafCache mTrackLeaves; ///< The track tree's leaves around the bike, kept between queries

private:
    Vector3 WheelCentre(int wheel, const Vector3& position) const;
    void ResyncSpheres();
};

/// The bike's tyres and body spheres against the triangles of the track tree's leaves under its box.
int CollideBikeTrackTree(CollSkinKvBike& bike, const cCollSkinKDTree& tree);

/// The bike's entry in the physics lists; a bike that does not collide with bikes still meets the track.
class BikePhysObj : public BodyPhysObj
{
public:
    BikePhysObj(CollSkinKvBike* skin, KvBike* body, cRaceBike* raceBike, bool collidesWithBikes);

    bool CollidesWithDynamics() const override { return IsCollidable() && mCollidesWithBikes != 0; }

    cRaceBike* mRaceBike = nullptr;
    uint8_t mCollidesWithBikes = 1;
};
