#include "screens/race_end/race_results_layout.h"

sRaceResultsLayout::sRaceResultsLayout()
    : mScrollTarget("overlays/screens/race_results/scroll/target", &mScroll.mTarget, 0, kResultsScrollMax),
      mScrollCurrent("overlays/screens/race_results/scroll/current", &mScroll.mCurrent, 0.0f, float(kResultsScrollMax))
{
}

namespace
{
sRaceResultsLayout gRaceResultsLayout;
} // namespace

sRaceResultsLayout& RaceResultsLayout()
{
    return gRaceResultsLayout;
}
