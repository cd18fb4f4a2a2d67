#include "screens/career/career_flow.h"

#include "screens/career/career_screens.h"
#include "screens/career/season_screens.h"
#include "screens/career/season_sessions.h"
#include "screens/custom/custom_screens.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/player_options.h"
#include "screens/front_end/race_options_screen.h"
#include "screens/front_end/single_player.h"

#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "game/flow/cheats.h"
#include "game/flow/game_state.h"
#include "game/season/career.h"
#include "game/season/running_season.h"
#include "game/season/season_garage.h"
#include "game/season/season_rewards.h"
#include "game/season/season_rules.h"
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

int32_t Slot()
{
    return LocalPlayers::ActingPort();
}

PlayerProfile& Profile()
{
    return GetPlayerProfile(Slot());
}

int Season()
{
    return CareerSeason(Profile());
}

eSeasonKind Kind()
{
    return Season() == 1 ? eSeasonKind::CareerEx : eSeasonKind::CareerKv;
}

sSeasonRecord& SeasonRecord()
{
    return Profile().mSeasons[Season()];
}

ChampionshipState& Record()
{
    return SeasonRecord().mChampionship;
}

int RoundCount()
{
    return SeasonRoundCount(SeasonGameType(Kind()));
}

int32_t RoundTrack(const ChampionshipState& state)
{
    return RoundTrackId(SeasonGameType(Kind()), std::clamp(int(state.mCurrentRound), 0, RoundCount() - 1));
}

sSeasonScreenData ScreenData(int32_t selection, int32_t table = 0)
{
    sSeasonScreenData data;
    data.Init(nullptr, {}, selection, 0xF0, nullptr);
    data.mKind = Kind();
    data.mProfileSlot = Slot();
    data.mTable = table;
    return data;
}

uint32_t SeasonSeed(const PlayerProfile& profile, int kind, int season)
{
    // As the championship mode's: the same profile riding the same season meets the same field.
    uint32_t hash = 2166136261u;
    for (const char* c = profile.mName; *c; ++c)
        hash = (hash ^ uint8_t(*c)) * 16777619u;
    return (hash ^ uint32_t(season + 1) * 2654435761u ^ uint32_t(kind + 1) * 40503u) | 1u;
}

void SaveProfiles()
{
    SaveChangedProfiles(nullptr, nullptr);
}

AlertAnswers YesNo()
{
    AlertAnswers answers;
    answers.mAnswers[0] = Text(TextId::kYes);
    answers.mAnswers[1] = Text(TextId::kNo);
    answers.mFlags = AlertFlags::kBackCancels | 1u; // "No" is the default answer
    return answers;
}

/// The step selector: the choice of season comes first on entering the career.
bool gChoiceNext = false;
/// The last session taken, for the credits screen's return to what follows it.
eSeasonSession gLastSession = eSeasonSession::None;
int gLastRound = -1;
bool gLastQuit = false;

void CareerStep();
void ShowStatus();
void ShowSchedule(int32_t selection);
void ShowCompletion();
void FollowSession();

// ---- The choice of season and leaving the career ----

void SeasonChosen(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
    {
        SetMenuState(eMenuState::SinglePlayer);
        BackToSingleplayerCareer();
        return;
    }
    if (result != 0 && result != 1)
        return;
    Profile().mSeasonKind = result;
    PlayMenuSound(eMenuSound::Accept);
    SaveProfiles();
    CareerStep();
}

void ShowChoice()
{
    gChoiceNext = false;
    ShowSeasonChoice(&SeasonChosen, Slot(), Season());
}

void ReturnToChoice()
{
    if (DropLayerHistoryTo(SeasonChoiceScreenObject()) == SeasonChoiceScreenObject())
        GoBackScreen(ScreenLayer::kMenu);
    else
        ShowChoice();
}

void QuitAnswered(sScreenData&, int32_t result)
{
    if (result == 0)
        ReturnToChoice();
    else
        CareerStep();
}

