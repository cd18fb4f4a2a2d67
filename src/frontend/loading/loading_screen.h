#pragma once
// The base of the loading screens that show while the next game state loads, and their registry. The
// game flow's loading sequence (game/flow/loading_sequence.h) runs the hand-over from state to state;
// the screens plug into it here: they start, draw, learn which of them is shown and time their frames.
//
// Frames are drawn from inside the load's file reads, so nothing a screen draws may read a file: the
// pictures are loaded at start-up (LoadResources) or when a load that shows the screen begins (SetActive),
// and the coming track's map when the load begins.

#include "frontend/draw/colour.h"
#include "game/flow/loading_sequence.h"

#include <cstdint>

namespace Pigmo2
{

class cLoadingScreen
{
public:
    cLoadingScreen(eLoadingScreen kind, float fadeSeconds, Colour captionColour);
    virtual ~cLoadingScreen() = default;
    cLoadingScreen(const cLoadingScreen&) = delete;
    cLoadingScreen& operator=(const cLoadingScreen&) = delete;

    /// The pictures the screen draws; once, at start-up, before the first game level.
    virtual void LoadResources() {}
    /// When a load begins, on every screen: true for the one shown.
    virtual void SetActive(bool) {}
    /// The load that showed this screen is over and the next state draws: what was read only for the
    /// screen may go.
    virtual void Closed() {}
    /// A new run: timers from nothing.
    virtual void Start();

    /// Timing of one drawn frame, at `now` seconds of the game clock.
    void Tick(float now);
    /// Tick at the game clock's time.
    void Tick();
    /// After the long load step: the next frame counts from now, not from before the load.
    void RestartFrameTiming(float now);

    eLoadingScreen Kind() const { return mKind; }
    float FadeSeconds() const { return mFadeSeconds; }
    /// The screen's opacity: 1 while shown, falling to 0 as it fades out.
    float Alpha() const;
    float FrameTicks() const { return mFrameTicks; }
    float Elapsed() const { return mElapsed; }

    Colour mCaptionColour;

protected:
    eLoadingScreen mKind;
    float mFadeSeconds;          ///< Length of the fade-out
    float mFrameTicks = 0.0f;    ///< Length of the last drawn frame, in 1/60 s
    float mLastFrameTime = 0.0f; ///< Seconds at the last frame; 0 for none yet
    float mElapsed = 0.0f;       ///< Seconds shown since Start
    float mPreviousTime = 0.0f;  ///< Seconds at the last frame for mElapsed; 0 for none yet
    float mFrameDelta = 0.0f;    ///< Seconds of the last frame
};

/// The pulsing "Loading" caption in the screen's caption colour.
void DrawLoadingCaption(const cLoadingScreen& screen);
/// The caption's opacity, 0..1, after `elapsed` seconds: up over the alpha phase, held over the wait
/// phase, down over the alpha phase again.
float LoadingCaptionOpacity(float elapsed, float waitPhase, float alphaPhase);

/// Opens the 2D batch with the blending the loading screens draw with.
void BeginLoading2D();
/// The busy ring at its place on the loading screens, turning by the screen's frame length.
void DrawLoadingSpinner(const cLoadingScreen& screen);

/// Menu units across for one menu unit down to look as long on the screen: the wide form spreads 1.25
/// units over a picture that is seldom exactly 5:3, so round things narrow or widen their x by this.
float RoundX();

/// The screens in the order chopper, bezier, telemetry; null for a kind without one.
cLoadingScreen* RegisteredLoadingScreen(eLoadingScreen kind);
/// The screen a load shows.
cLoadingScreen& ShownLoadingScreen(eLoadingScreen kind);

/// Loads every screen's pictures and plugs the screens into the game flow. pumpEvents takes the window's
/// events for the frames drawn inside a load (null: none).
void InstallLoadingScreens(void (*pumpEvents)());

/// Sizes of the loading screens' text settings are in 1/655.36 of a text style's size.
inline constexpr float kLoadingFontUnits = 655.36f;
/// 640 x 480 layout units to menu units.
inline constexpr float kUnits640 = 1.0f / 640.0f;

} // namespace Pigmo2
