#include "frontend/loading/telemetry_loading_screen.h"

#include "frontend/loading/corner_logo.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/heap/kv_heap_interface.h"
#include "core/language_table.h"
#include "data/game_tables.h"
#include "data/player_profile.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/format/time_format.h"
#include "frontend/text/font_sprites.h"
#include "frontend/text/text_layout.h"
#include "game/camera/race_camera.h"
#include "game/flow/cheats.h"
#include "game/flow/game_state.h"
#include "game/race/race_load.h"
#include "game/race/race_state.h"
#include "game/settings/game_settings.h"
#include "gen/text_ids.h"
#include "overlays/track_map.h"
#include "race/loaded_track.h"
#include "race/race_bike.h"
#include "render/legacy/legacy_device.h"
#include "storage/files/archive/ark_cache.h"
#include "storage/files/handles.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>

namespace Pigmo2
{
namespace
{

constexpr int32_t kChecklistTracks = 18; ///< The championship circuits have a checklist
constexpr int32_t kAchievements = 8;
constexpr int32_t kTextRows = 8;
constexpr int32_t kTextCopies = 4;
constexpr float kSmallFontFallback = 12.0f;

struct sTelemetrySettings
{
    FloatTweakVariable mTimeX{0.0555f, "loading_screens/telemetry/0: time x", 0.0f, 1.0f};
    FloatTweakVariable mTimeY{0.35f, "loading_screens/telemetry/0: time y", 0.0f, 0.75f};
    FloatTweakVariable mTimeGap{0.06f, "loading_screens/telemetry/0: time y gap", 0.0f, 0.75f};
    FloatTweakVariable mMapX{0.3f, "loading_screens/telemetry/1: map x", 0.0f, 1.0f};
    FloatTweakVariable mMapY{0.4f, "loading_screens/telemetry/1: map y", 0.0f, 0.75f};
    FloatTweakVariable mFont1{25.0f, "loading_screens/telemetry/2: font size 1", 10.0f, 40.0f};
    FloatTweakVariable mFont2{20.0f, "loading_screens/telemetry/2: font size 2", 10.0f, 40.0f};
    FloatTweakVariable mBox1Top{0.2961f, "loading_screens/telemetry/3a: box 1 top", 0.0f, 1.0f};
    FloatTweakVariable mBox1Left{0.0f, "loading_screens/telemetry/3b: box 1 left", 0.0f, 1.0f};
    FloatTweakVariable mBox1Bottom{0.3344f, "loading_screens/telemetry/3c: box 1 bottom", 0.0f, 1.0f};
    FloatTweakVariable mBox1Right{0.5f, "loading_screens/telemetry/3d: box 1 right", 0.0f, 1.0f};
    FloatTweakVariable mBox2Top{0.3164f, "loading_screens/telemetry/4a: box 2 top", 0.0f, 1.0f};
    FloatTweakVariable mBox2Left{0.0398f, "loading_screens/telemetry/4b: box 2 left", 0.0f, 1.0f};
    FloatTweakVariable mBox2Bottom{0.3429f, "loading_screens/telemetry/4c: box 2 bottom", 0.0f, 1.0f};
    FloatTweakVariable mBox2Right{0.3516f, "loading_screens/telemetry/4d: box 2 right", 0.0f, 1.0f};
    FloatTweakVariable mScrollSpeed{0.001f, "loading_screens/telemetry/6: text scroll speed", 0.0f, 0.05f};
    FloatTweakVariable mTextX{0.1f, "loading_screens/telemetry/6: text x (offset from right)", 0.0f, 1.0f};
    FloatTweakVariable mColumn{0.1336f, "loading_screens/telemetry/6: text column width", 0.0f, 0.25f};
    FloatTweakVariable mFadeAlpha{0.5f, "loading_screens/telemetry/6: text fade alpha", 0.0f, 1.0f};
    FloatTweakVariable mMaxAlpha{0.597f, "loading_screens/telemetry/6: text max alpha", 0.0f, 1.0f};
    FloatTweakVariable mMaxGrey{0.2f, "loading_screens/telemetry/6: text max grey", 0.0f, 1.0f};
    FloatTweakVariable mTextSize{10.0f, "loading_screens/telemetry/6: text font size", 5.0f, 20.0f};
    FloatTweakVariable mCheckX{0.0f, "loading_screens/telemetry/check/01: TL X", 0.0f, 1.0f};
    // Below the lap time, so that the checklist clears the corner logo and the boxes.
    FloatTweakVariable mCheckY{0.42f, "loading_screens/telemetry/check/02: TL Y", 0.0f, 1.0f};
    FloatTweakVariable mCheckWidth{0.35f, "loading_screens/telemetry/check/03: Width", 0.0f, 1.0f};
};
sTelemetrySettings gTelemetry;

/// The size of the map on the loading screens, menu units.
struct sMapLayout
{
    FloatTweakVariable mWidth{0.3f, "loading_screens/map/width", 0.05f, 1.0f};
    FloatTweakVariable mHeight{0.3f, "loading_screens/map/height", 0.05f, 0.75f};
};
sMapLayout gMapLayout;

cTelemetryLoadingScreen gTelemetryScreen;

void ReleaseMapOfLevel(void*)
{
    gTelemetryScreen.ReleaseComingMap();
}

float SmallFontSize()
{
    // The front end's small font size, when the menus have declared it.
    if (const auto* small =
            dynamic_cast<const FloatTweakVariable*>(FindTweakVariable("newfrontend/COMMON/Font/02: Small Font Size")))
        return small->Value();
    return kSmallFontFallback;
}

const char* Text(int32_t id)
{
    const char* s = LanguageTable::GetString(id);
    return s ? s : "";
}

void DrawChecklist(float alpha)
{
    const int32_t trackId = RaceTrackId();
    const TrackData* track = GetTrackData(trackId);
    if (trackId < 0 || trackId >= kChecklistTracks || !track)
        return;
    Colour black = ColourBlack;
    black.a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    const TextStyle style = TextStyle::Init(SmallFontSize(), black);
    const float x = SafeAreaLeft(true) + gTelemetry.mCheckX.Value();
    float y = SafeAreaTop() + gTelemetry.mCheckY.Value();
    const char* name = IsKvTheme() && track->mKvName.Text()[0] ? track->mKvName.Text() : track->mName.Text();
    DrawText({x, y}, style, name ? name : "", 0);
    const float width = gTelemetry.mCheckWidth.Value();
    const uint32_t done = GetPlayerProfile(std::max(0, CurrentProfileSlot())).mAchievements[trackId];
    for (int32_t i = 0; i < kAchievements; ++i)
    {
        y += style.LineHeight();
        DrawTextInBox({x, y}, {x + width - 0.01f, y + style.LineHeight()}, style,
                      Text(TextId::kAchievementCleanLap + i), TextFlags::kShrinkToFit);
        DrawText({x + width, y}, style, Text(done & (1u << i) ? TextId::kYes : TextId::kNo), 0);
    }
}

void DrawSectionText(const sTelemetryLap& lap, float alpha)
{
    const uint8_t grey = uint8_t(std::clamp(gTelemetry.mMaxGrey.Value(), 0.0f, 1.0f) * 255.0f);
    TextStyle style = TextStyle::Init(gTelemetry.mTextSize.Value(), Colour(grey, grey, grey, 255));
    const float step = style.LineHeight();
    if (!(step > 0.0f))
        return;
    const float x0 = SafeAreaRight(true) - gTelemetry.mTextX.Value();
    float y = -gTelemetryScreen.Scroll();
    for (int32_t i = 0; i < kMaxTrackSections && y <= ScreenBottom(); ++i)
    {
        if (lap.mSectionTime[i] == 0)
            continue;
        char time[32];
        FormatSeconds(time, sizeof time, lap.mSectionTime[i], 2);
        char line[64];
        StrFormat(line, sizeof line, "Section %d = %s", int(i), time);
        for (int32_t j = 0; j < kTextRows; ++j, y += step)
        {
            if (y > ScreenBottom() || (j == kTextRows - 1 && y >= -0.05f))
                continue;
            const float opacity =
                j % 4 == 3 ? gTelemetry.mMaxAlpha.Value() : float(j % 4) * 0.25f * gTelemetry.mFadeAlpha.Value();
            for (int32_t k = 1; k <= kTextCopies; ++k)
            {
                style.colour.a = uint8_t(std::clamp((1.0f - 0.2f * float(k)) * opacity * alpha, 0.0f, 1.0f) * 255.0f);
                DrawText({x0 - float(k) * gTelemetry.mColumn.Value(), y}, style, line, 0);
            }
        }
    }
}

void DrawLapLabels(const sTelemetryLap& lap, float left, float alpha)
{
    const uint8_t a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    const float x = left + gTelemetry.mTimeX.Value(), y = gTelemetry.mTimeY.Value();
    DrawText({x, y}, TextStyle::Init(gTelemetry.mFont1.Value(), Colour(0, 0, 0, a)), Text(TextId::kTelemetryHeading),
             0);
    char time[32];
    FormatRaceTime(time, sizeof time, lap.mLapTime, 2, 0);
    char line[128];
    StrFormat(line, sizeof line, "%s %s", Text(TextId::kLapTime), time);
    DrawText({x, y + gTelemetry.mTimeGap.Value()}, TextStyle::Init(gTelemetry.mFont2.Value(), Colour(102, 102, 102, a)),
             line, 0);
}

} // namespace

cTelemetryLoadingScreen::cTelemetryLoadingScreen() : cLoadingScreen(eLoadingScreen::Telemetry, 0.2f, ColourBlack) {}

cTelemetryLoadingScreen::~cTelemetryLoadingScreen() = default;

cTelemetryLoadingScreen& cTelemetryLoadingScreen::Get()
{
    return gTelemetryScreen;
}

void cTelemetryLoadingScreen::SetActive(bool)
{
    ReleaseComingMap();
    if (!IsRaceUpdate(PendingState().mUpdate))
        return;
    const TrackData* track = GetTrackData(RaceTrackId());
    if (!track || RaceTrackId() == kNoTrack || !track->mFileName.Text()[0])
        return;
    const std::string folder =
        TrackFolderName(track->mFileName.Text(), track->mTrackType == GameType::Kv, gGameSettings.IsRainy());
    char path[512];
    StrFormat(path, sizeof path, "track_archive|%s/%s.map", folder.c_str(), folder.c_str());
    ReadComingMap(path, ChosenCheats().On(eCheat::ReverseTrack));
    // The map's page lives on this load's level: it goes before the level does.
    if (mMap)
        if (cKvHeapInterface* heap = GetGameHeap())
            heap->AddReleaseCallback(&ReleaseMapOfLevel, nullptr);
}

void cTelemetryLoadingScreen::ReadComingMap(const char* path, bool reversed)
{
    ReleaseComingMap();
    Loader loader;
    if (!loader.OpenQuiet(path))
    {
        DebugPrintf("Track map %s is missing: the loading screens show no map\n", path);
        return;
    }
    std::string reason;
    if (!ReadTrackSections(loader, reversed, mSections, &reason))
    {
        DebugPrintf("Track map %s is unusable (%s): the loading screens show no map\n", path, reason.c_str());
        return;
    }
    auto map = std::make_unique<cTrackMap>();
    if (!loader.Seek(0, false) || !map->Read(loader, &reason))
    {
        mSections.Clear();
        DebugPrintf("Track map %s is unusable (%s): the loading screens show no map\n", path, reason.c_str());
        return;
    }
    mMap = std::move(map);
    VesSetArchiveKeepOpen(true);
}

void cTelemetryLoadingScreen::ReleaseComingMap()
{
    mMap.reset();
    mSections.Clear();
}

void cTelemetryLoadingScreen::Start()
{
    mScroll = 0.0f;
    cLoadingScreen::Start();
}

void cTelemetryLoadingScreen::SetData(const sTelemetryLap* lap)
{
    mHasRecord = lap != nullptr;
    mRecord = lap ? *lap : sTelemetryLap{};
}

void cTelemetryLoadingScreen::AdvanceScroll(float frameTicks)
{
    mScroll += frameTicks * gTelemetry.mScrollSpeed.Value();
}

bool TakeRaceTelemetry()
{
    gTelemetryScreen.SetData(nullptr);
    if (!CurrentRace() || RaceCameraCount() != 1)
        return false;
    const cRaceBike& bike = RaceCamera(0).Target();
    if (bike.Type() != eBikeType::Human)
        return false;
    const sTelemetryLap& best = bike.mSections.mBestLap;
    if (best.mLapTime <= 0)
        return false;
    gTelemetryScreen.SetData(&best);
    return true;
}

void DrawComingTrackMap(MenuPoint topLeft, MenuPoint bottomRight, const sTelemetryLap* lap, float alpha)
{
    const cTrackMap* map = gTelemetryScreen.ComingMap();
    if (!map || !(map->Width() > 0.0f) || !(map->Height() > 0.0f))
        return;
    const float boxW = bottomRight.x - topLeft.x, boxH = bottomRight.y - topLeft.y;
    const float round = RoundX();
    const float k = std::min(boxW / (map->Width() * round), boxH / map->Height());
    if (!(k > 0.0f) || !(round > 0.0f))
        return;
    const float kx = k * round;
    const MenuPoint origin{topLeft.x + (boxW - map->Width() * kx) / 2, topLeft.y + (boxH - map->Height() * k) / 2};
    const uint8_t a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 230.0f);
    // Sprites take 128 as a texel's own colour, so the look's colour is halved to show as itself.
    Colour timed;
    GetThemeHighlightColour(timed, false);
    timed.Set(uint8_t(timed.r / 2), uint8_t(timed.g / 2), uint8_t(timed.b / 2), a);
    const sSectionList& sections = gTelemetryScreen.ComingSections();
    for (int32_t piece = 0; piece < map->PieceCount(); ++piece)
    {
        // A section's time lies in the lap record by the section's place in the list.
        bool wasTimed = false;
        for (size_t s = 0; lap && s < sections.mEntries.size() && s < size_t(kMaxTrackSections); ++s)
            wasTimed = wasTimed || (sections.mEntries[s].mThird == piece && lap->mSectionTime[s] > 0);
        MenuPoint tl, br;
        map->CellBox(piece, tl, br);
        DrawSpriteFromAtlas({origin.x + tl.x * kx, origin.y + tl.y * k}, {origin.x + br.x * kx, origin.y + br.y * k},
                            map->Page(), uint32_t(piece), wasTimed ? timed : Colour(24, 24, 24, a), 0);
    }
}

