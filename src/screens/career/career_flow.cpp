#include "screens/career/career_flow.h"

#include "screens/career/career_screens.h"
#include "screens/career/season_flow.h"
#include "screens/career/season_screens.h"
#include "screens/career/season_sessions.h"
#include "screens/challenge/menus/challenge_flow.h"
#include "screens/custom/bike_setup.h"
#include "screens/custom/custom_screens.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/bike_screen.h"
#include "screens/front_end/bike_select_screen.h"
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

int Season()
{
    return CareerSeason(SeasonProfile());
}

eSeasonKind Kind()
{
    return Season() == 1 ? eSeasonKind::CareerEx : eSeasonKind::CareerKv;
}

sSeasonRecord& SeasonRecord()
{
    return SeasonProfile().mSeasons[Season()];
}

ChampionshipState& Record()
{
    return SeasonRecord().mChampionship;
}

int RoundCount()
{
    return SeasonRoundCount(SeasonGameType(Kind()));
}

sSeasonScreenData ScreenData(int32_t selection, int32_t table = 0)
{
    return SeasonScreenData(Kind(), SeasonSlot(), selection, table);
}

void SaveProfiles()
{
    SaveChangedProfiles(nullptr, nullptr);
}

/// The step selector: the choice of season comes first on entering the career.
bool gChoiceNext = false;
/// The last session taken, for the credits screen's return to what follows it.
eSeasonSession gLastSession = eSeasonSession::None;
int gLastRound = -1;
bool gLastQuit = false;

void CareerStep();
void ReturnToChoice();
void ProgressChallengeStarted();
void ShowStatus();
void ShowSchedule(int32_t selection);
void ShowScheduleAgain();
void ShowRoundChallenges();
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
    if (result == 2 || result == 3)
    {
        PlayMenuSound(eMenuSound::Accept);
        if (result == 2)
            OpenTrainingChallenges(SeasonSlot(), &ReturnToChoice);
        else
            OpenChallengeProgress(SeasonSlot(), &ReturnToChoice, &ProgressChallengeStarted);
        return;
    }
    if (result != 0 && result != 1)
        return;
    SeasonProfile().mSeasonKind = result;
    PlayMenuSound(eMenuSound::Accept);
    SaveProfiles();
    CareerStep();
}

/// The record names the challenge ridden from the progress list, so that a restart of the program comes back
/// to the list; the in-memory way back takes it first when the program lasts.
void ProgressChallengeStarted()
{
    SeasonRecord().mCareer.mPendingSession = sCareerSeasonWords::kChallengeSession;
    SaveProfiles();
}

/// The progress list, when the record still names a challenge ridden from it (the program ended before the
/// menus came back); the word is taken once.
bool ResumeChallengeProgress()
{
    int32_t& pending = SeasonRecord().mCareer.mPendingSession;
    if (pending != sCareerSeasonWords::kChallengeSession)
        return false;
    pending = 0;
    SaveProfiles();
    DebugPrintf("Career: back at the challenge progress list\n");
    OpenChallengeProgress(SeasonSlot(), &ReturnToChoice, &ProgressChallengeStarted);
    return true;
}

