#include "game/replay/replay_recording.h"

#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/replay/ghost_laps.h"
#include "game/replay/replay_buffer.h"
#include "game/replay/replay_director.h"
#include "game/replay/replay_files.h"
#include "game/replay/replay_viewer.h"
#include "game/settings/game_settings.h"

#include "core/debug_output.h"
#include "data/game_tables.h"
#include "physics/bike/track_objects.h"

#include <algorithm>

namespace
{

// The budget's estimates: a race lap is taken as 160 s divided by the track's real laps.
constexpr int64_t kSecondsPerRace = 9600;
constexpr int64_t kInputBytesPerSecond = 120; ///< Per recorded bike: two bytes a step at 60 steps
constexpr int64_t kKeyframeSpace = 2066432;   ///< The buffer less a margin
// A keyframe is packed against the one before, so a bike takes what changed of its state and controls,
// and every ninth one stands whole, its bikes packed against each other.
constexpr int64_t kBytesPerBike = 943;
constexpr int64_t kBytesPerCone = 80;
constexpr int64_t kKeyframeExtra = 512; ///< The race's own values, padding and luck
constexpr int32_t kDefaultInterval = 3600;

struct sReplayBuffers
{
    cReplayBuffer mRace;
    cReplayBuffer mGhost[2];
    bool mMade = false;
};
sReplayBuffers gBuffers;

struct sRaceRecording
{
    cReplayBuffer* mBuffer = nullptr; ///< The race buffer while a race replay is recorded or shown
    bool mRecording = false;
    int32_t mInterval = kDefaultInterval;
    bool mFolderChecked = false; ///< The replay folder was checked in this race
};
sRaceRecording gRecording;

void MakeBuffers()
{
    if (gBuffers.mMade)
        return;
    gBuffers.mRace.Init(kRaceReplayCapacity, nullptr);
    uint8_t* memory = gBuffers.mRace.Memory().data();
    gBuffers.mGhost[0].Init(kGhostReplayCapacity, memory);
    gBuffers.mGhost[1].Init(kGhostReplayCapacity, memory + kGhostReplayCapacity);
    gBuffers.mMade = true;
}

int32_t KeyframeInterval(const cRace& race)
{
    const TrackData* track = GetTrackData(race.mTrackId);
    const int64_t realLaps = std::max<int64_t>(track ? track->mRealLaps : 1, 1);
    const int64_t seconds = int64_t(gGameSettings.mNumLaps.Value()) * kSecondsPerRace / realLaps;
    int64_t humans = 0;
    for (int i = 0; i < race.mBikes.Count(); ++i)
        if (race.mBikes.Bike(i).Type() == eBikeType::Human || race.mBikes.Bike(i).Type() == eBikeType::HumanNet)
            ++humans;
    const int64_t inputSpace = seconds * humans * kInputBytesPerSecond;
    const int64_t keyframeSpace = kKeyframeSpace - inputSpace;
    const int64_t bikes = race.mBikes.Count(), cones = TrackObjectCount();
    const int64_t keyframe = ReplayKeyframeEstimate(bikes, cones);
    const int64_t interval = keyframeSpace > 0 ? (seconds * keyframe / keyframeSpace + 1) * 60 : kDefaultInterval;
    DebugPrintf("estimated race duration: %d:%02d\n", int32_t(seconds / 60), int32_t(seconds % 60));
    DebugPrintf("estimated space for input data: %d bytes\n", int32_t(inputSpace));
    DebugPrintf("estimated space left for keyframes: %d bytes\n", int32_t(keyframeSpace));
    DebugPrintf("estimated keyframe size: %d bytes\n", int32_t(keyframe));
    DebugPrintf("\t%d bytes for %d bikes\n", int32_t(bikes * kBytesPerBike), int32_t(bikes));
    DebugPrintf("\t%d bytes for %d cones\n", int32_t(cones * kBytesPerCone), int32_t(cones));
    DebugPrintf("\t%d bytes for input, padding, and luck\n", int32_t(kKeyframeExtra));
    DebugPrintf("calculated keyframe interval: %d\n", int32_t(std::min<int64_t>(interval, INT32_MAX)));
    return int32_t(std::clamp<int64_t>(interval, 60, INT32_MAX));
}

} // namespace

