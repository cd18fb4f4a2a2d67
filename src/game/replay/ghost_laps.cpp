#include "game/replay/ghost_laps.h"

#include "game/flow/cheats.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/replay/replay_buffer.h"
#include "game/replay/replay_recording.h"
#include "game/settings/game_settings.h"

#include <optional>

namespace
{

constexpr int32_t kGhostKeyframeInterval = 150;
constexpr int kPlayerSlot = 0;
constexpr int kFirstGhostSlot = 1;
constexpr int kSecondGhostSlot = 2;

struct sGhosts
{
    cReplayBuffer* mRecording = nullptr;
    cReplayBuffer* mPlaying = nullptr;
    int mGhostSlot = kFirstGhostSlot;
    bool mPlaybackOn = false;
    bool mRecordingStarted = false;
    /// The race frame of the crossing that began the running recording, none before the first. A lap
    /// becomes the ghost only when its time is the steps recorded since: a first lap timed from the lights
    /// holds the run to the line, which no recording from the line rides.
    std::optional<int32_t> mRecordedFrom;
    bool mStartPending = false;
    bool mBestLapUnsaved = false;
};
sGhosts gGhosts;

const Input kStillInput; ///< A ghost at the end of its lap lets go of everything

cRaceBike* SlotBike(int slot)
{
    cRace* race = CurrentRace();
    return race && slot < race->mBikes.Count() ? &race->mBikes.Bike(slot) : nullptr;
}

// The ghost needs a bike of its own in its slot; without one there is no ghost.
cRaceBike* GhostBike()
{
    cRaceBike* bike = SlotBike(gGhosts.mGhostSlot);
    return bike && bike->Type() == eBikeType::Ghost ? bike : nullptr;
}

bool IsNewBest(const cRaceBike& player, const cReplayBuffer& best)
{
    if (player.mCrash.mRepositionedThisLap)
        return false;
    const int32_t t = player.mProgress.mLaps.mLastLap;
    const uint32_t raw = uint32_t(player.mProgress.mLaps.mRawLastLap);
    const int32_t b = best.mLapTime;
    if (b == -1)
        return true;
    if (!best.mLapInvalid)
        return t != -1 && uint32_t(t) < uint32_t(b);
    return t != -1 || raw < uint32_t(b);
}

void StopPlayback()
{
    if (gGhosts.mPlaybackOn && gGhosts.mPlaying)
        gGhosts.mPlaying->EndPlayback(GhostBike(), false);
    gGhosts.mPlaybackOn = false;
}

void TakeBestLap(cRaceBike& player)
{
    cReplayBuffer& recorded = *gGhosts.mRecording;
    recorded.mLapTime = player.mProgress.mLaps.mRawLastLap;
    recorded.mLapInvalid = player.mProgress.mLaps.mLastLap == -1;
    recorded.Record(true, &player);
    std::swap(gGhosts.mRecording, gGhosts.mPlaying);
    gGhosts.mGhostSlot = kSecondGhostSlot;
    if (cRaceBike* ghost = GhostBike())
    {
        ghost->GameData().mManualGears.Set(player.GameData().mManualGears.Value());
        ghost->mPhysicalBike.SyncGearboxType();
    }
    if (!RenderCheats().On(eCheat::ReverseTrack) && !RenderCheats().On(eCheat::Turbo))
        gGhosts.mBestLapUnsaved = true;
}

} // namespace

void ClearGhosts()
{
    gGhosts = {};
}

void SetUpGhosts()
{
    gGhosts.mRecording = &GhostBuffer(0);
    gGhosts.mPlaying = &GhostBuffer(1);
    gGhosts.mRecording->Clear();
    gGhosts.mPlaying->Clear();
    gGhosts.mGhostSlot = kFirstGhostSlot;
    ResetGhosts();
}

void ResetGhosts()
{
    StopPlayback();
    gGhosts.mRecordingStarted = false;
    gGhosts.mRecordedFrom.reset();
    gGhosts.mStartPending = false;
}