void AskQuitCareer()
{
    SaveProfiles();
    ShowAlert(AlertText(TextId::kLeaveCareerQuestion), YesNo(), &QuitAnswered, -1);
}

// ---- Buying and choosing bikes ----

AlertText NameText(int32_t textId, const char* name)
{
    AlertText message("%(%s)s");
    message.mArguments[0] = sFormatArg(name);
    message.mArguments[1] = sFormatArg(Text(textId));
    return message;
}

AlertText NameAndPriceText(int32_t textId, const char* name, int32_t price)
{
    AlertText message("%(%s%d)s");
    message.mArguments[0] = sFormatArg(name);
    message.mArguments[1] = sFormatArg(price);
    message.mArguments[2] = sFormatArg(Text(textId));
    return message;
}

char gBikeName[96] = {};
int32_t gBuyLivery = -1;
bool gBuyContinues = false;
int32_t gSellSlot = -1;

void BuyAnswered(sScreenData&, int32_t result)
{
    // The purchase belongs to the bike list it was asked from.
    if (result != 0 || !BikeListShown())
        return;
    PlayerProfile& profile = Profile();
    if (BuyBike(profile, Season(), gBuyLivery, gDebugCheats.mFreePurchases.Value()) != eBikePurchase::Bought)
        return;
    DebugPrintf("Career: bike %d bought for season %d, %d credits left\n", gBuyLivery, Season(), profile.mCredits);
    SaveProfiles();
    RefreshBikeList();
    if (gBuyContinues)
        ShowMessage(
            NameText(TextId::kBikeInGarage, gBikeName), [](sScreenData&, int32_t) { CareerStep(); }, -1);
    else
        ShowMessageNoCallback(NameText(TextId::kBikeInGarage, gBikeName), -1);
}

void BuyBikeQuestion(int32_t livery, bool continues)
{
    const BikeLiveryData* bike = GetBikeLiveryData(livery);
    if (!bike)
        return;
    gBuyLivery = livery;
    gBuyContinues = continues;
    BikeDisplayName(livery, gBikeName, sizeof gBikeName);
    const PlayerProfile& profile = Profile();
    switch (CheckBikePurchase(profile, Season(), livery, gDebugCheats.mFreePurchases.Value()))
    {
    case eBikePurchase::NotEnoughMoney: {
        AlertText message("%(%d)s");
        message.mArguments[0] = sFormatArg(int32_t(bike->mBuyingCost - profile.mCredits));
        message.mArguments[1] = sFormatArg(Text(TextId::kMoreCreditsNeeded));
        ShowMessageNoCallback(message, -1);
        break;
    }
    case eBikePurchase::GarageFull:
        ShowMessageNoCallback(
            NameText(TextId::kGarageFull, Text(Season() == 1 ? TextId::kClassStreet : TextId::kClassChampionship)), -1);
        break;
    case eBikePurchase::Bought:
        ShowAlert(NameAndPriceText(TextId::kBuyBikeQuestion, gBikeName, bike->mBuyingCost), YesNo(), &BuyAnswered, -1);
        break;
    case eBikePurchase::NotForSale: break;
    }
}

void FirstBikeChosen(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
    {
        SeasonRecord().mBike = -1;
        GoBackScreen(ScreenLayer::kMenu);
        return;
    }
    if (result >= 0)
        BuyBikeQuestion(result, true);
}

void OwnedBikeChosen(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
    {
        AskQuitCareer();
        return;
    }
    if (result >= 0 && GarageHolds(SeasonRecord(), result))
    {
        SeasonRecord().mBike = result;
        SaveProfiles();
        CareerStep();
    }
}

void SellAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    const int paid = SellBike(Profile(), Season(), gSellSlot);
    if (paid < 0)
        return;
    DebugPrintf("Career: garage slot %d sold for %d, %d credits\n", gSellSlot, paid, Profile().mCredits);
    SaveProfiles();
    RefreshBikeList();
    ShowMessageNoCallback(NameText(TextId::kBikeSold, gBikeName), -1);
}

