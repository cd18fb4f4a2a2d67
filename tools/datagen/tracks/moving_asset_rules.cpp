#include "tracks/moving_asset_rules.h"

#include "core/crc.h"
#include "tracks/moving_asset_models.h"
#include "tracks/track_rules.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr uint32_t kMagic = 0x414D564Bu; // "KVMA"
constexpr uint32_t kVersion = 1;
constexpr size_t kNodeNameBytes = 32;
constexpr size_t kModelNameBytes = 64;
constexpr size_t kSoundNameBytes = 32;
constexpr uint32_t kGroupNode = 0, kSplineNode = 1;
constexpr uint32_t kClosed = 1;
constexpr uint32_t kRaceOnly = 1;

constexpr const char* kServiceRoad = "service_road";
constexpr const char* kInfield = "infield";
constexpr const char* kMowing = "mowing";
/// The mowing loop: two straight runs joined by half circles, in the infield node's frame.
constexpr float kMowingRun = 30.0f, kMowingRadius = 7.0f;
/// Metres along the service road at which the first truck sets off: beside the front of the grid, so
/// that it is seen pulling away as the race starts.
constexpr float kTruckStart = -20.0f;
/// Metres after the line of the point of the lap that the infield's field lies nearest to.
constexpr float kInfieldAfterLine = 150.0f;

Vector3 Flat(const Vector3& v)
{
    Vector3 f(v.x, 0.0f, v.z);
    f.NormaliseSafe();
    return f;
}

void Text(cByteWriter& out, const std::string& text, size_t bytes)
{
    std::string padded = text.substr(0, bytes - 1);
    padded.resize(bytes, '\0');
    out.Text(padded);
}

void Frame(cByteWriter& out, const Vector3& right, const Vector3& up, const Vector3& forward, const Vector3& at)
{
    for (const Vector3& row : {right, up, forward, at})
        out.Vector(row);
}

uint32_t Key(const char* name)
{
    return Crc32UpdateText(name, 0xFFFFFFFFu);
}

/// A closed loop in the frame of the field (side, up, along at centre): along z, round a half circle at each
/// end, each point at the ground's height.
std::vector<Vector3> MowingLoop(const cTrackGeometry& track, const Vector3& centre, const Vector3& side,
                                const Vector3& along)
{
    std::vector<Vector3> points;
    constexpr int kArcSteps = 10, kRunSteps = 6;
    const float half = kMowingRun * 0.5f;
    for (int end = 0; end < 2; ++end)
    {
        const float sign = end == 0 ? 1.0f : -1.0f;
        for (int i = 0; i < kRunSteps; ++i)
            points.push_back(Vector3(sign * kMowingRadius, 0.0f, sign * (-half + kMowingRun * float(i) / kRunSteps)));
        for (int i = 0; i < kArcSteps; ++i)
        {
            const float a = 3.14159265f * float(i) / kArcSteps;
            points.push_back(
                Vector3(sign * kMowingRadius * std::cos(a), 0.0f, sign * (half + kMowingRadius * std::sin(a))));
        }
    }
    for (Vector3& p : points)
    {
        const Vector3 world = centre + side * p.x + along * p.z;
        p.y = track.TerrainHeight(world.x, world.z) - centre.y;
    }
    return points;
}

} // namespace

float BarrierClearance(const cTrackGeometry& track, float x, float z)
{
    float lateral = 0.0f;
    const int n = track.NearestNode(x, z, &lateral);
    const sTrackNode& node = track.Node(n);
    const Vector3 foot = lateral >= 0.0f ? track.WallFootRight(n) : track.WallFootLeft(n);
    const Vector3 reach = foot - node.mPosition;
    const float wall = std::sqrt(reach.x * reach.x + reach.z * reach.z);
    return std::fabs(lateral) - wall;
}

std::vector<Vector3> ServiceRoadPath(const cTrackGeometry& track)
{
    // The outside of the lap: the left of a lap that turns right overall.
    const bool right = !track.Description().mClockwise;
    std::vector<Vector3> points;
    for (int i = 0; i < track.Count(); i += 2)
    {
        const sTrackNode& node = track.Node(i);
        const Vector3 foot = right ? track.WallFootRight(i) : track.WallFootLeft(i);
        Vector3 p = foot + Flat(node.mRight) * (right ? kServiceRoadOffset : -kServiceRoadOffset);
        // Where the barriers of another part of the lap come close, or the offset folds back on itself on the
        // inside of a bend, the road leaves the point out.
        if (BarrierClearance(track, p.x, p.z) < kPathClearance)
            continue;
        if (!points.empty())
        {
            const Vector3 step = p - points.back();
            if (step.x * node.mForward.x + step.z * node.mForward.z <= 0.5f)
                continue;
        }
        p.y = track.TerrainHeight(p.x, p.z);
        points.push_back(p);
    }
    return points;
}

