#pragma once
// The cut scenes of the loaded race: the two file pairs chosen when the track loads (slot 0 before the
// session, slot 1 after it), the scenes built from them, and the one that plays.
#include "game/cutscene/cut_scene.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

enum class eGameMode : int32_t;

struct sCutSceneFiles
{
    std::string mDescription; ///< Empty: absent
    std::string mPaths;
};

class cCutSceneManager
{
public:
    static constexpr int32_t kSlots = 2;
    static constexpr int32_t kPreSession = 0;
    static constexpr int32_t kPostSession = 1;

    /// Makes the people and props of a prepared scene in the arena; false when they do not fit.
    using tBuildModels = std::function<bool(int32_t slot, const cCutScene& scene, cCutSceneArena& arena)>;

    /// Records the files of the track's folder for the mode and takes the scenes' arena of arenaBytes;
    /// street courses, reversed circuits and modes other than races, qualifying and practice record none
    /// and take no arena.
    void LoadDescriptions(const std::string& folder, eGameMode mode, bool street, bool reversed,
                          size_t arenaBytes = cCutSceneArena::kBytes);
    /// Builds a scene for each recorded pair whose files both load and whose bit is set in `slots`, with
    /// its models; a scene that does not fit the arena is reported and left out.
    void BuildCutScenes(int32_t firstGarage, const tBuildModels& models = {}, uint32_t slots = ~0u);
    /// The scenes, then the arena; the models that buildModels made must be gone first.
    void UnloadCutScenes();

    /// False when no scene is loaded for the slot. placements: where the racers' bikes go.
    bool StartCutScene(int32_t slot, std::span<const sCutSceneRacer> racers,
                       std::vector<sCutScenePlacement>& placements);
    void StopCutScene();
    /// False while none is current.
    bool IsCutSceneFinished() const;
    void UpdateCutScene(float seconds);

    /// The scene that plays, or null.
    const cCutScene* Current() const;
    cCutScene* Current() { return mCurrentSlot >= 0 ? mScenes[size_t(mCurrentSlot)].get() : nullptr; }
    int32_t CurrentSlot() const { return mCurrentSlot; }
    /// The slot's scene, or null.
    const cCutScene* Scene(int32_t slot) const { return HasCutScene(slot) ? mScenes[size_t(slot)].get() : nullptr; }
    bool HasCutScene(int32_t slot) const { return slot >= 0 && slot < kSlots && mScenes[size_t(slot)]; }
    const std::array<sCutSceneFiles, kSlots>& Files() const { return mFiles; }
    int32_t FileCount() const { return mFileCount; }
    /// Null while no track with scenes is loaded.
    const cCutSceneArena* Arena() const { return mArena.get(); }

private:
    std::array<sCutSceneFiles, kSlots> mFiles;
    int32_t mFileCount = 0;
    std::array<std::unique_ptr<cCutScene>, kSlots> mScenes;
    int32_t mCurrentSlot = -1;
    std::unique_ptr<cCutSceneArena> mArena;
};

/// The game's one manager.
cCutSceneManager& CutSceneManager();

/// The base names of the two slots for a mode ("prerace", "postrace"; "prepractice", "postpractice");
/// false for a mode without cut scenes.
bool CutSceneBaseNames(eGameMode mode, const char*& pre, const char*& post);
