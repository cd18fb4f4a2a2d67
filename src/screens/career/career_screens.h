#pragma once
// The career's own screens: the choice of season, the distribution of experience credits and the choice of
// level. The career's flow shows them and acts on what they report; bikes are bought, chosen and sold on the
// bike picker.
#include "screens/framework/menu_screen.h"

#include <cstdint>

struct sCareerScreenData : tScreenData<sCareerScreenData, sMenuDescription>
{
    int32_t mProfileSlot = 0;
    int32_t mSeason = 0;  ///< 0 the championship class, 1 the street class
    int32_t mChosen = -1; ///< The livery of the row last reported
    int32_t mMode = 2;    ///< Credits screen: 0 accept only, 2 accept or cancel
    int32_t mShown = 0;   ///< Credits screen: the credits of this award
};

/// The choice of season: reports 0 (championship class) or 1 (street class), -2 for back. A locked
/// season can be highlighted, never chosen.
void ShowSeasonChoice(ScreenCallback callback, int32_t slot, int32_t selection);
const Screen* SeasonChoiceScreenObject();
/// Whether the street season is open to the profile (its class goal, an unlock-everything option or the
/// "every championship is open" switch).
bool StreetSeasonOpen(int32_t slot);

/// The credits screen: reports 0 after accepting, 1 after cancelling (mode 2 only).
void ShowDistributeCredits(ScreenCallback callback, int32_t slot, int32_t mode, int32_t shown);

/// The choice of level of a career season: reports the level, -2 for back. Levels whose season has not
/// opened them are greyed.
void ShowCareerLevelChoice(ScreenCallback callback, int32_t slot, int32_t season);
/// Whether a level is open to a career season: 0 and 1 always, 2 once a season opened it, 3 once a
/// playing profile earned the hardest difficulty.
bool CareerLevelOpen(int32_t slot, int32_t season, int32_t level);
