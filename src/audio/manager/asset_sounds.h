#pragma once
// The sounds of trackside objects: each one a group of looping events named by its entry in the sound
// database's "MovingAssets" or "StaticAssets" list, all at the object's place. Static groups stand where the
// track's sound boxes put them; moving groups are numbered when they are added, and their owners move them
// through the sound manager's queue.

#include "audio/objects/audio_object_event.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Audio
{

class cSoundDatabase;
struct sAssetSound;

class cAssetSounds
{
public:
    static constexpr int kMaxMovingGroups = 500;

    /// The groups' events become children of `parent`, which owns them.
    cAssetSounds(cAudioObject& parent, const cSoundDatabase& database);
    ~cAssetSounds();
    cAssetSounds(const cAssetSounds&) = delete;
    cAssetSounds& operator=(const cAssetSounds&) = delete;

    /// A moving object's group, silent at the origin until it is moved; its index, or -1 for an empty name
    /// or when the table is full.
    int AddMoving(std::string_view name);
    /// A group standing at `position`; nothing for an empty name.
    void AddStatic(std::string_view name, const Vector3& position);
    /// Ignored for an index that names no moving group.
    void SetGroupPosition(int index, const Vector3& position);
    /// Every event at `level` (0..1) of the race mix; they are silent until the first call.
    void SetAllVolumes(float level);
    /// Drives parameter `index` of every event (the stands' excitement).
    void SetParameter(int index, float value);

    int MovingCount() const { return int(mMoving.size()); }
    int GroupCount() const { return int(mGroups.size()); }
    const Vector3& GroupPosition(int group) const { return mGroups[size_t(group)]->mPosition; }

private:
    struct sGroup
    {
        std::vector<cAudioObjectEvent*> mEvents; ///< Children of the parent
        Vector3 mPosition;
    };

    sGroup* AddGroup(const sAssetSound* entry, const Vector3& position);

    cAudioObject& mParent;
    const cSoundDatabase& mDatabase;
    std::vector<std::unique_ptr<sGroup>> mGroups;
    std::vector<sGroup*> mMoving; ///< By index
};

} // namespace Audio
