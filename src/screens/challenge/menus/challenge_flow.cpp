#include "screens/challenge/menus/challenge_flow.h"

#include "screens/challenge/menus/challenge_screens.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/single_player.h"

#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "data/unlocks.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/race_setup/race_setup.h"
#include "game/challenge/challenge_race.h"
#include "game/challenge/challenge_table.h"
#include "game/challenge/challenge_tuning.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "screens/challenge/menus/challenge_lists.h"
#include "scripting/records/records.h"

#include "core/debug_output.h"

#include <algorithm>

namespace
{

enum class eOpenedFrom
{
    None,
    Training,
    Circuit,
    Progress,
};

struct sChallengeFlow
{
    int32_t mSlot = 0;
    ChallengeListBack mLeave = nullptr;
    ChallengeListBack mOptions = nullptr; ///< The race options, when the list offers them
    ChallengeListBack mStarted = nullptr; ///< Told as a challenge's race is launched
    eOpenedFrom mFrom = eOpenedFrom::None;
    int32_t mRow = kTrainingRow;
    bool mRaceStarted = false;
};
sChallengeFlow gFlow;

template <typename E>
void SetEnum(Kv2EnumTweakVariable<E>& variable, E value)
{
    variable.Set(variable.NextAllowed(int(value)));
}

void ShowList();

void Leave()
{
    gFlow.mFrom = eOpenedFrom::None;
    if (gFlow.mLeave)
        gFlow.mLeave();
}

void LaunchChallenge()
{
    PlayMenuSound(eMenuSound::Accept);
    gFlow.mRaceStarted = true;
    if (gFlow.mStarted)
        gFlow.mStarted();
    LaunchRaceFromMenus();
}

void DescriptionChosen(sScreenData& data, int32_t result)
{
    if (result == ScreenResult::kBack)
    {
        GoBackScreen(ScreenLayer::kMenu);
        return;
    }
    if (result != 1)
        return;
    const auto& d = static_cast<const sChallengeDescriptionData&>(data);
    if (SetUpMenuChallengeRace(gFlow.mSlot, d.mTrack, d.mNumber))
        LaunchChallenge();
}

void ListChosen(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack || result == ChallengeListResult::kProgressBack)
    {
        Leave();
        return;
    }
    if (result == ChallengeListResult::kOptions && gFlow.mOptions)
    {
        PlayMenuSound(eMenuSound::Accept);
        gFlow.mOptions();
        return;
    }
    if (result < 0 || result >= kChallengeTableColumns)
        return;
    PlayMenuSound(eMenuSound::Accept);
    ShowChallengeDescription(&DescriptionChosen, gFlow.mSlot, CurrentChallengeTrack(), result,
                             gFlow.mFrom != eOpenedFrom::Progress);
}

void ShowList()
{
    if (gFlow.mFrom == eOpenedFrom::Progress)
        ShowChallengeProgress(&ListChosen, gFlow.mSlot);
    else
        ShowChallengeSelection(&ListChosen, gFlow.mSlot, gFlow.mRow, gFlow.mOptions != nullptr);
}

const BuiltInRiderData* FirstRiderOf(GameType type)
{
    for (const auto& rider : GameTables().mRiders)
        if (rider->mEnabled && rider->mType == type)
            return rider.get();
    return nullptr;
}

} // namespace

void OpenTrainingChallenges(int32_t slot, ChallengeListBack leave)
{
    gFlow = {slot, leave, nullptr, nullptr, eOpenedFrom::Training, kTrainingRow, false};
    ShowList();
}

void OpenCircuitChallenges(int32_t slot, int32_t row, ChallengeListBack leave, ChallengeListBack options)
{
    gFlow = {slot, leave, options, nullptr, eOpenedFrom::Circuit, std::clamp(row, 0, kTrainingRow - 1), false};
    ShowList();
}

void OpenChallengeProgress(int32_t slot, ChallengeListBack leave, ChallengeListBack started)
{
    gFlow = {slot, leave, nullptr, started, eOpenedFrom::Progress, kTrainingRow, false};
    ShowList();
}

bool ReturnToChallengeList()
{
    if (!gFlow.mRaceStarted || gFlow.mFrom == eOpenedFrom::None)
        return false;
    gFlow.mRaceStarted = false;
    DebugPrintf("Challenge: back at the list\n");
    ShowList();
    return true;
}

bool SetUpMenuChallengeRace(int32_t slot, int32_t row, int32_t number)
{
    if (!ChallengeEntry(row, number) || slot < 0 || slot >= kMaxLocalPlayers ||
        GetProfileSlot(slot).mState == eSlotState::Empty)
        return false;
    ResetRaceSetup();
    SetEnum(gGameSettings.mMode, eGameMode::Training);
    SetCurrentChallengeRow(row);
    gGameSettings.mChallengeNumber.SetClamped(number);
    if (!SetUpChallengeRace())
        return false;
    sGameSettings& game = gGameSettings;
    SetEnum(game.mRaceEnd, eRaceEnd::Never);
    game.mStoreReplay.Set(false);
    game.mNoBackwardRiders.Set(false);
    sMessageSettings& messages = game.mMessages;
    SetEnum(messages.mLeader, eMessageOption(0));
    SetEnum(messages.mCrash, eMessageOption(0));
    SetEnum(messages.mFastestLap, eMessageOption(0));
    SetEnum(messages.mWinner, eMessageOption(0));
    // The player rides the first bike of the challenge's class, with the profile's own controls.
    const GameType type = gChallengeTuning.mBike.Get() == eChallengeBike::Kv ? GameType::Kv : GameType::Extreme;
    const PlayerProfile& profile = GetProfileSlot(slot).mProfile;
    AddRaceParticipant(eBikeType::Human, FirstRiderOf(type), 0, &profile, slot);
    if (gChallengeTuning.mFollowName.Text()[0] != '\0')
    {
        const int index = FollowedRiderIndex(gChallengeTuning.mFollowName.Text());
        const BuiltInRiderData* rider = index < kBuiltInRiderCount ? GetBuiltInRiderData(index) : nullptr;
        if (rider)
            AddRaceParticipant(eBikeType::Ai, rider, 1, nullptr, -1);
        gChallengeTuning.mTimed.Set(false);
    }
    DebugPrintf("Challenge: row %d, challenge %d at %s\n", row, number, gGameSettings.mTrack.Text());
    return true;
}
