#include "game/race/race_draw.h"

#include "game/flow/game_flags.h"
#include "game/race/race_state.h"

void RaceDraw()
{
    sRaceControlState& control = gRaceState.mControl;
    if (gRaceState.mFrame >= 0)
        ++control.mDrawnSinceStart;
    // Leaving waits for a few pictures at full black, so that the last one shown is black.
    if ((GameFlags & kGameFlagLeaving) && gRaceState.mFade.mLevel == 255)
        ++control.mDrawnAtFullFade;
}
