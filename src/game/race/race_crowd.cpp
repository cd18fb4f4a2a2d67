#include "game/race/race_crowd.h"

#include "anim/crowd/character_imposter_manager.h"
#include "anim/crowd/crowd_batcher.h"
#include "game/crowd/crowd_tuning.h"
#include "game/crowd/kv_crowd_manager.h"
#include "game/race/race_drawing.h"
#include "game/race/race_state.h"
#include "game/render/camera_manager.h"
#include "game/render/frame_driver.h"
#include "game/settings/detail_settings.h"
#include "race/drawn/drawn_track.h"
#include "race/race_bike.h"
#include "render/model/model_file.h"
#include "render/model/model_instance.h"
#include "render/skinning/renderable_anim.h"
#include "render/texture/texture.h"
#include "render/texture/texture_manager.h"

#include "core/thread/frame_sync.h"
#include "core/thread/worker_manager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <thread>

namespace
{
constexpr int kCrowdWorker = 0;

struct sRaceCrowd
{
    std::unique_ptr<cKvCrowdManager> mManager;
    /// The main thread fills one while the worker reads the other.
    std::array<sCrowdRaceView, 2> mViews;
    int mNextView = 0;
    bool mPosted = false;              ///< A job waits in the worker's filling list
    std::atomic<bool> mRunning{false}; ///< The worker has the job, and has not finished it
    bool mLoaded = false;
    bool mEmptyStands = false; ///< The stands' texture shows the seats without the painted people
};

sRaceCrowd& RaceCrowd()
{
    static sRaceCrowd crowd;
    return crowd;
}

// The members' draw brings the far people's quads and, when asked for, the atlas on screen.
void DrawCrowdBatch()
{
    if (!SkinnedModel::cCrowdBatcher::Get().DrawAll())
        return;
    SkinnedModel::cCharacterImposterManager& imposters = SkinnedModel::cCharacterImposterManager::Get();
    imposters.DrawImposters();
    imposters.DebugDraw();
}

void RunCrowdJob(uintptr_t view, uintptr_t, uintptr_t)
{
    sRaceCrowd& crowd = RaceCrowd();
    if (crowd.mManager)
        crowd.mManager->RunFrame(*reinterpret_cast<const sCrowdRaceView*>(view));
    crowd.mRunning.store(false, std::memory_order_release);
}

// The worker is parked in the hand-over here, and the posted job is now its own.
void FlipCrowd()
{
    sRaceCrowd& crowd = RaceCrowd();
    if (crowd.mPosted)
    {
        crowd.mRunning.store(true, std::memory_order_release);
        crowd.mPosted = false;
    }
    if (RaceCrowd().mLoaded && RaceCrowd().mManager)
        RaceCrowd().mManager->FlipAll();
}

// The track's stand texture and its twin without people exchange pictures: the stands' seats show empty
// under the crowd, and the painted people come back when it goes. A track without the twin keeps its
// painted stands.
bool SwapStandPictures(cRace* race)
{
    if (!race || !race->mDrawing || !race->mDrawing->mTrack.Track())
        return false;
    const Model::cBigModelFile* model = race->mDrawing->mTrack.Track()->ModelFile();
    Pigmo2::cTextureManager* textures = model ? model->Textures() : nullptr;
    Pigmo2::cTexture* painted = textures ? textures->FindByName("stand") : nullptr;
    Pigmo2::cTexture* empty = textures ? textures->FindByName("stand_empty") : nullptr;
    if (!painted || !empty || painted == empty)
        return false;
    painted->SwapPicture(*empty);
    return true;
}

void FillRaceView(sCrowdRaceView& view, const cRace& race, float seconds)
{
    view.mSeconds = seconds;
    view.mPhase = int32_t(gRaceState.mPhase);
    view.mBikeCount = 0;
    const int32_t nodes = std::max(1, race.mTrack.Spline().Count());
    for (int32_t i = 0; i < race.mBikes.Count() && i < sCrowdRaceView::kMaxBikes; ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        sCrowdRaceView::sBike& b = view.mBikes[size_t(i)];
        b.mLapFraction = (float(bike.mTracker.Node()) + bike.mTracker.Fraction()) / float(nodes);
        // A bike counts as crashed from its fall until it rides again.
        b.mCrashed = bike.mCrash.mCrashTicks > 0;
        ++view.mBikeCount;
    }
}
} // namespace

