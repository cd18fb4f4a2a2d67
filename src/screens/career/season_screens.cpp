#include "screens/career/season_screens.h"

#include "screens/career/world_map.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/profile_slots.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/format/time_format.h"
#include "frontend/loading/country_flags.h"
#include "frontend/loading/ui_textures.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "frontend/track_map/track_renderer.h"
#include "frontend/video/video_playback.h"
#include "game/challenge/challenge_table.h"
#include "game/season/running_season.h"
#include "game/season/season_rewards.h"
#include "game/season/season_rules.h"
#include "gen/text_ids.h"
#include "render/legacy/legacy_texture.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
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

constexpr int32_t kLevelTexts[kSeasonLevels] = {TextId::kLevelRookie, TextId::kLevelPro, TextId::kLevelChampion,
                                                TextId::kLevelLegend};

const char* LevelName(int level)
{
    return Text(kLevelTexts[std::clamp(level, 0, kSeasonLevels - 1)]);
}

const char* ClassName(eSeasonKind kind)
{
    return Text(kind == eSeasonKind::CareerEx ? TextId::kClassStreet : TextId::kClassChampionship);
}

int RoundCountOf(eSeasonKind kind)
{
    return kind == eSeasonKind::CareerEx ? kExRounds : kKvRounds;
}

/// The round the screens show: the current one, never past the calendar's last.
int ShownRound(const ChampionshipState& state, eSeasonKind kind)
{
    return std::clamp(int(state.mCurrentRound), 0, RoundCountOf(kind) - 1);
}

const TrackData* RoundTrack(const ChampionshipState& state, eSeasonKind kind)
{
    const int id = RoundTrackId(SeasonGameType(kind), ShownRound(state, kind));
    return id == kNoTrack ? nullptr : GetTrackData(id);
}

/// "Position: 3" and "Points: 41" after the last completed round; "--" and 0 before one.
void PositionAndPoints(const ChampionshipState& state, int slot, char* position, size_t positionSize, char* points,
                       size_t pointsSize)
{
    const int last = int(state.mCompletedRounds) - 1;
    int place = -1;
    int total = 0;
    if (last >= 0 && last < kChampionshipRounds)
    {
        place = PlaceInTable(state.mRounds[last].mStandings, eStandingsKind::Profile, slot);
        total = StandingsPoints(state, last, eStandingsKind::Profile, slot);
    }
    char number[16];
    if (place >= 0)
        StrFormat(number, sizeof number, "%d", place + 1);
    else
        StrFormat(number, sizeof number, "%s", Text(TextId::kNoPosition));
    StrFormat(position, positionSize, "%s: %s", Text(TextId::kPositionLabel), number);
    StrFormat(points, pointsSize, "%s: %d", Text(TextId::kPointsLabel), total);
}

} // namespace

float SeasonSmallFont()
{
    if (const auto* v =
            dynamic_cast<const FloatTweakVariable*>(FindTweakVariable("newfrontend/COMMON/Font/02: Small Font Size")))
        return v->Value();
    return 18.0f;
}

namespace
{

float SmallFont()
{
    return SeasonSmallFont();
}

struct sSeasonLayout
{
    FloatTweakVariable mPanelLeft{0.63f, "newfrontend/kvstatus/backgroundboxes/01: Left", 0.0f, 1.0f};
    FloatTweakVariable mPanelTop{0.15f, "newfrontend/kvstatus/backgroundboxes/03: Top", 0.0f, 0.75f};
    FloatTweakVariable mLineHeight{0.04f, "newfrontend/kvstatus/backgroundboxes/05: Line Height", 0.01f, 0.2f};
    FloatTweakVariable mBoxGap{0.03f, "newfrontend/kvstatus/backgroundboxes/06: Box Gap", 0.0f, 0.2f};
    FloatTweakVariable mTrackHeight{0.2f, "newfrontend/Schedule/track/04: BR Y", 0.05f, 0.6f};
    FloatTweakVariable mInfoSpacing{0.034f, "newfrontend/schedule/info/02: Spacing Y", 0.01f, 0.2f};
    FloatTweakVariable mResultsTop{0.2f, "newfrontend/KvResults/01: Position Y", 0.0f, 0.75f};
    FloatTweakVariable mResultsRow{0.031f, "newfrontend/KvResults/02: Row Height", 0.01f, 0.1f};
    FloatTweakVariable mCompletedWidth{0.6f, "frontend/kv_completed_screen/text side gap", 0.2f, 1.0f};
};
sSeasonLayout gLayout;

constexpr float kInfoBoxPad = 0.012f; ///< Above and below an info box's lines

} // namespace