void ShowChoice()
{
    gChoiceNext = false;
    ShowSeasonChoice(&SeasonChosen, SeasonSlot(), Season());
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
    ShowAlert(AlertText(TextId::kLeaveCareerQuestion), SeasonYesNo(), &QuitAnswered, -1);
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

// A bike that cannot be bought: the list it was chosen from shows its bikes again.
void ShowBikesAgain()
{
    if (BikePickerShown())
        RestoreBikePicker();
}

void PurchaseRefused(sScreenData&, int32_t)
{
    ShowBikesAgain();
}

void BuyAnswered(sScreenData&, int32_t result)
{
    // The purchase belongs to the bike list it was asked from. The list took its bikes off the ring when
    // the bike was chosen; without a purchase they come back, on the bike asked about.
    if (result != 0)
    {
        ShowBikesAgain();
        return;
    }
    if (!BikePickerShown())
        return;
    PlayerProfile& profile = SeasonProfile();
    if (BuyBike(profile, Season(), gBuyLivery, gDebugCheats.mFreePurchases.Value()) != eBikePurchase::Bought)
        return;
    DebugPrintf("Career: bike %d bought for season %d, %d credits left\n", gBuyLivery, Season(), profile.mCredits);
    SaveProfiles();
    RefreshBikePicker();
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
    const PlayerProfile& profile = SeasonProfile();
    switch (CheckBikePurchase(profile, Season(), livery, gDebugCheats.mFreePurchases.Value()))
    {
    case eBikePurchase::NotEnoughMoney: {
        AlertText message("%(%d)s");
        message.mArguments[0] = sFormatArg(int32_t(bike->mBuyingCost - profile.mCredits));
        message.mArguments[1] = sFormatArg(Text(TextId::kMoreCreditsNeeded));
        ShowMessage(message, &PurchaseRefused, -1);
        break;
    }
    case eBikePurchase::GarageFull:
        ShowMessage(
            NameText(TextId::kGarageFull, Text(Season() == 1 ? TextId::kClassStreet : TextId::kClassChampionship)),
            &PurchaseRefused, -1);
        break;
    case eBikePurchase::Bought:
        ShowAlert(NameAndPriceText(TextId::kBuyBikeQuestion, gBikeName, bike->mBuyingCost), SeasonYesNo(), &BuyAnswered,
                  -1);
        break;
    case eBikePurchase::NotForSale: ShowBikesAgain(); break;
    }
}

void FirstBikeChosen(sScreenData& data, int32_t result)
{
    if (result == ScreenResult::kBack)
    {
        SeasonRecord().mBike = -1;
        GoBackScreen(ScreenLayer::kMenu);
        return;
    }
    if (result >= 0)
        BuyBikeQuestion(static_cast<const sBikePickerData&>(data).mChosenLivery, true);
}

// The season's bikes on the bike picker: its own, for choosing the season's bike or selling one, or those
// of its class for sale.
void ShowSeasonBikes(ScreenCallback callback, int32_t title, uint32_t flags)
{
    sBikePickerData data;
    data.mProfileSlot = SeasonSlot();
    data.mTitle = title;
    data.mFlags = flags;
    data.mClass = Season() == 1 ? GameType::Extreme : GameType::Kv;
    ShowBikePicker(data, callback);
}

void OwnedBikeChosen(sScreenData& data, int32_t result)
{
    if (result == ScreenResult::kBack)
    {
        AskQuitCareer();
        return;
    }
    const int32_t slot = static_cast<const sBikePickerData&>(data).mChosenSlot;
    if (result >= 0 && GarageHolds(SeasonRecord(), slot))
    {
        SeasonRecord().mBike = slot;
        DebugPrintf("Career: garage slot %d chosen for season %d\n", slot, Season());
        SaveProfiles();
        CareerStep();
    }
}

void SellAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    const int paid = SellBike(SeasonProfile(), Season(), gSellSlot);
    if (paid < 0)
        return;
    DebugPrintf("Career: garage slot %d sold for %d, %d credits\n", gSellSlot, paid, SeasonProfile().mCredits);
    SaveProfiles();
    RefreshBikePicker();
    // The season's own bike sold: another is chosen (or bought) before the season goes on.
    if (SeasonRecord().mBike < 0)
        ShowMessage(
            NameText(TextId::kBikeSold, gBikeName), [](sScreenData&, int32_t) { CareerStep(); }, -1);
    else
        ShowMessageNoCallback(NameText(TextId::kBikeSold, gBikeName), -1);
}

void GarageChosen(sScreenData& data, int32_t result)
{
    const int32_t slot = static_cast<const sBikePickerData&>(data).mChosenSlot;
    if (result == kBikeActionResult)
    {
        gSellSlot = slot;
        if (!CanSellBike(SeasonProfile(), Season(), gSellSlot))
            return;
        const int32_t livery = GarageLivery(SeasonRecord(), gSellSlot);
        BikeDisplayName(livery, gBikeName, sizeof gBikeName);
        const int value =
            BikeResaleValue(*GetBikeLiveryData(livery), SeasonRecord().mChampionship.mOwnedBikes[gSellSlot]);
        ShowAlert(NameAndPriceText(TextId::kSellBikeQuestion, gBikeName, value), SeasonYesNo(), &SellAnswered, -1);
        return;
    }
    if (result >= 0 && GarageHolds(SeasonRecord(), slot))
    {
        SeasonRecord().mBike = slot;
        SaveProfiles();
    }
    if (result >= 0 || result == ScreenResult::kBack)
        GoBackScreen(ScreenLayer::kMenu);
}