void CreateCrowdManager()
{
    if (!RaceCrowd().mManager)
        RaceCrowd().mManager = std::make_unique<cKvCrowdManager>();
    SkinnedModel::cRenderableAnim::SetBatchDrawer(&DrawCrowdBatch);
    SetWorkerHandOverHook(&FlipCrowd);
}

void DestroyCrowdManager()
{
    UnloadRaceCrowd();
    SetWorkerHandOverHook(nullptr);
    SkinnedModel::cRenderableAnim::SetBatchDrawer(nullptr);
    RaceCrowd().mManager.reset();
}

bool LoadRaceCrowd()
{
    sRaceCrowd& crowd = RaceCrowd();
    UnloadRaceCrowd();
    cRace* race = CurrentRace();
    const int level = gDetailSettings.mCrowd.Value();
    // The crowd job runs with one view only, so more views show the painted stands.
    if (!crowd.mManager || !race || race->mViewCount != 1 || level <= 0)
        return false;
    ApplyCrowdDetailLevel(level);
    crowd.mManager->SetTrackName(race->mTrack.Folder());
    if (!crowd.mManager->LoadCurrentTrack())
        return false;
    std::vector<float> positions;
    const TrackSpline& spline = race->mTrack.Spline();
    const float nodes = float(std::max(1, spline.Count()));
    for (int32_t g = 0; g < crowd.mManager->GroupCount(); ++g)
    {
        const Vector4& s = crowd.mManager->Group(g).BoundingSphere();
        positions.push_back(float(std::max(0, spline.NearestPoint(Vector3(s.x, s.y, s.z)))) / nodes);
    }
    crowd.mManager->SetGroupTrackPositions(positions);
    crowd.mLoaded = true;
    crowd.mEmptyStands = SwapStandPictures(race);
    return true;
}

void WaitForCrowdJob()
{
    sRaceCrowd& crowd = RaceCrowd();
    cWorkerManager* workers = cWorkerManager::Get();
    if (!workers)
        return;
    // A job still in the filling list never starts; one handed over is finished by the worker, unless the
    // worker is ending (its thread is then joined before anything the job reads goes).
    if (crowd.mPosted)
    {
        workers->ClearJobs(kCrowdWorker);
        crowd.mPosted = false;
    }
    while (crowd.mRunning.load(std::memory_order_acquire) && !workers->IsStopping(kCrowdWorker))
        std::this_thread::yield();
}

void UnloadRaceCrowd()
{
    sRaceCrowd& crowd = RaceCrowd();
    if (!crowd.mLoaded)
        return;
    WaitForCrowdJob();
    crowd.mLoaded = false;
    if (crowd.mEmptyStands)
        SwapStandPictures(CurrentRace());
    crowd.mEmptyStands = false;
    if (crowd.mManager)
        crowd.mManager->Unload();
}

bool RaceCrowdLoaded()
{
    return RaceCrowd().mLoaded;
}

void PostCrowdJob(float seconds)
{
    sRaceCrowd& crowd = RaceCrowd();
    cRace* race = CurrentRace();
    Pigmo2::cCameraManager* cameras = Pigmo2::cCameraManager::Get();
    if (!crowd.mLoaded || !race || !cameras || cameras->ViewCount() != 1)
        return;
    Pigmo2::cView* view = cameras->GetUpdateView(0);
    if (!view)
        return;
    view->Update();
    sCrowdRaceView& input = crowd.mViews[size_t(crowd.mNextView)];
    crowd.mNextView ^= 1;
    input.mCamera = view->mCamera;
    input.mCamera.mViewIndex = 0;
    FillRaceView(input, *race, seconds);
    cWorkerManager* workers = cWorkerManager::Get();
    sJob job{&RunCrowdJob, reinterpret_cast<uintptr_t>(&input), 0, 0};
    // The worker runs the job after this frame's hand-over, while the next frame is stepped.
    if (!crowd.mPosted && gCrowdTuning.mAllowSeparateThread.Value() && workers && workers->GetActiveCount() > 0 &&
        workers->AddJob(job, kCrowdWorker))
    {
        crowd.mPosted = true;
        return;
    }
    // On the main thread, when the worker may not or cannot take it.
    WaitForCrowdJob();
    crowd.mRunning.store(true, std::memory_order_release);
    RunCrowdJob(job.mArg1, 0, 0);
}
