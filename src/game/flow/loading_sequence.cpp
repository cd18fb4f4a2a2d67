#include "game/flow/loading_sequence.h"

#include "game/flow/cheats.h"
#include "game/flow/game_flags.h"

#include "core/heap/kv_heap_interface.h"
#include "core/thread/performance_timer.h"
#include "render/legacy/legacy_device.h"
#include "storage/files/archive/ark_cache.h"
#include "storage/files/ves_error.h"

namespace
{

constexpr int kLoadingSteps = 4; // steps of the screen in state 5 before the work runs
constexpr float kStepSeconds = 1.0f / 60.0f;

sLoadingScreens gScreens;
eLoadingStep gStep = eLoadingStep::Idle;
eLoadingScreen gScreen = eLoadingScreen::Bezier;
int gCounter = 0;
float gFade = 0.0f;
uint32_t gStarts = 0; // counts StartLoadingScreen calls, so a work that begins another load is noticed
VesFillHook gSavedFillHook = nullptr;
int64_t gLastThirtieth = -1;

void InstallScreenDraw()
{
    GameStateFn draw = gScreens.mDraw ? gScreens.mDraw(gScreen) : nullptr;
    InstallGameState(GameUpdateFn, draw);
}

void CloseStep()
{
    const float wanted = gScreens.mFadeSecondsOf ? gScreens.mFadeSecondsOf(gScreen) : gScreens.mFadeSeconds;
    const float fadeSeconds = wanted > kStepSeconds ? wanted : kStepSeconds;
    gFade -= kStepSeconds / fadeSeconds;
    if (gFade <= 0.0f)
    {
        gFade = 0.0f;
        gStep = eLoadingStep::Install;
    }
}

} // namespace

void SetLoadingScreens(const sLoadingScreens& screens)
{
    gScreens = screens;
}

const sLoadingScreens& LoadingScreens()
{
    return gScreens;
}

void StartLoadingScreen(eLoadingScreen screen)
{
    gScreen = screen;
    gStep = eLoadingStep::Opening;
    gCounter = gScreens.mOpeningSteps > 0 ? gScreens.mOpeningSteps : 0;
    gFade = 0.0f;
    ++gStarts;
    if (gScreens.mStart)
        gScreens.mStart(screen);
    if (gScreens.mResetHints)
        gScreens.mResetHints();
}

void LoadingUpdate()
{
    switch (gStep)
    {
    case eLoadingStep::Opening:
        if (gCounter == 0)
            gStep = eLoadingStep::Transition;
        else
            --gCounter;
        break;
    case eLoadingStep::Transition:
        EnterLoadingTransition();
        InstallScreenDraw();
        gCounter = kLoadingSteps;
        gFade = 1.0f;
        gStep = eLoadingStep::Loading;
        break;
    case eLoadingStep::Loading:
        if (gCounter > 0)
        {
            --gCounter;
            break;
        }
        {
            const uint32_t starts = gStarts;
            RunPendingWork();
            // A work that began another load restarted the sequence; that one goes on from its start.
            if (starts == gStarts)
            {
                gStep = eLoadingStep::Closing;
                if (gScreens.mWorkDone)
                    gScreens.mWorkDone();
            }
        }
        break;
    case eLoadingStep::Closing: CloseStep(); break;
    case eLoadingStep::Install:
        VesSetFillHook(gSavedFillHook);
        gSavedFillHook = nullptr;
        gStep = eLoadingStep::Idle;
        InstallPendingState();
        if (gScreens.mClosed)
            gScreens.mClosed(gScreen);
        break;
    case eLoadingStep::Idle: break;
    }
}

eLoadingStep CurrentLoadingStep()
{
    return gStep;
}

eLoadingScreen CurrentLoadingScreen()
{
    return gScreen;
}

float LoadingScreenFade()
{
    return gFade;
}

void EnterLoadingTransition()
{
    GameFlags |= kGameFlagTransition;
    const VesFillHook previous = VesSetFillHook(&LoaderProgressCallback);
    if (previous != &LoaderProgressCallback)
        gSavedFillHook = previous;
    ResetCheats();
    VesSetArchiveKeepOpen(true);
    if (cKvHeapInterface* heap = GetGameHeap())
    {
        heap->PopGameLevel();
        heap->PushGameLevel();
    }
    if (gScreens.mSetActive)
        gScreens.mSetActive(gScreen);
    GameFlags &= ~uint32_t(kGameFlagTransition);
}

void LoaderProgressCallback()
{
    cPerformanceTimer& clock = GameClock();
    const int64_t frequency = clock.GetFrequency() > 0 ? clock.GetFrequency() : 1;
    const int64_t thirtieth = clock.ElapsedTicks() / (frequency / 30 > 0 ? frequency / 30 : 1);
    if (thirtieth != gLastThirtieth)
    {
        gLastThirtieth = thirtieth;
        if (gScreens.mPumpEvents)
            gScreens.mPumpEvents();
        RenderFrame();
    }
    if (gSavedFillHook && gSavedFillHook != &LoaderProgressCallback)
        gSavedFillHook();
}
