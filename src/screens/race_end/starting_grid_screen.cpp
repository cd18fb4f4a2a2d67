#include "screens/race_end/starting_grid_screen.h"

#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/race_end/race_results_layout.h"

#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/format/time_format.h"
#include "frontend/loading/corner_logo.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "game/camera/race_camera.h"
#include "game/race/race_phases.h"
#include "game/race/race_state.h"
#include "game/season/running_season.h"
#include "gen/text_ids.h"
#include "overlays/overlay.h"
#include "scripting/records/records.h"
#include "tweak/tweak.h"

#include "core/format.h"
#include "core/language_table.h"

#include <algorithm>
#include <cmath>

namespace
{

tRegisteredScreen<StartingGridScreen> gStartingGrid{ScreenContext::kRace};

constexpr int32_t kRidersPerRow = 3;
constexpr int32_t kNumberedRows = 8; ///< Rows with a number of their own; the last row is the back row
constexpr int32_t kRowsChampionship = 6;
constexpr int32_t kRowsStreet = 5;
constexpr float kSubtitleHeight = 0.1f;
constexpr Colour kStripTint = ColourMidGrey; // the strips' art is drawn at its own colours
constexpr Colour kRowLabelColour{213, 28, 77, 255};
constexpr Colour kNameColour{140, 140, 140, 255};

struct sStartingGridLayout
{
    FloatTweakVariable mStartY{0.2075f, "ui/startinggridscreen/grid_start_y", 0.0f, 0.8f};
    FloatTweakVariable mX{0.15f, "ui/startinggridscreen/temp_x", 0.0f, 0.8f};
    FloatTweakVariable mXSpacing{0.175f, "ui/startinggridscreen/grid_x_spacing_3", 0.0f, 1.0f};
    FloatTweakVariable mYSpacing{0.13f, "ui/startinggridscreen/grid_y_spacing_3", 0.0f, 1.0f};
    FloatTweakVariable mScrollSpeed{0.001f, "ui/startinggridscreen/grid_scroll_speed", 0.0f, 0.01f};
    IntTweakVariable mScrollStart{0, "ui/startinggridscreen/scroll_start_3", 0, 5000};
    IntTweakVariable mScrollPeriod{490, "ui/startinggridscreen/scroll_period_3", 0, 5000};
    IntTweakVariable mScrollDelay{100, "ui/startinggridscreen/scroll_delay_3", 0, 5000};
    FloatTweakVariable mRowX{0.5f, "newfrontend/StartingGrid/Row/01: Offset X", 0.0f, 1.0f};
    FloatTweakVariable mRowY{0.0f, "newfrontend/StartingGrid/Row/02: Offset Y", -0.5f, 0.5f};
    FloatTweakVariable mRowSpacer{0.1f, "newfrontend/StartingGrid/Row/03: Spacer", 0.0f, 0.2f};
    FloatTweakVariable mRowH{0.06f, "newfrontend/StartingGrid/Row/04: Height", 0.0f, 0.2f};
    FloatTweakVariable mPosX{0.0031f, "newfrontend/StartingGrid/Position/01: Offset X", -0.5f, 0.5f};
    FloatTweakVariable mPosY{-0.0031f, "newfrontend/StartingGrid/Position/02: Offset Y", -0.5f, 0.5f};
    FloatTweakVariable mPosH{0.06f, "newfrontend/StartingGrid/Position/03: Height", 0.0f, 0.1f};
    FloatTweakVariable mPosSpacer{0.0f, "newfrontend/StartingGrid/Position/04: Spacer Width", 0.0f, 0.2f};
    FloatTweakVariable mLineX{-0.014f, "newfrontend/StartingGrid/NameLine/01: Offset X", -0.5f, 0.5f};
    FloatTweakVariable mLineY{0.0005f, "newfrontend/StartingGrid/NameLine/02: Offset Y", -0.5f, 0.5f};
    FloatTweakVariable mLineH{0.06f, "newfrontend/StartingGrid/NameLine/03: Height", 0.0f, 0.1f};
    FloatTweakVariable mLineSpacer{0.2f, "newfrontend/StartingGrid/NameLine/04: Spacer Width", 0.0f, 0.2f};
    FloatTweakVariable mTimeX{-0.08f, "newfrontend/StartingGrid/Time/01: Offset X", -0.5f, 0.5f};
    FloatTweakVariable mTimeY{0.035f, "newfrontend/StartingGrid/Time/02: Offset Y", -0.5f, 0.5f};
    FloatTweakVariable mTimeH{0.05f, "newfrontend/StartingGrid/Time/03: Height", 0.0f, 0.1f};
    FloatTweakVariable mTimeSpacer{0.03f, "newfrontend/StartingGrid/Time/04: Spacer Width", 0.0f, 0.2f};
    FloatTweakVariable mNameX{0.015f, "newfrontend/StartingGrid/Text/01: Name Offset X", -0.2f, 0.2f};
    FloatTweakVariable mBandTop{0.18f, "newfrontend/StartingGrid/AlphaFun/01: Top", 0.0f, 1.0f};
    FloatTweakVariable mBandBottom{0.5609f, "newfrontend/StartingGrid/AlphaFun/02: Bottom", 0.0f, 1.0f};
    FloatTweakVariable mBandFade{0.03f, "newfrontend/StartingGrid/AlphaFun/03: Height of Fade", 0.0f, 1.0f};
};
sStartingGridLayout gLayout;

const char* const kStripPaths[][3] = {
    {"root_archive|frontend/SGrid_Txt_GreyBkg_Left_01.tex", "root_archive|frontend/SGrid_Txt_GreyBkg_Middle_01.tex",
     "root_archive|frontend/SGrid_Txt_GreyBkg_Right_01.tex"},
    {"root_archive|frontend/SGrid_Txt_DgreyBkg_Left_01.tex", "root_archive|frontend/SGrid_Txt_DgreyBkg_Middle_01.tex",
     "root_archive|frontend/SGrid_Txt_DgreyBkg_Right_01.tex"},
    {"root_archive|frontend/SGrid_Txt_Magenta_Bkg_Left_01.tex",
     "root_archive|frontend/SGrid_Txt_Magenta_Bkg_Middle_01.tex",
     "root_archive|frontend/SGrid_Txt_Magenta_Bkg_Right_01.tex"},
    {"root_archive|frontend/FE_SGrid_Txt_RowBkg_Left_01.tex", "root_archive|frontend/FE_SGrid_Txt_RowBkg_Middle_01.tex",
     "root_archive|frontend/FE_SGrid_Txt_RowBkg_Right_01.tex"},
    {"root_archive|frontend/SGrid_Names_LineBkg_Left_01.tex", "root_archive|frontend/SGrid_Names_LineBkg_Spacer_01.tex",
     "root_archive|frontend/SGrid_Names_LineBkg_Right_01.tex"},
};

void RequestStrip(cTextureRequestList& list, const char* const (&paths)[3], sStripSet& set)
{
    list.Add(paths[0], &set.mLeft);
    list.Add(paths[1], &set.mMiddle);
    list.Add(paths[2], &set.mRight);
}

Colour Faded(Colour colour, float fraction)
{
    Colour out;
    out.SetFaded(colour, fraction);
    return out;
}

float BandAlpha(float y)
{
    return StartingGridAlpha(y, gLayout.mBandTop.Value(), gLayout.mBandBottom.Value(), gLayout.mBandFade.Value());
}

// A strip from x with end pieces half its height wide and the middle `spacer` wide, cut to the visible band and
// faded by where it sits in it. Returns the strip's right edge.
float DrawGridStrip(const sStripSet& set, float x, float y, float height, float spacer)
{
    const float end = height * 0.5f;
    const float x1 = x + end, x2 = x1 + spacer, x3 = x2 + end;
    const float top = gLayout.mBandTop.Value(), bottom = gLayout.mBandBottom.Value();
    if (y + height < top || y > bottom)
        return x3;
    const Colour tint = Faded(kStripTint, BandAlpha(y + height * 0.5f));
    const MenuPoint clipTl{0.0f, top}, clipBr{2.0f, bottom};
    DrawSpriteEx({x, y}, {x1, y + height}, clipTl, clipBr, set.mLeft, tint, 0);
    DrawSpriteEx({x1, y}, {x2, y + height}, clipTl, clipBr, set.mMiddle, tint, 0);
    DrawSpriteEx({x2, y}, {x3, y + height}, clipTl, clipBr, set.mRight, tint, 0);
    return x3;
}

void DrawGridText(MenuPoint tl, MenuPoint br, Colour colour, const char* text, uint32_t flags)
{
    const float alpha = BandAlpha((tl.y + br.y) * 0.5f);
    if (alpha <= 0.0f || !text || !*text)
        return;
    TextStyle style = TextStyle::Init(SmallFontSize(), Faded(colour, alpha));
    style.FitWidth(text, br.x - tl.x, false);
    DrawTextInBoxClipped(tl, br, style, text, {0.0f, gLayout.mBandTop.Value()}, {2.0f, gLayout.mBandBottom.Value()},
                         flags);
}

// The bike that starts from a grid slot; null for a slot nobody fills.
const cRaceBike* BikeInSlot(int32_t slot)
{
    const cRace* race = CurrentRace();
    for (int i = 0; race && i < race->mBikes.Count(); ++i)
        if (race->mBikes.Bike(i).mProgress.mGridIndex == slot)
            return &race->mBikes.Bike(i);
    return nullptr;
}

// The rider's time in the running season's qualifying table of this round; -1 for none.
int32_t QualifyingTime(const cRaceBike* bike)
{
    const ChampionshipState* record = RunningSeasonRecord();
    const int block = bike ? bike->GameData().mSlot : -1;
    if (!record || block < 0 || block >= kCompetitorSlots)
        return -1;
    const sSessionResult& who = RunningSeason().mBlocks[block];
    const int round = std::clamp(int(record->mCurrentRound), 0, kChampionshipRounds - 1);
    const int place = PlaceInTable(record->mRounds[round].mQualifying, who.mKind, who.mCompetitor);
    const float time = place >= 0 ? record->mRounds[round].mQualifying[place].mPoints : -1.0f;
    return time > 0.0f ? int32_t(time) : -1;
}

const TrackData* GridTrack()
{
    const cRace* race = CurrentRace();
    return race ? GetTrackData(race->mTrackId) : nullptr;
}

int32_t ClockRows()
{
    const TrackData* track = GridTrack();
    return track && track->mTrackType != GameType::Kv ? kRowsStreet : kRowsChampionship;
}

sGridScrollClock ClockOfSettings()
{
    return {gLayout.mScrollStart.Value(), gLayout.mScrollPeriod.Value(), gLayout.mScrollDelay.Value(),
            gLayout.mScrollSpeed.Value()};
}

void OnStartingGridClosed(sScreenData&, int32_t)
{
    SetActingPlayer(-1);
    if (StartingGridScreen* screen = StartingGrid(); screen && IsScreenShown(screen))
        CloseScreen(screen);
    StartPhaseFade();
}

} // namespace

