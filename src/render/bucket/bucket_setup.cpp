#include "render/bucket/bucket_setup.h"

#include "render/state/render_state_stack.h"

#include <string_view>

namespace
{
using Gfx::eBlend;
using Gfx::eBlendOp;
using Gfx::eCompare;
using Gfx::eCull;
using Pigmo2::cNonSortedRenderableBucket;
using Pigmo2::cSortedRenderBucket;

enum class eStates : uint8_t
{
    None,
    ShadowAlpha,      ///< Alpha test at 84
    SkyReflection,    ///< Mirrored, depth read only
    TrackReflection,  ///< Mirrored opaque, alpha test at 85
    AlphaReflection,  ///< Mirrored blending
    BikeReflection,   ///< Opaque bikes in the mirror
    BikeAlphaReflect, ///< Blended bikes in the mirror
    AlphaTested,      ///< Alpha test at 85
    Crowd,
    Sky,
    Alpha,
    Particles,
};

enum class eKind : uint8_t
{
    Plain,
    Sorted,
};

struct sBucketRow
{
    const char* mName;
    eKind mKind;
    uint32_t mPassMask;
    uint32_t mCapacity;
    bool mSort;
    eStates mStates;
};

constexpr uint32_t kShadowMask = kPassShadow | kPassOffscreen;
constexpr uint32_t kReflectionMask = kPassReflection | kPassOffscreen;

constexpr sBucketRow kBuckets[] = {
    {"KV_Real_time_shadow_caster_Z", eKind::Plain, kShadowMask, 16384, false, eStates::None},
    {"KV_Real_time_shadow_caster_A", eKind::Plain, kShadowMask, 4096, false, eStates::ShadowAlpha},
    {"KV_ReflectionCaster_O_Sky", eKind::Plain, kReflectionMask, 16384, false, eStates::SkyReflection},
    {"KV_ReflectionCaster_O_Track", eKind::Plain, kReflectionMask, 16384, false, eStates::TrackReflection},
    {"KV_ReflectionCaster_A_Track", eKind::Plain, kReflectionMask, 16384, false, eStates::AlphaReflection},
    {"KV_ReflectionCaster_O_BikeRider", eKind::Plain, kReflectionMask, 16384, false, eStates::BikeReflection},
    {"KV_ReflectionCaster_A_BikeRider", eKind::Plain, kReflectionMask, 16384, false, eStates::BikeAlphaReflect},
    {"bike", eKind::Sorted, kPassMain, 8192, false, eStates::AlphaTested},
    {"opaque", eKind::Sorted, kPassMain, 16384, true, eStates::AlphaTested},
    {"advertisement_boards", eKind::Sorted, kPassMain, 16384, false, eStates::AlphaTested},
    {"track", eKind::Sorted, kPassMain, 16384, false, eStates::None},
    {"crowd_bucket", eKind::Plain, kPassMain, 4096, false, eStates::Crowd},
    {"sky", eKind::Plain, kPassMain, 4096, false, eStates::Sky},
    {"alpha", eKind::Sorted, kPassMain, 4096, false, eStates::Alpha},
    {"particles", eKind::Plain, kPassMain, 256, false, eStates::Particles},
    {"skidmark", eKind::Plain, kPassMain, 256, false, eStates::Alpha},
    {"smoke", eKind::Plain, kPassMain, 256, false, eStates::Alpha},
};

void SetStates(cRenderStateStack& s, eStates states)
{
    const auto alphaBlend = [&] { s.SetBlendState(true, eBlend::SrcAlpha, eBlend::InvSrcAlpha, eBlendOp::Add); };
    const auto depthReadOnly = [&] { s.SetDepthState(true, false, eCompare::LessEqual); };
    switch (states)
    {
    case eStates::None: break;
    case eStates::ShadowAlpha: s.SetAlphaTest(true, eCompare::GreaterEqual, 84); break;
    case eStates::SkyReflection:
        s.SetCullMode(eCull::CounterClockwise);
        depthReadOnly();
        break;
    case eStates::TrackReflection:
        s.SetCullMode(eCull::CounterClockwise);
        s.SetAlphaTest(true, eCompare::GreaterEqual, 85);
        s.SetColourWrite(true, true, 0);
        s.SetDepthState(true, true, eCompare::LessEqual);
        break;
    case eStates::AlphaReflection:
        s.SetCullMode(eCull::CounterClockwise);
        alphaBlend();
        s.SetAlphaTest(true, eCompare::GreaterEqual, 0);
        depthReadOnly();
        break;
    case eStates::BikeReflection:
        s.SetCullMode(eCull::Clockwise);
        s.SetAlphaTest(true, eCompare::GreaterEqual, 85);
        break;
    case eStates::BikeAlphaReflect:
        s.SetCullMode(eCull::Clockwise);
        alphaBlend();
        s.SetAlphaTest(true, eCompare::GreaterEqual, 0);
        depthReadOnly();
        break;
    case eStates::AlphaTested: s.SetAlphaTest(true, eCompare::GreaterEqual, 85); break;
    case eStates::Crowd:
        s.SetColourWrite(true, true, 0);
        alphaBlend();
        s.SetAlphaTest(true, eCompare::GreaterEqual, 1);
        break;
    case eStates::Sky:
        depthReadOnly();
        s.SetColourWrite(true, true, 0);
        break;
    case eStates::Alpha:
        alphaBlend();
        s.SetAlphaTest(true, eCompare::GreaterEqual, 0);
        depthReadOnly();
        break;
    case eStates::Particles:
        s.SetBlendState(true, eBlend::SrcAlpha, eBlend::One, eBlendOp::Add);
        s.SetAlphaTest(true, eCompare::GreaterEqual, 0);
        depthReadOnly();
        s.SetCullMode(eCull::None);
        break;
    }
}
} // namespace

cBucketSetup::cBucketSetup(RegisterAfterSkyFn afterSky)
    : mManager(std::make_unique<cRenderableBucketManager>(kCapacity, kSaveDepth))
{
    for (const sBucketRow& row : kBuckets)
    {
        std::unique_ptr<Pigmo2::cRenderableBucket> bucket;
        if (row.mKind == eKind::Sorted)
            bucket = std::make_unique<cSortedRenderBucket>(row.mName, row.mPassMask, row.mCapacity, row.mSort);
        else
            bucket = std::make_unique<cNonSortedRenderableBucket>(row.mName, row.mPassMask, row.mCapacity);
        bucket->RecordStates([&](cRenderStateStack& stack) { SetStates(stack, row.mStates); });
        if (row.mStates == eStates::AlphaTested)
            static_cast<cNonSortedRenderableBucket&>(*bucket).SetSolidSkipsAlphaTest(true);
        mManager->Register(std::move(bucket));
        if (afterSky && std::string_view(row.mName) == "sky")
            afterSky(*mManager);
    }
    // Shadow and reflection casters wait until their pass activates them.
    mManager->SetActiveByMask(false, kPassOffscreen, false);
}

cBucketSetup::~cBucketSetup() = default;
