#pragma once
// Track objects: the cones, barrels, boards, markers, checkpoints and jumps that training places on a
// circuit. Each is a body of its own with two sphere sets: ground spheres that rest on the track and
// body spheres that bikes and other objects touch. An object of mass 0 is a fixed obstacle.
//
// Files (little-endian):
//   placement ("track_archive|<track>/<track>.instances"): u32 kind count N (<= 16), N names of 128 bytes
//     each (NUL-terminated), u32 object count M (<= 512), M records of 36 bytes: u32 kind index, f32 x, y,
//     z, f32 unused, f32 quaternion x, y, z, w.
//   "track_archive|instances/<kind>.collpoints": u32 ground sphere count G, u32 body sphere count B
//     (G + B <= 32), then G + B spheres of f32 x, y, z, radius in the object's frame, ground ones first.
//   "instances/<kind>.params": settings lines for the "instance/..." variables of the kind.
#include "core/heap/newable.h"
#include "core/maths/matrix33.h"
#include "core/maths/vector3.h"
#include "physics/body.h"
#include "physics/coll_skin.h"
#include "physics/world.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct cBodyCollInfo;

inline constexpr int kMaxTrackObjectKinds = 16;
inline constexpr int kMaxTrackObjects = 512;
inline constexpr int kMaxObjectSpheres = 32;
inline constexpr int kMaxObjectHitHandlers = 10;
inline constexpr int kTrackObjectNameBytes = 128;
/// The placement name that means: this track has no objects.
inline constexpr const char* kNoTrackObjects = "(no instances thanks very much)";

/// The body of a track object; its kind is what GetKind answers.
class KvInstance : public cBody
{
public:
    explicit KvInstance(int kind) : mType(kind) {}
    int GetKind() const override { return mType; }
    /// The body's impulse, the hit handlers, spin damping and, when a bike hits it, a pop-up force.
    void ApplyContactImpulse(const Vector3& impulse, const Vector3& point, cBodyCollInfo* contact) override;

    int32_t mType;
};

/// The shape of a track object: its ground and body sphere sets, posed together.
class cCollSkinObject : public cCollSkin
{
public:
    cCollSkinObject() : cCollSkin(eSkinKind::TrackObject) {}
    void SetSkins(cCollSkinSphere* ground, cCollSkinSphere* body);
    void Place(const Vector3& position, const Matrix33& rotation) override;
    void Sweep(const Vector3& position, const Matrix33& rotation) override;
    void SetPose(const Vector3& position, const Matrix33& rotation) override;
    void Translate(const Vector3& offset) override;
    /// The box of the ground spheres grown to enclose the body spheres.
    void UpdateBox();

    cCollSkinSphere* mGroundSkin = nullptr; ///< Not owned
    cCollSkinSphere* mBodySkin = nullptr;   ///< Not owned
};

/// One placed object; it belongs to the race and lives on its heap level.
class cTrackObject : public DeclareNewable
{
public:
    static constexpr int kAwakeStateBytes = 160;
    static constexpr int kSleepingStateBytes = 112;

    /// Builds the body from the current "instance/..." values and places it on the ground at position.
    cTrackObject(std::span<const sSphere> groundSpheres, std::span<const sSphere> bodySpheres, const Vector3& position,
                 const Matrix33& orientation);
    /// Leaves the physics lists.
    ~cTrackObject();
    cTrackObject(const cTrackObject&) = delete;
    cTrackObject& operator=(const cTrackObject&) = delete;
    /// Enters the static list when fixed, else the dynamic list; false when that list is full.
    bool Register();
    /// Back at the initial pose, still and asleep.
    void Reset();
    /// The replay record, from a 16-byte boundary: 160 bytes awake, 112 asleep; answers the bytes used,
    /// or 0 when out does not hold the record. Unwritten bytes are zeros.
    int SaveState(std::span<uint8_t> out);
    /// Reads a record written by SaveState; answers the bytes read, or 0 when in is too short.
    int RestoreState(std::span<const uint8_t> in);

    KvInstance& Body() { return mBody; }
    const KvInstance& Body() const { return mBody; }
    const cCollSkinObject& Skin() const { return mSkin; }
    const Vector3& InitialPosition() const { return mInitialPosition; }
    bool IsFixed() const { return mBody.mMass == 0.0f; }
    /// The kind's name in the placement file; its drawn model is TrackObjectModelPath of it.
    const std::string& KindName() const { return mKindName; }
    void SetKindName(const char* name) { mKindName = name; }

private:
    void ReposeSkins(const Vector3& sweepStart, const Matrix33& sweepStartRotation);

    KvInstance mBody;
    cCollSkinSphere mGroundSkin;
    cCollSkinSphere mBodySkin;
    cCollSkinObject mSkin;
    BodyPhysObj mEntry;
    Vector3 mInitialPosition;
    Matrix33 mInitialOrientation;
    std::string mKindName;
};

/// The model of a kind: "track_archive|instances/KIND", without its extension.
std::string TrackObjectModelPath(const std::string& kind);

/// Builds the objects of a placement file; the race set-up calls it after the world is reset and the
/// track's collision is registered. Without training, or without the file, there are none and the answer
/// is true. False with an error naming the file when a file is damaged or refers to what is not there.
bool LoadTrackObjects(const std::string& placementPath, bool training, std::string& error);
/// The placement path a setting names: the track's own file when the setting is empty, nothing for
/// kNoTrackObjects.
std::string TrackObjectPlacementPath(const char* setting, const char* trackFileName);
/// Every object back at its initial pose, asleep; the hit handlers stay.
void ResetTrackObjects();
/// The objects in file order.
int TrackObjectCount();
cTrackObject& TrackObject(int index);
/// Empties the table; the next load does it too.
void ClearTrackObjects();

using ObjectHitHandler = void (*)(cBodyCollInfo* contact, void* data);
/// False, with a debug line, when ten handlers are registered already.
bool RegisterObjectHitHandler(ObjectHitHandler handler, void* data);
void ClearObjectHitHandlers();
void NotifyObjectHit(cBodyCollInfo* contact);