void BuyOnlyChosen(sScreenData& data, int32_t result)
{
    if (result == ScreenResult::kBack)
        GoBackScreen(ScreenLayer::kMenu);
    else if (result >= 0)
        BuyBikeQuestion(static_cast<const sBikePickerData&>(data).mChosenLivery, false);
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
    SeasonProfile().mRiderCreated = 1;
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
    ShowDistributeCredits(callback, SeasonSlot(), 2, CreditsUnacknowledged(SeasonProfile().mCareerCredits));
}

void LevelChosen(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
    {
        AskQuitCareer();
        return;
    }
    if (result < 0 || !CareerLevelOpen(SeasonSlot(), Season(), result))
        return;
    PlayerProfile& profile = SeasonProfile();
    sSeasonRecord& season = SeasonRecord();
    season.mLevel = result;
    sSeasonStart start;
    start.mKind = Kind();
    start.mLevel = result;
    start.mSeasonNumber = season.mSeasonNumber;
    start.mSeed = SeasonSeed(profile, Kind(), start.mSeasonNumber);
    // A round opens at practice until the challenges have their list.
    start.mChallenges = false;
    ResetSeason(season.mChampionship, start);
    SkipRoundsForDebug(season.mChampionship, Kind(), SeasonSlot(), profile.mCareerLaps);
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
    PlayerProfile& profile = SeasonProfile();
    sSeasonRecord& season = SeasonRecord();
    // A finished season counts on; the garage, the money and the credits stay.
    if (season.mChampionship.mFinished)
        ++season.mSeasonNumber;
    sSeasonStart start;
    start.mKind = Kind();
    start.mLevel = std::max(season.mLevel, 0);
    start.mSeasonNumber = season.mSeasonNumber;
    start.mSeed = SeasonSeed(profile, Kind(), start.mSeasonNumber);
    start.mChallenges = false;
    ResetSeason(season.mChampionship, start);
    SkipRoundsForDebug(season.mChampionship, Kind(), SeasonSlot(), profile.mCareerLaps);
    season.mCareer.mPendingSession = 0;
    SaveProfiles();
    ShowStatus();
}

void SkipAnswered(sScreenData&, int32_t result)
{
    if (result != 0)
        return;
    const int32_t round = Record().mCurrentRound + 1;
    const bool finished = SkipSeasonRound(Record(), Kind(), SeasonSlot(), SeasonProfile().mCareerLaps);
    DebugPrintf("Career: round %d skipped, %d rounds done\n", round, int(Record().mCompletedRounds));
    SaveProfiles();
    if (finished)
        ShowCompletion();
    else
        RefreshSeasonSchedule();
}

// ---- The career's options ----

void ShowCareerOptions()
{
    ShowSeasonOptionsMenu(TextId::kCareerOptionsTitle, SeasonProfile().mCareerLaps,
                          [] { ShowCredits(&CreditsFromMenu); });
}

// ---- The workshop ----

class CareerMenuScreen : public MenuScreen
{
public:
    CareerMenuScreen() : MenuScreen(0x3) {}
};

enum class eWorkshopItem : int32_t
{
    Garage = 0,
    Buy = 1,
    Customise = 2,
    RiderLook = 3,
};
std::array<MenuItem, 4> gWorkshopItems;

void PartsLeft(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
        GoBackScreen(ScreenLayer::kMenu);
}

void CustomiseChosen(sScreenData&, int32_t result)
{
    switch (result)
    {
    case ScreenResult::kBack: GoBackScreen(ScreenLayer::kMenu); break;
    case CustomiseBikeResult::kSwapParts: ShowSwapParts(SeasonSlot(), Season(), &PartsLeft); break;
    case CustomiseBikeResult::kBikeSetup: OpenBikeSetup(SeasonSlot()); break;
    default: break;
    }
}

void WorkshopChosen(sScreenData&, int32_t result)
{
    switch (result)
    {
    case ScreenResult::kBack: GoBackScreen(ScreenLayer::kMenu); break;
    case ScreenResult::kExtra: ShowCareerOptions(); break;
    case int32_t(eWorkshopItem::Garage):
        ShowSeasonBikes(&GarageChosen, TextId::kGarageTitle, BikePickerFlags::kGarage | BikePickerFlags::kYAction);
        break;
    case int32_t(eWorkshopItem::Buy):
        ShowSeasonBikes(&BuyOnlyChosen, TextId::kBuyBikeTitle, BikePickerFlags::kBuyBike);
        break;
    case int32_t(eWorkshopItem::RiderLook): ShowCreateRider(SeasonSlot(), Season(), &LookEdited); break;
    case int32_t(eWorkshopItem::Customise): ShowCustomiseBike(SeasonSlot(), Season(), &CustomiseChosen); break;
    default: break;
    }
}