void TelemetryLoadingDraw()
{
    cTelemetryLoadingScreen& screen = gTelemetryScreen;
    ClearBackBuffer();
    screen.Tick();
    const float alpha = screen.Alpha();
    BeginLoading2D();
    DrawChecklist(alpha);
    UIBatch::End();
    if (const sTelemetryLap* lap = screen.Record())
    {
        screen.AdvanceScroll(screen.FrameTicks());
        DrawSectionText(*lap, alpha);
    }
    UIBatch::End();
    const float w = gMapLayout.mWidth.Value(), h = gMapLayout.mHeight.Value();
    const MenuPoint centre{SafeAreaRight(true) - gTelemetry.mMapX.Value(), gTelemetry.mMapY.Value()};
    DrawComingTrackMap({centre.x - w / 2, centre.y - h / 2}, {centre.x + w / 2, centre.y + h / 2}, screen.Record(),
                       alpha);
    DrawCornerLogo(false, false);
    screen.mCaptionColour = ColourBlack;
    DrawLoadingCaption(screen);
    UIBatch::End();
    const float s = SafeAreaLeft(true);
    Colour kv;
    GetThemeHighlightColour(kv, false);
    kv.a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    Colour white = ColourWhite;
    white.a = kv.a;
    DrawRect({s + gTelemetry.mBox1Left.Value(), gTelemetry.mBox1Top.Value()},
             {s + gTelemetry.mBox1Right.Value(), gTelemetry.mBox1Bottom.Value()}, kv);
    DrawRect({s + gTelemetry.mBox2Left.Value(), gTelemetry.mBox2Top.Value()},
             {s + gTelemetry.mBox2Right.Value(), gTelemetry.mBox2Bottom.Value()}, white);
    if (const sTelemetryLap* lap = screen.Record())
        DrawLapLabels(*lap, s, alpha);
    UIBatch::End();
    DrawLoadingSpinner(screen);
    UIBatch::End();
}

} // namespace Pigmo2
