#include "screens/race_end/results_scroll.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kPixelUnits = 0.0015625f; // one 640th of the screen width
constexpr float kRestDistance = 0.1f;

int32_t ClampTarget(int32_t target)
{
    return std::clamp(target, 0, kResultsScrollMax);
}

} // namespace

sResultsScroll InitialResultsScroll(int32_t firstLocal, int32_t length)
{
    // Integer division truncates toward zero, so a rider in the first two rows starts at row 0.
    const int32_t block = (firstLocal - 2) / kResultsScrollStep * kResultsScrollStep;
    sResultsScroll scroll;
    scroll.mTarget = ClampTarget(std::min(block, length - kResultsVisibleRows));
    scroll.mCurrent = float(scroll.mTarget);
    return scroll;
}

void StepResultsScroll(sResultsScroll& scroll, int32_t speed, float spacing)
{
    const float target = float(scroll.mTarget);
    // A pitch of 0 would divide by zero and a speed of 0 would never arrive (and never take a scroll again).
    const float step = spacing > 0.0f ? float(speed) * kPixelUnits / spacing : 0.0f;
    if (!(step > 0.0f))
    {
        scroll.mCurrent = target;
        return;
    }
    if (scroll.mCurrent < target - step)
        scroll.mCurrent += step;
    else if (scroll.mCurrent > target + step)
        scroll.mCurrent -= step;
    else
        scroll.mCurrent = target;
    scroll.mCurrent = std::clamp(scroll.mCurrent, 0.0f, float(kResultsScrollMax));
}

bool ResultsScrollAtRest(const sResultsScroll& scroll)
{
    return std::fabs(scroll.mCurrent - float(scroll.mTarget)) < kRestDistance;
}

bool ScrollResults(sResultsScroll& scroll, bool up, bool down, int32_t length)
{
    if (!ResultsScrollAtRest(scroll))
        return false;
    const int32_t before = scroll.mTarget;
    if (up)
        scroll.mTarget = ClampTarget(std::max(scroll.mTarget - kResultsScrollStep, 0));
    if (down)
        scroll.mTarget = ClampTarget(std::min(length - kResultsVisibleRows, scroll.mTarget + kResultsScrollStep));
    return scroll.mTarget != before;
}