float DrawSeasonInfoBox(float left, float right, float y, const char* const* lines, int count, float line, int columns)
{
    const int rows = (count + columns - 1) / columns;
    const float pad = kInfoBoxPad;
    cMenuBackgroundPopup panel;
    panel.SetRect({left, y}, {right, y + line * float(rows) + 2.0f * pad});
    panel.Draw();
    const TextStyle style = TextStyle::Init(SmallFont(), ColourWhite);
    const float columnWidth = (right - left - 0.03f) / float(columns);
    for (int i = 0; i < count; ++i)
    {
        const float x = left + 0.015f + columnWidth * float(i / rows);
        const float top = y + pad + line * float(i % rows);
        DrawTextInBox({x, top}, {x + columnWidth - 0.01f, top + line}, style, lines[i],
                      TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
    }
    return y + line * float(rows) + 2.0f * pad;
}

namespace
{

float DrawInfoBox(float left, float right, float y, const char* const* lines, int count, float line, int columns)
{
    return DrawSeasonInfoBox(left, right, y, lines, count, line, columns);
}

/// The menus of a season, whose blocks name the season.
class SeasonMenu : public MenuScreen
{
public:
    SeasonMenu() : MenuScreen(0x3) {}
    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sSeasonScreenData>(given);
    }
    /// The menu, then the season's panels beside it.
    void Draw(sScreenData& data, float position, bool focused) override
    {
        MenuScreen::Draw(data, position, focused);
        auto& d = static_cast<sSeasonScreenData&>(data);
        if (const ChampionshipState* state = SeasonScreenRecord(d))
            DrawPanels(d, *state, gLayout.mPanelLeft.Value(), SafeAreaRight(IsWideAspect()));
    }
    virtual void DrawPanels(const sSeasonScreenData& data, const ChampionshipState& state, float left, float right) = 0;
};

// ---- The status screen ----

class SeasonStatusScreen : public SeasonMenu
{
public:
    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Update(sScreenData& data) override;
    void DrawPanels(const sSeasonScreenData& data, const ChampionshipState& state, float left, float right) override;
    /// The map's region and the mark of the round shown.
    void RoundOnMap(const sSeasonScreenData& data, int32_t& region, MenuPoint& mark) const;

    std::array<MenuItem, 6> mItems;
    std::array<int32_t, 6> mCodes{};
    int32_t mCount = 0;
    cStatusMapView mMap;
};
tRegisteredScreen<SeasonStatusScreen> gStatus{ScreenContext::kFrontEnd};

void SeasonStatusScreen::Enter(sScreenData& data)
{
    auto& d = static_cast<sSeasonScreenData&>(data);
    struct sRow
    {
        int32_t mText;
        int32_t mCode;
    };
    // The championship mode has no workshop, credits or look of its own.
    const std::array<sRow, 6> rows = {{{TextId::kDamagedFileKeep, StatusResult::kSchedule},
                                       {TextId::kWorkshop, StatusResult::kWorkshop},
                                       {TextId::kDistributeCreditsItem, StatusResult::kCredits},
                                       {TextId::kEditRiderItem, StatusResult::kRiderLook},
                                       {TextId::kScheduleResults, StatusResult::kResults},
                                       {TextId::kRestartSeason, StatusResult::kRestart}}};
    const bool career = d.mKind != eSeasonKind::Championship;
    mCount = 0;
    for (const sRow& row : rows)
    {
        const bool careerOnly = row.mCode == StatusResult::kWorkshop || row.mCode == StatusResult::kCredits ||
                                row.mCode == StatusResult::kRiderLook;
        if (careerOnly && !career)
            continue;
        mItems[size_t(mCount)] = MenuItem::FromTextId(row.mText, MenuItemFlags::kTextId);
        mCodes[size_t(mCount++)] = row.mCode;
    }
    d.mItems = MenuItems(mItems.data(), size_t(mCount));
    d.mTitle = Text(TextId::kSeasonStatusTitle);
    d.mExtraLegend = Text(TextId::kRaceOptionsLegend);
    d.mSelection = std::clamp(d.mSelection, 0, mCount - 1);
    MenuScreen::Enter(data);
    WorldMap().Load();
    int32_t region = 0;
    MenuPoint mark;
    RoundOnMap(d, region, mark);
    mMap.Enter(WorldMap(), region, mark);
}

void SeasonStatusScreen::RoundOnMap(const sSeasonScreenData& d, int32_t& region, MenuPoint& mark) const
{
    region = WorldMap().RegionOfCountry(nullptr);
    mark = {};
    const ChampionshipState* state = SeasonScreenRecord(d);
    if (!state)
        return;
    const int trackId = RoundTrackId(SeasonGameType(d.mKind), ShownRound(*state, d.mKind));
    if (const TrackData* track = trackId == kNoTrack ? nullptr : GetTrackData(trackId))
        region = WorldMap().RegionOfCountry(CountryCode(int(track->mCountry)));
    mark = WorldMap().TrackCentre(trackId);
}

void SeasonStatusScreen::Update(sScreenData& data)
{
    SeasonMenu::Update(data);
    int32_t region = 0;
    MenuPoint mark;
    RoundOnMap(static_cast<sSeasonScreenData&>(data), region, mark);
    // Twice a frame, as the menus' scroll moves.
    mMap.Step(WorldMap(), region, mark);
    mMap.Step(WorldMap(), region, mark);
}

int32_t SeasonStatusScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    auto& d = static_cast<sSeasonScreenData&>(data);
    const int32_t result = MenuScreen::HandleInput(data, buttons);
    if (result < 0 || result >= mCount)
        return result;
    const ChampionshipState* state = SeasonScreenRecord(d);
    // A finished season's first item asks for the next season.
    if (result == 0 && state && state->mFinished)
        return StatusResult::kRestart;
    return mCodes[size_t(result)];
}

