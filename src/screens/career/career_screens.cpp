#include "screens/career/career_screens.h"

#include "screens/career/season_screens.h"
#include "screens/challenge/menus/challenge_lists.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "data/unlock_goals.h"
#include "data/unlocks.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "game/season/career.h"
#include "game/season/season_garage.h"
#include "game/season/season_rewards.h"
#include "game/season/season_rules.h"
#include "game/settings/career_settings.h"
#include "gen/text_ids.h"
#include "tweak/tweak.h"

#include "core/format.h"
#include "core/language_table.h"

#include <algorithm>
#include <array>

namespace
{

const char* Text(int32_t id)
{
    return LanguageTable::GetString(id);
}

PlayerProfile* ProfileOf(int32_t slot)
{
    if (slot < 0 || slot >= kMaxLocalPlayers || GetProfileSlot(slot).mState == eSlotState::Empty)
        return nullptr;
    return &GetProfileSlot(slot).mProfile;
}

GameType SeasonClass(int32_t season)
{
    return season == 1 ? GameType::Extreme : GameType::Kv;
}

const char* ClassName(int32_t season)
{
    return Text(season == 1 ? TextId::kClassStreet : TextId::kClassChampionship);
}

struct sCareerLayout
{
    FloatTweakVariable mPanelLeft{0.632f, "newfrontend/choose_champ/01: Position TL X", 0.0f, 1.0f};
    FloatTweakVariable mPanelTop{0.2f, "newfrontend/choose_champ/02: Position TL Y", 0.0f, 1.0f};
    FloatTweakVariable mLine{0.04f, "newfrontend/choose_champ/07: Title Gap", 0.01f, 0.2f};
    FloatTweakVariable mBarLeft{0.2f, "frontend/distribute_credits_screen/bar_x", 0.0f, 1.0f};
    FloatTweakVariable mBarWidth{0.3f, "frontend/distribute_credits_screen/bar_width", 0.05f, 1.0f};
    FloatTweakVariable mBarHeight{0.012f, "frontend/distribute_credits_screen/bar_size", 0.002f, 0.1f};
};
sCareerLayout gLayout;

/// The lines of the panel beside a career menu, drawn from its top.
void DrawPanelLines(const char* const* lines, int count)
{
    DrawSeasonInfoBox(gLayout.mPanelLeft.Value(), SafeAreaRight(IsWideAspect()), gLayout.mPanelTop.Value(), lines,
                      count, gLayout.mLine.Value(), 1);
}

int LowestPrice(GameType type)
{
    int lowest = -1;
    for (int i = 0; const BikeLiveryData* livery = GetBikeLiveryData(i); ++i)
        if (livery->mType == type && (lowest < 0 || livery->mBuyingCost < lowest))
            lowest = livery->mBuyingCost;
    return std::max(lowest, 0);
}

/// A career menu: the menus' buttons, the career's screen data.
class CareerMenuScreen : public MenuScreen
{
public:
    CareerMenuScreen() : MenuScreen(0x3) {}
    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sCareerScreenData>(given);
    }
};

// ---- The choice of season ----

class SeasonChoiceScreen : public CareerMenuScreen
{
public:
    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    std::array<MenuItem, 4> mItems;
    std::array<bool, 4> mLocked{};
};
tRegisteredScreen<SeasonChoiceScreen> gChoice{ScreenContext::kFrontEnd};

void SeasonChoiceScreen::Enter(sScreenData& data)
{
    auto& d = static_cast<sCareerScreenData&>(data);
    // The championship class and training are always open; the medal list once a medal is won.
    const PlayerProfile* profile = ProfileOf(d.mProfileSlot);
    const bool anyMedal = profile && CountChallengeMedals(*profile) > 0;
    mLocked = {false, !StreetSeasonOpen(d.mProfileSlot), false, !anyMedal && !AllChallengesOpen()};
    constexpr int32_t kTexts[4] = {TextId::kChampionshipSeason, TextId::kStreetSeason, TextId::kTrainingItem,
                                   TextId::kChallengeMedalsItem};
    for (size_t i = 0; i < mItems.size(); ++i)
        mItems[i] = MenuItem::FromTextId(kTexts[i], MenuItemFlags::kTextId | (mLocked[i] ? MenuItemFlags::kLocked : 0u),
                                         int32_t(i));
    d.mItems = MenuItems(mItems);
    d.mTitle = Text(TextId::kCareerTitle);
    d.mSelection = std::clamp(d.mSelection, 0, int32_t(mItems.size()) - 1);
    d.mScroll = float(d.mSelection);
    MenuScreen::Enter(data);
}

