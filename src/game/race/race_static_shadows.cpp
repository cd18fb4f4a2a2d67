#include "game/race/race_static_shadows.h"

#include "game/race/race_drawing.h"

#include "render/lighting/environment_lighting.h"
#include "render/model/model_file.h"
#include "render/model/model_instance.h"
#include "render/shadow/static_shadow_manager.h"
#include "render/skinning/model_instance_file_kv.h"
#include "render/texture/texture_manager.h"

#include <algorithm>

namespace
{
constexpr float kStep = 1.0f / 60.0f; ///< Seconds of a race frame
/// Race frames of cloud movement at most between two drawn frames: a jump in a replay moves it no further.
constexpr int32_t kMostFrames = 60;
} // namespace

cRaceStaticShadows::cRaceStaticShadows(const sRaceDrawing& drawing)
{
    if (const Model::cBigModelInstanceFile* track = drawing.mTrack.Track())
    {
        mRegions = track->StaticShadows();
        mTextures = track->ModelFile() ? track->ModelFile()->Textures() : nullptr;
    }
    if (!mRegions || !mRegions->Loaded() || !mTextures)
    {
        mRegions = nullptr;
        return;
    }
    for (size_t b = 0; b < drawing.mBikes.Count(); ++b)
    {
        const cDrawnBike& bike = drawing.mBikes.Bike(b);
        if (!bike.Ok())
            continue;
        Model::cModelInstanceBase& body = bike.Part(eBikePart::Body);
        for (size_t p = 0; p < kBikePartCount; ++p)
            Add(bike.Part(eBikePart(p)), body);
    }
    for (size_t r = 0; r < drawing.mRiders.Count(); ++r)
        if (drawing.mRiders.Rider(r).Ok())
            Add(drawing.mRiders.Rider(r).Instance(), drawing.mRiders.Rider(r).Instance());
}

void cRaceStaticShadows::Add(Model::cModelInstanceBase& instance, Model::cModelInstanceBase& anchor)
{
    if (!instance.Env())
        return;
    sObject object;
    object.mInstance = &instance;
    object.mAnchor = &anchor;
    object.mBinding = std::make_unique<cEnvLightingBinding>(*instance.Env());
    mObjects.push_back(std::move(object));
}

void cRaceStaticShadows::Place(int32_t frame)
{
    if (cEnvironmentLighting* lighting = cEnvironmentLighting::Get())
    {
        const int32_t gone = mStarted ? std::clamp(frame - mLastFrame, 0, kMostFrames) : 0;
        lighting->UpdateCloudShadow(float(gone) * kStep);
    }
    mStarted = true;
    mLastFrame = frame;
    mShaded = 0;
    if (!mRegions)
        return;
    std::array<const Pigmo2::sStaticShadowRegion*, Pigmo2::cStaticShadowManager::kMostFound> found{};
    const Model::cModelInstanceBase* lastAnchor = nullptr;
    for (sObject& object : mObjects)
    {
        // The parts of one bike follow each other and share their body's look-up.
        if (object.mAnchor != lastAnchor)
        {
            mRegions->FindShadowsAt(object.mAnchor->GetWorldSphere().mCentre, found);
            lastAnchor = object.mAnchor;
        }
        const Pigmo2::cTexture* textures[2] = {nullptr, nullptr};
        Matrix44 projections[2] = {Matrix44::Identity, Matrix44::Identity};
        for (size_t i = 0; i < 2; ++i)
            if (found[i])
            {
                textures[i] = mTextures->FindById(found[i]->mTextureId, true);
                projections[i] = found[i]->Projection44();
            }
        // A region whose texture is missing shades nothing; the next one takes its place.
        if (!textures[0] && textures[1])
        {
            textures[0] = textures[1];
            projections[0] = projections[1];
            textures[1] = nullptr;
        }
        object.mBinding->SetEnvShadows(textures[0], projections[0], textures[1], projections[1]);
        if (textures[0])
            ++mShaded;
    }
}
