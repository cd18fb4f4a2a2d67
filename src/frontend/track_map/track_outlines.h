#pragma once
// The reduced plan of every track that the menus draw: read from the track's ".spline" file (records of 23
// floats: the centre point in words 0..2, the direction in words 4..6), thinned where the track runs
// straight, centred on its middle and kept for the whole run.

#include "frontend/draw/shapes.h"

#include <cstdint>
#include <memory>
#include <vector>

/// An outline together with the storage its TrackOutline view points into.
class cLoadedOutline
{
public:
    const TrackOutline& Outline() const { return mOutline; }

    /// Keeps record 0, then every record that turns away from the last kept one by more than the angle whose
    /// cosine is cosThreshold, or lies a fifteenth of the longer plan extent from it. False, with one line
    /// naming the file, for a file that is missing, empty, not whole records or not finite.
    bool LoadOptimised(const char* path, float cosThreshold);
    /// Keeps record 0 and then one record in every step + 1.
    bool LoadEveryNth(const char* path, int32_t step);

    struct sRecord
    {
        float x, y, z; ///< Centre point; y is the height
        float dx, dz;  ///< Plan direction
        bool keep;
    };
    struct sRanges
    {
        float minX = 1.0e6f, maxX = -1.0e6f, minY = 1.0e6f, maxY = -1.0e6f, minZ = 1.0e6f, maxZ = -1.0e6f;
    };
    /// The two stages both loaders share, public for tests that make records by hand.
    void Build(const std::vector<sRecord>& records);
    void Centre(const sRanges& ranges);

private:
    void Publish();

    std::vector<MenuPoint> mPoints, mNormals;
    std::vector<float> mHeights;
    TrackOutline mOutline;
};

/// Reads a whole ".spline" file field by field; false, with one line naming the file, when it is missing,
/// empty, not a whole number of 92-byte records or holds a non-finite point or direction.
bool ReadTrackSplineFile(const char* path, std::vector<cLoadedOutline::sRecord>& records,
                         cLoadedOutline::sRanges& ranges);

/// The front end's thinning: a bend of about 15 degrees keeps its point.
inline constexpr float kOutlineCosThreshold = 0.965f;

/// Loads "root_archive|frontend/<key>.spline" for each of the 35 tracks, in alphabetical order of their keys,
/// once per run; later calls do nothing. A track whose file cannot be used has no outline.
void LoadTrackOutlines();
/// The outline of a track id, null when it has none (or the outlines are not loaded). trackId out of range
/// gives null.
const TrackOutline* GetTrackOutline(int32_t trackId);
/// For a race started without the menus: loads that one track's outline when the table has not.
const TrackOutline* GetOrLoadTrackOutline(int32_t trackId);