bool StepGridScroll(sStartingGridData& data, int32_t rows, const sGridScrollClock& clock)
{
    ++data.mTicks;
    const int32_t t = data.mTicks - clock.start;
    if (t <= 0)
        return false;
    if (int64_t(t) >= int64_t(rows) * clock.period + clock.delay)
        return true;
    // A period of 0 has no scrolling part.
    if (clock.period > 0 && t % clock.period >= clock.delay)
        data.mScrollY -= clock.speed;
    return false;
}

float StartingGridAlpha(float y, float top, float bottom, float fade)
{
    if (y <= top || y >= bottom)
        return 0.0f;
    // A fade of no height shows the whole band at once.
    if (!(fade > 0.0f))
        return 1.0f;
    if (y < top + fade)
        return std::min(1.0f, (y - top) / fade);
    if (y < bottom - fade)
        return 1.0f;
    return std::clamp(1.0f - (y - (bottom - fade)) / fade, 0.0f, 1.0f);
}

int32_t StartingGridRows(int32_t bikes)
{
    return std::max(0, bikes + kRidersPerRow - 1) / kRidersPerRow;
}

int32_t StartingGridRowText(int32_t row, int32_t rows)
{
    if (row == rows - 1 || row >= kNumberedRows)
        return TextId::kGridBackRow;
    return TextId::kGridRow1 + std::max(0, row);
}

