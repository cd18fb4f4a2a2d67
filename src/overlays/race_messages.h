#pragma once
// Race messages: checks that watch the race once per step (a rider down, a new leader) and queue one line
// each, and the queue that the messages overlay shows one line at a time.

#include "overlays/hud.h"

#include <cstdint>
#include <deque>
#include <vector>

class cRaceBike;

/// Whether a bike's event is announced under a message option of the game settings: 0 never, 1 always,
/// 2 humans, 3 local, 4 remote (with one view; local or remote with several), 5 everyone but local humans.
/// Never for a bike that has finished.
bool ShouldShowMessage(const cRaceBike& bike, int32_t setting, int32_t viewCount);

class cRaceMessages
{
public:
    static constexpr size_t kQueueCapacity = 3; ///< The line on screen included
    static constexpr size_t kTextSize = 1024;

    struct sMessage
    {
        char text[kTextSize];
    };

    /// A new run: no rider counts as down, no leader has been seen; the last announced leader stays.
    void Reset();
    /// One race step: the debug lines, the head's time on screen (a head shown for its full and fading time
    /// is dropped), then the checks.
    void Step(const sHudFrame& frame);
    /// The head's opacity, 0..1.
    float HeadAlpha() const;
    const std::deque<sMessage>& Queue() const { return mQueue; }
    /// The race's best lap in steps as the last step saw it; INT32_MAX after a reset.
    int32_t BestLapTime() const { return mBestLapTime; }
    /// The split a bike passed last, counted over the whole race (splits and the line, from 0); -1 before
    /// the first or after a reset. Followed only while at most one view is on screen.
    int32_t LastSplit(int slot) const;
    /// Drops the line when the queue is full. Names may come from other players: the line is bounded and cut
    /// at a character.
    void Push(const char* name, int32_t textId);

private:
    /// A section's owner and best time as the last step saw them.
    struct sOwnerSeen
    {
        int32_t mOwner = -1;
        int32_t mBestTime = -1;
    };

    void CrashCheck(const sHudFrame& frame);
    void LeaderCheck(const sHudFrame& frame);
    /// In a tag race, a section that changes hands is told to the human riders it concerns.
    void OwnageCheck(const sHudFrame& frame);
    void FastestLapCheck(const sHudFrame& frame);
    void SplitCheck(const sHudFrame& frame);
    void PushText(const char* text);

    std::deque<sMessage> mQueue;
    int32_t mShown = 0;
    std::vector<bool> mCrashMask;
    int32_t mCrashCooldown = 0;
    int32_t mLeaderTicks = 60;
    bool mLeaderPending = false;
    const cRaceBike* mPreviousLeader = nullptr;
    const cRaceBike* mAnnouncedLeader = nullptr;
    std::vector<sOwnerSeen> mOwners; ///< By section
    int32_t mBestLapTime = INT32_MAX;
    std::vector<int32_t> mLastSplit; ///< By race-bike slot
};
