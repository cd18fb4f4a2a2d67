#pragma once
// The small screens of a race's end and of its pop-ups: the quitting screen shown while the race is left or
// restarted, the invisible screen that hides the HUD during a cut scene and lets the player skip it, and
// the dimmed panel drawn on layer 0 behind the screens that ask for it.
#include "frontend/draw/menu_space.h"
#include "screens/framework/screen.h"

#include <memory>

class Texture;
class cTextureRequestList;

/// An empty screen; it only hides the HUD.
class GameQuittingScreen : public Screen
{
public:
    GameQuittingScreen();
    ~GameQuittingScreen() override;
};

class CutSceneScreen : public Screen
{
public:
    CutSceneScreen();
    /// Accept or back skips the cut scene (the layer closes and the callback is told), and so does the
    /// start of the replay phase; never while a cut scene holds the game.
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
};

class BackgroundOverlayScreen : public Screen
{
public:
    BackgroundOverlayScreen();
    ~BackgroundOverlayScreen() override;
    void Enter(sScreenData& data) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    struct sPanelTextures
    {
        const Texture* mTopLeft = nullptr;
        const Texture* mTopMiddle = nullptr;
        const Texture* mTopRight = nullptr;
        const Texture* mMiddleTop = nullptr;
        const Texture* mMiddleBottom = nullptr;
        const Texture* mSideTop = nullptr;
        const Texture* mSideMiddle = nullptr;
        const Texture* mSideBottom = nullptr;
        const Texture* mBlank = nullptr;
    };
    sPanelTextures mPanel;
    std::unique_ptr<cTextureRequestList> mTextures;
    bool mPicturesRead = false;
};

/// The panel's rectangle; the alert box places itself with it.
void BackgroundOverlayRect(MenuPoint& topLeft, MenuPoint& bottomRight);
/// The right edge of the panel's body below its band; screens drawn over the panel keep their columns inside it.
float BackgroundOverlayBodyRight();

Screen* BackgroundOverlay();
void ShowGameQuitting();
void ShowCutScene(ScreenCallback callback);