void GarageChosen(sScreenData& data, int32_t result)
{
    if (result == kSellBike)
    {
        const auto& d = static_cast<const sCareerScreenData&>(data);
        gSellSlot = d.mChosen;
        if (!CanSellBike(Profile(), Season(), gSellSlot))
            return;
        const int32_t livery = GarageLivery(SeasonRecord(), gSellSlot);
        BikeDisplayName(livery, gBikeName, sizeof gBikeName);
        const int value =
            BikeResaleValue(*GetBikeLiveryData(livery), SeasonRecord().mChampionship.mOwnedBikes[gSellSlot]);
        ShowAlert(NameAndPriceText(TextId::kSellBikeQuestion, gBikeName, value), YesNo(), &SellAnswered, -1);
        return;
    }
    if (result >= 0 && GarageHolds(SeasonRecord(), result))
    {
        SeasonRecord().mBike = result;
        SaveProfiles();
    }
    if (result >= 0 || result == ScreenResult::kBack)
        GoBackScreen(ScreenLayer::kMenu);
}

void BuyOnlyChosen(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
        GoBackScreen(ScreenLayer::kMenu);
    else if (result >= 0)
        BuyBikeQuestion(result, false);
}

// ---- The rider, the credits and the level ----

void RiderCreated(sScreenData&, int32_t result)
{
    // The editor writes the look as it goes and Done makes the rider; backing out dropped it.
    if (result != 0)
    {
        ReturnToChoice();
        return;
    }
    Profile().mRiderCreated = 1;
    SaveProfiles();
    CareerStep();
}

void LookEdited(sScreenData&, int32_t)
{
    SaveProfiles();
    GoBackScreen(ScreenLayer::kMenu);
}

void CreditsFromStep(sScreenData&, int32_t result)
{
    SaveProfiles();
    if (result == 0)
        CareerStep();
    else
        AskQuitCareer();
}

void CreditsFromNextStep(sScreenData&, int32_t)
{
    SaveProfiles();
    FollowSession();
}

void CreditsFromMenu(sScreenData&, int32_t)
{
    SaveProfiles();
    GoBackScreen(ScreenLayer::kMenu);
}

void ShowCredits(ScreenCallback callback)
{
    ShowDistributeCredits(callback, Slot(), 2, CreditsUnacknowledged(Profile().mCareerCredits));
}

void LevelChosen(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
    {
        AskQuitCareer();
        return;
    }
    if (result < 0 || !CareerLevelOpen(Slot(), Season(), result))
        return;
    PlayerProfile& profile = Profile();
    sSeasonRecord& season = SeasonRecord();
    season.mLevel = result;
    sSeasonStart start;
    start.mKind = Kind();
    start.mLevel = result;
    start.mSeasonNumber = season.mSeasonNumber;
    start.mSeed = SeasonSeed(profile, Season(), start.mSeasonNumber);
    // A round opens at practice until the challenges have their list.
    start.mChallenges = false;
    ResetSeason(season.mChampionship, start);
    season.mCareer.mPendingSession = 0;
    DebugPrintf("Career: season %d of class %d at level %d\n", start.mSeasonNumber + 1, Season(), result);
    SaveProfiles();
    PlayMenuSound(eMenuSound::Accept);
    CareerStep();
}

// ---- The questions ----

void RestartAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    PlayerProfile& profile = Profile();
    sSeasonRecord& season = SeasonRecord();
    // A finished season counts on; the garage, the money and the credits stay.
    if (season.mChampionship.mFinished)
        ++season.mSeasonNumber;
    sSeasonStart start;
    start.mKind = Kind();
    start.mLevel = std::max(season.mLevel, 0);
    start.mSeasonNumber = season.mSeasonNumber;
    start.mSeed = SeasonSeed(profile, Season(), start.mSeasonNumber);
    start.mChallenges = false;
    ResetSeason(season.mChampionship, start);
    season.mCareer.mPendingSession = 0;
    SaveProfiles();
    ShowStatus();
}