bool FindInfieldPlace(const cTrackGeometry& track, Vector3& centre, Vector3& along)
{
    const bool insideRight = track.Description().mClockwise;
    // Near the road a little way down the start straight, past the pits, where the grid sees it.
    const Vector3 start = track.Node(int(kInfieldAfterLine / kNodeSpacing)).mPosition;
    // Beyond the pits and stands, which stand up to about 21 m behind the barriers, and the nearest trees.
    const float need = kMowingRun * 0.5f + kMowingRadius + 28.0f;
    bool found = false;
    float best = 0.0f;
    constexpr float kStep = 8.0f;
    for (float z = track.MinZ(); z <= track.MaxZ(); z += kStep)
        for (float x = track.MinX(); x <= track.MaxX(); x += kStep)
        {
            float lateral = 0.0f;
            track.NearestNode(x, z, &lateral);
            if ((lateral > 0.0f) != insideRight || BarrierClearance(track, x, z) < need)
                continue;
            const float dx = x - start.x, dz = z - start.z;
            const float distance = dx * dx + dz * dz;
            if (!found || distance < best)
            {
                found = true;
                best = distance;
                centre = Vector3(x, track.TerrainHeight(x, z), z);
            }
        }
    along = Flat(track.Node(0).mForward);
    return found;
}

std::vector<uint8_t> WriteMovingAssetFile(const sTrackBuild& build)
{
    const cTrackGeometry& track = build.mGeometry;
    // Street courses have buildings behind their walls and no infield: they have no moving assets.
    const bool circuit = track.Description().mKind == eTrackKind::Circuit;
    const std::vector<Vector3> road = circuit ? ServiceRoadPath(track) : std::vector<Vector3>{};
    const bool trucks = road.size() >= 2;
    Vector3 infield, along;
    const bool mowing = circuit && FindInfieldPlace(track, infield, along);
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), origin;
    const std::vector<sMoverModel>& models = MoverModels();

    cByteWriter out;
    out.U32(kMagic);
    out.U32(kVersion);
    out.U32(1u + (trucks ? 1u : 0u) + (mowing ? 2u : 0u));
    int32_t nodes = 0;
    const auto node = [&](const char* name, int32_t parent, uint32_t kind, const Vector3& right, const Vector3& forward,
                          const Vector3& at) {
        Text(out, name, kNodeNameBytes);
        out.I32(parent);
        out.U32(kind);
        Frame(out, right, y, forward, at);
        return nodes++;
    };
    const auto spline = [&](const char* name, int32_t parent, const std::vector<Vector3>& points, float speed) {
        node(name, parent, kSplineNode, x, z, origin);
        out.Float(speed);
        out.U32(kClosed);
        out.U32(uint32_t(points.size()));
        for (const Vector3& p : points)
            out.Vector(p);
    };
    const int32_t root = node("root", -1, kGroupNode, x, z, origin);
    if (trucks)
        spline(kServiceRoad, root, road, models[0].mSpeed);
    if (mowing)
    {
        // The field is turned to lie along the start straight.
        const Vector3 side(along.z, 0.0f, -along.x);
        const int32_t field = node(kInfield, root, kGroupNode, side, along, infield);
        spline(kMowing, field, MowingLoop(track, infield, side, along), models[1].mSpeed);
    }

    // The kinds: each model, then the truck again as the race sessions' second truck.
    struct sKind
    {
        const sMoverModel& mModel;
        uint32_t mFlags;
    };
    const sKind kinds[] = {{models[0], 0}, {models[1], 0}, {models[0], kRaceOnly}};
    out.U32(uint32_t(std::size(kinds)));
    for (const sKind& kind : kinds)
    {
        Text(out, kind.mModel.mName, kModelNameBytes);
        Text(out, kind.mModel.mSound, kSoundNameBytes);
        out.U32(kind.mFlags);
    }
    float length = 0.0f;
    for (size_t i = 0; i < road.size(); ++i)
    {
        const Vector3 step = road[(i + 1) % road.size()] - road[i];
        length += std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
    }
    struct sPlaced
    {
        uint32_t mKind;
        const char* mPath;
        float mStart;
    };
    std::vector<sPlaced> placed;
    if (trucks)
        placed = {{0, kServiceRoad, kTruckStart}, {2, kServiceRoad, kTruckStart + length * 0.5f}};
    if (mowing)
        placed.push_back({1, kMowing, 0.0f});
    out.U32(uint32_t(placed.size()));
    for (const sPlaced& p : placed)
    {
        out.U32(p.mKind);
        out.U32(Key(p.mPath));
        out.Float(p.mStart);
    }
    return std::move(out.Bytes());
}

void AddMovingAssetRules(cArchivePlan& archives)
{
    for (const sMoverModel& model : MoverModels())
    {
        const std::string name = model.mName;
        using tWriter = std::vector<uint8_t> (*)(const std::string&);
        const std::pair<const char*, tWriter> files[] = {
            {".caff", WriteMoverModel}, {".textures", WriteMoverTextures}, {".shaderinst", WriteMoverMaterials}};
        for (const auto& [suffix, write] : files)
            archives.Add(kMoversArchive,
                         {name + suffix, {}, [name, write](cBuildContext&, std::vector<uint8_t>& bytes) {
                              bytes = write(name);
                              return true;
                          }});
    }
    AddEntryForEveryTrackFolder(archives, ".movers", WriteMovingAssetFile);
}
