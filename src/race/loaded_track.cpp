#include "race/loaded_track.h"

#include "core/format.h"
#include "physics/bike/bike_motion_effects.h"
#include "physics/track_tree.h"
#include "physics/world.h"
#include "race/race_bike.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <cmath>
#include <cstdio>

namespace
{

constexpr size_t kPathSize = 256;
constexpr float kGroundReach = 100.0f; ///< Metres above and below a point that the ground search covers
constexpr float kSnapReach = 10.0f;
constexpr float kRetryShift = 0.01f; ///< A segment along a triangle's edge may miss both triangles

cLoadedTrack* gCurrentTrack = nullptr;

void ReportFile(VesError code, const char* path)
{
    if (VesErrorCallback callback = VesGetErrorCallback(); callback && VesErrorReportingEnabled())
        callback(code, "load", path);
}

bool LoadStartPoints(const char* path, sTrackStartPoints& points)
{
    Loader loader(path);
    if (!loader.IsOpen())
        return false; // The file library has reported it.
    if (ReadTrackStartPoints(loader, points))
        return true;
    ReportFile(loader.Error() == VesError::OK ? VesError::UNKNOWN_ERROR : loader.Error(), path);
    return false;
}

/// The sections of the map file, when the track has one.
bool LoadSections(const char* path, const cLoadedTrack& track, cTrackSections& sections)
{
    sections.Clear();
    if (!VesProbe(path))
        return true;
    Loader loader(path);
    if (loader.IsOpen() && sections.Read(loader, track.Spline().Count(), track.Reversed()))
        return true;
    // The sections only time and tag the lap: the track races without them, and without its map.
    sections.Clear();
    std::fprintf(stderr, "korvan: %s is damaged: the track races without its sections and map\n", path);
    return true;
}

/// The spectators beside the lap, when the track has them.
bool LoadCrowd(const char* path, const cLoadedTrack& track, cTrackCrowd& crowd)
{
    crowd.Clear();
    if (!VesProbe(path))
        return true;
    Loader loader(path);
    if (loader.IsOpen() && crowd.Read(loader, track.Spline().Count()))
        return true;
    ReportFile(loader.Error() == VesError::OK ? VesError::UNKNOWN_ERROR : loader.Error(), path);
    return false;
}

/// The collision mesh; a file that cannot be read or is damaged is reported by its path.
std::unique_ptr<cCollSkinKDTree> LoadCollision(const char* path, float startHeight)
{
    std::string error;
    std::unique_ptr<cCollSkinKDTree> tree = LoadTrackCollision(path, startHeight, error);
    if (tree == nullptr)
        ReportFile(VesError::UNKNOWN_ERROR, path);
    return tree;
}

void SettleOnGround(const cLoadedTrack& track, std::vector<sStartPoint>& points)
{
    for (sStartPoint& point : points)
        point.mPosition = track.FindGroundHeight(point.mPosition);
}

void RepositionOnCurrentTrack(cRaceBike& bike)
{
    if (gCurrentTrack != nullptr)
        bike.RepositionOnTrack(*gCurrentTrack);
}

/// The seed of a track's bumpy stretches: FNV-1a of its folder name.
uint32_t FolderSeed(const std::string& folder)
{
    uint32_t h = 2166136261u;
    for (const char c : folder)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

} // namespace

cLoadedTrack::cLoadedTrack() = default;

cLoadedTrack::~cLoadedTrack()
{
    Unload();
}

void cLoadedTrack::Unload()
{
    if (gCurrentTrack == this)
        SetCurrentTrack(nullptr);
    // The world's static list is emptied by its reset; the entry and mesh must outlive that list's use,
    // so the race unloads the track only after the physics world has stopped stepping.
    mCollisionEntry.reset();
    mCollision.reset();
    mSurfaceFeedback.reset();
    mFolder.clear();
    mSpline.SetPoints({});
    mSplits = sSplitTable{};
    mStart = sTrackStartPoints{};
    mSections.Clear();
    mCrowd.Clear();
    mBounds = Box3{};
    mReversed = mMirrored = mRainy = false;
}

Vector3 cLoadedTrack::TrackStartPoint() const
{
    if (!Grid().empty())
        return Grid().front().mPosition;
    return mSpline.Count() > 0 ? mSpline.Point(0).mPosition : Vector3{};
}

uint16_t cLoadedTrack::FromLine(uint16_t lapPosition) const
{
    const uint16_t line = mSpline.StartLapPosition();
    return static_cast<uint16_t>(mReversed ? line - lapPosition : lapPosition - line);
}

sRaceRules cLoadedTrack::RaceRules(int32_t lapTarget) const
{
    sRaceRules rules;
    rules.mTrackLength = mSpline.Length();
    rules.mLapTarget = lapTarget;
    const int count = mSpline.Count();
    if (count == 0 || mSpline.Length() <= 0.0f)
        return rules;
    rules.mSplitCount = mSplits.mCount;
    for (int i = 0; i < rules.mSplitCount; ++i)
    {
        // Ridden backwards, the split met first is the last one of the file.
        const int entry = mReversed ? rules.mSplitCount - 1 - i : i;
        const int node = (mSpline.StartSegment() + mSplits.mEntry[entry]) % count;
        const float along = mSpline.DistanceAt(node, 0.0f) / mSpline.Length();
        const uint16_t lapPosition = static_cast<uint16_t>(static_cast<int64_t>(along * 65536.0f) & 0xFFFF);
        rules.mSplit[i] = FromLine(lapPosition);
    }
    return rules;
}

bool cLoadedTrack::LineTest(const Vector3& from, const Vector3& to, float& fraction, sPlane* plane) const
{
    return mCollision != nullptr && TrackLineHit(mCollision.get(), from, to, fraction, plane);
}

Vector3 cLoadedTrack::FindGroundHeight(const Vector3& point, bool forced) const
{
    const Vector3 shifts[] = {{0.0f, 0.0f, 0.0f}, {kRetryShift, 0.0f, 0.0f}, {kRetryShift, 0.0f, kRetryShift}};
    for (const Vector3& shift : shifts)
    {
        const Vector3 top = point + shift + Vector3(0.0f, kGroundReach, 0.0f);
        const Vector3 bottom = point + shift - Vector3(0.0f, kGroundReach, 0.0f);
        float fraction = 0.0f;
        if (LineTest(top, bottom, fraction))
            return {point.x, top.y + (bottom.y - top.y) * fraction, point.z};
    }
    if (forced && mSpline.Count() > 0)
        return {point.x, mSpline.Point(mSpline.NearestPoint(point)).mPosition.y, point.z};
    return point;
}

int32_t cLoadedTrack::GroundSurfaceAt(const Vector3& point, float reach) const
{
    if (mCollision == nullptr)
        return 0;
    // As FindGroundHeight, a segment along a shared edge may miss both triangles: it is tried again
    // a little to the side.
    const Vector3 shifts[] = {{0.0f, 0.0f, 0.0f}, {kRetryShift, 0.0f, 0.0f}, {kRetryShift, 0.0f, kRetryShift}};
    for (const Vector3& shift : shifts)
    {
        const Vector3 top = point + shift + Vector3(0.0f, reach, 0.0f);
        const Vector3 bottom = point + shift - Vector3(0.0f, reach, 0.0f);
        Box3 box;
        box.SetEmpty().AddPoint(top).AddPoint(bottom);
        // The nearest hit from above; the first in the tree's order among equals.
        float nearest = 2.0f;
        int32_t surface = 0;
        for (const sTreeNode* leaf : mCollision->LeavesInBox(box))
            for (int32_t i = 0; i < leaf->mTriangleCount; ++i)
            {
                const sCollTriangle& triangle = mCollision->Triangle(leaf->mFirstTriangle + i);
                float fraction = 0.0f;
                if (SegmentTriangle(triangle, top, bottom, fraction) && fraction < nearest)
                {
                    nearest = fraction;
                    surface = triangle.Surface();
                }
            }
        if (nearest <= 1.0f)
            return surface;
    }
    return 0;
}

bool cLoadedTrack::SnapToGroundAligned(const Vector3& position, const Vector3& forward, Matrix43& out) const
{
    const Vector3 top = position + Vector3(0.0f, kSnapReach, 0.0f);
    const Vector3 bottom = position - Vector3(0.0f, kSnapReach, 0.0f);
    float fraction = 0.0f;
    sPlane plane;
    if (!LineTest(top, bottom, fraction, &plane))
        return false;
    Vector3 up = plane.mNormal;
    if (up.y < 0.0f)
        up = up * -1.0f;
    // Forward loses its part along the normal; a forward straight up or down keeps the world's z.
    Vector3 along = forward - up * Vector3Dot(forward, up);
    if (along.LengthSq() < 1e-8f)
        along = Vector3(0.0f, 0.0f, 1.0f) - up * up.z;
    along.NormaliseSafe();
    Vector3 side;
    Vector3Cross(side, up, along);
    out.Row(0) = side;
    out.Row(1) = up;
    out.Row(2) = along;
    out.Translation() = top + (bottom - top) * fraction;
    return true;
}

std::string TrackFolderName(const char* fileName, bool circuit, bool rainy)
{
    std::string folder = fileName != nullptr ? fileName : "";
    if (!rainy || !circuit || folder.empty())
        return folder;
    const std::string wet = folder + "_rainy";
    char path[kPathSize];
    StrFormat(path, sizeof(path), "track_archive|%s/%s.spline", wet.c_str(), wet.c_str());
    return VesProbe(path) ? wet : folder;
}

bool LoadTrackFiles(const sTrackLoadRequest& request, cLoadedTrack& track)
{
    track.Unload();
    const std::string folder = TrackFolderName(request.mFileName.c_str(), request.mCircuit, request.mRainy);
    char path[kPathSize];
    const auto format = [&](const char* extension) {
        StrFormat(path, sizeof(path), "track_archive|%s/%s.%s", folder.c_str(), folder.c_str(), extension);
        return path;
    };
    const char* name = folder.c_str();
    bool ok = LoadTrackSplineFile(name, track.mSpline) && LoadTrackTurnsFile(name, track.mSpline) &&
              LoadTrackSplitsFile(name, track.mSpline, track.mSplits);
    ok = ok && LoadStartPoints(request.mStartPointFile.empty() ? format("start") : request.mStartPointFile.c_str(),
                               track.mStart);
    track.mReversed = request.mReversed;
    if (ok)
        track.mCollision = LoadCollision(format("collision"), track.TrackStartPoint().y);
    ok = ok && track.mCollision != nullptr && LoadSections(format("map"), track, track.mSections);
    ok = ok && LoadCrowd(format("crowd"), track, track.mCrowd);
    if (!ok)
    {
        track.Unload();
        return false;
    }

    track.mFolder = folder;
    track.mMirrored = request.mMirrored;
    track.mRainy = request.mRainy;
    track.mBounds = track.mCollision->Root() != nullptr ? track.mCollision->Root()->mBox : Box3{};
    track.mSurfaceFeedback = CreateTrackSurfaceFeedback(track.mSpline.Count(), FolderSeed(folder));
    if (request.mStartPointFlags & 1)
    {
        SettleOnGround(track, track.mStart.mGrid);
        SettleOnGround(track, track.mStart.mGridReversed);
        for (sStartPoint& pit : track.mStart.mPit)
            pit.mPosition = track.FindGroundHeight(pit.mPosition);
    }
    if (request.mRegisterCollision)
    {
        track.mCollisionEntry = std::make_unique<PhysObj>(track.mCollision.get());
        RegisterPhysObj(track.mCollisionEntry.get(), true, false);
    }
    return true;
}

cLoadedTrack* CurrentTrack()
{
    return gCurrentTrack;
}

void SetCurrentTrack(cLoadedTrack* track)
{
    gCurrentTrack = track;
    SetTrackSurfaceFeedback(track == nullptr ? nullptr : track->SurfaceFeedback());
    // A body that finds no ground where it settles is put back on this track.
    cPhysicalBike::SetRepositionHandler(track == nullptr ? nullptr : &RepositionOnCurrentTrack);
}
