#include "anim/clips/anim_clip.h"

#include "anim/clips/clip_codecs.h"
#include "anim/clips/image_reader.h"

#include "core/debug_output.h"
#include "core/utf8.h"
#include "storage/files/handles.h"

#include <cmath>
#include <cstring>

namespace Vetrin
{

namespace
{

enum : uint32_t
{
    kAtBoneCount = 0x0C,
    kAtDuration = 0x40,
    kAtCodec = 0x44,
    kAtBlock = 0x48,
    kAtEventCount = 0x4C,
    kAtEvents = 0x50,
    kAtNames = 0x58,
    kAtOffsetCount = 0x5C,
    kAtOffsets = 0x60,
};

constexpr float kAngleStep = 0.0061359233f; // the float nearest pi / 512

int32_t SignExtend(uint32_t value, int bits)
{
    const uint32_t sign = 1u << (bits - 1);
    value &= (1u << bits) - 1u;
    return int32_t(value ^ sign) - int32_t(sign);
}

template <class Codec>
std::unique_ptr<cAnimClip> Make(std::unique_ptr<Codec> clip, std::string& error)
{
    if (!clip->Check(error))
        return nullptr;
    return clip;
}

} // namespace

bool cAnimClip::ReadHeader(std::vector<uint8_t> image, std::string& error)
{
    mImage = std::move(image);
    const cImageReader in(mImage);
    mBoneCount = in.I32(kAtBoneCount);
    mDuration = in.F32(kAtDuration);
    mCodec = eClipCodec(in.I32(kAtCodec));
    mBlockOffset = in.U32(kAtBlock);
    if (mBoneCount <= 0 || mBoneCount > 0xFFFF)
        return error = "bone count out of range", false;
    if (!std::isfinite(mDuration) || mDuration < 0.0f)
        return error = "duration out of range", false;
    if (!in.Fits(mBlockOffset, 1, 4))
        return error = "codec block outside the file", false;
    const int32_t events = in.I32(kAtEventCount);
    const uint64_t table = in.U32(kAtEvents), pool = in.U32(kAtNames);
    if (events < 0 || !in.Fits(table, uint64_t(events), kClipEventSize))
        return error = "event table outside the file", false;
    const int32_t offsets = in.I32(kAtOffsetCount);
    if (offsets < 0 || !in.Fits(in.U32(kAtOffsets), uint64_t(offsets), 4))
        return error = "offset table outside the file", false;
    mEvents.clear();
    for (int32_t i = 0; i < events; ++i)
    {
        const uint64_t at = table + uint64_t(i) * kClipEventSize;
        sClipEvent event;
        event.mTime = in.F32(at);
        event.mValue = in.U32(at + 4);
        const uint64_t name = pool + in.U32(at + 8);
        if (!std::isfinite(event.mTime) || name >= mImage.size() ||
            std::memchr(in.At(name), 0, mImage.size() - name) == nullptr)
            return error = "an event's time or name is out of range", false;
        event.mName = reinterpret_cast<const char*>(in.At(name));
        mEvents.push_back(event);
    }
    return true;
}

const sClipEvent* cAnimClip::GetEvent(int32_t index) const
{
    return index >= 0 && index < EventCount() ? &mEvents[size_t(index)] : nullptr;
}

int32_t cAnimClip::FindEventAtOrAfter(float time) const
{
    for (int32_t i = 0; i < EventCount(); ++i)
        if (mEvents[size_t(i)].mTime >= time)
            return i;
    return -1;
}

int32_t cAnimClip::FindEventAtOrBefore(float time) const
{
    int32_t found = -1;
    for (int32_t i = 0; i < EventCount() && mEvents[size_t(i)].mTime <= time; ++i)
        found = i;
    return found;
}

std::unique_ptr<cAnimClip> CreateAnimClip(std::vector<uint8_t> image, std::string* error)
{
    std::string reason;
    std::string& why = error ? *error : reason;
    if (image.size() < kClipHeaderSize)
        return why = "shorter than its header", nullptr;
    char identification[12];
    std::memcpy(identification, image.data(), sizeof(identification));
    identification[11] = '\0'; // the text must end at byte 8; byte 11 itself is checked below
    if (Utf8CompareNoCase(identification, "BAC 2.07") != 0 || image[11] == 0)
        return why = "not a BAC 2.07 clip", nullptr;
    const int32_t codec = cImageReader(image).I32(0x44);
    std::unique_ptr<cAnimClip> clip;
    auto make = [&](auto codecClip) -> std::unique_ptr<cAnimClip> {
        if (!codecClip->ReadHeader(std::move(image), why))
            return nullptr;
        return Make(std::move(codecClip), why);
    };
    switch (eClipCodec(codec))
    {
    case eClipCodec::Uncompressed: return make(std::make_unique<cAnimClipUncompressed>());
    case eClipCodec::Palettised: return make(std::make_unique<cAnimClipPalettised>());
    case eClipCodec::Packed: return make(std::make_unique<cAnimClipPacked>());
    case eClipCodec::Drop: return make(std::make_unique<cAnimClipDrop>());
    case eClipCodec::PackedDrop: return make(std::make_unique<cAnimClipPackedDrop>());
    }
    return why = "unknown codec", nullptr;
}

std::unique_ptr<cAnimClip> LoadAnimClipFile(const char* path)
{
    std::vector<uint8_t> image;
    if (!ReadFileBytesQuiet(path, image))
        return nullptr;
    std::string error;
    std::unique_ptr<cAnimClip> clip = CreateAnimClip(std::move(image), &error);
    if (clip == nullptr)
        DebugPrintf("%s: %s\n", path, error.c_str());
    return clip;
}

void UnpackTranslation(uint32_t word, Vector3& out, const Vector3& scale)
{
    out.Set(float(SignExtend(word, 11)) * scale.x, float(SignExtend(word >> 11, 11)) * scale.y,
            float(SignExtend(word >> 22, 10)) * scale.z);
}

void UnpackRotation(uint32_t word, Vector4& out)
{
    const float w = float(word & 0x7FFu) / 1024.0f;
    if (w >= 1.0f)
    {
        out.Set(0, 0, 0, 1.0f);
        return;
    }
    const float a1 = float((word >> 11) & 0x1FFu) * kAngleStep;
    const float a2 = float((word >> 20) & 0x1FFu) * kAngleStep;
    float x = std::sin(a2) * std::cos(a1), y = std::sin(a1), z = std::cos(a2) * std::cos(a1);
    if (word & 0x80000000u)
        x = -x;
    if (word & 0x40000000u)
        y = -y;
    if (word & 0x20000000u)
        z = -z;
    const float s = std::sqrt(1.0f - w * w);
    out.Set(x * s, y * s, z * s, w);
}

void UnpackKey(uint32_t translation, uint32_t rotation, sBoneTransform& out, const Vector3& scale)
{
    UnpackTranslation(translation, out.mTranslation, scale);
    UnpackRotation(rotation, out.mRotation);
}

bool cClipTable::Load(int32_t index, const char* path)
{
    if (index < 0 || index >= Count())
        return false;
    mEntries[size_t(index)] = LoadAnimClipFile(path);
    return mEntries[size_t(index)] != nullptr;
}

bool cClipTable::Load(const sClipLoadRecord& record)
{
    char path[sizeof(record.mPath) + 1] = {};
    std::memcpy(path, record.mPath, sizeof(record.mPath));
    return Load(record.mIndex, path);
}

int32_t cClipTable::LoadRun(std::span<const sClipLoadRecord> records)
{
    int32_t loaded = 0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        char path[sizeof(records[i].mPath) + 1] = {};
        std::memcpy(path, records[i].mPath, sizeof(records[i].mPath));
        loaded += Load(int32_t(i), path) ? 1 : 0;
    }
    return loaded;
}

const cAnimClip* cClipTable::Get(int32_t index) const
{
    return index >= 0 && index < Count() ? mEntries[size_t(index)].get() : nullptr;
}

void cClipTable::Release()
{
    for (size_t i = mEntries.size(); i-- > 0;)
        mEntries[i].reset();
    mEntries.clear();
}

} // namespace Vetrin
