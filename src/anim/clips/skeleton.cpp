#include "anim/clips/skeleton.h"

#include "anim/clips/image_reader.h"

#include "core/debug_output.h"
#include "core/utf8.h"
#include "storage/files/handles.h"

#include <cstring>

namespace Vetrin
{

namespace
{

constexpr uint16_t kVersion = 100;
constexpr uint16_t kSecondWord = 16;

enum : uint32_t
{
    kAtBase = 0x08,
    kAtBoneCount = 0x0C,
    kAtMaskCount = 0x0E,
    kAtParents = 0x10,
    kAtMirrors = 0x14,
    kAtBind = 0x18,
    kAtMasks = 0x2C,
    kAtNames = 0x30,
};

std::unique_ptr<cSkeleton> Refuse(std::string& error, const char* reason)
{
    error = reason;
    return nullptr;
}

} // namespace

std::unique_ptr<cSkeleton> cSkeleton::FromImage(std::span<const uint8_t> image, std::string& error)
{
    const cImageReader in(image);
    if (image.size() < kSkeletonHeaderSize)
        return Refuse(error, "shorter than its header");
    if (std::memcmp(image.data(), "cstf", 4) != 0 || in.U16(4) != kVersion || in.U16(6) != kSecondWord)
        return Refuse(error, "not a skeleton of version 100");
    const int32_t bones = in.I16(kAtBoneCount);
    const int32_t masks = in.I16(kAtMaskCount);
    if (bones <= 0 || masks < 0)
        return Refuse(error, "bone or mask count out of range");
    const uint32_t base = in.U32(kAtBase);
    // Stored offsets count from the saved base; uint32 arithmetic turns them into file offsets.
    auto table = [&](uint32_t at) { return uint64_t(uint32_t(in.U32(at) - base)); };
    const uint64_t parents = table(kAtParents), mirrors = table(kAtMirrors), bind = table(kAtBind);
    const uint64_t maskRecords = table(kAtMasks), names = table(kAtNames);
    const uint32_t maskWords = cBoneMask::WordsFor(uint32_t(bones));
    if (!in.Fits(parents, uint64_t(bones), 2) || !in.Fits(mirrors, uint64_t(bones), 2) ||
        !in.Fits(bind, uint64_t(bones), sizeof(Matrix44)) || !in.Fits(names, uint64_t(bones), kBoneNameSize) ||
        !in.Fits(maskRecords, uint64_t(masks), kStoredMaskSize + 4ull * maskWords))
        return Refuse(error, "a table lies outside the file");

    auto skeleton = std::unique_ptr<cSkeleton>(new cSkeleton());
    skeleton->mParents.resize(size_t(bones));
    skeleton->mMirrors.resize(size_t(bones));
    skeleton->mBindToJoint.resize(size_t(bones));
    skeleton->mNames.resize(size_t(bones));
    for (int32_t i = 0; i < bones; ++i)
    {
        const int16_t parent = in.I16(parents + 2u * uint64_t(i));
        const int16_t mirror = in.I16(mirrors + 2u * uint64_t(i));
        if (i > 0 && (parent < 0 || parent >= i))
            return Refuse(error, "a parent index does not precede its bone");
        if (mirror < 0 || mirror >= bones)
            return Refuse(error, "a mirror index is out of range");
        skeleton->mParents[size_t(i)] = i == 0 ? int16_t(-1) : parent;
        skeleton->mMirrors[size_t(i)] = mirror;
        Matrix44& m = skeleton->mBindToJoint[size_t(i)];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m[r][c] = in.F32(bind + uint64_t(i) * 64u + uint64_t(r * 16 + c * 4));
        std::array<char, kBoneNameSize>& name = skeleton->mNames[size_t(i)];
        std::memcpy(name.data(), in.At(names + uint64_t(i) * kBoneNameSize), kBoneNameSize);
        if (std::memchr(name.data(), 0, kBoneNameSize) == nullptr)
            return Refuse(error, "a bone name is not terminated");
    }
    // The bit words of mask k are the k-th block after the last record.
    const uint64_t wordsStart = maskRecords + uint64_t(masks) * kStoredMaskSize;
    for (int32_t k = 0; k < masks; ++k)
    {
        const uint64_t record = maskRecords + uint64_t(k) * kStoredMaskSize;
        const uint32_t bits = in.U32(record);
        const uint32_t capacity = in.U32(record + 0x18);
        if (bits == 0 || bits > uint32_t(bones) || cBoneMask::WordsFor(bits) * 4u > capacity)
            return Refuse(error, "a stored mask does not fit its bones or its capacity");
        std::vector<uint32_t>& words = skeleton->mMaskWords.emplace_back(maskWords, 0u);
        std::memcpy(words.data(), in.At(wordsStart + uint64_t(k) * 4u * maskWords), 4u * maskWords);
        auto mask = std::make_unique<cBoneMask>();
        mask->BindFixed(words.data(), 4u * maskWords, bits);
        skeleton->mMasks.push_back(std::move(mask));
    }
    return skeleton;
}

int32_t cSkeleton::FindBone(const char* name) const
{
    for (size_t i = 0; i < mNames.size(); ++i)
        if (Utf8CompareNoCase(mNames[i].data(), name) == 0)
            return int32_t(i);
    return -1;
}

std::unique_ptr<cSkeleton> LoadSkeletonFile(const char* path)
{
    std::vector<uint8_t> image;
    if (!ReadFileBytesQuiet(path, image))
        return nullptr;
    std::string error;
    std::unique_ptr<cSkeleton> skeleton = cSkeleton::FromImage(image, error);
    if (skeleton == nullptr)
        DebugPrintf("%s: %s\n", path, error.c_str());
    return skeleton;
}

bool cSkeletonTable::Load(int32_t index, const char* path)
{
    if (index < 0 || index >= Count())
        return false;
    mEntries[size_t(index)] = LoadSkeletonFile(path);
    return mEntries[size_t(index)] != nullptr;
}

const cSkeleton* cSkeletonTable::Get(int32_t index) const
{
    return index >= 0 && index < Count() ? mEntries[size_t(index)].get() : nullptr;
}

void cSkeletonTable::Release()
{
    mEntries.clear();
}

} // namespace Vetrin
