#pragma once
// The session's schedule: the races the host has lined up, one entry per race, built from the game type's
// track order, weather and flips, moved on after each race and rewritten where the host picks a track.

#include <cstdint>
#include <span>
#include <vector>

#include "data/game_tables.h"
#include "data/race_options.h"

/// The game type's scoring byte for a timed session, which has no qualifying of its own, and its grid byte
/// for a grid set by qualifying.
inline constexpr uint8_t kTimedScoring = 1;
inline constexpr uint8_t kQualifyingGrid = 1;

/// The tracks a schedule may hold: the game type's in their order, which of them may be raced, and the
/// weather each has when raced in its real weather (0 for dry).
struct sScheduleTracks
{
    std::span<const int32_t> mTracks;
    bool (*mAvailable)(int32_t track) = nullptr;
    int32_t (*mRealWeather)(int32_t track) = nullptr;
    /// Championship tracks take the game type's weather; street courses are always raced dry.
    bool mWeatherAllowed = true;
};

/// The tracks of a bike class as the game has them, with its availability and weather rules.
class cClassTracks
{
public:
    explicit cClassTracks(GameType type);
    sScheduleTracks View() const;

private:
    std::vector<int32_t> mIds;
    bool mWeatherAllowed = true;
};

/// A track chosen for the schedule's entry at the cursor, in its real weather or dry, with flips (1
/// mirrored, 2 reversed). With the schedule in order the entries after the cursor follow the chosen track
/// through the tracks that may be raced, wrapping, in the same weather choice and flips; when no track may
/// be raced they stay as they are. The schedule holds at least the cursor's entry afterwards.
void ChooseScheduleTrack(RaceOptions& options, int32_t track, bool realWeather, int32_t flips,
                         const sScheduleTracks& tracks);

/// The schedule afresh, the cursor on its first race. Track order 0 keeps the first entry alone (a track of
/// the other class becomes the class's first); 1 lists every track that may be raced, in the class's order,
/// each once more mirrored or reversed where a flip byte says both; 2 lists the same and shuffles it with
/// the random state.
void BuildSchedule(RaceOptions& options, const sScheduleTracks& tracks, uint64_t* random);

/// The host's step to the next race when the players are back in the lobby: a qualifying grid races on the
/// track it has just qualified on; otherwise the cursor moves on, and past the last race the schedule is
/// built again.
void AdvanceSchedule(RaceOptions& options, const sScheduleTracks& tracks, uint64_t* random);