int64_t ReplayKeyframeEstimate(int64_t bikes, int64_t cones)
{
    return bikes * kBytesPerBike + cones * kBytesPerCone + kKeyframeExtra;
}

cReplayBuffer& RaceReplayBuffer()
{
    MakeBuffers();
    return gBuffers.mRace;
}

cReplayBuffer& GhostBuffer(int which)
{
    MakeBuffers();
    return gBuffers.mGhost[which != 0 ? 1 : 0];
}

cReplayBuffer* RaceBufferInUse()
{
    return gRecording.mBuffer;
}

int32_t ReplayKeyframeInterval()
{
    return gRecording.mInterval;
}

void SetReplayKeyframeInterval(int32_t frames)
{
    gRecording.mInterval = std::max(frames, 60);
}

void BudgetReplay(bool keep)
{
    const cRace* race = CurrentRace();
    // A race set up again is never being watched.
    MakeBuffers();
    gBuffers.mRace.EndPlayback(nullptr, false);
    ResetReplayViewer();
    if (!keep)
    {
        gRecording = {};
        gBuffers.mRace.Clear();
        ClearGhosts();
        ResetDirectorScores();
        if (IsWatchingSavedReplay() && race)
        {
            gRecording.mBuffer = &gBuffers.mRace;
            gRecording.mInterval = KeyframeInterval(*race);
            RestoreWatchedReplay();
        }
        else if (gGameSettings.mStoreReplay.Value() && race)
        {
            gRecording.mBuffer = &gBuffers.mRace;
            gRecording.mInterval = KeyframeInterval(*race);
        }
        else if (gGameSettings.mGhostBike.Value())
        {
            SetUpGhosts();
            // A time trial rides the profile's stored best lap and may store a better one, as its start
            // from the menus allows.
            const bool timeTrial = race && gGameSettings.Mode() == eGameMode::TimeTrial;
            AllowGhostSaving(timeTrial && LoadGhost(race->mTrackId));
        }
    }
    if (gRecording.mBuffer)
        gRecording.mRecording = false;
    else
        ResetGhosts();
}

void StartRaceRecording()
{
    if (!gRecording.mBuffer || IsWatchingSavedReplay())
        return;
    gRecording.mBuffer->BeginRecording(nullptr);
    gRecording.mRecording = true;
}

void RecordReplayFrame()
{
    if ((GameFlags & (kGameFlagReplay | kGameFlagCutScene)) && ReplayViewingState() != eReplayViewingState::Ending)
        return;
    RecordGhostFrame();
    if (!gRecording.mBuffer || !gRecording.mRecording)
        return;
    // The recording ends where the race heads for its post-race phases: the player's choice on the
    // results leads there, and no recorded control holds it, so the race simulated again could not follow
    // the fade, the phase change or anything after them.
    if (gRaceState.mPhase >= eRacePhase::PostRaceCutScene || gRaceState.mPendingPhase >= eRacePhase::PostRaceCutScene)
        return;
    const int32_t frame = gRaceState.mFrame;
    // Once per race, whether its replay could be saved: the replay panel offers saving only then.
    if (!gRecording.mFolderChecked && frame > 10)
    {
        gRecording.mFolderChecked = true;
        CheckReplayFolderWritable();
    }
    const bool force = frame != kNoRaceFrame && frame % std::max(gRecording.mInterval, 1) == 0;
    gRecording.mBuffer->Record(force, nullptr);
}

void PlayReplayFrame()
{
    StartWatchingSavedReplay();
    if (GameFlags & kGameFlagReplay)
        PlayViewerFrame();
    else
        PlayGhostFrame();
}

const Input* ReplayInputFor(const cRaceBike& bike)
{
    if (gRecording.mBuffer && (GameFlags & kGameFlagReplay))
        if (const Input* input = gRecording.mBuffer->PlayedInput(bike.Index()))
            return input;
    return GhostInputFor(bike);
}
