#include "screens/race/race_leaving.h"

#include "screens/framework/screen_stack.h"

namespace
{

RaceLeavingScreenFn gShowLeaving = nullptr;

} // namespace

void SetRaceLeavingScreen(RaceLeavingScreenFn show)
{
    gShowLeaving = show;
}

void ShowRaceLeavingScreen()
{
    if (gShowLeaving)
        gShowLeaving();
    else
        CloseScreenLayer(ScreenLayer::kMenu, false);
}
