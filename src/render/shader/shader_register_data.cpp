#include "render/shader/shader_register_data.h"

#include "render/resources/current_device.h"
#include "render/shader/shader_bytes.h"

#include "core/maths/matrix43.h"
#include "core/maths/matrix44.h"
#include "platform/gfx/device.h"
#include "render/state/sampler_state_cache.h"
#include "render/texture/texture.h"
#include "render/texture/texture_manager.h"

#include <algorithm>
#include <cstring>

namespace Pigmo2
{

namespace
{
constexpr uint32_t kDefaultTextureId = 0xFFFFFFFFu;
constexpr size_t kVectorBytes = 16;

/// Room for n four-vectors from index on; 0 when the value is not float.
uint32_t Room(cShaderRegisterData& value, uint32_t index, uint32_t n)
{
    cShaderRegisterDataFloat* f = value.AsFloat();
    if (!f || index >= f->Count())
        return 0;
    return std::min(n, f->Count() - index);
}

float* At(cShaderRegisterData& value, uint32_t index)
{
    return value.AsFloat()->Values() + size_t(index) * 4;
}

void Put(float* out, float x, float y, float z, float w)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

/// Three transposed rotation rows with the given fourth column.
void PutRotationRows(float* out, const Matrix33& r, float tx, float ty, float tz)
{
    Put(out + 0, r[0].x, r[1].x, r[2].x, tx);
    Put(out + 4, r[0].y, r[1].y, r[2].y, ty);
    Put(out + 8, r[0].z, r[1].z, r[2].z, tz);
}
} // namespace

cShaderRegisterDataFloat* cShaderRegisterData::AsFloat()
{
    return Kind() == eShaderRegisterKind::Float ? static_cast<cShaderRegisterDataFloat*>(this) : nullptr;
}

cShaderRegisterDataSampler* cShaderRegisterData::AsSampler()
{
    return Kind() == eShaderRegisterKind::Sampler ? static_cast<cShaderRegisterDataSampler*>(this) : nullptr;
}

void cShaderRegisterData::SetVector4(const Vector4& v)
{
    if (Room(*this, 0, 1))
        Put(At(*this, 0), v.x, v.y, v.z, v.w);
    Touch();
}

void cShaderRegisterData::SetVector3(float x, float y, float z)
{
    if (Room(*this, 0, 1))
        Put(At(*this, 0), x, y, z, 1.0f);
    Touch();
}

void cShaderRegisterData::SetVector3At(const Vector3& v, uint32_t index)
{
    if (Room(*this, index, 1))
        Put(At(*this, index), v.x, v.y, v.z, 1.0f);
    Touch();
}

void cShaderRegisterData::SetMatrix(const Matrix44& m)
{
    SetMatrixArray(&m, 1, true);
}

void cShaderRegisterData::SetTransform(const Matrix43& frame)
{
    const uint32_t room = Room(*this, 0, 4);
    float rows[16];
    PutRotationRows(rows, frame, frame.mTranslation.x, frame.mTranslation.y, frame.mTranslation.z);
    Put(rows + 12, 0.0f, 0.0f, 0.0f, 1.0f);
    if (room)
        std::memcpy(At(*this, 0), rows, room * kVectorBytes);
    Touch();
}

void cShaderRegisterData::SetRotation(const Matrix33& rotation)
{
    SetRotationArray(&rotation, 1);
}

void cShaderRegisterData::SetMatrixArray(const Matrix44* matrices, uint32_t n, bool transpose)
{
    const uint32_t room = Room(*this, 0, n * 4);
    for (uint32_t row = 0; row < room; ++row)
    {
        const Matrix44& m = matrices[row / 4];
        const uint32_t r = row % 4;
        float* out = At(*this, row);
        if (transpose)
            Put(out, m[0][int(r)], m[1][int(r)], m[2][int(r)], m[3][int(r)]);
        else
            Put(out, m[int(r)].x, m[int(r)].y, m[int(r)].z, m[int(r)].w);
    }
    Touch();
}

void cShaderRegisterData::SetScaledMatrixArray(const Matrix43* frames, uint32_t n, float factor)
{
    const uint32_t room = Room(*this, 0, n * 3);
    for (uint32_t i = 0; i * 3 < room; ++i)
    {
        float rows[12];
        const Vector3& t = frames[i].mTranslation;
        PutRotationRows(rows, frames[i], t.x * factor, t.y * factor, t.z * factor);
        std::memcpy(At(*this, i * 3), rows, std::min<uint32_t>(3, room - i * 3) * kVectorBytes);
    }
    Touch();
}

void cShaderRegisterData::SetRotationArray(const Matrix33* rotations, uint32_t n)
{
    const uint32_t room = Room(*this, 0, n * 3);
    for (uint32_t i = 0; i * 3 < room; ++i)
    {
        float rows[12];
        PutRotationRows(rows, rotations[i], 0.0f, 0.0f, 0.0f);
        std::memcpy(At(*this, i * 3), rows, std::min<uint32_t>(3, room - i * 3) * kVectorBytes);
    }
    Touch();
}

void cShaderRegisterData::SetVector3Array(const Vector3* vectors, uint32_t n)
{
    const uint32_t room = Room(*this, 0, n);
    for (uint32_t i = 0; i < room; ++i)
        Put(At(*this, i), vectors[i].x, vectors[i].y, vectors[i].z, 1.0f);
    Touch();
}

void cShaderRegisterData::SetVector4Array(const Vector4* vectors, uint32_t n)
{
    const uint32_t room = Room(*this, 0, n);
    for (uint32_t i = 0; i < room; ++i)
        Put(At(*this, i), vectors[i].x, vectors[i].y, vectors[i].z, vectors[i].w);
    Touch();
}

void cShaderRegisterData::CopyFloats(const cShaderRegisterData& other)
{
    const auto* source = const_cast<cShaderRegisterData&>(other).AsFloat();
    if (source)
    {
        const uint32_t room = Room(*this, 0, source->Count());
        if (room)
            std::memcpy(At(*this, 0), source->Values(), room * kVectorBytes);
    }
    Touch();
}

void cShaderRegisterData::SetDefaultTexture()
{
    SetTexture(DefaultTexture());
}

void cShaderRegisterData::SetTexture(const cTexture* texture)
{
    if (cShaderRegisterDataSampler* s = AsSampler())
        s->mTexture = texture;
    Touch();
}

void cShaderRegisterData::SetArray(std::span<const sSamplerPair> pairs)
{
    if (cShaderRegisterDataSampler* s = AsSampler())
        s->mPairs.assign(pairs.begin(), pairs.end());
    Touch();
}

void cShaderRegisterData::CopySampler(const cShaderRegisterData& other)
{
    cShaderRegisterDataSampler* s = AsSampler();
    const auto* source = const_cast<cShaderRegisterData&>(other).AsSampler();
    if (s && source)
    {
        s->mTexture = source->mTexture;
        s->mPairs = source->mPairs;
    }
    Touch();
}

void cShaderRegisterData::SetMirrorAddressing()
{
    cShaderRegisterDataSampler* s = AsSampler();
    if (!s)
        return;
    if (s->mPairs.capacity() == 0)
        s->mPairs.reserve(cShaderRegisterDataSampler::kMirrorRoom);
    const uint32_t mirror = uint32_t(Gfx::eAddress::Mirror);
    for (Gfx::eSamplerState state :
         {Gfx::eSamplerState::AddressU, Gfx::eSamplerState::AddressV, Gfx::eSamplerState::AddressW})
        s->mPairs.push_back({state, mirror});
}

bool cShaderRegisterData::SkipMaterialValue(cShaderBytes& bytes, uint32_t kind)
{
    switch (eShaderRegisterKind(kind))
    {
    case eShaderRegisterKind::Bool: return bytes.Skip(bytes.ReadU32());
    case eShaderRegisterKind::Int:
    case eShaderRegisterKind::Float: return bytes.Skip(size_t(bytes.ReadU32()) * kVectorBytes);
    case eShaderRegisterKind::Sampler: bytes.ReadU32(); return bytes.Skip(size_t(bytes.ReadU32()) * 8);
    }
    bytes.Fail();
    return false;
}

void cShaderRegisterDataFloat::Resize(uint32_t vectors)
{
    if (vectors == 0)
        mValues = {};
    else if (mValues.empty())
        mValues.assign(size_t(vectors) * 4, 0.0f);
}

void cShaderRegisterDataFloat::UploadVertex(uint32_t first, uint32_t registers) const
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (device && Count())
        device->SetVertexFloats(first, mValues.data(), Registers(registers));
}

