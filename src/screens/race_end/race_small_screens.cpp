#include "screens/race_end/race_small_screens.h"

#include "screens/framework/button_bar.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/race/race_leaving.h"

#include "frontend/draw/ui_batch.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "overlays/overlay.h"
#include "tweak/tweak.h"

#include <cmath>

namespace
{

tRegisteredScreen<GameQuittingScreen> gQuitting{ScreenContext::kRace};
tRegisteredScreen<CutSceneScreen> gCutScene{ScreenContext::kRace};
tRegisteredScreen<BackgroundOverlayScreen> gBackground{ScreenContext::kRace};

struct sPanelLayout
{
    IntTweakVariable mPieces{20, "newfrontend/Ingame/BGOverlay/01: Width", 1, 30};
    FloatTweakVariable mAlpha{0.9f, "newfrontend/Ingame/BGOverlay/02: Alpha", 0.0f, 1.0f};
    FloatTweakVariable mOffsetY{-0.0367f, "newfrontend/Ingame/BGOverlay/03: Offset Y", -0.5f, 0.5f};
    FloatTweakVariable mTopHeight{0.1f, "newfrontend/Ingame/BGOverlay/Top/01: Height", 0.0f, 1.0f};
    FloatTweakVariable mTopOffset1{-0.0086f, "newfrontend/Ingame/BGOverlay/Top/02: Offset 1", -0.1f, 0.1f};
    FloatTweakVariable mTopOffset2{-0.0016f, "newfrontend/Ingame/BGOverlay/Top/03: Offset 2", -0.1f, 0.1f};
    FloatTweakVariable mTopOffsetY{0.219f, "newfrontend/Ingame/BGOverlay/Top/04: Offset Y", -1.0f, 1.0f};
    FloatTweakVariable mBottomHeight{0.457f, "newfrontend/Ingame/BGOverlay/Bottom/01: Height", 0.0f, 1.0f};
    FloatTweakVariable mBottomOffsetX{0.0f, "newfrontend/Ingame/BGOverlay/Bottom/02: Offset X", -0.2f, 0.2f};
    FloatTweakVariable mBottomOffsetY{-0.009f, "newfrontend/Ingame/BGOverlay/Bottom/03: Offset Y", -1.0f, 1.0f};
    FloatTweakVariable mLeftFiddle{-0.0091f, "newfrontend/Ingame/BGOverlay/Bottom/04: Left Fiddle", -0.1f, 0.1f};
    FloatTweakVariable mRightFiddle{-0.013f, "newfrontend/Ingame/BGOverlay/Bottom/05: Right Fiddle", -0.1f, 0.1f};
    FloatTweakVariable mSideWidth{0.0673f, "newfrontend/Ingame/BGOverlay/Bottom/06: Side Width", 0.0f, 0.2f};
};
sPanelLayout gPanel;

// The body's columns are three pieces high: a cap, the stretched middle and a foot, each a share of it.
constexpr float kBodyCapShare = 0.25f;

constexpr const char* kFrontEnd = "root_archive|frontend/";

Colour MidGreyAlpha(float alpha)
{
    return Colour(128, 128, 128, uint8_t(std::lround(std::fmin(std::fmax(alpha, 0.0f), 1.0f) * 255.0f)));
}

} // namespace

GameQuittingScreen::GameQuittingScreen()
    : Screen(ScreenLayer::kMenu, ScreenFlags::kHidesHud, ScreenTransitionFrames(kScreenTransitionBase),
             ScreenTransitionFrames(kScreenTransitionBase))
{
    // A restart or quit confirmed in the pause menu shows this screen too.
    SetRaceLeavingScreen(&ShowGameQuitting);
}

GameQuittingScreen::~GameQuittingScreen()
{
    SetRaceLeavingScreen(nullptr);
}

CutSceneScreen::CutSceneScreen()
    : Screen(ScreenLayer::kMenu, ScreenFlags::kHidesHud, ScreenTransitionFrames(kScreenTransitionBase),
             ScreenTransitionFrames(kScreenTransitionBase))
{
}

int32_t CutSceneScreen::HandleInput(sScreenData&, uint32_t buttons)
{
    if (GameFlags & kGameFlagCutScene)
        return ScreenResult::kNothing;
    if ((buttons & (MenuButton::kAccept | MenuButton::kBack)) || gRaceState.mPhase == eRacePhase::Replay)
        return ScreenResult::kCloseReport;
    return ScreenResult::kNothing;
}

BackgroundOverlayScreen::BackgroundOverlayScreen()
    : Screen(ScreenLayer::kBackground, ScreenFlags::kHidesHud, ScreenTransitionFrames(kScreenTransitionBase),
             ScreenTransitionFrames(kScreenTransitionBase)),
      mTextures(std::make_unique<cTextureRequestList>())
{
}

