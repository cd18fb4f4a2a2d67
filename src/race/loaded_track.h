#pragma once
// The files of a track that the race rules need, loaded in the track's order: the spline first, so that
// its points exist when the split points are read.
#include "race/race_progress.h"
#include "race/track_files.h"

#include <string>

struct sLoadedTrack
{
    std::string mFolder;
    TrackSpline mSpline;
    sSplitTable mSplits;
};

/// Loads ".spline", ".spline_turns" and ".spline_splits" of the folder; false at the first file that is
/// missing or damaged, which the file library has reported by its path. The start line is the
/// spline's node 0 unless startSegment says otherwise.
bool LoadTrackFiles(const char* folder, sLoadedTrack& track, uint16_t startSegment = 0);

/// The race rules of a loaded track: its length, and its split points as positions from the line.
sRaceRules RaceRulesForTrack(const sLoadedTrack& track, int32_t lapTarget);
