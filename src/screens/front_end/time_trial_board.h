#pragma once
// The time-trial options' right-hand panel: the chosen track's best-times table with the player's own line,
// and a ticker of the goals still open there, each held a while before the next slides in.

#include "data/settings_block.h"
#include "data/unlock_goals.h"
#include "frontend/draw/menu_space.h"

#include <array>
#include <cstdint>

class cTimeTrialBoard
{
public:
    /// Builds the goal list again for the profile slot's track; a change of track restarts the ticker.
    void Update(int32_t port, int32_t track, int32_t flips);
    /// Left and right pick the previous or next goal of the ticker.
    void Step(int32_t direction);
    void Draw(float alpha) const;

    int32_t Selection() const { return mSelection; }
    void SetSelection(int32_t selection) { mSelection = selection; }
    int32_t GoalCount() const { return mCount; }
    /// The player's line of the board: their best time there, 0 for none; -1 when the board lists nobody.
    int32_t PlayerTime() const;

private:
    struct sLine
    {
        const char* mName = "";
        int32_t mTime = 0;
        bool mPlayer = false;
    };
    /// The listed lines of the track's table, the player's own among them; returns how many.
    int32_t BuildLines(std::array<sLine, kBestTimesPerTrack>& lines) const;
    void DrawTimes(MenuPoint topLeft, MenuPoint bottomRight, float alpha) const;
    void DrawTicker(MenuPoint topLeft, MenuPoint bottomRight, float alpha) const;

    int32_t mPort = 0;
    int32_t mTrack = -1;
    int32_t mFlips = 0;
    std::array<const UnlockableGoal*, kMaxUnlockableGoals> mGoals{};
    int32_t mCount = 0;
    int32_t mSelection = 0; ///< The goal that the ticker shows or moves to
    int32_t mHold = 0;      ///< Ticks the current goal has been held
    float mScroll = 0.0f;   ///< 0 while a goal is held, rising to 1 as the next slides in
};
