#include "net/screens/session_schedule.h"

#include <algorithm>

#include "core/maths/random.h"
#include "data/unlocks.h"

namespace
{
/// A flip byte of 2 races every track both ways.
constexpr uint8_t kBothWays = 2;
/// Swaps per entry of a shuffle.
constexpr int32_t kShuffleSwaps = 23;

bool TrackAvailable(int32_t track)
{
    return IsTrackAvailable(track, 0);
}

int32_t TrackRealWeather(int32_t track)
{
    const TrackData* data = GetTrackData(track);
    return data ? int32_t(data->mRealWeather) : 0;
}

bool Listed(const sScheduleTracks& tracks, int32_t track)
{
    return std::find(tracks.mTracks.begin(), tracks.mTracks.end(), track) != tracks.mTracks.end();
}

/// Every listed entry once more with the flag set, while the schedule has room.
void AddFlipped(RaceOptions& options, ScheduleEntry flag)
{
    const int32_t listed = options.mScheduleCount;
    for (int32_t i = 0; i < listed && options.mScheduleCount < kScheduleLength; ++i)
        options.mSchedule[options.mScheduleCount++] = ScheduleEntry(options.mSchedule[i] | flag);
}

void Shuffle(RaceOptions& options, uint64_t* random)
{
    const uint32_t count = options.mScheduleCount;
    if (count < 2)
        return;
    for (uint32_t n = 0; n < kShuffleSwaps * count; ++n)
        std::swap(options.mSchedule[RandomNext(random) % count], options.mSchedule[RandomNext(random) % count]);
}
} // namespace

cClassTracks::cClassTracks(GameType type) : mWeatherAllowed(type == GameType::Kv)
{
    for (int32_t i = 0;; ++i)
    {
        const int32_t id = FindTrackByIndex(i, type);
        if (id == kNoTrack)
            break;
        mIds.push_back(id);
    }
}

sScheduleTracks cClassTracks::View() const
{
    return {mIds, &TrackAvailable, &TrackRealWeather, mWeatherAllowed};
}

void ChooseScheduleTrack(RaceOptions& options, int32_t track, bool realWeather, int32_t flips,
                         const sScheduleTracks& tracks)
{
    if (options.mScheduleCount == 0 || options.mScheduleCount > kScheduleLength)
        options.mScheduleCount = 1;
    if (options.mScheduleCursor >= options.mScheduleCount)
        options.mScheduleCursor = 0;
    const bool mirrored = (flips & 1) != 0, reversed = (flips & 2) != 0;
    const auto weatherOf = [&](int32_t id) {
        return realWeather && tracks.mRealWeather ? std::clamp(tracks.mRealWeather(id), 0, 2) : 0;
    };
    const int32_t cursor = options.mScheduleCursor;
    options.mSchedule[cursor] = MakeScheduleEntry(track, weatherOf(track), mirrored, reversed);
    if (options.mTrackOrder != 1 || tracks.mTracks.empty())
        return;
    const size_t count = tracks.mTracks.size();
    const auto at = std::find(tracks.mTracks.begin(), tracks.mTracks.end(), track);
    size_t next = at == tracks.mTracks.end() ? 0 : size_t(at - tracks.mTracks.begin() + 1) % count;
    for (int32_t e = cursor + 1; e < options.mScheduleCount; ++e)
    {
        int32_t found = kNoTrack;
        // One pass over the tracks at most: with none that may be raced the rest stays as it is.
        for (size_t tries = 0; tries < count && found == kNoTrack; ++tries, next = (next + 1) % count)
            if (!tracks.mAvailable || tracks.mAvailable(tracks.mTracks[next]))
                found = tracks.mTracks[next];
        if (found == kNoTrack)
            return;
        options.mSchedule[e] = MakeScheduleEntry(found, weatherOf(found), mirrored, reversed);
    }
}

void BuildSchedule(RaceOptions& options, const sScheduleTracks& tracks, uint64_t* random)
{
    const ScheduleEntry first = options.mSchedule[0];
    options.mScheduleCursor = 0;
    options.mScheduleCount = 0;
    if (options.mTrackOrder == 0)
    {
        if (tracks.mTracks.empty())
            return;
        const int32_t track = ScheduleEntryTrack(first);
        const bool own = Listed(tracks, track);
        options.mSchedule[0] = MakeScheduleEntry(own ? track : tracks.mTracks[0],
                                                 own && tracks.mWeatherAllowed ? ScheduleEntryOption(first) : 0,
                                                 ScheduleEntryFlagB(first), ScheduleEntryFlagA(first));
        options.mScheduleCount = 1;
        return;
    }
    const int32_t weather = tracks.mWeatherAllowed ? std::min<int32_t>(options.mWeather, 2) : 0;
    for (const int32_t track : tracks.mTracks)
        if (options.mScheduleCount < kScheduleLength && (!tracks.mAvailable || tracks.mAvailable(track)))
            options.mSchedule[options.mScheduleCount++] =
                MakeScheduleEntry(track, weather, options.mMirrored == 1, options.mReversed == 1);
    if (options.mMirrored == kBothWays)
        AddFlipped(options, MakeScheduleEntry(0, 0, true, false));
    if (options.mReversed == kBothWays)
        AddFlipped(options, MakeScheduleEntry(0, 0, false, true));
    if (options.mTrackOrder == 2)
        Shuffle(options, random);
}

void AdvanceSchedule(RaceOptions& options, const sScheduleTracks& tracks, uint64_t* random)
{
    if (options.mGrid == kQualifyingGrid && options.mScoring != kTimedScoring)
    {
        const bool qualified = options.mQualifyingNext != 0;
        options.mQualifyingNext = qualified ? 0 : 1;
        if (qualified)
            return;
    }
    if (options.mScheduleCursor + 1 < options.mScheduleCount)
        ++options.mScheduleCursor;
    else
        BuildSchedule(options, tracks, random);
}
