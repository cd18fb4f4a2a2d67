#include "render/shadow/shadow_maps.h"

#include "render/bucket/bucket_manager.h"
#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/pixel_switches.h"
#include "render/shader/shader.h"
#include "render/shader/shader_register_data.h"
#include "render/state/sampler_state_cache.h"
#include "render/texture/render_target.h"
#include "render/texture/texture.h"

#include "core/debug_output.h"
#include "core/maths/box3.h"
#include "tweak/enum_tweak_variable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace DualResShadowMap
{
namespace
{
cShadowMapManager* gManager = nullptr;

struct sShadowSettings
{
    BoolTweakVariable mEnableTight{true, "Display/DualResShadowMap/EnableTightMap"};
    BoolTweakVariable mEnableWide{true, "Display/DualResShadowMap/EnableWideMap"};
    BoolTweakVariable mEnableSilhouette{true, "Display/DualResShadowMap/EnableViewSilhouette"};
};
// At namespace scope, so that the settings exist before the command line and the settings file are read.
sShadowSettings gSettings;
sShadowSettings& Settings()
{
    return gSettings;
}

// Exactly the two shadow-caster buckets: shadow pass and off-screen.
constexpr uint32_t kCasterBucketMask = 65;
constexpr uint32_t kAllBuckets = 0xFFFFFFFFu;
// The light always falls at least this steeply.
constexpr float kSteepestRise = -0.75f;

const sSamplerPair kPointClamp[] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Point)},
    {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Point)},
    {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::None)},
};
// The wide map is filtered, so that its coarse texels do not show as steps; past its edge it reads white,
// which is no shadow.
const sSamplerPair kLinearWhiteBorder[] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Border)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Border)},
    {Gfx::eSamplerState::BorderColour, 0xFFFFFFFFu},
    {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::None)},
};

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    Vector3 out = a;
    return out.Cross(b);
}

Vector3 ToLight(const Matrix33& basis, const Vector3& p)
{
    return {Vector3Dot(p, basis.Row(0)), Vector3Dot(p, basis.Row(1)), Vector3Dot(p, basis.Row(2))};
}

/// A light-space normal back into world space.
Vector3 FromLight(const Matrix33& basis, const Vector3& n)
{
    return basis.Row(0) * n.x + basis.Row(1) * n.y + basis.Row(2) * n.z;
}

Matrix44 Multiply(const Matrix44& a, const Matrix44& b)
{
    Matrix44 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + a[r][3] * b[3][c];
    return out;
}
} // namespace

Matrix33 BuildLightBasis(const Vector3& light)
{
    Matrix33 basis;
    Vector3 x = Cross(Vector3(0.0f, 1.0f, 0.0f), light);
    x.Normalise();
    basis.Row(0) = x;
    basis.Row(1) = Cross(light, x);
    basis.Row(2) = light;
    return basis;
}

bool SphereInsidePlanes(const std::array<Vector4, 4>& planes, const Vector3& centre, float radius)
{
    for (const Vector4& p : planes)
        if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius)
            return false;
    return true;
}

void sShadowMapRegisters::Bind(const char* rowPrefix, const char* lookup, bool filtered)
{
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    if (!globals)
        return;
    for (int i = 0; i < 4; ++i)
        mRows[i] = globals->FindConstant(std::string(rowPrefix) + char('0' + i));
    mLookup = globals->FindSampler(lookup);
    if (mLookup)
    {
        if (filtered)
            mLookup->SetArray(kLinearWhiteBorder);
        else
            mLookup->SetArray(kPointClamp);
    }
}

void sShadowMapRegisters::Reset(const Pigmo2::cTexture* white)
{
    for (int i = 0; i < 3; ++i)
        if (mRows[i])
            mRows[i]->SetVector4({0.0f, 0.0f, 0.0f, 0.0f});
    if (mRows[3])
        mRows[3]->SetVector4({0.5f, 0.5f, 0.0f, 1.0f});
    if (mLookup)
        mLookup->SetTexture(white);
}

cShadowMapManager::cShadowMapManager()
{
    gManager = this;
    Settings();
    mTight.Bind("realtimeshadow_test_WorldToTightMapRow", "realtimeshadow_test_lookupzTight");
    mWide.Bind("realtimeshadow_test_WorldToWideMapRow", "realtimeshadow_test_lookupzWide", true);
    mWhite = std::make_unique<Pigmo2::cTexture>();
    mWhite->CreateSolid(0xFFFFFFFFu);
    mBlack = std::make_unique<Pigmo2::cTexture>();
    mBlack->CreateSolid(0u);
    mClear.mFlags = kClearTarget | kClearZBuffer | kClearStencilBuffer;
    mClear.mColour[0] = mClear.mColour[1] = mClear.mColour[2] = mClear.mColour[3] = 1.0f;
    ResetRegisters();
}

