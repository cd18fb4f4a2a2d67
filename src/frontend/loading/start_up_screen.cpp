#include "frontend/loading/start_up_screen.h"

#include "frontend/loading/bezier_loading_screen.h"
#include "frontend/loading/ui_textures.h"

#include "core/debug_output.h"
#include "core/language_table.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "game/flow/game_state.h"
#include "game/race/game_data_startup.h"
#include "pc/game_window.h"
#include "render/legacy/legacy_device.h"
#include "storage/files/strings/language_strings.h"
#include "storage/files/ves_error.h"

#include <algorithm>

namespace
{

constexpr float kFadePerTick = 3.0f; // of 255
constexpr float kHoldTicks = 2.5f * 60.0f;

enum class ePicturePhase
{
    FadingIn,
    Holding,
    FadingOut,
    Done,
};

ePicturePhase gPhase = ePicturePhase::FadingIn;
float gLevel = 0.0f;
float gHeld = 0.0f;

} // namespace

void ResetStartUpPicture()
{
    gPhase = ePicturePhase::FadingIn;
    gLevel = 0.0f;
    gHeld = 0.0f;
}

float StartUpPictureLevel()
{
    return gLevel;
}

bool AdvanceStartUpPicture(float frameTicks)
{
    const float ticks = std::max(0.0f, frameTicks);
    switch (gPhase)
    {
    case ePicturePhase::FadingIn:
        gLevel = std::min(255.0f, gLevel + kFadePerTick * ticks);
        if (gLevel >= 255.0f)
            gPhase = ePicturePhase::Holding;
        break;
    case ePicturePhase::Holding:
        gHeld += ticks;
        if (gHeld >= kHoldTicks)
            gPhase = ePicturePhase::FadingOut;
        break;
    case ePicturePhase::FadingOut:
        gLevel = std::max(0.0f, gLevel - kFadePerTick * ticks);
        if (gLevel <= 0.0f)
            gPhase = ePicturePhase::Done;
        break;
    case ePicturePhase::Done: break;
    }
    return gPhase != ePicturePhase::Done;
}

void StartUpDraw()
{
    Pigmo2::cBezierLoadingScreen& bezier = Pigmo2::cBezierLoadingScreen::Get();
    if (gPhase == ePicturePhase::Done)
    {
        Pigmo2::BezierLoadingDrawBody();
        UIBatch::End();
        return;
    }
    bezier.Tick();
    // The first frame counts one step, so the picture starts to show at once.
    AdvanceStartUpPicture(bezier.FrameTicks() > 0.0f ? bezier.FrameTicks() : 1.0f);
    ClearBackBuffer();
    Pigmo2::BeginLoading2D();
    if (const Texture* picture = UITexture(eUITexture::StartUpPicture))
    {
        // Out of the white back buffer and back into it; on a wide screen the white shows at the sides.
        DrawSprite({0.0f, 0.0f}, {1.0f, ScreenBottom()}, picture, Colour(128, 128, 128, uint8_t(gLevel)));
    }
    UIBatch::End();
}

void PreAttractLoad()
{
    DebugPrintf("Entered load function pre attract\n");
    DebugPrintf("Initialising subsystems\n");
    GameDataStartup();
    // The loading screens show hints before any race or menu has loaded the texts; without them the
    // hints are left blank, and whatever needs the texts reports their absence itself.
    if (!LanguageTable::IsRegistered(0))
    {
        cVesQuietScope quiet;
        LoadLanguageStrings(GetLanguageName(), 0);
    }
    GoToStartMode();
}
