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
#include "frontend/menu/menu_selection.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/font_sprites.h"
#include "frontend/text/text_layout.h"
#include "game/camera/race_camera.h"
#include "game/race/race_state.h"
#include "game/race/track_achievements.h"
#include "gen/text_ids.h"
#include "overlays/overlay.h"
#include "overlays/section_classes.h"
#include "overlays/track_map.h"
#include "race/track_sections.h"
#include "scripting/records/records.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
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
    FloatTweakVariable mMapCentreX{0.6258f, "overlays/screens/telemetry/0: map centre x", 0.0f, 1.0f};
    FloatTweakVariable mMapCentreY{0.2988f, "overlays/screens/telemetry/0: map centre y", 0.0f, 0.75f};
    FloatTweakVariable mMapScale{1.25f, "overlays/screens/telemetry/0: map scale", 0.5f, 2.0f};
    FloatTweakVariable mKeyX{0.1f, "overlays/screens/telemetry/1: key tl x", 0.0f, 1.0f};
    FloatTweakVariable mKeyY{0.53f, "overlays/screens/telemetry/1: key tl y", 0.01f, 0.75f};
    FloatTweakVariable mKeyDot{0.04f, "overlays/screens/telemetry/key/0: dot size", 0.01f, 0.1f};
    FloatTweakVariable mKeyFont1{18.0f, "overlays/screens/telemetry/key/1: font 1 size", 5.0f, 30.0f};
    FloatTweakVariable mKeyGrey1{0.1f, "overlays/screens/telemetry/key/1: font 1 col", 0.0f, 1.0f};
    FloatTweakVariable mKeyFont2{18.0f, "overlays/screens/telemetry/key/2: font 2 size", 5.0f, 30.0f};
    FloatTweakVariable mKeyGrey2{0.4f, "overlays/screens/telemetry/key/2: font 2 col", 0.0f, 1.0f};
    FloatTweakVariable mKeyGap1{0.01f, "overlays/screens/telemetry/key/3: text gap size 1", 0.0f, 0.1f};
    FloatTweakVariable mKeyGap2{0.01f, "overlays/screens/telemetry/key/3: text gap size 2", 0.0f, 0.1f};
    FloatTweakVariable mKeyYGap{0.01f, "overlays/screens/telemetry/key/4: y gap", 0.0f, 0.1f};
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
constexpr float kMapHeightAtScaleOne = 0.42f; ///< Menu units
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

namespace
{
// The achievements are the followed player's at this track: a rider without a profile has none (false).
bool FollowedAchievements(uint32_t& done)
{
    const cRaceBike* bike = FollowedBike();
    const PlayerProfile* profile = bike ? ProfileOfRacer(bike->GameData()) : nullptr;
    const cRace* race = CurrentRace();
    if (!profile || !race || race->mTrackId < 0 || race->mTrackId >= kTrackCount)
        return false;
    done = profile->mAchievements[race->mTrackId];
    return true;
}
} // namespace

void ShowTrackAchievementsScreen()
{
    TrackAchievementsScreen* screen = gAchievements.Get();
    if (!screen)
        return;
    uint32_t done = 0;
    const bool known = FollowedAchievements(done);
    DebugPrintf("Track achievements shown: %s %u\n", known ? "won" : "no profile", done);
    ShowScreen(screen, nullptr, -1, ScreenLayer::kOwn, true, false);
}

TelemetryScreen::TelemetryScreen() : BaseScreen(ScreenLayer::kMenu, kInfoScreenFlags) {}

TelemetryScreen::~TelemetryScreen() = default;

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
    mMap.reset();
    if (const cRace* race = CurrentRace())
    {
        char path[512];
        StrFormat(path, "track_archive|%s/%s.map", race->mTrack.Folder().c_str(), race->mTrack.Folder().c_str());
        mMap = cTrackMap::Load(path);
    }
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
    DrawLapOverMap(block);
    DrawKey(block);
    const float x = gLayout.mTrackNameX.Value();
    const float y = gLayout.mTrackNameY.Value();
    DrawTextInBox({x - kTrackNameWidth, y}, {x, y + kTrackNameHeight}, TextStyle::Init(LargeFontSize(), ColourBlack),
                  TrackName(), TextFlags::kShrinkToFit | TextFlags::kTopRight);
}

