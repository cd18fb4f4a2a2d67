#include "rider_anim/anim_writers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>

namespace RiderAnim
{

namespace
{

using Vetrin::eClipCodec;
using Vetrin::sBoneTransform;

constexpr float kAngleStep = 0.0061359233f;

class cBytes
{
public:
    size_t Size() const { return mData.size(); }
    void U8(uint8_t v) { mData.push_back(v); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(uint8_t(v >> (8 * i)));
    }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Zeros(size_t n) { mData.insert(mData.end(), n, 0); }
    void Align(size_t n)
    {
        while (mData.size() % n)
            U8(0);
    }
    void PatchU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mData[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    void Transform(const sBoneTransform& t)
    {
        F32(t.mTranslation.x);
        F32(t.mTranslation.y);
        F32(t.mTranslation.z);
        F32(0.0f);
        F32(t.mRotation.x);
        F32(t.mRotation.y);
        F32(t.mRotation.z);
        F32(t.mRotation.w);
    }
    void Vec4(float x, float y, float z, float w)
    {
        F32(x);
        F32(y);
        F32(z);
        F32(w);
    }

    std::vector<uint8_t> mData;
};

float RotationError(const Vector4& a, const Vector4& b)
{
    const float d = std::min(1.0f, std::fabs(a.Dot(b)));
    return 2.0f * std::acos(d);
}

/// Per bone the frames whose keys are kept: the first, the last, and each one that the blend of the kept
/// key before it and the frame after it would not reproduce.
std::vector<int32_t> KeptKeys(const sClipFrames& clip, int32_t bone, const sDropTolerance& tolerance)
{
    const int32_t frames = int32_t(clip.mFrames.size());
    std::vector<int32_t> kept = {0};
    for (int32_t k = 1; k + 1 < frames; ++k)
    {
        const int32_t from = kept.back();
        const float t0 = clip.mTimes[size_t(from)], t1 = clip.mTimes[size_t(k + 1)];
        // Every frame between the last kept key and k + 1 must be matched by the blend of those two.
        bool needed = false;
        for (int32_t m = from + 1; m <= k && !needed; ++m)
        {
            const float f = t1 > t0 ? (clip.mTimes[size_t(m)] - t0) / (t1 - t0) : 0.0f;
            sBoneTransform blended;
            Vetrin::BlendBoneTransform(blended, clip.mFrames[size_t(from)][size_t(bone)],
                                       clip.mFrames[size_t(k + 1)][size_t(bone)], f, Vetrin::eInterpolation::Spherical);
            const sBoneTransform& actual = clip.mFrames[size_t(m)][size_t(bone)];
            needed = Vector3Length(blended.mTranslation - actual.mTranslation) > tolerance.mTranslation ||
                     RotationError(blended.mRotation, actual.mRotation) > tolerance.mRotation;
        }
        if (needed)
            kept.push_back(k);
    }
    if (frames > 1)
        kept.push_back(frames - 1);
    return kept;
}

std::vector<Vector3> Scales(const sClipFrames& clip)
{
    std::vector<Vector3> scales;
    for (int32_t b = 0; b < clip.mBoneCount; ++b)
    {
        Vector3 largest;
        for (const auto& frame : clip.mFrames)
            for (int i = 0; i < 3; ++i)
                largest[i] = std::max(largest[i], std::fabs(frame[size_t(b)].mTranslation[i]));
        scales.push_back(TranslationScale(largest));
    }
    return scales;
}

void WriteTimes(cBytes& out, const std::vector<float>& times)
{
    for (float t : times)
        out.F32(t);
}

/// The codec block, written at the end of out; offsets inside count from its start.
void WriteBlock(cBytes& out, const sClipFrames& clip, eClipCodec codec, const sDropTolerance& tolerance)
{
    const size_t block = out.Size();
    const int32_t frames = int32_t(clip.mFrames.size()), bones = clip.mBoneCount;
    auto here = [&] { return uint32_t(out.Size() - block); };
    switch (codec)
    {
    case eClipCodec::Uncompressed: {
        out.U32(uint32_t(frames));
        out.U32(0);
        out.U32(0);
        out.PatchU32(block + 4, here());
        WriteTimes(out, clip.mTimes);
        out.Align(16);
        out.PatchU32(block + 8, here());
        for (const auto& frame : clip.mFrames)
            for (const sBoneTransform& t : frame)
                out.Transform(t);
        break;
    }
    case eClipCodec::Palettised: {
        std::map<std::array<uint32_t, 3>, uint32_t> translations;
        std::map<std::array<uint32_t, 4>, uint32_t> rotations;
        std::vector<uint32_t> tIndex, rIndex;
        for (const auto& frame : clip.mFrames)
            for (const sBoneTransform& t : frame)
            {
                const std::array<uint32_t, 3> tk = {std::bit_cast<uint32_t>(t.mTranslation.x),
                                                    std::bit_cast<uint32_t>(t.mTranslation.y),
                                                    std::bit_cast<uint32_t>(t.mTranslation.z)};
                const std::array<uint32_t, 4> rk = {
                    std::bit_cast<uint32_t>(t.mRotation.x), std::bit_cast<uint32_t>(t.mRotation.y),
                    std::bit_cast<uint32_t>(t.mRotation.z), std::bit_cast<uint32_t>(t.mRotation.w)};
                tIndex.push_back(translations.emplace(tk, uint32_t(translations.size())).first->second);
                rIndex.push_back(rotations.emplace(rk, uint32_t(rotations.size())).first->second);
            }
        auto width = [](size_t count) { return count <= 256 ? 8 : count <= 65536 ? 16 : 32; };
        const int tWidth = width(translations.size()), rWidth = width(rotations.size());
        out.Zeros(0x30);
        out.PatchU32(block + 0x24, uint32_t(frames));
        out.mData[block + 0x2C] = uint8_t(tWidth);
        out.mData[block + 0x2D] = uint8_t(rWidth);
        out.PatchU32(block + 0x28, here());
        WriteTimes(out, clip.mTimes);
        out.Align(16);
        out.PatchU32(block + 0x04, here());
        std::vector<std::array<uint32_t, 3>> tPalette(translations.size());
        for (const auto& [key, index] : translations)
            tPalette[index] = key;
        for (const auto& key : tPalette)
            out.Vec4(std::bit_cast<float>(key[0]), std::bit_cast<float>(key[1]), std::bit_cast<float>(key[2]), 0.0f);
        out.PatchU32(block + 0x10, here());
        std::vector<std::array<uint32_t, 4>> rPalette(rotations.size());
        for (const auto& [key, index] : rotations)
            rPalette[index] = key;
        for (const auto& key : rPalette)
            out.Vec4(std::bit_cast<float>(key[0]), std::bit_cast<float>(key[1]), std::bit_cast<float>(key[2]),
                     std::bit_cast<float>(key[3]));
        auto indices = [&](const std::vector<uint32_t>& list, int bits) {
            for (uint32_t i : list)
            {
                if (bits == 8)
                    out.U8(uint8_t(i));
                else if (bits == 16)
                    out.U16(uint16_t(i));
                else
                    out.U32(i);
            }
            out.Align(4);
        };
        out.PatchU32(block + 0x08, here());
        indices(tIndex, tWidth);
        out.PatchU32(block + 0x14, here());
        indices(rIndex, rWidth);
        // The two further offsets point at the block's end: nothing is stored there.
        out.PatchU32(block + 0x1C, here());
        out.PatchU32(block + 0x20, here());
        break;
    }
    case eClipCodec::Packed: {
        const std::vector<Vector3> scales = Scales(clip);
        out.U32(uint32_t(frames));
        out.Zeros(12);
        out.PatchU32(block + 4, here());
        WriteTimes(out, clip.mTimes);
        out.Align(16);
        out.PatchU32(block + 8, here());
        for (const Vector3& s : scales)
            out.Vec4(s.x, s.y, s.z, 0.0f);
        out.PatchU32(block + 12, here());
        for (const auto& frame : clip.mFrames)
            for (int32_t b = 0; b < bones; ++b)
            {
                out.U32(PackTranslation(frame[size_t(b)].mTranslation, scales[size_t(b)]));
                out.U32(PackRotation(frame[size_t(b)].mRotation));
            }
        break;
    }
    case eClipCodec::Drop:
    case eClipCodec::PackedDrop: {
        const bool packed = codec == eClipCodec::PackedDrop;
        const std::vector<Vector3> scales = Scales(clip);
        out.U32(uint32_t(bones));
        out.Zeros(packed ? 8 : 4);
        if (packed)
        {
            out.Align(16);
            out.PatchU32(block + 4, here());
            for (const Vector3& s : scales)
                out.Vec4(s.x, s.y, s.z, 0.0f);
        }
        const size_t tableAt = block + (packed ? 8 : 4);
        out.PatchU32(tableAt, here());
        const size_t table = out.Size();
        out.Zeros(size_t(bones) * 8);
        for (int32_t b = 0; b < bones; ++b)
        {
            const std::vector<int32_t> kept = KeptKeys(clip, b, tolerance);
            out.PatchU32(table + size_t(b) * 8, uint32_t(kept.size()));
            out.PatchU32(table + size_t(b) * 8 + 4, here());
            for (int32_t k : kept)
            {
                const sBoneTransform& t = clip.mFrames[size_t(k)][size_t(b)];
                out.F32(clip.mTimes[size_t(k)]);
                if (packed)
                {
                    out.U32(PackTranslation(t.mTranslation, scales[size_t(b)]));
                    out.U32(PackRotation(t.mRotation));
                }
                else
                {
                    out.F32(t.mTranslation.x);
                    out.F32(t.mTranslation.y);
                    out.F32(t.mTranslation.z);
                    out.F32(0.0f);
                    out.Vec4(t.mRotation.x, t.mRotation.y, t.mRotation.z, t.mRotation.w);
                }
            }
        }
        break;
    }
    }
}

} // namespace

Vector3 TranslationScale(const Vector3& largest)
{
    auto scale = [](float value, float steps) { return value > 0.0f ? value / steps : 1.0f; };
    return {scale(largest.x, 1023.0f), scale(largest.y, 1023.0f), scale(largest.z, 511.0f)};
}

uint32_t PackTranslation(const Vector3& t, const Vector3& scale)
{
    auto field = [](float value, float s, int bits) {
        const int32_t limit = (1 << (bits - 1)) - 1;
        const int32_t n = std::clamp(int32_t(std::lround(value / s)), -limit, limit);
        return uint32_t(n) & ((1u << bits) - 1u);
    };
    return field(t.x, scale.x, 11) | (field(t.y, scale.y, 11) << 11) | (field(t.z, scale.z, 10) << 22);
}

uint32_t PackRotation(Vector4 q)
{
    const float length = std::sqrt(q.Dot(q));
    if (length > 0.0f)
        q = q * (1.0f / length);
    if (q.w < 0.0f)
        q = -q;
    const uint32_t wField = uint32_t(std::clamp(std::lround(q.w * 1024.0f), 0l, 1024l));
    const float axisLength = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (wField >= 1024u || axisLength <= 0.0f)
        return 1024u;
    const float x = q.x / axisLength, y = q.y / axisLength, z = q.z / axisLength;
    const float a1 = std::asin(std::min(1.0f, std::fabs(y)));
    const float a2 = std::atan2(std::fabs(x), std::fabs(z));
    const uint32_t f1 = uint32_t(std::clamp(std::lround(a1 / kAngleStep), 0l, 511l));
    const uint32_t f2 = uint32_t(std::clamp(std::lround(a2 / kAngleStep), 0l, 511l));
    uint32_t word = wField | (f1 << 11) | (f2 << 20);
    if (x < 0.0f)
        word |= 0x80000000u;
    if (y < 0.0f)
        word |= 0x40000000u;
    if (z < 0.0f)
        word |= 0x20000000u;
    return word;
}

std::vector<uint8_t> WriteClip(const sClipFrames& clip, eClipCodec codec, const sDropTolerance& drop)
{
    cBytes out;
    out.Zeros(Vetrin::kClipHeaderSize);
    std::memcpy(out.mData.data(), "BAC 2.07", 8);
    out.mData[11] = 1;
    out.PatchU32(0x0C, uint32_t(clip.mBoneCount));
    out.PatchU32(0x40, std::bit_cast<uint32_t>(clip.mTimes.empty() ? 0.0f : clip.mTimes.back()));
    out.PatchU32(0x44, uint32_t(codec));
    out.Align(16);
    out.PatchU32(0x48, uint32_t(out.Size()));
    WriteBlock(out, clip, codec, drop);
    out.Align(4);
    out.PatchU32(0x4C, uint32_t(clip.mEvents.size()));
    out.PatchU32(0x50, uint32_t(out.Size()));
    uint32_t name = 0;
    for (const sClipEventDef& e : clip.mEvents)
    {
        out.F32(e.mTime);
        out.U32(e.mValue);
        out.U32(name);
        name += uint32_t(e.mName.size() + 1);
    }
    out.PatchU32(0x58, uint32_t(out.Size()));
    for (const sClipEventDef& e : clip.mEvents)
    {
        for (char c : e.mName)
            out.U8(uint8_t(c));
        out.U8(0);
    }
    out.Align(4);
    out.PatchU32(0x5C, 0);
    out.PatchU32(0x60, uint32_t(out.Size()));
    return out.mData;
}

std::vector<uint8_t> WriteSkeleton(const sSkeletonDef& skeleton)
{
    const size_t bones = skeleton.mParents.size();
    const uint32_t words = uint32_t((bones + 31) / 32);
    cBytes out;
    out.Zeros(Vetrin::kSkeletonHeaderSize);
    std::memcpy(out.mData.data(), "cstf", 4);
    out.mData[4] = 100;
    out.mData[6] = 16;
    out.mData[0x0C] = uint8_t(bones);
    out.mData[0x0D] = uint8_t(bones >> 8);
    out.mData[0x0E] = uint8_t(skeleton.mMasks.size());
    out.mData[0x0F] = uint8_t(skeleton.mMasks.size() >> 8);
    out.Align(16);
    out.PatchU32(0x18, uint32_t(out.Size()));
    for (const Matrix44& m : skeleton.mBindToJoint)
        for (int r = 0; r < 4; ++r)
            out.Vec4(m[r].x, m[r].y, m[r].z, m[r].w);
    out.PatchU32(0x10, uint32_t(out.Size()));
    for (size_t i = 0; i < bones; ++i)
        out.U16(uint16_t(i == 0 ? -1 : skeleton.mParents[i]));
    out.Align(4);
    out.PatchU32(0x14, uint32_t(out.Size()));
    for (int16_t m : skeleton.mMirrors)
        out.U16(uint16_t(m));
    out.Align(4);
    // The four tables that nothing reads point at the names.
    out.PatchU32(0x2C, uint32_t(out.Size()));
    for (size_t k = 0; k < skeleton.mMasks.size(); ++k)
    {
        out.U32(uint32_t(bones));
        out.U32(words);
        out.Zeros(16);
        out.U32(words * 4u);
    }
    for (const std::vector<int32_t>& mask : skeleton.mMasks)
    {
        std::vector<uint32_t> bits(words, 0u);
        for (int32_t b : mask)
            bits[size_t(b) / 32] |= 1u << (uint32_t(b) % 32);
        for (uint32_t w : bits)
            out.U32(w);
    }
    const uint32_t names = uint32_t(out.Size());
    for (uint32_t at : {0x1Cu, 0x20u, 0x24u, 0x28u, 0x30u})
        out.PatchU32(at, names);
    for (const std::string& name : skeleton.mNames)
    {
        char field[Vetrin::kBoneNameSize] = {};
        std::memcpy(field, name.data(), std::min(name.size(), sizeof(field) - 1));
        for (char c : field)
            out.U8(uint8_t(c));
    }
    return out.mData;
}

} // namespace RiderAnim
