#include "screens/race_end/race_results_screen.h"

#include "screens/framework/alert_screen.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/race_end/held_buttons.h"
#include "screens/race_end/race_results_layout.h"
#include "screens/race_end/race_screen_set.h"
#include "screens/race_end/result_strips.h"

#include "data/game_tables.h"
#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "game/flow/game_flags.h"
#include "game/race/race_scoring.h"
#include "game/race/race_state.h"
#include "gen/text_ids.h"
#include "overlays/overlay.h"
#include "screens/replay/replay_panel.h"
#include "scripting/records/records.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/language_table.h"

#include <cmath>

namespace
{

tRegisteredScreen<RaceResultsScreen> gRaceResults{ScreenContext::kRace};

constexpr uint32_t kMenuEscape = 0x4000;
constexpr uint32_t kIgnoredWhileHeld =
    MenuButton::kUp | MenuButton::kDown | MenuButton::kAccept | MenuButton::kStart | kMenuEscape;
constexpr float kRowTextSize = 17.0f;
constexpr float kHeadingTextSize = 14.0f;
constexpr float kLegendWidth = 0.25f;
constexpr float kArrowNudge = 0.016f;
constexpr float kSubtitleHeight = 0.1f;

const char* LocationName()
{
    const cRace* race = CurrentRace();
    const TrackData* track = race ? GetTrackData(race->mTrackId) : nullptr;
    return track && track->mLocationName.Text() ? track->mLocationName.Text() : "";
}

// The mode's text after the location, or -1 for none.
int32_t SubtitleModeText()
{
    switch (gGameSettings.mScoringMode.Get())
    {
    case eScoringMode::ChampionshipFixedLength: return TextId::kRaceResultsTab;
    case eScoringMode::Championship: return TextId::kQualifyingResults;
    case eScoringMode::Tag: return TagModeTextId(gGameSettings.mTagMode.Get());
    case eScoringMode::Stunt: return TextId::kModeStunt;
    default: return -1;
    }
}

void DrawSubtitle()
{
    const sRaceResultsLayout& layout = RaceResultsLayout();
    char text[kStandingText * 2];
    const int32_t mode = gGameSettings.Mode() == eGameMode::QuickRace ? -1 : SubtitleModeText();
    if (mode >= 0)
        StrFormat(text, "%s - %s", LocationName(), LanguageTable::GetString(mode));
    else
        StrFormat(text, "%s", LocationName());
    const float y = layout.mSubtitleY.Value();
    DrawTextInBox({0.0f, y}, {layout.mSubtitleX.Value(), y + kSubtitleHeight},
                  TextStyle::Init(layout.mSubtitleSize.Value(), ColourBlack), text, TextFlags::kTopRight);
}

void DrawLegend()
{
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kScrollLegend), ButtonGlyph::kUpDown, kLegendWidth);
    if (RaceRestartAllowed())
        ButtonBar::Add(LanguageTable::GetString(TextId::kRestartRaceLower), ButtonGlyph::kExtra, kLegendWidth);
    if (gGameSettings.mStoreReplay.Value())
        ButtonBar::Add(LanguageTable::GetString(TextId::kViewReplay), ButtonGlyph::kView, kLegendWidth);
    ButtonBar::Add(LanguageTable::GetString(TextId::kContinue), ButtonGlyph::kAccept, kLegendWidth);
    ButtonBar::Draw();
}

void OnRestartAnswered(sScreenData&, int32_t result)
{
    if (result == 0)
        RestartRaceFromScreens();
}

} // namespace

RaceResultsScreen* RaceResults()
{
    return gRaceResults.Get();
}

void ShowRaceResults(ScreenCallback callback)
{
    if (RaceResultsScreen* screen = RaceResults())
        ShowScreen(screen, callback, sRaceResultsData{}, -1, ScreenLayer::kOwn, true, false);
}

RaceResultsScreen::RaceResultsScreen()
    : BaseScreen(ScreenLayer::kMenu, ScreenFlags::kDimsRace), mTextures(std::make_unique<cTextureRequestList>())
{
    RequestResultStrips(*mTextures, mStrips);
}

