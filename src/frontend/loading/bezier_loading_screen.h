#pragma once
// The plain loading screen: the game's logo springs open from the middle of its rectangle and pulses,
// with the coming track's map, the busy ring and the band of scrolling hints.

#include "frontend/loading/loading_screen.h"

namespace Pigmo2
{

class cBezierLoadingScreen : public cLoadingScreen
{
public:
    /// One corner of the logo, in units of the logo's rectangle.
    struct sCorner
    {
        float mX = 0.5f, mY = 0.5f;
        float mVelocityX = 0.0f, mVelocityY = 0.0f;
        float mRestX = 0.0f, mRestY = 0.0f;
    };

    cBezierLoadingScreen();
    static cBezierLoadingScreen& Get();

    void Start() override;
    /// Every corner back at the rectangle's middle, at rest, time 0.
    void ResetLogo();
    /// One spring step of 1/60 s for every corner.
    void StepLogo();
    /// The springs by the frame's length, then the logo drawn.
    void UpdateAndDrawLogo(float frameTicks);
    /// The logo's opacity now.
    float LogoOpacity() const;
    const sCorner& Corner(int i) const { return mCorners[i]; }
    float Time() const { return mTime; }
    void AdvanceTime(float frameTicks) { mTime += frameTicks / 60.0f; }

private:
    sCorner mCorners[4];
    float mTime = 0.0f;       ///< Seconds since Start
    float mStepCredit = 0.0f; ///< Part of a spring step the last frames left over
};

/// Clears, times the frame and draws the logo; the start-up screen draws this too.
void BezierLoadingDrawBody();
/// The draw function of the bezier screen.
void BezierLoadingDraw();

} // namespace Pigmo2