void SeasonStatusScreen::DrawPanels(const sSeasonScreenData& d, const ChampionshipState& state, float left, float right)
{
    int32_t region = 0;
    MenuPoint mark;
    RoundOnMap(d, region, mark);
    mMap.Draw(WorldMap(), region, SeasonGameType(d.mKind) == GameType::Extreme);
    char round[64], event[128], type[64], level[96], position1[96], points[96];
    StrFormat(round, sizeof round, "%s %d", Text(TextId::kStatusRoundLabel), ShownRound(state, d.mKind) + 1);
    const TrackData* track = RoundTrack(state, d.mKind);
    StrFormat(event, sizeof event, "%s", track && track->mKvName.Text() ? track->mKvName.Text() : "");
    StrFormat(type, sizeof type, "%s", ClassName(d.mKind));
    StrFormat(level, sizeof level, "%s: %s", Text(TextId::kDifficultyLabel), LevelName(state.mDifficulty));
    PositionAndPoints(state, d.mProfileSlot, position1, sizeof position1, points, sizeof points);
    const char* first[] = {round, event, type};
    const float y = DrawInfoBox(left, right, gLayout.mPanelTop.Value(), first, 3, gLayout.mLineHeight.Value(), 1) +
                    gLayout.mBoxGap.Value();
    const char* second[] = {level, position1, points};
    DrawInfoBox(left, right, y, second, 3, gLayout.mLineHeight.Value(), 1);
}

// ---- The schedule ----

class SeasonScheduleScreen : public SeasonMenu
{
public:
    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void DrawPanels(const sSeasonScreenData& data, const ChampionshipState& state, float left, float right) override;
    void BuildActionList(sSeasonScreenData& data);

private:
    void DrawFlag(const TrackData* track, float x, float top, float line);

    std::array<MenuItem, ScheduleItem::kCount> mItems;
    std::unique_ptr<Texture> mFlag; ///< The flag of mFlagCountry, read when the shown round's country changes
    int mFlagCountry = -1;
};
tRegisteredScreen<SeasonScheduleScreen> gSchedule{ScreenContext::kFrontEnd};

void SeasonScheduleScreen::BuildActionList(sSeasonScreenData& d)
{
    const ChampionshipState* state = SeasonScreenRecord(d);
    if (!state)
        return;
    const sScheduleChoices choices = ScheduleChoices(*state, d.mKind);
    constexpr int32_t kTexts[ScheduleItem::kCount] = {
        TextId::kScheduleChallenges, TextId::kSchedulePractice, TextId::kScheduleQualifying, TextId::kScheduleRace,
        TextId::kScheduleSkipRace,   TextId::kBikeSetup,        TextId::kScheduleResults};
    size_t count = 0;
    for (int32_t i = 0; i < ScheduleItem::kCount; ++i)
    {
        if (choices.mReplay && i != ScheduleItem::kChallenges && i != ScheduleItem::kResults)
            continue;
        const uint32_t flags = choices.mSelectable[i] ? 0u : MenuItemFlags::kDisabled;
        if (i == ScheduleItem::kChallenges && !choices.mChallengesShown)
            mItems[count++] = MenuItem::FromText("", MenuItemFlags::kText | flags, i);
        else
            mItems[count++] = MenuItem::FromTextId(kTexts[i], MenuItemFlags::kTextId | flags, i);
    }
    d.mItems = MenuItems(mItems.data(), count);
}