/// The workshop's menu over the season's bike, which the bike screen draws behind it.
class WorkshopScreen : public CareerMenuScreen
{
public:
    WorkshopScreen() { SetFlags(Flags() | ScreenFlags::kShowsBike); }

    void Enter(sScreenData& data) override
    {
        mRefresh = true;
        CareerMenuScreen::Enter(data);
    }
    void Update(sScreenData& data) override
    {
        // After Enter, once the screen it replaced has let the carousel go.
        if (mRefresh)
            ShowCurrentBike(Season() == 1 ? GameType::Extreme : GameType::Kv, true);
        mRefresh = false;
        CareerMenuScreen::Update(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        const MenuItems items = Description(data).mItems;
        if (result >= 0 && result < int32_t(items.size()))
            return items[size_t(result)].mId;
        return result;
    }

private:
    bool mRefresh = false;
};
tRegisteredScreen<WorkshopScreen> gWorkshopScreen{ScreenContext::kFrontEnd};

void ShowWorkshop()
{
    // The championship class buys no second bike (it earns nothing to pay for one) and no parts.
    size_t count = 0;
    gWorkshopItems[count++] =
        MenuItem::FromTextId(TextId::kGarageItem, MenuItemFlags::kTextId, int32_t(eWorkshopItem::Garage));
    if (Season() == 1)
        gWorkshopItems[count++] =
            MenuItem::FromTextId(TextId::kBuyBikeItem, MenuItemFlags::kTextId, int32_t(eWorkshopItem::Buy));
    gWorkshopItems[count++] =
        MenuItem::FromTextId(TextId::kCustomiseBike, MenuItemFlags::kTextId, int32_t(eWorkshopItem::Customise));
    gWorkshopItems[count++] =
        MenuItem::FromTextId(TextId::kEditRiderItem, MenuItemFlags::kTextId, int32_t(eWorkshopItem::RiderLook));
    sMenuDescription menu;
    menu.Init(Text(TextId::kWorkshopTitle), MenuItems(gWorkshopItems.data(), count), 0, 0xF0, nullptr);
    menu.mExtraLegend = Text(TextId::kRaceOptionsLegend);
    ShowScreen(gWorkshopScreen.Get(), &WorkshopChosen, menu, -1, ScreenLayer::kOwn, true, false);
}

// ---- The results ----

void ResultsShown(sScreenData&, int32_t)
{
    GoBackScreen(ScreenLayer::kMenu);
}

void ShowResultsMenu()
{
    ShowSeasonResultsMenu(Kind(), SeasonSlot(), &ResultsShown);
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
    PlayerProfile& profile = SeasonProfile();
    sSeasonRecord& season = SeasonRecord();
    gFinalPlace = FinalPlace(season.mChampionship, SeasonSlot());
    const int prize = PayStreetPrizeOnce(season.mChampionship, gFinalPlace, profile.mPendingCredits);
    const int level = LevelOpenedBySeason(season.mChampionship, gFinalPlace);
    if (level >= 0 && level < 3)
        season.mCareer.mLevelUnlocked[level] = 1;
    profile.mCredits += profile.mPendingCredits;
    profile.mPendingCredits = 0;
    DebugPrintf("Career: season finished in place %d, prize %d, level %d opened, %d credits\n", gFinalPlace + 1, prize,
                level, profile.mCredits);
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
    const PlayerProfile& profile = SeasonProfile();
    LaunchSeasonSessionFrom(
        SeasonSessionStart(Kind(), session, SeasonSlot(), profile.mCareerLaps, profile.mCareerQualifying),
        SeasonRecord().mCareer.mPendingSession, eMenuState::Career);
}

void ShowSchedule(int32_t selection)
{
    ShowSeasonScheduleFor(
        {&ShowStatus, &ShowCareerOptions, &StartSession, &SkipAnswered, &ResultsShown, &ShowRoundChallenges}, Kind(),
        SeasonSlot(), selection);
}

/// Back from a round's challenges: to the schedule in the history, or the schedule afresh.
void ShowScheduleAgain()
{
    if (DropLayerHistoryTo(SeasonScheduleScreenObject()) == SeasonScheduleScreenObject())
        GoBackScreen(ScreenLayer::kMenu);
    else
        ShowSchedule(ScheduleItem::kChallenges);
}

/// The round's circuit's challenges.
void ShowRoundChallenges()
{
    PlayMenuSound(eMenuSound::Accept);
    const int round = std::clamp(int(Record().mCurrentRound), 0, kChampionshipRounds - 1);
    OpenCircuitChallenges(SeasonSlot(), RoundTrackId(GameType::Kv, round), &ShowScheduleAgain, &ShowCareerOptions);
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
    case StatusResult::kRiderLook: ShowCreateRider(SeasonSlot(), Season(), &LookEdited); break;
    case StatusResult::kResults: ShowResultsMenu(); break;
    case StatusResult::kRestart: AskSeasonRestart(Record(), Kind(), &RestartAnswered); break;
    default: break;
    }
}

