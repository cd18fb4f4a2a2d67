#include "frontend/state/title_sequence.h"

#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/loading/ui_textures.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/state/front_end_state.h"
#include "frontend/text/text_layout.h"
#include "game/flow/game_flags.h"
#include "game/flow/game_state.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_render_states.h"
#include "screens/front_end/front_end_ports.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"
#include "core/heap/kv_heap_interface.h"
#include "gen/text_ids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace
{

struct sTitleSettings
{
    BoolTweakVariable mSkipAttract{false, "newfrontend/attract/skip_attract"};
    BoolTweakVariable mPressStart{true, "overlays/press_start"};
    // The prompt's height; the range takes in its default, which lies low on the screen.
    FloatTweakVariable mPressStartY{0.6f, "newfrontend/attract/press_start_y", 0.0f, 0.75f};
};
sTitleSettings gTitle;

constexpr int32_t kRise = 8;   // brightness per step while the title comes in
constexpr int32_t kLeave = 24; // per step once start was pressed
constexpr int32_t kPulsePeriod = 100;

struct sTitleState
{
    int32_t mBrightness = 0;
    int32_t mPulse = 0;
    int32_t mDarkFrames = 0;
    bool mLeaving = false;
};
sTitleState gState;

void LoadFrontEnd()
{
    DebugPrintf("Leaving the title for the menus\n");
    BeginLoading(&FrontEndInit, &FrontEndUpdate, &FrontEndDraw);
}

uint8_t Level(float fraction)
{
    return uint8_t(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
}

} // namespace

void StartAttractSequence()
{
    const bool fromStartUp = GameUpdateFn == &StartupUpdate;
    SetGameFlagsWord(0);
    if (!fromStartUp)
        if (cKvHeapInterface* heap = GetGameHeap())
        {
            heap->PopGameLevel();
            heap->PushGameLevel();
        }
    gState = {};
    LoadStartUpPicture();
    InstallGameState(&AttractUpdate, &AttractDraw);
    DebugPrintf("Title shown\n");
    if (gTitle.mSkipAttract.Value())
        LoadFrontEnd();
}

void AttractUpdate()
{
    gState.mPulse = (gState.mPulse + 1) % kPulsePeriod;
    if (!gState.mLeaving && AnyPortPressedStart())
    {
        PlayMenuSound(eMenuSound::Accept);
        gState.mLeaving = true;
    }
    if (!gState.mLeaving)
    {
        gState.mBrightness = std::min(255, gState.mBrightness + kRise);
        return;
    }
    gState.mBrightness = std::max(0, gState.mBrightness - kLeave);
    gState.mDarkFrames = gState.mBrightness == 0 ? gState.mDarkFrames + 1 : 0;
    // Dark for a few frames first, so that the last bright picture is not what the loading screen fades from.
    if (gState.mDarkFrames > 3)
        LoadFrontEnd();
}

void DrawPressStart(int pulse)
{
    if (!gTitle.mPressStart.Value())
        return;
    const float p = (std::cos(float(pulse) * 0.01f * 2.0f * std::numbers::pi_v<float>) + 1.0f) * 0.5f;
    // Dark on the light picture, pulsing toward its grey.
    const uint8_t grey = Level(0.1f + p * 0.45f);
    char text[160];
    std::snprintf(text, sizeof text, "%s %s", MenuText(TextId::kPressStartPad), MenuText(TextId::kPressStartKeyboard));
    const TextStyle style = TextStyle::Init(20.0f, Colour{grey, grey, grey, 255});
    MenuPoint topLeft;
    MenuPoint bottomRight;
    ScreenRect(true, topLeft, bottomRight);
    const float y = gTitle.mPressStartY.Value();
    DrawTextInBox({topLeft.x, y - 0.03f}, {bottomRight.x, y + 0.03f}, style, text, TextFlags::kMiddleCentre);
}

void AttractDraw()
{
    ClearBackBuffer();
    UIBatch::Begin2D();
    SetRenderStateFlags(LegacyFlags::kNoCull | 1u << LegacyFlags::kDepthShift | 1u << LegacyFlags::kBlendShift |
                            1u << LegacyFlags::kAlphaRefShift,
                        0xFFFFFFFFu);
    const float level = float(gState.mBrightness) / 255.0f;
    // The start-up picture carries the game's name; the title shows it at full strength.
    if (const Texture* picture = UITexture(eUITexture::StartUpPicture))
        DrawSprite({0.0f, 0.0f}, {1.0f, ScreenBottom()}, picture, Colour{128, 128, 128, Level(level)});
    if (!gState.mLeaving && gState.mBrightness == 255)
        DrawPressStart(gState.mPulse);
    UIBatch::End();
}
