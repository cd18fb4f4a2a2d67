#include "net/screens/game_type_editor.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/debug_output.h"
#include "core/language_table.h"
#include "data/game_tables.h"
#include "data/livery_records.h"
#include "data/settings_block.h"
#include "data/unlocks.h"
#include "frontend/menu/menu_item.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "gen/text_ids.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/screens/lobby_options.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/name_entry_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/race_options_screen.h"

namespace
{
using namespace NetGame;

constexpr int32_t kUserSlots = kGameTypeSlots - kPresetGameTypes;
constexpr int32_t kMaxNameChars = 32;

const std::array<sEnumChoice, 3> kTrackOrders = {
    {{TextId::kTrackOrderChoose}, {TextId::kTrackOrderInOrder}, {TextId::kTrackOrderShuffled}}};
const std::array<sEnumChoice, 3> kFlips = {
    {{TextId::kNormalVariant}, {TextId::kTrackFlipFlipped}, {TextId::kTrackFlipBoth}}};
const std::array<sEnumChoice, 4> kScorings = {
    {{TextId::kGameTypeRace}, {TextId::kGameTypeTimedSession}, {TextId::kGameTypeTag}, {TextId::kGameTypeStunts}}};
const std::array<sEnumChoice, 6> kGrids = {{{TextId::kGridLastRace},
                                            {TextId::kGridQualifying},
                                            {TextId::kGridRandom},
                                            {TextId::kGridPoints},
                                            {TextId::kGridReversedLastRace},
                                            {TextId::kGridReversedPoints}}};
const std::array<sEnumChoice, 3> kTagModes = {{{TextId::kOwnership}, {TextId::kKingOfTheHill}, {TextId::kMonopoly}}};
const std::array<sEnumChoice, 3> kCollisions = {
    {{TextId::kCollisionsOn}, {TextId::kCollisionsOff}, {TextId::kCollisionsNoRidingBackwards}}};

struct sStuntRow
{
    int32_t mText, mMinimum, mMaximum, mStep, mFormat;
};
const sStuntRow kStuntRows[kStuntValues] = {
    {TextId::kStuntValueFinishingPosition, 0, 500, 10, IntValueFormat::kPercent},
    {TextId::kStuntValueCleanSection, 0, 1000, 25, IntValueFormat::kPlain},
    {TextId::kStuntValueCleanSectionBonus, 0, 1000, 25, IntValueFormat::kPlain},
    {TextId::kStuntValueWheelie, 0, 200, 5, IntValueFormat::kPlain},
    {TextId::kStuntValueEndo, 0, 200, 5, IntValueFormat::kPlain},
    {TextId::kStuntValuePowerslide, 0, 50, 1, IntValueFormat::kPlain},
    {TextId::kStuntValueBurnout, 0, 50, 1, IntValueFormat::kPlain},
    {TextId::kStuntValueOvertake, 0, 200, 5, IntValueFormat::kPlain},
    {TextId::kStuntValueJump, 0, 2000, 50, IntValueFormat::kPlain},
    {TextId::kStuntValueKnockDown, 0, 2000, 50, IntValueFormat::kPlain},
    {TextId::kStuntValueTimeLimit, 70, 500, 10, IntValueFormat::kPercent},
};

RaceOptions* SessionOptions()
{
    cNetGame* game = cNetGame::Get();
    return game && game->CurrentMode() ? &game->Race().mOptions : nullptr;
}

GameType SessionBikes()
{
    cNetGame* game = cNetGame::Get();
    return game && game->Race().mGameType == 1 ? GameType::Extreme : GameType::Kv;
}

/// Which flip variants the bike class's tracks may be raced in; the scan stops once all three are known.
sFlipTracks FlipTracksOfSession()
{
    sFlipTracks found;
    const GameType type = SessionBikes();
    for (int32_t i = 0; !(found.mMirrored && found.mReversed && found.mBoth); ++i)
    {
        const int32_t track = FindTrackByIndex(i, type);
        if (track == kNoTrack)
            break;
        found.mMirrored = found.mMirrored || IsTrackAvailable(track, 1);
        found.mReversed = found.mReversed || IsTrackAvailable(track, 2);
        found.mBoth = found.mBoth || IsTrackAvailable(track, 3);
    }
    return found;
}

/// Writes the values into the session's options; a change of scoring or tag mode clears every point.
void ApplyToSession(const sGameTypeSettings& settings)
{
    RaceOptions* options = SessionOptions();
    if (!options)
        return;
    if (ApplyGameType(*options, settings))
    {
        cNetGame& game = *cNetGame::Get();
        ResetSessionPoints(game.CurrentMode()->Session(), game.Race());
        DebugPrintf("Game type: the scoring changed, every player's points cleared\n");
    }
}

template <size_t... I>
std::array<IntValue, kStuntValues> StuntValues(int32_t* working, std::index_sequence<I...>)
{
    return {IntValue(kStuntRows[I].mText, working + I, kStuntRows[I].mMinimum, kStuntRows[I].mMaximum,
                     kStuntRows[I].mStep, kStuntRows[I].mFormat)...};
}

class cStuntValuesScreen final : public MenuScreen
{
public:
    cStuntValuesScreen() : MenuScreen(0x3) {}

