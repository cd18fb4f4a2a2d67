#pragma once
// Time-based goals: the time left of a timed challenge (with the penalties it takes off), the time left
// of a timed race in each view, and the section times of a tag race.

#include "frontend/draw/colour.h"
#include "overlays/overlay.h"

#include <cstddef>
#include <cstdint>
#include <memory>

/// The time left of a timed challenge as the HUD shows it; the challenge installs it for its race.
class IHudChallengeTimer
{
public:
    virtual ~IHudChallengeTimer() = default;
    virtual int32_t TicksLeft() const = 0;
    virtual Colour TimeColour(int32_t raceFrame) const = 0;
};

/// Null removes it; the time-left box shows only while one is installed.
void SetHudChallengeTimer(const IHudChallengeTimer* timer);
const IHudChallengeTimer* HudChallengeTimer();
/// The challenge took this many seconds off its time: the number flies from its start towards its target.
void ShowChallengeTimePenalty(float seconds);

/// A time left, rounded up to whole seconds, so that a part second still shows as one: "M:SS".
void FormatTimeLeft(char* out, size_t outSize, int32_t ticks);

/// The alpha of the dark boxes of split-screen HUDs, 0..1.
float HudBoxAlpha();

std::unique_ptr<Overlay> MakeTimeRemainingOnly();
std::unique_ptr<Overlay> MakeTimeRemainingMulti();
std::unique_ptr<Overlay> MakeTagTimes();
