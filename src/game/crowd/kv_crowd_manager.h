#pragma once
// The game's crowd: loads a track's people, their outfits adapted to the weather, and the clip sequences they
// play; picks each group's mood from the race phase and from how close the racers are to it (calm, bikes
// coming, bikes going, a crash in front of it); and copies the "Crowd/" tuning into the library once a frame.
#include "anim/crowd/crowd_manager.h"
#include "game/crowd/imposter_slots.h"
#include "render/bucket/view.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Pigmo2
{
class cModelInstanceFileKv;
class cTextureManager;
class cMaterialComboManager;
} // namespace Pigmo2
namespace Scene
{
class cSceneObject;
}
class cCrowdCpuRenderEnv;

/// What the crowd reads of the race, copied on the main thread when the frame's job is posted.
struct sCrowdRaceView
{
    static constexpr int32_t kMaxBikes = 32;
    struct sBike
    {
        float mLapFraction = 0.0f; ///< 0 .. 1 round the lap
        bool mCrashed = false;
    };
    cCameraView mCamera;
    float mSeconds = 0.0f;
    int32_t mPhase = 0;
    int32_t mBikeCount = 0;
    std::array<sBike, kMaxBikes> mBikes{};
};

/// The clip-sequence slots of the configuration.
enum class eCrowdMood : int32_t
{
    Calm = 0,
    Grid = 1,
    AfterRace = 2,
    Approaching = 3,
    Leaving = 4,
    Crash = 5,
    Marshal = 6,
    Crew = 7,
    Test = 8,
};

/// A group's excitement: calm, racers approaching, racers leaving, a crashed racer in its window.
enum class eExcitement : int32_t
{
    Calm = 0,
    Approaching = 1,
    Leaving = 2,
    Crash = 3,
};

/// Reads the people's database (outfits and the atlas's quadrants) unless it is loaded; the cut scenes' people
/// dress from it with or without a crowd.
bool LoadCrowdAssetDatabase();

/// The next excitement of a group at track position g from the racers in the window w either side of it.
eExcitement NextExcitement(eExcitement state, float g, float w, const sCrowdRaceView& race);

class cKvCrowdInstance;

class cKvCrowdManager : public Crowd::cCrowdManager
{
public:
    /// The race phases the crowd's mood follows.
    static constexpr int32_t kRacePhaseGrid = 4;
    static constexpr int32_t kRacePhaseRacing = 8;
    static constexpr int32_t kRacePhaseLeaderFinished = 9;
    static constexpr int32_t kRacePhaseAllFinished = 12;

    cKvCrowdManager();
    ~cKvCrowdManager() override;
    static cKvCrowdManager* Get();

    /// The track folder whose crowd LoadCurrentTrack loads (a "_rainy" folder dresses it for rain).
    void SetTrackName(const std::string& folder) { mTrackName = folder; }
    /// False, with no crowd and one line naming the file that failed, when a file is missing or damaged.
    bool LoadCurrentTrack(const std::vector<float>& groupTrackPositions = {});
    bool LoadAnimationConfig(const char* name) override;
    bool LoadCrowd(const char* folder) override;
    void Unload() override;
    bool IsLoaded() const { return mLoaded; }
    /// The track position (0 .. 1 round the lap) of each group, by its centre; the race gives them.
    void SetGroupTrackPositions(const std::vector<float>& positions);

    /// Worker: the whole crowd job of a frame.
    void RunFrame(const sCrowdRaceView& race);
    /// Main thread, with the worker parked: the tuning, the library's frame and the batch's sets.
    void FlipAll() override;

    void SetClipSequence(eCrowdMood mood, cKvCrowdInstance& member, bool restart);
    void SetAllClipSequences(eCrowdMood mood);
    /// The slot of the sequence a member plays; -1 for none or one outside the slots (a prop's, the test's).
    int32_t PlayedSlot(const cKvCrowdInstance& member);
    /// What a group's first spectator plays, as PlayedSlot; -1 when it has none.
    int32_t GroupPlayedSlot(int32_t group);

