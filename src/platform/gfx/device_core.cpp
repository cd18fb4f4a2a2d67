#include "platform/gfx/device_core.h"

#include "platform/gfx/format_info.h"

#include <algorithm>
#include <bit>

namespace Gfx
{
namespace
{

bool IsColourTargetFormat(eFormat f)
{
    switch (f)
    {
    case eFormat::A8R8G8B8:
    case eFormat::X8R8G8B8:
    case eFormat::R5G6B5:
    case eFormat::X1R5G5B5:
    case eFormat::A1R5G5B5:
    case eFormat::A4R4G4B4:
    case eFormat::X4R4G4B4:
    case eFormat::A2B10G10R10:
    case eFormat::A16B16G16R16:
    case eFormat::G16R16:
    case eFormat::R16F:
    case eFormat::G16R16F:
    case eFormat::A16B16G16R16F:
    case eFormat::R32F:
    case eFormat::G32R32F:
    case eFormat::A32B32G32R32F: return true;
    default: return false;
    }
}

bool IsNeverSupported(eFormat f)
{
    switch (f)
    {
    case eFormat::Unknown:
    case eFormat::R8G8B8:
    case eFormat::P8:
    case eFormat::YUY2:
    case eFormat::D15S1:
    case eFormat::D24X4S4:
    case eFormat::VendorDepth16:
    case eFormat::VendorDepth24:
    case eFormat::Count: return true;
    default: return false;
    }
}

} // namespace

uint32_t VerticesForPrimitives(ePrimitive primitive, uint32_t primitives)
{
    if (primitives == 0)
        return 0;
    switch (primitive)
    {
    case ePrimitive::Points: return primitives;
    case ePrimitive::Lines: return primitives * 2;
    case ePrimitive::LineStrip: return primitives + 1;
    case ePrimitive::Triangles: return primitives * 3;
    case ePrimitive::TriangleStrip:
    case ePrimitive::TriangleFan: return primitives + 2;
    }
    return 0;
}

cDeviceCore::cDeviceCore(const sDeviceSettings& settings)
    : mSettings(settings), mRenderThread(std::this_thread::get_id())
{
    SetDefaultStates();
}

cDeviceCore::~cDeviceCore()
{
    // Resources that outlive the device must not call back into it.
    std::lock_guard lock(mRegistryMutex);
    for (cResource* r : mResources)
        r->DetachOwner();
    mResources.clear();
}

void cDeviceCore::MakeBackBuffer()
{
    sTextureDesc colour;
    colour.mWidth = std::max(mSettings.mWidth, 1u);
    colour.mHeight = std::max(mSettings.mHeight, 1u);
    colour.mFormat = mSettings.mBackBufferFormat;
    colour.mUsage = kUsageRenderTarget;
    colour.mPool = ePool::Lost;
    mBackBuffer = std::make_unique<cTexture>(nullptr, 0, colour);
    sTextureDesc depth = colour;
    depth.mFormat = mSettings.mDepthFormat;
    depth.mUsage = kUsageDepthStencil;
    mBackDepth = std::make_unique<cTexture>(nullptr, 0, depth);
    mColourTarget = nullptr;
    mDepthTarget = mBackDepth.get();
    SetColourTarget(nullptr, eCubeFace::PositiveX);
}

bool cDeviceCore::IsFormatSupported(eFormat format, eFormatUse use) const
{
    if (IsNeverSupported(format))
        return false;
    const sFormatInfo& info = FormatInfo(format);
    switch (use)
    {
    case eFormatUse::Texture: return true;
    case eFormatUse::CubeTexture: return !info.mDepth;
    case eFormatUse::RenderTarget: return IsColourTargetFormat(format);
    case eFormatUse::DepthStencil: return info.mDepth;
    }
    return false;
}

void cDeviceCore::Register(cResource& resource)
{
    std::lock_guard lock(mRegistryMutex);
    mResources.insert(&resource);
}

void cDeviceCore::ForgetResource(cResource& resource)
{
    {
        std::lock_guard lock(mRegistryMutex);
        mResources.erase(&resource);
    }
    UnbindEverywhere(resource);
    ReleaseNative(resource);
}

void cDeviceCore::UnbindEverywhere(const cResource& r)
{
    auto is = [&r](const cResource* p) { return p == &r; };
    for (cTexture*& t : mTextures)
        if (is(t))
            t = nullptr;
    if (is(mColourTarget))
        SetColourTarget(nullptr, eCubeFace::PositiveX);
    if (is(mDepthTarget))
        mDepthTarget = nullptr;
    for (sStream& s : mStreams)
        if (is(s.mBuffer))
            s = {};
    if (is(mIndices))
        mIndices = nullptr;
    if (is(mLayout))
        mLayout = nullptr;
    if (is(mVertexProgram))
        mVertexProgram = nullptr;
    if (is(mPixelProgram))
        mPixelProgram = nullptr;
}

std::unique_ptr<cQuery> cDeviceCore::CreateQuery(eQueryType type)
{
    if (!IsQuerySupported(type))
        return nullptr;
    auto query = std::make_unique<cQuery>(this, NextSerial(), type);
    Register(*query);
    return query;
}

size_t cDeviceCore::LiveResources() const
{
    std::lock_guard lock(mRegistryMutex);
    return mResources.size();
}

std::unique_ptr<cTexture> cDeviceCore::CreateTexture(const sTextureDesc& desc, std::string* reason)
{
    auto fail = [reason](const char* why) {
        if (reason)
            *reason = why;
        return std::unique_ptr<cTexture>();
    };
    const bool cube = desc.mShape == eTextureShape::Cube;
    eFormatUse use = cube ? eFormatUse::CubeTexture : eFormatUse::Texture;
    if (desc.mUsage & kUsageRenderTarget)
        use = eFormatUse::RenderTarget;
    if (desc.mUsage & kUsageDepthStencil)
        use = eFormatUse::DepthStencil;
    if (!IsFormatSupported(desc.mFormat, use))
        return fail("texture format not supported");
    if (desc.mWidth == 0 || (!cube && desc.mHeight == 0))
        return fail("texture without pixels");
    if (desc.mWidth > mCaps.mMaxTextureWidth || (!cube && desc.mHeight > mCaps.mMaxTextureHeight))
        return fail("texture larger than the device allows");
    if (cube && (desc.mUsage & kUsageDepthStencil))
        return fail("cube depth surfaces are not supported");
    auto texture = std::make_unique<cTexture>(this, NextSerial(), desc);
    Register(*texture);
    return texture;
}

std::unique_ptr<cVertexBuffer> cDeviceCore::CreateVertexBuffer(uint32_t bytes, uint32_t usage, ePool pool)
{
    if (bytes == 0)
        return nullptr;
    auto buffer = std::make_unique<cVertexBuffer>(this, NextSerial(), bytes, usage, pool);
    Register(*buffer);
    return buffer;
}

std::unique_ptr<cIndexBuffer> cDeviceCore::CreateIndexBuffer(uint32_t bytes, uint32_t usage, ePool pool)
{
    if (bytes == 0)
        return nullptr;
    auto buffer = std::make_unique<cIndexBuffer>(this, NextSerial(), bytes, usage, pool);
    Register(*buffer);
    return buffer;
}

std::unique_ptr<cVertexLayout> cDeviceCore::CreateVertexLayout(std::span<const sVertexElement> elements)
{
    for (const sVertexElement& e : elements)
        if (e.mStream >= kMaxStreams)
            return nullptr;
    auto layout = std::make_unique<cVertexLayout>(this, NextSerial(), elements.data(), elements.size());
    Register(*layout);
    return layout;
}

template <typename tProgram>
std::unique_ptr<tProgram> cDeviceCore::MakeProgram(std::string_view source, std::string* log)
{
    auto program = std::make_unique<tProgram>(this, NextSerial(), source);
    if (OnRenderThread() && !CompileNow(*program, log))
    {
        program->DetachOwner();
        ReleaseNative(*program);
        return nullptr;
    }
    Register(*program);
    return program;
}

std::unique_ptr<cVertexProgram> cDeviceCore::CreateVertexProgram(std::string_view source, std::string* log)
{
    return MakeProgram<cVertexProgram>(source, log);
}

std::unique_ptr<cPixelProgram> cDeviceCore::CreatePixelProgram(std::string_view source, std::string* log)
{
    return MakeProgram<cPixelProgram>(source, log);
}

void cDeviceCore::SetColourTarget(cTexture* target, eCubeFace face)
{
    if (target && !(target->Desc().mUsage & kUsageRenderTarget))
        return;
    mColourTarget = target == mBackBuffer.get() ? nullptr : target;
    mColourFace = face;
    mColourLevel = 0;
    const cTexture* bound = BoundColour();
    const uint32_t w = bound ? bound->Width() : 0;
    const uint32_t h = bound ? bound->Height() : 0;
    mViewport = {0, 0, w, h, 0.0f, 1.0f};
    mScissor = {0, 0, int32_t(w), int32_t(h)};
}

void cDeviceCore::SetColourTargetLevel(cTexture* target, uint32_t level)
{
    if (!target || target->Faces() != 1 || level >= target->Levels())
        return;
    SetColourTarget(target, eCubeFace::PositiveX);
    if (mColourTarget != target)
        return;
    mColourLevel = level;
    const uint32_t w = target->Width(level), h = target->Height(level);
    mViewport = {0, 0, w, h, 0.0f, 1.0f};
    mScissor = {0, 0, int32_t(w), int32_t(h)};
}

void cDeviceCore::SetDepthTarget(cTexture* target)
{
    if (target && !(target->Desc().mUsage & kUsageDepthStencil))
        return;
    mDepthTarget = target;
}

void cDeviceCore::SetDefaultStates()
{
    auto rs = [this](eRenderState s, auto v) { mRenderStates[size_t(s)] = uint32_t(v); };
    mRenderStates.fill(0);
    rs(eRenderState::DepthTest, 1);
    rs(eRenderState::DepthWrite, 1);
    rs(eRenderState::DepthFunc, eCompare::LessEqual);
    rs(eRenderState::AlphaFunc, eCompare::Always);
    rs(eRenderState::SrcBlend, eBlend::One);
    rs(eRenderState::DstBlend, eBlend::Zero);
    rs(eRenderState::BlendOp, eBlendOp::Add);
    rs(eRenderState::SrcBlendAlpha, eBlend::One);
    rs(eRenderState::DstBlendAlpha, eBlend::Zero);
    rs(eRenderState::BlendOpAlpha, eBlendOp::Add);
    rs(eRenderState::BlendFactor, 0xFFFFFFFFu);
    rs(eRenderState::Cull, eCull::CounterClockwise);
    rs(eRenderState::Fill, eFill::Solid);
    rs(eRenderState::ScissorTest, 1);
    rs(eRenderState::ColourWrite, kWriteAll);
    rs(eRenderState::StencilFunc, eCompare::Always);
    rs(eRenderState::StencilReadMask, 0xFF);
    rs(eRenderState::StencilWriteMask, 0xFF);
    rs(eRenderState::StencilFail, eStencilOp::Keep);
    rs(eRenderState::StencilDepthFail, eStencilOp::Keep);
    rs(eRenderState::StencilPass, eStencilOp::Keep);
    rs(eRenderState::TextureFactor, 0xFFFFFFFFu);
    rs(eRenderState::Lighting, 1);
    rs(eRenderState::Clipping, 1);

    for (size_t i = 0; i < kMaxSamplers; ++i)
    {
        auto& s = mSamplerStates[i];
        s.fill(0);
        s[size_t(eSamplerState::AddressU)] = uint32_t(eAddress::Wrap);
        s[size_t(eSamplerState::AddressV)] = uint32_t(eAddress::Wrap);
        s[size_t(eSamplerState::AddressW)] = uint32_t(eAddress::Wrap);
        s[size_t(eSamplerState::MagFilter)] = uint32_t(eFilter::Point);
        s[size_t(eSamplerState::MinFilter)] = uint32_t(eFilter::Point);
        s[size_t(eSamplerState::MipFilter)] = uint32_t(eFilter::None);
        s[size_t(eSamplerState::MaxAnisotropy)] = 1;
        ++mSamplerVersion[i];
    }
    for (size_t i = 0; i < kMaxTextureStages; ++i)
    {
        const bool first = i == 0;
        mStageStates[i][size_t(eStageState::ColourOp)] = uint32_t(first ? eStageOp::Modulate : eStageOp::Disable);
        mStageStates[i][size_t(eStageState::AlphaOp)] = uint32_t(first ? eStageOp::SelectTexture : eStageOp::Disable);
        mStageStates[i][size_t(eStageState::Projected)] = 0;
    }
    mTextures.fill(nullptr);
    mStreams.fill({});
    mIndices = nullptr;
    mLayout = nullptr;
    mVertexProgram = nullptr;
    mPixelProgram = nullptr;
    mDepthTarget = mBackDepth.get();
    SetColourTarget(nullptr, eCubeFace::PositiveX);
}

bool cDeviceCore::PrepareReset(const sDeviceSettings& settings, std::string* reason)
{
    size_t lost = 0;
    ForEachResource([&lost](cResource& r) { lost += r.Pool() == ePool::Lost; });
    if (lost)
    {
        if (reason)
            *reason = std::to_string(lost) + " resources of the lost pool still exist";
        return false;
    }
    mSettings = settings;
    return true;
}

void cDeviceCore::SetRenderState(eRenderState state, uint32_t value)
{
    if (size_t(state) < mRenderStates.size())
        mRenderStates[size_t(state)] = value;
}

uint32_t cDeviceCore::RenderState(eRenderState state) const
{
    return size_t(state) < mRenderStates.size() ? mRenderStates[size_t(state)] : 0;
}

void cDeviceCore::SetSamplerState(uint32_t sampler, eSamplerState state, uint32_t value)
{
    if (sampler >= kMaxSamplers || size_t(state) >= size_t(eSamplerState::Count))
        return;
    uint32_t& slot = mSamplerStates[sampler][size_t(state)];
    if (slot != value)
    {
        slot = value;
        ++mSamplerVersion[sampler];
    }
}

uint32_t cDeviceCore::SamplerState(uint32_t sampler, eSamplerState state) const
{
    if (sampler >= kMaxSamplers || size_t(state) >= size_t(eSamplerState::Count))
        return 0;
    return mSamplerStates[sampler][size_t(state)];
}

void cDeviceCore::SetStageState(uint32_t stage, eStageState state, uint32_t value)
{
    if (stage < kMaxTextureStages && size_t(state) < size_t(eStageState::Count))
        mStageStates[stage][size_t(state)] = value;
}

uint32_t cDeviceCore::StageState(uint32_t stage, eStageState state) const
{
    if (stage >= kMaxTextureStages || size_t(state) >= size_t(eStageState::Count))
        return uint32_t(eStageOp::Disable);
    return mStageStates[stage][size_t(state)];
}

void cDeviceCore::SetTexture(uint32_t sampler, cTexture* texture)
{
    if (sampler < kMaxSamplers)
        mTextures[sampler] = texture;
}

cTexture* cDeviceCore::Texture(uint32_t sampler) const
{
    return sampler < kMaxSamplers ? mTextures[sampler] : nullptr;
}

void cDeviceCore::SetTransform(eTransform slot, const sMatrix& matrix)
{
    if (size_t(slot) < mTransforms.size())
        mTransforms[size_t(slot)] = matrix;
}

const sMatrix& cDeviceCore::Transform(eTransform slot) const
{
    return mTransforms[size_t(slot) < mTransforms.size() ? size_t(slot) : 0];
}

void cDeviceCore::SetLight(uint32_t index, const sLight& light)
{
    if (index < kMaxLights)
        mLights[index] = light;
}

void cDeviceCore::EnableLight(uint32_t index, bool on)
{
    if (index < kMaxLights)
        mLightsOn[index] = on;
}

void cDeviceCore::SetStream(uint32_t stream, cVertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    if (stream < kMaxStreams)
        mStreams[stream] = {buffer, offset, stride};
}

IDevice::sStream cDeviceCore::Stream(uint32_t stream) const
{
    return stream < kMaxStreams ? mStreams[stream] : sStream{};
}

void cDeviceCore::SetVertexFloats(uint32_t first, const float* values, uint32_t registers)
{
    mVertexRegisters.WriteFloats(first, values, registers);
}

void cDeviceCore::SetVertexInts(uint32_t first, const int32_t* values, uint32_t registers)
{
    mVertexRegisters.WriteInts(first, values, registers);
}

void cDeviceCore::SetVertexBools(uint32_t first, const int32_t* values, uint32_t count)
{
    mVertexRegisters.WriteBools(first, values, count);
}

void cDeviceCore::SetPixelFloats(uint32_t first, const float* values, uint32_t registers)
{
    mPixelRegisters.WriteFloats(first, values, registers);
}

void cDeviceCore::SetPixelInts(uint32_t first, const int32_t* values, uint32_t registers)
{
    mPixelRegisters.WriteInts(first, values, registers);
}

void cDeviceCore::SetPixelBools(uint32_t first, const int32_t* values, uint32_t count)
{
    mPixelRegisters.WriteBools(first, values, count);
}

void cDeviceCore::VertexFloats(uint32_t first, float* values, uint32_t registers) const
{
    mVertexRegisters.ReadFloats(first, values, registers);
}

void cDeviceCore::PixelFloats(uint32_t first, float* values, uint32_t registers) const
{
    mPixelRegisters.ReadFloats(first, values, registers);
}

} // namespace Gfx
