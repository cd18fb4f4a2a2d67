#include "screens/front_end/race_options_screen.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "data/unlocks.h"
#include "frontend/draw/menu_space.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "frontend/race_setup/race_setup.h"
#include "frontend/text/text_layout.h"
#include "race/custom_livery/custom_participant.h"
#include "race/custom_livery/livery_manager.h"
#include "screens/custom/bike_setup.h"
#include "screens/custom/custom_screens.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/framework/value_editors.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/player_options.h"
#include "screens/front_end/rider_select_screen.h"
#include "screens/front_end/time_trial_board.h"
#include "screens/front_end/track_select_screen.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>

namespace
{

struct sRaceOptionsLayout
{
    FloatTweakVariable mInfoTop{0.47f, "newfrontend/GameMode/08: Race Info TL Y", 0.0f, 0.75f};
    FloatTweakVariable mInfoBottom{0.63f, "newfrontend/GameMode/10: Race Info BR Y", 0.0f, 0.75f};
    FloatTweakVariable mMenuY{0.2016f, "newfrontend/GameMode/02: Menu Position Y", 0.0f, 0.75f};
};
sRaceOptionsLayout gLayout;

/// The rows' codes; only rows whose screens exist are listed (the track and rider pickers are not).
enum class eOptionCode : int32_t
{
    Start = 0,
    GameType = 1,
    Track = 2,
    Rider = 3,
    AiDifficulty = 4,
};
constexpr std::array<eOptionCode, 5> kQuickRaceCodes = {eOptionCode::Start, eOptionCode::GameType, eOptionCode::Track,
                                                        eOptionCode::Rider, eOptionCode::AiDifficulty};
// A time trial is ridden alone against the ghosts: no difficulty.
constexpr std::array<eOptionCode, 4> kTimeTrialCodes = {eOptionCode::Start, eOptionCode::GameType, eOptionCode::Track,
                                                        eOptionCode::Rider};

const std::array<sEnumChoice, 2> kGameTypeChoices = {{{TextId::kClassChampionship}, {TextId::kClassStreet}}};
std::array<sEnumChoice, 4> gDifficultyChoices = {
    {{TextId::kDifficultyEasy}, {TextId::kDifficultyNormal}, {TextId::kDifficultyHard}, {TextId::kDifficultyLegend}}};

// The records live for the process: the screens are built again at each entry into the menus.
std::array<sModeRaceSettings, kMaxLocalPlayers> gQuickRace;
std::array<sModeRaceSettings, kMaxLocalPlayers> gTimeTrial;

// The record whose track the picker chooses; the picker's callback writes into it.
sModeRaceSettings* gPickingFor = nullptr;

void TrackPicked(sScreenData& data, int32_t result)
{
    const sTrackPickerData& picker = static_cast<const sTrackPickerData&>(data);
    if (result >= 0 && gPickingFor)
    {
        sModeRaceSettings& record = *gPickingFor;
        const TrackData* track = GetTrackData(result);
        const bool street = record.mGameType == 1;
        (street ? record.mExTrack : record.mKvTrack) = result;
        (street ? record.mExFlips : record.mKvFlips) = picker.mFlips;
        record.mWeather = !street && picker.mWeather && track ? int32_t(track->mRealWeather) : 0;
    }
    GoBackScreen(ScreenLayer::kMenu);
}

void OpenTrackPicker(sModeRaceSettings& record)
{
    gPickingFor = &record;
    sTrackPickerData picker;
    picker.mSelection = record.Track();
    picker.mWeather = record.mGameType == 1 ? 0 : record.mWeather;
    picker.mFlips = record.Flips();
    picker.mFlags = 3;
    picker.mList = record.mGameType == 1 ? eTrackList::Street : eTrackList::Championship;
    ShowTrackPicker(picker, &TrackPicked);
}

/// The options of a quick race, or of a time trial with its scoreboard and goal ticker in place of the
/// difficulty.
class GameModeOptionsScreen : public BaseScreen
{
public:
    explicit GameModeOptionsScreen(bool timeTrial)
        : BaseScreen(ScreenLayer::kMenu, 0x3), mTimeTrial(timeTrial),
          mGameType(TextId::kBikeClassLabel, nullptr, kGameTypeChoices, 0),
          mDifficulty(TextId::kAiDifficultyLabel, nullptr, gDifficultyChoices, 0),
          mPanel(std::make_unique<cMenuBackgroundBlack>())
    {
    }

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sMenuDescription>(given);
    }
    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Hidden(sScreenData& data) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    void BuildItems();
    void SelectHalf();
    void DrawRaceInfo(float alpha) const;
    std::span<const eOptionCode> Codes() const
    {
        return mTimeTrial ? std::span<const eOptionCode>(kTimeTrialCodes)
                          : std::span<const eOptionCode>(kQuickRaceCodes);
    }