    void Open(const RaceOptions& options)
    {
        for (int32_t i = 0; i < kStuntValues; ++i)
        {
            mWorking[size_t(i)] = options.mStunt[i];
            mItems[size_t(i)] = MenuItem::FromValue(&mValues[size_t(i)]);
        }
        sMenuDescription menu;
        menu.Init(MenuText(TextId::kStuntPointsTitle), MenuItems(mItems), 0, MenuFlags::kPopupMenu, nullptr);
        ShowScreen(this, &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        if (result == ScreenResult::kBack)
        {
            if (RaceOptions* options = SessionOptions())
                std::copy(mWorking.begin(), mWorking.end(), options->mStunt);
            GoBackScreen(ScreenLayer::kMenu);
        }
        else if (result >= 0 && result < kStuntValues)
            OpenMenuItemEditor(mItems[size_t(result)], &NoScreenCallback, 0);
        return ScreenResult::kNothing;
    }

private:
    std::array<int32_t, kStuntValues> mWorking{};
    std::array<IntValue, kStuntValues> mValues = StuntValues(mWorking.data(), std::make_index_sequence<kStuntValues>());
    std::array<MenuItem, kStuntValues> mItems;
};

tRegisteredScreen<cStuntValuesScreen> gStuntValues{ScreenContext::kFrontEnd};

/// The saved game types' list, for loading one, and the user slots, for saving into one.
class cGameTypeListScreen final : public MenuScreen
{
public:
    cGameTypeListScreen() : MenuScreen(0x3) {}

