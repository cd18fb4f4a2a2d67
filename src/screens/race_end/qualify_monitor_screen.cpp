#include "screens/race_end/qualify_monitor_screen.h"

#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/race_end/race_results_layout.h"
#include "screens/race_end/race_screen_set.h"
#include "screens/race_end/race_small_screens.h"
#include "screens/race_end/result_strips.h"

#include "data/game_tables.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/format/time_format.h"
#include "frontend/loading/corner_logo.h"
#include "frontend/text/text_layout.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_hud.h"
#include "game/race/race_state.h"
#include "game/race/start_placement.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "overlays/overlay.h"
#include "scripting/records/records.h"

#include "core/format.h"
#include "core/language_table.h"

#include <algorithm>
#include <cmath>

namespace
{

tRegisteredScreen<QualifyMonitorScreen> gQualifyMonitor{ScreenContext::kRace};
sQualifyMonitorLayout gLayout;

constexpr float kRowTextSize = 17.0f;
constexpr float kLegendWidth = 0.25f;
constexpr float kArrowNudge = 0.016f;
constexpr float kTimeLeftSize = 16.0f;
constexpr int kChampionshipCircuits = 18;

Colour Faded(Colour colour, float fraction)
{
    Colour out;
    out.SetFaded(colour, fraction);
    return out;
}

bool IsHuman(const cRaceBike& bike)
{
    return bike.Type() == eBikeType::Human;
}

// The title's mode: the championship and the multiplayer modes show one, the street mode none.
enum class eMonitorMode
{
    Titled,
    Street,
    Other,
};

eMonitorMode MonitorMode()
{
    switch (gGameSettings.Mode())
    {
    case eGameMode::KvQualify:
    case eGameMode::SplitScreen:
    case eGameMode::Lan:
    case eGameMode::Live: return eMonitorMode::Titled;
    case eGameMode::ExQualify: return eMonitorMode::Street;
    default: return eMonitorMode::Other;
    }
}

// The step the session's time runs out; a session without a time limit never runs out.
int32_t SessionEndFrame(const cRace& race)
{
    return race.mRules.mTimeLimitFrame == kNoTime ? INT32_MAX : race.mRules.mTimeLimitFrame;
}

bool SessionOver(const cRace* race)
{
    return (GameFlags & kGameFlagSessionOver) || (race && SessionEndFrame(*race) <= gRaceState.mFrame);
}

bool OnChampionshipCircuit(const cRace& race)
{
    const TrackData* track = GetTrackData(race.mTrackId);
    return track && track->mTrackType == GameType::Kv && track->mTrackIndex >= 0 &&
           track->mTrackIndex < kChampionshipCircuits;
}

// A new run from the start: the race's progress goes, the session's best lap stays (the monitor would
// otherwise wipe the player's qualifying time each time it showed).
void ResetForNewRun(cRaceBike& bike)
{
    const int32_t best = bike.mProgress.mLaps.mBestLap;
    bike.ResetRaceProgress();
    bike.mProgress.mLaps.mBestLap = best;
}

bool gHoldingHumans = false; ///< From the monitor's entry until its callback lets the riders go

void ParkHumanBikes(bool parked)
{
    gHoldingHumans = parked;
    cRace* race = CurrentRace();
    for (int i = 0; race && i < race->mBikes.Count(); ++i)
        if (IsHuman(race->mBikes.Bike(i)))
            race->mBikes.Bike(i).mControls.mParked = parked;
}

void OnQualifyMonitorClosed(sScreenData& data, int32_t result)
{
    if (result == int32_t(eQualifyMonitorResult::EndSession))
    {
        ParkHumanBikes(false);
        EndRaceSession(data, result);
        return;
    }
    ResumeQualifying();
}

} // namespace

sQualifyMonitorLayout::sQualifyMonitorLayout()
    : mScrollTarget("overlays/screens/qualify_monitor/scroll/target", &mScroll.mTarget, 0, kResultsScrollMax),
      mScrollCurrent("overlays/screens/qualify_monitor/scroll/current", &mScroll.mCurrent, 0.0f,
                     float(kResultsScrollMax))
{
}

sQualifyMonitorLayout& QualifyMonitorLayout()
{
    return gLayout;
}

QualifyMonitorScreen* QualifyMonitor()
{
    return gQualifyMonitor.Get();
}

void ShowQualifyMonitor()
{
    if (QualifyMonitorScreen* screen = QualifyMonitor())
        ShowScreen(screen, &OnQualifyMonitorClosed, sScreenData{}, -1, ScreenLayer::kOwn, true, false);
}

void ResumeQualifying()
{
    // The human riders were put back at the start on entry: their new run begins where they stand.
    ParkHumanBikes(false);
    if (QualifyMonitorScreen* screen = QualifyMonitor(); screen && IsScreenShown(screen))
        CloseScreen(screen);
}

