#include "rider_anim/rider_anim_rules.h"

#include "rider_anim/anim_writers.h"
#include "rider_anim/rider_files.h"
#include "rider_anim/rider_poses.h"
#include "rider_anim/rider_skeleton.h"

#include <memory>

namespace RiderAnim
{

namespace
{

constexpr const char* kArchive = "riders/generic.ark";
constexpr float kFramesPerSecond = 60.0f;

/// The codec each clip is stored in for the animation library: tables repeat few values, the crash clips
/// have long still stretches per joint, the rest change every frame.
Vetrin::eClipCodec CodecOf(const std::string& clip)
{
    if (clip == "idle")
        return Vetrin::eClipCodec::Uncompressed;
    if (clip == "look_back")
        return Vetrin::eClipCodec::Packed;
    if (clip == "crash_tumble")
        return Vetrin::eClipCodec::Drop;
    if (clip == "crash_slide" || clip == "celebrate" || clip == "celebrate_wave")
        return Vetrin::eClipCodec::PackedDrop;
    return Vetrin::eClipCodec::Palettised;
}

std::vector<sClipEventDef> EventsOf(const std::string& clip)
{
    if (clip == "crash_tumble")
        return {{0.85f, 0, "hit_ground"}, {1.35f, 0, "hit_ground"}};
    if (clip == "celebrate")
        return {{0.5f, 0, "cheer"}};
    return {};
}

sSkeletonDef SkeletonDef()
{
    sSkeletonDef def;
    std::vector<int32_t> upper, lower;
    for (int32_t j = 0; j < kJointCount; ++j)
    {
        const sJointDef& joint = JointTable()[size_t(j)];
        def.mParents.push_back(int16_t(joint.mParent));
        def.mMirrors.push_back(int16_t(joint.mMirror));
        def.mNames.push_back(joint.mName);
        Matrix44 bindToJoint;
        bindToJoint[3] = Vector4(-joint.mBindPosition, 1.0f);
        def.mBindToJoint.push_back(bindToJoint);
        (j == 0 || j >= int32_t(eJoint::ThighL) ? lower : upper).push_back(j);
    }
    // Stored masks: 0 the upper body from the lower spine out, 1 the pelvis and legs.
    def.mMasks = {upper, lower};
    return def;
}

sClipFrames FramesOf(const sRiderClip& clip)
{
    sClipFrames frames;
    frames.mBoneCount = kJointCount;
    for (size_t k = 0; k < clip.mFrames.size(); ++k)
    {
        frames.mTimes.push_back(float(k) / kFramesPerSecond);
        frames.mFrames.push_back(clip.mFrames[k]);
    }
    frames.mEvents = EventsOf(clip.mName);
    return frames;
}

} // namespace

} // namespace RiderAnim

void AddRiderAnimRules(cArchivePlan& archives)
{
    using namespace RiderAnim;
    static cShared<std::vector<sRiderClip>> clips([](cBuildContext&, std::vector<sRiderClip>& out) {
        out = RiderClips();
        return true;
    });
    const auto add = [&](const std::string& name, std::function<std::vector<uint8_t>(cBuildContext&, bool&)> make) {
        sArchiveMember member;
        member.mName = name;
        member.mMake = [make](cBuildContext& context, std::vector<uint8_t>& bytes) {
            bool ok = true;
            bytes = make(context, ok);
            return ok;
        };
        archives.Add(kArchive, std::move(member));
    };
    add("rider.skel", [](cBuildContext&, bool&) { return WriteSkeleton(SkeletonDef()); });
    for (const sRiderClip& clip : RiderClips())
    {
        const std::string name = clip.mName;
        const bool table = clip.mTable;
        const auto find = [name](cBuildContext& context, bool& ok) -> const sRiderClip* {
            const std::vector<sRiderClip>* all = clips.Get(context);
            ok = all != nullptr;
            for (size_t i = 0; ok && i < all->size(); ++i)
                if ((*all)[i].mName == name)
                    return &(*all)[i];
            ok = false;
            return nullptr;
        };
        add(name + (table ? ".animclip" : ".animclipz"), [find, table](cBuildContext& context, bool& ok) {
            const sRiderClip* c = find(context, ok);
            if (!c)
                return std::vector<uint8_t>();
            return table ? WriteRiderPoseTable(c->mFrames) : WriteRiderCompressedClip(c->mFrames);
        });
        add(name + ".bac", [find, name](cBuildContext& context, bool& ok) {
            const sRiderClip* c = find(context, ok);
            if (!c)
                return std::vector<uint8_t>();
            return WriteClip(FramesOf(*c), CodecOf(name));
        });
    }
}
