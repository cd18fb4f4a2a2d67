#include "game/cutscene/cut_scene_manager.h"

#include "core/debug_output.h"
#include "game/settings/game_settings.h"
#include "platform/memory/memory.h"

cCutSceneManager& CutSceneManager()
{
    static cCutSceneManager manager;
    return manager;
}

bool CutSceneBaseNames(eGameMode mode, const char*& pre, const char*& post)
{
    switch (mode)
    {
    case eGameMode::QuickRace:
    case eGameMode::KvRace:
        pre = "prerace";
        post = "postrace";
        return true;
    case eGameMode::KvQualify:
    case eGameMode::Practice:
        pre = "prepractice";
        post = "postpractice";
        return true;
    default: return false;
    }
}

void cCutSceneManager::LoadDescriptions(const std::string& folder, eGameMode mode, bool street, bool reversed,
                                        size_t arenaBytes)
{
    UnloadCutScenes();
    mFiles = {};
    mFileCount = 0;
    const char* names[kSlots] = {};
    if (street || reversed || !CutSceneBaseNames(mode, names[0], names[1]))
        return;
    mArena = cCutSceneArena::Create(arenaBytes);
    if (!mArena)
    {
        DebugPrintf("The cut scenes are left out: the system refused their %zu bytes\n", arenaBytes);
        return;
    }
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        const std::string base = "track_archive|" + folder + "/" + names[slot];
        sCutSceneFiles& files = mFiles[size_t(slot)];
        files.mDescription = base + "_cutscene.xml";
        files.mPaths = base + "_splines.xml";
        if (!CutSceneFileExists(files.mDescription.c_str()))
            files = {};
        else if (!CutSceneFileExists(files.mPaths.c_str()))
        {
            DebugPrintf("Cut scene does not have any splines to load\n");
            files.mPaths.clear();
        }
        ++mFileCount;
    }
}

void cCutSceneManager::BuildCutScenes(int32_t firstGarage, const tBuildModels& models, uint32_t slots)
{
    for (int32_t slot = 0; slot < mFileCount && mArena; ++slot)
    {
        const sCutSceneFiles& files = mFiles[size_t(slot)];
        mScenes[size_t(slot)].reset();
        if ((slots & (1u << slot)) == 0 || files.mDescription.empty() || files.mPaths.empty())
            continue;
        sCutSceneDescription description;
        auto paths = std::make_unique<cNodeRoot>();
        if (!ReadCutSceneDescription(files.mDescription.c_str(), description) ||
            !ReadCutScenePaths(files.mPaths.c_str(), *paths))
        {
            DebugPrintf("Cut scene '%s' is left out\n", files.mDescription.c_str());
            continue;
        }
        auto scene = std::make_unique<cCutScene>(std::move(description), std::move(paths));
        // What building the scene and its models took, of the machine's memory and of the arena.
        const int64_t physicalBefore = int64_t(Platform::GetMemoryStatus().mFreePhysical);
        const size_t arenaBefore = mArena->UsedBytes();
        const bool fits = scene->Prepare(firstGarage, *mArena) && (!models || models(slot, *scene, *mArena));
        DebugPrintf("Physical memory consumed by cut scenes: %lld\n",
                    static_cast<long long>(physicalBefore - int64_t(Platform::GetMemoryStatus().mFreePhysical)));
        DebugPrintf("Cached memory consumed by cut scenes: %zu (%zu of the arena's %zu in use)\n",
                    mArena->UsedBytes() - arenaBefore, mArena->UsedBytes(), mArena->Bytes());
        if (!fits || mArena->TakeFailure())
        {
            DebugPrintf("Cut scene '%s' does not fit the cut scenes' %zu bytes: left out\n", files.mDescription.c_str(),
                        mArena->Bytes());
            continue;
        }
        mScenes[size_t(slot)] = std::move(scene);
    }
}

void cCutSceneManager::UnloadCutScenes()
{
    StopCutScene();
    for (auto& scene : mScenes)
        scene.reset();
    if (mArena)
        DebugPrintf("The cut scenes used at most %zu of their %zu bytes\n", mArena->PeakBytes(), mArena->Bytes());
    mArena.reset();
}

bool cCutSceneManager::StartCutScene(int32_t slot, std::span<const sCutSceneRacer> racers,
                                     std::vector<sCutScenePlacement>& placements)
{
    placements.clear();
    StopCutScene();
    if (!HasCutScene(slot))
        return false;
    mCurrentSlot = slot;
    mScenes[size_t(slot)]->Begin(racers, placements);
    return true;
}

void cCutSceneManager::StopCutScene()
{
    if (mCurrentSlot < 0)
        return;
    if (cCutScene* scene = mScenes[size_t(mCurrentSlot)].get())
        scene->Stop();
    mCurrentSlot = -1;
}

bool cCutSceneManager::IsCutSceneFinished() const
{
    const cCutScene* scene = Current();
    return scene && scene->Finished();
}

void cCutSceneManager::UpdateCutScene(float seconds)
{
    if (mCurrentSlot >= 0 && mScenes[size_t(mCurrentSlot)])
        mScenes[size_t(mCurrentSlot)]->Update(seconds, mCurrentSlot == kPostSession);
}

const cCutScene* cCutSceneManager::Current() const
{
    return mCurrentSlot >= 0 ? mScenes[size_t(mCurrentSlot)].get() : nullptr;
}
