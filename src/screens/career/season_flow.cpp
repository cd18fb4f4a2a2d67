#include "screens/career/season_flow.h"

#include "screens/custom/bike_setup.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/player_options.h"
#include "screens/front_end/race_options_screen.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "game/season/season_rules.h"
#include "game/settings/career_settings.h"
#include "gen/text_ids.h"

#include "core/debug_output.h"
#include "core/language_table.h"

#include <algorithm>
#include <array>

namespace
{

const char* Text(int32_t id)
{
    return LanguageTable::GetString(id);
}

int RoundCountOf(eSeasonKind kind)
{
    return SeasonRoundCount(SeasonGameType(kind));
}

// ---- The results menu ----

class SeasonMenuScreen : public MenuScreen
{
public:
    SeasonMenuScreen() : MenuScreen(0x3) {}
};
tRegisteredScreen<SeasonMenuScreen> gResultsMenu{ScreenContext::kFrontEnd};

std::array<MenuItem, 3> gResultsItems;
eSeasonKind gResultsKind = eSeasonKind::Championship;
int32_t gResultsSlot = 0;
ScreenCallback gResultsShown = nullptr;

void ResultsMenuChosen(sScreenData&, int32_t result)
{
    if (result >= 0 && result < 3)
    {
        ShowSeasonResults(gResultsShown, SeasonScreenData(gResultsKind, gResultsSlot, 0, result));
        return;
    }
    GoBackScreen(ScreenLayer::kMenu);
}

// ---- The schedule ----

sSeasonFlowActions gScheduleActions;
eSeasonKind gScheduleKind = eSeasonKind::Championship;
int32_t gScheduleSlot = 0;

void ScheduleChosen(sScreenData&, int32_t result)
{
    const sSeasonFlowActions& actions = gScheduleActions;
    switch (result)
    {
    case ScreenResult::kBack:
        if (DropLayerHistoryTo(SeasonStatusScreenObject()) == SeasonStatusScreenObject())
            GoBackScreen(ScreenLayer::kMenu);
        else
            actions.mShowStatus();
        break;
    case ScreenResult::kExtra:
    case kScheduleOptions: actions.mShowOptions(); break;
    case ScheduleItem::kPractice: actions.mStartSession(eSeasonSession::Practice); break;
    case ScheduleItem::kQualifying: actions.mStartSession(eSeasonSession::Qualifying); break;
    case ScheduleItem::kRace: actions.mStartSession(eSeasonSession::Race); break;
    case ScheduleItem::kSkip:
        ShowAlert(AlertText(TextId::kSkipRaceQuestion), SeasonYesNo(), actions.mSkipAnswered, -1);
        break;
    case ScheduleItem::kSetup: OpenBikeSetup(gScheduleSlot); break;
    case ScheduleItem::kResults: ShowSeasonResultsMenu(gScheduleKind, gScheduleSlot, actions.mResultsShown); break;
    case ScheduleItem::kChallenges:
        if (actions.mShowChallenges)
            actions.mShowChallenges();
        break;
    default: break;
    }
}

// ---- The options menu ----

enum class eOptionsItem : int32_t
{
    Credits = 0,
    Laps = 1,
    PlayerOptions = 2,
};

class SeasonOptionsScreen : public MenuScreen
{
public:
    SeasonOptionsScreen() : MenuScreen(0x3) {}
    void Enter(sScreenData& data) override
    {
        mLaps.mValue = mLapsChoice;
        mCount = 0;
        if (mDistributeCredits)
            mItems[mCount++] = MenuItem::FromTextId(TextId::kDistributeCreditsItem, MenuItemFlags::kTextId,
                                                    int32_t(eOptionsItem::Credits));
        mLapsItem = mCount;
        mItems[mCount++] = MenuItem::FromValue(&mLaps, 0, int32_t(eOptionsItem::Laps));
        mItems[mCount++] =
            MenuItem::FromTextId(TextId::kSeasonOptions, MenuItemFlags::kTextId, int32_t(eOptionsItem::PlayerOptions));
        Description(data).mItems = MenuItems(mItems.data(), mCount);
        MenuScreen::Enter(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        sMenuDescription& menu = Description(data);
        MoveMenuSelection(menu.mItems, menu.mSelection, menu.mScroll, buttons, true);
        if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && menu.mSelection >= 0 &&
            size_t(menu.mSelection) < mCount)
        {
            switch (eOptionsItem(mItems[size_t(menu.mSelection)].mId))
            {
            case eOptionsItem::Credits:
                if (mDistributeCredits)
                    mDistributeCredits();
                break;
            case eOptionsItem::Laps: OpenMenuItemEditor(mItems[mLapsItem], &NoScreenCallback, 0); break;
            case eOptionsItem::PlayerOptions: OpenPlayerOptions(); break;
            }
            return ScreenResult::kNothing;
        }
        if (buttons & MenuButton::kBack)
        {
            SaveChangedProfiles(nullptr, nullptr);
            GoBackScreen(ScreenLayer::kMenu);
        }
        return ScreenResult::kNothing;
    }

