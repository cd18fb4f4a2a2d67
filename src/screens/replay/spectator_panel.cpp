#include "screens/replay/spectator_panel.h"

#include "core/format.h"
#include "core/language_table.h"
#include "core/str.h"
#include "core/utf8.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/text/text_layout.h"
#include "game/camera/race_camera.h"
#include "game/flow/cheats.h"
#include "game/flow/game_flags.h"
#include "gen/text_ids.h"
#include "race/race_bike.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/race/pause_menu.h"
#include "screens/race_end/race_screen_set.h"
#include "screens/replay/panel_views.h"
#include "tweak/tweak.h"

#include <algorithm>

namespace
{

struct sSpectatorLayout
{
    FloatTweakVariable mXSpacing{32.0f, "overlays/spectate_panel/x_spacing", 0.0f, 128.0f};
    FloatTweakVariable mYSpacing{30.0f, "overlays/spectate_panel/y_spacing", 0.0f, 128.0f};
    FloatTweakVariable mIconSize{27.0f, "overlays/spectate_panel/icon_size", 0.0f, 64.0f};
    FloatTweakVariable mTextMargin{4.0f, "overlays/spectate_panel/text_margin", 0.0f, 32.0f};
    IntTweakVariable mBrightTime{5, "overlays/spectate_panel/spectate_bright_time", 0, 60};
    FloatTweakVariable mRateIn{0.1f, "overlays/spectate_panel/fade/rate_in", 0.0f, 1.0f};
    FloatTweakVariable mRateOut{0.1f, "overlays/spectate_panel/fade/rate_out", 0.0f, 1.0f};
};
sSpectatorLayout gLayout;

constexpr float kPixelToMenu = 0.0015625f; ///< The spacings are pixels of a 640-wide screen
constexpr float kTextSize = 14.0f;
constexpr int32_t kLocalPlayers = 4;
/// Leaving: the race is being left from a menu, and stands still meanwhile.
constexpr uint32_t kLeaveFlags = kGameFlagQuitFromMenu | kGameFlagLeaving | kGameFlagPaused;

constexpr ePanelIcon kCellIcons[kSpectatorCells] = {ePanelIcon::Rider, ePanelIcon::Camera, ePanelIcon::End,
                                                    ePanelIcon::Hide};
constexpr int32_t kCellTexts[kSpectatorCells] = {TextId::kReplayRider, TextId::kReplayCamera, TextId::kLeaveRace,
                                                 TextId::kReplayHidePanel};

const ISpectatedSession* gSession = nullptr;

struct sSpectatorState
{
    int32_t mCursor = 0;
    int32_t mCamera = 0;
    float mAlpha = 0.0f;
    bool mHidden = false;
    int32_t mFlash = 0;
    int32_t mFlashCell = -1;
};
sSpectatorState gPanel;

void LeaveRace()
{
    GameFlags |= kLeaveFlags;
    EndRaceSessionNow();
}

void LeaveAnswered(sScreenData&, int32_t answer)
{
    if (answer == 0)
        LeaveRace();
}

void StepCamera(int32_t direction)
{
    // The cartoon look has no helicopter; the spectator rides no bike, so every on-board camera is offered.
    const bool toon = RaceCheats().On(eCheat::Toon);
    gPanel.mCamera = StepPanelCamera(gPanel.mCamera, direction, !toon, true);
    ApplyPanelCamera(gPanel.mCamera);
}

void Flash()
{
    gPanel.mFlash = gLayout.mBrightTime.Value();
    gPanel.mFlashCell = gPanel.mCursor;
}

// A local player pressed pause.
int32_t PausingPlayer()
{
    for (int32_t player = 0; player < kLocalPlayers; ++player)
    {
        sMenuInput input;
        if (ReadMenuInput(player, input) && (input.mPressed & MenuButton::kStart))
            return player;
    }
    return -1;
}

class SpectatorPanelScreen : public BaseScreen
{
public:
    SpectatorPanelScreen() : BaseScreen(ScreenLayer::kMenu, ScreenFlags::kHidesHud) {}