cShadowMapManager::~cShadowMapManager()
{
    ClearInstance();
}

void cShadowMapManager::ClearInstance()
{
    if (gManager == this)
        gManager = nullptr;
}

cShadowMapManager* cShadowMapManager::Get()
{
    return gManager;
}

void cShadowMapManager::Prepare(uint32_t size)
{
    mSize = std::max(1u, size);
    mPrepared = true;
    Pigmo2::sDepthBufferDesc desc;
    desc.mWidth = desc.mHeight = mSize;
    desc.mFormat = Gfx::eFormat::D24S8;
    mDepth = std::make_unique<Pigmo2::cDepthBufferTexture>(desc);
}

void cShadowMapManager::Release()
{
    mDepth.reset();
    mPrepared = false;
    mActivePair = nullptr;
    ResetRegisters();
    mUploaded = false;
}

void cShadowMapManager::ResetRegisters()
{
    mTight.Reset(mWhite.get());
    mWide.Reset(mWhite.get());
    SetPixelSwitch(ePixelSwitch::NoTightMap, true);
    SetPixelSwitch(ePixelSwitch::NoWideMap, true);
}

void cShadowMapManager::SetActivePair(cShadowMapPair* pair)
{
    mActivePair = pair;
    mUploaded = false;
}

void cShadowMapManager::UploadForFrame(bool, float zBias)
{
    if (mUploaded)
        return;
    mUploaded = true;
    if (mActivePair)
        mActivePair->UploadRegisters(zBias);
}

void cShadowMapManager::ResetForObject()
{
    if (!mUploaded)
        return;
    mUploaded = false;
    ResetRegisters();
}

cShadowMapPair::cShadowMapPair(bool simpleShaders)
{
    cShadowMapManager* manager = cShadowMapManager::Get();
    const uint32_t size = manager ? manager->Size() : cShadowMapManager::kDefaultSize;
    MakeHalf(mHalves[kTight], std::min(size, cShadowMapManager::kTightLimit),
             manager ? &manager->TightRegisters() : nullptr);
    if (!simpleShaders)
        MakeHalf(mHalves[kWide], size, manager ? &manager->WideRegisters() : nullptr);
    else
        mHalves[kWide].mRegisters = manager ? &manager->WideRegisters() : nullptr;
    SetLightDirection(mLight);
}

cShadowMapPair::~cShadowMapPair()
{
    if (cShadowMapManager* manager = cShadowMapManager::Get())
        if (manager->ActivePair() == this)
            manager->SetActivePair(nullptr);
}

void cShadowMapPair::MakeHalf(sHalf& half, uint32_t size, sShadowMapRegisters* registers)
{
    half.mRegisters = registers;
    half.mSize = size;
    Pigmo2::sRenderTargetDesc desc;
    desc.mWidth = desc.mHeight = size;
    desc.mFormat = Gfx::eFormat::R32F;
    half.mMap = std::make_unique<Pigmo2::cRenderTargetTexture>(desc);
    half.mSetup = std::make_unique<sRenderTargetSetup>(size, size);
    half.mSetup->mColour = half.mMap.get();
    if (cShadowMapManager* manager = cShadowMapManager::Get())
        half.mSetup->mDepth = manager->DepthBuffer();
    // The maps are smaller than the shared depth buffer: the viewport takes the map's corner of it.
    half.mView = std::make_unique<Pigmo2::cView>();
    half.mView->mSetup = half.mSetup.get();
}

void cShadowMapPair::SetLightDirection(const Vector3& direction)
{
    Vector3 l = direction;
    if (!(l.y < kSteepestRise))
        l.y = kSteepestRise;
    l.Normalise();
    if (std::fabs(l.y) >= 0.999999f)
        l.z += 0.01f;
    mLight = l;
    mBasis = BuildLightBasis(l);
}

void cShadowMapPair::SetIterators(eHalf half, cDRSMCasterIterator* fit, cDRSMCasterIterator* render)
{
    if (half >= kHalves)
        return;
    mHalves[half].mFit = fit;
    mHalves[half].mRender = render;
}

