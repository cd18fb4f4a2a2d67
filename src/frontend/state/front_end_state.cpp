#include "frontend/state/front_end_state.h"

#include "audio/manager/sound_manager.h"
#include "audio/manager/stream_player.h"
#include "data/settings_block.h"
#include "frontend/carousel/carousel.h"
#include "frontend/carousel/picker_carousel.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/track_map/track_outlines.h"
#include "game/flow/game_state.h"
#include "pc/run_options.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_render_states.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/background_screen.h"
#include "screens/front_end/bike_screen.h"
#include "screens/front_end/front_end_menus.h"
#include "screens/front_end/front_end_ports.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/replay_list_screen.h"
#include "screens/front_end/save_alerts.h"

#include "core/debug_output.h"
#include "core/heap/kv_heap_interface.h"

#include <algorithm>

namespace
{

constexpr const char* kMenuMusic = "frontend";

void FrontEndRelease(void*)
{
    if (CurrentScreenContext() == ScreenContext::kFrontEnd)
    {
        ReleaseScreens();
        SetMenuInputSource(nullptr, 0);
        ReleaseCarousel();
    }
}

void StartMenuMusic()
{
    if (Audio::cSoundManager* sound = Audio::cSoundManager::Get())
    {
        // The sound thread runs once it is given a state; before the first race only the menus give it one,
        // and without it neither the music nor the menus' sounds would play.
        sound->SyncGameState(Audio::sAudioSnapshot{});
        sound->PlayStream(kMenuMusic, int(Audio::eStreamKind::FrontEndMusic));
    }
}

} // namespace

void FrontEndInit()
{
    // A race that follows the menus is set up by them, never from the command line's grid.
    EndStraightStart();
    if (cKvHeapInterface* heap = GetGameHeap(); !heap || !heap->AddReleaseCallback(&FrontEndRelease, nullptr))
        ReportLoadFailure("the menus could not be registered on the game heap level");
    InitScreenStack(kScreenHistoryDepth);
    SetMenuInputSource(&ReadControllerPortMenus, FrontEndPortCount());
    CreateScreens(ScreenContext::kFrontEnd);
    InstallMenuSavePrompts();
    LoadTrackOutlines();
    CreateCarousel();
    WarmUpPickerCarousel();
    sBusyScreenHooks hooks;
    hooks.mShowBackgroundScreen = &ShowBackgroundScreen;
    hooks.mRefreshReplayList = &RefreshReplayList;
    SetBusyScreenHooks(hooks);
    ShowBackgroundScreen();
    ShowBikeScreen();
    // A player that the command line signed in with a profile goes past the sign-on.
    static bool firstEntry = true;
    if (firstEntry && !gRunOptions.mProfile.empty())
        ReadSignedInPlayers();
    firstEntry = false;
    EnterFrontEndMenus(true);
    StartMenuMusic();
    DebugPrintf("Entered the menus\n");
}

void FrontEndUpdate()
{
    UpdateScreens();
    // The sound options change the level while the music plays.
    if (Audio::cSoundManager* sound = Audio::cSoundManager::Get())
        sound->SetFrontEndMusicLevel(float(std::clamp(GetGameSettingsBlock().mOptions.mFrontEndMusic, 0, 10)) / 10.0f);
}

void FrontEndDraw()
{
    ClearBackBuffer();
    UIBatch::Begin2D();
    SetRenderStateFlags(LegacyFlags::kNoCull | 1u << LegacyFlags::kDepthShift | 1u << LegacyFlags::kBlendShift |
                            1u << LegacyFlags::kAlphaRefShift,
                        0xFFFFFFFFu);
    DrawScreens();
    UIBatch::End();
}