    std::unique_ptr<Crowd::cCrowdGroup> CreateCrowdGroup() override;
    std::unique_ptr<Crowd::cImposterGroup> CreateImposterGroup() override;

    /// The skinned model parts of both levels of detail (after a load).
    const std::array<SkinnedModel::sLodParts, 2>& LodParts() const { return mLodParts; }
    cCrowdCpuRenderEnv* SharedEnv() const { return mSharedEnv.get(); }
    int32_t LastPhase() const { return mCachedPhase; }
    int32_t DrawnMemberVertices() const;
    const std::string& FailedFile() const { return mFailedFile; }

    /// The imposter slot that draws an outfit (crew: a crew outfit), within the atlas's slots.
    int32_t ImposterSlotOf(int32_t outfit, bool crew) const;
    /// The spectator outfit a member given this one wears: one that its imposter slot shows.
    int32_t WornOutfit(int32_t outfit) const;
    int32_t ExemplarCount() const { return int32_t(mExemplars.size()); }

private:
    /// False, with the model file that failed, when a model lacks its parts or their vertices.
    bool LoadModels(std::string& failed);
    /// The atlas and one exemplar per imposter slot; false leaves the far people as flat figures.
    bool SetUpImposters();
    void TuneImposters();
    void AdaptOutfitsToWeather(bool rainy);
    void ApplyRacePhase(int32_t phase);
    void UpdateExcitement(const sCrowdRaceView& race);
    const SkinnedModel::cAnimClipSequence* SequenceFor(eCrowdMood mood, int32_t placement);
    bool Fail(const std::string& file);

    std::string mTrackName;
    std::array<SkinnedModel::sLodParts, 2> mLodParts{};
    std::unique_ptr<Pigmo2::cTextureManager> mTextures;
    std::unique_ptr<Pigmo2::cMaterialComboManager> mMaterials;
    std::array<std::unique_ptr<Pigmo2::cModelInstanceFileKv>, 2> mModels;
    std::unique_ptr<Scene::cSceneObject> mBatchObject;
    std::unique_ptr<cCrowdCpuRenderEnv> mSharedEnv;
    cCrowdCpuRenderEnv* mBatchEnv = nullptr;
    SkinnedModel::cAnimClipSequence mTestSequence;
    bool mTestSequenceWasOn = false;
    int32_t mCachedPhase = 0;
    std::vector<std::unique_ptr<cKvCrowdInstance>> mExemplars;
    int32_t mImposterSlots = 0;
    cImposterSlotTable mSlotTable;
    cCameraView mFacingCamera; ///< The frame's camera, for quads turned on the processor
    bool mLoaded = false;
    bool mStarted = false; ///< Something of a crowd was set up since the last unload
    std::string mFailedFile;
};

class cKvCrowdInstance : public SkinnedModel::cAnimatedCharacter
{
public:
    cKvCrowdInstance(std::span<const SkinnedModel::sLodParts> lods, const Vetrin::cSkeleton* skeleton,
                     uint32_t partMask, std::span<const int32_t> tiles, const SkinnedModel::cTextureInfo* info,
                     SkinnedModel::cAnimatedCharacterRenderEnv* env, int32_t outfit, int32_t placement,
                     bool sharedEnv = true);
    int32_t mOutfit;
    int32_t mPlacement;
    uint32_t mOutfitParts;
};

class cKvCrowdGroup : public Crowd::cCrowdGroup
{
public:
    std::unique_ptr<SkinnedModel::cAnimatedCharacter> CreateMember(const Crowd::sMemberRecord& record) override;

    float mTrackPosition = 0.0f;
    eExcitement mState = eExcitement::Calm;
    eExcitement mPrevious = eExcitement::Calm;
};

class cKvImposterGroup : public Crowd::cImposterGroup
{
public:
    void SetInstance(int32_t index, const Matrix43& frame, int32_t outfit, int32_t placement) override;
};