    const bool mTimeTrial;
    sModeRaceSettings* mRecord = nullptr;
    TypedEnumValue<GameType> mGameType;
    EnumValue mDifficulty;
    std::array<MenuItem, kQuickRaceCodes.size()> mItems;
    size_t mItemCount = 0;
    std::unique_ptr<cMenuBackgroundBase> mPanel;
    cTimeTrialBoard mBoard;
};

class QuickraceOptionsScreen : public GameModeOptionsScreen
{
public:
    QuickraceOptionsScreen() : GameModeOptionsScreen(false) {}
};
class TimeTrialsOptionsScreen : public GameModeOptionsScreen
{
public:
    TimeTrialsOptionsScreen() : GameModeOptionsScreen(true) {}
};

tRegisteredScreen<QuickraceOptionsScreen> gQuickraceOptions{ScreenContext::kFrontEnd};
tRegisteredScreen<TimeTrialsOptionsScreen> gTimeTrialsOptions{ScreenContext::kFrontEnd};

/// The laps choices: 1, 2, 3, 4, 5, 10, 15 and 20 laps, then the track's real race distance.
const std::array<sEnumChoice, 9> kLapsChoices = {{{-1, "1"},
                                                  {-1, "2"},
                                                  {-1, "3"},
                                                  {-1, "4"},
                                                  {-1, "5"},
                                                  {-1, "10"},
                                                  {-1, "15"},
                                                  {-1, "20"},
                                                  {TextId::kRaceDistance}}};

/// The smaller menu of race options that the extra button opens: the laps, the bike set-up, the rider
/// editor for a signed-in player, and the player's options (the credits are listed once their screen
/// exists).
enum class ePreRaceRow : int32_t
{
    Laps = 2,
    BikeSetup = 4,
    EditRider = 6,
    Options = 7,
};

void RiderEdited(sScreenData&, int32_t result)
{
    if (result == ScreenResult::kBack)
        GoBackScreen(ScreenLayer::kMenu);
}

class PreRaceOptionsScreen : public MenuScreen
{
public:
    PreRaceOptionsScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;

    EnumValue mLaps{TextId::kLapsOption, nullptr, kLapsChoices, 0};
    std::array<MenuItem, 4> mItems;
    size_t mItemCount = 0;
};

// The time trial's race options have no laps: it runs until the player leaves.
bool gPreRaceForTimeTrial = false;

tRegisteredScreen<PreRaceOptionsScreen> gPreRaceOptions{ScreenContext::kFrontEnd};