void AskRestart()
{
    const ChampionshipState& state = Record();
    const bool last = state.mFinished || state.mCurrentRound >= RoundCount() - 1;
    ShowAlert(AlertText(last ? TextId::kStartNewSeasonQuestion : TextId::kRestartSeasonQuestion), YesNo(),
              &RestartAnswered, -1);
}

void SkipAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    PlayerProfile& profile = Profile();
    ChampionshipState& state = Record();
    const int32_t track = RoundTrack(state);
    SkipRound(state, Slot(), -1, SessionLengthForType(profile.mCareerLaps, track), ReferenceLap(track), false);
    SaveProfiles();
    if (state.mFinished)
        ShowCompletion();
    else
        RefreshSeasonSchedule();
}

// ---- The career's options ----

class CareerOptionsScreen : public MenuScreen
{
public:
    CareerOptionsScreen() : MenuScreen(0x3) {}
    void Enter(sScreenData& data) override
    {
        mLaps.mValue = &Profile().mCareerLaps;
        mItems[0] = MenuItem::FromTextId(TextId::kDistributeCreditsItem, MenuItemFlags::kTextId, 0);
        mItems[1] = MenuItem::FromValue(&mLaps, 0, 1);
        mItems[2] = MenuItem::FromTextId(TextId::kSeasonOptions, MenuItemFlags::kTextId, 2);
        Description(data).mItems = MenuItems(mItems);
        MenuScreen::Enter(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        sMenuDescription& menu = Description(data);
        MoveMenuSelection(menu.mItems, menu.mSelection, menu.mScroll, buttons, true);
        if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && menu.mSelection >= 0 && menu.mSelection < 3)
        {
            if (menu.mSelection == 0)
                ShowCredits(&CreditsFromMenu);
            else if (menu.mSelection == 1)
                OpenMenuItemEditor(mItems[1], &NoScreenCallback, 0);
            else
                OpenPlayerOptions();
            return ScreenResult::kNothing;
        }
        if (buttons & MenuButton::kBack)
        {
            SaveProfiles();
            GoBackScreen(ScreenLayer::kMenu);
        }
        return ScreenResult::kNothing;
    }

    EnumValue mLaps{TextId::kLapsOption, nullptr, LapsChoices(), 0};
    std::array<MenuItem, 3> mItems;
};
tRegisteredScreen<CareerOptionsScreen> gOptions{ScreenContext::kFrontEnd};

void ShowCareerOptions()
{
    sMenuDescription menu;
    menu.Init(Text(TextId::kCareerOptionsTitle), {}, 0, 0xF0, nullptr);
    PlayMenuSound(eMenuSound::Accept);
    ShowScreen(gOptions.Get(), &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}

// ---- The workshop ----

class CareerMenuScreen : public MenuScreen
{
public:
    CareerMenuScreen() : MenuScreen(0x3) {}
};
tRegisteredScreen<CareerMenuScreen> gResultsMenu{ScreenContext::kFrontEnd};

enum class eWorkshopItem : int32_t
{
    Garage = 0,
    Buy = 1,
    RiderLook = 3,
};
std::array<MenuItem, 3> gWorkshopItems;

void WorkshopChosen(sScreenData&, int32_t result)
{
    switch (result)
    {
    case ScreenResult::kBack: GoBackScreen(ScreenLayer::kMenu); break;
    case ScreenResult::kExtra: ShowCareerOptions(); break;
    case int32_t(eWorkshopItem::Garage): ShowBikeList(&GarageChosen, Slot(), Season(), eBikeList::Garage); break;
    case int32_t(eWorkshopItem::Buy): ShowBikeList(&BuyOnlyChosen, Slot(), Season(), eBikeList::Buy); break;
    case int32_t(eWorkshopItem::RiderLook): ShowCreateRider(Slot(), Season(), &LookEdited); break;
    default: break;
    }
}

class WorkshopScreen : public CareerMenuScreen
{
public:
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        const MenuItems items = Description(data).mItems;
        if (result >= 0 && result < int32_t(items.size()))
            return items[size_t(result)].mId;
        return result;
    }
};
tRegisteredScreen<WorkshopScreen> gWorkshopScreen{ScreenContext::kFrontEnd};