int32_t SeasonChoiceScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    const int32_t result = MenuScreen::HandleInput(data, buttons);
    if (result >= 0 && result < int32_t(mItems.size()) && mLocked[size_t(result)])
        return ScreenResult::kNothing;
    return result;
}

void SeasonChoiceScreen::Draw(sScreenData& data, float position, bool focused)
{
    MenuScreen::Draw(data, position, focused);
    auto& d = static_cast<sCareerScreenData&>(data);
    const PlayerProfile* profile = ProfileOf(d.mProfileSlot);
    const int32_t item = d.mSelection;
    if (!profile || item < 0 || item > 3 || item == 2)
        return;
    char lines[5][128] = {};
    int count = 0;
    if (item == 3)
    {
        if (mLocked[3])
            StrFormat(lines[count++], sizeof lines[0], "%s", Text(TextId::kChallengeMedalsLocked));
        else
        {
            const sMedalCounts medals = CountMedalsByKind(*profile);
            StrFormat(lines[count++], sizeof lines[0], "%s", Text(TextId::kMedalsWonHeading));
            const std::pair<int32_t, int> kinds[3] = {{TextId::kMedalGold, medals.mGold},
                                                      {TextId::kMedalSilver, medals.mSilver},
                                                      {TextId::kMedalBronze, medals.mBronze}};
            for (const auto& [text, number] : kinds)
                StrFormat(lines[count++], sizeof lines[0], "%s%s %d", Text(text), Text(TextId::kLabelSeparator),
                          number);
        }
        const char* shown[5];
        for (int i = 0; i < count; ++i)
            shown[i] = lines[i];
        DrawPanelLines(shown, count);
        return;
    }
    const sSeasonRecord& season = profile->mSeasons[item];
    const ChampionshipState& state = season.mChampionship;
    if (mLocked[size_t(item)])
    {
        char goal[kGoalTextSize] = {};
        FindUnlockableText(eGoalKind::Class, kClassBit + item, goal);
        StrFormat(lines[count++], sizeof lines[0], "%s", goal);
    }
    else if (season.mLevel >= 0)
    {
        const int rounds = SeasonRoundCount(SeasonClass(item));
        StrFormat(lines[count++], sizeof lines[0], "%s %d", Text(TextId::kSeasonLabel), state.mSeason + 1);
        if (state.mFinished || state.mCurrentRound >= rounds)
            StrFormat(lines[count++], sizeof lines[0], "%s", Text(TextId::kSeasonComplete));
        else
            StrFormat(lines[count++], sizeof lines[0], "%s %d", Text(TextId::kScheduleRoundLabel),
                      state.mCurrentRound + 1);
        constexpr int32_t kLevels[4] = {TextId::kLevelRookie, TextId::kLevelPro, TextId::kLevelChampion,
                                        TextId::kLevelLegend};
        StrFormat(lines[count++], sizeof lines[0], "%s: %s", Text(TextId::kDifficultyLabel),
                  Text(kLevels[std::clamp(int(state.mDifficulty), 0, 3)]));
        const int last = int(state.mCompletedRounds) - 1;
        const int place = last >= 0 && last < kChampionshipRounds
                              ? PlaceInTable(state.mRounds[last].mStandings, eStandingsKind::Profile, d.mProfileSlot)
                              : -1;
        if (place >= 0)
            StrFormat(lines[count++], sizeof lines[0], "%s: %d", Text(TextId::kPositionLabel), place + 1);
        else
            StrFormat(lines[count++], sizeof lines[0], "%s: %s", Text(TextId::kPositionLabel),
                      Text(TextId::kNoPosition));
        StrFormat(lines[count++], sizeof lines[0], "%s: %d", Text(TextId::kPointsLabel),
                  last >= 0 ? StandingsPoints(state, last, eStandingsKind::Profile, d.mProfileSlot) : 0);
    }
    else if (gUnlockOverrides.mUnlockAll || profile->mCredits >= LowestPrice(SeasonClass(item)))
        StrFormat(lines[count++], sizeof lines[0], "%s", Text(TextId::kBeginSeason));
    else
        StrFormat(lines[count++], sizeof lines[0], "%(%s)s", ClassName(item), Text(TextId::kNotEnoughCreditsForClass));
    const char* shown[5];
    for (int i = 0; i < count; ++i)
        shown[i] = lines[i];
    DrawPanelLines(shown, count);
}

// ---- The credits ----

