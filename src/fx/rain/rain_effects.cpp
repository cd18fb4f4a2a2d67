#include "fx/rain/rain_effects.h"

#include "fx/rain/droplet_manager.h"
#include "fx/rain/rooster_tails.h"
#include "fx/rain/wet_reflection.h"
#include "game/camera/race_camera.h"
#include "game/flow/cheats.h"
#include "game/render/race_view.h"
#include "race/loaded_track.h"
#include "race/race_bike.h"

#include "core/maths/vector4.h"
#include "render/bucket/view.h"
#include "render/reflection/track_reflection.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_register_data.h"

#include <algorithm>

namespace
{
cRainEffects* gRain = nullptr;
// At most this many ticks of effects are caught up in one frame.
constexpr int64_t kMostTicksAFrame = 6;
constexpr float kTickSeconds = 1.0f / 60.0f;

constexpr eCheat kPictureCheats[] = {eCheat::GrowColor, eCheat::Sketch, eCheat::Emboss, eCheat::KillColor,
                                     eCheat::PopVideo,  eCheat::Mosaic, eCheat::Edged,  eCheat::Kalidescope};

bool PictureCheatOn()
{
    for (eCheat cheat : kPictureCheats)
        if (RenderCheats().On(cheat))
            return true;
    return false;
}

void ReflectionHook(uint32_t view, const cCameraView& camera, const cCameraView& cull)
{
    if (gRain)
        gRain->RenderViewReflection(view, camera, cull);
}

void DropletHook(uint32_t view)
{
    if (gRain)
        gRain->DrawDroplets(view);
}

Pigmo2::cShaderRegisterDataFloat* ReflectionFadeRegister()
{
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    return globals ? globals->FindConstant("track_reflection_Fade", true) : nullptr;
}
} // namespace

cRainEffects::cRainEffects(const sRainRaceLinks& links) : mLinks(links)
{
    gRain = this;
    DropletCameras();
    mDroplets.SetUp(DropletSwitches().mDraw.Value() && links.mRainy,
                    std::span<const sDropletCamera>(mCameras.data(), mCameraCount));
    if (mDroplets.Active())
    {
        mDropletDrawing = std::make_unique<Droplets::cDropletManager>();
        mDropletDrawing->LoadShaders();
    }
    if (links.mRainy)
    {
        mTails = std::make_unique<cRoosterTailEffects>();
        mTails->CreateAll();
    }
    Pigmo2::cTrackReflectionManager* reflection = Pigmo2::cTrackReflectionManager::Get();
    if (reflection)
    {
        reflection->SetEnabled(UpdateReflectionSwitch(links.mRainy));
        reflection->Setup(std::max(1u, links.mViews));
    }
    // The track's materials show no reflection until a view draws one.
    mReflectionFade = ReflectionFadeRegister();
    SetReflectionFade(0.0f);
    sRaceViewHooks hooks;
    hooks.mReflection = &ReflectionHook;
    hooks.mOverScene = &DropletHook;
    SetRaceViewHooks(hooks);
}

cRainEffects::~cRainEffects()
{
    SetRaceViewHooks({});
    if (Pigmo2::cTrackReflectionManager* reflection = Pigmo2::cTrackReflectionManager::Get())
    {
        reflection->SetEnabled(false);
        reflection->Release();
    }
    UpdateReflectionSwitch(false);
    // A dry race after this one keeps a dry road.
    SetReflectionFade(0.0f);
    mTails.reset();
    if (mDropletDrawing)
        mDropletDrawing->ReleaseRace();
    mDropletDrawing.reset();
    if (gRain == this)
        gRain = nullptr;
}

void cRainEffects::SetReflectionFade(float fade)
{
    if (mReflectionFade)
        mReflectionFade->SetVector4({fade, 0.0f, 0.0f, 0.0f});
}

void cRainEffects::DropletCameras()
{
    mCameraCount = uint32_t(std::clamp(RaceCameraCount(), 0, int(kMaxDropletViews)));
    for (uint32_t i = 0; i < mCameraCount; ++i)
    {
        const cRaceCamera& camera = RaceCamera(int(i));
        sDropletCamera& out = mCameras[i];
        out.mMode = int32_t(camera.Mode());
        out.mPosition = camera.Position();
        out.mForward = camera.Direction();
        out.mUp = camera.Up();
        out.mAspect = camera.Aspect();
        out.mHeatHaze = camera.HeatHaze();
        const cRaceBike& bike = camera.Target();
        out.mTargetHidden = bike.mView.mHidden;
        out.mTargetFade = bike.mCrash.mResetFade;
    }
}

