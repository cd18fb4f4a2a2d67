#include "screens/front_end/background_screen.h"

#include "data/player_profile.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/lines/funky_lines.h"
#include "frontend/logo/game_mode_display.h"
#include "frontend/menu/menu_background.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "frontend/video/background_film.h"
#include "game/settings/game_settings.h"
#include "screens/framework/screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/signon_screen.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>

namespace
{

// The background's fill runs from a mid slate at the top, on which both the white title words and the
// theme-coloured ones read, to a deep one at the bottom, on which the light legend reads.
constexpr Colour kFillTop{136, 146, 162, 255};
constexpr Colour kFillBottom{34, 40, 52, 255};

// The career panel sits at the right under the title bar, clear of the pickers' cards below it.
constexpr float kPanelWidth = 0.26f;
constexpr float kPanelTop = 0.095f;
constexpr float kPanelHeight = 0.062f;
constexpr float kPanelFadeStep = 1.0f / 15.0f;

/// Holds layer 3 while the background is up; it draws nothing.
class LogoScreen : public Screen
{
public:
    LogoScreen()
        : Screen(ScreenLayer::kDrawOnly, ScreenFlags::kPassesInput, ScreenTransitionFrames(kScreenTransitionBase),
                 ScreenTransitionFrames(kScreenTransitionBase))
    {
    }
};

class BackgroundScreen : public Screen
{
public:
    BackgroundScreen()
        : Screen(ScreenLayer::kBackground, 0, ScreenTransitionFrames(kScreenTransitionBase),
                 ScreenTransitionFrames(kScreenTransitionBase))
    {
    }

    void Enter(sScreenData& data) override;
    void Leave(sScreenData& data) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    void DrawCareerPanel();

    cFunkyLineAnimatorFrontend mLines;
    float mCareerPanelAlpha = 0.0f;
    bool mCareerPanelLogged = false;
};

tRegisteredScreen<LogoScreen> gLogoScreen{ScreenContext::kFrontEnd};
tRegisteredScreen<BackgroundScreen> gBackgroundScreen{ScreenContext::kFrontEnd};

void BackgroundScreen::Enter(sScreenData&)
{
    ShowScreen(gLogoScreen.Get(), &NoScreenCallback, -1, ScreenLayer::kOwn, false, false);
}

void BackgroundScreen::Leave(sScreenData&)
{
    CloseScreenLayer(ScreenLayer::kDrawOnly, false);
}

void BackgroundScreen::Draw(sScreenData&, float position, bool)
{
    const float alpha = 1.0f - std::min(1.0f, std::fabs(position));
    MenuPoint topLeft;
    MenuPoint bottomRight;
    ScreenRect(true, topLeft, bottomRight);
    if (alpha <= 0.2f)
        DrawRect(topLeft, bottomRight, Colour{0, 0, 0, 255});
    const uint8_t a = uint8_t(alpha * 255.0f);
    // The film holds the fill's own colours; without it the fill alone.
    if (!DrawBackgroundFilm(a))
    {
        const Colour top{kFillTop.r, kFillTop.g, kFillTop.b, a};
        const Colour bottom{kFillBottom.r, kFillBottom.g, kFillBottom.b, a};
        DrawCornerColourRect(topLeft, bottomRight, top, top, bottom, bottom, 0);
    }
    mLines.SetColourState(GetFrontEndTheme() == FrontEndThemes::kKv ? FunkyColourState::kKv
                                                                    : FunkyColourState::kExtreme);
    mLines.Update();
    GameModeDisplay().SetMode(GetFrontEndTheme() == FrontEndThemes::kKv ? GameModeLogo::kKv : GameModeLogo::kExtreme);
    GameModeDisplay().Draw();
    DrawCareerPanel();
}

// One player alone in the street class's menus sees what his career has to spend; the sign-on and the
// network modes have players of their own to show.
void BackgroundScreen::DrawCareerPanel()
{
    const bool wanted = GetFrontEndTheme() == FrontEndThemes::kExtreme && LocalPlayers::PlayingCount() == 1 &&
                        !IsSignonShown() && !gGameSettings.IsMultiplayerMode();
    mCareerPanelAlpha = std::clamp(mCareerPanelAlpha + (wanted ? kPanelFadeStep : -kPanelFadeStep), 0.0f, 1.0f);
    if (mCareerPanelAlpha <= 0.0f)
    {
        mCareerPanelLogged = false;
        return;
    }
    const PlayerProfile& profile = GetPlayerProfile(LocalPlayers::ActingPort());
    const float right = SafeAreaRight(true);
    const MenuPoint topLeft{right - kPanelWidth, kPanelTop};
    const MenuPoint bottomRight{right, kPanelTop + kPanelHeight};
    DrawWhitePanel(topLeft, bottomRight, mCareerPanelAlpha);
    char line[96] = {};
    StrFormat(line, "%(%d)s", profile.mCredits, MenuText(TextId::kCareerPanelCredits));
    const TextStyle style = TextStyle::Init(SmallFontSize(), Colour{30, 30, 30, uint8_t(mCareerPanelAlpha * 255.0f)});
    DrawTextInBox({topLeft.x + 0.02f, topLeft.y}, {bottomRight.x - 0.02f, bottomRight.y}, style, line,
                  TextFlags::kMiddleLeft);
    if (!mCareerPanelLogged && mCareerPanelAlpha >= 1.0f)
    {
        mCareerPanelLogged = true;
        DebugPrintf("Career panel shown: %s\n", line);
    }
}

} // namespace

void ShowBackgroundScreen()
{
    ShowScreen(gBackgroundScreen.Get(), &NoScreenCallback, -1, ScreenLayer::kOwn, false, false);
}