void SeasonScheduleScreen::Enter(sScreenData& data)
{
    auto& d = static_cast<sSeasonScreenData&>(data);
    BuildActionList(d);
    d.mTitle = Text(TextId::kRaceWeekendTitle);
    d.mExtraLegend = Text(TextId::kRaceOptionsLegend);
    if (const ChampionshipState* state = SeasonScreenRecord(d); state && d.mSelection < 0)
        d.mSelection = state->mCompletedRounds == state->mCurrentRound ? int32_t(CurrentStage(*state)) : 0;
    d.mSelection = std::clamp(d.mSelection, 0, std::max(int32_t(d.mItems.size()) - 1, 0));
    // The selection starts on an item that can be chosen.
    for (size_t i = 0; i < d.mItems.size() && d.mItems[size_t(d.mSelection)].IsDisabled(); ++i)
        d.mSelection = (d.mSelection + 1) % int32_t(d.mItems.size());
    d.mScroll = float(d.mSelection);
    MenuScreen::Enter(data);
}

int32_t SeasonScheduleScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    auto& d = static_cast<sSeasonScreenData&>(data);
    const int32_t result = MenuScreen::HandleInput(data, buttons);
    if (result == ScreenResult::kExtra)
        return kScheduleOptions;
    if (result < 0 || result >= int32_t(d.mItems.size()))
        return result;
    return d.mItems[size_t(result)].mId;
}

void SeasonScheduleScreen::DrawPanels(const sSeasonScreenData& d, const ChampionshipState& state, float left,
                                      float right)
{
    const float top = gLayout.mPanelTop.Value();
    const int round = ShownRound(state, d.mKind);
    const int trackId = RoundTrackId(SeasonGameType(d.mKind), round);
    const float trackBottom = top + gLayout.mTrackHeight.Value();
    cMenuBackgroundPopup trackPanel;
    trackPanel.SetRect({left, top}, {right, trackBottom});
    trackPanel.Draw();
    if (trackId != kNoTrack)
        DrawTrackMapInBox(trackId, false, {left + 0.02f, top + 0.015f}, {right - 0.02f, trackBottom - 0.015f});

    const TrackData* track = RoundTrack(state, d.mKind);
    char roundLine[64], location[128], length[64], turns[64], type[64], weather[64], level[96], place[96], points[96];
    StrFormat(roundLine, sizeof roundLine, "%s %d", Text(TextId::kScheduleRoundLabel), round + 1);
    StrFormat(location, sizeof location, "%s", track && track->mLocationName.Text() ? track->mLocationName.Text() : "");
    StrFormat(length, sizeof length, "%d%s", track ? track->mLength : 0, Text(TextId::kMetreUnit));
    StrFormat(turns, sizeof turns, "%(%d)s", track ? track->mNumTurns : 0, Text(TextId::kTurnsCount));
    StrFormat(type, sizeof type, "%s", ClassName(d.mKind));
    StrFormat(weather, sizeof weather, "%s",
              Text(RoundIsRainy(state, round) ? TextId::kWeatherRainy : TextId::kWeatherSunny));
    StrFormat(level, sizeof level, "%s: %s", Text(TextId::kDifficultyLabel), LevelName(state.mDifficulty));
    PositionAndPoints(state, d.mProfileSlot, place, sizeof place, points, sizeof points);
    const char* lines[] = {roundLine, location, length, turns, weather, type, level, place, points, ""};
    const float boxTop = trackBottom + gLayout.mBoxGap.Value();
    const float line = gLayout.mInfoSpacing.Value();
    DrawInfoBox(left, right, boxTop, lines, int(std::size(lines)), line, 2);
    DrawFlag(track, left + 0.015f + MeasureTextWidth(TextStyle::Init(SmallFont(), ColourWhite), location) + 0.01f,
             boxTop + kInfoBoxPad + line, line);
    // The weather's picture in the box's free last place, beside the weather's word.
    if (const Texture* icon = UITexture(RoundIsRainy(state, round) ? eUITexture::WeatherRain : eUITexture::WeatherSun))
    {
        const float x = left + 0.015f + (right - left - 0.03f) * 0.5f;
        const float y = boxTop + kInfoBoxPad + line * 4.0f;
        const float size = line * 1.2f;
        DrawSprite({x, y - line * 0.1f}, {x + size, y + size - line * 0.1f}, icon, ColourWhite);
    }
}

