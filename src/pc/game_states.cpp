#include "pc/game_states.h"

#include "core/language_table.h"
#include "data/profile_slots.h"
#include "data/save_prompts.h"
#include "data/settings_block.h"
#include "frontend/loading/loading_screen.h"
#include "frontend/loading/screen_fade.h"
#include "frontend/loading/start_up_screen.h"
#include "frontend/loading/ui_textures.h"
#include "frontend/state/front_end_state.h"
#include "frontend/state/title_sequence.h"
#include "game/flow/fixed_step_runner.h"
#include "game/flow/game_state.h"
#include "game/flow/run_settings.h"
#include "game/race/race_draw.h"
#include "game/race/race_end.h"
#include "game/race/race_frame_jobs.h"
#include "game/race/race_load.h"
#include "game/race/race_state.h"
#include "game/race/race_update.h"
#include "game/race/unattended_run.h"
#include "game/records/race_records.h"
#include "game/render/frame_driver.h"
#include "game/render/render_setup.h"
#include "game/replay/replay_files.h"
#include "pc/game_window.h"
#include "pc/message_loop.h"
#include "pc/run_options.h"
#include "platform/gfx/png_writer.h"
#include "platform/message_box.h"
#include "render/legacy/legacy_device.h"
#include "storage/files/strings/language_strings.h"
#include "storage/files/ves_error.h"
#include "tweak/tweak_variable.h"

#include <cstdio>
#include <vector>

namespace
{

constexpr int32_t kHeadlessStepsPerFrame = 6; // the runner's largest throttle: no waiting for the clock
// Headless, the race's fast mode runs four race steps for each update as well, so that the scene is placed
// and culled once for every 24 steps; a race's steps and state are the same as without it.
constexpr const char* kHeadlessFastMode = "game/fast";

std::vector<bool> gShotTaken;

void TakeDueShots()
{
    const int32_t frame = gRaceState.mFrame;
    if (!CurrentRace() || frame < 0 || !IsRaceUpdate(GameUpdateFn))
        return;
    gShotTaken.resize(gRunOptions.mShots.size(), false);
    for (size_t i = 0; i < gRunOptions.mShots.size(); ++i)
    {
        const sRunOptions::sShot& shot = gRunOptions.mShots[i];
        if (gShotTaken[i] || frame < shot.mFrame)
            continue;
        gShotTaken[i] = true;
        Gfx::IDevice* device = LegacyDevice();
        if (!RenderSetupDrawsPictures() || !device)
            std::fprintf(stderr, "korvan: no picture for %s: nothing is drawn\n", shot.mPath.c_str());
        else if (!Gfx::WriteBackBufferPng(*device, shot.mPath, nullptr))
            std::fprintf(stderr, "korvan: the picture %s could not be written\n", shot.mPath.c_str());
    }
}

// Before the race the command line describes: the settings block, and player 0 signed in with the profile
// that --profile names (a guest without one), as the front end's sign-in would.
void StartUpWork()
{
    if (!LanguageTable::IsRegistered(0))
    {
        cVesQuietScope quiet;
        LoadLanguageStrings(GetLanguageName(), 0);
    }
    InstallSavePrompts();
    LoadGameSettings(nullptr, nullptr);
    const char* names[kMaxLocalPlayers] = {gRunOptions.mProfile.c_str(), nullptr, nullptr, nullptr};
    CreateProfiles(names, nullptr, nullptr, eProfileLoadKind::Any);
    SetCurrentProfileSlot(0);
    const char* message = nullptr;
    if (!gRunOptions.mPlayReplay.empty() && !LoadReplay(gRunOptions.mPlayReplay.c_str(), message))
        Platform::ShowMessageBox("Korvan", message ? message : "The replay cannot be read.",
                                 Platform::eBoxIcon::Warning);
    PreAttractLoad();
}

} // namespace

void StartGameStates()
{
    sGameStates states;
    states.mStartupWork = &StartUpWork;
    states.mLegalScreenDraw = &StartUpDraw;
    states.mLoadRace = &LoadRace;
    states.mRaceUpdate = &RaceUpdate;
    states.mRaceDraw = &RaceDraw;
    // An unattended run started straight into a race ends after it, as it always has; every other run
    // has the title and the menus.
    const bool unattendedRun = gRunOptions.mUnattended || gRunOptions.mHeadless || gRunOptions.mQuitAtFrame >= 0 ||
                               !gRunOptions.mThenTracks.empty() || !gRunOptions.mReportPath.empty();
    const bool unattendedRace = StartMode() == eStartMode::Game && unattendedRun;
    if (!unattendedRace)
    {
        states.mStartAttract = &StartAttractSequence;
        states.mFrontEndInit = &FrontEndInit;
        states.mFrontEndUpdate = &FrontEndUpdate;
        states.mFrontEndDraw = &FrontEndDraw;
    }
    SetGameStates(states);
    // The pictures that outlive every game level, before the first is pushed.
    LoadUITextures();
    Pigmo2::InstallLoadingScreens(&PumpEventsDuringLoad);
    sLegacyWindowHooks window;
    window.mDrawFade = &StepAndDrawScreenFade;
    SetLegacyWindowHooks(window);
    sStepHooks hooks = GameStepRunner().Hooks();
    hooks.mPostFrameJobs = &PostFrameJobs;
    hooks.mPausedRaceCameras = &UpdateHaltedRaceCameras;
    GameStepRunner().SetHooks(hooks);

    sUnattendedOptions unattended;
    unattended.mQuitAtFrame = gRunOptions.mQuitAtFrame;
    unattended.mReportPath = gRunOptions.mReportPath;
    unattended.mThenTracks = gRunOptions.mThenTracks;
    unattended.mProcessStart = gRunOptions.mProcessStart;
    unattended.mReportProfiles = &ProfileReportJson;
    SetUnattendedOptions(unattended);
    SetNextRaceHook(&TakeNextRaceTrack);
    SetRaceOverHook(&FinishUnattendedRun);

    if (gRunOptions.mHeadless && gRunSettings.mUpdateThrottle == 0)
        gRunSettings.mUpdateThrottle = kHeadlessStepsPerFrame;
    // A "game/fast" word on the command line locks the variable and wins.
    if (gRunOptions.mHeadless)
        if (TweakVariable* fast = FindTweakVariable(kHeadlessFastMode))
            fast->SetFromText("on");
}

void DrawFrameAndShots()
{
    DrawFrame();
    TakeDueShots();
}
