// The moving-asset file of a track (docs/formats.md): the node tree, the kinds of asset and the
// instances, each count and index checked before it is used.
#include "race/moving_assets/moving_assets.h"

#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr uint32_t kMagic = 0x414D564Bu; // "KVMA"
constexpr uint32_t kVersion = 1;
constexpr uint32_t kNodeNameBytes = 32;
constexpr uint32_t kModelNameBytes = 64;
constexpr uint32_t kSoundNameBytes = 32;

enum class eNodeKind : uint32_t
{
    Group = 0,
    Spline = 1,
};
constexpr uint32_t kSplineClosed = 1;
constexpr uint32_t kAssetRaceOnly = 1;

class cReader
{
public:
    explicit cReader(Loader& loader) : mLoader(loader) {}

    bool Ok() const { return mLoader.Error() == VesError::OK && !mShort; }
    uint32_t U32()
    {
        Need(4);
        return mShort ? 0 : mLoader.ReadU32();
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    bool Float(float& value)
    {
        Need(4);
        value = mShort ? 0.0f : mLoader.ReadFloat();
        return !mShort && std::isfinite(value);
    }
    bool Vector(Vector3& v) { return Float(v.x) && Float(v.y) && Float(v.z); }
    /// A NUL-padded text of a fixed size; false without its terminator.
    bool Text(uint32_t bytes, std::string& text)
    {
        char buffer[kModelNameBytes] = {};
        Need(bytes);
        if (mShort || bytes > sizeof(buffer) || mLoader.Read(buffer, bytes) != bytes)
            return false;
        const void* end = std::memchr(buffer, 0, bytes);
        if (!end)
            return false;
        text.assign(buffer, size_t(static_cast<const char*>(end) - buffer));
        return true;
    }
    /// False when fewer than count records of that many bytes are left.
    bool Holds(uint32_t count, uint32_t bytes) const { return uint64_t(count) * bytes <= mLoader.Remaining(); }

private:
    void Need(uint32_t bytes)
    {
        if (mLoader.Remaining() < bytes)
            mShort = true;
    }
    Loader& mLoader;
    bool mShort = false;
};

bool ReadFrame(cReader& in, Matrix43& frame)
{
    for (int r = 0; r < 4; ++r)
        if (!in.Vector(frame.Row(r)))
            return false;
    return true;
}

} // namespace

bool cMovingAssetsManager::Read(Loader& loader, bool raceSession, IMovingAssetSound* sound, std::string& error)
{
    Clear();
    cReader in(loader);
    const auto fail = [&](const char* reason) {
        Clear();
        error = reason;
        return false;
    };
    if (in.U32() != kMagic || in.U32() != kVersion)
        return fail("not a moving-asset file of version 1");

    const uint32_t nodeCount = in.U32();
    if (!in.Ok() || nodeCount == 0 || nodeCount > kMaxMovingAssetNodes)
        return fail("the node count is out of range");
    mRoot->Prepare(nodeCount);
    std::vector<cAnimatedNode*> nodes;
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        std::string name;
        Matrix43 local;
        if (!in.Text(kNodeNameBytes, name))
            return fail("a node name is cut short or has no end");
        const int32_t parent = in.I32();
        const uint32_t kind = in.U32();
        if (!ReadFrame(in, local))
            return fail("a node's frame is cut short or not a number");
        // Node 0 is the root itself; every other hangs below a node read before it.
        if (i == 0)
        {
            if (parent != -1 || kind != uint32_t(eNodeKind::Group))
                return fail("node 0 is not the root");
            nodes.push_back(mRoot.get());
            continue;
        }
        if (parent < 0 || uint32_t(parent) >= i)
            return fail("a node's parent is not a node before it");
        std::unique_ptr<cAnimatedNode> node;
        if (kind == uint32_t(eNodeKind::Group))
            node = std::make_unique<cAnimatedNode>(name, local);
        else if (kind == uint32_t(eNodeKind::Spline))
        {
            float speed = 0.0f;
            if (!in.Float(speed) || speed < 0.0f)
                return fail("a path's speed is not a number of metres per second");
            const uint32_t flags = in.U32();
            const uint32_t count = in.U32();
            if (!in.Ok() || count < 2 || count > kMaxMovingAssetPathPoints || !in.Holds(count, 12))
                return fail("a path's point count is out of range or beyond the file");
            std::vector<Vector3> points(count);
            for (Vector3& p : points)
                if (!in.Vector(p))
                    return fail("a path point is not a number");
            node = std::make_unique<cAnimatedNodeSpline>(name, local, std::move(points), (flags & kSplineClosed) != 0,
                                                         speed);
        }
        else
            return fail("a node is of an unknown kind");
        nodes.push_back(&nodes[size_t(parent)]->AddChild(std::move(node)));
    }

    const uint32_t kindCount = in.U32();
    if (!in.Ok() || kindCount > kMaxMovingAssetKinds)
        return fail("the asset count is out of range");
    for (uint32_t i = 0; i < kindCount; ++i)
    {
        sMovingAsset asset;
        if (!in.Text(kModelNameBytes, asset.mModel) || !in.Text(kSoundNameBytes, asset.mSound))
            return fail("an asset's model or sound name is cut short or has no end");
        asset.mRaceOnly = (in.U32() & kAssetRaceOnly) != 0;
        if (asset.mModel.empty())
            return fail("an asset has no model");
        mAssets.push_back(std::move(asset));
    }

    const uint32_t instanceCount = in.U32();
    if (!in.Ok() || instanceCount > kMaxMovingAssetInstances || !in.Holds(instanceCount, 12))
        return fail("the instance count is out of range or beyond the file");
    struct sPlaced
    {
        uint32_t mAsset;
        const cAnimatedNodeSpline* mPath;
        float mStart;
    };
    std::vector<sPlaced> placed;
    for (uint32_t i = 0; i < instanceCount; ++i)
    {
        sPlaced p{};
        p.mAsset = in.U32();
        p.mPath = mRoot->FindSpline(in.U32());
        if (!in.Float(p.mStart))
            return fail("an instance's start is not a number");
        if (p.mAsset >= mAssets.size())
            return fail("an instance names no asset");
        if (!p.mPath)
            return fail("an instance names no path of the node tree");
        placed.push_back(p);
    }
    if (!in.Ok())
        return fail("the file is cut short");
    // Built only once the whole file has been read, so that a damaged file registers no sound.
    mSound = sound;
    mInstances.reserve(placed.size());
    for (const sPlaced& p : placed)
        mInstances.emplace_back(mAssets[p.mAsset], int(p.mAsset), *p.mPath, double(p.mStart), raceSession, sound);
    return true;
}
