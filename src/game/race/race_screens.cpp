#include "game/race/race_screens.h"

#include "core/debug_output.h"
#include "frontend/draw/ui_batch.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/settings/game_settings.h"
#include "pc/controller_ports.h"
#include "pc/game_window.h"
#include "render/legacy/legacy_render_states.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/front_end_ports.h"
#include "screens/race/pause_menu.h"

namespace
{

constexpr uint32_t kPauseButtons = kButtonStart | kButtonEscape;

// Set while the screens hold the race paused, so that a pause set by anything else is left alone.
bool gPausedByScreens = false;

// A local player's pause opens the menu while nothing else pauses the race, the menu layer is free and
// the race is not being left. Returns the player who paused, or -1.
int32_t PauseRequest()
{
    if ((GameFlags & kGameFlagLeaving) || gGameSettings.Mode() == eGameMode::Demo)
        return -1;
    if (FindLayerWithScreenFlags(ScreenFlags::kPausesRace, false) || GetLayerScreen(ScreenLayer::kMenu))
        return -1;
    for (int port = 0; port < gControllerPortCount; ++port)
        if (gControllerPorts[port] && (gControllerPorts[port]->mPressed & kPauseButtons))
            return port;
    // A window that loses the focus pauses for the first view's player.
    if (!HasFocus)
        return 0;
    return -1;
}

void KeepPausedFlag()
{
    if (GameFlags & kGameFlagLeaving)
        return;
    const bool wanted = FindLayerWithScreenFlags(ScreenFlags::kPausesRace, false);
    if (wanted && !(GameFlags & kGameFlagPaused))
    {
        GameFlags |= kGameFlagPaused;
        gPausedByScreens = true;
        DebugPrintf("Race paused at frame %d\n", gRaceState.mFrame);
    }
    else if (!wanted && gPausedByScreens)
    {
        GameFlags &= ~uint32_t(kGameFlagPaused);
        gPausedByScreens = false;
        DebugPrintf("Race runs on at frame %d\n", gRaceState.mFrame);
    }
}

} // namespace

void StartRaceScreenStack()
{
    InitScreenStack(kScreenHistoryDepth);
    SetMenuInputSource(&ReadControllerPortMenus, gControllerPortCount);
    CreateScreens(ScreenContext::kRace);
    gPausedByScreens = false;
}

void StopRaceScreenStack()
{
    ReleaseScreens();
    SetMenuInputSource(nullptr, 0);
    gPausedByScreens = false;
}

void ResetRaceScreenStack()
{
    ClearScreenStack();
    gPausedByScreens = false;
}

void UpdateRaceScreenStack()
{
    if (CurrentScreenContext() != ScreenContext::kRace)
        return;
    const int32_t player = PauseRequest();
    if (player >= 0)
        ShowPauseMenu(player);
    else
        UpdateScreens();
    KeepPausedFlag();
}

void DrawRaceScreenStack()
{
    if (CurrentScreenContext() != ScreenContext::kRace)
        return;
    UIBatch::Begin2D();
    // No culling, alpha blending, and texels of alpha 0 not drawn.
    SetRenderStateFlags(LegacyFlags::kNoCull | 1u << LegacyFlags::kDepthShift | 1u << LegacyFlags::kBlendShift |
                            1u << LegacyFlags::kAlphaRefShift,
                        0xFFFFFFFFu);
    UIBatch& batch = UIBatch::Get();
    const float savedAlpha = batch.globalAlpha;
    batch.globalAlpha = 1.0f;
    DrawScreens();
    UIBatch::End();
    batch.globalAlpha = savedAlpha;
}

bool RaceScreensHideHud()
{
    return FindLayerWithScreenFlags(ScreenFlags::kHidesHud, false);
}
