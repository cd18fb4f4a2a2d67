#pragma once
// The last seconds before a deadline (the end of a stunt race, a timed challenge's time), in large digits
// that grow in and fade out, with a beep at each second.

#include "overlays/overlay.h"

#include <cstdint>
#include <memory>

/// The race frames a countdown runs over; none when end < start.
struct sCountdownWindow
{
    int32_t mStart = 0;
    int32_t mEnd = -1;

    bool IsNone() const { return mEnd < mStart; }
    /// Whole seconds it counts, at most 10.
    int32_t Seconds() const;
    /// The frame is one of its marks: start, start + 1 s, ... (one per second counted).
    bool IsMark(int32_t frame) const;
};

/// pictures false: a race that never counts down reads none of the digits' pictures.
std::unique_ptr<Overlay> MakeCountdown(bool pictures);