    void Enter(sScreenData&) override
    {
        gPanel = {};
        gPanel.mCamera = PanelCameraIndexOf(eCameraMode::TvCam);
    }
    void Update(sScreenData&) override
    {
        gPanel.mAlpha = FadePanel(gPanel.mAlpha, gPanel.mHidden, gLayout.mRateIn.Value(), gLayout.mRateOut.Value());
    }
    int32_t HandleInput(sScreenData&, uint32_t buttons) override
    {
        if (gSession && !gSession->RacersLeft())
        {
            LeaveRace();
            return 0;
        }
        if (const int32_t player = PausingPlayer(); player >= 0)
        {
            ShowPauseMenu(player);
            return ScreenResult::kNothing;
        }
        if (buttons != 0 && gPanel.mHidden)
        {
            gPanel.mHidden = false;
            return ScreenResult::kNothing;
        }
        if (buttons & (MenuButton::kLeft | MenuButton::kRight))
        {
            const int32_t step = (buttons & MenuButton::kLeft) ? -1 : 1;
            const int32_t moved = std::clamp(gPanel.mCursor + step, 0, kSpectatorCells - 1);
            if (moved != gPanel.mCursor)
            {
                gPanel.mCursor = moved;
                PlayMenuSound(step < 0 ? eMenuSound::Previous : eMenuSound::Next);
            }
        }
        const eSpectatorCell cell = eSpectatorCell(gPanel.mCursor);
        if (buttons & (MenuButton::kAccept | MenuButton::kStart))
        {
            Flash();
            PlayMenuSound(cell == eSpectatorCell::End ? eMenuSound::Back : eMenuSound::Accept);
            switch (cell)
            {
            case eSpectatorCell::Rider: FollowRiderInStandings(-1); break;
            case eSpectatorCell::Camera: StepCamera(1); break;
            case eSpectatorCell::End: {
                AlertAnswers answers;
                answers.mAnswers[0] = MenuTextOf(TextId::kYes);
                answers.mAnswers[1] = MenuTextOf(TextId::kNo);
                answers.mFlags = AlertFlags::kBackCancels | 1u; // "no" first
                const bool hosts = gSession && gSession->LocalHosts();
                ShowAlert(AlertText(hosts ? TextId::kEndRaceForEveryone : TextId::kLeaveRaceQuestion), answers,
                          &LeaveAnswered, -1);
                break;
            }
            case eSpectatorCell::Hide: gPanel.mHidden = true; break;
            }
        }
        else if (buttons & MenuButton::kBack)
        {
            if (cell == eSpectatorCell::Rider || cell == eSpectatorCell::Camera)
            {
                Flash();
                PlayMenuSound(eMenuSound::Accept);
                if (cell == eSpectatorCell::Rider)
                    FollowRiderInStandings(1);
                else
                    StepCamera(-1);
            }
        }
        return ScreenResult::kNothing;
    }
    void Draw(sScreenData&, float position, bool) override
    {
        if (position != 0.0f)
            return;
        UIBatch& batch = UIBatch::Get();
        const float savedAlpha = batch.globalAlpha;
        batch.globalAlpha = gPanel.mAlpha;
        DrawPanel();
        batch.globalAlpha = savedAlpha;
    }

private:
    void DrawPanel()
    {
        const float xs = gLayout.mXSpacing.Value() * kPixelToMenu;
        const float ys = gLayout.mYSpacing.Value() * kPixelToMenu;
        const float icon = gLayout.mIconSize.Value() * kPixelToMenu;
        const float tm = gLayout.mTextMargin.Value() * kPixelToMenu;
        MenuPoint tl, br;
        SafeAreaRect(false, tl, br);
        const eSpectatorCell cell = eSpectatorCell(gPanel.mCursor);
        const bool choosesView = cell == eSpectatorCell::Rider || cell == eSpectatorCell::Camera;
        const TextStyle white = TextStyle::Init(kTextSize, ColourWhite);
        DrawText({br.x, br.y - ys * 0.5f}, white,
                 MenuTextOf(choosesView ? TextId::kReplayCellButtons : TextId::kReplayButtons),
                 TextFlags::kMiddleRight);

        const float e = br.x - 5.0f * xs - icon, g = br.y - 3.0f * ys - icon;
        const float barW = 5.0f * xs + icon;
        DrawRect({e, g}, {e + barW, g + icon}, ColourBlack);
        DrawRect({e, g + 2.0f * ys}, {e + barW, g + 2.0f * ys + icon}, ColourBlack);
        for (int32_t i = 0; i < kSpectatorCells; ++i)
        {
            bool highlighted = i == gPanel.mCursor;
            if (gPanel.mFlash > 0 && i == gPanel.mFlashCell)
                highlighted = true, --gPanel.mFlash;
            const MenuPoint at{e + float(i) * xs * 5.0f / 3.0f, g + ys};
            mIcons.Draw(kCellIcons[i], at, {at.x + icon, at.y + icon}, highlighted, {xs, ys});
        }

        char status[128] = {};
        if (gSession && gSession->LeaderLap() >= 0)
        {
            const int32_t lap = gSession->LeaderLap();
            StrFormat(status, "%(%d%02d%d)s", lap / 100, lap % 100, gSession->LapCount(),
                      MenuTextOf(TextId::kLapOfLaps));
        }
        else if (gSession && gSession->SecondsLeft() >= 0)
        {
            const int32_t seconds = gSession->SecondsLeft();
            StrFormat(status, "%(%d%02d)s", seconds / 60, seconds % 60, MenuTextOf(TextId::kTimeLeft));
        }
        const TextStyle line = TextStyle::Init(kTextSize, ColourWhite);
        DrawTextInBox({e + tm, g}, {e + barW - tm, g + icon}, line, status,
                      TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);

        char description[128] = {};
        TextStyle style = line;
        const float descW = barW - 2.0f * tm;
        if (cell == eSpectatorCell::Rider)
        {
            // The name may be another player's: bounded, cut at a whole character.
            const cRaceBike* followed = PanelFollowedBike();
            Utf8CopyBounded(description, sizeof description, followed ? followed->GameData().mFullName.Text() : "");
            Utf8ToUpperInPlace(description);
            style.FitWidth(description, descW, true);
        }
        else if (cell == eSpectatorCell::Camera)
            StrCopy(description, MenuTextOf(PanelCameraText(gPanel.mCamera)));
        else
            StrCopy(description, MenuTextOf(kCellTexts[gPanel.mCursor]));
        DrawTextInBox({e + tm, g + 2.0f * ys}, {e + barW - tm, g + 2.0f * ys + icon}, style, description,
                      TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
    }

    static const char* MenuTextOf(int32_t id)
    {
        const char* text = LanguageTable::GetString(id);
        return text ? text : "";
    }

    cPanelIcons mIcons;
};

tRegisteredScreen<SpectatorPanelScreen> gSpectatorPanel{ScreenContext::kRace};

} // namespace

void SetSpectatedSession(const ISpectatedSession* session)
{
    gSession = session;
}

void ShowSpectatorPanel()
{
    if (SpectatorPanelScreen* screen = gSpectatorPanel.Get())
        ShowScreen(screen, &NoScreenCallback, -1, ScreenLayer::kOwn, false, false);
}

bool IsSpectatorPanelShown()
{
    return IsScreenShown(gSpectatorPanel.Get());
}

eSpectatorCell SpectatorCursor()
{
    return eSpectatorCell(gPanel.mCursor);
}

bool SpectatorPanelHidden()
{
    return gPanel.mHidden;
}

int32_t SpectatorCamera()
{
    return gPanel.mCamera;
}
