#pragma once
// The small loaders of the track's spline, turn and split files. Each opens the file, hands it to its
// reader and closes it. A file that cannot be opened is reported by the file library with its path; a
// file that opens but is damaged is reported the same way, through the file library's error callback,
// so the game's read-error exit names it too.
#include "data/split_times.h"
#include "race/track_spline.h"

#include <cstdint>

class Loader;

/// Split points of the current track: spline segments counted from the start-line segment.
struct sSplitTable
{
    uint16_t mEntry[kMaxSplitPoints] = {};
    int32_t mCount = 0;
};
sSplitTable& SplitTable();

/// Fills the split table from an open ".spline_splits" file, with the spline already loaded. False,
/// leaving the table's count at 0, for an empty spline, more than kMaxSplitPoints points, a negative
/// index or a file shorter than its count.
bool ReadSplineSplits(Loader& loader, const TrackSpline& spline, sSplitTable& table);

/// "track_archive|%s/%s.spline", ".spline_turns" and ".spline_splits" with the track's folder name.
bool LoadTrackSplineFile(const char* folder, TrackSpline& spline);
bool LoadTrackTurnsFile(const char* folder, TrackSpline& spline);
bool LoadTrackSplitsFile(const char* folder, const TrackSpline& spline, sSplitTable& table);