    int32_t* mLapsChoice = nullptr;
    void (*mDistributeCredits)() = nullptr;

private:
    EnumValue mLaps{TextId::kLapsOption, nullptr, LapsChoices(), 0};
    std::array<MenuItem, 3> mItems;
    size_t mCount = 0;
    size_t mLapsItem = 0;
};
tRegisteredScreen<SeasonOptionsScreen> gOptions{ScreenContext::kFrontEnd};

} // namespace

int32_t SeasonSlot()
{
    return LocalPlayers::ActingPort();
}

PlayerProfile& SeasonProfile()
{
    return GetPlayerProfile(SeasonSlot());
}

AlertAnswers SeasonYesNo()
{
    AlertAnswers answers;
    answers.mAnswers[0] = Text(TextId::kYes);
    answers.mAnswers[1] = Text(TextId::kNo);
    answers.mFlags = AlertFlags::kBackCancels | 1u; // "No" is the default answer
    return answers;
}

sSeasonScreenData SeasonScreenData(eSeasonKind kind, int32_t slot, int32_t selection, int32_t table)
{
    sSeasonScreenData data;
    data.Init(nullptr, {}, selection, 0xF0, nullptr);
    data.mKind = kind;
    data.mProfileSlot = slot;
    data.mTable = table;
    return data;
}

uint32_t SeasonSeed(const PlayerProfile& profile, eSeasonKind kind, int season)
{
    uint32_t hash = 2166136261u;
    for (const char* c = profile.mName; *c; ++c)
        hash = (hash ^ uint8_t(*c)) * 16777619u;
    // The championship mode's seeds take no class term, the career's one for each class.
    const uint32_t classTerm = kind == eSeasonKind::Championship ? 0u : uint32_t(int(kind) + 1) * 40503u;
    return (hash ^ uint32_t(season + 1) * 2654435761u ^ classTerm) | 1u;
}

int32_t SeasonRoundTrack(eSeasonKind kind, const ChampionshipState& state)
{
    return RoundTrackId(SeasonGameType(kind), std::clamp(int(state.mCurrentRound), 0, RoundCountOf(kind) - 1));
}

bool TakeSeasonSession(ChampionshipState& state, eSeasonKind kind, eSeasonSession session, int32_t slot,
                       const char* flow)
{
    bool quit = false;
    switch (session)
    {
    case eSeasonSession::Practice: MarkPracticeRidden(state); break;
    case eSeasonSession::Qualifying:
        // A qualifying whose end took its laps is at the race stage already.
        if (CurrentStage(state) < eSeasonStage::Race)
            ApplyQualifying(state, {}, slot, ReferenceLap(SeasonRoundTrack(kind, state)));
        break;
    case eSeasonSession::Race: {
        const int round = std::clamp(int(state.mCurrentRound), 0, kChampionshipRounds - 1);
        if (state.mFinished)
            break;
        if (state.mFields.mPointsAwardedBits & (1u << round))
            CloseRoundWithRace(state, {}, slot, false);
        else
        {
            MarkRaceAbandoned(state);
            quit = true;
        }
        break;
    }
    default: break;
    }
    DebugPrintf("%s: session %d taken, round %d, stage %d, %d rounds done\n", flow, int(session),
                int(state.mCurrentRound) + 1, int(state.mStage), int(state.mCompletedRounds));
    return quit;
}

