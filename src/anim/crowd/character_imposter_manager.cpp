#include "anim/crowd/character_imposter_manager.h"

#include "anim/crowd/crowd_batcher.h"
#include "anim/crowd/crowd_frame.h"
#include "render/geometry/draw_primitive.h"
#include "render/geometry/vertex_data.h"
#include "render/geometry/vertex_declaration.h"
#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_instance.h"
#include "render/shader/shader_library.h"
#include "render/shader/shader_register_binding.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"
#include "render/texture/render_target.h"

#include "core/debug_output.h"
#include "core/maths/half_float.h"
#include "platform/gfx/device.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace SkinnedModel
{

namespace
{
constexpr float kUvInset = 0.005f;
constexpr int32_t kMaxAtlasSide = 16384;
/// The quads' corners when the vertex program turns them: standing on the point, kHalfWidth either side.
constexpr float kCorners[4][2] = {{-cCharacterImposterManager::kHalfWidth, cCharacterImposterManager::kQuadHeight},
                                  {cCharacterImposterManager::kHalfWidth, cCharacterImposterManager::kQuadHeight},
                                  {cCharacterImposterManager::kHalfWidth, 0.0f},
                                  {-cCharacterImposterManager::kHalfWidth, 0.0f}};

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vector3 Apply(const Matrix43& m, float x, float y, float z)
{
    return m.mRow[0] * x + m.mRow[1] * y + m.mRow[2] * z + m.mTranslation;
}
} // namespace

cCharacterImposterManager& cCharacterImposterManager::Get()
{
    static cCharacterImposterManager manager;
    return manager;
}

bool cCharacterImposterManager::Init(const sImposterSetup& setup)
{
    Shutdown();
    const bool sizes = setup.mAtlasWidth > 0 && setup.mAtlasHeight > 0 && setup.mAtlasWidth <= kMaxAtlasSide &&
                       setup.mAtlasHeight <= kMaxAtlasSide && setup.mTileWidth > 0 && setup.mTileHeight > 0 &&
                       setup.mTileWidth <= setup.mAtlasWidth && setup.mTileHeight <= setup.mAtlasHeight;
    const int32_t tiles = sizes ? (setup.mAtlasWidth / setup.mTileWidth) * (setup.mAtlasHeight / setup.mTileHeight) : 0;
    if (!sizes || setup.mFacingAngleCount < 1 || setup.mFacingAngleCount > kMaxAngles || setup.mSlotCount <= 0 ||
        setup.mSlotCount * setup.mFacingAngleCount > std::min(kMaxTiles, tiles) || setup.mQuadCapacity <= 0 ||
        setup.mQuadCapacity > kMaxQuads)
    {
        DebugPrintf("crowd: an imposter atlas of %dx%d with %d slots of %d angles in %dx%d tiles does not fit\n",
                    int(setup.mAtlasWidth), int(setup.mAtlasHeight), int(setup.mSlotCount),
                    int(setup.mFacingAngleCount), int(setup.mTileWidth), int(setup.mTileHeight));
        return false;
    }
    mAtlasWidth = setup.mAtlasWidth;
    mAtlasHeight = setup.mAtlasHeight;
    mTileWidth = setup.mTileWidth;
    mTileHeight = setup.mTileHeight;
    mTileItem = setup.mTileItem;
    mSlotCount = setup.mSlotCount;
    mCharacters.assign(size_t(mSlotCount), nullptr);
    mRingStart = 0;
    mFacingAngleCount = 0;
    SetFacingAngles(setup.mRefreshCount, setup.mFacingAngleCount, setup.mFacingAngles.data());
    mCapacity = setup.mQuadCapacity;
    for (sQuadSet& set : mSets)
    {
        set.mVertices.clear();
        set.mQuadCount = 0;
    }
    mCurrentBuffer = 0;
    mUploadedQuads = 0;
    mClearParams.mFlags = kClearTarget | kClearZBuffer;
    mClearWholeAtlas = true;
    if (cShaderLibrary* library = ShaderLibrary())
    {
        mQuadShader = library->FindShader("crowd_imposter_quad");
        mSpriteShader = library->FindShader("SpriteShader");
        mDownSampleShader = library->FindShader("DownSample1x1LOD");
    }
    if (cVertexDeclarationCache* declarations = cVertexDeclarationCache::Get())
    {
        constexpr uint32_t kFloat2 = 1, kFloat3 = 2, kFloat4 = 3, kPosition = 0, kTexCoord = 5;
        const sVertexElementDesc elements[] = {
            {0, 0, kFloat3, kPosition, 0}, {0, 12, kFloat2, kTexCoord, 0}, {0, 20, kFloat4, kTexCoord, 1}};
        const uint32_t strides[cVertexDeclaration::kStreams] = {sizeof(sImposterVertex)};
        mQuadDeclaration = declarations->FindOrCreate(elements, strides);
    }
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        mAtlasRegister = globals->FindSampler("crowd_imposter_texture_texture");
    mQuadEnv = std::make_unique<Pigmo2::cLocalRenderEnv>();
    mQuadEnv->SetName("crowd_imposters");
    // The tile camera's aspect follows the atlas's, with or without a device to draw it.
    mAtlasSetup = sRenderTargetSetup(uint32_t(mAtlasWidth), uint32_t(mAtlasHeight));
    mImposterView.mSetup = &mAtlasSetup;
    if (CurrentGfxDevice() && !CreateRenderTargets())
    {
        Shutdown();
        return false;
    }
    CreateMipChain();
    mReady = true;
    return true;
}

void cCharacterImposterManager::Shutdown()
{
    mReady = false;
    ReleaseRenderTargets();
    mQuadBuffer.reset();
    for (sQuadSet& set : mSets)
        set = {};
    mCapacity = 0;
    mUploadedQuads = 0;
    mCharacters = {};
    mSlotCount = 0;
    mRingStart = 0;
    mMipCount = mMipsToGenerate = 0;
    mTileItem = nullptr;
    mQuadShader = mSpriteShader = mDownSampleShader = nullptr;
    mQuadEnv.reset();
}

void cCharacterImposterManager::SetTileSize(int32_t width, int32_t height)
{
    mTileWidth = width;
    mTileHeight = height;
    CountReducedLevels();
}

void cCharacterImposterManager::SetClearColour(float r, float g, float b)
{
    mClearParams.mColour[0] = r;
    mClearParams.mColour[1] = g;
    mClearParams.mColour[2] = b;
    mClearParams.mColour[3] = 0.0f;
}

void cCharacterImposterManager::SetFacingAngles(int32_t refreshCount, int32_t count, const float* angles)
{
    mRefreshCount = std::max(refreshCount, 0);
    count = std::clamp(count, 1, kMaxAngles);
    if (angles)
        std::copy(angles, angles + count, mFacingAngles.begin());
    if (count == mFacingAngleCount)
        return;
    mFacingAngleCount = count;
    mUvTableDirty = true;
    BuildUvTable();
}

void cCharacterImposterManager::RegisterExemplar(cAnimatedCharacter* character)
{
    if (mEnabled && character && character->mImposterSlot >= 0 && character->mImposterSlot < mSlotCount)
        mCharacters[size_t(character->mImposterSlot)] = character;
}

void cCharacterImposterManager::UnregisterExemplar(cAnimatedCharacter* character)
{
    if (character && character->mImposterSlot >= 0 && character->mImposterSlot < mSlotCount &&
        mCharacters[size_t(character->mImposterSlot)] == character)
        mCharacters[size_t(character->mImposterSlot)] = nullptr;
}

cAnimatedCharacter* cCharacterImposterManager::GetExemplar(int32_t slot) const
{
    return mEnabled && slot >= 0 && slot < mSlotCount ? mCharacters[size_t(slot)] : nullptr;
}

bool cCharacterImposterManager::IsExemplar(const cAnimatedCharacter* character) const
{
    return character && GetExemplar(character->mImposterSlot) == character;
}

sTexelRect cCharacterImposterManager::TileRect(int32_t tile) const
{
    const int32_t columns = std::max(Columns(), 1);
    return {float(mTileWidth * (tile % columns)), float(mTileHeight * (tile / columns)), float(mTileWidth),
            float(mTileHeight)};
}

std::array<float, 8> cCharacterImposterManager::TileUv(int32_t slot, int32_t angle) const
{
    const sTexelRect r = TileRect(angle + slot * mFacingAngleCount);
    const float w = float(mAtlasWidth), h = float(mAtlasHeight);
    const float u0 = r.mX / w + kUvInset, v0 = r.mY / h + kUvInset;
    // The feet stand on the tile's bottom edge: no inset there.
    const float u1 = (r.mX + r.mWidth) / w - kUvInset, v1 = (r.mY + r.mHeight) / h;
    return {u0, v0, u1, v0, u1, v1, u0, v1};
}

void cCharacterImposterManager::BuildUvTable()
{
    size_t entry = 0;
    for (int32_t s = 0; s < mSlotCount; ++s)
        for (int32_t a = 0; a < mFacingAngleCount && entry < mUvTable.size(); ++a, ++entry)
        {
            const std::array<float, 8> uv = TileUv(s, a);
            FloatsToHalves(uv, mUvTable[entry]);
        }
}

const std::array<uint16_t, 8>& cCharacterImposterManager::UvEntry(int32_t slot, int32_t angle) const
{
    const int32_t entry = std::clamp(slot * mFacingAngleCount + angle, 0, kMaxTiles - 1);
    return mUvTable[size_t(entry)];
}

Matrix44 cCharacterImposterManager::TileProjection(int32_t tile) const
{
    const int32_t columns = std::max(Columns(), 1), rows = std::max(Rows(), 1);
    const float sx = float(mTileWidth) / float(mAtlasWidth), sy = float(mTileHeight) / float(mAtlasHeight);
    const float ox = (float(tile % columns) / float(columns) + sx / 2.0f) * 2.0f - 1.0f;
    // Clip space has y up and the atlas's row 0 at its top.
    const float oy = -((float(tile / columns) / float(rows) + sy / 2.0f) * 2.0f - 1.0f);
    Matrix44 m;
    m.Set(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, ox, oy, 0, 1);
    return m;
}

int32_t cCharacterImposterManager::ChooseFacingAngle(Matrix43& frame) const
{
    if (!mFacingCamera)
        return 0;
    const Vector3& p = frame.mTranslation;
    Vector3 d(mFacingCamera->mPosition.x - p.x, 0.0f, mFacingCamera->mPosition.z - p.z);
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    if (length > 0.0f)
        d = d * (1.0f / length);
    const float heading = std::atan2(frame.mRow[2].x, frame.mRow[2].z);
    const Vector3 up = frame.mRow[1];
    frame.mRow[2] = d;
    frame.mRow[0] = Cross(up, d);
    frame.mRow[1] = Cross(d, frame.mRow[0]);
    // The camera's direction in the person's own heading.
    Matrix33 turn;
    turn.SetAxisAngle(Vector3(0, 1, 0), -heading);
    const Vector3 local = turn.mRow[0] * d.x + turn.mRow[1] * d.y + turn.mRow[2] * d.z;
    int32_t best = 0;
    float bestScore = -1.0f;
    for (int32_t i = 0; i < mFacingAngleCount; ++i)
    {
        const float score =
            -std::sin(mFacingAngles[size_t(i)]) * local.x + std::cos(mFacingAngles[size_t(i)]) * local.z;
        if (score > bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

void cCharacterImposterManager::AddQuad(const Matrix43& frame, int32_t slot, float alpha, float w)
{
    if (!mEnabled || !mReady)
        return;
    sQuadSet& set = mSets[size_t(mCurrentBuffer)];
    if (set.mQuadCount + 1 >= mCapacity)
        return;
    slot = std::clamp(slot, 0, std::max(mSlotCount - 1, 0));
    int32_t facing = 0;
    Matrix43 turned = frame;
    if (!mGpuFaceMe)
    {
        facing = ChooseFacingAngle(turned);
        turned.mRow[0] = turned.mRow[0] * 0.75f;
        turned.mRow[1] = turned.mRow[1] * 0.75f;
    }
    float uv[8];
    HalvesToFloats(UvEntry(slot, facing), uv);
    // The sets grow with the quads the stands really show, by halves of what they hold, up to the capacity.
    const size_t needed = size_t(set.mQuadCount + 1) * 4;
    if (set.mVertices.size() < needed)
        set.mVertices.resize(std::min(size_t(mCapacity) * 4, std::max(needed, set.mVertices.size() * 3 / 2 + 256)));
    sImposterVertex* v = set.mVertices.data() + size_t(set.mQuadCount) * 4;
    for (int32_t k = 0; k < 4; ++k, ++v)
    {
        // Turned here, the corners are placed in the quad's own frame and the program moves nothing.
        const Vector3 p =
            mGpuFaceMe ? Vector3(frame.mTranslation) : Apply(turned, kCorners[k][0], kCorners[k][1], 0.0f);
        v->mPosition[0] = p.x;
        v->mPosition[1] = p.y;
        v->mPosition[2] = p.z;
        v->mUv[0] = uv[k * 2];
        v->mUv[1] = uv[k * 2 + 1];
        v->mCorner[0] = mGpuFaceMe ? kCorners[k][0] : 0.0f;
        v->mCorner[1] = mGpuFaceMe ? kCorners[k][1] : 0.0f;
        v->mW = w;
        v->mAlpha = alpha;
    }
    ++set.mQuadCount;
}

void cCharacterImposterManager::AddImposter(const Matrix43& frame, int32_t slot, float alpha, bool)
{
    AddQuad(frame, slot, alpha, 1.0f);
}

void cCharacterImposterManager::UpdateExemplars(float dt)
{
    if (!mEnabled || mSlotCount <= 0)
        return;
    for (int32_t i = 0; i < mRefreshCount && i < mSlotCount; ++i)
        if (cAnimatedCharacter* c = mCharacters[size_t((mRingStart + i) % mSlotCount)])
            c->UpdateAsExemplar(dt, mExemplarLod);
}

void cCharacterImposterManager::Rotate()
{

    if (!mEnabled || mSlotCount <= 0 || !mReady)
        return;
    mUploadedQuads = 0;
    if (Gfx::IDevice* device = CurrentGfxDevice())
        UploadQuads(*device, mSets[size_t(mCurrentBuffer)]);
    mCurrentBuffer = (mCurrentBuffer + 1) % 3;
    mSets[size_t(mCurrentBuffer)].mQuadCount = 0;
    mRingStart = (mRingStart + mRefreshCount) % mSlotCount;
}

void cCharacterImposterManager::UploadQuads(Gfx::IDevice& device, const sQuadSet& set)
{
    if (set.mQuadCount <= 0)
        return;
    const uint32_t bytes = uint32_t(mCapacity) * 4 * sizeof(sImposterVertex);
    if (!mQuadBuffer)
        mQuadBuffer = device.CreateVertexBuffer(bytes, Gfx::kUsageDynamic | Gfx::kUsageWriteOnly, Gfx::ePool::Lost);
    const uint32_t used = uint32_t(set.mQuadCount) * 4 * sizeof(sImposterVertex);
    if (mQuadBuffer)
        if (uint8_t* out = mQuadBuffer->Lock(0, used, Gfx::kLockDiscard))
        {
            std::memcpy(out, set.mVertices.data(), used);
            mQuadBuffer->Unlock();
            mUploadedQuads = set.mQuadCount;
        }
}

void cCharacterImposterManager::Release()
{
    mQuadBuffer.reset();
    mUploadedQuads = 0;
}

void cCharacterImposterManager::Restore(Gfx::IDevice& device)
{
    if (!mReady)
        return;
    // The set the last rotation uploaded is the one before the set being written.
    UploadQuads(device, mSets[size_t((mCurrentBuffer + 2) % 3)]);
    mClearWholeAtlas = true;
}

cRenderStateStack* cCharacterImposterManager::PushBlendedStates(bool writeAlpha)
{
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (!stack)
        return nullptr;
    stack->PushMark();
    stack->SetCullMode(Gfx::eCull::None);
    stack->SetDepthState(true, true, Gfx::eCompare::LessEqual);
    stack->SetColourWrite(true, writeAlpha);
    stack->SetBlendState(true, Gfx::eBlend::SrcAlpha, Gfx::eBlend::InvSrcAlpha, Gfx::eBlendOp::Add);
    stack->SetAlphaTest(true, Gfx::eCompare::GreaterEqual, 1);
    stack->Flush();
    return stack;
}

void cCharacterImposterManager::PlaceAtOrigin(Pigmo2::cRenderEnv& env, const Matrix44& clip)
{
    Matrix43 identity;
    identity.SetIdentity();
    env.Drawn(Pigmo2::cLocalRenderEnv::kTransViewProj).SetMatrix(clip);
    env.Drawn(Pigmo2::cLocalRenderEnv::kTrans).SetTransform(identity);
    env.Drawn(Pigmo2::cLocalRenderEnv::kNormalTrans).SetRotation(Matrix33::Identity);
    Pigmo2::SetCurrentRenderEnv(&env);
    env.Apply(1);
}

void cCharacterImposterManager::DrawImposters()
{
    Pigmo2::cDrawPrimitive* draw = Pigmo2::cDrawPrimitive::Get();
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!mEnabled || !mReady || mUploadedQuads == 0 || !mQuadBuffer || !mQuadShader || !mAtlas || !draw || !device)
        return;
    if (mAtlasRegister)
    {
        const uint32_t bias = std::bit_cast<uint32_t>(mMipLodBias);
        const sSamplerPair states[] = {{Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Mirror)},
                                       {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Mirror)},
                                       {Gfx::eSamplerState::AddressW, uint32_t(Gfx::eAddress::Mirror)},
                                       {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear)},
                                       {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Linear)},
                                       {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::Linear)},
                                       {Gfx::eSamplerState::MipLodBias, bias}};
        mAtlasRegister->SetArray(states);
        mAtlasRegister->SetTexture(mAtlas.get());
        // The material's own binding of the register, when it keeps one.
        if (cShaderRegisterBinding* binding = mQuadShader->FindBinding("crowd_imposter_texture_texture"))
            if (Pigmo2::cShaderRegisterDataSampler* own = binding->Value() ? binding->Value()->AsSampler() : nullptr;
                own && own != mAtlasRegister)
            {
                own->SetArray(states);
                own->SetTexture(mAtlas.get());
            }
    }
    cRenderStateStack* stack = PushBlendedStates(false);
    if (mQuadEnv)
        if (const Pigmo2::cView* view = GetCurrentView())
        {
            PlaceAtOrigin(*mQuadEnv, view->mCamera.mViewProjection);
        }
    if (cVertexDeclarationCache* cache = cVertexDeclarationCache::Get())
        cache->SetCurrent(mQuadDeclaration);
    if (mQuadShader->Apply())
        draw->DrawIndexedStatic(ePrimitiveType::TriangleList, mQuadBuffer.get(), uint32_t(mUploadedQuads) * 4,
                                sizeof(sImposterVertex), 0, Pigmo2::gQuadIndexBuffer.Buffer(),
                                uint32_t(mUploadedQuads) * 6, 0);
    // The next material and environment are applied again.
    ForgetAppliedInstance();
    Pigmo2::SetCurrentRenderEnv(nullptr);
    if (stack)
        stack->Pop();
}

} // namespace SkinnedModel
