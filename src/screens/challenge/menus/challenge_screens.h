#pragma once
// The challenge menus: the list of one track's challenges (or the training lessons) with the medal held
// in each, the list of every challenge of the tracks the profile has with its medal totals, and the
// presentation of one challenge before it starts.
#include "screens/framework/menu_screen.h"

#include <cstdint>

namespace ChallengeListResult
{
constexpr int32_t kOptions = 100;      ///< The list's extra button, when it offers the race options
constexpr int32_t kProgressBack = 200; ///< Back from the progress list
} // namespace ChallengeListResult

/// The selection list's block: the profile, the row (0..17 a circuit, 18 training) and whether the extra
/// button opens the race options.
struct sChallengeListData : tScreenData<sChallengeListData, sMenuDescription>
{
    int32_t mProfileSlot = 0;
    int32_t mTrack = 18;
    bool mOptions = false;
};

struct sChallengeDescriptionData : tScreenData<sChallengeDescriptionData>
{
    int32_t mProfileSlot = 0;
    int32_t mTrack = 0;
    int32_t mNumber = 0;
    bool mMayGoOn = false; ///< Kept for the caller
};

/// Reports the index of the accepted challenge within its row, -2 for back, kOptions for the extra button
/// when the block offers it.
void ShowChallengeSelection(ScreenCallback callback, int32_t slot, int32_t track, bool options);
/// Reports the accepted challenge's index within its row (CurrentChallengeTrack is then its row), or
/// kProgressBack.
void ShowChallengeProgress(ScreenCallback callback, int32_t slot);
/// Reports 1 to start the challenge, -2 for back.
void ShowChallengeDescription(ScreenCallback callback, int32_t slot, int32_t track, int32_t number, bool mayGoOn);

/// The progress list's screen, to find it in the screen history.
const Screen* ChallengeProgressScreenObject();

/// The row the challenge menus last worked on.
int32_t CurrentChallengeTrack();