StartingGridScreen* StartingGrid()
{
    return gStartingGrid.Get();
}

void ShowStartingGrid()
{
    if (StartingGridScreen* screen = StartingGrid())
        ShowScreen(screen, &OnStartingGridClosed, sStartingGridData{}, -1, ScreenLayer::kOwn, true, false);
}

StartingGridScreen::StartingGridScreen()
    : BaseScreen(ScreenLayer::kMenu, ScreenFlags::kDimsRace), mTextures(std::make_unique<cTextureRequestList>())
{
}

StartingGridScreen::~StartingGridScreen()
{
    mTextures->Release();
}

std::unique_ptr<sScreenData> StartingGridScreen::AdoptData(const sScreenData& given) const
{
    return CopyDataAs<sStartingGridData>(given);
}

void StartingGridScreen::Enter(sScreenData& data)
{
    // A race without its grid phase never shows the grid: its strips are read when it first opens.
    if (!mPicturesRead)
    {
        sStripSet* sets[] = {&mGrey, &mDarkGrey, &mMagenta, &mRowLabel, &mNameLine};
        for (size_t i = 0; i < std::size(sets); ++i)
            RequestStrip(*mTextures, kStripPaths[i], *sets[i]);
        mTextures->Process();
        mPicturesRead = true;
    }
    sStartingGridData& grid = static_cast<sStartingGridData&>(data);
    grid.mTicks = 0;
    grid.mScrollY = gLayout.mStartY.Value();
    grid.mCamerasPending = true;
}

