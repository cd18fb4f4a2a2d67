#include "screens/race_end/champ_standings_screen.h"

#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/race_end/race_results_layout.h"
#include "screens/race_end/result_strips.h"

#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "game/race/race_state.h"
#include "game/season/running_season.h"
#include "gen/text_ids.h"
#include "overlays/overlay.h"
#include "scripting/records/records.h"

#include "core/format.h"
#include "core/language_table.h"

#include <algorithm>
#include <cmath>

namespace
{

tRegisteredScreen<ChampStandingScreen> gChampStandings{ScreenContext::kRace};

constexpr float kRowTextSize = 17.0f;
constexpr float kLegendWidth = 0.25f;
constexpr float kArrowNudge = 0.016f;
constexpr float kSubtitleHeight = 0.1f;
constexpr int kCircuitPlaces = 19;
constexpr int kStreetPlaces = 16;

sChampStandingsLayout gLayout;

const TrackData* RaceTrack()
{
    const cRace* race = CurrentRace();
    return race ? GetTrackData(race->mTrackId) : nullptr;
}

bool OnCircuit()
{
    const TrackData* track = RaceTrack();
    return !track || track->mTrackType == GameType::Kv;
}

// The name a competitor races under: a built-in rider's own, the player's the one on his bike.
const char* CompetitorName(const StandingsEntry& entry)
{
    if (entry.mKind == eStandingsKind::BuiltIn)
    {
        const BuiltInRiderData* rider = GetBuiltInRiderData(entry.mCompetitor);
        return rider && rider->mName.Text() ? rider->mName.Text() : "";
    }
    const sRunningSeason& running = RunningSeason();
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
        if (running.mBlocks[slot].mKind == entry.mKind && running.mBlocks[slot].mCompetitor == entry.mCompetitor)
            return CompetitorBlock(slot).mFullName.Text();
    if (entry.mCompetitor >= 0 && entry.mCompetitor < kMaxLocalPlayers)
        return GetProfileSlot(entry.mCompetitor).mProfile.mName;
    return "";
}

bool IsPlayerRow(const StandingsEntry& entry)
{
    return entry.mKind == eStandingsKind::Profile && entry.mCompetitor == RunningSeason().mProfileSlot;
}

} // namespace

sChampStandingsLayout::sChampStandingsLayout()
    : mScrollTarget("overlays/screens/champ_standings/scroll/target", &mScroll.mTarget, 0, kResultsScrollMax),
      mScrollCurrent("overlays/screens/champ_standings/scroll/current", &mScroll.mCurrent, 0.0f,
                     float(kResultsScrollMax))
{
}

sChampStandingsLayout& ChampStandingsLayout()
{
    return gLayout;
}

int StandingsRowCount(const StandingsEntry (&table)[kStandingsEntries], bool circuit)
{
    const int listed = int(std::count_if(std::begin(table), std::end(table),
                                         [](const StandingsEntry& e) { return e.mKind != eStandingsKind::Empty; }));
    // The player's own entry comes on top of the field's places.
    return std::min(listed, (circuit ? kCircuitPlaces : kStreetPlaces) + 1);
}

ChampStandingScreen* ChampStandings()
{
    return gChampStandings.Get();
}

void ShowChampStandings(ScreenCallback callback)
{
    if (ChampStandingScreen* screen = ChampStandings())
        ShowScreen(screen, callback, sScreenData{}, -1, ScreenLayer::kOwn, true, false);
}

ChampStandingScreen::ChampStandingScreen()
    : BaseScreen(ScreenLayer::kMenu, ScreenFlags::kDimsRace), mTextures(std::make_unique<cTextureRequestList>())
{
    RequestResultStrips(*mTextures, mStrips);
}

ChampStandingScreen::~ChampStandingScreen()
{
    mTextures->Release();
}

void ChampStandingScreen::Enter(sScreenData&)
{
    mRowCount = 0;
    mHasTable = false;
    const ChampionshipState* record = RunningSeasonRecord();
    if (record)
    {
        const int round = std::clamp(int(record->mCurrentRound), 0, kChampionshipRounds - 1);
        const StandingsEntry(&table)[kStandingsEntries] = record->mRounds[round].mStandings;
        // The table is kept in points order with the player first among equals.
        std::copy(std::begin(table), std::end(table), mSorted);
        std::stable_sort(std::begin(mSorted), std::end(mSorted), [](const StandingsEntry& a, const StandingsEntry& b) {
            const bool aListed = a.mKind != eStandingsKind::Empty, bListed = b.mKind != eStandingsKind::Empty;
            if (aListed != bListed)
                return aListed;
            return int(a.mPoints) > int(b.mPoints);
        });
        mRowCount = StandingsRowCount(table, OnCircuit());
        for (int i = 0; i < kStandingsEntries; ++i)
            mPrevious[i] = 0;
        if (round > 0)
        {
            const StandingsEntry(&before)[kStandingsEntries] = record->mRounds[round - 1].mStandings;
            for (int i = 0; i < mRowCount; ++i)
                for (const StandingsEntry& e : before)
                    if (e.mKind == mSorted[i].mKind && e.mCompetitor == mSorted[i].mCompetitor)
                        mPrevious[i] = int(e.mPoints);
        }
        mHasTable = true;
    }
    gLayout.mScroll = sResultsScroll{};
}

