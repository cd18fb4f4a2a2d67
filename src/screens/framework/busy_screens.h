#pragma once
// The screens that wait. Two reuse the alert's message for timed notices: SaveWarningScreen runs an
// action once its message has been seen in full and closes itself three seconds later (profiles being
// created and saved), UpdateEntriesScreen refreshes the list of saved replays behind a one-second
// message. GoAwayScreen leaves the menus cleanly before a race or a benchmark step, fading them out once
// every loader is idle, and GoBusyScreen covers a screen with the busy indicator while the bike loader
// works. The front end tells them what is busy through sBusyScreenHooks.

#include "screens/framework/alert_screen.h"

#include <cstdint>

/// What the waiting screens ask of the front end. A null hook reads as idle, or does nothing.
struct sBusyScreenHooks
{
    bool (*mSoakTestRunning)() = nullptr;   ///< An automatic soak test runs: leave at once
    bool (*mBikeLoaderBusy)() = nullptr;    ///< The bike background loader has unfinished requests
    bool (*mLoaderScreenShown)() = nullptr; ///< The background loader screen is up
    bool (*mRiderLoaderBusy)() = nullptr;   ///< The rider loader is busy; asking releases its pause lock
    bool (*mBikeSlotsIdle)() = nullptr;     ///< Every bike loader slot is idle
    void (*mSaveChangedProfiles)() = nullptr;
    void (*mShowBackgroundScreen)() = nullptr; ///< The menus' background, on its own layer
    void (*mRequestFade)() = nullptr;          ///< Starts the fade to the race
    float (*mFadeValue)() = nullptr;           ///< 0..1; 1 once that fade is complete
    void (*mRefreshReplayList)() = nullptr;    ///< Lists the saved replays again into the replay menu
    int64_t (*mNowMs)() = nullptr;             ///< Milliseconds; the game clock when null
};
void SetBusyScreenHooks(const sBusyScreenHooks& hooks);

/// The menus' brightness, 1 at full; GoAwayScreen fades it out and puts it back when it has gone.
float FrontEndFade();
void SetFrontEndFade(float fade);

/// An alert's message that runs its work on its first input and then closes itself after a time.
class TimedNoticeScreen : public AlertScreen
{
public:
    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;

protected:
    /// Whether the work may start now.
    virtual bool Ready() const { return true; }
    virtual void StartWork(const sAlertDescription& alert) = 0;
    virtual int64_t CloseAfterMs() const = 0;

private:
    bool mFirstInput = true;
    int64_t mStartMs = 0;
};

class SaveWarningScreen : public TimedNoticeScreen
{
public:
    static constexpr int32_t kShownFramesBeforeAction = 5;
    static constexpr int64_t kCloseAfterMs = 3000;

    void Enter(sScreenData& data) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    /// The action (a save that may stall the game) waits until the player has seen what is happening.
    bool Ready() const override { return mShownFrames >= kShownFramesBeforeAction; }
    void StartWork(const sAlertDescription& alert) override;
    int64_t CloseAfterMs() const override { return kCloseAfterMs; }

    int32_t mShownFrames = 0; ///< Frames drawn fully shown
};

class UpdateEntriesScreen : public TimedNoticeScreen
{
public:
    static constexpr int64_t kCloseAfterMs = 1000;

    void Draw(sScreenData& data, float position, bool focused) override;

private:
    void StartWork(const sAlertDescription& alert) override;
    int64_t CloseAfterMs() const override { return kCloseAfterMs; }
};

struct sGoAwayData : tScreenData<sGoAwayData>
{
    bool mKeepBackgroundAway = false; ///< Hidden does not show the background screen again
    bool mFadeOut = false;            ///< Wait for the fade to the race before reporting
};

/// Reports ScreenResult::kCloseReport to its callback once everything is ready to leave the menus.
class GoAwayScreen : public Screen
{
public:
    GoAwayScreen();

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override;
    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Hidden(sScreenData& data) override;
};

/// Reports ScreenResult::kCloseReport once the bike loader is idle.
class GoBusyScreen : public Screen
{
public:
    GoBusyScreen();

    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
};

SaveWarningScreen* SharedSaveWarningScreen();
UpdateEntriesScreen* SharedUpdateEntriesScreen();
GoAwayScreen* SharedGoAwayScreen();
GoBusyScreen* SharedGoBusyScreen();

/// Shows the save warning with its message; action(argument) runs once the message has been seen.
void ShowSaveWarning(const AlertText& message, AlertAction action, int32_t argument);
/// Shows the replay list refresh with its message.
void ShowUpdateEntries(const AlertText& message);
