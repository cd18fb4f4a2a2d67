#include "game/race/race_drawing.h"

#include "game/camera/race_camera.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/race/track_visibility.h"
#include "game/replay/replay_viewer.h"
#include "game/settings/detail_settings.h"
#include "game/settings/game_settings.h"

#include "game/render/race_view.h"
#include "game/render/render_setup.h"
#include "game/render/track_post_process.h"

#include "core/debug_output.h"
#include "data/game_tables.h"
#include "fx/particles/particle_ground.h"
#include "physics/coll_triangle.h"
#include "render/lighting/environment_lighting.h"
#include "render/model/model_file.h"
#include "render/model/model_instance.h"
#include "render/skinning/model_instance_file_kv.h"
#include "storage/files/handles.h"
#include "tweak/korvan_loader.h"
#include "tweak/tweak.h"

#include <array>
#include <cstdio>

namespace
{
BoolTweakVariable gDrawUnseen{false, "game/draw_unseen"};

// What the race scene draws, for looking at one kind of thing alone or at what another costs. Hidden, a
// thing is still placed and animated, so that turning it back on shows it where it stands.
struct sSceneDrawSwitches
{
    BoolTweakVariable mBikes{true, "devtest/draw/bikes"};
    BoolTweakVariable mRiders{true, "devtest/draw/riders"};
    bool mSky = true; ///< A node of the remote tweak tree only
};
sSceneDrawSwitches gDrawSwitches;

bool SkyDrawn()
{
    static const bool registered = TweakVar::RegisterBool("devtest/draw/sky", &gDrawSwitches.mSky) != nullptr;
    (void)registered;
    return gDrawSwitches.mSky;
}

// Falling particles meet the track only in a race that has started its run-up.
bool RaceTrackLineTest(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal)
{
    const cRace* race = CurrentRace();
    if (!(GameFlags & kGameFlagRace) || !race || gRaceState.mPhase <= eRacePhase::StartingGrid || gRaceState.mFrame < 0)
        return false;
    sPlane plane;
    if (!race->mTrack.LineTest(from, to, fraction, &plane))
        return false;
    normal = plane.mNormal;
    return true;
}

// The track's puff and grass colours, switches and spray, set over the built-in values.
void LoadTrackEffects(const cRace& race)
{
    cParticleManager::ResetEffectDefaults();
    char path[256];
    std::snprintf(path, sizeof(path), "track_archive|%s/%s.fxparams", race.mTrack.Folder().c_str(),
                  race.mTrack.Folder().c_str());
    if (!VesProbe(path))
        return;
    KorvanLoader loader(path);
    loader.SetMarkSave(false);
    loader.Parse();
}

// The track's look starts from its first set; the zone fader blends in the second in tunnels.
constexpr float kTrackLookBlend = 0.0f;

// The track's tunnel boxes, from its sound boxes; most tracks have none.
std::vector<Audio::sTunnelBox> ReadTunnelBoxes(const std::string& folder)
{
    const std::string path = "track_archive|" + folder + "/" + folder + "_sound_boxes.xml";
    Loader loader;
    if (!loader.OpenQuiet(path.c_str()))
        return {};
    std::string text(loader.Remaining(), '\0');
    text.resize(loader.Read(text.data(), uint32_t(text.size())));
    Audio::cSoundBoxSet boxes;
    std::string error;
    if (!boxes.LoadText(text, error))
        return {};
    return boxes.TunnelBoxes();
}

// The track's look from "track_archive|FOLDER/FOLDER.params", under "Zozar/Tracks/FOLDER/".
void LoadTrackLook(sRaceDrawing& drawing, const cRace& race)
{
    const std::string& folder = race.mTrack.Folder();
    drawing.mTrackConfig = std::make_unique<cTrackConfig>("Zozar/Tracks/" + folder + "/");
    const std::string path = "track_archive|" + folder + "/" + folder + ".params";
    drawing.mTrackConfig->Load(path.c_str());
    ApplyTrackPostProcessingAfterLoad(*drawing.mTrackConfig, kTrackLookBlend);
    drawing.mTunnelBoxes = ReadTunnelBoxes(folder);
    drawing.mZoneFader.Reset(drawing.mTunnelBoxes);
}

void LoadVisibilityMaps(sRaceDrawing& drawing, const cRace& race)
{
    if (!TrackVisibilityMapsWanted())
    {
        SetTrackVisibilityMaps(nullptr, nullptr, 0);
        return;
    }
    drawing.mForwardVisibility.Load(race.mTrack.Folder());
    drawing.mReverseVisibility.Load(race.mTrack.Folder());
    const Model::cBigModelInstanceFile* model = drawing.mTrack.Track();
    const size_t renderables = model && model->ModelFile() ? model->ModelFile()->RenderableCount() : 0;
    if (drawing.mForwardVisibility.Loaded() && drawing.mForwardVisibility.Renderables() != renderables)
        DebugPrintf("%s: the visibility map is of another model (%u renderables against %u): not used\n",
                    race.mTrack.Folder().c_str(), drawing.mForwardVisibility.Renderables(), uint32_t(renderables));
    SetTrackVisibilityMaps(&drawing.mForwardVisibility, &drawing.mReverseVisibility, uint32_t(renderables));
}

void CreateParticles(sRaceDrawing& drawing, const cRace& race)
{
    drawing.mParticles = std::make_unique<cParticleManager>();
    drawing.mParticles->CreatePools();
    drawing.mParticles->BindShaderRegisters();
    drawing.mParticles->SetRainy(gGameSettings.IsRainy());
    drawing.mParticles->SetSplitScreen(race.mViewCount > 1);
    drawing.mParticleScene = std::make_unique<cParticleScene>(*drawing.mParticles);
    SetParticleLineTest(&RaceTrackLineTest);
    LoadTrackEffects(race);
    ResetRaceEffects(drawing);
}

// A replay jump leaves nothing of the old picture in the air, on the road or on the lens.
void ClearEffectsAfterReplayJump()
{
    cRace* race = CurrentRace();
    if (!race)
        return;
    if (race->mDrawing)
        ResetRaceEffects(*race->mDrawing);
    // The moving assets run with the race clock, which the jump has set.
    race->mMovingAssets.SetTime(double(gRaceState.mClock));
}
} // namespace

