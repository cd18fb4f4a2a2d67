#pragma once
// The five codec classes of clip files. Each checks its block when it is made (Check) and reads its keys
// through bounded reads afterwards. Block layouts (offsets inside a block count from the block's start):
//   Uncompressed: i32 frames F, times offset (F x f32), keys offset (F x B sBoneTransform, frame-major)
//   Palettised:   0x04 translation palette (16-byte x, y, z, -), 0x08 translation indices,
//                 0x10 rotation palette (16-byte quaternions), 0x14 rotation indices, 0x1C and 0x20 two
//                 further offsets, 0x24 i32 F, 0x28 times offset, 0x2C translation index width in bits,
//                 0x2D rotation index width (8 or 16, otherwise 32); F x B indices each, frame-major
//   Packed:       i32 F, times offset, scales offset (B x 16-byte x, y, z, -), keys offset (F x B x 8 bytes:
//                 packed translation, packed rotation)
//   Drop:         i32 bones, bone table offset (per bone: i32 key count, keys offset); a key is 36 bytes,
//                 f32 time then an sBoneTransform
//   PackedDrop:   i32 bones, scales offset, bone table offset; a key is 12 bytes, f32 time then the packed
//                 halves
// In the drop codecs each bone has its own key list in ascending time from 0 to the clip's duration.

#include "anim/clips/anim_clip.h"
#include "anim/clips/image_reader.h"

namespace Vetrin
{

/// Where a sample falls: a key and the fraction towards the next.
struct sKeyPosition
{
    int32_t mKey = 0;
    float mFraction = 0.0f;
};

/// Codecs that store whole frames at ascending key times.
class cAnimClipFrames : public cAnimClip
{
public:
    void Sample(cPose& pose, float time, eInterpolation mode, const cBoneMask* mask) const override;
    void SampleRoot(sBoneTransform& out, float time, eInterpolation mode) const override;

protected:
    /// Reads the frame count and times; false when they do not fit or do not ascend.
    bool CheckFrames(uint64_t countAt, uint64_t timesAt, std::string& error);
    sKeyPosition FindFrame(float time, eInterpolation mode) const;
    virtual sBoneTransform Key(int32_t frame, int32_t bone) const = 0;

    cImageReader Reader() const { return cImageReader(mImage); }
    uint64_t mBlock = 0;
    int32_t mFrames = 0;
    uint64_t mTimes = 0;
};

class cAnimClipUncompressed : public cAnimClipFrames
{
public:
    bool Check(std::string& error);
    void Sample(cPose& pose, float time, eInterpolation mode, const cBoneMask* mask) const override;

private:
    sBoneTransform Key(int32_t frame, int32_t bone) const override;
    uint64_t mKeys = 0;
};

class cAnimClipPalettised : public cAnimClipFrames
{
public:
    bool Check(std::string& error);

private:
    sBoneTransform Key(int32_t frame, int32_t bone) const override;
    uint32_t Index(uint64_t array, int width, uint64_t at) const;
    uint64_t mTranslationPalette = 0, mTranslationIndices = 0, mRotationPalette = 0, mRotationIndices = 0;
    int mTranslationWidth = 32, mRotationWidth = 32;
};

class cAnimClipPacked : public cAnimClipFrames
{
public:
    bool Check(std::string& error);

private:
    sBoneTransform Key(int32_t frame, int32_t bone) const override;
    uint64_t mScales = 0, mKeys = 0;
};

/// Codecs that keep a key list per bone.
class cAnimClipPerBone : public cAnimClip
{
public:
    void Sample(cPose& pose, float time, eInterpolation mode, const cBoneMask* mask) const override;
    void SampleRoot(sBoneTransform& out, float time, eInterpolation mode) const override;

protected:
    bool CheckBones(uint64_t tableAt, uint64_t keySize, std::string& error);
    sKeyPosition FindKey(int32_t bone, float time, eInterpolation mode) const;
    float KeyTime(int32_t bone, int32_t key) const;
    virtual sBoneTransform Key(int32_t bone, int32_t key) const = 0;
    sBoneTransform SampleBone(int32_t bone, float time, eInterpolation mode) const;

    cImageReader Reader() const { return cImageReader(mImage); }
    uint64_t mBlock = 0;
    uint64_t mKeySize = 0;
    std::vector<int32_t> mKeyCounts;
    std::vector<uint64_t> mKeyLists; ///< File offsets
};

class cAnimClipDrop : public cAnimClipPerBone
{
public:
    bool Check(std::string& error);

private:
    sBoneTransform Key(int32_t bone, int32_t key) const override;
};

class cAnimClipPackedDrop : public cAnimClipPerBone
{
public:
    bool Check(std::string& error);

private:
    sBoneTransform Key(int32_t bone, int32_t key) const override;
    uint64_t mScales = 0;
};

} // namespace Vetrin
