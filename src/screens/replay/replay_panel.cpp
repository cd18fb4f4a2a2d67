#include "screens/replay/replay_panel.h"

#include "screens/replay/panel_views.h"

#include "screens/framework/alert_screen.h"
#include "screens/framework/name_entry_screen.h"
#include "screens/framework/screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/race/pause_menu.h"
#include "screens/race_end/race_results_screen.h"
#include "screens/race_end/race_small_screens.h"
#include "screens/race_end/replay_name.h"

#include "frontend/draw/menu_space.h"
#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/loading/corner_logo.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/text/font_sprites.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/replay/replay_files.h"
#include "game/replay/replay_viewer.h"
#include "game/settings/game_settings.h"
#include "overlays/overlay.h"
#include "race/race_bike.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/language_table.h"
#include "core/str.h"
#include "core/utf8.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{

struct sReplayPanelLayout
{
    FloatTweakVariable mXSpacing{25.0f, "overlays/replay_panel/x_spacing", 0.0f, 128.0f};
    FloatTweakVariable mYSpacing{19.0f, "overlays/replay_panel/y_spacing", 0.0f, 128.0f};
    FloatTweakVariable mIconSize{36.75f, "overlays/replay_panel/icon_size", 0.0f, 64.0f};
    FloatTweakVariable mTextMargin{5.19f, "overlays/replay_panel/text_margin", -32.0f, 32.0f};
    FloatTweakVariable mTimeOffsetX{0.1615f, "overlays/replay_panel/time_offset_x", 0.0f, 1.0f};
    FloatTweakVariable mTimeOffsetY{0.065f, "overlays/replay_panel/time_offset_y", 0.0f, 1.0f};
    FloatTweakVariable mTimeWidth{0.1f, "overlays/replay_panel/time_width", 0.0f, 1.0f};
    FloatTweakVariable mTimeHeight{0.1f, "overlays/replay_panel/time_height", 0.0f, 1.0f};
    IntTweakVariable mTimeFontSize{9, "overlays/replay_panel/time_font_size", 0, 32};
    FloatTweakVariable mBarX{0.5609f, "overlays/replay_panel/replay_bar_x", 0.0f, 1.0f};
    FloatTweakVariable mBarX4by3{0.5477f, "overlays/replay_panel/replay_bar_x (4by3)", 0.0f, 1.0f};
    FloatTweakVariable mBarY{0.4367f, "overlays/replay_panel/replay_bar_y", 0.0f, 1.0f};
    FloatTweakVariable mBarW{0.42f, "overlays/replay_panel/replay_bar_w", 0.0f, 1.0f};
    FloatTweakVariable mBarH{0.23f, "overlays/replay_panel/replay_bar_h", 0.0f, 1.0f};
    FloatTweakVariable mPanelOffsetX{-0.03f, "overlays/replay_panel/replay_panel_offset_x", -0.1f, 0.1f};
    FloatTweakVariable mPanelOffsetX4by3{0.05f, "overlays/replay_panel/replay_panel_offset_x (4by3)", -0.1f, 0.1f};
    FloatTweakVariable mPanelOffsetY{0.064f, "overlays/replay_panel/replay_panel_offset_y", -0.1f, 0.1f};
    FloatTweakVariable mTextBoxWidth{0.1914f, "overlays/replay_panel/replay_text_box_width", 0.0f, 1.0f};
    FloatTweakVariable mDescOffsetY{0.05f, "overlays/replay_panel/Desc Offset Y", -0.1f, 0.1f};
    FloatTweakVariable mHelperX{-0.0305f, "overlays/replay_panel/Button Helper X", -0.1f, 0.1f};
    FloatTweakVariable mHelperX4by3{-0.1091f, "overlays/replay_panel/Button Helper X (4by3)", -0.2f, 0.1f};
    FloatTweakVariable mHelperY{-0.0466f, "overlays/replay_panel/Button Helper Y", -0.1f, 0.1f};
    FloatTweakVariable mQuadTlX{0.078f, "overlays/replay_panel/back_quad/01: TL X", -0.5f, 0.5f};
    FloatTweakVariable mQuadTlY{0.06f, "overlays/replay_panel/back_quad/02: TL Y", -0.5f, 0.5f};
    FloatTweakVariable mQuadBrX{-0.0879f, "overlays/replay_panel/back_quad/03: BR X", -0.5f, 0.5f};
    FloatTweakVariable mQuadBrY{-0.102f, "overlays/replay_panel/back_quad/04: BR Y", -0.5f, 0.5f};
    FloatTweakVariable mQuadAlpha{0.5f, "overlays/replay_panel/back_quad/05: Alpha", 0.0f, 1.0f};
    FloatTweakVariable mLogoWidth{0.2049f, "overlays/replay_panel/Replay Logo Width", 0.0f, 0.4f};
    FloatTweakVariable mLogoOffsetX{0.085f, "overlays/replay_panel/Replay Logo Offset X", -0.2f, 0.2f};
    IntTweakVariable mBrightTime{5, "overlays/replay_panel/bright_time", 0, 60};
    FloatTweakVariable mRateIn{0.1f, "overlays/replay_panel/fade/rate_in", 0.0f, 1.0f};
    FloatTweakVariable mRateOut{0.1f, "overlays/replay_panel/fade/rate_out", 0.0f, 1.0f};
    IntTweakVariable mDarkR{64, "overlays/replay_panel/dark/r", 0, 255};
    IntTweakVariable mDarkG{64, "overlays/replay_panel/dark/g", 0, 255};
    IntTweakVariable mDarkB{64, "overlays/replay_panel/dark/b", 0, 255};
    IntTweakVariable mLightR{255, "overlays/replay_panel/light/r", 0, 255};
    IntTweakVariable mLightG{255, "overlays/replay_panel/light/g", 0, 255};
    IntTweakVariable mLightB{255, "overlays/replay_panel/light/b", 0, 255};
};
sReplayPanelLayout gLayout;

