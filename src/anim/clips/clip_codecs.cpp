#include "anim/clips/clip_codecs.h"

#include "anim/clips/pose.h"

#include <algorithm>
#include <cmath>

namespace Vetrin
{

namespace
{

constexpr float kKeyEpsilon = 1e-6f;

bool Fail(std::string& error, const char* reason)
{
    error = reason;
    return false;
}

sBoneTransform ReadTransform(const cImageReader& in, uint64_t at)
{
    sBoneTransform t;
    t.mTranslation.Set(in.F32(at), in.F32(at + 4), in.F32(at + 8));
    t.mRotation.Set(in.F32(at + 16), in.F32(at + 20), in.F32(at + 24), in.F32(at + 28));
    return t;
}

Vector3 ReadScale(const cImageReader& in, uint64_t at)
{
    return {in.F32(at), in.F32(at + 4), in.F32(at + 8)};
}

/// Writes one bone's sample: the key itself, or its blend with the next.
void Place(sBoneTransform& out, const sBoneTransform& key, const sBoneTransform& next, float fraction,
           eInterpolation mode)
{
    if (fraction > kKeyEpsilon)
        BlendBoneTransform(out, key, next, fraction, mode);
    else
    {
        out.mTranslation = key.mTranslation;
        out.mRotation = key.mRotation;
    }
}

/// Time kept within the clip: sampling outside it is the caller's fault, but must not read outside it.
float Clamp(float time, float duration)
{
    if (!(time >= 0.0f))
        return 0.0f;
    return std::min(time, duration);
}

} // namespace

bool cAnimClipFrames::CheckFrames(uint64_t countAt, uint64_t timesAt, std::string& error)
{
    const cImageReader in = Reader();
    mFrames = in.I32(countAt);
    mTimes = mBlock + in.U32(timesAt);
    if (mFrames <= 0 || !in.Fits(mTimes, uint64_t(mFrames), 4))
        return Fail(error, "frame count or key times out of range");
    float previous = 0.0f;
    for (int32_t k = 0; k < mFrames; ++k)
    {
        const float t = in.F32(mTimes + 4u * uint64_t(k));
        if (!std::isfinite(t) || t < previous)
            return Fail(error, "key times do not ascend");
        previous = t;
    }
    return true;
}

sKeyPosition cAnimClipFrames::FindFrame(float time, eInterpolation mode) const
{
    const cImageReader in = Reader();
    auto times = [&](int32_t k) { return in.F32(mTimes + 4u * uint64_t(k)); };
    int32_t k = mDuration > 0.0f ? int32_t(float(mFrames) * time / mDuration) : 0;
    k = std::clamp(k, 0, mFrames - 1);
    while (k < mFrames - 1 && time > times(k))
        ++k;
    while (k > 0 && time < times(k))
        --k;
    sKeyPosition position{k, 0.0f};
    const float d = time - times(k);
    if (d > kKeyEpsilon && k < mFrames - 1)
    {
        const float span = times(k + 1) - times(k);
        if (mode != eInterpolation::Step)
            position.mFraction = span > 0.0f ? d / span : 0.0f;
        else if (d > times(k + 1) - time)
            position.mKey = k + 1;
    }
    return position;
}

void cAnimClipFrames::Sample(cPose& pose, float time, eInterpolation mode, const cBoneMask* mask) const
{
    time = Clamp(time, mDuration);
    const sKeyPosition at = FindFrame(time, mode);
    const int32_t bones = std::min(pose.BoneCount(), mBoneCount);
    if (mask == nullptr)
        mask = pose.Mask();
    const int32_t next = std::min(at.mKey + 1, mFrames - 1);
    for (int32_t i = 0; i < bones; ++i)
        if (mask == nullptr || mask->Test(uint32_t(i)))
            Place(pose[i], Key(at.mKey, i), Key(next, i), at.mFraction, mode);
}

void cAnimClipFrames::SampleRoot(sBoneTransform& out, float time, eInterpolation mode) const
{
    time = Clamp(time, mDuration);
    const sKeyPosition at = FindFrame(time, mode);
    Place(out, Key(at.mKey, 0), Key(std::min(at.mKey + 1, mFrames - 1), 0), at.mFraction, mode);
}

bool cAnimClipUncompressed::Check(std::string& error)
{
    mBlock = mBlockOffset;
    const cImageReader in = Reader();
    if (!in.Fits(mBlock, 1, 12) || !CheckFrames(mBlock, mBlock + 4, error))
        return error.empty() ? Fail(error, "codec block outside the file") : false;
    mKeys = mBlock + in.U32(mBlock + 8);
    if (!in.Fits(mKeys, uint64_t(mFrames) * uint64_t(mBoneCount), sizeof(sBoneTransform)))
        return Fail(error, "keys outside the file");
    return true;
}

sBoneTransform cAnimClipUncompressed::Key(int32_t frame, int32_t bone) const
{
    return ReadTransform(Reader(), mKeys + (uint64_t(frame) * uint64_t(mBoneCount) + uint64_t(bone)) * 32u);
}

void cAnimClipUncompressed::Sample(cPose& pose, float time, eInterpolation mode, const cBoneMask* mask) const
{
    const float clamped = Clamp(time, mDuration);
    const sKeyPosition at = FindFrame(clamped, mode);
    if (at.mFraction > kKeyEpsilon)
    {
        cAnimClipFrames::Sample(pose, time, mode, mask);
        return;
    }
    // At a key the whole frame is copied in one block, whatever the mask.
    const int32_t bones = std::min(pose.BoneCount(), mBoneCount);
    const uint64_t first = mKeys + uint64_t(at.mKey) * uint64_t(mBoneCount) * 32u;
    std::memcpy(pose.Entries(), Reader().At(first), size_t(bones) * sizeof(sBoneTransform));
}

bool cAnimClipPalettised::Check(std::string& error)
{
    mBlock = mBlockOffset;
    const cImageReader in = Reader();
    if (!in.Fits(mBlock, 1, 0x2E))
        return Fail(error, "codec block outside the file");
    if (!CheckFrames(mBlock + 0x24, mBlock + 0x28, error))
        return false;
    mTranslationPalette = mBlock + in.U32(mBlock + 0x04);
    mTranslationIndices = mBlock + in.U32(mBlock + 0x08);
    mRotationPalette = mBlock + in.U32(mBlock + 0x10);
    mRotationIndices = mBlock + in.U32(mBlock + 0x14);
    if (!in.Fits(mBlock + in.U32(mBlock + 0x1C), 0, 0) || !in.Fits(mBlock + in.U32(mBlock + 0x20), 0, 0))
        return Fail(error, "an offset lies outside the file");
    auto width = [](uint8_t bits) { return bits == 8 ? 8 : bits == 16 ? 16 : 32; };
    mTranslationWidth = width(in.Read<uint8_t>(mBlock + 0x2C));
    mRotationWidth = width(in.Read<uint8_t>(mBlock + 0x2D));
    const uint64_t count = uint64_t(mFrames) * uint64_t(mBoneCount);
    if (!in.Fits(mTranslationIndices, count, uint64_t(mTranslationWidth / 8)) ||
        !in.Fits(mRotationIndices, count, uint64_t(mRotationWidth / 8)))
        return Fail(error, "palette indices outside the file");
    if (mTranslationPalette > in.Size() || mRotationPalette > in.Size())
        return Fail(error, "a palette lies outside the file");
    // Palettes are not counted in the file: every index must name a record that the file holds.
    const uint64_t translations = (in.Size() - mTranslationPalette) / 16u;
    const uint64_t rotations = (in.Size() - mRotationPalette) / 16u;
    for (uint64_t i = 0; i < count; ++i)
        if (Index(mTranslationIndices, mTranslationWidth, i) >= translations ||
            Index(mRotationIndices, mRotationWidth, i) >= rotations)
            return Fail(error, "a palette index is out of range");
    return true;
}

uint32_t cAnimClipPalettised::Index(uint64_t array, int width, uint64_t at) const
{
    const cImageReader in = Reader();
    if (width == 8)
        return in.Read<uint8_t>(array + at);
    if (width == 16)
        return in.U16(array + 2u * at);
    return in.U32(array + 4u * at);
}

sBoneTransform cAnimClipPalettised::Key(int32_t frame, int32_t bone) const
{
    const cImageReader in = Reader();
    const uint64_t at = uint64_t(frame) * uint64_t(mBoneCount) + uint64_t(bone);
    const uint64_t t = mTranslationPalette + 16u * Index(mTranslationIndices, mTranslationWidth, at);
    const uint64_t r = mRotationPalette + 16u * Index(mRotationIndices, mRotationWidth, at);
    sBoneTransform key;
    key.mTranslation.Set(in.F32(t), in.F32(t + 4), in.F32(t + 8));
    key.mRotation.Set(in.F32(r), in.F32(r + 4), in.F32(r + 8), in.F32(r + 12));
    return key;
}

bool cAnimClipPacked::Check(std::string& error)
{
    mBlock = mBlockOffset;
    const cImageReader in = Reader();
    if (!in.Fits(mBlock, 1, 16))
        return Fail(error, "codec block outside the file");
    if (!CheckFrames(mBlock, mBlock + 4, error))
        return false;
    mScales = mBlock + in.U32(mBlock + 8);
    mKeys = mBlock + in.U32(mBlock + 12);
    if (!in.Fits(mScales, uint64_t(mBoneCount), 16) || !in.Fits(mKeys, uint64_t(mFrames) * uint64_t(mBoneCount), 8))
        return Fail(error, "scales or keys outside the file");
    return true;
}

sBoneTransform cAnimClipPacked::Key(int32_t frame, int32_t bone) const
{
    const cImageReader in = Reader();
    const uint64_t at = mKeys + (uint64_t(frame) * uint64_t(mBoneCount) + uint64_t(bone)) * 8u;
    sBoneTransform key;
    UnpackKey(in.U32(at), in.U32(at + 4), key, ReadScale(in, mScales + 16u * uint64_t(bone)));
    return key;
}

bool cAnimClipPerBone::CheckBones(uint64_t tableAt, uint64_t keySize, std::string& error)
{
    const cImageReader in = Reader();
    mKeySize = keySize;
    const int32_t bones = in.I32(mBlock);
    const uint64_t table = mBlock + in.U32(tableAt);
    if (bones < mBoneCount || !in.Fits(table, uint64_t(mBoneCount), 8))
        return Fail(error, "bone table out of range");
    mKeyCounts.resize(size_t(mBoneCount));
    mKeyLists.resize(size_t(mBoneCount));
    for (int32_t b = 0; b < mBoneCount; ++b)
    {
        const int32_t keys = in.I32(table + 8u * uint64_t(b));
        const uint64_t list = mBlock + in.U32(table + 8u * uint64_t(b) + 4);
        if (keys <= 0 || !in.Fits(list, uint64_t(keys), keySize))
            return Fail(error, "a bone's keys lie outside the file");
        mKeyCounts[size_t(b)] = keys;
        mKeyLists[size_t(b)] = list;
        float previous = 0.0f;
        for (int32_t k = 0; k < keys; ++k)
        {
            const float t = in.F32(list + uint64_t(k) * keySize);
            if (!std::isfinite(t) || t < previous)
                return Fail(error, "a bone's key times do not ascend");
            previous = t;
        }
    }
    return true;
}

float cAnimClipPerBone::KeyTime(int32_t bone, int32_t key) const
{
    return Reader().F32(mKeyLists[size_t(bone)] + uint64_t(key) * mKeySize);
}

sKeyPosition cAnimClipPerBone::FindKey(int32_t bone, float time, eInterpolation mode) const
{
    const int32_t n = mKeyCounts[size_t(bone)];
    if (mDuration - time < kKeyEpsilon || n == 1 || time >= KeyTime(bone, n - 1))
        return {n - 1, 0.0f};
    if (time <= KeyTime(bone, 0))
        return {0, 0.0f};
    // Interpolation search for keys[f] <= time <= keys[f + 1], kept inside [lo, hi - 1]; the bounds close
    // in on every step, so it ends even on uneven key spacing.
    int32_t lo = 0, hi = n - 1;
    float tLo = KeyTime(bone, 0), tHi = KeyTime(bone, n - 1);
    int32_t f = 0;
    while (!(KeyTime(bone, f) <= time && time <= KeyTime(bone, f + 1)))
    {
        const float span = tHi - tLo;
        f = lo + (span > 0.0f ? int32_t(float(hi - lo) * (time - tLo) / span) : 0);
        f = std::clamp(f, lo, hi - 1);
        if (time >= KeyTime(bone, f + 1))
        {
            lo = f + 1;
            tLo = KeyTime(bone, lo);
        }
        else if (time < KeyTime(bone, f))
        {
            hi = f;
            tHi = KeyTime(bone, hi);
        }
        else
            break;
    }
    const float t0 = KeyTime(bone, f), t1 = KeyTime(bone, f + 1);
    if (mode == eInterpolation::Step)
        return {time - t0 > t1 - time ? f + 1 : f, 0.0f};
    return {f, t1 > t0 ? (time - t0) / (t1 - t0) : 0.0f};
}

sBoneTransform cAnimClipPerBone::SampleBone(int32_t bone, float time, eInterpolation mode) const
{
    const sKeyPosition at = FindKey(bone, time, mode);
    const sBoneTransform key = Key(bone, at.mKey);
    sBoneTransform out = key;
    if (at.mFraction > kKeyEpsilon)
        BlendBoneTransform(out, key, Key(bone, std::min(at.mKey + 1, mKeyCounts[size_t(bone)] - 1)), at.mFraction,
                           mode);
    return out;
}

void cAnimClipPerBone::Sample(cPose& pose, float time, eInterpolation mode, const cBoneMask* mask) const
{
    time = Clamp(time, mDuration);
    const int32_t bones = std::min(pose.BoneCount(), mBoneCount);
    if (mask == nullptr)
        mask = pose.Mask();
    for (int32_t i = 0; i < bones; ++i)
    {
        if (mask != nullptr && !mask->Test(uint32_t(i)))
            continue;
        const sBoneTransform sample = SampleBone(i, time, mode);
        pose[i].mTranslation = sample.mTranslation;
        pose[i].mRotation = sample.mRotation;
    }
}

void cAnimClipPerBone::SampleRoot(sBoneTransform& out, float time, eInterpolation mode) const
{
    const sBoneTransform sample = SampleBone(0, Clamp(time, mDuration), mode);
    out.mTranslation = sample.mTranslation;
    out.mRotation = sample.mRotation;
}

bool cAnimClipDrop::Check(std::string& error)
{
    mBlock = mBlockOffset;
    if (!Reader().Fits(mBlock, 1, 8))
        return Fail(error, "codec block outside the file");
    return CheckBones(mBlock + 4, 36, error);
}

sBoneTransform cAnimClipDrop::Key(int32_t bone, int32_t key) const
{
    return ReadTransform(Reader(), mKeyLists[size_t(bone)] + uint64_t(key) * 36u + 4u);
}

bool cAnimClipPackedDrop::Check(std::string& error)
{
    mBlock = mBlockOffset;
    const cImageReader in = Reader();
    if (!in.Fits(mBlock, 1, 12))
        return Fail(error, "codec block outside the file");
    mScales = mBlock + in.U32(mBlock + 4);
    if (!in.Fits(mScales, uint64_t(mBoneCount), 16))
        return Fail(error, "scales outside the file");
    return CheckBones(mBlock + 8, 12, error);
}

sBoneTransform cAnimClipPackedDrop::Key(int32_t bone, int32_t key) const
{
    const cImageReader in = Reader();
    const uint64_t at = mKeyLists[size_t(bone)] + uint64_t(key) * 12u;
    sBoneTransform out;
    UnpackKey(in.U32(at + 4), in.U32(at + 8), out, ReadScale(in, mScales + 16u * uint64_t(bone)));
    return out;
}

} // namespace Vetrin