void cShadowMapPair::ComputeViewSilhouette(const Pigmo2::cView& view)
{
    const cCameraView& camera = view.mCamera;
    // The frustum's side planes face outwards; the test takes them facing in.
    constexpr float kEdge = 0.000001f;
    bool allBehind = true, anyFacing = false;
    for (int k = 0; k < Frustum::kInnerPlanes; ++k)
    {
        const Vector4& plane = camera.mFrustum.mPlanes[2 + k];
        const float d = -(plane.x * mLight.x + plane.y * mLight.y + plane.z * mLight.z);
        allBehind = allBehind && d >= -kEdge;
        anyFacing = anyFacing || d > kEdge;
    }
    if (allBehind)
    {
        mSilhouette = eSilhouette::Frustum;
        return;
    }
    if (!anyFacing)
    {
        mSilhouette = eSilhouette::Everyone;
        return;
    }
    mSilhouette = eSilhouette::Planes;
    // The far rectangle's corners in light space; bit 0 of the index makes x negative, bit 1 y.
    const Vector3& right = camera.mOrientation.Row(0);
    const Vector3& up = camera.mOrientation.Row(1);
    const Vector3& forward = camera.mOrientation.Row(2);
    std::array<Vector3, 4> corners;
    for (int i = 0; i < 4; ++i)
    {
        const float x = camera.mFar * camera.mWidth * ((i & 1) ? -0.5f : 0.5f);
        const float y = camera.mFar * camera.mHeight * ((i & 2) ? -0.5f : 0.5f);
        const Vector3 world = right * -x + up * y + forward * camera.mFar;
        corners[i] = ToLight(mBasis, world);
    }
    int nearest = 0;
    for (int i = 1; i < 4; ++i)
        if (corners[i].z < corners[nearest].z)
            nearest = i;
    // The two corners that share an edge with the one nearest the sun.
    constexpr int kFirstNeighbour[4] = {1, 0, 0, 1};
    constexpr int kSecondNeighbour[4] = {2, 3, 3, 2};
    const int neighbours[2] = {kFirstNeighbour[nearest], kSecondNeighbour[nearest]};
    for (int p = 0; p < 2; ++p)
    {
        const Vector3& c = corners[neighbours[p]];
        Vector3 n(c.y, -c.x, 0.0f);
        const float length = std::sqrt(n.x * n.x + n.y * n.y);
        n = length > 0.0f ? n * (1.0f / length) : Vector3(0.0f, 0.0f, 0.0f);
        Vector3 normal = FromLight(mBasis, n);
        float distance = -Vector3Dot(normal, camera.mPosition);
        if (Vector3Dot(normal, forward) < 0.0f)
        {
            normal = normal * -1.0f;
            distance = -distance;
        }
        mSilhouettePlanes[p] = {normal.x, normal.y, normal.z, distance};
    }
}

bool cShadowMapPair::CasterInView(const Pigmo2::cView& camera, const Vector3& centre, float radius) const
{
    if (!Settings().mEnableSilhouette.Value())
        return true;
    switch (mSilhouette)
    {
    case eSilhouette::Everyone: return true;
    case eSilhouette::Frustum: {
        // The test keeps its distances in the frustum.
        Frustum frustum = camera.mCamera.mFrustum;
        return frustum.IsSphereVisible(Vector4(centre.x, centre.y, centre.z, radius));
    }
    case eSilhouette::Planes: break;
    }
    for (const Vector4& p : mSilhouettePlanes)
        if (!(p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w > -radius))
            return false;
    return true;
}