void BackgroundOverlayScreen::Enter(sScreenData&)
{
    // The panel's pieces are read when it first shows, not with the race's screens: a race with no page
    // behind a panel never reads them.
    if (mPicturesRead)
        return;
    mPicturesRead = true;
    const std::pair<const char*, const Texture**> pieces[] = {
        {"FE_StartingGrid_CarbonFibre_Top_Left.tex", &mPanel.mTopLeft},
        {"FE_StartingGrid_CarbonFibre_Top_Middle.tex", &mPanel.mTopMiddle},
        {"FE_StartingGrid_CarbonFibre_Top_Right.tex", &mPanel.mTopRight},
        {"StartingGridBkg_Middle_02_Top.tex", &mPanel.mMiddleTop},
        {"StartingGridBkg_Middle_02_Bottom.tex", &mPanel.mMiddleBottom},
        {"StartingGridBkg_Right_02_Top.tex", &mPanel.mSideTop},
        {"StartingGridBkg_Right_02_Middle.tex", &mPanel.mSideMiddle},
        {"StartingGridBkg_Right_02_Bottom.tex", &mPanel.mSideBottom},
        {"blank.tex", &mPanel.mBlank},
    };
    for (const auto& [name, target] : pieces)
        mTextures->Add((std::string(kFrontEnd) + name).c_str(), target);
    mTextures->Process();
}

BackgroundOverlayScreen::~BackgroundOverlayScreen()
{
    mTextures->Release();
}

void BackgroundOverlayRect(MenuPoint& topLeft, MenuPoint& bottomRight)
{
    const float h = gPanel.mTopHeight.Value();
    const float n = float(gPanel.mPieces.Value());
    const float hb = gPanel.mBottomHeight.Value();
    const float half = (h * 0.5f * n + (n - 3.0f) * gPanel.mTopOffset1.Value() + gPanel.mTopOffset2.Value()) * 0.5f;
    MenuPoint safeTl, safeBr;
    SafeAreaRect(true, safeTl, safeBr);
    const float cx = (safeTl.x + safeBr.x) * 0.5f;
    const float cy = (safeTl.y + safeBr.y) * 0.5f + gPanel.mOffsetY.Value();
    topLeft = {cx - half, cy - (h + hb) * 0.5f};
    bottomRight = {cx + half, cy + (h + hb) * 0.5f};
}

float BackgroundOverlayBodyRight()
{
    MenuPoint tl, br;
    BackgroundOverlayRect(tl, br);
    return br.x + gPanel.mBottomOffsetX.Value() - gPanel.mRightFiddle.Value();
}

void BackgroundOverlayScreen::Draw(sScreenData&, float position, bool)
{
    const float a = 1.0f - std::fabs(position);
    MenuPoint tl, br;
    BackgroundOverlayRect(tl, br);
    const float h = gPanel.mTopHeight.Value();
    const int32_t n = gPanel.mPieces.Value();
    const float o1 = gPanel.mTopOffset1.Value();
    UIBatch::Begin2D();

    // The band along the top keeps its full alpha through the transition.
    const float bandY = tl.y + h * gPanel.mTopOffsetY.Value();
    float x = tl.x;
    DrawSprite({x, bandY}, {x + h * 0.5f, bandY + h}, mPanel.mTopLeft, ColourMidGrey);
    x += h * 0.5f;
    for (int32_t i = 0; i < n - 3; ++i)
    {
        x += o1;
        DrawSprite({x, bandY}, {x + h * 0.5f, bandY + h}, mPanel.mTopMiddle, ColourMidGrey);
        x += h * 0.5f;
    }
    x += gPanel.mTopOffset2.Value();
    DrawSprite({x, bandY}, {x + h, bandY + h}, mPanel.mTopRight, ColourMidGrey);

    const Colour body = MidGreyAlpha(gPanel.mAlpha.Value() * a);
    const float bodyLeft = tl.x + gPanel.mBottomOffsetX.Value() + gPanel.mLeftFiddle.Value();
    const float bodyTop = bandY + h + gPanel.mBottomOffsetY.Value();
    const float bodyHeight = gPanel.mBottomHeight.Value();
    const float side = gPanel.mSideWidth.Value();
    const float middle = (br.x - tl.x) - side - gPanel.mLeftFiddle.Value() - gPanel.mRightFiddle.Value();
    const float cap = bodyHeight * kBodyCapShare;
    const float rows[4] = {bodyTop, bodyTop + cap, bodyTop + bodyHeight - cap, bodyTop + bodyHeight};
    const float columns[4] = {bodyLeft, bodyLeft + side * 0.5f, bodyLeft + side * 0.5f + middle,
                              bodyLeft + side + middle};
    const Texture* sidePieces[3] = {mPanel.mSideTop, mPanel.mSideMiddle, mPanel.mSideBottom};
    const Texture* middlePieces[3] = {mPanel.mMiddleTop, mPanel.mBlank, mPanel.mMiddleBottom};
    for (int r = 0; r < 3; ++r)
    {
        DrawSprite({columns[0], rows[r]}, {columns[1], rows[r + 1]}, sidePieces[r], body, SpriteFlags::kMirrorU);
        DrawSprite({columns[1], rows[r]}, {columns[2], rows[r + 1]}, middlePieces[r], body);
        DrawSprite({columns[2], rows[r]}, {columns[3], rows[r + 1]}, sidePieces[r], body);
    }

    UIBatch::End();
    ButtonBar::Begin(-position);
}

Screen* BackgroundOverlay()
{
    return gBackground.Get();
}

void ShowGameQuitting()
{
    if (GameQuittingScreen* screen = gQuitting.Get())
        ShowScreen(screen, nullptr, -1, ScreenLayer::kOwn, true, false);
}

void ShowCutScene(ScreenCallback callback)
{
    if (CutSceneScreen* screen = gCutScene.Get())
        ShowScreen(screen, callback, -1, ScreenLayer::kOwn, true, false);
}