void PlayGhostFrame()
{
    if (!gGhosts.mPlaying)
        return;
    for (int slot : {kFirstGhostSlot, kSecondGhostSlot})
        if (cRaceBike* bike = SlotBike(slot))
            bike->mEvents.mReplayDriven = false;
    cRaceBike* ghost = GhostBike();
    if (!(GameFlags & kGameFlagPaused) && gGhosts.mPlaybackOn && ghost)
    {
        if (!gGhosts.mPlaying->AtLastKeyframe())
        {
            gGhosts.mPlaying->PlayStep(ghost);
            ghost->mEvents.mReplayDriven = !gGhosts.mPlaying->AtLastKeyframe();
        }
    }
    else if (gGhosts.mStartPending && !gGhosts.mPlaying->IsEmpty() && ghost)
    {
        gGhosts.mPlaybackOn = gGhosts.mPlaying->StartPlayback(ghost, false);
        ghost->mEvents.mReplayDriven = gGhosts.mPlaybackOn;
        gGhosts.mStartPending = false;
        // The ghost stands where the player crossed the line, and its lap is timed from that crossing as
        // the player's was, not from wherever it waited.
        if (gGhosts.mPlaybackOn && gGhosts.mRecordedFrom)
            ghost->StartProgressWhereItStands(*gGhosts.mRecordedFrom);
    }
    cRaceBike* player = SlotBike(kPlayerSlot);
    if (gGameSettings.mGhostBike.Value() && !gGhosts.mRecordingStarted && player)
    {
        gGhosts.mRecording->BeginRecording(player);
        gGhosts.mRecordingStarted = true;
        gGhosts.mRecordedFrom.reset();
    }
}

void RecordGhostFrame()
{
    cRaceBike* player = SlotBike(kPlayerSlot);
    if (!gGhosts.mRecording || !player)
        return;
    const sLapRecord& laps = player->mProgress.mLaps;
    if (laps.mLineCrossed)
    {
        StopPlayback();
        const int32_t frame = gRaceState.mFrame;
        const bool rodeWhatWasTimed = gGhosts.mRecordedFrom && laps.mRawLastLap == frame - *gGhosts.mRecordedFrom;
        if (gGhosts.mRecordingStarted && rodeWhatWasTimed && IsNewBest(*player, *gGhosts.mPlaying))
            TakeBestLap(*player);
        player->mCrash.mRepositionedThisLap = false;
        gGhosts.mRecording->BeginRecording(player);
        gGhosts.mRecordingStarted = true;
        gGhosts.mRecordedFrom = frame;
        // The best lap leaves the line in the step after this one, as the player does.
        if (!gGhosts.mPlaying->IsEmpty())
            gGhosts.mStartPending = true;
    }
    else if (laps.mTimingActive)
    {
        if (gGhosts.mRecordingStarted)
        {
            const int32_t frame = gRaceState.mFrame;
            gGhosts.mRecording->Record(frame != kNoRaceFrame && frame % kGhostKeyframeInterval == 0, player);
        }
        if (!gGhosts.mPlaybackOn)
            gGhosts.mStartPending = true;
    }
}

const Input* GhostInputFor(const cRaceBike& bike)
{
    if (!gGhosts.mPlaying || !gGhosts.mPlaybackOn || bike.Index() != gGhosts.mGhostSlot)
        return nullptr;
    if (gGhosts.mPlaying->AtLastKeyframe())
        return &kStillInput;
    return gGhosts.mPlaying->PlayedInput(bike.Index());
}

int32_t ReplayGhostLapTime()
{
    const cReplayBuffer& buffer = gGhosts.mPlaying ? *gGhosts.mPlaying : GhostBuffer(1);
    return buffer.mLapTime == 0 ? -1 : buffer.mLapTime;
}

bool ReplayGhostLapInvalid()
{
    const cReplayBuffer& buffer = gGhosts.mPlaying ? *gGhosts.mPlaying : GhostBuffer(1);
    return buffer.mLapInvalid;
}

bool GhostBestLapUnsaved()
{
    return gGhosts.mBestLapUnsaved;
}

cReplayBuffer* PlayingGhostBuffer()
{
    return gGhosts.mPlaying;
}

int GhostBikeIndex()
{
    const cRaceBike* bike = GhostBike();
    return bike ? bike->Index() : -1;
}

void UseStoredGhostLap()
{
    if (!gGhosts.mPlaying)
        SetUpGhosts();
    gGhosts.mRecording = &GhostBuffer(0);
    gGhosts.mPlaying = &GhostBuffer(1);
    gGhosts.mGhostSlot = kSecondGhostSlot;
    gGhosts.mBestLapUnsaved = false;
}

void MarkGhostLapSaved()
{
    gGhosts.mBestLapUnsaved = false;
}