void cRainEffects::Step()
{
    mClock += 1.0f;
    if (mTails)
        mTails->SetClock(mClock);
    if (!mDroplets.Active())
        return;
    DropletCameras();
    mDroplets.Update(std::span<const sDropletCamera>(mCameras.data(), mCameraCount), CurrentDropletParams());
}

void cRainEffects::Clear()
{
    mDroplets.Clear();
}

void cRainEffects::Frame(int32_t raceFrame, uint8_t screenFade)
{
    mScreenFade = screenFade;
    int64_t ticks = 0;
    if (mStarted && raceFrame >= mLastFrame)
        ticks = std::min<int64_t>(int64_t(raceFrame) - mLastFrame, kMostTicksAFrame);
    mStarted = true;
    mLastFrame = raceFrame;
    if (!mTails)
        return;
    // The race's effect pass has placed the tails at their bikes in each step; here they move on.
    const cCollSkinKDTree* collision = mLinks.mTrack ? mLinks.mTrack->Collision() : nullptr;
    mTails->UpdateInstances(float(ticks) * kTickSeconds,
                            [collision](const Vector3& point) { return GroundNear(collision, point); });
}

void cRainEffects::DrawDroplets(uint32_t view)
{
    if (!mDroplets.Active() || !mDropletDrawing || view >= mCameraCount || PictureCheatOn())
        return;
    const size_t count = mDroplets.BuildVertices(int32_t(view), mCameras[view], mScreenFade, CurrentDropletParams(),
                                                 std::span<sDropletVertex>(mVertices));
    const sDropletSwitches& switches = DropletSwitches();
    mDropletDrawing->Render(count, mVertices.data(), switches.mNormalScale.Value(), switches.mAlphaScale.Value());
}

void cRainEffects::RenderViewReflection(uint32_t view, const cCameraView& camera, const cCameraView& cull)
{
    Pigmo2::cTrackReflectionManager* reflection = Pigmo2::cTrackReflectionManager::Get();
    if (!ReflectionsOn() || !reflection || !reflection->IsEnabled() || view >= reflection->Players() ||
        int(view) >= RaceCameraCount())
        return;
    const cRaceCamera& race = RaceCamera(int(view));
    const cRaceBike& bike = race.Target();
    sReflectionView input;
    input.mForward = race.Direction();
    input.mUp = race.Up();
    input.mFov = camera.GetFovY();
    input.mAspect = race.Aspect();
    input.mViewportX = race.ViewportX();
    input.mViewportY = race.ViewportY();
    input.mViewportW = race.ViewportW();
    input.mViewportH = race.ViewportH();
    // The race scene keeps no side lighting of the bikes: both sides count as fully lit.
    sReflectionBike seen;
    seen.mDirection = bike.mPose.mForward;
    seen.mFade = float(bike.mCrash.mResetFade);
    const sReflectionTweaks& tweaks = ReflectionTweaks();
    const sReflectionQuad quad =
        ReflectionQuad(input, seen, RenderCheats().On(eCheat::MirrorTrack), tweaks.mVOffset, tweaks.mRVOffset);
    const std::optional<float> ground =
        GroundUnderBike(mLinks.mTrack ? mLinks.mTrack->Collision() : nullptr, bike.mPose.mPosition);
    // The next frame's reflection, culled whether or not this frame draws one.
    reflection->Cull(cull, Pigmo2::MirrorCameraInPlane(cull, ground.value_or(bike.mPose.mPosition.y)), view);
    if (!ground)
    {
        // Nothing under the bike to mirror in: the road shows no reflection in this view this frame.
        SetReflectionFade(0.0f);
        return;
    }
    reflection->Update();
    reflection->ClearTargets(view);
    reflection->RenderTrack(Pigmo2::MirrorCameraInPlane(camera, *ground), view);
    reflection->RenderBikes(camera, view);
    reflection->VerticalBlur(view);
    reflection->BindReflection(view);
    SetReflectionFade(reflection->Reflectivity() * quad.mIntensity);
}
