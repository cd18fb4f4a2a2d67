#pragma once
// The track of the race being loaded or played: its spline with trackers and split points, its
// collision mesh registered with the physics world, the start points of the grid and the pit lane,
// and the ground queries that put bikes and objects onto the surface.
//
// The track is read from "track_archive|FOLDER/FOLDER.EXT". A reversed race keeps the spline in its
// file order and rides it backwards (Direction() is -1); the start line stays where it is. A mirrored
// race is the same track drawn and steered mirror-wise: the simulation does not change.
#include "core/maths/box3.h"
#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"
#include "race/race_progress.h"
#include "race/track_crowd.h"
#include "race/track_files.h"
#include "race/track_sections.h"
#include "race/track_start.h"

#include <memory>
#include <string>

class cCollSkinKDTree;
class cTrackSurfaceFeedback;
class PhysObj;
struct sPlane;

/// What the race asks of the track load.
struct sTrackLoadRequest
{
    std::string mFileName;          ///< The track's "filename" of the track table
    bool mCircuit = true;           ///< Championship circuits have rain variants of some folders
    bool mRainy = false;            ///< "game/weather" is rainy
    bool mReversed = false;         ///< "cheats/init/reverse_track"
    bool mMirrored = false;         ///< "cheats/init/mirror_track"
    std::string mStartPointFile;    ///< "game/startpoint/filename"; empty for the track's own ".start"
    int32_t mStartPointFlags = 1;   ///< "game/startpoint/flags"; bit 0 settles the points on the ground
    bool mRegisterCollision = true; ///< Enter the mesh in the physics world's static list
};

class cLoadedTrack
{
public:
    cLoadedTrack();
    ~cLoadedTrack();
    cLoadedTrack(const cLoadedTrack&) = delete;
    cLoadedTrack& operator=(const cLoadedTrack&) = delete;

    const std::string& Folder() const { return mFolder; }
    const TrackSpline& Spline() const { return mSpline; }
    const sSplitTable& Splits() const { return mSplits; }
    const sTrackStartPoints& StartPoints() const { return mStart; }
    /// The lap's sections from the ".map" file, in the race's order; none when the track has no map.
    const cTrackSections& Sections() const { return mSections; }
    cTrackSections& Sections() { return mSections; }
    /// The spectators beside each spline node from the ".crowd" file; none when the track has no file.
    const cTrackCrowd& Crowd() const { return mCrowd; }
    const cCollSkinKDTree* Collision() const { return mCollision.get(); }
    /// The bumpy stretches the bikes' surface bumps follow; installed with the current track.
    const cTrackSurfaceFeedback* SurfaceFeedback() const { return mSurfaceFeedback.get(); }
    bool Reversed() const { return mReversed; }
    bool Mirrored() const { return mMirrored; }
    bool Rainy() const { return mRainy; }
    /// +1 when the race rides the spline in node order, -1 when reversed.
    int Direction() const { return mReversed ? -1 : 1; }
    /// The grid slots of the race's direction, in grid order.
    const std::vector<sStartPoint>& Grid() const { return mReversed ? mStart.mGridReversed : mStart.mGrid; }
    /// The pit-lane start point of the race's direction.
    const sStartPoint& PitStart() const { return mStart.mPit[mReversed ? 1 : 0]; }
    /// The world position of the track's start: the first grid slot, else spline node 0.
    Vector3 TrackStartPoint() const;
    /// The box round the collision mesh (the spline's when there is no mesh).
    const Box3& Bounds() const { return mBounds; }

    /// Position from the line, 0..65535, in the race's direction, of a tracker's lap position.
    uint16_t FromLine(uint16_t lapPosition) const;
    /// The race rules of the track: its length, and its split points as positions from the line in
    /// the race's direction.
    sRaceRules RaceRules(int32_t lapTarget) const;

    /// A vertical segment from 100 above to 100 below the point against the mesh; when it misses,
    /// again moved 0.01 along x, then also 0.01 along z. On a hit the point's x and z with the hit's
    /// height. When all miss: the point unchanged, or with forced the height of the nearest spline node.
    Vector3 FindGroundHeight(const Vector3& point, bool forced = false) const;
    /// The surface number of the highest triangle that a vertical segment from reach above to reach below
    /// the point meets; 0 (no surface) when it meets none.
    int32_t GroundSurfaceAt(const Vector3& point, float reach) const;
    /// A transform standing on the ground under position (up along the ground's normal, forward as
    /// near the given one as the ground allows); false when a segment from 10 above to 10 below hits
    /// nothing.
    bool SnapToGroundAligned(const Vector3& position, const Vector3& forward, Matrix43& out) const;
    /// The segment from -> to against the mesh: the first hit's fraction and plane (may be null).
    bool LineTest(const Vector3& from, const Vector3& to, float& fraction, sPlane* plane = nullptr) const;

private:
    friend bool LoadTrackFiles(const sTrackLoadRequest& request, cLoadedTrack& track);
    void Unload();

    std::string mFolder;
    TrackSpline mSpline;
    sSplitTable mSplits;
    sTrackStartPoints mStart;
    cTrackSections mSections;
    cTrackCrowd mCrowd;
    std::unique_ptr<cCollSkinKDTree> mCollision;
    std::unique_ptr<PhysObj> mCollisionEntry; ///< Registered in the static list while the track lives
    std::unique_ptr<cTrackSurfaceFeedback> mSurfaceFeedback;
    Box3 mBounds;
    bool mReversed = false;
    bool mMirrored = false;
    bool mRainy = false;
};

/// The folder all of a track's files use: the file name, or in rain "<name>_rainy" for a circuit
/// whose archive has that folder.
std::string TrackFolderName(const char* fileName, bool circuit, bool rainy);

/// Loads the track's files in order: ".spline", ".spline_turns", ".spline_splits", the start points
/// (the request's file, else ".start"), ".collision" and the sections at the head of ".map" (a track
/// without a map has no sections). False at the first file that is missing or damaged, which has been
/// reported by its path through the file library's error callback; the track is then left empty.
bool LoadTrackFiles(const sTrackLoadRequest& request, cLoadedTrack& track);

/// The track of the race in progress, for code that has no other way to reach it; null between races.
/// The race's owner sets it after the load and clears it before the track goes; while it is set, a
/// physics bike that finds no ground when it settles is put back on it.
cLoadedTrack* CurrentTrack();
void SetCurrentTrack(cLoadedTrack* track);
