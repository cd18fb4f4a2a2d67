#pragma once
// The library's owner of a track's crowd: its groups and imposter groups, the clip configuration (the clips
// the shared animations play and the sequences members follow), and the per-frame passes the crowd job runs.
// The game derives its own manager, which names the files and makes its own groups and members.
#include "anim/crowd/animation_data.h"
#include "anim/crowd/crowd_group.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class cCameraView;

namespace Crowd
{

class cCrowdManager
{
public:
    cCrowdManager();
    virtual ~cCrowdManager();
    cCrowdManager(const cCrowdManager&) = delete;
    cCrowdManager& operator=(const cCrowdManager&) = delete;

    static cCrowdManager* Get();

    virtual bool LoadAssetDatabase(const char* path);
    /// False, with nothing loaded and a debug line naming the file, when it cannot be read or lists no clip.
    virtual bool LoadAnimationConfig(const char* path);
    /// The placement in its packed form; false, with nothing loaded and a debug line naming the file, for a
    /// file that does not open, a wrong tag, or counts and names that run past its end.
    virtual bool LoadCrowd(const char* path);
    virtual void Unload();
    virtual void UpdateAll(float dt);
    virtual void UpdateVisible(float dt);
    virtual void FlipAll();
    /// Worker, start of the crowd job.
    virtual void UpdateForCamera(cCameraView& camera, bool collect, bool forceLowLod);
    virtual std::unique_ptr<cCrowdGroup> CreateCrowdGroup() = 0;
    virtual std::unique_ptr<cImposterGroup> CreateImposterGroup() = 0;

    int32_t FindClip(const char* name) const;
    /// The first sequence of a prop among the flags, or null.
    const SkinnedModel::cAnimClipSequence* FindSequence(uint32_t partFlags) const;

    int32_t GroupCount() const { return int32_t(mGroups.size()); }
    cCrowdGroup& Group(int32_t i) const { return *mGroups[size_t(i)]; }
    int32_t ImposterGroupCount() const { return int32_t(mImposterGroups.size()); }
    cImposterGroup& ImposterGroup(int32_t i) const { return *mImposterGroups[size_t(i)]; }
    std::span<const SkinnedModel::sAnimClipRecord> ClipRecords() const { return mClipRecords; }
    int32_t SequenceCount() const { return int32_t(mSequences.size()); }
    SkinnedModel::cAnimClipSequence& Sequence(int32_t i) { return mSequences[size_t(i)]; }
    uint32_t SequenceProp(int32_t i) const { return mSequenceProps[size_t(i)]; }
    uint32_t SequencesPerState() const { return mSequencesPerState; }
    const std::vector<SkinnedModel::cAnimatedCharacter*>& VisibleList() const { return mVisible; }

    /// Reads the packed placement from bytes (the loader's part, for tests).
    bool ReadSmart(std::span<const uint8_t> bytes, const char* name);

protected:
    std::vector<std::unique_ptr<cCrowdGroup>> mGroups;
    std::vector<std::unique_ptr<cImposterGroup>> mImposterGroups;
    std::vector<SkinnedModel::sAnimClipRecord> mClipRecords;
    std::vector<SkinnedModel::cAnimClipSequence> mSequences;
    std::vector<uint32_t> mSequenceProps;
    uint32_t mSequencesPerState = 0;
    std::vector<SkinnedModel::cAnimatedCharacter*> mVisible;

private:
    static cCrowdManager* sInstance;
};

/// The transform of a stored member: the rotation of the quaternion (scalar last) and the position, scaled
/// uniformly by a random factor from the crowd's settings.
Matrix43 StoredTransform(const Vector3& position, const Vector4& quaternion);
void ApplyRandomScale(Matrix43& frame);

} // namespace Crowd