void cShaderRegisterDataFloat::UploadPixel(uint32_t first, uint32_t registers) const
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (device && Count())
        device->SetPixelFloats(first, mValues.data(), Registers(registers));
}

bool cShaderRegisterDataFloat::ReadMaterialValue(cShaderBytes& bytes, Pigmo2::cTextureManager*)
{
    const uint32_t vectors = bytes.ReadU32();
    if (bytes.Failed() || size_t(vectors) * kVectorBytes > bytes.Left())
    {
        bytes.Fail();
        return false;
    }
    if (!IsFresh())
        return bytes.Skip(size_t(vectors) * kVectorBytes);
    Resize(vectors);
    const uint32_t kept = std::min(vectors, Count());
    for (uint32_t i = 0; i < kept * 4; ++i)
        mValues[i] = bytes.ReadFloat();
    bytes.Skip(size_t(vectors - kept) * kVectorBytes);
    SetFresh(false);
    Touch();
    return !bytes.Failed();
}

std::unique_ptr<cShaderRegisterData> cShaderRegisterDataFloat::Clone() const
{
    return std::make_unique<cShaderRegisterDataFloat>(*this);
}

void cShaderRegisterDataSampler::UploadVertex(uint32_t, uint32_t) const
{
    // The device offers no vertex texture samplers and no shader of the game samples in its vertex stage.
}