/// The flag of the track's country after the location's name on its line.
void SeasonScheduleScreen::DrawFlag(const TrackData* track, float x, float top, float line)
{
    const int country = track ? int(track->mCountry) : -1;
    if (country != mFlagCountry)
    {
        mFlag = LoadCountryFlag(country);
        mFlagCountry = country;
    }
    if (!mFlag)
        return;
    // The picture is square with the flag across its middle: a square a little taller than the line.
    const float size = line * 1.4f;
    const float y = top + (line - size) * 0.5f;
    DrawSprite({x, y}, {x + size, y + size}, mFlag.get(), ColourWhite);
}

// ---- The results ----

class SeasonResultsScreen : public BaseScreen
{
public:
    SeasonResultsScreen() : BaseScreen(ScreenLayer::kMenu, 0x3) {}
    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sSeasonScreenData>(given);
    }
    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    static constexpr int kRowsShown = 13;
    int RowCount(const sSeasonScreenData& d) const;

    int32_t mRound = 0;
    int32_t mFirstRow = 0;
};
tRegisteredScreen<SeasonResultsScreen> gResults{ScreenContext::kFrontEnd};

/// The rows of a table in the order shown: the standings by points, the others by time (no time last).
int SortedRows(const StandingsEntry (&table)[kStandingsEntries], bool standings, int limit,
               std::array<StandingsEntry, kStandingsEntries>& rows)
{
    int count = 0;
    for (const StandingsEntry& e : table)
        if (e.mKind != eStandingsKind::Empty && count < limit)
            rows[size_t(count++)] = e;
    std::stable_sort(rows.begin(), rows.begin() + count, [standings](const StandingsEntry& a, const StandingsEntry& b) {
        if (standings)
            return a.mPoints > b.mPoints;
        const bool aTime = a.mPoints >= 0.0f;
        const bool bTime = b.mPoints >= 0.0f;
        if (aTime != bTime)
            return aTime;
        if (a.mLapped != b.mLapped)
            return std::max<int>(a.mLapped, 0) < std::max<int>(b.mLapped, 0);
        return a.mPoints < b.mPoints;
    });
    return count;
}

int RowLimit(eSeasonKind kind)
{
    return kind == eSeasonKind::CareerEx ? 17 : 20;
}

const char* EntryName(const StandingsEntry& entry)
{
    if (entry.mKind == eStandingsKind::BuiltIn)
    {
        const BuiltInRiderData* rider = GetBuiltInRiderData(entry.mCompetitor);
        return rider && rider->mName.Text() ? rider->mName.Text() : "";
    }
    if (entry.mCompetitor >= 0 && entry.mCompetitor < kMaxLocalPlayers)
        return GetProfileSlot(entry.mCompetitor).mProfile.mName;
    return "";
}

int SeasonResultsScreen::RowCount(const sSeasonScreenData& d) const
{
    const ChampionshipState* state = SeasonScreenRecord(d);
    const auto* table = state ? ResultsTableOf(*state, mRound, d.mTable) : nullptr;
    if (!table)
        return 0;
    std::array<StandingsEntry, kStandingsEntries> rows{};
    return SortedRows(*table, d.mTable == 2, RowLimit(d.mKind), rows);
}

void SeasonResultsScreen::Enter(sScreenData& data)
{
    BaseScreen::Enter(data);
    auto& d = static_cast<sSeasonScreenData&>(data);
    const ChampionshipState* state = SeasonScreenRecord(d);
    mRound = state ? ShownRound(*state, d.mKind) : 0;
    // A finished season opens on its last round.
    if (state && state->mFinished)
        mRound = RoundCountOf(d.mKind) - 1;
    mFirstRow = 0;
    d.mTable = std::clamp(d.mTable, 0, 2);
}

void SeasonResultsScreen::Update(sScreenData&) {}

int32_t SeasonResultsScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    auto& d = static_cast<sSeasonScreenData&>(data);
    const ChampionshipState* state = SeasonScreenRecord(d);
    const int rounds = RoundCountOf(d.mKind);
    if ((buttons & MenuButton::kLeft) && mRound > 0)
    {
        --mRound;
        mFirstRow = 0;
    }
    if ((buttons & MenuButton::kRight) && mRound < rounds - 1)
    {
        ++mRound;
        mFirstRow = 0;
    }
    const int rows = RowCount(d);
    if (rows > kRowsShown)
    {
        if (buttons & MenuButton::kUp)
            mFirstRow = std::max(mFirstRow - 1, 0);
        if (buttons & MenuButton::kDown)
            mFirstRow = std::min(mFirstRow + 1, rows - kRowsShown);
    }
    if (buttons & MenuButton::kExtra)
    {
        d.mTable = (d.mTable + 1) % 3;
        mFirstRow = 0;
    }
    const bool finished = state && state->mFinished;
    if (finished)
        return (buttons & (MenuButton::kAccept | MenuButton::kStart)) ? 1 : ScreenResult::kNothing;
    return (buttons & MenuButton::kBack) ? 0 : ScreenResult::kNothing;
}

