#include "race/loaded_track.h"

bool LoadTrackFiles(const char* folder, sLoadedTrack& track, uint16_t startSegment)
{
    track.mFolder = folder;
    track.mSplits = sSplitTable{};
    if (!LoadTrackSplineFile(folder, track.mSpline))
        return false;
    track.mSpline.SetStartSegment(startSegment);
    return LoadTrackTurnsFile(folder, track.mSpline) && LoadTrackSplitsFile(folder, track.mSpline, track.mSplits);
}

sRaceRules RaceRulesForTrack(const sLoadedTrack& track, int32_t lapTarget)
{
    sRaceRules rules;
    const TrackSpline& spline = track.mSpline;
    rules.mTrackLength = spline.Length();
    rules.mLapTarget = lapTarget;
    const int count = spline.Count();
    if (count == 0 || spline.Length() <= 0.0f)
        return rules;
    const float start = spline.DistanceAt(spline.StartSegment() % count, 0.0f);
    rules.mSplitCount = track.mSplits.mCount;
    for (int i = 0; i < rules.mSplitCount; ++i)
    {
        const int node = (spline.StartSegment() + track.mSplits.mEntry[i]) % count;
        float metres = spline.DistanceAt(node, 0.0f) - start;
        if (metres < 0.0f)
            metres += spline.Length();
        rules.mSplit[i] = static_cast<uint16_t>(LapUnitsOf(metres, rules) & 0xFFFF);
    }
    return rules;
}