cShaderRegisterDataSampler::cShaderRegisterDataSampler() : mTexture(DefaultTexture()) {}

void cShaderRegisterDataSampler::UploadPixel(uint32_t first, uint32_t) const
{
    // The value's states go through the stage's cache and stay on the device for the draws that follow;
    // popping the cache leaves its earlier states pending for its next apply.
    if (cSamplerStateCache* cache = SamplerStateCache(first))
    {
        cache->PushMark();
        for (const sSamplerPair& pair : mPairs)
            cache->SetState(pair.mState, pair.mValue);
        cache->Apply();
        if (const cTexture* texture = mTexture ? mTexture : DefaultTexture())
            texture->Bind(first);
        cache->PopStates();
        return;
    }
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device || first >= Gfx::kMaxSamplers)
        return;
    for (const sSamplerPair& pair : mPairs)
        device->SetSamplerState(first, pair.mState, pair.mValue);
    if (const cTexture* texture = mTexture ? mTexture : DefaultTexture())
        texture->Bind(first);
    else
        device->SetTexture(first, nullptr);
}

bool cShaderRegisterDataSampler::ReadMaterialValue(cShaderBytes& bytes, Pigmo2::cTextureManager* textures)
{
    if (!IsFresh())
        return SkipMaterialValue(bytes, uint32_t(eShaderRegisterKind::Sampler));
    mPairs.clear();
    const uint32_t id = bytes.ReadU32();
    const uint32_t count = bytes.ReadU32();
    if (bytes.Failed() || size_t(count) * 8 > bytes.Left())
    {
        bytes.Fail();
        return false;
    }
    if (id == kDefaultTextureId)
        mTexture = BlackTexture();
    else
        mTexture = textures ? textures->FindById(id, false) : DefaultTexture();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t state = bytes.ReadU32();
        const uint32_t value = bytes.ReadU32();
        sSamplerPair pair;
        if (SamplerPairFromMaterialCodes(state, value, pair) && !IsDefaultSamplerPair(pair))
            mPairs.push_back(pair);
    }
    SetFresh(false);
    Touch();
    return !bytes.Failed();
}