void StartingGridScreen::Update(sScreenData& data)
{
    sStartingGridData& grid = static_cast<sStartingGridData&>(data);
    if (!grid.mCamerasPending)
        return;
    // The views watch the grid from the trackside television cameras.
    for (int v = 0; v < RaceCameraCount(); ++v)
        RaceCamera(v).SetMode(eCameraMode::TvCam);
    grid.mCamerasPending = false;
}

int32_t StartingGridScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    sStartingGridData& grid = static_cast<sStartingGridData&>(data);
    if (StepGridScroll(grid, ClockRows(), ClockOfSettings()) || (buttons & (MenuButton::kAccept | MenuButton::kStart)))
        return ScreenResult::kCloseReport;
    return ScreenResult::kNothing;
}

void StartingGridScreen::Draw(sScreenData& data, float position, bool)
{
    const sStartingGridData& grid = static_cast<const sStartingGridData&>(data);
    DrawScreenTitle(this, LanguageTable::GetString(TextId::kStartingGrid), position);
    if (const TrackData* track = GridTrack(); track && track->mKvName.Text())
    {
        const sRaceResultsLayout& results = RaceResultsLayout();
        const float y = results.mSubtitleY.Value();
        const float alpha = std::max(0.0f, 1.0f - 1.5f * std::fabs(position));
        const TextStyle style = TextStyle::Init(results.mSubtitleSize.Value(), Faded(ColourBlack, alpha));
        // The corner logo stands in the title band too: on a 4:3 screen right where the name ends.
        const float right =
            RightEdgeClearOfSmallLogo(track->mKvName.Text(), style, results.mSubtitleX.Value(), y, y + kSubtitleHeight);
        DrawTextInBox({0.0f, y}, {right, y + kSubtitleHeight}, style, track->mKvName.Text(), TextFlags::kTopRight);
    }
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kSkip), ButtonGlyph::kAccept, 1.0f);
    ButtonBar::Draw();

    const cRace* race = CurrentRace();
    const int32_t bikes = race ? race->mBikes.Count() : 0;
    const int32_t rows = StartingGridRows(bikes);
    const float rowX = position + gLayout.mX.Value();
    float y = grid.mScrollY;
    for (int32_t r = 0; r < rows; ++r)
    {
        float x = rowX;
        DrawRowLabel(r, rows, x, y);
        for (int32_t k = 0; k < kRidersPerRow; ++k)
        {
            const int32_t slot = r * kRidersPerRow + k;
            if (slot < bikes)
                DrawCell(slot, x, y);
            x += gLayout.mXSpacing.Value();
            y += gLayout.mYSpacing.Value();
        }
    }
    DrawCornerLogo(true, false);
}