sRaceDrawing::~sRaceDrawing()
{
    SetTrackVisibilityMaps(nullptr, nullptr, 0);
    SetReplayJumpHook(nullptr);
    mParticleScene.reset();
    mParticles.reset();
}

#include <algorithm>

bool RaceDrawingSeen()
{
    return RenderSetupDrawsPictures() || gDrawUnseen.Value();
}

void FollowReplayJumpsUndrawn()
{
    SetReplayJumpHook(&ClearEffectsAfterReplayJump);
}

std::unique_ptr<sRaceDrawing> CreateRaceDrawing(const cRace& race, std::string& error)
{
    auto drawing = std::make_unique<sRaceDrawing>();
    SetRaceVegetationShown(gDetailSettings.mVegetation.Value() > 0);
    // The track's materials name the sun, sky and haze of its place; the first one to load sets them.
    cEnvironmentLighting* lighting = cEnvironmentLighting::Get();
    if (lighting)
        lighting->BeginTrackLoad();
    const bool track = drawing->mTrack.Load(race.mTrack, error);
    if (lighting)
    {
        // The bikes' paint mirrors the track's own surroundings; a track without its cube leaves the sky.
        lighting->SetCloudShadowCubemap(track ? drawing->mTrack.SurroundingsCube() : nullptr);
        lighting->EndTrackLoad();
    }
    if (!track || !drawing->mBikes.Create(race.mBikes, error) || !drawing->mRiders.Create(race.mBikes, error))
        return nullptr;
    LoadTrackLook(*drawing, race);
    LoadVisibilityMaps(*drawing, race);
    drawing->mTrackObjects.Create();
    CreateParticles(*drawing, race);
    drawing->mRain = std::make_unique<cRainEffects>(
        sRainRaceLinks{&race.mTrack, uint32_t(race.mViewCount), gGameSettings.IsRainy()});
    const TrackData* record = GetTrackData(race.mTrackId);
    drawing->mLightning = std::make_unique<cRaceLightning>(race.mRandomSeed, gGameSettings.IsRainy(),
                                                           record != nullptr && record->mLightning);
    SetReplayJumpHook(&ClearEffectsAfterReplayJump);
    drawing->mShadows = std::make_unique<cRaceShadows>(race, gGameSettings.IsRainy());
    drawing->mStaticShadows = std::make_unique<cRaceStaticShadows>(*drawing);
    return drawing;
}

void ApplyRaceTrackLook(sRaceDrawing& drawing)
{
    const int views = RaceCameraCount();
    const bool paused = (GameFlags & kGameFlagPaused) != 0;
    if (views > 0)
        drawing.mZoneFader.Update(paused ? 0.0f : 1.0f / 60.0f, views == 1, RaceCamera(0).Position());
    if (drawing.mTrackConfig)
        ApplyTrackPostProcessing(*drawing.mTrackConfig, drawing.mZoneFader.Level());
    if (drawing.mLightning)
        drawing.mLightning->Show(gRaceState.mFrame);
}