bool SkipSeasonRound(ChampionshipState& state, eSeasonKind kind, int32_t slot, int lapsChoice)
{
    const int32_t track = SeasonRoundTrack(kind, state);
    SkipRound(state, slot, -1, SeasonRaceLaps(lapsChoice, track), ReferenceLap(track), false);
    return state.mFinished;
}

void SkipRoundsForDebug(ChampionshipState& state, eSeasonKind kind, int32_t slot, int lapsChoice)
{
    const sCareerDebugSettings& debug = gCareerSettings.mDebug;
    if (!debug.mEnableRoundSkip.Value())
        return;
    // The round to skip to is counted from 1; the season's last round is as far as it goes.
    const int to = std::min(debug.mRoundToSkipTo.Value(), SeasonRoundCount(SeasonGameType(kind))) - 1;
    // With fake results on the player is placed in every round skipped, at the position asked for.
    const int place = debug.mFakeResults.Value() ? debug.mPlayerPosition.Value() : -1;
    while (!state.mFinished && int(state.mCompletedRounds) < to)
    {
        const int32_t track = SeasonRoundTrack(kind, state);
        SkipRound(state, slot, place, SeasonRaceLaps(lapsChoice, track), ReferenceLap(track), false);
    }
    DebugPrintf("Season: rounds skipped to round %d\n", int(state.mCurrentRound) + 1);
}

sSeasonSessionStart SeasonSessionStart(eSeasonKind kind, eSeasonSession session, int32_t slot, int lapsChoice,
                                       int qualifyingMinutes)
{
    sSeasonSessionStart start;
    start.mKind = kind;
    start.mSession = session;
    start.mProfileSlot = slot;
    start.mPort = slot;
    start.mLapsChoice = lapsChoice;
    start.mQualifyingMinutes = qualifyingMinutes;
    return start;
}

bool LaunchSeasonSessionFrom(const sSeasonSessionStart& start, int32_t& pendingSession, eMenuState state)
{
    if (!StartSeasonSession(start))
        return false;
    pendingSession = int32_t(start.mSession);
    SaveChangedProfiles(nullptr, nullptr);
    LaunchSeasonSession(state);
    return true;
}

void ShowSeasonScheduleFor(const sSeasonFlowActions& actions, eSeasonKind kind, int32_t slot, int32_t selection)
{
    gScheduleActions = actions;
    gScheduleKind = kind;
    gScheduleSlot = slot;
    ShowSeasonSchedule(&ScheduleChosen, SeasonScreenData(kind, slot, selection));
}

void ShowSeasonResultsMenu(eSeasonKind kind, int32_t slot, ScreenCallback shown)
{
    gResultsKind = kind;
    gResultsSlot = slot;
    gResultsShown = shown;
    gResultsItems = {MenuItem::FromTextId(TextId::kResultsQualifying, MenuItemFlags::kTextId),
                     MenuItem::FromTextId(TextId::kResultsRace, MenuItemFlags::kTextId),
                     MenuItem::FromTextId(TextId::kResultsStandings, MenuItemFlags::kTextId)};
    sMenuDescription menu;
    menu.Init(Text(TextId::kResultsTitle), MenuItems(gResultsItems), 0, 0xF0, nullptr);
    ShowScreen(gResultsMenu.Get(), &ResultsMenuChosen, menu, -1, ScreenLayer::kOwn, true, false);
}

void AskSeasonRestart(const ChampionshipState& state, eSeasonKind kind, ScreenCallback answered)
{
    const bool last = state.mFinished || state.mCurrentRound >= RoundCountOf(kind) - 1;
    ShowAlert(AlertText(last ? TextId::kStartNewSeasonQuestion : TextId::kRestartSeasonQuestion), SeasonYesNo(),
              answered, -1);
}

void ShowSeasonOptionsMenu(int32_t titleId, int32_t& laps, void (*distributeCredits)())
{
    SeasonOptionsScreen* screen = gOptions.Get();
    if (!screen)
        return;
    screen->mLapsChoice = &laps;
    screen->mDistributeCredits = distributeCredits;
    sMenuDescription menu;
    menu.Init(Text(titleId), {}, 0, 0xF0, nullptr);
    PlayMenuSound(eMenuSound::Accept);
    ShowScreen(screen, &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}