RaceResultsScreen::~RaceResultsScreen()
{
    mTextures->Release();
}

std::unique_ptr<sScreenData> RaceResultsScreen::AdoptData(const sScreenData& given) const
{
    return CopyDataAs<sRaceResultsData>(given);
}

void RaceResultsScreen::RefreshRows()
{
    sRaceStandings standings;
    if (const cRace* race = CurrentRace())
        BuildRaceStandings(race->mBikes, standings);
    BuildResultRows(standings, gGameSettings.mScoringMode.Get(), mRows);
}

void RaceResultsScreen::ReportNewRows()
{
    for (int32_t i = 0; i < mRows.mCount; ++i)
    {
        const sResultRow& row = mRows.mRows[size_t(i)];
        if (!row.mBike)
            continue;
        const int slot = row.mBike->GameData().mSlot;
        if (slot < 0 || slot >= kCompetitorSlots || mReported[slot])
            continue;
        mReported[slot] = true;
        DebugPrintf("Race results: position %d, slot %d, %s, %s\n", row.mPosition + 1, slot, row.mName,
                    row.mKind == eResultRow::Rider ? row.mResult : "not classified");
    }
}

void RaceResultsScreen::Shown(sScreenData&)
{
    // Shown again behind a restart or a quit, the table is only on its way out.
    if (!(GameFlags & kGameFlagLeaving))
        DebugPrintf("Race results shown\n");
}

void RaceResultsScreen::Enter(sScreenData& data)
{
    if (mReportedSession != RaceSessionNumber())
    {
        mReportedSession = RaceSessionNumber();
        for (bool& reported : mReported)
            reported = false;
    }
    RefreshRows();
    RaceResultsLayout().mScroll = InitialResultsScroll(mRows.FirstLocal(), mRows.mCount);
    static_cast<sRaceResultsData&>(data).mIgnoreHeldButtons = true;
}

void RaceResultsScreen::Update(sScreenData&)
{
    RefreshRows();
    ReportNewRows();
    sRaceResultsLayout& layout = RaceResultsLayout();
    StepResultsScroll(layout.mScroll, layout.mScrollSpeed.Value(), layout.mYSpacing.Value());
}

int32_t RaceResultsScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
        return 0;
    sRaceResultsData& block = static_cast<sRaceResultsData&>(data);
    if (block.mIgnoreHeldButtons)
    {
        block.mIgnoreHeldButtons = LocalPlayerHoldsButtons(ButtonsHeldFromRace());
        if (block.mIgnoreHeldButtons)
            buttons &= ~kIgnoredWhileHeld;
    }
    // A season weekend's race counts as ridden: its results stand.
    if ((buttons & MenuButton::kExtra) && RaceRestartAllowed())
    {
        ShowAlert(AlertText(TextId::kRestartRaceQuestion),
                  AlertAnswers{{LanguageTable::GetString(TextId::kYes), LanguageTable::GetString(TextId::kNo)},
                               AlertFlags::kAcceptWithoutAnswers | AlertFlags::kBackCancels},
                  &OnRestartAnswered, -1);
        return ScreenResult::kNothing;
    }
    if ((buttons & MenuButton::kView) && gGameSettings.mStoreReplay.Value())
    {
        // Leaving the replay brings the results back with this showing's callback.
        ShowReplayPanel(eReplayPanelUse::Results, GetShownScreenCallback(this));
        return ScreenResult::kNothing;
    }
    ScrollResults(RaceResultsLayout().mScroll, (buttons & MenuButton::kUp) != 0, (buttons & MenuButton::kDown) != 0,
                  mRows.mCount);
    return ScreenResult::kNothing;
}