void PreRaceOptionsScreen::Enter(sScreenData& data)
{
    const int32_t port = LocalPlayers::ActingPort();
    mLaps.mValue = &QuickRaceRecord(port).mLaps;
    mItemCount = 0;
    if (!gPreRaceForTimeTrial)
        mItems[mItemCount++] = MenuItem::FromValue(&mLaps, 0, int32_t(ePreRaceRow::Laps));
    mItems[mItemCount++] =
        MenuItem::FromTextId(TextId::kBikeSetup, MenuItemFlags::kTextId, int32_t(ePreRaceRow::BikeSetup));
    // A guest has no profile to keep a rider in.
    const ProfileSlot& slot = GetProfileSlot(port);
    if (slot.mState != eSlotState::Empty && !slot.mGuest)
        mItems[mItemCount++] =
            MenuItem::FromTextId(TextId::kEditRiderItem, MenuItemFlags::kTextId, int32_t(ePreRaceRow::EditRider));
    mItems[mItemCount++] =
        MenuItem::FromTextId(TextId::kOptionsItem, MenuItemFlags::kTextId, int32_t(ePreRaceRow::Options));
    Description(data).mItems = MenuItems(std::span(mItems).first(mItemCount));
    MenuScreen::Enter(data);
}

int32_t PreRaceOptionsScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sMenuDescription& menu = Description(data);
    menu.mItems = MenuItems(std::span(mItems).first(mItemCount));
    MoveMenuSelection(menu.mItems, menu.mSelection, menu.mScroll, buttons, true);
    if ((buttons & (MenuButton::kAccept | MenuButton::kStart)) && menu.mSelection >= 0 &&
        menu.mSelection < int32_t(mItemCount))
    {
        const MenuItem& item = mItems[size_t(menu.mSelection)];
        if (ePreRaceRow(item.mId) == ePreRaceRow::Laps)
            OpenMenuItemEditor(item, &NoScreenCallback, 0);
        else if (ePreRaceRow(item.mId) == ePreRaceRow::BikeSetup)
            OpenBikeSetup(LocalPlayers::ActingPort());
        else if (ePreRaceRow(item.mId) == ePreRaceRow::EditRider)
        {
            const int32_t port = LocalPlayers::ActingPort();
            ShowCreateRider(port, QuickRaceRecord(port).mGameType, &RiderEdited);
        }
        else
            OpenPlayerOptions();
        return ScreenResult::kNothing;
    }
    if (buttons & MenuButton::kBack)
    {
        GoBackScreen(ScreenLayer::kMenu);
        return ScreenResult::kNothing;
    }
    return ScreenResult::kNothing;
}

void GameModeOptionsScreen::BuildItems()
{
    const std::span<const eOptionCode> codes = Codes();
    mItemCount = codes.size();
    for (size_t i = 0; i < codes.size(); ++i)
    {
        switch (codes[i])
        {
        case eOptionCode::Start: mItems[i] = MenuItem::FromTextId(TextId::kStartRace, MenuItemFlags::kTextId); break;
        case eOptionCode::GameType: mItems[i] = MenuItem::FromValue(&mGameType); break;
        case eOptionCode::Track: mItems[i] = MenuItem::FromTextId(TextId::kTrackItem, MenuItemFlags::kTextId); break;
        case eOptionCode::Rider: mItems[i] = MenuItem::FromTextId(TextId::kRiderItem, MenuItemFlags::kTextId); break;
        case eOptionCode::AiDifficulty: mItems[i] = MenuItem::FromValue(&mDifficulty); break;
        }
        mItems[i].mId = int32_t(codes[i]);
    }
}

// A game-type change takes effect at once: the track of the class that is now active.
void GameModeOptionsScreen::SelectHalf()
{
    sModeRaceSettings& record = *mRecord;
    const PlayerProfile& profile = GetPlayerProfile(LocalPlayers::ActingPort());
    if (record.mGameType == 1)
        record.mExTrack = ValidTrackForType(profile, record.mExTrack, int(GameType::Extreme));
    else
        record.mKvTrack = ValidTrackForType(profile, record.mKvTrack, int(GameType::Kv));
}