void SeasonResultsScreen::Draw(sScreenData& data, float position, bool)
{
    auto& d = static_cast<sSeasonScreenData&>(data);
    const ChampionshipState* state = SeasonScreenRecord(d);
    if (!state)
        return;
    constexpr int32_t kTitles[3] = {TextId::kQualifyingTitle, TextId::kRaceResultTitle, TextId::kStandingsTitle};
    DrawScreenTitle(this, Text(kTitles[std::clamp(d.mTable, 0, 2)]), position);
    const auto* table = ResultsTableOf(*state, mRound, d.mTable);
    ButtonBar::Begin(0.0f);
    if (state->mFinished)
        ButtonBar::Add(Text(TextId::kContinue), ButtonGlyph::kAccept, 1.0f);
    else
        ButtonBar::Add(Text(TextId::kBack), ButtonGlyph::kBack, 1.0f);
    ButtonBar::Add(Text(TextId::kRoundLegend), ButtonGlyph::kLeftRight, 1.0f);
    ButtonBar::Add(Text(TextId::kChangeTableLegend), ButtonGlyph::kExtra, 1.0f);
    if (table)
        ButtonBar::Add(Text(TextId::kScrollTableLegend), ButtonGlyph::kUpDown, 1.0f);
    ButtonBar::Draw();

    const bool wide = IsWideAspect();
    const float left = SafeAreaLeft(wide) + 0.05f;
    const float right = SafeAreaRight(wide) - 0.05f;
    const float rowHeight = gLayout.mResultsRow.Value();
    const TextStyle style = TextStyle::Init(SmallFont(), ColourWhite);
    // The round line: "< Round 3: location >".
    const float listTop = gLayout.mResultsTop.Value() - 0.07f;
    const int trackId = RoundTrackId(SeasonGameType(d.mKind), mRound);
    const TrackData* track = trackId == kNoTrack ? nullptr : GetTrackData(trackId);
    char roundLine[160];
    StrFormat(roundLine, sizeof roundLine, "< %s %d: %s >", Text(TextId::kRoundLegend), mRound + 1,
              track && track->mLocationName.Text() ? track->mLocationName.Text() : "");
    DrawTextInBox({left, listTop}, {right, listTop + 0.05f}, style, roundLine, TextFlags::kMiddleCentre);

    const float top = gLayout.mResultsTop.Value();
    const float bottom = top + rowHeight * float(kRowsShown) + 0.03f;
    cMenuBackgroundPopup panel;
    panel.SetRect({left, top}, {right, bottom});
    panel.Draw();
    if (!table)
    {
        DrawTextInBox({left + 0.03f, top + 0.015f}, {right - 0.03f, bottom - 0.015f}, style,
                      Text(TextId::kNoRoundResults), TextFlags::kMiddleCentre | TextFlags::kWrap);
        return;
    }
    std::array<StandingsEntry, kStandingsEntries> rows{};
    const int count = SortedRows(*table, d.mTable == 2, RowLimit(d.mKind), rows);
    const float width = right - left;
    for (int k = 0; k < kRowsShown && mFirstRow + k < count; ++k)
    {
        const StandingsEntry& e = rows[size_t(mFirstRow + k)];
        const float y = top + 0.015f + rowHeight * float(k);
        const bool player = e.mKind == eStandingsKind::Profile && e.mCompetitor == d.mProfileSlot;
        const TextStyle rowStyle = TextStyle::Init(SmallFont(), player ? Colour{255, 210, 40, 255} : ColourWhite);
        char place[16], value[48];
        StrFormat(place, sizeof place, "%d", mFirstRow + k + 1);
        if (d.mTable == 2)
            StrFormat(value, sizeof value, "%d", int(e.mPoints));
        else if (e.mLapped > 0)
            StrFormat(value, sizeof value, "%(%d)s", int32_t(e.mLapped), Text(TextId::kLapsBehind));
        else if (e.mPoints >= 0.0f)
            FormatRaceTime(value, sizeof value, int32_t(e.mPoints), 2, 0);
        else
            value[0] = '\0';
        DrawTextInBox({left + 0.02f, y}, {left + width * 0.1f, y + rowHeight}, rowStyle, place,
                      TextFlags::kMiddleRight);
        DrawTextInBox({left + width * 0.14f, y}, {left + width * 0.7f, y + rowHeight}, rowStyle, EntryName(e),
                      TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
        DrawTextInBox({left + width * 0.7f, y}, {right - 0.03f, y + rowHeight}, rowStyle, value,
                      TextFlags::kMiddleRight);
    }
}

// ---- The completion popup ----

class SeasonCompletedScreen : public BaseScreen
{
public:
    SeasonCompletedScreen() : BaseScreen(ScreenLayer::kMenu, 0x3) {}
    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override
    {
        return CopyDataAs<sSeasonScreenData>(given);
    }
    int32_t HandleInput(sScreenData&, uint32_t buttons) override
    {
        return (buttons & (MenuButton::kAccept | MenuButton::kStart)) ? 0 : ScreenResult::kNothing;
    }
    void Draw(sScreenData& data, float position, bool focused) override;
};
tRegisteredScreen<SeasonCompletedScreen> gCompleted{ScreenContext::kFrontEnd};

void SeasonCompletedScreen::Draw(sScreenData& data, float position, bool)
{
    auto& d = static_cast<sSeasonScreenData&>(data);
    const ChampionshipState* state = SeasonScreenRecord(d);
    if (!state)
        return;
    DrawScreenTitle(this, Text(TextId::kSeasonCompleteTitle), position);
    char corner[128];
    StrFormat(corner, sizeof corner, "%s, %s %d", ClassName(d.mKind), Text(TextId::kSeasonLabel), state->mSeason + 1);
    DrawTitleCornerText(this, corner, position);
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(Text(TextId::kContinue), ButtonGlyph::kAccept, 1.0f);
    ButtonBar::Draw();

    const int place = FinalPlace(*state, d.mProfileSlot);
    const int last = std::clamp(int(state->mCompletedRounds) - 1, 0, kChampionshipRounds - 1);
    const int points = StandingsPoints(*state, last, eStandingsKind::Profile, d.mProfileSlot);
    char ordinal[16];
    if (place >= 0)
        StrFormat(ordinal, sizeof ordinal, "%d", place + 1);
    else
        StrFormat(ordinal, sizeof ordinal, "%s", Text(TextId::kNoPosition));
    char message[256];
    StrFormat(message, sizeof message, "%(%s%d)s", ordinal, points, Text(TextId::kChampionshipSeasonDone));

    const bool wide = IsWideAspect();
    const float midX = (SafeAreaLeft(wide) + SafeAreaRight(wide)) * 0.5f;
    const float width = gLayout.mCompletedWidth.Value();
    const float top = 0.25f;
    const float bottom = 0.48f;
    cMenuBackgroundPopup panel;
    panel.SetRect({midX - width * 0.5f, top}, {midX + width * 0.5f, bottom});
    panel.Draw();
    const TextStyle style = TextStyle::Init(SmallFont() * 1.2f, ColourWhite);
    DrawTextInBox({midX - width * 0.5f + 0.03f, top + 0.02f}, {midX + width * 0.5f - 0.03f, bottom - 0.07f}, style,
                  message, TextFlags::kMiddleCentre | TextFlags::kWrap);
    const TextStyle small = TextStyle::Init(SmallFont(), ColourWhite);
    DrawTextInBox({midX - width * 0.5f + 0.03f, bottom - 0.07f}, {midX + width * 0.5f - 0.03f, bottom - 0.02f}, small,
                  Text(TextId::kNewSeasonAwaits), TextFlags::kMiddleCentre | TextFlags::kShrinkToFit);
}

// ---- The credits film ----

class SeasonCreditsFilm : public BaseScreen
{
public:
    SeasonCreditsFilm() : BaseScreen(ScreenLayer::kMenu, 0x3) {}
    void Enter(sScreenData& data) override
    {
        BaseScreen::Enter(data);
        mSkip = gFinalPlace > 2;
        if (!mSkip)
            VideoOpen("video|credits.vid", 0);
        // A film that cannot be played ends at once.
        mSkip = mSkip || !VideoIsOpen();
        DebugPrintf("Season: the credits film %s after place %d\n", mSkip ? "is not shown" : "plays", gFinalPlace + 1);
    }
    void Update(sScreenData&) override { VideoUpdate(); }
    int32_t HandleInput(sScreenData&, uint32_t buttons) override
    {
        if (mSkip || VideoTimeLeft() <= 0.0f || (buttons & (MenuButton::kAccept | MenuButton::kStart)))
        {
            VideoClose();
            return 0;
        }
        return ScreenResult::kNothing;
    }
    void Draw(sScreenData&, float, bool) override
    {
        if (!mSkip)
            VideoDrawFullScreen(0);
    }

    static inline int gFinalPlace = -1;

private:
    bool mSkip = true;
};
tRegisteredScreen<SeasonCreditsFilm> gFilm{ScreenContext::kFrontEnd};

} // namespace