void ShowWorkshop()
{
    // The championship class buys no second bike: it earns nothing to pay for one. The bike's
    // customisation joins the list with its screen.
    size_t count = 0;
    gWorkshopItems[count++] =
        MenuItem::FromTextId(TextId::kGarageItem, MenuItemFlags::kTextId, int32_t(eWorkshopItem::Garage));
    if (Season() == 1)
        gWorkshopItems[count++] =
            MenuItem::FromTextId(TextId::kBuyBikeItem, MenuItemFlags::kTextId, int32_t(eWorkshopItem::Buy));
    gWorkshopItems[count++] =
        MenuItem::FromTextId(TextId::kEditRiderItem, MenuItemFlags::kTextId, int32_t(eWorkshopItem::RiderLook));
    sMenuDescription menu;
    menu.Init(Text(TextId::kWorkshopTitle), MenuItems(gWorkshopItems.data(), count), 0, 0xF0, nullptr);
    menu.mExtraLegend = Text(TextId::kRaceOptionsLegend);
    ShowScreen(gWorkshopScreen.Get(), &WorkshopChosen, menu, -1, ScreenLayer::kOwn, true, false);
}

// ---- The results ----

std::array<MenuItem, 3> gResultsItems;

void ResultsShown(sScreenData&, int32_t)
{
    GoBackScreen(ScreenLayer::kMenu);
}

void ResultsMenuChosen(sScreenData&, int32_t result)
{
    if (result >= 0 && result < 3)
    {
        ShowSeasonResults(&ResultsShown, ScreenData(0, result));
        return;
    }
    GoBackScreen(ScreenLayer::kMenu);
}

void ShowResultsMenu()
{
    gResultsItems = {MenuItem::FromTextId(TextId::kResultsQualifying, MenuItemFlags::kTextId),
                     MenuItem::FromTextId(TextId::kResultsRace, MenuItemFlags::kTextId),
                     MenuItem::FromTextId(TextId::kResultsStandings, MenuItemFlags::kTextId)};
    sMenuDescription menu;
    menu.Init(Text(TextId::kResultsTitle), MenuItems(gResultsItems), 0, 0xF0, nullptr);
    ShowScreen(gResultsMenu.Get(), &ResultsMenuChosen, menu, -1, ScreenLayer::kOwn, true, false);
}

// ---- The season's end ----

int gFinalPlace = -1;

void FilmDone(sScreenData&, int32_t)
{
    ShowChoice();
}

void FinalResultsShown(sScreenData&, int32_t)
{
    ShowSeasonCreditsFilm(&FilmDone, gFinalPlace);
}

void CompletedShown(sScreenData&, int32_t)
{
    ShowSeasonResults(&FinalResultsShown, ScreenData(0, 2));
}

/// A finished season pays its street prize once and opens the level its final place earns.
void CloseSeason()
{
    PlayerProfile& profile = Profile();
    sSeasonRecord& season = SeasonRecord();
    gFinalPlace = FinalPlace(season.mChampionship, Slot());
    const int prize = PayStreetPrizeOnce(season.mChampionship, gFinalPlace, profile.mPendingCredits);
    const int level = LevelOpenedBySeason(season.mChampionship, gFinalPlace);
    if (level >= 0 && level < 3)
        season.mCareer.mLevelUnlocked[level] = 1;
    profile.mCredits += profile.mPendingCredits;
    profile.mPendingCredits = 0;
    DebugPrintf("Career: season finished in place %d, prize %d, level %d opened\n", gFinalPlace + 1, prize, level);
    SaveProfiles();
}