// The spacings are set in pixels of a 640-wide screen.
constexpr float kPixelToMenu = 0.0015625f;
constexpr float kTextSize = 14.0f;
constexpr int32_t kFramesPerSecond = 60;

constexpr int32_t kIconCount = 17;
constexpr int32_t kIconTexts[kIconCount] = {TextId::kReplayRider,
                                            TextId::kReplayCamera,
                                            TextId::kReplayJumpToEnd,
                                            TextId::kReplayForward,
                                            TextId::kReplayPauseStep,
                                            TextId::kReplayPlay,
                                            TextId::kReplayRewind,
                                            TextId::kReplaySlowMotion,
                                            TextId::kReplayJumpToStart,
                                            TextId::kReplayStop,
                                            TextId::kReplaySave,
                                            TextId::kReplaySave,
                                            TextId::kReplayHidePanel,
                                            TextId::kRestartRaceLower,
                                            TextId::kRestartRaceLower,
                                            -1,
                                            -1};

class ReplayPanelScreen : public BaseScreen
{
public:
    ReplayPanelScreen();
    ~ReplayPanelScreen() override;

    void Enter(sScreenData& data) override;
    /// Reported once the panel takes input.
    void Shown(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    cPanelIcons mIcons;
    const Texture* mConsole = nullptr;
    const Texture* mLogo = nullptr;
    std::unique_ptr<cTextureRequestList> mTextures;
    bool mPicturesRead = false;
};

tRegisteredScreen<ReplayPanelScreen> gReplayPanel{ScreenContext::kRace};

// The panel's state, one for the game.
struct sReplayPanelState
{
    cReplayPanelGrid mGrid;
    eReplayPanelUse mUse = eReplayPanelUse::PauseMenu;
    ScreenCallback mResultsCallback = nullptr;
    int32_t mPausingPlayer = -1;
    float mAlpha = 0.0f;
    bool mHidden = true;
    bool mSaved = false; ///< This race's replay has been saved
    bool mCovered = false;
    int32_t mFlash = 0;
    int32_t mFlashRow = -1;
    int32_t mFlashColumn = -1;
    int32_t mCamera = 0;
};
sReplayPanelState gPanel;

bool IsLocalHuman(const cRaceBike& bike)
{
    return bike.Type() == eBikeType::Human && bike.GameData().PlayerPort() >= 0;
}

void StepReplayCamera(int32_t direction)
{
    const cRaceBike* followed = PanelFollowedBike();
    gPanel.mCamera = StepPanelCamera(gPanel.mCamera, direction, IsKvTheme(), followed && IsLocalHuman(*followed));
    ApplyPanelCamera(gPanel.mCamera);
    DebugPrintf("Replay camera: %s\n", LanguageTable::GetString(PanelCameraText(gPanel.mCamera)));
}

void RefreshPlayCell()
{
    gPanel.mGrid.ReplaceCell(ReplayViewingState() == eReplayViewingState::Playing ? ePanelIcon::Slow
                                                                                  : ePanelIcon::Play);
}

void Restart()
{
    if (cRace* race = CurrentRace(); race && RaceCameraCount() > 0)
        for (int i = 0; i < race->mBikes.Count(); ++i)
            if (IsLocalHuman(race->mBikes.Bike(i)))
            {
                RaceCamera(0).mRequestedTarget = &race->mBikes.Bike(i);
                break;
            }
    gPanel.mCamera = 0;
    ApplyPanelCamera(gPanel.mCamera);
    ConfirmRaceRestart();
}

void ReplayViewingEnded(const ReplayContext&, int32_t)
{
    DebugPrintf("Replay viewing ended\n");
    switch (gPanel.mUse)
    {
    case eReplayPanelUse::RaceEnd:
        GameFlags |= kGameFlagLeaving | kGameFlagPaused | kGameFlagReplay;
        ShowGameQuitting();
        break;
    case eReplayPanelUse::Results:
        // The race stands where it was left and runs on; its results come back with their own callback.
        GameFlags &= ~uint32_t(kGameFlagPaused);
        CloseScreen(gReplayPanel.Get());
        ShowRaceResults(gPanel.mResultsCallback ? gPanel.mResultsCallback : &NoScreenCallback);
        break;
    case eReplayPanelUse::PauseMenu:
        // The pause menu pauses the race itself, and lets it run on when it is left.
        GameFlags &= ~uint32_t(kGameFlagPaused);
        CloseScreen(gReplayPanel.Get());
        ShowPauseMenu(gPanel.mPausingPlayer);
        break;
    }
}

// A watched saved replay is not offered for saving again, nor one saved already.
bool SaveAllowed()
{
    return ReplaysCanBeSaved() && !gPanel.mSaved;
}

void OnReplayNamed(sScreenData& data, int32_t result)
{
    if (result != 0)
        return;
    const std::string& name = static_cast<sNameEntryData&>(data).mText;
    if (!IsValidReplayName(name.c_str()))
    {
        DebugPrintf("Replay name refused: %s\n", name.c_str());
        return;
    }
    if (SaveReplay(name.c_str()))
    {
        DebugPrintf("Replay saved as %s\n", name.c_str());
        gPanel.mSaved = true;
        gPanel.mGrid.ReplaceCell(ePanelIcon::SaveDisabled);
    }
}

void SaveReplayAs()
{
    if (!SaveAllowed())
        return;
    sNameEntryData entry;
    entry.mTitle = LanguageTable::GetString(TextId::kReplaySave);
    entry.mText = DefaultReplayName();
    entry.mMaxChars = int32_t(kReplayNameChars);
    ShowNameEntry(entry, &OnReplayNamed);
}

void Accept(ePanelIcon icon)
{
    gPanel.mFlash = gLayout.mBrightTime.Value();
    gPanel.mFlashRow = gPanel.mGrid.CursorRow();
    gPanel.mFlashColumn = gPanel.mGrid.CursorColumn();
    if (icon == ePanelIcon::Stop)
    {
        if (gPanel.mUse != eReplayPanelUse::PauseMenu)
            PlayMenuSound(eMenuSound::Back);
    }
    else if (icon != ePanelIcon::Save && icon != ePanelIcon::SaveDisabled)
        PlayMenuSound(eMenuSound::Accept);
    switch (icon)
    {
    case ePanelIcon::Rider: FollowRiderInStandings(-1); break;
    case ePanelIcon::Camera: StepReplayCamera(1); break;
    case ePanelIcon::End: QueueReplayCommand(eReplayCommand::LastKeyframe); break;
    case ePanelIcon::Forward: QueueReplayCommand(eReplayCommand::NextKeyframe); break;
    case ePanelIcon::Pause:
        QueueReplayCommand(ReplayViewingState() == eReplayViewingState::Paused ? eReplayCommand::Step
                                                                               : eReplayCommand::Pause);
        break;
    case ePanelIcon::Play: QueueReplayCommand(eReplayCommand::Play); break;
    case ePanelIcon::Rewind: QueueReplayCommand(eReplayCommand::PreviousKeyframe); break;
    case ePanelIcon::Slow: QueueReplayCommand(eReplayCommand::SlowMotion); break;
    case ePanelIcon::Start: QueueReplayCommand(eReplayCommand::Restart); break;
    case ePanelIcon::Stop: QueueReplayCommand(eReplayCommand::EndViewing); break;
    case ePanelIcon::Hide: gPanel.mHidden = true; break;
    case ePanelIcon::Restart: Restart(); break;
    case ePanelIcon::Save: SaveReplayAs(); break;
    default: break;
    }
}

ReplayPanelScreen::ReplayPanelScreen()
    : BaseScreen(ScreenLayer::kMenu, ScreenFlags::kHidesHud), mTextures(std::make_unique<cTextureRequestList>())
{
}

ReplayPanelScreen::~ReplayPanelScreen()
{
    mTextures->Release();
}

void ReplayPanelScreen::Enter(sScreenData&)
{
    // Most races are never watched back: the panel's pictures are read when it first opens.
    if (!mPicturesRead)
    {
        mTextures->Add("root_archive|overlays/replay_FE_Replay_Console_Bkg_01.tex", &mConsole);
        mTextures->Add("root_archive|overlays/replay_FE_Replay_Txt_Magenta_01.tex", &mLogo);
        mTextures->Process();
        mPicturesRead = true;
    }
    cReplayPanelGrid& grid = gPanel.mGrid;
    grid.Reset();
    RefreshPlayCell();
    gPanel.mSaved = false;
    grid.ReplaceCell(SaveAllowed() ? ePanelIcon::Save : ePanelIcon::SaveDisabled);
    grid.ReplaceCell(RaceRestartAllowed() ? ePanelIcon::Restart : ePanelIcon::RestartDisabled);
    grid.PutCursorOn(ePanelIcon::Stop);
    gPanel.mCamera = PanelCameraIndexOf(eCameraMode::TvCam);
    gPanel.mAlpha = 0.0f;
    gPanel.mHidden = true;
    gPanel.mCovered = false;
    gPanel.mFlash = 0;
    QueueReplayCommand(eReplayCommand::Play);
}

void ReplayPanelScreen::Shown(sScreenData&)
{
    DebugPrintf("Replay panel shown\n");
}

void ReplayPanelScreen::Update(sScreenData&)
{
    gPanel.mAlpha = FadePanel(gPanel.mAlpha, gPanel.mHidden, gLayout.mRateIn.Value(), gLayout.mRateOut.Value());
    if (gPanel.mCovered)
        return;
    // The draw-only layer holds the dimmed panel behind the race's screens, which takes no input.
    for (int32_t layer = ScreenLayer::kMenu + 1; layer < ScreenLayer::kCount; ++layer)
        if (layer != ScreenLayer::kDrawOnly && GetLayerScreen(layer))
        {
            gPanel.mCovered = true;
            QueueReplayCommand(eReplayCommand::Pause);
            return;
        }
}

int32_t ReplayPanelScreen::HandleInput(sScreenData&, uint32_t buttons)
{
    gPanel.mCovered = false;
    if (buttons != 0 || ReplayProgress() >= 1.0f)
    {
        const bool wasHidden = gPanel.mHidden;
        gPanel.mHidden = false;
        if (wasHidden)
        {
            DebugPrintf("Replay panel raised\n");
            return ScreenResult::kNothing;
        }
    }
    RefreshPlayCell();
    cReplayPanelGrid& grid = gPanel.mGrid;
    const bool up = buttons & MenuButton::kUp, down = buttons & MenuButton::kDown;
    const bool left = buttons & MenuButton::kLeft, right = buttons & MenuButton::kRight;
    if (grid.MoveCursor(up, down, left, right))
        PlayMenuSound(up || left ? eMenuSound::Previous : eMenuSound::Next);
    const ePanelIcon icon = grid.CursorIcon();
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
        Accept(icon);
    else if ((buttons & MenuButton::kBack) && icon != ePanelIcon::Rider && icon != ePanelIcon::Camera)
    {
        // The help line offers back on these cells: it leaves the replay, as the stop cell does.
        if (gPanel.mUse != eReplayPanelUse::PauseMenu)
            PlayMenuSound(eMenuSound::Back);
        QueueReplayCommand(eReplayCommand::EndViewing);
    }
    else if (buttons & MenuButton::kBack)
    {
        gPanel.mFlash = gLayout.mBrightTime.Value();
        gPanel.mFlashRow = grid.CursorRow();
        gPanel.mFlashColumn = grid.CursorColumn();
        PlayMenuSound(eMenuSound::Accept);
        if (icon == ePanelIcon::Rider)
            FollowRiderInStandings(1);
        else
            StepReplayCamera(-1);
    }
    return ScreenResult::kNothing;
}

// The race clock as minutes and seconds in the fonts' seven-segment digits, over a faint row of eights that
// shows the unlit segments.
void DrawRaceTime(MenuPoint topLeft, MenuPoint bottomRight)
{
    const int32_t frame = std::max(gRaceState.mFrame, 0);
    const int32_t seconds = frame / kFramesPerSecond;
    char time[32], unlit[32];
    StrFormat(time, "%d:%02d", seconds / 60, seconds % 60);
    StrCopy(unlit, time);
    for (char* c = unlit; *c; ++c)
        if (*c >= '0' && *c <= '9')
            *c = '8';
    OffsetCodePointsInPlace(time, TextChars::kSegmentDigitOffset, sizeof time);
    OffsetCodePointsInPlace(unlit, TextChars::kSegmentDigitOffset, sizeof unlit);
    const auto channel = [](const IntTweakVariable& v) { return uint8_t(std::clamp(v.Value(), 0, 255)); };
    const float size = float(gLayout.mTimeFontSize.Value());
    const Colour dark(channel(gLayout.mDarkR), channel(gLayout.mDarkG), channel(gLayout.mDarkB), 255);
    const Colour light(channel(gLayout.mLightR), channel(gLayout.mLightG), channel(gLayout.mLightB), 255);
    DrawTextInBox(topLeft, bottomRight, TextStyle::Init(size, dark), unlit, TextFlags::kMiddleRight);
    DrawTextInBox(topLeft, bottomRight, TextStyle::Init(size, light), time, TextFlags::kMiddleRight);
}

void ReplayPanelScreen::Draw(sScreenData&, float position, bool)
{
    if (position != 0.0f || IsScreenShown(SharedAlertScreen()))
        return;
    UIBatch& batch = UIBatch::Get();
    const float savedAlpha = batch.globalAlpha;
    batch.globalAlpha = gPanel.mAlpha;
    const float xs = gLayout.mXSpacing.Value() * kPixelToMenu;
    const float ys = gLayout.mYSpacing.Value() * kPixelToMenu;
    const float icon = gLayout.mIconSize.Value() * kPixelToMenu;
    const float tm = gLayout.mTextMargin.Value() * kPixelToMenu;
    const bool wide = IsWideAspect();
    MenuPoint tl, br;
    SafeAreaRect(false, tl, br);
    const float L = tl.x, T = tl.y, R = br.x, B = br.y;

    const float logoW = gLayout.mLogoWidth.Value();
    const float lx = wide ? gLayout.mLogoOffsetX.Value() : 0.0f;
    if (mLogo)
        DrawSprite({R - logoW + lx, T}, {R + lx, T + logoW * 0.25f}, mLogo, ColourMidGrey);

    const float panelR = R - (wide ? gLayout.mPanelOffsetX.Value() : gLayout.mPanelOffsetX4by3.Value());
    const float panelB = B - gLayout.mPanelOffsetY.Value();
    const float barX = L + (wide ? gLayout.mBarX.Value() : gLayout.mBarX4by3.Value());
    const float barY = T + gLayout.mBarY.Value();
    const float quadAlpha = std::clamp(gLayout.mQuadAlpha.Value(), 0.0f, 1.0f) * 255.0f;
    DrawRect({barX + gLayout.mQuadTlX.Value(), barY + gLayout.mQuadTlY.Value()},
             {barX + gLayout.mBarW.Value() + gLayout.mQuadBrX.Value(),
              barY + gLayout.mBarH.Value() + gLayout.mQuadBrY.Value()},
             Colour(0, 0, 0, uint8_t(std::lround(quadAlpha))));
    if (mConsole)
        DrawSprite({barX, barY}, {barX + gLayout.mBarW.Value(), barY + gLayout.mBarH.Value()}, mConsole, ColourMidGrey);

    const cReplayPanelGrid& grid = gPanel.mGrid;
    const ePanelIcon current = grid.CursorIcon();
    const bool choosesView = current == ePanelIcon::Rider || current == ePanelIcon::Camera;
    const float hx = wide ? gLayout.mHelperX.Value() : gLayout.mHelperX4by3.Value();
    DrawText({R + hx, B + gLayout.mHelperY.Value() - ys * 0.5f}, TextStyle::Init(kTextSize, ColourWhite),
             LanguageTable::GetString(choosesView ? TextId::kReplayCellButtons : TextId::kReplayButtons),
             TextFlags::kMiddleRight);

    const float gx = panelR - 5.0f * xs - icon;
    const float gy = panelB - 3.0f * ys - icon;
    for (int32_t r = 0; r < cReplayPanelGrid::kRows; ++r)
        for (int32_t c = 0; c < cReplayPanelGrid::kColumns; ++c)
        {
            const ePanelIcon cell = grid.Cell(r, c);
            if (cell == ePanelIcon::Empty)
                continue;
            bool highlighted = r == grid.CursorRow() && c == grid.CursorColumn();
            if (gPanel.mFlash > 0 && r == gPanel.mFlashRow && c == gPanel.mFlashColumn)
            {
                highlighted = true;
                --gPanel.mFlash;
            }
            const MenuPoint cellTl{gx + float(c) * xs, gy + float(r) * ys};
            mIcons.Draw(cell, cellTl, {cellTl.x + icon, cellTl.y + icon}, highlighted, {xs, ys});
        }

    // The clock ends at the grid's right edge: on a wide screen the grid sits so far right that the clock's
    // own box would reach past the screen's edge.
    const MenuPoint timeTl{gx + gLayout.mTimeOffsetX.Value(), gy + gLayout.mTimeOffsetY.Value()};
    const float timeRight = std::min(timeTl.x + gLayout.mTimeWidth.Value(), gx + 5.0f * xs + icon);
    DrawRaceTime(timeTl, {timeRight, timeTl.y + gLayout.mTimeHeight.Value()});

    const MenuPoint descTl{gx + tm, gy + 2.0f * ys + gLayout.mDescOffsetY.Value()};
    const MenuPoint descBr{gx + tm + gLayout.mTextBoxWidth.Value(), gy + 2.0f * ys + icon};
    TextStyle style = TextStyle::Init(kTextSize, ColourWhite);
    char description[128] = {};
    if (current == ePanelIcon::Rider)
    {
        const cRaceBike* followed = PanelFollowedBike();
        StrCopy(description, followed ? followed->GameData().mFullName.Text() : "");
        Utf8ToUpperInPlace(description);
        style.FitWidth(description, descBr.x - descTl.x, true);
    }
    else if (current == ePanelIcon::Camera)
        StrCopy(description, LanguageTable::GetString(PanelCameraText(gPanel.mCamera)));
    else if (int32_t(current) >= 0 && int32_t(current) < kIconCount && kIconTexts[int32_t(current)] >= 0)
        StrCopy(description, LanguageTable::GetString(kIconTexts[int32_t(current)]));
    DrawTextInBox(descTl, descBr, style, description, TextFlags::kShrinkToFit | TextFlags::kMiddleLeft);
    batch.globalAlpha = savedAlpha;
}

} // namespace

