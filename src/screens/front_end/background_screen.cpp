#include "screens/front_end/background_screen.h"

#include "frontend/draw/menu_space.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/lines/funky_lines.h"
#include "frontend/logo/game_mode_display.h"
#include "screens/framework/screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include <algorithm>
#include <cmath>

namespace
{

// The background's fill runs from a mid slate at the top, on which both the white title words and the
// theme-coloured ones read, to a deep one at the bottom, on which the light legend reads.
constexpr Colour kFillTop{136, 146, 162, 255};
constexpr Colour kFillBottom{34, 40, 52, 255};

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
    cFunkyLineAnimatorFrontend mLines;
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
    const Colour top{kFillTop.r, kFillTop.g, kFillTop.b, a};
    const Colour bottom{kFillBottom.r, kFillBottom.g, kFillBottom.b, a};
    DrawCornerColourRect(topLeft, bottomRight, top, top, bottom, bottom, 0);
    mLines.SetColourState(GetFrontEndTheme() == FrontEndThemes::kKv ? FunkyColourState::kKv
                                                                    : FunkyColourState::kExtreme);
    mLines.Update();
    GameModeDisplay().SetMode(GetFrontEndTheme() == FrontEndThemes::kKv ? GameModeLogo::kKv : GameModeLogo::kExtreme);
    GameModeDisplay().Draw();
}

} // namespace

void ShowBackgroundScreen()
{
    ShowScreen(gBackgroundScreen.Get(), &NoScreenCallback, -1, ScreenLayer::kOwn, false, false);
}
