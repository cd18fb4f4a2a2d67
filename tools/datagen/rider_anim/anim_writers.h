#pragma once
// Writers of the animation library's files: clips in the "BAC 2.07" format in any of its five codecs, and
// skeleton files (".skel"). The layouts are those that src/anim/clips reads (anim_clip.h, clip_codecs.h,
// skeleton.h); offsets are written relative to a saved base of 0.

#include "anim/clips/anim_clip.h"
#include "anim/clips/bone_transform.h"
#include "anim/clips/skeleton.h"

#include "core/maths/matrix44.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RiderAnim
{

struct sClipEventDef
{
    float mTime = 0.0f;
    uint32_t mValue = 0;
    std::string mName;
};

/// A clip as whole frames: frame k holds every bone at times[k].
struct sClipFrames
{
    int32_t mBoneCount = 0;
    std::vector<float> mTimes; ///< Ascending, the first 0
    std::vector<std::vector<Vetrin::sBoneTransform>> mFrames;
    std::vector<sClipEventDef> mEvents; ///< Ascending in time
};

/// Tolerances of the drop codecs: a key is left out where its neighbours' blend comes this close to it.
struct sDropTolerance
{
    float mTranslation = 0.001f; ///< Metres
    float mRotation = 0.002f;    ///< Radians
};

std::vector<uint8_t> WriteClip(const sClipFrames& clip, Vetrin::eClipCodec codec, const sDropTolerance& drop = {});

/// The packed halves of a key (the inverses of Vetrin::UnpackTranslation and Vetrin::UnpackRotation). A
/// component of the translation is within half a scale step; the rotation's w within 1/2048 and its axis
/// angles within pi/1024.
uint32_t PackTranslation(const Vector3& t, const Vector3& scale);
uint32_t PackRotation(Vector4 q);
/// The scale per axis that fits the largest magnitude of each component into the packed ranges.
Vector3 TranslationScale(const Vector3& largest);

struct sSkeletonDef
{
    std::vector<int16_t> mParents; ///< Bone 0's entry is written as -1
    std::vector<int16_t> mMirrors;
    std::vector<Matrix44> mBindToJoint;
    std::vector<std::string> mNames;          ///< At most 31 bytes each
    std::vector<std::vector<int32_t>> mMasks; ///< Each a list of bones
};

std::vector<uint8_t> WriteSkeleton(const sSkeletonDef& skeleton);

} // namespace RiderAnim