void GameModeOptionsScreen::Enter(sScreenData& data)
{
    const int32_t port = LocalPlayers::ActingPort();
    mRecord = mTimeTrial ? &TimeTrialRecord(port) : &QuickRaceRecord(port);
    if (!AnyStreetTrackAvailable())
        mRecord->mGameType = 0;
    mGameType.mValue = &mRecord->mGameType;
    mDifficulty.mValue = &mRecord->mAiDifficulty;
    gDifficultyChoices[3].mAvailable = AnyLocalProfileFlag();
    if (!gDifficultyChoices[3].mAvailable)
        mRecord->mAiDifficulty = std::min(mRecord->mAiDifficulty, 2);
    BuildItems();
    sMenuDescription& menu = MenuScreen::Description(data);
    menu.mItems = MenuItems(std::span(mItems).first(mItemCount));
    if (mTimeTrial)
        mBoard.SetSelection(GetPlayerProfile(port).mGoalListSelection[0]);
    SelectHalf();
    Update(data);
    const BuiltInRiderData* rider = PlayerRider(*mRecord);
    const char* riderWord = RidesCustomRider(*mRecord, port) ? kCustomRiderChoice : rider ? rider->mKey.Text() : "none";
    if (mTimeTrial)
        DebugPrintf("Time trial options: class %d, track %d, variant %d, weather %d, rider %s, open goals %d, "
                    "best time shown %d\n",
                    mRecord->mGameType, mRecord->Track(), mRecord->Flips(), mRecord->mWeather, riderWord,
                    mBoard.GoalCount(), mBoard.PlayerTime());
    else
        DebugPrintf(
            "Quick race options: class %d, track %d, variant %d, weather %d, rider %s, difficulty %d, laps %d\n",
            mRecord->mGameType, mRecord->Track(), mRecord->Flips(), mRecord->mWeather, riderWord,
            mRecord->mAiDifficulty, mRecord->mLaps);
}

void GameModeOptionsScreen::Update(sScreenData& data)
{
    sMenuDescription& menu = MenuScreen::Description(data);
    menu.mItems = MenuItems(std::span(mItems).first(mItemCount));
    SelectHalf();
    const int32_t port = LocalPlayers::ActingPort();
    if (mTimeTrial)
    {
        WriteTimeTrialRecord(port);
        mBoard.Update(port, mRecord->Track(), mRecord->Flips());
    }
    else
        WriteQuickRaceRecord(port);
    UpdateMenuScroll(menu.mItems, menu.mSelection, menu.mScroll);
}

void GameModeOptionsScreen::Hidden(sScreenData& data)
{
    if (mTimeTrial)
    {
        const int32_t port = LocalPlayers::ActingPort();
        ProfileSlot& slot = GetProfileSlot(std::clamp(port, 0, kMaxLocalPlayers - 1));
        if (slot.mState != eSlotState::Empty && !slot.mGuest)
            slot.mProfile.mGoalListSelection[0] = mBoard.Selection();
    }
    BaseScreen::Hidden(data);
}

int32_t GameModeOptionsScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sMenuDescription& menu = MenuScreen::Description(data);
    menu.mItems = MenuItems(std::span(mItems).first(mItemCount));
    MoveMenuSelection(menu.mItems, menu.mSelection, menu.mScroll, buttons, true);
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
    {
        const size_t row = size_t(std::clamp(menu.mSelection, 0, int32_t(mItemCount) - 1));
        switch (eOptionCode(mItems[row].mId))
        {
        case eOptionCode::Start: return 0;
        case eOptionCode::GameType:
        case eOptionCode::AiDifficulty:
            OpenMenuItemEditor(mItems[row], &NoScreenCallback, 0);
            return ScreenResult::kNothing;
        case eOptionCode::Track: OpenTrackPicker(*mRecord); return ScreenResult::kNothing;
        case eOptionCode::Rider:
            ShowRiderPicker(*mRecord, LocalPlayers::ActingPort(), true);
            return ScreenResult::kNothing;
        }
    }
    if (buttons & MenuButton::kBack)
        return ScreenResult::kBack;
    if (buttons & MenuButton::kExtra)
        return kRaceOptionsResult;
    if (mTimeTrial && (buttons & (MenuButton::kLeft | MenuButton::kRight)))
        mBoard.Step((buttons & MenuButton::kLeft) ? -1 : 1);
    return ScreenResult::kNothing;
}