constexpr int32_t kExperienceTexts[4] = {TextId::kExpCornering, TextId::kExpBraking, TextId::kExpTopSpeed,
                                         TextId::kExpAcceleration};

class DistributeCreditsScreen : public CareerMenuScreen
{
public:
    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;
    void DrawLegend(sMenuDescription& menu) override;

private:
    void Label(int item);

    sCreditDistribution mDist;
    int mCeiling = 0;
    std::array<MenuItem, 4> mItems;
    std::array<std::array<char, 96>, 4> mLabels{};
};
tRegisteredScreen<DistributeCreditsScreen> gCredits{ScreenContext::kFrontEnd};

void DistributeCreditsScreen::Label(int item)
{
    StrFormat(mLabels[size_t(item)].data(), mLabels[size_t(item)].size(), "%s  %d/%d", Text(kExperienceTexts[item]),
              mDist.mValues[item], mCeiling);
    mItems[size_t(item)] = MenuItem::FromText(mLabels[size_t(item)].data(), MenuItemFlags::kText, item);
}

void DistributeCreditsScreen::Enter(sScreenData& data)
{
    auto& d = static_cast<sCareerScreenData&>(data);
    if (const PlayerProfile* profile = ProfileOf(d.mProfileSlot))
    {
        mDist = BeginCreditDistribution(profile->mCareerCredits, profile->mRiderSave);
        mCeiling = ExperienceCeiling(CreditsTotal(profile->mCareerCredits));
    }
    for (int i = 0; i < 4; ++i)
        Label(i);
    d.mItems = MenuItems(mItems);
    d.mTitle = Text(TextId::kDistributeCreditsTitle);
    d.mSelection = 0;
    d.mScroll = 0.0f;
    MenuScreen::Enter(data);
}

int32_t DistributeCreditsScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    auto& d = static_cast<sCareerScreenData&>(data);
    PlayerProfile* profile = ProfileOf(d.mProfileSlot);
    if (!profile)
        return ScreenResult::kNothing;
    MoveMenuSelection(d.mItems, d.mSelection, d.mScroll, buttons, true);
    const int item = std::clamp(d.mSelection, 0, 3);
    const int step = (buttons & MenuButton::kRight) ? 1 : (buttons & MenuButton::kLeft) ? -1 : 0;
    if (step != 0 && StepExperience(mDist, item, step, mCeiling))
    {
        PlayMenuSound(eMenuSound::Step);
        Label(item);
    }
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
    {
        CommitCreditDistribution(mDist, profile->mCareerCredits, profile->mRiderSave);
        PlayMenuSound(eMenuSound::Accept);
        return 0;
    }
    if ((buttons & MenuButton::kBack) && d.mMode == 2)
    {
        CancelCreditDistribution(mDist, profile->mRiderSave);
        return 1;
    }
    return ScreenResult::kNothing;
}