QualifyMonitorScreen::QualifyMonitorScreen()
    : BaseScreen(ScreenLayer::kMenu, ScreenFlags::kDimsRace | ScreenFlags::kParksBikes),
      mTextures(std::make_unique<cTextureRequestList>())
{
    RequestResultStrips(*mTextures, mStrips);
}

QualifyMonitorScreen::~QualifyMonitorScreen()
{
    mTextures->Release();
}

void QualifyMonitorScreen::Enter(sScreenData&)
{
    cRace* race = CurrentRace();
    const int bikes = race ? race->mBikes.Count() : 0;
    int firstHuman = bikes;
    if (race)
    {
        race->mBikes.UpdateStandings();
        const auto& order = race->mBikes.CurrentRaceOrder();
        for (int i = 0; i < int(order.size()); ++i)
            if (IsHuman(*order[size_t(i)]))
            {
                firstHuman = i;
                break;
            }
    }
    gLayout.mScroll = InitialResultsScroll(firstHuman, bikes);
    mPending = true;
    if (race && !(GameFlags & kGameFlagSessionOver))
        for (int i = 0; i < race->mBikes.Count(); ++i)
        {
            cRaceBike& bike = race->mBikes.Bike(i);
            if (!IsHuman(bike))
                continue;
            if (gGameSettings.mRollingStart.Value())
                PlaceRollingStart(*race, bike);
            else
                PlacePitLaneStart(*race, bike);
        }
    // The next run's splits are held against the session's best lap so far.
    if (race)
        UpdateSplitTargets(*race);
    ParkHumanBikes(true);
}

void QualifyMonitorScreen::Update(sScreenData&)
{
    if (mPending)
    {
        if (cRace* race = CurrentRace())
            race->mBikes.UpdateStandings();
        for (int v = 0; v < RaceCameraCount(); ++v)
            RaceCamera(v).SetMode(eCameraMode::TvCam);
        mPending = false;
    }
    if (gHoldingHumans)
        ParkHumanBikes(true);
    StepResultsScroll(gLayout.mScroll, gLayout.mScrollSpeed.Value(), gLayout.mYSpacing.Value());
}

int32_t QualifyMonitorScreen::HandleInput(sScreenData&, uint32_t buttons)
{
    cRace* race = CurrentRace();
    for (int i = 0; race && i < race->mBikes.Count(); ++i)
        if (IsHuman(race->mBikes.Bike(i)))
            ResetForNewRun(race->mBikes.Bike(i));
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
    {
        if (SessionOver(race))
            return int32_t(eQualifyMonitorResult::EndSession);
        for (int v = 0; v < RaceCameraCount(); ++v)
            if (!IsHuman(RaceCamera(v).Target()))
                return ScreenResult::kNothing;
        return int32_t(eQualifyMonitorResult::RideAgain);
    }
    ScrollResults(gLayout.mScroll, (buttons & MenuButton::kUp) != 0, (buttons & MenuButton::kDown) != 0,
                  race ? race->mBikes.Count() : 0);
    return ScreenResult::kNothing;
}