void GameModeOptionsScreen::DrawRaceInfo(float alpha) const
{
    const float left = SafeAreaLeft(true) + 0.05f;
    const float right = left + 0.55f;
    const float top = gLayout.mInfoTop.Value();
    const float bottom = gLayout.mInfoBottom.Value();
    DrawWhitePanel({left, top}, {right, bottom}, alpha);
    const uint8_t a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    const TextStyle style = TextStyle::Init(SmallFontSize(), Colour{30, 30, 30, a});
    const sModeRaceSettings& record = *mRecord;
    const TrackData* track = record.Track() >= 0 ? GetTrackData(record.Track()) : nullptr;
    const BuiltInRiderData* rider = PlayerRider(record);
    char lines[4][160] = {};
    if (record.Flips() & 2)
        std::snprintf(lines[0], sizeof lines[0], "%s: %s (%s)", MenuText(TextId::kTrackLabel),
                      track ? track->mLocationName.Text() : "", MenuText(TextId::kReversed));
    else
        std::snprintf(lines[0], sizeof lines[0], "%s: %s", MenuText(TextId::kTrackLabel),
                      track ? track->mLocationName.Text() : "");
    if (record.mGameType != 1)
        std::snprintf(lines[1], sizeof lines[1], "%s: %s", MenuText(TextId::kWeatherLabel),
                      MenuText(record.mWeather == 2 ? TextId::kWeatherRainy : TextId::kWeatherSunny));
    const int32_t port = LocalPlayers::ActingPort();
    const char* riderName = RidesCustomRider(record, port) ? CustomRiderName(GetPlayerProfile(port))
                            : rider                        ? rider->mName.Text()
                                                           : "";
    std::snprintf(lines[2], sizeof lines[2], "%s: %s", MenuText(TextId::kRiderLabel), riderName);
    const sEnumChoice& laps = kLapsChoices[size_t(std::clamp(record.mLaps, 0, int32_t(kLapsChoices.size()) - 1))];
    if (!mTimeTrial)
        std::snprintf(lines[3], sizeof lines[3], "%s: %s", MenuText(TextId::kLapsOption),
                      laps.mText ? laps.mText : MenuText(laps.mTextId));
    const float lineHeight = style.LineHeight();
    float y = top + 0.02f;
    for (const char* line : lines)
    {
        if (!*line)
            continue;
        DrawTextInBox({left + 0.02f, y}, {right - 0.02f, y + lineHeight}, style, line, TextFlags::kMiddleLeft);
        y += lineHeight * 1.2f;
    }
}

void GameModeOptionsScreen::Draw(sScreenData& data, float position, bool focused)
{
    sMenuDescription& menu = MenuScreen::Description(data);
    menu.mItems = MenuItems(std::span(mItems).first(mItemCount));
    DrawScreenTitle(this, menu.mTitle, position);
    if (focused)
    {
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(MenuText(TextId::kMoveLegend), 'u', 1.0f);
        ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
        ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
        ButtonBar::Add(MenuText(TextId::kRaceOptionsLegend), 'Y', 1.0f);
        ButtonBar::Draw();
    }
    const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
    DrawRaceInfo(alpha);
    if (mTimeTrial)
        mBoard.Draw(alpha);
    const float x = SafeAreaLeft(true) + 0.05f;
    const float y = gLayout.mMenuY.Value();
    const float size = SmallFontSize();
    const sMenuCounts counts{-1, 0, -1, -1, true, true};
    const sMenuWidths widths{0.0f, 0.4f, 0.8f, true};
    MenuStyleMainMenu style(menu.mItems, menu.mSelection, menu.mScroll, {x, y}, counts, sMenuHeights{}, widths,
                            sMenuSpacing{}, sMenuSizes{size, size * 0.3f}, 0u, position, mPanel.get());
    style.mParams.SetPreset(0);
    style.Refresh();
    DrawMenuStyle(style);
}

} // namespace