void StartingGridScreen::DrawRowLabel(int32_t row, int32_t rows, float x, float y) const
{
    const float x0 = x + gLayout.mRowX.Value(), y0 = y + gLayout.mRowY.Value();
    const float height = gLayout.mRowH.Value();
    const float x1 = DrawGridStrip(mRowLabel, x0, y0, height, gLayout.mRowSpacer.Value());
    DrawGridText({x0, y0}, {x1, y0 + height}, kRowLabelColour, LanguageTable::GetString(StartingGridRowText(row, rows)),
                 TextFlags::kMiddleCentre);
}

void StartingGridScreen::DrawCell(int32_t slot, float x, float y) const
{
    if (y < 0.0f)
        return;
    const cRaceBike* bike = BikeInSlot(slot);
    if (!bike)
        return;
    const bool pole = slot == 0;
    char text[64];

    const float px = x + gLayout.mPosX.Value(), py = y + gLayout.mPosY.Value(), ph = gLayout.mPosH.Value();
    const float posEnd = DrawGridStrip(pole ? mMagenta : mDarkGrey, px, py, ph, gLayout.mPosSpacer.Value());
    const int32_t number = bike->GameData().mBikeNumber.Value();
    StrFormat(text, "%d", number > 0 ? number : slot + 1);
    DrawGridText({px, py}, {posEnd, py + ph}, ColourWhite, text, TextFlags::kMiddleCentre);

    const float lx = posEnd + gLayout.mLineX.Value(), ly = y + gLayout.mLineY.Value(), lh = gLayout.mLineH.Value();
    const float lineEnd = DrawGridStrip(mNameLine, lx, ly, lh, gLayout.mLineSpacer.Value());
    DrawGridText({lx + gLayout.mNameX.Value(), ly}, {lineEnd - lh * 0.5f, ly + lh}, kNameColour,
                 ShortName(bike->GameData()), TextFlags::kMiddleLeft);

    // The pole time in full, the others' gaps to it; a rider without a qualifying time shows none.
    const float tx = lineEnd + gLayout.mTimeX.Value(), ty = y + gLayout.mTimeY.Value(), th = gLayout.mTimeH.Value();
    const float timeEnd = DrawGridStrip(pole ? mMagenta : mGrey, tx, ty, th, gLayout.mTimeSpacer.Value());
    const int32_t time = QualifyingTime(bike);
    const int32_t reference = QualifyingTime(BikeInSlot(0));
    if (time <= 0)
        return;
    if (pole)
        FormatRaceTime(text, sizeof(text), time, 2, 0);
    else if (reference > 0)
        FormatTimeDifference(text, sizeof(text), time - reference, 2, 0);
    else
        return;
    DrawGridText({tx, ty}, {timeEnd, ty + th}, ColourWhite, text, TextFlags::kMiddleCentre);
}
