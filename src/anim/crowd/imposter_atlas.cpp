// The imposter atlas: its render targets, the tile camera, the refresh of the exemplars' tiles and the mip
// chain (the manager's drawing half).
#include "anim/crowd/character_imposter_manager.h"

#include "anim/crowd/crowd_batcher.h"
#include "render/bucket/render_item.h"
#include "render/draw/screen_quad_renderer.h"
#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_instance.h"
#include "render/skinning/character_render_env.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"
#include "render/texture/render_target.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"

#include <algorithm>
#include <cmath>

namespace SkinnedModel
{

namespace
{
/// Per level below the last reduced one: the blob of a tile of 8, 4, 2 and 1 texels.
constexpr std::array<std::array<int32_t, 4>, 4> kBlobs = {{{3, 3, 2, 4}, {1, 1, 1, 3}, {0, 0, 1, 1}, {0, 0, 1, 1}}};
constexpr std::array<std::array<float, 4>, 8> kBlobColours = {{{1, 0, 0, 1},
                                                               {0, 1, 0, 1},
                                                               {0, 0, 1, 1},
                                                               {1, 1, 0, 1},
                                                               {1, 0.5f, 0, 1},
                                                               {0, 0, 0.5f, 1},
                                                               {1, 1, 1, 1},
                                                               {0.5f, 0.5f, 0.5f, 1}}};
/// Levels whose tiles are larger than this are reduced from the level above; smaller ones hold blobs.
constexpr float kBlobTile = 8.0f;
constexpr float kClearNudge = 0.0001f;

uint32_t PackColour(const float c[4])
{
    const auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

uint32_t GfxClearFlags(uint32_t flags)
{
    return (flags & kClearTarget ? Gfx::kClearColour : 0u) | (flags & kClearZBuffer ? Gfx::kClearDepth : 0u);
}

} // namespace

bool cCharacterImposterManager::CreateRenderTargets()
{
    Pigmo2::sRenderTargetDesc colour;
    colour.mWidth = uint32_t(mAtlasWidth);
    colour.mHeight = uint32_t(mAtlasHeight);
    colour.mFormat = Gfx::eFormat::A8R8G8B8;
    colour.mLevels = 0;
    mAtlas = std::make_unique<Pigmo2::cRenderTargetTexture>(colour);
    Pigmo2::sDepthBufferDesc depth;
    depth.mWidth = colour.mWidth;
    depth.mHeight = colour.mHeight;
    depth.mFormat = Gfx::eFormat::D24S8;
    mDepthTarget = std::make_unique<Pigmo2::cDepthBufferTexture>(depth);
    if (!mAtlas->Surface() || !mDepthTarget->Surface())
    {
        DebugPrintf("crowd: no render target for the imposter atlas\n");
        return false;
    }
    mAtlasSetup.mColour = mAtlas.get();
    mAtlasSetup.mDepth = mDepthTarget.get();
    return true;
}

void cCharacterImposterManager::ReleaseRenderTargets()
{
    if (mAtlasRegister)
    {
        mAtlasRegister->SetArray({});
        mAtlasRegister->SetTexture(nullptr);
    }
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        for (const char* name : {"DownSample1x1LOD_texture", "SpriteShader_texture"})
            if (Pigmo2::cShaderRegisterDataSampler* source = globals->FindSampler(name, true);
                source && source->Texture() == mAtlas.get())
            {
                source->SetArray({});
                source->SetTexture(nullptr);
            }
    mImposterView.mSetup = nullptr;
    mAtlasSetup = sRenderTargetSetup();
    mAtlas.reset();
    mDepthTarget.reset();
    mMipCount = 0;
}

void cCharacterImposterManager::CreateMipChain()
{
    mMipCount = 0;
    for (int32_t w = mAtlasWidth, h = mAtlasHeight; w > 0 && h > 0 && mMipCount < kMaxMips; w >>= 1, h >>= 1)
        ++mMipCount;
    CountReducedLevels();
}

void cCharacterImposterManager::CountReducedLevels()
{
    mMipsToGenerate = 0;
    float scale = 1.0f;
    for (int32_t i = 1; i < mMipCount; ++i)
    {
        scale *= 0.5f;
        if (float(mTileHeight) * scale > kBlobTile)
            mMipsToGenerate = i;
    }
}

void cCharacterImposterManager::SetupCamera(float fieldOfView, const Vector4& sphere)
{
    cCameraView& camera = mImposterView.mCamera;
    // The arc tangent: the tile is framed a little wider than the sphere.
    camera.mPosition = Vector3(sphere.x + 0.3f, sphere.y + 0.2f, sphere.z + sphere.w / std::atan(fieldOfView / 2.0f));
    camera.mOrientation.SetLookAt(Vector3(0, 0, -1), Vector3(0, 1, 0));
    camera.mOrientation.mRow[0] = camera.mOrientation.mRow[0] * -1.0f;
    const float aspect = mImposterView.mSetup ? mImposterView.mSetup->GetAspect() : 16.0f / 9.0f;
    camera.mHeight = 2.0f * std::tan(fieldOfView / 2.0f);
    camera.mWidth = camera.mHeight * aspect;
    camera.mNear = 0.1f;
    camera.mFar = 100.0f;
    camera.mDirty = true;
    mImposterView.Update();
}

std::array<int32_t, 4> cCharacterImposterManager::BlobAt(int32_t level) const
{
    // Levels past the table's rows (tiles below one texel) take its last row.
    const int32_t row = std::clamp(level - mMipsToGenerate, 1, int32_t(kBlobs.size())) - 1;
    return kBlobs[size_t(row)];
}

std::array<float, 4> cCharacterImposterManager::BlobColour(int32_t slot)
{
    const std::array<float, 4>& c = kBlobColours[size_t(std::abs(slot) % 8)];
    return {c[0] * 0.25f, c[1] * 0.25f, c[2] * 0.25f, c[3]};
}

int32_t cCharacterImposterManager::MergeRects(std::span<sTexelRect> out, std::span<const sTexelRect> in)
{
    if (in.empty() || out.empty())
        return 0;
    size_t n = 0;
    out[n++] = in[0];
    sTexelRect anchor = in[0];
    for (size_t i = 1; i < in.size(); ++i)
    {
        const sTexelRect& r = in[i];
        sTexelRect& last = out[n - 1];
        if (r.mY == anchor.mY && r.mY + r.mHeight == anchor.mY + anchor.mHeight && r.mX == last.mX + last.mWidth)
            last.mWidth += r.mWidth;
        else if (n < out.size())
        {
            out[n++] = r;
            anchor = r;
        }
    }
    return int32_t(n);
}

Gfx::sRect cCharacterImposterManager::ClearPixels(const sTexelRect& r)
{
    // Nudged so that a side a hair below a whole texel still starts on it.
    return {int32_t(r.mX + kClearNudge), int32_t(r.mY + kClearNudge), int32_t(r.mX + r.mWidth + kClearNudge),
            int32_t(r.mY + r.mHeight + kClearNudge)};
}

void cCharacterImposterManager::ClearRect(const sTexelRect& r, const float colour[4], uint32_t flags) const
{
    Gfx::IDevice* device = CurrentGfxDevice();
    const Gfx::sRect p = ClearPixels(r);
    if (!device || p.mRight <= p.mLeft || p.mBottom <= p.mTop)
        return;
    const Gfx::sViewport saved = device->Viewport();
    // The device clears the viewport.
    device->SetViewport(
        {uint32_t(p.mLeft), uint32_t(p.mTop), uint32_t(p.mRight - p.mLeft), uint32_t(p.mBottom - p.mTop), 0.0f, 1.0f});
    device->Clear(GfxClearFlags(flags), PackColour(colour), mClearParams.mDepth, mClearParams.mStencil);
    device->SetViewport(saved);
}

int32_t cCharacterImposterManager::CollectRefreshList(std::span<cAnimatedCharacter*> list) const
{
    int32_t n = 0;
    const cCrowdBatcher& batcher = cCrowdBatcher::Get();
    if (gCrowdFrame.mBatchMode)
    {
        // What the batcher built for the frame being drawn.
        for (int32_t i = 0; i < batcher.DrawnExemplarCount() && n < int32_t(list.size()); ++i)
            if (cAnimatedCharacter* c = GetExemplar(batcher.DrawnExemplarSlot(i)))
                list[size_t(n++)] = c;
        return n;
    }
    int32_t start = mRingStart - mRefreshCount;
    if (start < 0)
        start += mSlotCount;
    for (int32_t i = 0; i < mRefreshCount && n < int32_t(list.size()); ++i)
        if (cAnimatedCharacter* c = mCharacters[size_t(((start + i) % mSlotCount + mSlotCount) % mSlotCount)])
            list[size_t(n++)] = c;
    return n;
}

void cCharacterImposterManager::ClearRefreshedTiles(std::span<cAnimatedCharacter* const> list)
{
    const sTexelRect whole{0, 0, float(mAtlasWidth), float(mAtlasHeight)};
    mRefreshedCount = 0;
    if (mClearWholeAtlas || int32_t(list.size()) >= mSlotCount)
    {
        mRefreshed[mRefreshedCount++] = whole;
        ClearRect(whole, mClearParams.mColour, mClearParams.mFlags);
        return;
    }
    std::array<sTexelRect, kMaxTiles> tiles;
    size_t count = 0;
    for (const cAnimatedCharacter* c : list)
        for (int32_t a = 0; a < mFacingAngleCount && count < tiles.size(); ++a)
            tiles[count++] = TileRect(a + mFacingAngleCount * c->mImposterSlot);
    mRefreshedCount = MergeRects(mRefreshed, std::span(tiles.data(), count));
    for (int32_t i = 0; i < mRefreshedCount; ++i)
        ClearRect(mRefreshed[size_t(i)], mClearParams.mColour, mClearParams.mFlags);
}

void cCharacterImposterManager::DrawTiles(std::span<cAnimatedCharacter* const> list)
{
    if (list.empty() || !mTileItem)
        return;
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    cCrowdBatcher& batcher = cCrowdBatcher::Get();
    // Drawn straight rather than through the crowd's bucket, whose states leave the alpha channel alone: the
    // tiles need it, since the quads drop what the exemplar does not cover.
    cRenderStateStack* stack = PushBlendedStates(true);
    for (int32_t i = 0; i < mFacingAngleCount; ++i)
    {
        Matrix33 turn;
        turn.SetAxisAngle(Vector3(0, 1, 0), mFacingAngles[size_t(i)]);
        Matrix44 rotation;
        rotation.FromRotation(turn);
        Matrix44 viewed;
        MatrixMultiply(viewed, rotation, mImposterView.mCamera.mViewProjection);
        for (cAnimatedCharacter* c : list)
        {
            cAnimatedCharacterRenderEnv* env = c->Env();
            if (!env)
                continue;
            Matrix44 clip;
            MatrixMultiply(clip, viewed, TileProjection(i + mFacingAngleCount * c->mImposterSlot));
            PlaceAtOrigin(*env, clip);
            if (globals)
                globals->Update();
            // The batcher draws only this exemplar's part of the stream.
            batcher.SetSingleSlot(c->mImposterSlot);
            DrawRenderItem(*mTileItem);
        }
        // Every environment is applied again for the next angle.
        Pigmo2::SetCurrentRenderEnv(nullptr);
    }
    batcher.SetSingleSlot(-1);
    if (stack)
        stack->Pop();
}

void cCharacterImposterManager::RefreshAtlas()
{
    if (!mEnabled || !mReady || mSlotCount <= 0 || !mAtlas || !mAtlas->Surface())
        return;
    std::array<cAnimatedCharacter*, kMaxTiles> list{};
    const int32_t n = CollectRefreshList(list);
    PushView(&mImposterView);
    ClearRefreshedTiles(std::span(list.data(), size_t(n)));
    DrawTiles(std::span(list.data(), size_t(n)));
    PopView();
    if (cRenderDevice* device = cRenderDevice::Current())
        device->ReleaseDepthTarget();
    mClearWholeAtlas = false;
    if (mUvTableDirty)
    {
        RebuildMips();
        mUvTableDirty = false;
    }
    GenerateMips();
}

void cCharacterImposterManager::RebuildMips()
{
    CountReducedLevels();
    Gfx::IDevice* device = CurrentGfxDevice();
    Gfx::cTexture* surface = mAtlas ? mAtlas->Surface() : nullptr;
    if (!device || !surface)
        return;
    float scale = 1.0f;
    for (int32_t i = 1; i < mMipCount; ++i)
    {
        scale *= 0.5f;
        if (i <= mMipsToGenerate)
            continue;
        device->SetDepthTarget(nullptr);
        device->SetColourTargetLevel(surface, uint32_t(i));
        ClearRect({0, 0, float(mAtlasWidth >> i), float(mAtlasHeight >> i)}, mClearParams.mColour, kClearTarget);
        const std::array<int32_t, 4> blob = BlobAt(i);
        for (int32_t a = 0; a < mFacingAngleCount; ++a)
            for (int32_t s = 0; s < mSlotCount; ++s)
            {
                const sTexelRect t = TileRect(a + s * mFacingAngleCount);
                const std::array<float, 4> colour = BlobColour(s);
                ClearRect(
                    {t.mX * scale + float(blob[0]), t.mY * scale + float(blob[1]), float(blob[2]), float(blob[3])},
                    colour.data(), kClearTarget);
            }
    }
    if (cRenderDevice* render = cRenderDevice::Current())
        render->ReleaseDepthTarget();
}

void cCharacterImposterManager::GenerateMips()
{
    Gfx::IDevice* device = CurrentGfxDevice();
    Gfx::cTexture* surface = mAtlas ? mAtlas->Surface() : nullptr;
    cScreenQuadRenderer* quads = cScreenQuadRenderer::Get();
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    Pigmo2::cShaderRegisterDataSampler* source = globals ? globals->FindSampler("DownSample1x1LOD_texture") : nullptr;
    Pigmo2::cShaderRegisterDataFloat* offsets =
        globals ? globals->FindConstant("DownSample1x1LOD_SampleOffsets") : nullptr;
    if (!device || !surface || !quads || !source || !offsets || mMipsToGenerate < 1)
        return;
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (stack)
    {
        stack->PushMark();
        stack->SetDepthState(false, false, Gfx::eCompare::Always);
        stack->SetColourWrite(true, true);
        stack->SetBlendState(false, Gfx::eBlend::One, Gfx::eBlend::Zero, Gfx::eBlendOp::Add);
        stack->SetAlphaTest(false, Gfx::eCompare::Always, 0);
        stack->SetCullMode(Gfx::eCull::None);
        stack->Flush();
    }
    // Each texel of a level is the bilinear sample at the middle of its four texels in the level above.
    const sSamplerPair states[] = {{Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp)},
                                   {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Clamp)},
                                   {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear)},
                                   {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Linear)},
                                   {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::Point)}};
    source->SetArray(states);
    source->SetTexture(mAtlas.get());
    device->SetDepthTarget(nullptr);
    // Only the tiles refreshed this frame change: each level is drawn within their rectangles.
    for (int32_t i = 1; i <= mMipsToGenerate && i < mMipCount; ++i)
    {
        offsets->SetVector4({0.0f, 0.0f, 0.0f, float(i - 1)});
        device->SetColourTargetLevel(surface, uint32_t(i));
        if (!mDownSampleShader->Apply())
            break;
        device->SetVertexLayout(quads->Layout());
        for (int32_t r = 0; r < mRefreshedCount; ++r)
        {
            const sTexelRect& t = mRefreshed[size_t(r)];
            device->SetScissor({int32_t(t.mX) >> i, int32_t(t.mY) >> i, (int32_t(t.mX + t.mWidth) + (1 << i) - 1) >> i,
                                (int32_t(t.mY + t.mHeight) + (1 << i) - 1) >> i});
            quads->DrawFullScreen(false);
        }
    }
    ForgetAppliedInstance();
    if (stack)
        stack->Pop();
    if (cRenderDevice* render = cRenderDevice::Current())
        render->ReleaseDepthTarget();
}

void cCharacterImposterManager::DebugDraw()
{
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    Pigmo2::cShaderRegisterDataSampler* source = globals ? globals->FindSampler("SpriteShader_texture") : nullptr;
    cScreenQuadRenderer* quads = cScreenQuadRenderer::Get();
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!mEnabled || !mDebug || !mReady || !source || !quads || !device)
        return;
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (stack)
    {
        stack->PushMark();
        stack->SetDepthState(false, false, Gfx::eCompare::Always);
        stack->SetCullMode(Gfx::eCull::None);
        stack->SetColourWrite(true, true);
        stack->Flush();
    }
    const sSamplerPair states[] = {{Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Point)},
                                   {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Point)},
                                   {Gfx::eSamplerState::MaxMipLevel, uint32_t(std::abs(int32_t(mMipLodBias)))}};
    source->SetArray(states);
    source->SetTexture(mAtlas.get());
    if (mSpriteShader->Apply())
    {
        device->SetVertexLayout(quads->Layout());
        quads->DrawQuad(-1.0f, -0.5f, -0.15625f, 1.0f, false);
    }
    ForgetAppliedInstance();
    if (stack)
        stack->Pop();
}

} // namespace SkinnedModel
