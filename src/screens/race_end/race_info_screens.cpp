#include "screens/race_end/race_info_screens.h"

#include "screens/framework/button_bar.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/popup_box.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/format/time_format.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "game/camera/race_camera.h"
#include "game/race/race_state.h"
#include "game/race/track_achievements.h"
#include "gen/text_ids.h"
#include "overlays/overlay.h"
#include "race/track_sections.h"
#include "scripting/records/records.h"
#include "tweak/tweak.h"

#include "core/format.h"
#include "core/language_table.h"
#include "core/str.h"

#include <algorithm>
#include <cmath>

namespace
{

tRegisteredScreen<TelemetryScreen> gTelemetry{ScreenContext::kRace};
tRegisteredScreen<TrackAchievementsScreen> gAchievements{ScreenContext::kRace};

struct sInfoScreenLayout
{
    IntTweakVariable mKeyOnTime{160, "overlays/screens/telemetry/key/5: on time", 1, 240};
    IntTweakVariable mKeyFadeTime{20, "overlays/screens/telemetry/key/5: fade time", 1, 240};
    FloatTweakVariable mTrackNameX{0.9f, "overlays/screens/telemetry/trackname/01: X", 0.0f, 1.0f};
    FloatTweakVariable mTrackNameY{0.1852f, "overlays/screens/telemetry/trackname/02: Y", 0.0f, 0.75f};
    FloatTweakVariable mAchieveTop{0.21f, "overlays/screens/track achievements/0: y top", 0.0f, 0.75f};
    FloatTweakVariable mAchieveGap{0.01f, "overlays/screens/track achievements/0: y gap", 0.0f, 0.1f};
    FloatTweakVariable mAchieveTextX{0.2f, "overlays/screens/track achievements/1: text x", 0.0f, 1.0f};
    FloatTweakVariable mAchieveSize{20.0f, "overlays/screens/track achievements/2: font size", 10.0f, 30.0f};
    FloatTweakVariable mTickX{0.17f, "overlays/screens/track achievements/3: tick x", 0.0f, 1.0f};
    FloatTweakVariable mTickScale{0.9f, "overlays/screens/track achievements/3: tick scale", 0.0f, 1.0f};
};
sInfoScreenLayout gLayout;

constexpr uint32_t kInfoScreenFlags = ScreenFlags::kPausesRace | ScreenFlags::kDimsRace;
constexpr int32_t kKeyEntries = 4;
constexpr float kTrackNameWidth = 0.35f;
constexpr float kTrackNameHeight = 0.1f;
constexpr float kLegendScale = 1.0f;
constexpr float kSelectedBarWidth = 0.3f;
constexpr float kUnselectedBarWidth = 0.2f;

const cRaceBike* FollowedBike()
{
    return CurrentRace() && RaceCameraCount() > 0 ? &RaceCamera(0).Target() : nullptr;
}

const TrackData* CurrentTrack()
{
    const cRace* race = CurrentRace();
    return race ? GetTrackData(race->mTrackId) : nullptr;
}

const char* TrackName()
{
    const TrackData* track = CurrentTrack();
    if (!track)
        return "";
    const bool kvLook = GetFrontEndTheme() == FrontEndThemes::kKv;
    const char* name = kvLook ? track->mKvName.Text() : track->mName.Text();
    return name ? name : "";
}

// The key's cycle: each entry alone for its on time, then a cross-fade into the next for the fade time.
void StepKey(sTelemetryData& data)
{
    ++data.mKeyTicks;
    if (data.mKeyShown && data.mKeyTicks > gLayout.mKeyOnTime.Value())
    {
        data.mKeyTicks = 0;
        data.mKeyShown = false;
        data.mKeyIndex = (data.mKeyIndex + 1) % kKeyEntries;
    }
    else if (!data.mKeyShown && data.mKeyTicks > gLayout.mKeyFadeTime.Value())
    {
        data.mKeyTicks = 0;
        data.mKeyShown = true;
    }
}

} // namespace

TelemetryScreen* Telemetry()
{
    return gTelemetry.Get();
}

void ShowTelemetryScreen()
{
    if (TelemetryScreen* screen = gTelemetry.Get())
        ShowScreen(screen, nullptr, sTelemetryData{}, -1, ScreenLayer::kOwn, true, false);
}

void ShowTrackAchievementsScreen()
{
    if (TrackAchievementsScreen* screen = gAchievements.Get())
        ShowScreen(screen, nullptr, -1, ScreenLayer::kOwn, true, false);
}

TelemetryScreen::TelemetryScreen() : BaseScreen(ScreenLayer::kMenu, kInfoScreenFlags) {}

std::unique_ptr<sScreenData> TelemetryScreen::AdoptData(const sScreenData& given) const
{
    return CopyDataAs<sTelemetryData>(given);
}

void TelemetryScreen::BuildLapList(const sSectionProgress& laps, int32_t runningLap)
{
    mCount = 0;
    int32_t best = -1;
    for (size_t i = 0; i < laps.mLaps.size(); ++i)
    {
        const int32_t time = laps.mLaps[i].mLapTime;
        if (time > 0 && (best < 0 || time < laps.mLaps[size_t(best)].mLapTime))
            best = int32_t(i);
    }
    const int32_t finished = int32_t(laps.mLaps.size());
    const int32_t listed = std::min(finished + (runningLap > finished ? 1 : 0), kMaxLaps);
    for (int32_t i = 0; i < listed; ++i)
    {
        // A finished lap that did not count has no time of its own: it reads as incomplete and invalid.
        const bool finishedLap = i < finished;
        const int32_t time = finishedLap ? laps.mLaps[size_t(i)].mLapTime : -1;
        char shown[32];
        if (time > 0)
            FormatRaceTime(shown, sizeof(shown), time, 2, 0);
        else
            StrCopy(shown, LanguageTable::GetString(TextId::kIncomplete));
        char* text = mTexts[size_t(i)].data();
        StrFormat(text, kLapTextSize, "%s %d (%s) ", LanguageTable::GetString(TextId::kTelemetryLap), i + 1, shown);
        if (finishedLap && time <= 0)
            StrAppend(text, kLapTextSize, LanguageTable::GetString(TextId::kInvalid));
        if (i == best)
            StrAppend(text, kLapTextSize, LanguageTable::GetString(TextId::kTelemetryBest));
        mItems[size_t(i)] = MenuItem::FromText(text);
        ++mCount;
    }
}