ChampionshipState* SeasonScreenRecord(const sSeasonScreenData& data)
{
    if (data.mProfileSlot < 0 || data.mProfileSlot >= kMaxLocalPlayers ||
        GetProfileSlot(data.mProfileSlot).mState == eSlotState::Empty)
        return nullptr;
    return &SeasonRecordOf(GetProfileSlot(data.mProfileSlot).mProfile, data.mKind);
}

sScheduleChoices ScheduleChoices(const ChampionshipState& state, eSeasonKind kind)
{
    sScheduleChoices c;
    const int stage = int(CurrentStage(state));
    c.mReplay = state.mCompletedRounds != state.mCurrentRound;
    if (!c.mReplay)
    {
        c.mSelectable[ScheduleItem::kPractice] = stage < 3;
        c.mSelectable[ScheduleItem::kQualifying] = stage < 3;
        c.mSelectable[ScheduleItem::kRace] = stage < 4;
        c.mSelectable[ScheduleItem::kSkip] = stage >= 3;
        c.mSelectable[ScheduleItem::kSetup] = true;
    }
    c.mSelectable[ScheduleItem::kResults] = true;
    // The championship mode and the street season have no challenges; a career round on a circuit lists
    // the circuit's.
    const int round = std::clamp(int(state.mCurrentRound), 0, kChampionshipRounds - 1);
    const int track = RoundTrackId(GameType::Kv, round);
    c.mChallengesShown = kind == eSeasonKind::CareerKv && !c.mReplay && track >= 0 && track < kChallengeCircuitRows;
    c.mSelectable[ScheduleItem::kChallenges] = c.mChallengesShown;
    return c;
}