std::unique_ptr<cShaderRegisterData> cShaderRegisterDataSampler::Clone() const
{
    return std::make_unique<cShaderRegisterDataSampler>(*this);
}

void cShaderRegisterDataBool::UploadVertex(uint32_t first, uint32_t registers) const
{
    if (Gfx::IDevice* device = CurrentGfxDevice())
        device->SetVertexBools(first, mValues.data(), std::min<uint32_t>(registers, uint32_t(mValues.size())));
}

void cShaderRegisterDataBool::UploadPixel(uint32_t first, uint32_t registers) const
{
    if (Gfx::IDevice* device = CurrentGfxDevice())
        device->SetPixelBools(first, mValues.data(), std::min<uint32_t>(registers, uint32_t(mValues.size())));
}

bool cShaderRegisterDataBool::ReadMaterialValue(cShaderBytes& bytes, Pigmo2::cTextureManager*)
{
    const uint32_t count = bytes.ReadU32();
    const std::span<const uint8_t> values = bytes.Take(count);
    if (bytes.Failed())
        return false;
    if (IsFresh())
    {
        mValues.assign(values.begin(), values.end());
        SetFresh(false);
        Touch();
    }
    return true;
}

std::unique_ptr<cShaderRegisterData> cShaderRegisterDataBool::Clone() const
{
    return std::make_unique<cShaderRegisterDataBool>(*this);
}

void cShaderRegisterDataBool::SetFirst(bool value)
{
    if (!mValues.empty())
        mValues[0] = value;
    Touch();
}

void cShaderRegisterDataInt::UploadVertex(uint32_t first, uint32_t registers) const
{
    if (Gfx::IDevice* device = CurrentGfxDevice())
        device->SetVertexInts(first, mValues.data(), std::min<uint32_t>(registers, uint32_t(mValues.size() / 4)));
}

void cShaderRegisterDataInt::UploadPixel(uint32_t first, uint32_t registers) const
{
    if (Gfx::IDevice* device = CurrentGfxDevice())
        device->SetPixelInts(first, mValues.data(), std::min<uint32_t>(registers, uint32_t(mValues.size() / 4)));
}

bool cShaderRegisterDataInt::ReadMaterialValue(cShaderBytes& bytes, Pigmo2::cTextureManager*)
{
    const uint32_t count = bytes.ReadU32();
    if (bytes.Failed() || size_t(count) * kVectorBytes > bytes.Left())
    {
        bytes.Fail();
        return false;
    }
    if (!IsFresh())
        return bytes.Skip(size_t(count) * kVectorBytes);
    mValues.resize(size_t(count) * 4);
    for (int32_t& v : mValues)
        v = bytes.ReadI32();
    SetFresh(false);
    Touch();
    return !bytes.Failed();
}

std::unique_ptr<cShaderRegisterData> cShaderRegisterDataInt::Clone() const
{
    return std::make_unique<cShaderRegisterDataInt>(*this);
}

std::unique_ptr<cShaderRegisterData> MakeShaderRegisterData(uint32_t kind, uint32_t vectors)
{
    switch (eShaderRegisterKind(kind))
    {
    case eShaderRegisterKind::Bool: return std::make_unique<cShaderRegisterDataBool>();
    case eShaderRegisterKind::Int: return std::make_unique<cShaderRegisterDataInt>();
    case eShaderRegisterKind::Float: return std::make_unique<cShaderRegisterDataFloat>(vectors);
    case eShaderRegisterKind::Sampler: return std::make_unique<cShaderRegisterDataSampler>();
    }
    return nullptr;
}

} // namespace Pigmo2