void TelemetryScreen::Enter(sScreenData& data)
{
    mCount = 0;
    if (const cRaceBike* bike = FollowedBike())
        BuildLapList(bike->mSections, bike->mProgress.mLap);
    sTelemetryData& block = static_cast<sTelemetryData&>(data);
    block.mKeyTicks = 0;
    block.mKeyIndex = 0;
    block.mKeyShown = true;
}

void TelemetryScreen::Update(sScreenData& data)
{
    sTelemetryData& block = static_cast<sTelemetryData&>(data);
    UpdateMenuScroll(LapItems(), block.mSelection, block.mScroll);
}

int32_t TelemetryScreen::HandleInput(sScreenData& data, uint32_t buttons)
{
    if (buttons & MenuButton::kBack)
    {
        GoBackScreen(ScreenLayer::kMenu);
        return ScreenResult::kBack;
    }
    sTelemetryData& block = static_cast<sTelemetryData&>(data);
    MoveMenuSelection(LapItems(), block.mSelection, block.mScroll, buttons, true);
    StepKey(block);
    return ScreenResult::kNothing;
}

void TelemetryScreen::Draw(sScreenData& data, float position, bool)
{
    const sTelemetryData& block = static_cast<const sTelemetryData&>(data);
    DrawScreenTitle(this, LanguageTable::GetString(TextId::kTelemetry), position);
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kMoveLegend), ButtonGlyph::kUpDown, kLegendScale);
    ButtonBar::Add(LanguageTable::GetString(TextId::kCancel), ButtonGlyph::kBack, kLegendScale);
    ButtonBar::Draw();
    if (mCount > 0)
    {
        PopupMenuSpec menu(LapItems(), block.mSelection, block.mScroll, PopupMenuKind::kVertical);
        menu.mParams.mSelectedWidth = kSelectedBarWidth;
        menu.mParams.mUnselectedWidth = kUnselectedBarWidth;
        DrawPopupMenu(menu, 1.0f - std::fabs(position), position, PopupFlags::kNoLegend);
    }
    const float x = gLayout.mTrackNameX.Value();
    const float y = gLayout.mTrackNameY.Value();
    DrawTextInBox({x - kTrackNameWidth, y}, {x, y + kTrackNameHeight}, TextStyle::Init(LargeFontSize(), ColourBlack),
                  TrackName(), TextFlags::kShrinkToFit | TextFlags::kTopRight);
}

TrackAchievementsScreen::TrackAchievementsScreen()
    : BaseScreen(ScreenLayer::kMenu, kInfoScreenFlags), mTextures(std::make_unique<cTextureRequestList>())
{
    mTextures->Add("root_archive|overlays/track_achievement.tex", &mTick);
    mTextures->Process();
}

TrackAchievementsScreen::~TrackAchievementsScreen()
{
    mTextures->Release();
}

int32_t TrackAchievementsScreen::HandleInput(sScreenData&, uint32_t buttons)
{
    if (buttons & MenuButton::kBack)
    {
        GoBackScreen(ScreenLayer::kMenu);
        return ScreenResult::kBack;
    }
    return ScreenResult::kNothing;
}

void TrackAchievementsScreen::Draw(sScreenData&, float position, bool)
{
    char title[128];
    StrFormat(title, "%s - %s", LanguageTable::GetString(TextId::kTrackAchievements), TrackName());
    DrawScreenTitle(this, title, position);
    ButtonBar::Begin(0.0f);
    ButtonBar::Add(LanguageTable::GetString(TextId::kBack), ButtonGlyph::kBack, kLegendScale);
    ButtonBar::Draw();
    // The achievements are the followed player's: a rider without a profile has none.
    const cRaceBike* bike = FollowedBike();
    const PlayerProfile* profile = bike ? ProfileOfRacer(bike->GameData()) : nullptr;
    const cRace* race = CurrentRace();
    if (!profile || !race || race->mTrackId < 0 || race->mTrackId >= kTrackCount)
        return;
    const uint32_t done = profile->mAchievements[race->mTrackId];
    const TextStyle style = TextStyle::Init(gLayout.mAchieveSize.Value(), ColourBlack);
    const float h = style.LineHeight() + gLayout.mAchieveGap.Value();
    float y = gLayout.mAchieveTop.Value();
    for (int32_t i = 0; i < int32_t(eTrackAchievement::Count); ++i, y += h)
    {
        DrawText({gLayout.mAchieveTextX.Value(), y}, style, LanguageTable::GetString(TextId::kAchievementCleanLap + i),
                 TextFlags::kMiddleLeft);
        if (!(done & AchievementBit(eTrackAchievement(i))) || !mTick)
            continue;
        const float half = style.LineHeight() * gLayout.mTickScale.Value() * 0.5f;
        const MenuPoint c{gLayout.mTickX.Value(), y};
        DrawSprite({c.x - half, c.y - half}, {c.x + half, c.y + half}, mTick, ColourMidGrey, 0);
    }
}