void TelemetryScreen::DrawLapOverMap(const sTelemetryData& block) const
{
    const cRaceBike* bike = FollowedBike();
    const cRace* race = CurrentRace();
    if (!mMap || !bike || !race || !UIBatch::IsSprite())
        return;
    // The selected lap: a finished one, or the one being ridden after them.
    const sSectionProgress& laps = bike->mSections;
    const bool finished = block.mSelection >= 0 && size_t(block.mSelection) < laps.mLaps.size();
    const sTelemetryLap& lap = finished ? laps.mLaps[size_t(block.mSelection)] : laps.mLap;
    const sTelemetryLap* reference = laps.mBestLap.mLapTime > 0 ? &laps.mBestLap : nullptr;
    const cTrackSections& sections = race->mTrack.Sections();
    // At a scale of 1 the map stands kMapHeightAtScaleOne high, its centre where the layout puts it.
    const float k = gLayout.mMapScale.Value() * 0.5f * kMapHeightAtScaleOne / std::max(1.0f, mMap->Height());
    const MenuPoint origin{gLayout.mMapCentreX.Value() - mMap->Width() * k * 0.5f,
                           gLayout.mMapCentreY.Value() - mMap->Height() * k * 0.5f};
    for (int32_t piece = 0; piece < mMap->PieceCount(); ++piece)
    {
        // Each section names the piece of the outline it is drawn as; a piece no section names was not raced.
        eSectionClass shown = eSectionClass::NotRaced;
        for (int s = 0; s < sections.Count(); ++s)
            if (sections.Section(s).mName == piece)
            {
                shown = ClassifySection(lap, s, reference);
                break;
            }
        MenuPoint a, b;
        mMap->CellBox(piece, a, b);
        DrawSpriteFromAtlas({origin.x + a.x * k, origin.y + a.y * k}, {origin.x + b.x * k, origin.y + b.y * k},
                            mMap->Page(), uint32_t(piece), SectionColour(shown, piece % 2 == 0), 0);
    }
}

void TelemetryScreen::DrawKey(const sTelemetryData& block) const
{
    struct sEntry
    {
        eSectionClass mClass;
        int32_t mColourText, mWordText;
    };
    constexpr sEntry kEntries[kKeyEntries] = {
        {eSectionClass::Perfect, TextId::kTelemetryKeyPerfect, TextId::kTelemetryWordPerfect},
        {eSectionClass::Ok, TextId::kTelemetryKeyOk, TextId::kTelemetryWordOk},
        {eSectionClass::OffRoad, TextId::kTelemetryKeyOffRoad, TextId::kTelemetryWordOffRoad},
        {eSectionClass::Crashed, TextId::kTelemetryKeyCrashed, TextId::kTelemetryWordCrashed},
    };
    const float fade = float(std::max(1, gLayout.mKeyFadeTime.Value()));
    const float d = gLayout.mKeyDot.Value();
    MenuPoint p{gLayout.mKeyX.Value(), gLayout.mKeyY.Value()};
    for (int32_t i = 0; i < kKeyEntries; ++i)
    {
        // One entry at a time; while the key moves on, the next fades in over the last.
        float alpha = 0.0f;
        if (block.mKeyShown)
            alpha = i == block.mKeyIndex ? 1.0f : 0.0f;
        else if (i == block.mKeyIndex)
            alpha = float(block.mKeyTicks) / fade;
        else if (i == (block.mKeyIndex + kKeyEntries - 1) % kKeyEntries)
            alpha = 1.0f - float(block.mKeyTicks) / fade;
        const auto a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
        Colour dot = SectionColour(kEntries[i].mClass, false);
        dot.a = a;
        DrawRect(p, {p.x + d, p.y + d}, Colour(128, 128, 128, a));
        DrawRect({p.x + d * 0.15f, p.y + d * 0.15f}, {p.x + d * 0.85f, p.y + d * 0.85f}, dot);
        Colour grey1, grey2;
        grey1.SetGrey(gLayout.mKeyGrey1.Value(), alpha);
        grey2.SetGrey(gLayout.mKeyGrey2.Value(), alpha);
        const TextStyle first = TextStyle::Init(gLayout.mKeyFont1.Value(), grey1);
        const TextStyle second = TextStyle::Init(gLayout.mKeyFont2.Value(), grey2);
        const char* colourText = LanguageTable::GetString(kEntries[i].mColourText);
        const float x1 = p.x + d + gLayout.mKeyGap1.Value();
        DrawTextInBox({x1, p.y}, {x1 + 1.0f, p.y + d}, first, colourText, TextFlags::kMiddleLeft);
        const float x2 = x1 + MeasureTextWidth(first, colourText) + gLayout.mKeyGap2.Value();
        DrawTextInBox({x2, p.y}, {x2 + 1.0f, p.y + d}, second, LanguageTable::GetString(kEntries[i].mWordText),
                      TextFlags::kMiddleLeft);
        p.y += d + gLayout.mKeyYGap.Value();
    }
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
    uint32_t done = 0;
    if (!FollowedAchievements(done))
        return;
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
