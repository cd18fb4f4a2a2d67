#include "frontend/loading/screen_fade.h"

#include "frontend/loading/loading_screen.h"

#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"

#include <algorithm>

namespace
{

enum class eFadeDirection
{
    Still,
    ToOpaque,
    ToClear,
};

constexpr float kFadeStep = 0.05f;
constexpr float kLeastDrawn = 0.01f;

float gFade = 0.0f;
eFadeDirection gDirection = eFadeDirection::Still;

} // namespace

void StartScreenFadeOut()
{
    gDirection = eFadeDirection::ToOpaque;
}

void StartScreenFadeIn()
{
    gDirection = eFadeDirection::ToClear;
}

float GetScreenFade()
{
    return gFade;
}

void StepScreenFade()
{
    if (gDirection == eFadeDirection::ToOpaque)
        gFade += kFadeStep;
    else if (gDirection == eFadeDirection::ToClear)
        gFade -= kFadeStep;
    gFade = std::clamp(gFade, 0.0f, 1.0f);
}

void DrawScreenFade()
{
    if (gFade < kLeastDrawn)
        return;
    UIBatch::End();
    Pigmo2::BeginLoading2D();
    MenuPoint tl, br;
    ScreenRect(true, tl, br);
    DrawRect(tl, br, Colour(255, 255, 255, uint8_t(gFade * 255.0f)));
    UIBatch::End();
}

void StepAndDrawScreenFade()
{
    StepScreenFade();
    DrawScreenFade();
}