namespace
{
// Per race bike, the views that look from its cockpit: they draw its cockpit in place of its body, forks
// and rider.
void FindCockpitViews(const cRace& race, std::vector<uint32_t>& views)
{
    views.assign(size_t(std::max(race.mBikes.Count(), 0)), 0u);
    for (int i = 0; i < RaceCameraCount(); ++i)
    {
        const cRaceCamera& camera = RaceCamera(i);
        const bool cockpit = camera.Mode() == eCameraMode::Cockpit1 || camera.Mode() == eCameraMode::Cockpit2;
        const size_t bike = size_t(camera.Target().Index());
        if (cockpit && bike < views.size() && camera.ViewIndex() >= 0 && camera.ViewIndex() < 32)
            views[bike] |= 1u << uint32_t(camera.ViewIndex());
    }
}
// Every bike and its rider in the plain lighting, lit from the track's sun, shining as the weather has it.
void LightBikes(sRaceDrawing& drawing)
{
    sBikeLighting lighting;
    lighting.mShine = BikeShineFactors(int32_t(gGameSettings.Weather()));
    if (const cEnvironmentLighting* environment = cEnvironmentLighting::Get())
    {
        const Vector4& sun = environment->Cached(cEnvironmentLighting::kSunDirection);
        lighting.mLight = Vector3(sun.x, sun.y, sun.z);
    }
    for (size_t i = 0; i < drawing.mBikes.Count(); ++i)
        drawing.mBikes.Bike(i).SetBikeLightingMode(
            lighting, i < drawing.mRiders.Count() ? &drawing.mRiders.Rider(i).Instance() : nullptr);
}
} // namespace

void PlaceRaceDrawing(sRaceDrawing& drawing, const cRace& race, const Vector3& camera)
{
    drawing.mTrack.PlaceSky(camera);
    drawing.mTrack.SetSkyDrawn(SkyDrawn());
    drawing.mTrackObjects.Update();
    drawing.mMovingAssets.Update(race.mMovingAssets);
    FindCockpitViews(race, drawing.mCockpitViews);
    LightBikes(drawing);
    drawing.mBikes.Update(race.mBikes, camera, drawing.mCockpitViews);
    drawing.mRiders.Update(race.mBikes, camera, drawing.mCockpitViews);
    drawing.mBikes.SetDrawn(gDrawSwitches.mBikes.Value());
    drawing.mRiders.SetDrawn(gDrawSwitches.mRiders.Value());
    if (drawing.mShadows)
        drawing.mShadows->Place(drawing, race);
    if (drawing.mStaticShadows)
        drawing.mStaticShadows->Place(gRaceState.mFrame);
    if (drawing.mRain)
        drawing.mRain->Frame(gRaceState.mFrame, uint8_t(std::clamp(gRaceState.mFade.mLevel, 0, 255)));
}

void ResetRaceEffects(sRaceDrawing& drawing)
{
    drawing.mZoneFader.Reset(drawing.mTunnelBoxes);
    if (drawing.mParticles)
        drawing.mParticles->ClearAll();
    if (drawing.mRain)
        drawing.mRain->Clear();
    drawing.mEffects.Activate(int32_t(gGameSettings.Weather()));
}

void RunRaceEffects(sRaceDrawing& drawing, const cRace& race)
{
    if (!drawing.mParticles)
        return;
    std::array<sEffectCamera, 4> cameras;
    const int count = std::min<int>(RaceCameraCount(), int(cameras.size()));
    for (int i = 0; i < count; ++i)
    {
        const cRaceCamera& camera = RaceCamera(i);
        cameras[size_t(i)].mPosition = camera.Position();
        cameras[size_t(i)].mTargetBike = camera.Target().Index();
        cameras[size_t(i)].mMode = int32_t(camera.Mode());
    }
    sEffectStep step;
    step.mRaceFrame = gRaceState.mFrame;
    step.mWeather = int32_t(gGameSettings.Weather());
    step.mCameras = std::span<const sEffectCamera>(cameras.data(), size_t(count));
    drawing.mEffects.Run(race.mBikes, step, *drawing.mParticles);
}

void RunRaceScreenEffects(sRaceDrawing& drawing)
{
    if (drawing.mRain)
        drawing.mRain->Step();
}

void BeginRaceParticles(sRaceDrawing& drawing, int32_t views)
{
    cParticleManager* particles = drawing.mParticles.get();
    if (!particles)
        return;
    particles->Update(1.0f / 60.0f, gRaceState.mFrame);
    particles->SetSplitScreen(views > 1);
    if (RaceCameraCount() > 0)
        particles->SetCamera(RaceCamera(0).Position(), RaceCamera(0).Fov(), RaceCamera(0).Direction());
    // In split screen the pools keep their last hand-over.
    if (views == 1)
        particles->PrepareDraw();
}

void EndRaceParticles(sRaceDrawing& drawing)
{
    if (!drawing.mParticles)
        return;
    drawing.mParticles->EndDraw();
    drawing.mParticles->EndFrame();
}