void ChampStandingScreen::Update(sScreenData&)
{
    StepResultsScroll(gLayout.mScroll, gLayout.mScrollSpeed.Value(), gLayout.mYSpacing.Value());
}

int32_t ChampStandingScreen::HandleInput(sScreenData&, uint32_t buttons)
{
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
        return 0;
    ScrollResults(gLayout.mScroll, (buttons & MenuButton::kUp) != 0, (buttons & MenuButton::kDown) != 0, mRowCount);
    return ScreenResult::kNothing;
}

void ChampStandingScreen::Draw(sScreenData&, float position, bool focused)
{
    DrawScreenTitle(this, LanguageTable::GetString(TextId::kChampionshipStandings), position);
    const sRaceResultsLayout& results = RaceResultsLayout();
    const TrackData* track = RaceTrack();
    char subtitle[96];
    StrFormat(subtitle, "%s", track && track->mLocationName.Text() ? track->mLocationName.Text() : "");
    const float sy = results.mSubtitleY.Value();
    DrawTextInBox({0.0f, sy}, {results.mSubtitleX.Value(), sy + kSubtitleHeight},
                  TextStyle::Init(results.mSubtitleSize.Value(), ColourBlack), subtitle, TextFlags::kTopRight);
    if (focused)
    {
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(LanguageTable::GetString(TextId::kScrollLegend), ButtonGlyph::kUpDown, kLegendWidth);
        ButtonBar::Add(LanguageTable::GetString(TextId::kContinue), ButtonGlyph::kAccept, kLegendWidth);
        ButtonBar::Draw();
    }
    const float left = SafeAreaLeft(false);
    const float yStart = gLayout.mYStart.Value();
    const float yEnd = gLayout.mYEnd.Value();
    const sResultsScroll& scroll = gLayout.mScroll;
    const cRace* race = CurrentRace();
    const int bikes = race ? race->mBikes.Count() : mRowCount;
    if (scroll.mTarget > 0)
        DrawScrollArrow({left + gLayout.mArrowX.Value(), yStart + gLayout.mArrowYOff.Value() - kArrowNudge},
                        ArrowDirection::kUp, 0.0f);
    if (scroll.mTarget + kResultsVisibleRows < bikes)
        DrawScrollArrow({left + gLayout.mArrowX.Value(), yEnd - gLayout.mArrowYOff.Value() + kArrowNudge},
                        ArrowDirection::kDown, 0.0f);
    if (!mHasTable)
        return;
    for (int i = 0; i < mRowCount; ++i)
        DrawRow(i, (float(i) - scroll.mCurrent) * gLayout.mYSpacing.Value() + yStart + gLayout.mYTopGap.Value(), left);
}

void ChampStandingScreen::DrawRow(int place, float y, float left) const
{
    const MenuPoint bandTl{0.0f, gLayout.mYStart.Value()};
    const MenuPoint bandBr{1.0f, gLayout.mYEnd.Value()};
    const StandingsEntry& entry = mSorted[place];
    const float boxH = gLayout.mBoxH.Value();
    const float lineX = left + gLayout.mNameX.Value() + gLayout.mXOff.Value();
    const float lineEnd = lineX + gLayout.mNameW.Value() - boxH * 0.5f;
    DrawNameLine(mStrips.mNameLine, lineX, lineEnd, y, boxH, bandTl, bandBr);

    const sStripSet& strips = IsPlayerRow(entry) ? mStrips.mGrey : mStrips.mDarkGrey;
    char text[32];
    const float boxX = left + gLayout.mBoxX.Value();
    const float boxRight = boxX + gLayout.mBoxW.Value();
    DrawStrip(strips, boxX, boxRight, y, boxH, bandTl, bandBr);
    StrFormat(text, "%d", place + 1);
    DrawTextInBoxClipped({boxX, y}, {boxRight, y + boxH}, TextStyle::InitWhite(kRowTextSize), text, bandTl, bandBr,
                         TextFlags::kMiddleCentre);

    const char* name = CompetitorName(entry);
    TextStyle nameStyle = TextStyle::Init(kRowTextSize, ColourBlack);
    const float nameX = left + gLayout.mNameX.Value();
    nameStyle.FitWidth(name, gLayout.mNameW.Value() + gLayout.mXOff.Value(), false);
    DrawTextInBoxClipped({nameX, y}, {lineEnd, y + boxH}, nameStyle, name, bandTl, bandBr, TextFlags::kMiddleLeft);

    const int points = int(entry.mPoints);
    const float pointsH = gLayout.mPointsH.Value();
    const float pointsW = gLayout.mPointsW.Value();
    const float px = left + gLayout.mPointsX.Value();
    DrawStrip(strips, px, px + pointsW, y, pointsH, bandTl, bandBr);
    StrFormat(text, "%d", points);
    DrawTextInBoxClipped({px, y}, {px + pointsW, y + pointsH}, TextStyle::InitWhite(kRowTextSize), text, bandTl, bandBr,
                         TextFlags::kMiddleCentre);
    const float nx = left + gLayout.mNewPointsX.Value();
    DrawStrip(strips, nx, nx + pointsW, y, pointsH, bandTl, bandBr);
    if (points != mPrevious[place])
    {
        StrFormat(text, "+%d", points - mPrevious[place]);
        DrawTextInBoxClipped({nx, y}, {nx + pointsW, y + pointsH}, TextStyle::InitWhite(kRowTextSize), text, bandTl,
                             bandBr, TextFlags::kMiddleCentre);
    }
}