sModeRaceSettings& QuickRaceRecord(int32_t port)
{
    return gQuickRace[size_t(std::clamp(port, 0, kMaxLocalPlayers - 1))];
}

sModeRaceSettings& TimeTrialRecord(int32_t port)
{
    return gTimeTrial[size_t(std::clamp(port, 0, kMaxLocalPlayers - 1))];
}

namespace
{

// The profile keeps the quick race as eight words: championship track and flips, weather, street track and
// flips, game type, AI difficulty and laps; the time trial as the first seven of them.
int32_t* SavedModeRace(int32_t port, bool timeTrial)
{
    if (port < 0 || port >= kMaxLocalPlayers)
        return nullptr;
    ProfileSlot& slot = GetProfileSlot(port);
    if (slot.mState == eSlotState::Empty || slot.mGuest)
        return nullptr;
    return timeTrial ? slot.mProfile.mModeRaces.mTimeTrial : slot.mProfile.mModeRaces.mQuickRace;
}

// The own rider's livery of each class beside the mode's words, kept as the index plus 1 so that the zeros
// of an older profile read as his own bike.
int32_t* SavedModeRaceLiveries(int32_t port, bool timeTrial)
{
    if (!SavedModeRace(port, timeTrial))
        return nullptr;
    return GetProfileSlot(port).mProfile.mModeRaceLiveries[timeTrial ? 1 : 0];
}

void ReadModeRaceRecord(int32_t port, bool timeTrial)
{
    // A record without a championship track has never been written: a new profile keeps the defaults.
    const int32_t* words = SavedModeRace(port, timeTrial);
    if (!words || words[0] < 0)
        return;
    sModeRaceSettings& record = timeTrial ? TimeTrialRecord(port) : QuickRaceRecord(port);
    const int32_t* liveries = SavedModeRaceLiveries(port, timeTrial);
    record.mKvLivery = std::max(liveries[0], 0) - 1;
    record.mExLivery = std::max(liveries[1], 0) - 1;
    const PlayerProfile& profile = GetPlayerProfile(port);
    // A track that is no longer a choice of its class takes the class's first, unflipped.
    record.mKvTrack = ValidTrackForType(profile, words[0], int(GameType::Kv));
    record.mKvFlips = record.mKvTrack == words[0] ? std::clamp(words[1], 0, 3) : 0;
    record.mWeather = std::clamp(words[2], 0, 2);
    record.mExTrack = ValidTrackForType(profile, words[3], int(GameType::Extreme));
    record.mExFlips = record.mExTrack == words[3] ? std::clamp(words[4], 0, 3) : 0;
    record.mGameType = words[5] == 1 ? 1 : 0;
    record.mAiDifficulty = std::clamp(words[6], 0, 3);
    if (!timeTrial)
        record.mLaps = std::clamp(words[7], 0, int32_t(kLapsChoices.size()) - 1);
}

void WriteModeRaceRecord(int32_t port, bool timeTrial)
{
    int32_t* words = SavedModeRace(port, timeTrial);
    if (!words)
        return;
    const sModeRaceSettings& record = timeTrial ? TimeTrialRecord(port) : QuickRaceRecord(port);
    const int32_t values[8] = {record.mKvTrack, record.mKvFlips,  record.mWeather,      record.mExTrack,
                               record.mExFlips, record.mGameType, record.mAiDifficulty, record.mLaps};
    std::copy_n(std::begin(values), timeTrial ? 7 : 8, words);
    int32_t* liveries = SavedModeRaceLiveries(port, timeTrial);
    liveries[0] = std::max(record.mKvLivery, -1) + 1;
    liveries[1] = std::max(record.mExLivery, -1) + 1;
}

} // namespace