void QualifyMonitorScreen::Draw(sScreenData&, float position, bool)
{
    const cRace* race = CurrentRace();
    const eMonitorMode mode = MonitorMode();
    if (mode == eMonitorMode::Titled)
        DrawScreenTitle(this, LanguageTable::GetString(TextId::kQualifyingSession), position);
    else if (mode == eMonitorMode::Other)
        DrawScreenTitle(this, "NO GAME MODE DEFINED - ERROR", position);

    const int bikes = race ? race->mBikes.Count() : 0;
    ButtonBar::Begin(0.0f);
    if (bikes > kResultsVisibleRows)
        ButtonBar::Add(LanguageTable::GetString(TextId::kScrollLegendReplay), ButtonGlyph::kUpDown, kLegendWidth);
    int32_t accept = -1;
    if (SessionOver(race))
        accept = mode == eMonitorMode::Street                   ? -1
                 : gGameSettings.Mode() == eGameMode::KvQualify ? TextId::kEndSession
                                                                : TextId::kLeaveSession;
    else if (mode == eMonitorMode::Titled)
        accept = race && OnChampionshipCircuit(*race) ? TextId::kGoToTrack : TextId::kGoToStart;
    else if (mode == eMonitorMode::Other)
        accept = TextId::kLeaveSession;
    if (accept >= 0)
        ButtonBar::Add(LanguageTable::GetString(accept), ButtonGlyph::kAccept, kLegendWidth);
    ButtonBar::Draw();

    const float left = SafeAreaLeft(false);
    // The time column is set in from the panel's own edge: the panel is centred on the screen and is narrower
    // than the title-safe area, so a column set off the safe edge stands out past it.
    const float right = BackgroundOverlayBodyRight();
    const float yStart = gLayout.mYStart.Value();
    const float yEnd = gLayout.mYEnd.Value();
    const sResultsScroll& scroll = gLayout.mScroll;
    if (race)
    {
        const auto& order = race->mBikes.CurrentRaceOrder();
        for (int i = 0; i < int(order.size()); ++i)
        {
            const float y =
                (float(i) - scroll.mCurrent) * gLayout.mYSpacing.Value() + yStart + gLayout.mYTopGap.Value();
            DrawRow(i + 1, *order[size_t(i)], *order.front(), left, right, y);
        }
    }
    if (scroll.mTarget > 0)
        DrawScrollArrow({left + gLayout.mArrowX.Value(), yStart + gLayout.mArrowGapY.Value() - kArrowNudge},
                        ArrowDirection::kUp, 0.0f);
    if (scroll.mTarget < bikes - kResultsVisibleRows)
        DrawScrollArrow({left + gLayout.mArrowX.Value(), yEnd - gLayout.mArrowGapY.Value() + kArrowNudge},
                        ArrowDirection::kDown, 0.0f);

    if (race)
    {
        char text[32];
        FormatRaceTime(text, sizeof(text), std::max(0, SessionEndFrame(*race) - gRaceState.mFrame), 0, 0);
        if (race->mRules.mTimeLimitFrame == kNoTime)
            text[0] = 0;
        const sRaceResultsLayout& results = RaceResultsLayout();
        const float alpha = std::max(0.0f, 1.0f - 1.5f * std::fabs(position));
        const float y = results.mSubtitleY.Value();
        const TextStyle style = TextStyle::Init(kTimeLeftSize, Faded(ColourBlack, alpha));
        const float right = RightEdgeClearOfSmallLogo(text, style, SafeAreaRight(false) - 0.05f, y, y + 0.1f);
        DrawTextInBox({0.0f, y}, {right, y + 0.1f}, style, text, TextFlags::kTopRight);
    }
    DrawCornerLogo(true, false);
}

void QualifyMonitorScreen::DrawRow(int place, const cRaceBike& bike, const cRaceBike& leader, float left, float right,
                                   float y) const
{
    const MenuPoint bandTl{0.0f, gLayout.mYStart.Value()};
    const MenuPoint bandBr{1.0f, gLayout.mYEnd.Value()};
    const float boxH = gLayout.mBoxH.Value();
    const float boxX = left + gLayout.mBoxX.Value();
    const float lineX = boxX + gLayout.mBoxW.Value() + gLayout.mNameGfxX.Value();
    const float lineEnd = lineX + gLayout.mNameW.Value() - boxH * 0.5f;
    const float lineY = y + gLayout.mNameGfxY.Value();
    DrawNameLine(mStrips.mNameLine, lineX, lineEnd, lineY, boxH, bandTl, bandBr);

    char text[32];
    const float boxRight = boxX + gLayout.mBoxW.Value();
    DrawStrip(IsHuman(bike) ? mStrips.mGrey : mStrips.mDarkGrey, boxX, boxRight, y, boxH, bandTl, bandBr);
    StrFormat(text, "%d", place);
    DrawTextInBoxClipped({boxX, y}, {boxRight, y + boxH}, TextStyle::InitWhite(kRowTextSize), text, bandTl, bandBr,
                         TextFlags::kMiddleCentre);

    const char* name = bike.GameData().mFullName.Text();
    TextStyle nameStyle = TextStyle::Init(kRowTextSize, ColourBlack);
    const float nameWidth = gLayout.mNameW.Value() + gLayout.mNameWOffset.Value();
    nameStyle.FitWidth(name, nameWidth, false);
    const float nameX = left + gLayout.mNameX.Value();
    DrawTextInBoxClipped({nameX, y}, {nameX + nameWidth, y + boxH}, nameStyle, name, bandTl, bandBr,
                         TextFlags::kMiddleLeft);

    const float timeRight = right + gLayout.mTimeX.Value();
    const float timeLeft = timeRight - gLayout.mTimeW.Value();
    const float timeH = gLayout.mTimeH.Value();
    DrawStrip(mStrips.mDarkGrey, timeLeft, timeRight, y, timeH, bandTl, bandBr);
    const int32_t best = bike.mProgress.mLaps.mBestLap;
    if (best <= 0)
        FormatRaceTime(text, sizeof(text), -1, 2, TimeFormatFlags::kNoTime);
    else if (&bike == &leader)
        FormatRaceTime(text, sizeof(text), best, 2, 0);
    else
        FormatTimeDifference(text, sizeof(text), best - leader.mProgress.mLaps.mBestLap, 2, 0);
    DrawTextInBoxClipped({timeLeft, y}, {timeRight, y + timeH}, TextStyle::InitWhite(kRowTextSize), text, bandTl,
                         bandBr, TextFlags::kMiddleCentre);
}