void ShowStatus()
{
    ShowSeasonStatus(&StatusChosen, ScreenData(0));
}

/// The last session into the record; returns whether the race was quit.
bool TakeLastSession(eSeasonSession session)
{
    return TakeSeasonSession(Record(), Kind(), session, SeasonSlot(), "Career");
}

/// What follows the last session, once the credits are seen to.
void FollowSession()
{
    if (NextCareerStep(SeasonProfile()) != eCareerStep::Season)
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
    PlayerProfile& profile = SeasonProfile();
    const int32_t paid = std::max(profile.mPendingCredits, 0);
    profile.mCredits += paid;
    profile.mPendingCredits = 0;
    if (paid > 0)
        DebugPrintf("Career: %d credits earned, %d credits\n", paid, profile.mCredits);
    return paid;
}

void CareerStep()
{
    if (gChoiceNext)
    {
        ShowChoice();
        return;
    }
    switch (NextCareerStep(SeasonProfile()))
    {
    case eCareerStep::BuyFirstBike:
        ShowSeasonBikes(&FirstBikeChosen, TextId::kBuyBikeTitle, BikePickerFlags::kFirstBike);
        break;
    case eCareerStep::ChooseBike:
        ShowSeasonBikes(&OwnedBikeChosen, TextId::kChooseBikeTitle, BikePickerFlags::kGarage);
        break;
    case eCareerStep::CreateRider: ShowCreateRider(SeasonSlot(), Season(), &RiderCreated, true); break;
    case eCareerStep::DistributeCredits: ShowCredits(&CreditsFromStep); break;
    case eCareerStep::ChooseLevel: ShowCareerLevelChoice(&LevelChosen, SeasonSlot(), Season()); break;
    case eCareerStep::Season:
        CareerNextStep(false, SeasonRecord().mCareer.mPendingSession != 0);
        ShowStatus();
        break;
    }
}

} // namespace

void CareerEntry()
{
    PlayerProfile& profile = SeasonProfile();
    if (CareerIsNew(profile))
    {
        StartNewCareer(profile);
        DebugPrintf("Career: started with %d credits\n", profile.mCredits);
        SaveProfiles();
    }
    SetMenuState(eMenuState::Career);
    gChoiceNext = true;
    if (ResumeChallengeProgress())
        return;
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
    // A challenge ridden from the career's lists comes back to its list.
    if (ReturnToChallengeList())
        return;
    if (CreditsUnacknowledged(SeasonProfile().mCareerCredits) > 0 && CreditsToDistribute(SeasonProfile()) > 0)
    {
        DebugPrintf("Career: %d experience credits to distribute\n", CreditsToDistribute(SeasonProfile()));
        ShowCredits(&CreditsFromNextStep);
    }
    else
        FollowSession();
    if (paid > 0)
    {
        AlertText message("%(%d)s");
        message.mArguments[0] = sFormatArg(paid);
        message.mArguments[1] = sFormatArg(Text(TextId::kCreditsEarnedMessage));
        // The notice stands over the screen that follows, on the popup layer even while the menus are still
        // loading after a race: on the menu layer it would take that screen's place and, closed from the
        // popup layer, never leave.
        ShowScreen(SharedAlertScreen(), nullptr, sAlertDescription(message, AlertAnswers{}), -1, ScreenLayer::kPopup,
                   true, false);
    }
}