void ReadQuickRaceRecord(int32_t port)
{
    ReadModeRaceRecord(port, false);
}

void WriteQuickRaceRecord(int32_t port)
{
    WriteModeRaceRecord(port, false);
}

void ReadTimeTrialRecord(int32_t port)
{
    ReadModeRaceRecord(port, true);
}

void WriteTimeTrialRecord(int32_t port)
{
    WriteModeRaceRecord(port, true);
}

std::vector<const BuiltInRiderData*> ListRiderChoices(GameType type)
{
    std::vector<const BuiltInRiderData*> riders;
    for (const auto& rider : GameTables().mRiders)
        if (rider->mEnabled && rider->mType == type)
            riders.push_back(rider.get());
    return riders;
}

std::vector<sRiderChoice> ListRiderChoices(GameType type, int32_t port, bool liveries)
{
    std::vector<sRiderChoice> choices;
    const auto add = [&choices](const sRiderChoice& choice) {
        if (choices.size() < kMaxRiderChoices)
            choices.push_back(choice);
    };
    const std::vector<const BuiltInRiderData*> riders = ListRiderChoices(type);
    const bool signedIn = port >= 0 && port < kMaxLocalPlayers && GetProfileSlot(port).mState != eSlotState::Empty;
    if (HasCustomRider(port) && !riders.empty())
    {
        const PlayerProfile& profile = GetPlayerProfile(port);
        const int32_t own = CustomBikeRecordOf(profile, type == GameType::Extreme).mLivery;
        const BikeLiveryData* ownData = GetBikeLiveryData(own);
        // His own bike is listed by itself unless it is one of the custom liveries that follow.
        if (!liveries || !ownData || ownData->mType != type || CustomLiveryNumber(own) < 0)
            add({nullptr, -1, false});
        for (const bool locked : {false, true})
            for (int32_t i = 0; const BikeLiveryData* livery = liveries ? GetBikeLiveryData(i) : nullptr; ++i)
                if (livery->mType == type && CustomLiveryNumber(i) >= 0 && IsLiveryUnlocked(profile, i) != locked)
                    add({nullptr, i, locked});
    }
    for (const BuiltInRiderData* rider : riders)
        add({rider, -1,
             signedIn && !IsRiderUnlocked(GetProfileSlot(port).mProfile.mUnlockBits, BuiltInRiderIndex(rider))});
    return choices;
}

std::string RiderChoiceName(const sRiderChoice& choice, const PlayerProfile& profile)
{
    if (choice.mRider)
        return choice.mRider->mName.Text();
    // On his own bike the entry is his name; on a livery its model and paint, which the list's width holds.
    const BikeLiveryData* livery = choice.mLivery >= 0 ? GetBikeLiveryData(choice.mLivery) : nullptr;
    if (const BikeModelData* model = livery ? GetBikeModelData(livery->mModel.mIndex) : nullptr)
        return std::string(model->mModel.Text()) + ", " + livery->mShortDescription.Text();
    return CustomRiderName(profile);
}

const BuiltInRiderData* PlayerRider(const sModeRaceSettings& record)
{
    const std::vector<const BuiltInRiderData*> riders = ListRiderChoices(record.Type());
    for (const BuiltInRiderData* rider : riders)
        if (record.Rider() == rider->mKey.Text())
            return rider;
    return riders.empty() ? nullptr : riders.front();
}

bool HasCustomRider(int32_t port)
{
    if (port < 0 || port >= kMaxLocalPlayers)
        return false;
    const ProfileSlot& slot = GetProfileSlot(port);
    return slot.mState != eSlotState::Empty && !slot.mGuest;
}

bool RidesCustomRider(const sModeRaceSettings& record, int32_t port)
{
    return record.Rider() == kCustomRiderChoice && HasCustomRider(port);
}