const StandingsEntry (*ResultsTableOf(const ChampionshipState& state, int round, int table))[kStandingsEntries]
{
    if (round < 0 || round >= kChampionshipRounds)
        return nullptr;
    const int done = state.mCompletedRounds;
    const sRoundTables& tables = state.mRounds[round];
    if (round < done)
        return table == 0 ? &tables.mQualifying : table == 1 ? &tables.mRace : &tables.mStandings;
    if (round == done && table == 0 && int(CurrentStage(state)) > 2)
        return &tables.mQualifying;
    return nullptr;
}

const Screen* SeasonStatusScreenObject()
{
    return gStatus.Get();
}

const Screen* SeasonScheduleScreenObject()
{
    return gSchedule.Get();
}

void ShowSeasonStatus(ScreenCallback callback, const sSeasonScreenData& data)
{
    ShowScreen(gStatus.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}

void ShowSeasonSchedule(ScreenCallback callback, const sSeasonScreenData& data)
{
    ShowScreen(gSchedule.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}

void RefreshSeasonSchedule()
{
    SeasonScheduleScreen* screen = gSchedule.Get();
    if (!screen)
        return;
    if (sScreenData* data = FindScreenEntry(screen, nullptr, false))
        if (auto* d = dynamic_cast<sSeasonScreenData*>(data))
        {
            screen->BuildActionList(*d);
            // The selection follows the round to what it expects next.
            const ChampionshipState* state = SeasonScreenRecord(*d);
            const int32_t stage = state ? int32_t(CurrentStage(*state)) : 0;
            for (size_t i = 0; i < d->mItems.size(); ++i)
                if (d->mItems[i].mId == stage && !d->mItems[i].IsDisabled())
                    d->mSelection = int32_t(i);
        }
}

void ShowSeasonResults(ScreenCallback callback, const sSeasonScreenData& data)
{
    ShowScreen(gResults.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}

void ShowSeasonCompleted(ScreenCallback callback, const sSeasonScreenData& data)
{
    ShowScreen(gCompleted.Get(), callback, data, -1, ScreenLayer::kOwn, true, false);
}

void ShowSeasonCreditsFilm(ScreenCallback callback, int finalPlace)
{
    SeasonCreditsFilm::gFinalPlace = finalPlace;
    ShowScreen(gFilm.Get(), callback, sScreenData{}, -1, ScreenLayer::kOwn, true, false);
}
