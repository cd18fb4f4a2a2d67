#include "screens/replay/panel_views.h"

#include "core/format.h"
#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/font_sprites.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "game/race/race_state.h"
#include "overlays/overlay.h"
#include "race/race_bike.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr uint8_t kDisabledAlpha = 128;
constexpr float kBoxShare = 0.88f;
constexpr const char* kIconPages[] = {"rider",  "camera",      "end",         "forward", "pause",  "play",
                                      "rewind", "slow",        "start",       "stop",    "record", "record",
                                      "hide",   "restartrace", "restartrace", nullptr,   nullptr};

void DrawPanelIconShape(ePanelIcon icon, MenuPoint tl, MenuPoint br, bool highlighted, uint8_t alpha)
{
    const Colour box = highlighted ? Colour(230, 190, 40, alpha) : Colour(40, 40, 40, alpha);
    const Colour mark = highlighted ? Colour(0, 0, 0, alpha) : Colour(235, 235, 235, alpha);
    DrawRect(tl, br, box);
    const float w = br.x - tl.x, h = br.y - tl.y;
    const MenuPoint c{tl.x + w * 0.5f, tl.y + h * 0.5f};
    const float s = std::fmin(w, h) * 0.28f;
    const auto bar = [&](float x, float halfWidth) {
        DrawRect({x - halfWidth, c.y - s}, {x + halfWidth, c.y + s}, mark);
    };
    const float t = s * 0.22f;
    switch (icon)
    {
    case ePanelIcon::Play:
    case ePanelIcon::Slow: DrawArrowHead(c, ArrowDirection::kRight, s * 1.6f, mark); break;
    case ePanelIcon::Pause:
        bar(c.x - s * 0.45f, t);
        bar(c.x + s * 0.45f, t);
        break;
    case ePanelIcon::Forward:
        DrawArrowHead({c.x - s * 0.45f, c.y}, ArrowDirection::kRight, s * 1.2f, mark);
        DrawArrowHead({c.x + s * 0.45f, c.y}, ArrowDirection::kRight, s * 1.2f, mark);
        break;
    case ePanelIcon::Rewind:
        DrawArrowHead({c.x - s * 0.45f, c.y}, ArrowDirection::kLeft, s * 1.2f, mark);
        DrawArrowHead({c.x + s * 0.45f, c.y}, ArrowDirection::kLeft, s * 1.2f, mark);
        break;
    case ePanelIcon::Start:
        bar(c.x - s * 0.8f, t);
        DrawArrowHead({c.x + s * 0.1f, c.y}, ArrowDirection::kLeft, s * 1.4f, mark);
        break;
    case ePanelIcon::End:
        DrawArrowHead({c.x - s * 0.1f, c.y}, ArrowDirection::kRight, s * 1.4f, mark);
        bar(c.x + s * 0.8f, t);
        break;
    case ePanelIcon::Stop:
        DrawRect({c.x - s * 0.75f, c.y - s * 0.75f}, {c.x + s * 0.75f, c.y + s * 0.75f}, mark);
        break;
    case ePanelIcon::Camera:
        DrawRect({c.x - s, c.y - s * 0.6f}, {c.x + s * 0.5f, c.y + s * 0.6f}, mark);
        DrawArrowHead({c.x + s * 0.6f, c.y}, ArrowDirection::kLeft, s * 0.9f, mark);
        break;
    case ePanelIcon::Rider:
        DrawArrowHead({c.x, c.y - s * 0.45f}, ArrowDirection::kUp, s * 1.1f, mark);
        DrawArrowHead({c.x, c.y + s * 0.45f}, ArrowDirection::kDown, s * 1.1f, mark);
        break;
    case ePanelIcon::Hide: DrawArrowHead(c, ArrowDirection::kDown, s * 1.6f, mark); break;
    case ePanelIcon::Restart:
    case ePanelIcon::RestartDisabled:
        DrawArrowHead({c.x - s * 0.3f, c.y}, ArrowDirection::kLeft, s * 1.3f, mark);
        bar(c.x + s * 0.6f, t);
        break;
    default: break;
    }
}

} // namespace

cRaceBike* PanelFollowedBike()
{
    return RaceCameraCount() > 0 ? &RaceCamera(0).Target() : nullptr;
}

// The rider one place ahead (direction -1) or behind (1) the followed one in the standings, wrapping.
void FollowRiderInStandings(int32_t direction)
{
    cRace* race = CurrentRace();
    cRaceBike* followed = PanelFollowedBike();
    if (!race || !followed)
        return;
    const std::vector<cRaceBike*>& order = race->mBikes.CurrentRaceOrder();
    const int32_t count = int32_t(order.size());
    if (count == 0)
        return;
    const auto found = std::find(order.begin(), order.end(), followed);
    const int32_t at = found == order.end() ? 0 : int32_t(found - order.begin());
    cRaceCamera& camera = RaceCamera(0);
    camera.mRequestedTarget = order[size_t((at + direction + count) % count)];
    camera.mCut = true;
}

void ApplyPanelCamera(int32_t index)
{
    if (RaceCameraCount() < 1)
        return;
    cRaceCamera& camera = RaceCamera(0);
    camera.mRequestedMode = PanelCameraMode(index);
    camera.mCut = true;
    BoolTweakVariable& autoSwitch = gCameraTuning.mAutoSwitch.mCamera;
    if (!autoSwitch.IsLocked())
        autoSwitch.Set(false);
}

float FadePanel(float alpha, bool hidden, float rateIn, float rateOut)
{
    const float target = hidden ? 0.0f : 1.0f;
    if (target - rateIn > alpha)
        return alpha + rateIn;
    if (alpha > target + rateOut)
        return alpha - rateOut;
    return target;
}

cPanelIcons::cPanelIcons() = default;

cPanelIcons::~cPanelIcons()
{
    if (mTextures)
        mTextures->Release();
}

void cPanelIcons::LoadPages() const
{
    static_assert(std::size(kIconPages) == size_t(kIconCount));
    mTextures = std::make_unique<cTextureRequestList>();
    char path[96];
    for (int32_t i = 0; i < kIconCount; ++i)
        if (kIconPages[i])
        {
            StrFormat(path, "root_archive|overlays/replay_%s.tpage", kIconPages[i]);
            mTextures->AddPage(path, &mPages[i]);
        }
    mTextures->Process();
}

void cPanelIcons::Draw(ePanelIcon icon, MenuPoint topLeft, MenuPoint bottomRight, bool highlighted,
                       MenuPoint spacing) const
{
    if (!mTextures)
        LoadPages();
    const uint8_t alpha = IsPanelIconDisabled(icon) ? kDisabledAlpha : 255;
    const int32_t kind = int32_t(icon);
    if (kind >= 0 && kind < kIconCount && mPages[kind])
    {
        DrawSpriteFromAtlas(topLeft, bottomRight, *mPages[kind], highlighted ? 0u : 1u, Colour(128, 128, 128, alpha),
                            0);
        return;
    }
    // The pages' art leaves a margin round each icon; the plain boxes keep within one step of the grid.
    const MenuPoint centre{(topLeft.x + bottomRight.x) * 0.5f, (topLeft.y + bottomRight.y) * 0.5f};
    const float halfW = std::fmin(bottomRight.x - topLeft.x, spacing.x * kBoxShare) * 0.5f;
    const float halfH = std::fmin(bottomRight.y - topLeft.y, spacing.y * kBoxShare) * 0.5f;
    DrawPanelIconShape(icon, {centre.x - halfW, centre.y - halfH}, {centre.x + halfW, centre.y + halfH}, highlighted,
                       alpha);
}