bool RaceRestartAllowed()
{
    switch (gGameSettings.Mode())
    {
    case eGameMode::Lan:
    case eGameMode::Live:
    case eGameMode::KvQualify:
    case eGameMode::KvRace:
    case eGameMode::ExQualify:
    case eGameMode::ExRace:
    case eGameMode::Practice:
    case eGameMode::Preview: return false;
    default: return true;
    }
}

bool ShowReplayPanel(eReplayPanelUse use, ScreenCallback resultsCallback)
{
    ReplayPanelScreen* screen = gReplayPanel.Get();
    if (!screen)
        return false;
    gPanel.mUse = use;
    gPanel.mResultsCallback = resultsCallback;
    gPanel.mPausingPlayer = PausingPlayer();
    ReplayContext context{};
    context[0] = uint8_t(use);
    if (!StartReplayViewing(&ReplayViewingEnded, context, use != eReplayPanelUse::RaceEnd))
        return false;
    ShowScreen(screen, &NoScreenCallback, -1, ScreenLayer::kOwn, false, false);
    return true;
}

void PutCursorOnStop()
{
    gPanel.mGrid.PutCursorOn(ePanelIcon::Stop);
}

const cReplayPanelGrid& ReplayPanelGrid()
{
    return gPanel.mGrid;
}