void ShowCompletion()
{
    CloseSeason();
    ShowSeasonCompleted(&CompletedShown, ScreenData(0));
}

// ---- The sessions ----

void StartSession(eSeasonSession session)
{
    PlayerProfile& profile = Profile();
    sSeasonSessionStart start;
    start.mKind = Kind();
    start.mSession = session;
    start.mProfileSlot = Slot();
    start.mPort = Slot();
    start.mLapsChoice = profile.mCareerLaps;
    start.mQualifyingMinutes = profile.mCareerQualifying;
    if (!StartSeasonSession(start))
        return;
    SeasonRecord().mCareer.mPendingSession = int32_t(session);
    SaveProfiles();
    LaunchSeasonSession(eMenuState::Career);
}

void StatusChosen(sScreenData&, int32_t result);

void ScheduleChosen(sScreenData&, int32_t result)
{
    switch (result)
    {
    case ScreenResult::kBack:
        if (DropLayerHistoryTo(SeasonStatusScreenObject()) == SeasonStatusScreenObject())
            GoBackScreen(ScreenLayer::kMenu);
        else
            ShowStatus();
        break;
    case ScreenResult::kExtra:
    case kScheduleOptions: ShowCareerOptions(); break;
    case ScheduleItem::kPractice: StartSession(eSeasonSession::Practice); break;
    case ScheduleItem::kQualifying: StartSession(eSeasonSession::Qualifying); break;
    case ScheduleItem::kRace: StartSession(eSeasonSession::Race); break;
    case ScheduleItem::kSkip: ShowAlert(AlertText(TextId::kSkipRaceQuestion), YesNo(), &SkipAnswered, -1); break;
    case ScheduleItem::kResults: ShowResultsMenu(); break;
    default: break;
    }
}

void ShowSchedule(int32_t selection)
{
    ShowSeasonSchedule(&ScheduleChosen, ScreenData(selection));
}

void StatusChosen(sScreenData&, int32_t result)
{
    switch (result)
    {
    case ScreenResult::kExtra: ShowCareerOptions(); break;
    case ScreenResult::kBack: ReturnToChoice(); break;
    case StatusResult::kSchedule: ShowSchedule(-1); break;
    case StatusResult::kWorkshop: ShowWorkshop(); break;
    case StatusResult::kCredits: ShowCredits(&CreditsFromMenu); break;
    case StatusResult::kRiderLook: ShowCreateRider(Slot(), Season(), &LookEdited); break;
    case StatusResult::kResults: ShowResultsMenu(); break;
    case StatusResult::kRestart: AskRestart(); break;
    default: break;
    }
}

void ShowStatus()
{
    ShowSeasonStatus(&StatusChosen, ScreenData(0));
}

/// The last session into the record: practice ridden, a quit qualifying simulated, a race whose points
/// went in closing its round or a quit one marked. Returns whether the race was quit.
bool TakeLastSession(eSeasonSession session)
{
    ChampionshipState& state = Record();
    const int32_t track = RoundTrack(state);
    bool quit = false;
    switch (session)
    {
    case eSeasonSession::Practice:
        if (CurrentStage(state) < eSeasonStage::Qualifying)
            MarkPracticeRidden(state);
        break;
    case eSeasonSession::Qualifying:
        if (CurrentStage(state) < eSeasonStage::Race)
            ApplyQualifying(state, {}, Slot(), ReferenceLap(track));
        break;
    case eSeasonSession::Race: {
        const int round = std::clamp(int(state.mCurrentRound), 0, kChampionshipRounds - 1);
        if (state.mFinished)
            break;
        if (state.mFields.mPointsAwardedBits & (1u << round))
            CloseRoundWithRace(state, {}, Slot(), false);
        else
        {
            MarkRaceAbandoned(state);
            quit = true;
        }
        break;
    }
    default: break;
    }
    DebugPrintf("Career: session %d taken, round %d, stage %d, %d rounds done\n", int(session),
                int(state.mCurrentRound) + 1, int(state.mStage), int(state.mCompletedRounds));
    return quit;
}

