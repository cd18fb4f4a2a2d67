#pragma once
// The game type's logo in the corner of the menus: the championship logo or the street one, cross-faded
// through a short queue of timed steps when the type changes, with a theme colour blended along that the
// screens' titles may take.

#include "frontend/draw/colour.h"

#include <cstdint>

namespace GameModeLogo
{
constexpr int32_t kNone = 0;
constexpr int32_t kExtreme = 1;
constexpr int32_t kKv = 2;
} // namespace GameModeLogo

class cGameModeDisplay
{
public:
    static constexpr int32_t kRing = 20;

    enum class eStep : int32_t
    {
        KvIn = 1,
        KvOut = 2,
        ExtremeIn = 3,
        ExtremeOut = 4,
        ExtremeHold = 5,
        KvHold = 6,
    };

    /// GameModeLogo; the same mode again queues nothing.
    void SetMode(int32_t mode);
    /// Once a frame: advances the current step and draws its logo; nothing before the first mode.
    void Draw();
    Colour GetColourBytes() const;

    /// The step being played and how far, for tests.
    eStep CurrentStep() const { return mSteps[mRead]; }
    float Progress() const { return mProgress; }
    int32_t Pending() const { return (mWrite - mRead + kRing) % kRing; }
    /// The opacity of the current step's logo.
    float LogoAlpha() const;

private:
    void Queue(eStep step);

    float mProgress = 0.0f;
    int32_t mMode = GameModeLogo::kNone;
    eStep mSteps[kRing] = {};
    int32_t mRead = 0, mWrite = 0;
    float mFrom[3] = {}, mTo[3] = {}, mColour[3] = {};
};

/// The menus' one display.
cGameModeDisplay& GameModeDisplay();