void RaceResultsScreen::Draw(sScreenData&, float position, bool)
{
    const sRaceResultsLayout& layout = RaceResultsLayout();
    DrawScreenTitle(this, LanguageTable::GetString(TextId::kRaceResults), position);
    DrawLegend();
    DrawSubtitle();
    // The table always shows the race as it stands: riders still on the track join it as they finish.
    RefreshRows();
    const float left = SafeAreaLeft(false);
    const float right = SafeAreaRight(false);
    const float yStart = layout.mYStart.Value();
    const float yEnd = layout.mYEnd.Value();
    const sResultsScroll& scroll = layout.mScroll;
    if (scroll.mTarget > 0)
        DrawScrollArrow({left + layout.mArrowX.Value(), yStart + layout.mArrowYOffset.Value() - kArrowNudge},
                        ArrowDirection::kUp, 0.0f);
    if (scroll.mTarget + kResultsVisibleRows < mRows.mCount)
        DrawScrollArrow({left + layout.mArrowX.Value(), yEnd - layout.mArrowYOffset.Value() + kArrowNudge},
                        ArrowDirection::kDown, 0.0f);
    for (int32_t k = 0; k < mRows.mCount; ++k)
    {
        const float y = (float(k) - scroll.mCurrent) * layout.mYSpacing.Value() + yStart + layout.mYTopGap.Value();
        DrawRow(mRows.mRows[size_t(k)], y, left, right);
    }
}

void RaceResultsScreen::DrawRow(const sResultRow& row, float y, float left, float right) const
{
    const sRaceResultsLayout& layout = RaceResultsLayout();
    const MenuPoint bandTl{0.0f, layout.mYStart.Value()};
    const MenuPoint bandBr{1.0f, layout.mYEnd.Value()};

    // The name line has no left end: it starts under the position box.
    const float lineHeight = layout.mNameLineH.Value();
    const float lineX = left + layout.mNameX.Value() + layout.mNameLineX.Value();
    const float lineY = y + layout.mNameLineY.Value();
    const float lineEnd = lineX + layout.mNameW.Value() - lineHeight * 0.5f;
    DrawNameLine(mStrips.mNameLine, lineX, lineEnd, lineY, lineHeight, bandTl, bandBr);
    const float boxHeight = layout.mBoxH.Value();
    const float resultRight = right + layout.mTimeX.Value();
    if (row.mKind == eResultRow::Separator)
        return;
    if (row.mKind == eResultRow::Heading)
    {
        DrawTextInBoxClipped({left + layout.mBoxX.Value(), y}, {resultRight, y + boxHeight},
                             TextStyle::InitWhite(kHeadingTextSize), LanguageTable::GetString(TextId::kNotClassified),
                             bandTl, bandBr, 0);
        return;
    }
    if (row.mKind == eResultRow::Rider)
    {
        const float boxX = left + layout.mBoxX.Value();
        const float boxRight = boxX + layout.mBoxW.Value();
        DrawStrip(row.mLocal ? mStrips.mGrey : mStrips.mDarkGrey, boxX, boxRight, y, boxHeight, bandTl, bandBr);
        char position[16];
        StrFormat(position, "%d", row.mPosition + 1);
        DrawTextInBoxClipped({boxX, y}, {boxRight, y + boxHeight}, TextStyle::InitWhite(kRowTextSize), position, bandTl,
                             bandBr, TextFlags::kMiddleCentre);
    }
    TextStyle nameStyle = TextStyle::Init(kRowTextSize, ColourBlack);
    const float nameWidth = layout.mNameW.Value() + layout.mNameWOffset.Value();
    nameStyle.FitWidth(row.mName, nameWidth, false);
    const float nameX = left + layout.mNameX.Value();
    DrawTextInBoxClipped({nameX, y}, {nameX + nameWidth, y + boxHeight}, nameStyle, row.mName, bandTl, bandBr,
                         TextFlags::kMiddleLeft);
    if (row.mKind != eResultRow::Rider)
        return;
    const float timeLeft = resultRight - layout.mTimeW.Value();
    const float timeHeight = layout.mTimeH.Value();
    DrawStrip(mStrips.mDarkGrey, timeLeft, resultRight, y, timeHeight, bandTl, bandBr);
    DrawTextInBoxClipped({timeLeft, y}, {resultRight - layout.mTimeMargin.Value(), y + timeHeight},
                         TextStyle::InitWhite(kRowTextSize), row.mResult, bandTl, bandBr, TextFlags::kMiddleCentre);
}