/// What follows the last session, once the credits are seen to.
void FollowSession()
{
    if (NextCareerStep(Profile()) != eCareerStep::Season)
    {
        CareerStep();
        return;
    }
    if (gLastSession == eSeasonSession::Race)
    {
        if (gLastRound >= RoundCount() - 1 && !gLastQuit && Record().mFinished)
            ShowCompletion();
        else if (Record().mCurrentRound < RoundCount())
            ShowStatus();
        else
            ShowSchedule(-1);
        return;
    }
    ShowSchedule(gLastSession == eSeasonSession::None ? -1 : int32_t(CurrentStage(Record())));
}

/// The money the last sessions earned into the total; returns the amount.
int32_t PayPendingMoney()
{
    PlayerProfile& profile = Profile();
    const int32_t paid = std::max(profile.mPendingCredits, 0);
    profile.mCredits += paid;
    profile.mPendingCredits = 0;
    return paid;
}

void CareerStep()
{
    if (gChoiceNext)
    {
        ShowChoice();
        return;
    }
    switch (NextCareerStep(Profile()))
    {
    case eCareerStep::BuyFirstBike: ShowBikeList(&FirstBikeChosen, Slot(), Season(), eBikeList::Buy); break;
    case eCareerStep::ChooseBike: ShowBikeList(&OwnedBikeChosen, Slot(), Season(), eBikeList::Choose); break;
    case eCareerStep::CreateRider: ShowCreateRider(Slot(), Season(), &RiderCreated, true); break;
    case eCareerStep::DistributeCredits: ShowCredits(&CreditsFromStep); break;
    case eCareerStep::ChooseLevel: ShowCareerLevelChoice(&LevelChosen, Slot(), Season()); break;
    case eCareerStep::Season:
        CareerNextStep(false, SeasonRecord().mCareer.mPendingSession != 0);
        ShowStatus();
        break;
    }
}

} // namespace

void CareerEntry()
{
    PlayerProfile& profile = Profile();
    if (CareerIsNew(profile))
    {
        StartNewCareer(profile);
        DebugPrintf("Career: started with %d credits\n", profile.mCredits);
        SaveProfiles();
    }
    SetMenuState(eMenuState::Career);
    gChoiceNext = true;
    CareerStep();
}

void CareerNextStep(bool show, bool takeLastSession)
{
    sSeasonRecord& season = SeasonRecord();
    gLastRound = season.mChampionship.mCurrentRound;
    gLastSession = eSeasonSession::None;
    gLastQuit = false;
    const sRunningSeason& running = RunningSeason();
    if (takeLastSession)
    {
        // The running season names the session just ridden; after a restart of the program the record's
        // own word does.
        if (running.mActive && running.mKind == Kind())
            gLastSession = running.mSession;
        else if (season.mCareer.mPendingSession >= 1 && season.mCareer.mPendingSession <= 3)
            gLastSession = eSeasonSession(season.mCareer.mPendingSession);
        if (gLastSession != eSeasonSession::None)
            gLastQuit = TakeLastSession(gLastSession);
    }
    if (takeLastSession)
        season.mCareer.mPendingSession = 0;
    ClearRunningSeason();
    const int32_t paid = PayPendingMoney();
    SaveProfiles();
    if (!show)
        return;
    if (CreditsUnacknowledged(Profile().mCareerCredits) > 0 && CreditsToDistribute(Profile()) > 0)
        ShowCredits(&CreditsFromNextStep);
    else
        FollowSession();
    if (paid > 0)
    {
        AlertText message("%(%d)s");
        message.mArguments[0] = sFormatArg(paid);
        message.mArguments[1] = sFormatArg(Text(TextId::kCreditsEarnedMessage));
        ShowMessageNoCallback(message, -1);
    }
}
