#include "anim/crowd/character_resources.h"

#include "core/debug_output.h"

namespace SkinnedModel
{

cCharacterResources& cCharacterResources::Get()
{
    static cCharacterResources resources;
    return resources;
}

const Vetrin::cSkeleton* cCharacterResources::GetSkeleton(const char* path)
{
    if (const auto it = mSkeletons.find(path); it != mSkeletons.end())
        return it->second.get();
    std::unique_ptr<Vetrin::cSkeleton> skeleton = Vetrin::LoadSkeletonFile(path);
    if (!skeleton)
    {
        DebugPrintf("Cannot read the crowd skeleton '%s'\n", path);
        return nullptr;
    }
    if (mSkeletons.size() >= kCapacity)
    {
        DebugPrintf("The skeleton cache is full: '%s' is not kept\n", path);
        return nullptr;
    }
    return (mSkeletons[path] = std::move(skeleton)).get();
}

const Vetrin::cAnimClip* cCharacterResources::GetClip(const char* path)
{
    if (const auto it = mClips.find(path); it != mClips.end())
        return it->second.get();
    std::unique_ptr<Vetrin::cAnimClip> clip = Vetrin::LoadAnimClipFile(path);
    if (!clip)
    {
        DebugPrintf("Cannot read the crowd clip '%s'\n", path);
        return nullptr;
    }
    if (mClips.size() >= kCapacity)
    {
        DebugPrintf("The clip cache is full: '%s' is not kept\n", path);
        return nullptr;
    }
    return (mClips[path] = std::move(clip)).get();
}

void cCharacterResources::ClearCaches()
{
    mClips.clear();
    mSkeletons.clear();
}

} // namespace SkinnedModel