    void Open(bool saving)
    {
        mSaving = saving;
        const GameSettings& settings = GetGameSettingsBlock();
        mCount = 0;
        int32_t selection = 0;
        if (saving)
        {
            const sGameTypeSaveSlots slots = GameTypeSaveSlots(settings.mGameTypes);
            for (int32_t i = 0; i < slots.mCount; ++i)
                Add(slots.mSlots[i], settings.mGameTypes[slots.mSlots[i]].mName);
            if (slots.mNewSlot)
            {
                mSlots[size_t(mCount)] = kPresetGameTypes + slots.mCount;
                mItems[size_t(mCount++)] = MenuItem::FromTextId(TextId::kNewProfile, MenuItemFlags::kTextId);
            }
            selection = settings.mSelectedGameType - kPresetGameTypes;
        }
        else
        {
            const sGameTypeList list = BuildSavedGameTypeList(false);
            for (int32_t i = 0; i < list.mCount; ++i)
                Add(list.mSlots[i], settings.mGameTypes[list.mSlots[i]].mName);
            selection = settings.mSelectedGameType;
        }
        sMenuDescription menu;
        menu.Init(MenuText(saving ? TextId::kSaveGameTypeTitle : TextId::kLoadGameType),
                  MenuItems(mItems.data(), size_t(mCount)), std::clamp(selection, 0, std::max(0, mCount - 1)),
                  MenuFlags::kPopupMenu, nullptr);
        ShowScreen(this, &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;

    int32_t mChosenSlot = 0;

private:
    void Add(int32_t slot, const char (&name)[kRaceOptionsNameLength])
    {
        CopySavedText(mNames[size_t(mCount)], name);
        mSlots[size_t(mCount)] = slot;
        mItems[size_t(mCount)] = MenuItem::FromText(mNames[size_t(mCount)], MenuItemFlags::kText);
        ++mCount;
    }

    bool mSaving = false;
    int32_t mCount = 0;
    std::array<MenuItem, kGameTypeSlots> mItems;
    std::array<int32_t, kGameTypeSlots> mSlots{};
    char mNames[kGameTypeSlots][kRaceOptionsNameLength] = {};
};

tRegisteredScreen<cGameTypeListScreen> gGameTypeList{ScreenContext::kFrontEnd};

// The option types of the pop-up's values.
struct TrackOrder;
struct TrackFlip;
struct Scoring;
struct TagMode;
struct GridPosition;
struct LapsPerRace;
struct AIDifficulty;
struct MPCollision;

void GameTypeValueEdited(sScreenData&, int32_t);

class cGameTypeScreen final : public MenuScreen
{
public:
    cGameTypeScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        Load();
        Point(data);
        MenuScreen::Enter(data);
    }
    void Update(sScreenData& data) override
    {
        Point(data);
        MenuScreen::Update(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        Point(data);
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        if (result == ScreenResult::kBack)
        {
            ApplyToSession(mSettings);
            GoBackScreen(ScreenLayer::kMenu);
            if (void (*closed)() = std::exchange(mClosed, nullptr))
                closed();
            return ScreenResult::kNothing;
        }
        if (result < 0 || result >= mCount)
            return ScreenResult::kNothing;
        switch (mRows[result])
        {
        case eGameTypeRow::Load: gGameTypeList.Get()->Open(false); break;
        case eGameTypeRow::StuntValues:
            ApplyToSession(mSettings);
            if (const RaceOptions* options = SessionOptions())
                gStuntValues.Get()->Open(*options);
            break;
        case eGameTypeRow::Save:
            ApplyToSession(mSettings);
            gGameTypeList.Get()->Open(true);
            break;
        default: OpenMenuItemEditor(mItems[size_t(result)], &GameTypeValueEdited, 0); break;
        }
        return ScreenResult::kNothing;
    }

    /// The values from the session's options and the rows they call for.
    void Load()
    {
        if (const RaceOptions* options = SessionOptions())
            mSettings = GameTypeSettingsOf(*options);
        Rebuild();
    }
    /// Every change re-applies all values, so that the rows that depend on them come and go at once.
    void Edited()
    {
        ApplyToSession(mSettings);
        Rebuild();
    }

private:
    void Rebuild()
    {
        const sFlipsAllowed flips = ApplyFlipRules(mSettings, FlipTracksOfSession());
        // The legend's computer riders only for players who have beaten them.
        mAiChoices = {{{TextId::kAiDifficultyNone},
                       {TextId::kDifficultyEasy},
                       {TextId::kDifficultyNormal},
                       {TextId::kDifficultyHard},
                       {TextId::kDifficultyLegend, nullptr, AnyLocalProfileFlag()}}};
        mCount = GameTypeRows(mSettings, flips, mRows);
        // A new game type made while hosting has nothing to load over.
        if (!mLoadShown)
            mCount = int32_t(std::remove(mRows, mRows + mCount, eGameTypeRow::Load) - mRows);
        for (int32_t i = 0; i < mCount; ++i)
            mItems[size_t(i)] = ItemOf(mRows[i]);
        DebugPrintf("Game type: %d rows, laps on row %d\n", mCount,
                    int32_t(std::find(mRows, mRows + mCount, eGameTypeRow::Laps) - mRows));
    }

    MenuItem ItemOf(eGameTypeRow row)
    {
        switch (row)
        {
        case eGameTypeRow::Load: return MenuItem::FromTextId(TextId::kLoadGameType, MenuItemFlags::kTextId);
        case eGameTypeRow::TrackOrder: return MenuItem::FromValue(&mTrackOrder);
        case eGameTypeRow::FirstFlip: return MenuItem::FromValue(&mFirstFlip);
        case eGameTypeRow::SecondFlip: return MenuItem::FromValue(&mSecondFlip);
        case eGameTypeRow::Scoring: return MenuItem::FromValue(&mScoring);
        case eGameTypeRow::TagMode: return MenuItem::FromValue(&mTagMode);
        case eGameTypeRow::StuntValues: return MenuItem::FromTextId(TextId::kStuntPointsItem, MenuItemFlags::kTextId);
        case eGameTypeRow::Grid: return MenuItem::FromValue(&mGrid);
        case eGameTypeRow::SessionMinutes: return MenuItem::FromValue(&mMinutes);
        case eGameTypeRow::Laps: return MenuItem::FromValue(&mLaps);
        case eGameTypeRow::AiDifficulty: return MenuItem::FromValue(&mAi);
        case eGameTypeRow::Collisions: return MenuItem::FromValue(&mCollisions);
        case eGameTypeRow::AiSkill: return MenuItem::FromValue(&mAiSkill);
        case eGameTypeRow::Save: return MenuItem::FromTextId(TextId::kSaveGameType, MenuItemFlags::kTextId);
        }
        return {};
    }

    /// The description always shows the rows of the latest values.
    void Point(sScreenData& data)
    {
        sMenuDescription& menu = Description(data);
        menu.mItems = MenuItems(mItems.data(), size_t(mCount));
        menu.mSelection = std::clamp(menu.mSelection, 0, std::max(0, mCount - 1));
    }

public:
    bool mLoadShown = true;
    void (*mClosed)() = nullptr; ///< Called once the pop-up has gone back

private:
    sGameTypeSettings mSettings;
    std::array<sEnumChoice, 5> mAiChoices{};
    TypedEnumValue<TrackOrder> mTrackOrder{TextId::kTrackOrderOption, &mSettings.mTrackOrder, kTrackOrders, 0};
    TypedEnumValue<TrackFlip> mFirstFlip{TextId::kMirroredOption, &mSettings.mFirstFlip, kFlips, 0};
    TypedEnumValue<TrackFlip> mSecondFlip{TextId::kReversedOption, &mSettings.mSecondFlip, kFlips, 0};
    TypedEnumValue<Scoring> mScoring{TextId::kScoringOption, &mSettings.mScoring, kScorings, 0};
    TypedEnumValue<TagMode> mTagMode{TextId::kTagModeOption, &mSettings.mTagMode, kTagModes, 0};
    TypedEnumValue<GridPosition> mGrid{TextId::kGridOption, &mSettings.mGrid, kGrids, 0};
    TypedEnumValue<LapsPerRace> mLaps{TextId::kLapsOption, &mSettings.mLaps, LapsChoices(), 0};
    TypedEnumValue<AIDifficulty> mAi{TextId::kAiDifficultyLabel, &mSettings.mAiDifficulty, mAiChoices, 0};
    TypedEnumValue<MPCollision> mCollisions{TextId::kCollisionsOption, &mSettings.mCollisions, kCollisions, 0};
    IntValue mAiSkill{TextId::kAiSkillOption, &mSettings.mAiSkill, 0, 100, 1, IntValueFormat::kPercent};
    IntValue mMinutes{TextId::kSessionMinutesOption, &mSettings.mSessionMinutes, 2, 60, 1, IntValueFormat::kPlain};
    std::array<MenuItem, kGameTypeRows> mItems;
    eGameTypeRow mRows[kGameTypeRows] = {};
    int32_t mCount = 0;
};

tRegisteredScreen<cGameTypeScreen> gGameType{ScreenContext::kFrontEnd};

void GameTypeValueEdited(sScreenData&, int32_t)
{
    gGameType.Get()->Edited();
}

void LoadConfirmed(sScreenData&, int32_t answer)
{
    RaceOptions* options = SessionOptions();
    const int32_t slot = gGameTypeList.Get()->mChosenSlot;
    if (answer == 0 && options && slot >= 0 && slot < kGameTypeSlots)
    {
        const int32_t gridBefore = options->mGrid;
        const uint8_t qualifyingBefore = options->mQualifyingNext;
        // The schedule is the session's own: a saved game type brings its rules, not its tracks.
        const RaceOptions before = *options;
        *options = GetGameSettingsBlock().mGameTypes[slot];
        std::copy(std::begin(before.mSchedule), std::end(before.mSchedule), options->mSchedule);
        options->mScheduleCount = before.mScheduleCount;
        options->mScheduleCursor = before.mScheduleCursor;
        options->mQualifyingNext = qualifyingBefore;
        UpdateQualifyingNext(*options, gridBefore);
        // A stored type's values come back within the rows' ranges before they travel to the clients.
        ApplyGameType(*options, GameTypeSettingsOf(*options));
        GetGameSettingsBlock().mSelectedGameType = slot;
        if (options->mScoring != before.mScoring || options->mTagMode != before.mTagMode)
        {
            cNetGame& game = *cNetGame::Get();
            ResetSessionPoints(game.CurrentMode()->Session(), game.Race());
        }
        DebugPrintf("Game type: slot %d loaded\n", slot);
    }
    GoBackScreen(ScreenLayer::kMenu);
}

std::string DefaultGameTypeName()
{
    std::string name = MenuText(TextId::kGameTypeDefaultName);
    if (const size_t at = name.find("%1"); at != std::string::npos)
        name.replace(at, 2, "1");
    return name;
}

void NameEntered(sScreenData& data, int32_t result)
{
    CloseScreen(SharedNameEntryScreen());
    RaceOptions* options = SessionOptions();
    const int32_t slot = gGameTypeList.Get()->mChosenSlot;
    if (result < 0 || !options || slot < kPresetGameTypes || slot >= kGameTypeSlots)
        return;
    CopySavedText(options->mName, static_cast<sNameEntryData&>(data).mText.c_str());
    options->mHasName = 1;
    GameSettings& settings = GetGameSettingsBlock();
    settings.mGameTypes[slot] = *options;
    settings.mSelectedGameType = slot;
    SaveGameSettingsIfChanged();
    DebugPrintf("Game type: saved in slot %d\n", slot);
    GoBackScreen(ScreenLayer::kMenu);
}

void AskName(sScreenData&, int32_t answer)
{
    const int32_t slot = gGameTypeList.Get()->mChosenSlot;
    if (answer != 0 || slot < kPresetGameTypes || slot >= kGameTypeSlots)
        return;
    const RaceOptions& saved = GetGameSettingsBlock().mGameTypes[slot];
    sNameEntryData entry;
    entry.mTitle = MenuText(TextId::kNameGameTypeTitle);
    entry.mText = saved.mHasName && IsTerminated(saved.mName) ? saved.mName : DefaultGameTypeName();
    entry.mMaxChars = kMaxNameChars;
    ShowNameEntry(entry, &NameEntered);
}

int32_t cGameTypeListScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    const int32_t result = MenuScreen::HandleInput(data, buttons);
    if (result == ScreenResult::kBack)
        GoBackScreen(ScreenLayer::kMenu);
    if (result < 0 || result >= mCount)
        return ScreenResult::kNothing;
    mChosenSlot = mSlots[size_t(result)];
    AlertAnswers answers;
    answers.mFlags = AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels;
    if (!mSaving)
        ShowAlert(AlertText(TextId::kLoadGameTypeQuestion), answers, &LoadConfirmed, -1);
    else if (GetGameSettingsBlock().mGameTypes[mChosenSlot].mHasName)
        ShowAlert(AlertText(TextId::kReplaceGameTypeQuestion), answers, &AskName, -1);
    else
    {
        sScreenData none;
        AskName(none, 0);
    }
    return ScreenResult::kNothing;
}
} // namespace

sGameTypeSettings GameTypeSettingsOf(const RaceOptions& o)
{
    sGameTypeSettings s;
    s.mTrackOrder = std::clamp<int32_t>(o.mTrackOrder, 0, 2);
    s.mWeather = o.mWeather;
    s.mFirstFlip = std::clamp<int32_t>(o.mMirrored, 0, 2);
    s.mSecondFlip = std::clamp<int32_t>(o.mReversed, 0, 2);
    s.mLaps = std::clamp<int32_t>(o.mLaps, 0, int32_t(LapsChoices().size()) - 1);
    s.mScoring = std::clamp<int32_t>(o.mScoring, 0, 3);
    s.mGrid = std::clamp<int32_t>(o.mGrid, 0, 5);
    s.mAiDifficulty = std::clamp<int32_t>(o.mAiDifficulty, 0, 4);
    s.mTagMode = std::clamp<int32_t>(o.mTagMode, 0, 2);
    s.mCollisions = std::clamp<int32_t>(o.mCollisions, 0, 2);
    s.mAiSkill = std::clamp<int32_t>(o.mAiSkill, 0, 100);
    s.mSessionMinutes = std::clamp<int32_t>(o.mSessionMinutes, 2, 60);
    return s;
}

sFlipsAllowed ApplyFlipRules(sGameTypeSettings& s, const sFlipTracks& tracks)
{
    if (!tracks.mMirrored)
        s.mFirstFlip = 0;
    if (!tracks.mReversed)
        s.mSecondFlip = 0;
    sFlipsAllowed allow{tracks.mMirrored, tracks.mBoth};
    if (s.mFirstFlip == 1)
    {
        // Both flips at once need a track that may be raced mirrored and reversed.
        if (s.mSecondFlip == 1)
        {
            if (tracks.mBoth)
                allow.mFirst = true;
            else
                s.mFirstFlip = s.mSecondFlip = 0;
        }
    }
    else if (s.mSecondFlip == 1)
        allow.mFirst = tracks.mBoth;
    if (s.mFirstFlip != 1)
        allow.mSecond = tracks.mReversed;
    if (!allow.mFirst)
        s.mFirstFlip = 0;
    if (!allow.mSecond)
        s.mSecondFlip = 0;
    return allow;
}

int32_t GameTypeRows(const sGameTypeSettings& s, const sFlipsAllowed& flips, eGameTypeRow (&out)[kGameTypeRows])
{
    int32_t n = 0;
    out[n++] = eGameTypeRow::Load;
    out[n++] = eGameTypeRow::TrackOrder;
    if (s.mTrackOrder != 0)
    {
        if (flips.mFirst)
            out[n++] = eGameTypeRow::FirstFlip;
        if (flips.mSecond)
            out[n++] = eGameTypeRow::SecondFlip;
    }
    out[n++] = eGameTypeRow::Scoring;
    if (s.mScoring == int32_t(eScoringMode::Tag))
        out[n++] = eGameTypeRow::TagMode;
    if (s.mScoring == int32_t(eScoringMode::Stunt))
        out[n++] = eGameTypeRow::StuntValues;
    // A timed session runs for its minutes: no grid, laps or computer riders.
    if (s.mScoring != int32_t(eScoringMode::Championship))
    {
        out[n++] = eGameTypeRow::Grid;
        if (s.mGrid == 1)
            out[n++] = eGameTypeRow::SessionMinutes;
    }
    else
        out[n++] = eGameTypeRow::SessionMinutes;
    if (s.mScoring != int32_t(eScoringMode::Championship))
    {
        out[n++] = eGameTypeRow::Laps;
        out[n++] = eGameTypeRow::AiDifficulty;
    }
    out[n++] = eGameTypeRow::Collisions;
    out[n++] = eGameTypeRow::AiSkill;
    out[n++] = eGameTypeRow::Save;
    return n;
}

void UpdateQualifyingNext(RaceOptions& options, int32_t gridBefore)
{
    if (options.mScoring == uint8_t(eScoringMode::Championship) || options.mGrid != 1)
        options.mQualifyingNext = 0;
    else if (gridBefore != 1)
        options.mQualifyingNext = 1;
}

bool ApplyGameType(RaceOptions& o, const sGameTypeSettings& s)
{
    const int32_t gridBefore = o.mGrid;
    const bool scoringChanged = o.mScoring != s.mScoring || o.mTagMode != s.mTagMode;
    o.mTrackOrder = uint8_t(s.mTrackOrder);
    o.mWeather = uint8_t(s.mWeather);
    o.mMirrored = uint8_t(s.mFirstFlip);
    o.mReversed = uint8_t(s.mSecondFlip);
    o.mLaps = uint8_t(s.mLaps);
    o.mScoring = uint8_t(s.mScoring);
    o.mGrid = uint8_t(s.mGrid);
    o.mAiDifficulty = uint8_t(s.mAiDifficulty);
    o.mTagMode = uint8_t(s.mTagMode);
    o.mCollisions = uint8_t(s.mCollisions);
    o.mAiSkill = uint8_t(s.mAiSkill);
    o.mSessionMinutes = uint8_t(s.mSessionMinutes);
    UpdateQualifyingNext(o, gridBefore);
    return scoringChanged;
}

sGameTypeSaveSlots GameTypeSaveSlots(const RaceOptions (&types)[kGameTypeSlots])
{
    sGameTypeSaveSlots slots;
    while (slots.mCount < kUserSlots && types[kPresetGameTypes + slots.mCount].mHasName)
    {
        slots.mSlots[slots.mCount] = kPresetGameTypes + slots.mCount;
        ++slots.mCount;
    }
    slots.mNewSlot = slots.mCount < kUserSlots;
    return slots;
}

const char* GameTypeChoiceName(eGameTypeRow row, int32_t value)
{
    std::span<const sEnumChoice> choices;
    switch (row)
    {
    case eGameTypeRow::TrackOrder: choices = kTrackOrders; break;
    case eGameTypeRow::FirstFlip:
    case eGameTypeRow::SecondFlip: choices = kFlips; break;
    case eGameTypeRow::Scoring: choices = kScorings; break;
    case eGameTypeRow::TagMode: choices = kTagModes; break;
    case eGameTypeRow::Grid: choices = kGrids; break;
    case eGameTypeRow::Collisions: choices = kCollisions; break;
    default: break;
    }
    if (value < 0 || size_t(value) >= choices.size())
        return nullptr;
    return MenuText(choices[size_t(value)].mTextId);
}

void ShowGameTypeEditor(bool loadShown, void (*closed)())
{
    if (!SessionOptions())
        return;
    cGameTypeScreen& screen = *gGameType.Get();
    screen.mLoadShown = loadShown;
    screen.mClosed = closed;
    screen.Load();
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kGameTypeTitle), {}, 0, MenuFlags::kPopupMenu, nullptr);
    ShowScreen(&screen, &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
}