void DistributeCreditsScreen::Draw(sScreenData& data, float position, bool focused)
{
    MenuScreen::Draw(data, position, focused);
    auto& d = static_cast<sCareerScreenData&>(data);
    const PlayerProfile* profile = ProfileOf(d.mProfileSlot);
    if (!profile)
        return;
    constexpr int32_t kReasons[4] = {TextId::kCreditsForRating, TextId::kCreditsForMedals, TextId::kCreditsForGrades,
                                     TextId::kCreditsForConditions};
    const int grown = GrownCreditSource(profile->mCareerCredits);
    char reason[96], earned[96], left[96];
    StrFormat(reason, sizeof reason, "%s", grown >= 0 ? Text(kReasons[grown]) : "");
    StrFormat(earned, sizeof earned, "%s: %d", Text(TextId::kCreditsEarned), d.mShown);
    StrFormat(left, sizeof left, "%s: %d", Text(TextId::kCreditsLeft), mDist.mLeft);
    // The reason line only while a source has grown since the last visit.
    const char* lines[] = {reason, earned, left};
    DrawPanelLines(grown >= 0 ? lines : lines + 1, grown >= 0 ? 3 : 2);

    // A bar per value, filled to its share of the ceiling, below the panel's lines.
    const float line = gLayout.mLine.Value();
    const float left0 = gLayout.mPanelLeft.Value();
    const float width = std::min(gLayout.mBarWidth.Value(), SafeAreaRight(IsWideAspect()) - left0);
    float y = gLayout.mPanelTop.Value() + line * 4.5f;
    const TextStyle style = TextStyle::Init(SeasonSmallFont(), ColourWhite);
    for (int i = 0; i < 4; ++i, y += line * 1.6f)
    {
        DrawTextInBox({left0, y}, {left0 + width, y + line}, style, Text(kExperienceTexts[i]),
                      TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
        const float fraction = mCeiling > 0 ? float(mDist.mValues[i]) / float(mCeiling) : 0.0f;
        const float barTop = y + line;
        const float barBottom = barTop + gLayout.mBarHeight.Value();
        DrawRect({left0, barTop}, {left0 + width, barBottom}, Colour{60, 60, 60, 200});
        const float filled = std::clamp(fraction, 0.0f, 1.0f) * width;
        if (filled > 0.0f)
            DrawRect({left0, barTop}, {left0 + filled, barBottom}, Colour{255, 210, 40, 255});
    }
}

void DistributeCreditsScreen::DrawLegend(sMenuDescription& menu)
{
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(Text(TextId::kAdjustLegend), ButtonGlyph::kLeftRight, 1.0f);
    if (static_cast<sCareerScreenData&>(menu).mMode == 2)
        ButtonBar::Add(Text(TextId::kBack), ButtonGlyph::kBack, 1.0f);
    ButtonBar::Add(Text(TextId::kContinue), ButtonGlyph::kAccept, 1.0f);
    ButtonBar::Draw();
}

// ---- The level ----

class CareerLevelScreen : public CareerMenuScreen
{
public:
    void Enter(sScreenData& data) override
    {
        auto& d = static_cast<sCareerScreenData&>(data);
        constexpr int32_t kTexts[4] = {TextId::kLevelRookie, TextId::kLevelPro, TextId::kLevelChampion,
                                       TextId::kLevelLegend};
        for (int level = 0; level < 4; ++level)
            mItems[size_t(level)] = MenuItem::FromTextId(
                kTexts[level],
                MenuItemFlags::kTextId |
                    (CareerLevelOpen(d.mProfileSlot, d.mSeason, level) ? 0u : MenuItemFlags::kDisabled),
                level);
        d.mItems = MenuItems(mItems);
        d.mTitle = Text(TextId::kChooseDifficultyTitle);
        d.mSelection = 0;
        d.mScroll = 0.0f;
        MenuScreen::Enter(data);
    }

private:
    std::array<MenuItem, 4> mItems;
};
tRegisteredScreen<CareerLevelScreen> gLevel{ScreenContext::kFrontEnd};

sCareerScreenData BlockFor(int32_t slot, int32_t season, int32_t selection)
{
    sCareerScreenData data;
    data.Init(nullptr, {}, selection, 0xF0, nullptr);
    data.mProfileSlot = slot;
    data.mSeason = season == 1 ? 1 : 0;
    return data;
}

} // namespace

void ShowSeasonChoice(ScreenCallback callback, int32_t slot, int32_t selection)
{
    ShowScreen(gChoice.Get(), callback, BlockFor(slot, 0, selection), -1, ScreenLayer::kOwn, true, false);
}

const Screen* SeasonChoiceScreenObject()
{
    return gChoice.Get();
}

bool StreetSeasonOpen(int32_t slot)
{
    // The code word that opens every championship opens the street season as well.
    const PlayerProfile* profile = ProfileOf(slot);
    return profile &&
           (IsUnlockBitSet(profile->mUnlockBits, 1, false) || gCareerSettings.mUnlocks.mChampionships.Value());
}

void ShowDistributeCredits(ScreenCallback callback, int32_t slot, int32_t mode, int32_t shown)
{
    sCareerScreenData data = BlockFor(slot, 0, 0);
    data.mMode = mode == 0 ? 0 : 2;
    data.mShown = shown;
    ShowScreen(gCredits.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}

void ShowCareerLevelChoice(ScreenCallback callback, int32_t slot, int32_t season)
{
    ShowScreen(gLevel.Get(), callback, BlockFor(slot, season, 0), -1, ScreenLayer::kOwn, true, false);
}

bool CareerLevelOpen(int32_t slot, int32_t season, int32_t level)
{
    const PlayerProfile* profile = ProfileOf(slot);
    if (!profile || level < 0 || level > 3)
        return false;
    if (level < 2)
        return true;
    if (level == 2)
        return profile->mSeasons[season == 1 ? 1 : 0].mCareer.mLevelUnlocked[2] != 0;
    for (int s = 0; s < kMaxLocalPlayers; ++s)
        if (GetProfileSlot(s).mState != eSlotState::Empty && (GetProfileSlot(s).mProfile.mFlags & 0x20))
            return true;
    return false;
}
