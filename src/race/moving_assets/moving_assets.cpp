#include "race/moving_assets/moving_assets.h"

#include "core/format.h"
#include "storage/files/handles.h"

cMovingAssetInstance::cMovingAssetInstance(const sMovingAsset& asset, int assetIndex, const cAnimatedNodeSpline& node,
                                           double start, bool raceSession, IMovingAssetSound* sound)
    : mPosition(node, start), mAssetIndex(assetIndex), mActive(raceSession || !asset.mRaceOnly)
{
    if (mActive && sound)
        mSound = sound->Add(asset.mSound.c_str());
}

void cMovingAssetInstance::Update(float seconds, IMovingAssetSound* sound)
{
    if (!mActive)
        return;
    mPosition.Advance(seconds);
    if (sound)
        sound->Place(mSound, mPosition.Transform().Translation());
}

cMovingAssetsManager::cMovingAssetsManager() : mRoot(std::make_unique<cNodeRoot>()) {}

cMovingAssetsManager::~cMovingAssetsManager() = default;

void cMovingAssetsManager::Clear()
{
    // The instances point into the tree: they go first.
    mInstances.clear();
    mAssets.clear();
    mRoot = std::make_unique<cNodeRoot>();
    mSound = nullptr;
}

bool cMovingAssetsManager::Load(const std::string& folder, bool raceSession, IMovingAssetSound* sound,
                                std::string& error)
{
    Clear();
    char path[300];
    StrFormat(path, sizeof(path), "track_archive|%s/%s.movers", folder.c_str(), folder.c_str());
    Loader loader;
    // Tracks without moving assets have no file.
    if (!loader.OpenQuiet(path))
        return true;
    if (Read(loader, raceSession, sound, error))
        return true;
    error = std::string(path) + ": " + error;
    return false;
}

void cMovingAssetsManager::Update(float seconds)
{
    for (cMovingAssetInstance& instance : mInstances)
        instance.Update(seconds, mSound);
}

void cMovingAssetsManager::Reset()
{
    for (cMovingAssetInstance& instance : mInstances)
        instance.Reset();
}

void cMovingAssetsManager::SetTime(double seconds)
{
    Reset();
    // In the race's own steps, so that a jump lands exactly where stepping would have.
    constexpr float kStep = 1.0f / 60.0f;
    const auto steps = static_cast<long long>(seconds / double(kStep) + 0.5);
    for (cMovingAssetInstance& instance : mInstances)
        for (long long i = 0; i < steps; ++i)
            instance.Update(kStep, nullptr);
}

size_t cMovingAssetsManager::ActiveCount() const
{
    size_t count = 0;
    for (const cMovingAssetInstance& instance : mInstances)
        count += instance.Active() ? 1 : 0;
    return count;
}
