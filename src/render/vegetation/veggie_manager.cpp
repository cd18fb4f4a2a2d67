#include "render/vegetation/veggie_manager.h"

#include "render/bucket/bucket_manager.h"
#include "render/bucket/render_bucket.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_instance.h"
#include "render/shader/shader_register_data.h"
#include "render/state/render_state_stack.h"

#include "core/debug_output.h"
#include "core/maths/matrix33.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Veggie
{

namespace
{
cVeggieManager* gManager = nullptr;

constexpr const char* kRegisterNames[] = {
    "tree_g_matWind",
    "tree_g_vWorldPos",
    "tree_leafs_g_vFaceMe",
    "tree_tex_selfshadow_g_matSelfShadow",
    "tree_alphabooster_g_fAlphaBooster",
    "VeggieFaceme_PC_g_vWorldOffset",
    "VeggieFaceme_PC_g_vScale",
    "VeggieFaceme_PC_g_vExpand",
    "VeggieFaceme_PC_g_vUV_and_vFade",
    "VeggieFaceme_PC_g_fAlphaBooster",
    "veggietint_veggietint",
};

/// The see-through buckets in the order of the manager's mode table.
constexpr const char* kModeBucketNames[] = {"veggie_alphatomask", "faceme_veggie_trees", "faceme_veggies"};
constexpr uint32_t kAlphaToMask = 0, kFacemeTrees = 1, kFacemeVeggies = 2;

constexpr float kDegrees = 3.14159265f / 180.0f;
/// Sway amplitude in degrees at strength 1, and the speed factor of the phases.
constexpr float kSwayDegrees = 35.0f;
constexpr float kSwaySpeed = 20.0f;
/// (f, h) of each wind matrix: the rates of its two sway angles.
constexpr float kWindRates[cVeggieManager::kWindMatrices][2] = {
    {0.15f, 0.17f}, {0.25f, 0.15f}, {0.19f, 0.05f}, {0.15f, 0.22f}};
/// Metres the leaves' self-shadow texture drifts.
constexpr float kSelfShadowDrift = 0.005f;

/// Buckets of vegetation: sorted by the material they are drawn with.
struct cVeggieShaderInstanceLess
{
    bool operator()(const Pigmo2::sBucketEntry& a, const Pigmo2::sBucketEntry& b) const { return Id(a) < Id(b); }
    static uint64_t Id(const Pigmo2::sBucketEntry& e)
    {
        const cShaderInstance* instance = e.mItem ? e.mItem->mInstance : nullptr;
        return instance ? uint64_t(instance->Id()) + 1 : 0;
    }
};
using cVeggieBucket = Pigmo2::cQuickSortedRenderBucket<cVeggieShaderInstanceLess>;

Matrix33 YawRotation(const Vector3& forward)
{
    Matrix33 r;
    r.SetRotationY(std::atan2(forward.z, -forward.x));
    return r;
}

Vector4 Rotated(const Vector3& v, const Matrix33& r)
{
    Vector3 out;
    Matrix33Transform(out, v, r);
    return Vector4(out, 0.0f);
}
} // namespace

cVeggieManager::cVeggieManager()
{
    gManager = this;
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        for (uint32_t r = 0; r < kRegisterCount; ++r)
            mRegisters[r] = globals->FindConstant(kRegisterNames[r]);
    const Vector4 scale[] = {{1, 1, 1, 0}, {-1, 1, -1, 0}, {-1, 1, -1, 0}, {1, 1, 1, 0}};
    Write(kScale, scale);
    WriteOne(kAlphaBooster, {1, 0, 0, 0});
    WriteOne(kTreeAlphaBooster, {1, 0, 0, 0});
    WriteOne(kTint, {1, 1, 1, 1});
}

cVeggieManager::~cVeggieManager()
{
    if (gManager == this)
        gManager = nullptr;
}

cVeggieManager* cVeggieManager::Get()
{
    return gManager;
}

void cVeggieManager::Write(eRegister r, std::span<const Vector4> values)
{
    // A register missing from the global file is skipped; the writer stops at the value's own size.
    if (Pigmo2::cShaderRegisterDataFloat* value = mRegisters[r])
        value->SetVector4Array(values.data(), uint32_t(values.size()));
}

void cVeggieManager::CreateBuckets(cRenderableBucketManager& manager)
{
    constexpr uint32_t kMainPass = 2;
    auto sorted = [&](const char* name) {
        auto bucket = std::make_unique<cVeggieBucket>(name, kMainPass, kBucketCapacity, true);
        Pigmo2::cRenderableBucket* raw = bucket.get();
        return manager.Register(std::move(bucket)) ? raw : nullptr;
    };
    auto plain = [&](const char* name) {
        auto bucket = std::make_unique<Pigmo2::cNonSortedRenderableBucket>(name, kMainPass, kBucketCapacity);
        Pigmo2::cRenderableBucket* raw = bucket.get();
        return manager.Register(std::move(bucket)) ? raw : nullptr;
    };
    mModeBuckets[kAlphaToMask] = plain(kModeBucketNames[kAlphaToMask]);
    plain("veggie_opaque");
    mModeBuckets[kFacemeTrees] = sorted(kModeBucketNames[kFacemeTrees]);
    mModeBuckets[kFacemeVeggies] = sorted(kModeBucketNames[kFacemeVeggies]);
    ApplyBucketStates();
}

void cVeggieManager::ApplyBucketStates()
{
    for (uint32_t b = 0; b < kModeBuckets; ++b)
    {
        if (!mModeBuckets[b])
            continue;
        const eVeggieBucketMode mode = mBucketModes[b];
        const uint32_t reference = uint32_t(mAlphaReferences[b]);
        mModeBuckets[b]->RecordStates([&](cRenderStateStack& s) {
            if (mode == eVeggieBucketMode::Blend)
            {
                s.SetBlendState(true, Gfx::eBlend::SrcAlpha, Gfx::eBlend::InvSrcAlpha, Gfx::eBlendOp::Add);
                s.SetDepthState(true, false, Gfx::eCompare::LessEqual);
            }
            else
                s.SetAlphaTest(true, Gfx::eCompare::GreaterEqual, reference);
        });
    }
}

void cVeggieManager::FrameUpdate(float dt, bool paused)
{
    if (paused)
        dt = 0.0f;
    mBucketModes[kAlphaToMask] = eVeggieBucketMode::AlphaTestStrict;
    mAlphaReferences[kAlphaToMask] = kAlphaReference;
    mBucketModes[kFacemeTrees] = eVeggieBucketMode::AlphaTestStrict;
    mAlphaReferences[kFacemeTrees] = kAlphaReference;
    if (mBucketModes[kFacemeVeggies] != eVeggieBucketMode::Blend)
    {
        mBucketModes[kFacemeVeggies] = eVeggieBucketMode::Blend;
        mSettings.mAlphaBoosterB = 1.0f;
    }
    ApplyBucketStates();
    WriteOne(kTint, Vector4(mSettings.mTint, 1.0f));
    UpdateTreeFaceMe();
    UpdateWind(dt);
    mTime += dt;
}

int32_t cVeggieManager::AddFaceMeSet(const sFaceMeSet& set)
{
    // Sets are shared by their bytes, the reserved word and the unused entries included.
    for (size_t i = 0; i < mSets.size(); ++i)
        if (std::memcmp(&mSets[i], &set, sizeof set) == 0)
            return int32_t(i);
    if (mSets.size() >= kMaxFaceMeSets)
    {
        DebugPrintf("Vegetation: more than %u face-me sets; the renderable draws without its own\n", kMaxFaceMeSets);
        return -1;
    }
    mSets.push_back(set);
    return int32_t(mSets.size() - 1);
}

void cVeggieManager::ApplyFaceMeSet(int32_t index)
{
    if (index < 0 || size_t(index) >= mSets.size())
        return;
    const sFaceMeSet& set = mSets[size_t(index)];
    const uint32_t n = std::min(set.mCount, sFaceMeSet::kMaxCards);
    WriteOne(kAlphaBooster,
             {set.mKind == sFaceMeSet::kBoosterAKind ? mSettings.mAlphaBoosterA : mSettings.mAlphaBoosterB, 0, 0, 0});
    const Matrix33 r = YawRotation(mCameraForward);
    std::array<Vector4, 2 * sFaceMeSet::kMaxCards> expand;
    std::array<Vector4, 4 * sFaceMeSet::kMaxCards> uvFade;
    for (uint32_t k = 0; k < n; ++k)
    {
        const sFaceMeCard& c = set.mCards[k];
        expand[2 * k] = Rotated(Vector3(0, c.mHeight, -c.mWidth / 2), r);
        expand[2 * k + 1] = Rotated(Vector3(0, 0, -c.mWidth / 2), r);
        uvFade[4 * k] = {c.mUMin, c.mVMin, c.mFade0, c.mFade1};
        uvFade[4 * k + 1] = {c.mUMax, c.mVMin, c.mFade0, c.mFade1};
        uvFade[4 * k + 2] = {c.mUMax, c.mVMax, c.mFade0, c.mFade1};
        uvFade[4 * k + 3] = {c.mUMin, c.mVMax, c.mFade0, c.mFade1};
    }
    Write(kExpand, {expand.data(), 2 * n});
    Write(kUvAndFade, {uvFade.data(), 4 * n});
}

void cVeggieManager::SetWorldOffset(const Vector3& offset)
{
    WriteOne(kWorldOffset, Vector4(offset, 0.0f));
}

int32_t cVeggieManager::AddTreeType(uint32_t key, std::span<const sTreeCardParameter> cards)
{
    for (size_t i = 0; i < mTreeTypes.size(); ++i)
        if (mTreeTypes[i].mKey == key)
            return int32_t(i);
    if (mTreeTypes.size() >= kMaxTreeTypes)
    {
        DebugPrintf("Vegetation: more than %u tree types; tree type %u is not kept\n", kMaxTreeTypes, key);
        return -1;
    }
    sTreeType type;
    type.mKey = key;
    type.mCards.assign(cards.begin(), cards.begin() + std::min<size_t>(cards.size(), sTreeType::kMaxCards));
    mTreeTypes.push_back(std::move(type));
    return int32_t(mTreeTypes.size() - 1);
}

void cVeggieManager::SetTreeConstants(int32_t type, const Vector3& position)
{
    const float d = (position - mCameraPosition).LengthSq();
    const float f = mSettings.mTreeAlphaDistance * mSettings.mTreeAlphaDistance;
    const float a = mSettings.mTreeAlphaNear +
                    (mSettings.mTreeAlphaFar - mSettings.mTreeAlphaNear) * std::min(d, f) / std::max(f, 1.0f);
    WriteOne(kTreeAlphaBooster, {a, 0, 0, 0});
    std::array<Vector4, 4 * kWindMatrices> wind;
    for (uint32_t m = 0; m < kWindMatrices; ++m)
        for (int row = 0; row < 4; ++row)
            wind[4 * m + uint32_t(row)] = mWind[m][row];
    Write(kTreeWind, wind);
    if (type >= 0 && size_t(type) < mTreeTypes.size())
        Write(kTreeFaceMe, mTreeTypes[size_t(type)].mFaceMe);
    WriteOne(kTreeWorldPos, Vector4(position, 0.0f));
}

void cVeggieManager::UpdateTreeFaceMe()
{
    const Vector3& f = mCameraForward;
    Matrix33 rz, ry, r;
    rz.SetRotationZ(-std::asin(std::clamp(f.y, -1.0f, 1.0f)));
    ry.SetRotationY(std::atan2(f.z, -f.x));
    Matrix33Multiply(r, rz, ry);
    for (sTreeType& type : mTreeTypes)
    {
        // Room for two cards: further ones are kept but do not face the camera.
        const size_t cards = std::min<size_t>(type.mCards.size(), sTreeType::kFacingCards);
        for (size_t k = 0; k < cards; ++k)
        {
            const Vector3& s = type.mCards[k].mSize;
            const Vector3& q = type.mCards[k].mPivot;
            const float z0 = -s.x * q.x, z1 = s.x * (1.0f - q.x);
            const float y0 = -s.y * q.y, y1 = s.y * (1.0f - q.y);
            const Vector3 corners[4] = {{0, y1, z1}, {0, y1, z0}, {0, y0, z0}, {0, y0, z1}};
            for (int c = 0; c < 4; ++c)
            {
                const Vector4 v = Rotated(corners[c], r);
                type.mFaceMe[8 * k + size_t(c)] = v;
                type.mFaceMe[8 * k + 4 + size_t(c)] = v;
            }
        }
    }
    const float t = mTime;
    Matrix44 selfShadow;
    selfShadow[3].x = kSelfShadowDrift * std::cos(0.5f * t) * std::sin(0.75f * t);
    selfShadow[3].y = kSelfShadowDrift * std::cos(t);
    Write(kTreeSelfShadow, selfShadow.mRow);
}

void cVeggieManager::UpdateWind(float dt)
{
    const float s = mSettings.mWindStrength;
    if (!mWindStarted)
    {
        mPreviousWindStrength = s;
        mWindStarted = true;
    }
    for (uint32_t i = 0; i < kWindMatrices; ++i)
    {
        mWindPhase[i] += dt;
        if (s != 0.0f)
            // Keeps strength times phase continuous when the strength changes.
            mWindPhase[i] = mPreviousWindStrength * mWindPhase[i] / s;
        const float alpha = kSwayDegrees * s * std::cos(kSwaySpeed * s * kWindRates[i][1] * mWindPhase[i]) * kDegrees;
        const float beta = kSwayDegrees * s * std::sin(kSwaySpeed * s * kWindRates[i][0] * mWindPhase[i]) * kDegrees;
        const float ca = std::cos(alpha), sa = std::sin(alpha), cb = std::cos(beta), sb = std::sin(beta);
        mWind[i].Set(ca, 0, -sa, 0, sb * sa, cb, sb * ca, 0, sa * cb, -sb, ca * cb, 0, 0, 0, 0, 1);
    }
    mPreviousWindStrength = s;
}

void cVeggieManager::BeginView(const Vector3& position, const Vector3& forward)
{
    mCameraPosition = position;
    mCameraForward = forward;
    mCurrentSet = -1;
    UpdateTreeFaceMe();
}

void cVeggieManager::ResetForTrack()
{
    mSets.clear();
    mTreeTypes.clear();
    mCurrentSet = -1;
}

void cVeggieManager::Release()
{
    mTreeTypes.clear();
    if (gManager == this)
        gManager = nullptr;
}

} // namespace Veggie
