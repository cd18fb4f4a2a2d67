#include "physics/bike/track_objects.h"

#include "core/debug_output.h"
#include "game/settings/track_display_settings.h"
#include "physics/bike/physical_bike.h"
#include "physics/bike/track_object_tuning.h"
#include "physics/body_contact.h"
#include "physics/narrow_phase.h"
#include "physics/snapshot_io.h"
#include "physics/track_tree.h"
#include "tweak/settings_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

sTrackObjectTuning gTrackObjectTuning;

namespace
{

constexpr int kFirstObjectKind = 4; ///< Cone, barrel, board, marker and checkpoint: objects that do not pop up
constexpr int kLastObjectKind = 8;
constexpr int kObjectRecordBytes = 36;
constexpr int kKindCount = 11; ///< "none" .. "invalid"

struct sCollisionPointSet
{
    int mGround = 0;
    int mBody = 0;
    std::array<sSphere, kMaxObjectSpheres> mSpheres{};
};

struct sHitHandler
{
    ObjectHitHandler mHandler = nullptr;
    void* mData = nullptr;
};

struct sObjects
{
    std::vector<std::unique_ptr<cTrackObject>> mObjects;
    std::array<sHitHandler, kMaxObjectHitHandlers> mHandlers{};
    int mHandlerCount = 0;
};

sObjects& Objects()
{
    static sObjects objects;
    return objects;
}

/// Little-endian fields of a file image, refusing reads past its end.
class cImageReader
{
public:
    explicit cImageReader(const std::string& image) : mImage(image) {}
    bool U32(uint32_t& out) { return Bytes(&out, 4); }
    bool F32(float& out) { return Bytes(&out, 4); }
    bool Bytes(void* out, size_t n)
    {
        if (mAt + n > mImage.size())
            return false;
        std::memcpy(out, mImage.data() + mAt, n);
        mAt += n;
        return true;
    }

private:
    const std::string& mImage;
    size_t mAt = 0;
};

/// A kind name can become part of a path only when it cannot leave the folders it is meant for.
bool IsSafeKindName(const char* name)
{
    if (name[0] == '\0' || std::strstr(name, "..") != nullptr)
        return false;
    for (const char* c = name; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\' || *c == '|' || *c == ':')
            return false;
    return true;
}

bool ReadCollisionPoints(const char* kind, sCollisionPointSet& set, std::string& error)
{
    const std::string path = std::string("track_archive|instances/") + kind + ".collpoints";
    std::string image;
    if (!TweakVar::ReadWholeFile(path.c_str(), 0, image))
    {
        error = path + ": cannot be read";
        return false;
    }
    cImageReader r(image);
    uint32_t ground = 0, body = 0;
    if (!r.U32(ground) || !r.U32(body) || ground > kMaxObjectSpheres || body > kMaxObjectSpheres ||
        ground + body > static_cast<uint32_t>(kMaxObjectSpheres))
    {
        error = path + ": damaged sphere counts (at most " + std::to_string(kMaxObjectSpheres) + " spheres)";
        return false;
    }
    set.mGround = static_cast<int>(ground);
    set.mBody = static_cast<int>(body);
    for (int i = 0; i < set.mGround + set.mBody; ++i)
    {
        sSphere& s = set.mSpheres[static_cast<size_t>(i)];
        if (!r.F32(s.mCentre.x) || !r.F32(s.mCentre.y) || !r.F32(s.mCentre.z) || !r.F32(s.mRadius))
        {
            error = path + ": shorter than its " + std::to_string(set.mGround + set.mBody) + " spheres";
            return false;
        }
        if (!std::isfinite(s.mCentre.x) || !std::isfinite(s.mCentre.y) || !std::isfinite(s.mCentre.z) ||
            !std::isfinite(s.mRadius) || s.mRadius < 0.0f)
        {
            error = path + ": sphere " + std::to_string(i) + " is not a sphere";
            return false;
        }
    }
    return true;
}

/// The track surface below or above a point, within 100 either way; the point's own height without one.
float GroundHeight(const Vector3& p)
{
    float fraction = 0.0f;
    const Vector3 from = p + Vector3(0, 100.0f, 0), to = p - Vector3(0, 100.0f, 0);
    return GroundLineTest(from, to, fraction) ? from.y - fraction * 200.0f : p.y;
}

// Pair-table cells: the object's sphere sets stand in for the object, and the table is asked again.
int ObjectTrackCell(cCollSkin* a, cCollSkin* b)
{
    cCollSkinSphere* ground = static_cast<cCollSkinObject*>(a)->mGroundSkin;
    return ground != nullptr ? CollideSkins(ground, b) : 0;
}

int ObjectBodyCell(cCollSkin* a, cCollSkin* b)
{
    cCollSkinSphere* body = static_cast<cCollSkinObject*>(a)->mBodySkin;
    return body != nullptr ? CollideSkins(body, b) : 0;
}

int BodyObjectCell(cCollSkin* a, cCollSkin* b)
{
    cCollSkinSphere* body = static_cast<cCollSkinObject*>(b)->mBodySkin;
    return body != nullptr ? CollideSkins(a, body) : 0;
}

int ObjectObjectCell(cCollSkin* a, cCollSkin* b)
{
    cCollSkinSphere* first = static_cast<cCollSkinObject*>(a)->mBodySkin;
    cCollSkinSphere* second = static_cast<cCollSkinObject*>(b)->mBodySkin;
    return first != nullptr && second != nullptr ? CollideSkins(first, second) : 0;
}

bool InstallObjectPairTests()
{
    SetPairTest(eSkinKind::TrackObject, eSkinKind::TrackTree, ObjectTrackCell);
    SetPairTest(eSkinKind::TrackObject, eSkinKind::QuadTree, ObjectTrackCell);
    SetPairTest(eSkinKind::TrackObject, eSkinKind::KvBike, ObjectBodyCell);
    SetPairTest(eSkinKind::KvBike, eSkinKind::TrackObject, BodyObjectCell);
    SetPairTest(eSkinKind::TrackObject, eSkinKind::SphereSet, ObjectBodyCell);
    SetPairTest(eSkinKind::PlaneSetHull, eSkinKind::TrackObject, BodyObjectCell);
    SetPairTest(eSkinKind::TrackObject, eSkinKind::TrackObject, ObjectObjectCell);
    return true;
}

// The pair table is constant-initialised, so the cells can be filled during static initialisation.
const bool gObjectPairTestsInstalled = InstallObjectPairTests();

void ReleaseTrackObjects()
{
    ClearTrackObjects();
    ClearObjectHitHandlers();
}

// The objects live on the race's heap level and must be gone before it is.
const bool gObjectHooksInstalled = (AddPhysicsRaceHooks(nullptr, ReleaseTrackObjects), true);

} // namespace

void KvInstance::ApplyContactImpulse(const Vector3& impulse, const Vector3& point, cBodyCollInfo* contact)
{
    cBody::ApplyContactImpulse(impulse, point, contact);
    if (mMass > 0.0f)
        NotifyObjectHit(contact);
    mAngularMomentum *= gTrackObjectTuning.mSpinDamping.Value();
    if (contact == nullptr || contact->mPartner == nullptr)
        return;
    const cBody* other = contact->mBody != this ? contact->mBody : contact->mPartner;
    const int kind = other->GetKind();
    // Objects knocking into each other do not pop up.
    if (kind >= kFirstObjectKind && kind <= kLastObjectKind)
        return;
    const float squared = Vector3Dot(impulse, impulse);
    if (!(squared > 0.0f))
        return;
    const sTrackObjectTuning& t = gTrackObjectTuning;
    const float lift = std::min(t.mUpforce.Value() * std::sqrt(squared), t.mUpforceClamp.Value());
    AddForceAtPoint(impulse + Vector3(0.0f, lift, 0.0f), Vector3(0, 0, 0));
}

void cCollSkinObject::SetSkins(cCollSkinSphere* ground, cCollSkinSphere* body)
{
    mGroundSkin = ground;
    mBodySkin = body;
}

void cCollSkinObject::UpdateBox()
{
    mBox = Box3{};
    if (mGroundSkin != nullptr)
        mBox = mGroundSkin->Box();
    if (mBodySkin != nullptr)
    {
        const Box3& b = mBodySkin->Box();
        mBox.mMin =
            Vector3(std::min(mBox.mMin.x, b.mMin.x), std::min(mBox.mMin.y, b.mMin.y), std::min(mBox.mMin.z, b.mMin.z));
        mBox.mMax =
            Vector3(std::max(mBox.mMax.x, b.mMax.x), std::max(mBox.mMax.y, b.mMax.y), std::max(mBox.mMax.z, b.mMax.z));
    }
}

void cCollSkinObject::Place(const Vector3& position, const Matrix33& rotation)
{
    for (cCollSkinSphere* s : {mGroundSkin, mBodySkin})
        if (s != nullptr)
            s->Place(position, rotation);
    UpdateBox();
}

void cCollSkinObject::Sweep(const Vector3& position, const Matrix33& rotation)
{
    for (cCollSkinSphere* s : {mGroundSkin, mBodySkin})
        if (s != nullptr)
            s->Sweep(position, rotation);
    UpdateBox();
}

void cCollSkinObject::SetPose(const Vector3& position, const Matrix33& rotation)
{
    for (cCollSkinSphere* s : {mGroundSkin, mBodySkin})
        if (s != nullptr)
            s->SetPose(position, rotation);
    UpdateBox();
}

void cCollSkinObject::Translate(const Vector3& offset)
{
    for (cCollSkinSphere* s : {mGroundSkin, mBodySkin})
        if (s != nullptr)
            s->Translate(offset);
    UpdateBox();
}

cTrackObject::cTrackObject(std::span<const sSphere> groundSpheres, std::span<const sSphere> bodySpheres,
                           const Vector3& position, const Matrix33& orientation)
    : mBody(static_cast<int>(gInstanceSettings.mType.Get())), mEntry(&mSkin, &mBody), mInitialOrientation(orientation)
{
    const sInstanceSettings& in = gInstanceSettings;
    const float mass = in.mMass.Value();
    sBodySetup setup;
    setup.mInertia = BoxInertia(mass, in.mCuboid[0].Value(), in.mCuboid[1].Value(), in.mCuboid[2].Value());
    setup.mMass = mass;
    setup.mFriction = 10.0f;
    setup.mHardness = 0.1f;
    setup.mCloseCollision = 0.1f;
    mBody.Setup(setup);

    mGroundSkin.SetSpheres(groundSpheres.data(), static_cast<int32_t>(groundSpheres.size()));
    mBodySkin.SetSpheres(bodySpheres.data(), static_cast<int32_t>(bodySpheres.size()));
    mGroundSkin.mBody = mBodySkin.mBody = &mBody;
    mSkin.SetSkins(&mGroundSkin, &mBodySkin);

    // The lowest ground sphere ends just above the surface; spheres that all lie above the origin do not
    // lower the object.
    float lowest = 0.0f;
    for (const sSphere& s : groundSpheres)
        lowest = std::min(lowest, s.mCentre.y - s.mRadius);
    mInitialPosition = Vector3(position.x, GroundHeight(position) - lowest + 0.02f, position.z);
    if (mass == 0.0f)
    {
        // Immovable: nothing turns or moves it.
        mBody.mMass = mBody.mInverseMass = 0.0f;
        mBody.mInverseInertia.Set(0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    Reset();
}

void cTrackObject::Reset()
{
    mBody.Reset(mInitialPosition, mInitialOrientation);
    mSkin.Place(mBody.mPosition, mInitialOrientation);
    mBody.mRestState = eRestState::Asleep;
}

bool cTrackObject::Register()
{
    return RegisterPhysObj(&mEntry, IsFixed(), false);
}

cTrackObject::~cTrackObject()
{
    UnregisterPhysObj(&mEntry);
}

void cTrackObject::ReposeSkins(const Vector3& sweepStart, const Matrix33& sweepStartRotation)
{
    for (cCollSkinSphere* s : {&mGroundSkin, &mBodySkin})
    {
        s->SetPose(sweepStart, sweepStartRotation);
        s->Sweep(mBody.mPosition, mBody.mRotation);
    }
    mSkin.UpdateBox();
}

int cTrackObject::SaveState(std::span<uint8_t> out)
{
    const bool asleep = mBody.mRestState == eRestState::Asleep;
    const int size = asleep ? kSleepingStateBytes : kAwakeStateBytes;
    if (out.size() < static_cast<size_t>(size))
        return 0;
    const Vector3 zero(0, 0, 0);
    const Vector3 sweepStart = mGroundSkin.PrevPosition();
    const Matrix33 sweepRotation = mGroundSkin.PrevRotation();
    cSnapshotWriter w(out.first(static_cast<size_t>(size)));
    // Each field of 5 bytes or more starts on a 16-byte boundary.
    w.Int(static_cast<int32_t>(mBody.mRestState));
    w.Skip(12);
    w.Vector3Padded(mBody.mPosition);
    w.Vector4(mBody.mOrientation);
    if (!asleep)
    {
        w.Vector3Padded(mBody.mMomentum);
        w.Vector3Padded(mBody.mAngularMomentum);
        w.Float(mBody.mRestTimer);
        w.Float(mBody.mSparseContactTime);
        w.Skip(8);
    }
    w.Vector3Padded(sweepStart);
    w.Matrix33Padded(sweepRotation);

    // The live object takes the same path a later restore does, so that both runs go on alike.
    RestoreState(out.first(static_cast<size_t>(size)));
    return size;
}

int cTrackObject::RestoreState(std::span<const uint8_t> in)
{
    if (in.size() < static_cast<size_t>(kSleepingStateBytes))
        return 0;
    cSnapshotReader r(in);
    const int32_t rest = r.Int();
    const bool asleep = rest == static_cast<int32_t>(eRestState::Asleep);
    const int size = asleep ? kSleepingStateBytes : kAwakeStateBytes;
    if (in.size() < static_cast<size_t>(size))
        return 0;
    r.Skip(12);
    const Vector3 position = r.Vector3Padded();
    const Vector4 orientation = r.Vector4();
    Vector3 momentum(0, 0, 0), angularMomentum(0, 0, 0);
    float restTimer = 0.0f, sparse = 0.0f;
    if (!asleep)
    {
        momentum = r.Vector3Padded();
        angularMomentum = r.Vector3Padded();
        restTimer = r.Float();
        sparse = r.Float();
        r.Skip(8);
    }
    const Vector3 sweepStart = r.Vector3Padded();
    const Matrix33 sweepRotation = r.Matrix33Padded();

    uint8_t snapshot[cBody::kSnapshotSize];
    cSnapshotWriter w(snapshot);
    w.Vector3Padded(position);
    w.Vector3Padded(momentum);
    w.Vector3Padded(angularMomentum);
    w.Vector4(orientation);
    w.Int(rest);
    w.Float(restTimer);
    w.Float(sparse);
    w.Vector3Padded(Vector3(0, 0, 0));
    mBody.RestoreSnapshot(snapshot);
    ReposeSkins(sweepStart, sweepRotation);
    return size;
}

std::string TrackObjectModelPath(const std::string& kind)
{
    return "track_archive|instances/" + kind;
}

std::string TrackObjectPlacementPath(const char* setting, const char* trackFileName)
{
    if (std::strcmp(setting, kNoTrackObjects) == 0)
        return {};
    if (setting[0] != '\0')
        return setting;
    return std::string("track_archive|") + trackFileName + "/" + trackFileName + ".instances";
}

bool LoadTrackObjects(const std::string& placementPath, bool training, std::string& error)
{
    ClearTrackObjects();
    ClearObjectHitHandlers();
    if (!training || placementPath.empty())
        return true;
    std::string image;
    if (!TweakVar::ReadWholeFile(placementPath.c_str(), 0, image))
        return true;

    cImageReader r(image);
    uint32_t kindCount = 0;
    if (!r.U32(kindCount) || kindCount > kMaxTrackObjectKinds)
    {
        error = placementPath + ": damaged kind count (at most " + std::to_string(kMaxTrackObjectKinds) + ")";
        return false;
    }
    char names[kMaxTrackObjectKinds][kTrackObjectNameBytes + 1] = {};
    static sCollisionPointSet points[kMaxTrackObjectKinds];
    for (uint32_t k = 0; k < kindCount; ++k)
    {
        if (!r.Bytes(names[k], kTrackObjectNameBytes))
        {
            error = placementPath + ": shorter than its kind names";
            return false;
        }
        if (!IsSafeKindName(names[k]))
        {
            error = placementPath + ": kind " + std::to_string(k) + " has no usable name";
            return false;
        }
        if (!ReadCollisionPoints(names[k], points[k], error))
            return false;
    }
    uint32_t count = 0;
    if (!r.U32(count) || count > kMaxTrackObjects)
    {
        error = placementPath + ": damaged object count (at most " + std::to_string(kMaxTrackObjects) + ")";
        return false;
    }
    auto& objects = Objects().mObjects;
    int previousKind = -1;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t kind = 0;
        float x = 0, y = 0, z = 0, unused = 0;
        Vector4 q;
        if (!r.U32(kind) || !r.F32(x) || !r.F32(y) || !r.F32(z) || !r.F32(unused) || !r.F32(q.x) || !r.F32(q.y) ||
            !r.F32(q.z) || !r.F32(q.w))
        {
            error = placementPath + ": shorter than its " + std::to_string(count) + " objects";
            ClearTrackObjects();
            return false;
        }
        if (kind >= kindCount || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(q.x) ||
            !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        {
            error = placementPath + ": object " + std::to_string(i) + " has a kind or pose that is not there";
            ClearTrackObjects();
            return false;
        }
        sInstanceDescription description;
        if (static_cast<int>(kind) != previousKind && !ReadInstanceDescription(names[kind], description, error))
        {
            ClearTrackObjects();
            return false;
        }
        previousKind = static_cast<int>(kind);

        Matrix33 orientation;
        orientation.SetFromQuat(q);
        Vector3Cross(orientation.Row(0), orientation.Row(1), orientation.Row(2));
        const sCollisionPointSet& set = points[kind];
        const std::span<const sSphere> spheres(set.mSpheres.data(), static_cast<size_t>(set.mGround + set.mBody));
        auto object = std::make_unique<cTrackObject>(spheres.first(static_cast<size_t>(set.mGround)),
                                                     spheres.subspan(static_cast<size_t>(set.mGround)),
                                                     Vector3(x, y, z), orientation);
        object->SetKindName(names[kind]);
        objects.push_back(std::move(object));
        if (!objects.back()->Register())
        {
            error = placementPath + ": object " + std::to_string(i) + " does not fit in the physics lists";
            ClearTrackObjects();
            return false;
        }
    }
    DebugPrintf("track objects: %d of %d kinds from %s\n", TrackObjectCount(), static_cast<int>(kindCount),
                placementPath.c_str());
    return true;
}

void ResetTrackObjects()
{
    for (auto& object : Objects().mObjects)
        object->Reset();
}

int TrackObjectCount()
{
    return static_cast<int>(Objects().mObjects.size());
}

cTrackObject& TrackObject(int index)
{
    return *Objects().mObjects[static_cast<size_t>(index)];
}

void ClearTrackObjects()
{
    Objects().mObjects.clear();
}

bool RegisterObjectHitHandler(ObjectHitHandler handler, void* data)
{
    sObjects& o = Objects();
    if (o.mHandlerCount >= kMaxObjectHitHandlers)
    {
        DebugPrintf("track objects: no room for another hit handler (%d already)\n", kMaxObjectHitHandlers);
        return false;
    }
    o.mHandlers[static_cast<size_t>(o.mHandlerCount++)] = sHitHandler{handler, data};
    return true;
}

void ClearObjectHitHandlers()
{
    Objects().mHandlerCount = 0;
}

void NotifyObjectHit(cBodyCollInfo* contact)
{
    const sObjects& o = Objects();
    for (int i = 0; i < o.mHandlerCount; ++i)
        o.mHandlers[static_cast<size_t>(i)].mHandler(contact, o.mHandlers[static_cast<size_t>(i)].mData);
}
