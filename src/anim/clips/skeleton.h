#pragma once
// The skeleton file (".skel"): bone count, parent and mirror tables, bind-to-joint matrices, stored bone
// masks and bone names. The file is read whole and checked; its tables are then held natively. A file
// whose header, counts, offsets or indices do not fit is refused as a whole.
//
// Layout (little-endian; "offset" is a 32-bit value relative to the saved base at 0x08):
//   0x00 "cstf"  0x04 u16 version 100  0x06 u16 16  0x08 u32 saved base
//   0x0C i16 bone count B  0x0E i16 mask count K
//   0x10 parents (B x i16; bone 0 is the root, every other parent is a lower index)
//   0x14 mirror partners (B x i16)  0x18 B bind-to-joint Matrix44 (row vectors)
//   0x1C-0x28 four further tables, not read
//   0x2C K mask records of 28 bytes (u32 bit count, u32 word count, 16 bytes not read, u32 capacity in
//        bytes), then K blocks of 4 x ceil(B / 32) bytes of bit words
//   0x30 B names of 32 bytes, NUL-terminated

#include "anim/clips/bone_mask.h"

#include "core/maths/matrix44.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Vetrin
{

constexpr size_t kSkeletonHeaderSize = 0x34;
constexpr size_t kBoneNameSize = 32;
constexpr size_t kStoredMaskSize = 28;

class cSkeleton
{
public:
    /// Checks and takes in a file image; null with the reason in error when it is refused.
    static std::unique_ptr<cSkeleton> FromImage(std::span<const uint8_t> image, std::string& error);

    int32_t BoneCount() const { return int32_t(mParents.size()); }
    /// -1 for bone 0.
    int16_t Parent(int32_t bone) const { return mParents[size_t(bone)]; }
    std::span<const int16_t> Parents() const { return mParents; }
    int16_t Mirror(int32_t bone) const { return mMirrors[size_t(bone)]; }
    std::span<const int16_t> Mirrors() const { return mMirrors; }
    const Matrix44& BindToJoint(int32_t bone) const { return mBindToJoint[size_t(bone)]; }
    std::span<const Matrix44> BindToJointMatrices() const { return mBindToJoint; }
    const char* BoneName(int32_t bone) const { return mNames[size_t(bone)].data(); }
    /// The bone of that name, ignoring case; -1 when there is none.
    int32_t FindBone(const char* name) const;
    int32_t MaskCount() const { return int32_t(mMasks.size()); }
    const cBoneMask& StoredMask(int32_t index) const { return *mMasks[size_t(index)]; }

private:
    std::vector<int16_t> mParents;
    std::vector<int16_t> mMirrors;
    std::vector<Matrix44> mBindToJoint;
    std::vector<std::array<char, kBoneNameSize>> mNames;
    std::vector<std::vector<uint32_t>> mMaskWords;
    std::vector<std::unique_ptr<cBoneMask>> mMasks;
};

/// Reads a skeleton file through its mount; null when it does not open, cannot be read or is refused.
std::unique_ptr<cSkeleton> LoadSkeletonFile(const char* path);

/// A fixed number of skeleton slots, loaded by index.
class cSkeletonTable
{
public:
    explicit cSkeletonTable(int32_t count = 0) : mEntries(size_t(count > 0 ? count : 0)) {}
    int32_t Count() const { return int32_t(mEntries.size()); }
    /// True when the file loaded into the slot; a slot outside the table is refused.
    bool Load(int32_t index, const char* path);
    const cSkeleton* Get(int32_t index) const;
    /// Releases every skeleton and empties the table.
    void Release();

private:
    std::vector<std::unique_ptr<cSkeleton>> mEntries;
};

} // namespace Vetrin
