#pragma once
// A track's moving assets: vehicles and machines that drive along paths of the track's node tree beside
// the racing (a recovery truck on the service road, a tractor in the infield). They move by race time, a
// fixed step at a time, so every run and replay sees them in the same places; they pause with the race,
// go back to their starts when the race restarts, and touch neither the racing surface nor the bikes.
//
// Their sound and drawing read them: the sound through the small interface below, which the game installs,
// and the drawing by reading each instance's frame once per drawn frame.
#include "core/maths/matrix43.h"
#include "race/moving_assets/node_tree.h"
#include "race/moving_assets/spline_position.h"

#include <memory>
#include <string>
#include <vector>

class Loader;

/// One kind of asset: its model and its sound group.
struct sMovingAsset
{
    std::string mModel;     ///< Model name in the movers' archive, without extension
    std::string mSound;     ///< Name among the sound database's moving assets; empty for none
    bool mRaceOnly = false; ///< Only in the race sessions (quick race, the two championship races)
};

/// How the moving assets are heard; the game's sound installs it.
class IMovingAssetSound
{
public:
    virtual ~IMovingAssetSound() = default;
    /// An asset's sound group by name: its index, or -1 for none.
    virtual int Add(const char* name) = 0;
    /// Where that group is now.
    virtual void Place(int index, const Vector3& position) = 0;
};

class cMovingAssetInstance
{
public:
    /// Registers its sound at once, unless the asset is race-only and this is no race session: then the
    /// instance stays inactive, is neither moved nor drawn, and registers nothing.
    cMovingAssetInstance(const sMovingAsset& asset, int assetIndex, const cAnimatedNodeSpline& node, double start,
                         bool raceSession, IMovingAssetSound* sound);

    /// Moves on by that many seconds of race time and tells the sound where it is.
    void Update(float seconds, IMovingAssetSound* sound);
    void Reset() { mPosition.Reset(); }

    bool Active() const { return mActive; }
    int AssetIndex() const { return mAssetIndex; }
    int SoundIndex() const { return mSound; }
    const cNodeSplineInstancePosition& Position() const { return mPosition; }
    Matrix43 Transform() const { return mPosition.Transform(); }

private:
    cNodeSplineInstancePosition mPosition;
    int mAssetIndex;
    int mSound = -1;
    bool mActive;
};

/// What a moving-asset file may hold.
inline constexpr uint32_t kMaxMovingAssetNodes = 256;
inline constexpr uint32_t kMaxMovingAssetPathPoints = 8192;
inline constexpr uint32_t kMaxMovingAssetKinds = 32;
inline constexpr uint32_t kMaxMovingAssetInstances = 64;

class cMovingAssetsManager
{
public:
    cMovingAssetsManager();
    ~cMovingAssetsManager();
    cMovingAssetsManager(const cMovingAssetsManager&) = delete;
    cMovingAssetsManager& operator=(const cMovingAssetsManager&) = delete;

    /// Reads "track_archive|FOLDER/FOLDER.movers" and builds the instances. A track without the file has
    /// no moving assets; a damaged file gives false with an error that names it, and leaves none.
    bool Load(const std::string& folder, bool raceSession, IMovingAssetSound* sound, std::string& error);
    /// The same from an open file; the error says what is wrong, without the path.
    bool Read(Loader& loader, bool raceSession, IMovingAssetSound* sound, std::string& error);
    void Clear();

    /// Once per race step that race time passes.
    void Update(float seconds);
    /// Every instance back at its start (a restart).
    void Reset();
    /// Every instance where it is after that many seconds from its start (a jump in a replay).
    void SetTime(double seconds);

    const cNodeRoot& Nodes() const { return *mRoot; }
    const std::vector<sMovingAsset>& Assets() const { return mAssets; }
    size_t Count() const { return mInstances.size(); }
    const cMovingAssetInstance& Instance(size_t i) const { return mInstances[i]; }
    /// Of the instances, the active ones.
    size_t ActiveCount() const;

private:
    std::unique_ptr<cNodeRoot> mRoot;
    std::vector<sMovingAsset> mAssets;
    std::vector<cMovingAssetInstance> mInstances;
    IMovingAssetSound* mSound = nullptr;
};