void cShadowMapPair::FitLightView(sHalf& half, const Pigmo2::cView& camera)
{
    half.mCasters = 0;
    if (!half.mFit)
        return;
    Box3 box;
    box.SetEmpty();
    half.mFit->Reset();
    while (half.mFit->Next())
    {
        Vector3 centre;
        float radius = 0.0f;
        half.mFit->GetSphere(centre, radius);
        if (!CasterInView(camera, centre, radius))
            continue;
        box.IncludeSphere(ToLight(mBasis, centre), radius);
        ++half.mCasters;
    }
    if (!half.mCasters)
        return;
    const Vector3 sides[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const float distances[4] = {-box.mMin.x, box.mMax.x, -box.mMin.y, box.mMax.y};
    for (int i = 0; i < 4; ++i)
    {
        const Vector3 n = FromLight(mBasis, sides[i]);
        half.mPlanes[i] = {n.x, n.y, n.z, distances[i]};
    }
    // A plane through the origin in light space lies at that distance along its world normal too.
    const float e = half.mFit->GetDepthExtension() * (box.mMax.z - box.mMin.z);
    const float nearZ = box.mMin.z - e;
    Matrix44 view;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            view[r][c] = mBasis.Row(c)[r];
    view[3] = {-(box.mMin.x + box.mMax.x) * 0.5f, -(box.mMin.y + box.mMax.y) * 0.5f, -nearZ, 1.0f};
    const float dx = std::max(box.mMax.x - box.mMin.x, 1e-4f), dy = std::max(box.mMax.y - box.mMin.y, 1e-4f);
    const float dz = std::max(box.mMax.z + e - nearZ, 1e-4f);
    Matrix44 projection;
    projection[0] = {2.0f / dx, 0, 0, 0};
    projection[1] = {0, 2.0f / dy, 0, 0};
    projection[2] = {0, 0, 1.0f / dz, 0};
    projection[3] = {0, 0, 0, 1};
    half.mLightView = view;
    half.mLightProjection = projection;
    half.mView->mCamera.SetExplicitView(view);
    half.mView->mCamera.SetExplicitProjection(projection);
    half.mView->Update();
}

bool cShadowMapPair::DrawHalf(sHalf& half)
{
    cShadowMapManager* manager = cShadowMapManager::Get();
    cRenderDevice* device = cRenderDevice::Current();
    if (!half.mRender || !half.mMap || !half.mMap->Surface() || !device)
        return false;
    half.mRender->Reset();
    while (half.mRender->Next())
    {
        Vector3 centre;
        float radius = 0.0f;
        half.mRender->GetSphere(centre, radius);
        if (SphereInsidePlanes(half.mPlanes, centre, radius))
            half.mRender->AddToBuckets();
    }
    PushView(half.mView.get());
    if (manager)
        device->Clear(manager->Clear());
    half.mRender->Reset();
    while (half.mRender->Next())
    {
        Vector3 centre;
        float radius = 0.0f;
        half.mRender->GetSphere(centre, radius);
        if (SphereInsidePlanes(half.mPlanes, centre, radius))
            half.mRender->UpdateForView(*half.mView);
    }
    if (cRenderableBucketManager* buckets = BucketManager())
        buckets->RenderPass(kAllBuckets);
    // The next map binds the shared depth buffer afresh: the device must not take it as still bound.
    device->ReleaseDepthTarget();
    PopView();
    ForgetBoundShader();
    return true;
}

void cShadowMapPair::Render(Pigmo2::cView& camera)
{
    cShadowMapManager* manager = cShadowMapManager::Get();
    cRenderableBucketManager* buckets = BucketManager();
    if (!buckets)
        return;
    cRenderDevice* device = cRenderDevice::Current();
    sRenderTargetSetup* previous = device ? device->CurrentSetup() : nullptr;
    buckets->SaveActive();
    buckets->ActivateOnly(kCasterBucketMask, true);
    ComputeViewSilhouette(camera);
    for (uint32_t h = 0; h < kHalves; ++h)
    {
        sHalf& half = mHalves[h];
        if (!half.mMap)
            continue;
        half.mDrawn = false;
        FitLightView(half, camera);
        const bool wanted = h == kTight ? Settings().mEnableTight.Value() && (!manager || manager->IsEnabled())
                                        : Settings().mEnableWide.Value();
        if (wanted && half.mCasters)
            half.mDrawn = DrawHalf(half);
    }
    buckets->RestoreActive();
    // The scene's views draw into the frame again.
    if (device && previous)
    {
        device->ReleaseDepthTarget();
        device->SetRenderTargetSetup(previous);
    }
}

void cShadowMapPair::UploadRegisters(float zBias)
{
    cShadowMapManager* manager = cShadowMapManager::Get();
    const uint32_t size = manager ? manager->Size() : cShadowMapManager::kDefaultSize;
    const float h = 0.5f / float(size) + 0.5f;
    Matrix44 bias;
    bias[0] = {0.5f, 0, 0, 0};
    bias[1] = {0, -0.5f, 0, 0};
    bias[2] = {0, 0, 1, 0};
    bias[3] = {h, h, zBias, 1};
    for (uint32_t h = 0; h < kHalves; ++h)
    {
        sHalf& half = mHalves[h];
        if (!half.mRegisters)
            continue;
        // A map switched off or never drawn holds no shadows: its target was not cleared this frame.
        const bool empty = half.mCasters < 1 || !half.mDrawn;
        SetPixelSwitch(h == kTight ? ePixelSwitch::NoTightMap : ePixelSwitch::NoWideMap, empty);
        if (empty)
        {
            half.mRegisters->Reset(manager ? manager->WhiteTexture() : nullptr);
            continue;
        }
        const Matrix44 m = Multiply(Multiply(half.mLightView, half.mLightProjection), bias);
        float rows[4][4];
        for (int r = 0; r < 4; ++r)
        {
            if (half.mRegisters->mRows[r])
                half.mRegisters->mRows[r]->SetVector4(m[r]);
            rows[r][0] = m[r].x;
            rows[r][1] = m[r].y;
            rows[r][2] = m[r].z;
            rows[r][3] = m[r].w;
        }
        SetShadowMapRows(h == kTight ? ePixelSwitch::NoTightMap : ePixelSwitch::NoWideMap, rows);
        if (half.mRegisters->mLookup)
            half.mRegisters->mLookup->SetTexture(half.mMap.get());
    }
}

void cShadowMapPair::ReleaseMaps()
{
    for (sHalf& half : mHalves)
    {
        half.mView.reset();
        half.mSetup.reset();
        half.mMap.reset();
        half.mCasters = 0;
        half.mDrawn = false;
    }
}

} // namespace DualResShadowMap