int32_t ChosenCustomLivery(const sModeRaceSettings& record, const PlayerProfile& profile)
{
    const BikeLiveryData* chosen = GetBikeLiveryData(record.Livery());
    if (record.Livery() >= 0 && chosen && chosen->mType == record.Type())
        return record.Livery();
    return CustomBikeRecordOf(profile, record.Type() == GameType::Extreme).mLivery;
}

BikeCustomisation CustomBikeOnLivery(const PlayerProfile& profile, GameType type, int32_t livery)
{
    BikeCustomisation bike = CustomBikeRecordOf(profile, type == GameType::Extreme);
    if (livery >= 0)
        bike.mLivery = livery;
    return bike;
}

const BuiltInRiderData* CustomRiderBase(const PlayerProfile& profile, GameType type, int32_t livery)
{
    const std::vector<const BuiltInRiderData*> riders = ListRiderChoices(type);
    if (riders.empty())
        return nullptr;
    if (const BikeLiveryData* data = CustomBikeLiveryOf(CustomBikeOnLivery(profile, type, livery)))
        for (const BuiltInRiderData* rider : riders)
            if (rider->mSave && rider->mSave->mBikeModel.mIndex == data->mModel.mIndex)
                return rider;
    return riders.front();
}

const char* CustomRiderName(const PlayerProfile& profile)
{
    if (IsTerminated(profile.mRider.mEditName) && profile.mRider.mEditName[0] != '\0')
        return profile.mRider.mEditName;
    return IsTerminated(profile.mName) ? profile.mName : "";
}

PlayerGameData* AddChosenRider(eBikeType kind, const sModeRaceSettings& record, int32_t gridPlace, int32_t port)
{
    const bool human = kind == eBikeType::Human;
    const PlayerProfile* profile = human ? &GetPlayerProfile(port) : nullptr;
    if (!RidesCustomRider(record, port))
        return AddRaceParticipant(kind, PlayerRider(record), gridPlace, profile, human ? port : -1);
    const PlayerProfile& own = GetPlayerProfile(port);
    const int32_t livery = ChosenCustomLivery(record, own);
    PlayerGameData* block =
        AddRaceParticipant(kind, CustomRiderBase(own, record.Type(), livery), gridPlace, profile, human ? port : -1);
    if (!block)
        return nullptr;
    ApplyCustomRider(*block, own, record.Type() == GameType::Extreme);
    // The chosen livery takes the place of the record's own on a copy: the career's bike stays as it is.
    block->mCustomBikeRecord.mLivery = livery;
    ApplyCustomRiderExperience(*block, own);
    const BikeLiveryData* data = GetBikeLiveryData(livery);
    DebugPrintf("%s rides the profile's own rider on %s %s\n", block->mFullName.Text(),
                data ? data->mKey.Text() : "no livery", block->mBikeModel.Text());
    return block;
}

void ShowPreRaceOptions(bool timeTrial)
{
    gPreRaceForTimeTrial = timeTrial;
    sMenuDescription menu;
    menu.Init(MenuText(timeTrial ? TextId::kTimeTrialOptionsTitle : TextId::kRaceOptionsTitle), {}, 0, 0x70, nullptr);
    ShowScreen(gPreRaceOptions.Get(), &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}

void ShowQuickRaceOptionsScreen(ScreenCallback callback, int32_t item)
{
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kQuickRaceTitle), {}, item, 0x70, nullptr);
    ShowScreen(gQuickraceOptions.Get(), callback, menu, -1, ScreenLayer::kOwn, true, false);
}

void ShowTimeTrialOptionsScreen(ScreenCallback callback, int32_t item)
{
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kTimeTrialTitle), {}, item, 0x70, nullptr);
    ShowScreen(gTimeTrialsOptions.Get(), callback, menu, -1, ScreenLayer::kOwn, true, false);
}

std::span<const sEnumChoice> LapsChoices()
{
    return kLapsChoices;
}
