#include "frontend/loading/race_frame.h"

#include "frontend/loading/loading_screen.h"

#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "game/render/camera_manager.h"
#include "render/legacy/legacy_device.h"

#include <algorithm>

namespace
{

constexpr float kDividerHalfWidth = 0.002f; // menu units
const Colour kDividerColour = ColourBlack;
constexpr int32_t kMaxDividedViews = 4;

} // namespace

void DrawFadeQuad(float level)
{
    const float clamped = std::clamp(level, 0.0f, 1.0f);
    if (clamped >= 1.0f)
        return;
    Pigmo2::BeginLoading2D();
    MenuPoint tl, br;
    ScreenRect(true, tl, br);
    DrawRect(tl, br, Colour(255, 255, 255, uint8_t(255.0f - clamped * 255.0f)));
    UIBatch::End();
}

void DrawSplitDividers(const sViewRect* views, int32_t count)
{
    if (count < 2 || !views)
        return;
    // Two views share a column when their left edges agree: they are stacked.
    const bool stacked = count == 2 && views[0].mLeft == views[1].mLeft;
    MenuPoint tl, br;
    ScreenRect(true, tl, br);
    const float midX = (tl.x + br.x) / 2, midY = (tl.y + br.y) / 2;
    Pigmo2::BeginLoading2D();
    if (count == 3)
        DrawRect({midX, midY}, br, ColourBlack);
    if (count > 2 || !stacked)
        DrawRect({midX - kDividerHalfWidth, tl.y}, {midX + kDividerHalfWidth, br.y}, kDividerColour);
    if (count > 2 || stacked)
        DrawRect({tl.x, midY - kDividerHalfWidth * 0.75f}, {br.x, midY + kDividerHalfWidth * 0.75f}, kDividerColour);
    UIBatch::End();
}

void DrawRaceFrameOverlays(int32_t fade)
{
    const float level = 1.0f - float(std::clamp(fade, 0, 255)) / 255.0f;
    SetViewportRect(0.0f, 0.0f, 1.0f, 1.0f);
    if (level < 1.0f)
        DrawFadeQuad(level);
    Pigmo2::cCameraManager* cameras = Pigmo2::cCameraManager::Get();
    if (!cameras)
        return;
    sViewRect rects[kMaxDividedViews];
    int32_t count = 0;
    for (uint32_t i = 0; i < cameras->ViewCount() && count < kMaxDividedViews; ++i)
        if (const Pigmo2::sViewCameraState* state = cameras->GetViewState(i))
            rects[count++] = state->mViewport;
    DrawSplitDividers(rects, count);
}
