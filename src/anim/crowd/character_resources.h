#pragma once
// The skeletons and clips that crowd characters load, each read once per path and shared. A race's unload
// empties both caches; clips are deleted once, after the shared animations that play them are released.
#include "anim/clips/anim_clip.h"
#include "anim/clips/skeleton.h"

#include <map>
#include <memory>
#include <string>

namespace SkinnedModel
{

class cCharacterResources
{
public:
    static constexpr size_t kCapacity = 128;

    static cCharacterResources& Get();

    /// Null when the file cannot be read; the line names the file.
    const Vetrin::cSkeleton* GetSkeleton(const char* path);
    const Vetrin::cAnimClip* GetClip(const char* path);
    void ClearCaches();

    size_t SkeletonCount() const { return mSkeletons.size(); }
    size_t ClipCount() const { return mClips.size(); }

private:
    std::map<std::string, std::unique_ptr<Vetrin::cSkeleton>> mSkeletons;
    std::map<std::string, std::unique_ptr<Vetrin::cAnimClip>> mClips;
};

} // namespace SkinnedModel
