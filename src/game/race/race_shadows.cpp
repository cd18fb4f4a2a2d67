#include "game/race/race_shadows.h"

#include "game/camera/race_camera.h"
#include "game/race/race_drawing.h"
#include "game/race/race_state.h"
#include "game/render/race_view.h"

#include "render/lighting/environment_lighting.h"
#include "render/model/model_instance.h"
#include "render/shader/shader_set.h"
#include "render/skinning/model_instance_file_kv.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>

namespace
{
struct sRaceShadowSettings
{
    TypedTweakVariable<int> mDetail{1, "GraphicsDetail/Shadows", 0, 3};
    BoolTweakVariable mEnable{true, "Display/DualResShadowMap/Enable"};
    TypedTweakVariable<float> mOthersDistance{50.0f, "Display/DualResShadowMap/AllBikesShadowMaxDist", 0.0f, 1000.0f};
    TypedTweakVariable<float> mPlayerFudge{0.4f, "Display/DualResShadowMap/PlayerBikeShadowFrustumFudge", 0.0f, 2.0f};
};
// At namespace scope, so that the settings exist before the command line and the settings file are read.
sRaceShadowSettings gSettings;
sRaceShadowSettings& Settings()
{
    return gSettings;
}

// A part's bounds wider than this are not a bike's: they would stretch the map over the whole track.
constexpr float kLargestCaster = 10.0f;

void AddBike(cRaceBikeCasters& casters, const sRaceDrawing& drawing, size_t index)
{
    if (index < drawing.mBikes.Count() && drawing.mBikes.Bike(index).Ok() && drawing.mBikes.Bike(index).Drawn())
        for (size_t p = 0; p < kBikePartCount; ++p)
            casters.Add(&drawing.mBikes.Bike(index).Part(eBikePart(p)));
    if (index < drawing.mRiders.Count() && drawing.mRiders.Rider(index).Ok() &&
        drawing.mRiders.Rider(index).Instance().Shown() && drawing.mRiders.Rider(index).Drawn())
        casters.Add(&drawing.mRiders.Rider(index).Instance());
}
} // namespace

uint32_t ShadowMapSize(int32_t detail, int32_t localPlayers)
{
    static constexpr uint32_t kOne[4] = {1, 512, 1024, 2048};
    static constexpr uint32_t kSeveral[4] = {1, 1, 512, 1024};
    const size_t level = size_t(std::clamp(detail, 0, 3));
    return localPlayers < 2 ? kOne[level] : kSeveral[level];
}

void cRaceBikeCasters::Add(Model::cModelInstanceBase* instance)
{
    if (instance && instance->GetWorldSphere().mRadius <= kLargestCaster)
        mCasters.push_back(instance);
}

bool cRaceBikeCasters::Next()
{
    if (mAt + 1 >= int64_t(mCasters.size()))
        return false;
    ++mAt;
    return true;
}

void cRaceBikeCasters::GetSphere(Vector3& centre, float& radius)
{
    if (mAt < 0 || mAt >= int64_t(mCasters.size()))
        return;
    const Model::sSphere sphere = mCasters[size_t(mAt)]->GetWorldSphere();
    centre = sphere.mCentre;
    radius = sphere.mRadius;
}

void cRaceBikeCasters::AddToBuckets()
{
    if (mAt < 0 || mAt >= int64_t(mCasters.size()))
        return;
    // A caster throws the level its distance from the camera chose, as the view draws it: a far bike's few
    // texels in the map gain nothing from its finest level, and its shadow matches its drawn shape.
    Model::cModelInstanceBase* caster = mCasters[size_t(mAt)];
    caster->SubmitShadowCaster(caster->ChosenLevel());
}

void cRaceBikeCasters::UpdateForView(Pigmo2::cView& lightView)
{
    if (mAt >= 0 && mAt < int64_t(mCasters.size()))
        mCasters[size_t(mAt)]->UpdateForView(lightView, Model::kShadowPass);
}

cRaceShadows::cRaceShadows(const cRace& race, bool rainy)
{
    DualResShadowMap::cShadowMapManager* manager = DualResShadowMap::cShadowMapManager::Get();
    if (rainy || !manager)
        return;
    const uint32_t views = uint32_t(std::clamp(race.mViewCount, 1, int(kViews)));
    manager->Prepare(ShadowMapSize(Settings().mDetail.Value(), race.mViewCount));
    Vector3 light(-0.36f, -0.8f, -0.48f);
    if (const cEnvironmentLighting* lighting = cEnvironmentLighting::Get())
    {
        const Vector4& sun = lighting->Cached(cEnvironmentLighting::kSunDirection);
        light = Vector3(-sun.x, -sun.y, -sun.z);
    }
    const cShaderManager* shaders = ShaderManager();
    const bool simple = shaders && shaders->SimpleShaders();
    for (uint32_t v = 0; v < views; ++v)
    {
        auto pair = std::make_unique<DualResShadowMap::cShadowMapPair>(simple);
        pair->SetLightDirection(light);
        pair->SetIterators(DualResShadowMap::cShadowMapPair::kTight, &mCasters[v].mPlayer, &mCasters[v].mPlayer);
        pair->SetIterators(DualResShadowMap::cShadowMapPair::kWide, &mCasters[v].mOthers, &mCasters[v].mOthers);
        mPairs.push_back(std::move(pair));
    }
}

cRaceShadows::~cRaceShadows()
{
    for (uint32_t v = 0; v < kViews; ++v)
        SetRaceViewShadows(v, nullptr);
    if (mPairs.empty())
        return;
    for (auto& pair : mPairs)
        pair->ReleaseMaps();
    mPairs.clear();
    if (DualResShadowMap::cShadowMapManager* manager = DualResShadowMap::cShadowMapManager::Get())
        manager->Release();
}

void cRaceShadows::Place(const sRaceDrawing& drawing, const cRace& race)
{
    const bool enabled = Settings().mEnable.Value();
    const float reach = Settings().mOthersDistance.Value();
    for (uint32_t v = 0; v < mPairs.size(); ++v)
    {
        sViewCasters& casters = mCasters[v];
        casters.mPlayer.Clear();
        casters.mOthers.Clear();
        casters.mPlayer.SetDepthExtension(Settings().mPlayerFudge.Value());
        const bool drawn = enabled && int(v) < RaceCameraCount();
        SetRaceViewShadows(v, drawn ? mPairs[v].get() : nullptr);
        if (!drawn)
            continue;
        const cRaceBike& followed = RaceCamera(int(v)).Target();
        const Vector3 centre = followed.GetMatrix().mTranslation;
        // The drawn bikes and riders stand in the list's order.
        for (int b = 0; b < race.mBikes.Count(); ++b)
        {
            const cRaceBike& bike = race.mBikes.Bike(b);
            if (&bike == &followed)
                AddBike(casters.mPlayer, drawing, size_t(b));
            else if (Vector3Length(bike.GetMatrix().mTranslation - centre) <= reach)
                AddBike(casters.mOthers, drawing, size_t(b));
        }
    }
}
