#include "frontend/carousel/carousel.h"

#include "data/game_tables.h"
#include "frontend/carousel/menu_bike.h"
#include "frontend/draw/ui_batch.h"
#include "game/render/frame_driver.h"
#include "game/render/render_setup.h"
#include "race/race_bike.h"
#include "render/bucket/bucket_manager.h"
#include "render/bucket/bucket_setup.h"
#include "render/bucket/view.h"
#include "render/device/render_device.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_shaders.h"
#include "render/lighting/environment_lighting.h"
#include "render/reflection/track_reflection.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"
#include "render/texture/texture.h"
#include "render/texture/texture_manager.h"
#include "storage/files/handles.h"
#include "storage/files/memory/async_file.h"
#include "storage/files/mounting/mount_table.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
// The loader's bikes are read through the one whole-file mount: "fe_load|kv/body" reads from the class
// archive "kv.ark" held in memory.
constexpr const char* kLoadedArchiveMount = "fe_load|";
constexpr uint32_t kCullFlags = Scene::kCullSortSecond | Scene::kCullDeferApart;
constexpr uint32_t kMainPassNumber = 0;
// A view draws what its last cull saw, a frame before. So each ring slot's bikes and riders are culled as
// views of their own: two slots sharing a view would each draw what the other's pass let through, and the
// next bike's picture at rest would show the front bike again. A reflection shares its slot's views, since
// the mirrored camera sees the same bikes on the floor.
struct sPassViews
{
    uint32_t mBikes, mRiders;
};
constexpr sPassViews kFrontViews{0, 1}, kNextViews{2, 3};
constexpr float kItemFadeStep = 0.04f;       // a tick
constexpr float kRingFadeStep = 0.01f;       // a tick
constexpr float kNear = 0.1f, kFar = 100.0f; // metres
constexpr float kHiddenDepth = -1000.0f;     // metres
constexpr int32_t kNoSlot = INT32_MIN;
constexpr float kNextBikeShown = 0.05f; // of its angle fade
// Of the box's width: the next bike stands near the box's side, and in a tall box runs on past it, so its
// picture fades out toward the sides instead of ending in a hard line.
constexpr float kNextBikeSideFade = 0.06f;
constexpr float kWarmUpBox = 32.0f; // menu units: a corner that the clear after it wipes
constexpr Colour kFloorColour(24, 27, 34, 255);
constexpr float kSpinnerReturn = 0.85f; // of the turn and zoom kept each tick back in the ring
constexpr float kZoomReach = 0.5f;      // of the camera's distance that the full zoom takes off

struct sCarouselLook
{
    FloatTweakVariable mRingX{0.0f, "newfrontend/rider_select/carousel/views/01: Ring X", -10.0f, 10.0f};
    FloatTweakVariable mRingY{1.3f, "newfrontend/rider_select/carousel/views/02: Ring Y", -10.0f, 10.0f};
    FloatTweakVariable mRingZ{6.5f, "newfrontend/rider_select/carousel/views/03: Ring Z", -10.0f, 20.0f};
    FloatTweakVariable mRingPitch{0.12f, "newfrontend/rider_select/carousel/views/04: Ring Pitch", -1.5f, 1.5f};
    FloatTweakVariable mRingFov{0.7f, "newfrontend/rider_select/carousel/views/05: Ring Field Of View", 0.1f, 2.0f};
    FloatTweakVariable mRingYaw{-0.12f, "newfrontend/rider_select/carousel/views/12: Ring Yaw", -3.14f, 3.14f};
    FloatTweakVariable mCloseX{0.0f, "newfrontend/rider_select/carousel/views/06: Close X", -10.0f, 10.0f};
    FloatTweakVariable mCloseY{1.0f, "newfrontend/rider_select/carousel/views/07: Close Y", -10.0f, 10.0f};
    FloatTweakVariable mCloseZ{3.15f, "newfrontend/rider_select/carousel/views/08: Close Z", -10.0f, 20.0f};
    FloatTweakVariable mClosePitch{0.08f, "newfrontend/rider_select/carousel/views/09: Close Pitch", -1.5f, 1.5f};
    FloatTweakVariable mCloseFov{0.62f, "newfrontend/rider_select/carousel/views/10: Close Field Of View", 0.1f, 2.0f};
    FloatTweakVariable mFarX{0.0f, "newfrontend/rider_select/carousel/views/14: Far X", -10.0f, 10.0f};
    FloatTweakVariable mFarY{1.4f, "newfrontend/rider_select/carousel/views/15: Far Y", -10.0f, 10.0f};
    FloatTweakVariable mFarZ{4.6f, "newfrontend/rider_select/carousel/views/16: Far Z", -10.0f, 20.0f};
    FloatTweakVariable mFarPitch{0.16f, "newfrontend/rider_select/carousel/views/17: Far Pitch", -1.5f, 1.5f};
    FloatTweakVariable mFarFov{0.62f, "newfrontend/rider_select/carousel/views/18: Far Field Of View", 0.1f, 2.0f};
    // The close view looks down on the bike from a metre above its stand's foot, so the stand's front lies
    // further below the axis than the bike's top above it: the picture of a bike alone slides down to take in
    // both.
    FloatTweakVariable mCloseRaise{0.38f, "newfrontend/rider_select/carousel/views/19: Close Raise", -1.0f, 1.0f};
    FloatTweakVariable mSpeed{0.04f, "newfrontend/rider_select/carousel/views/11: Blend Speed", 0.0f, 1.0f};
    BoolTweakVariable mRenderBikes{true, "newfrontend/rider_select/carousel/13: Render Bikes"};
    FloatTweakVariable mTilt{0.009f, "newfrontend/rider_select/carousel/11: Bike X Rotation", -3.14f, 3.14f};
    FloatTweakVariable mNear1{-0.2f, "newfrontend/rider_select/carousel/bikefading/01: Near 1", -0.2f, 3.0f};
    FloatTweakVariable mNear2{-0.058f, "newfrontend/rider_select/carousel/bikefading/02: Near 2", -0.2f, 3.0f};
    FloatTweakVariable mFar1{0.255f, "newfrontend/rider_select/carousel/bikefading/03: Far 1", -0.2f, 3.0f};
    FloatTweakVariable mFar2{1.482f, "newfrontend/rider_select/carousel/bikefading/04: Far 2", -0.2f, 3.0f};
    FloatTweakVariable mFloorTop{0.08f, "newfrontend/rider_select/carousel/bikehack_constants/10: Floor Above Stand",
                                 0.0f, 1.0f};
    FloatTweakVariable mReflectionAlpha{0.7f, "newfrontend/rider_select/carousel/bikehack_constants/09: Alpha", 0.0f,
                                        1.0f};
};
sCarouselLook gLook;

// The studio light of the picker: the bikes and the riders each scale the shared light's colours their own way.
struct sRiderSelectLighting
{
    FloatTweakVariable mBikeAmbient{1.227f, "newfrontend/rider_select/Lighting/Bike/01: ambient", 0.0f, 5.0f};
    FloatTweakVariable mBikeDiffuse{1.0f, "newfrontend/rider_select/Lighting/Bike/02: diffuse", 0.0f, 5.0f};
    FloatTweakVariable mBikeSpecular{0.82f, "newfrontend/rider_select/Lighting/Bike/03: specular", 0.0f, 5.0f};
    FloatTweakVariable mRiderAmbient{0.848f, "newfrontend/rider_select/Lighting/Rider/01: ambient", 0.0f, 5.0f};
    FloatTweakVariable mRiderDiffuse{1.004f, "newfrontend/rider_select/Lighting/Rider/02: diffuse", 0.0f, 5.0f};
    FloatTweakVariable mRiderSpecular{0.535f, "newfrontend/rider_select/Lighting/Rider/03: specular", 0.0f, 5.0f};
};
sRiderSelectLighting gLighting;

void ScaleLight(float ambient, float diffuse, float specular)
{
    if (cEnvironmentLighting* lighting = cEnvironmentLighting::Get())
    {
        lighting->ApplyAmbientScale(ambient);
        lighting->ApplyDiffuseScale(diffuse);
        lighting->ApplySpecularScale(specular);
    }
}

cCarousel* gCarousel = nullptr;
std::unique_ptr<cCarousel> gOwned;

// "bike_kv_archive|kv" -> "kv".
std::string ShapeName(const std::string& folder)
{
    const size_t bar = folder.find('|');
    return bar == std::string::npos ? folder : folder.substr(bar + 1);
}

int BikeClassOf(const sBikeLook& look)
{
    return look.mShapeFolder.rfind("bike_ex_archive", 0) == 0 ? 1 : 0;
}

// The generic texture set of each class, and the studio cube in it that the paint reflects in the menus.
constexpr const char* kClassTextureSets[2] = {"bike_kv_archive|Generic/Generic", "bike_ex_archive|Generic/Generic"};
constexpr const char* kStudioCube = "studio_cube";

// "bikes_main/kv.ark": the class archive that holds the shape.
std::string ArchivePath(const sBikeLook& look)
{
    return BikeClassFolder(BikeClassOf(look)) + ShapeName(look.mShapeFolder) + ".ark";
}

// As the race's cameras: rows right, up, front with right = front x up, a reflection of a rotation.
void FillCamera(cCameraView& camera, const Vector3& position, const Vector3& front, float fov, float aspect)
{
    camera.mOrientation.SetLookAt(front, Vector3(0.0f, 1.0f, 0.0f));
    camera.mOrientation.Row(0) = camera.mOrientation.Row(0) * -1.0f;
    camera.mMirror = true;
    camera.mPosition = position;
    camera.SetHeightFromAngle(fov);
    camera.mWidth = camera.mHeight * aspect;
    camera.mNear = kNear;
    camera.mFar = kFar;
    camera.mDirty = true;
}

// The picture's window slides down by raise half heights, the axis passing above its middle. The projection
// is the view's own with that offset; the record's height, which the cull's frustum is made from, grows to a
// window round the axis that holds the slid one.
void RaiseCamera(cCameraView& camera, float raise)
{
    if (raise == 0.0f)
        return;
    const float height = camera.mHeight;
    Matrix44 p;
    p[0].x = 2.0f / camera.mWidth;
    p[1].y = 2.0f / height;
    p[2].y = raise;
    p[2].z = 1.0f;
    p[2].w = 1.0f;
    p[3].z = -(camera.mNear * camera.mFar / (camera.mFar - camera.mNear));
    p[3].w = 0.0f;
    camera.SetExplicitProjection(p);
    camera.mHeight = height * (1.0f + std::fabs(raise));
}

} // namespace

cCarousel::cCarousel()
{
    sBikeLoaderOps ops;
    ops.mRead = [this](int32_t item) { return ReadItem(item); };
    ops.mBuild = [this](int32_t item, bool wanted) { return BuildItem(item, wanted); };
    ops.mRelease = [this](int32_t item) {
        mRiders[size_t(item)].reset();
        mStands[size_t(item)].reset();
        mBikes[size_t(item)].reset();
    };
    mLoader = std::make_unique<cBikeLoader>(std::move(ops));
    mLoader->Start();
    mViews[size_t(eView::Ring)] = {{gLook.mRingX.Value(), gLook.mRingY.Value(), gLook.mRingZ.Value()},
                                   gLook.mSpeed.Value(),
                                   gLook.mRingYaw.Value(),
                                   gLook.mRingPitch.Value(),
                                   gLook.mRingFov.Value()};
    mViews[size_t(eView::Close)] = {{gLook.mCloseX.Value(), gLook.mCloseY.Value(), gLook.mCloseZ.Value()},
                                    gLook.mSpeed.Value(),
                                    0.0f,
                                    gLook.mClosePitch.Value(),
                                    gLook.mCloseFov.Value(),
                                    gLook.mCloseRaise.Value()};
    mViews[size_t(eView::Far)] = {{gLook.mFarX.Value(), gLook.mFarY.Value(), gLook.mFarZ.Value()},
                                  gLook.mSpeed.Value(),
                                  0.0f,
                                  gLook.mFarPitch.Value(),
                                  gLook.mFarFov.Value()};
    mViews[size_t(eView::Placed)] = mViews[size_t(eView::Close)];
    mPlacedViews.fill(mViews[size_t(eView::Close)]);
    mCamera.MoveTo(mViews[size_t(eView::Ring)], true);
}

cCarousel::~cCarousel()
{
    // The thread goes first, so that nothing reads while the bikes are released.
    mLoader->Stop();
    mLoader->ReleaseAll();
    mLoader.reset();
    ReleaseArchive();
    if (cEnvironmentLighting* lighting = cEnvironmentLighting::Get())
        lighting->SetCloudShadowCubemap(nullptr);
}

void cCarousel::SetBikeClassTexture(int bikeClass)
{
    cEnvironmentLighting* lighting = cEnvironmentLighting::Get();
    if (!lighting)
        return;
    if (bikeClass < 0 || bikeClass >= int(mClassTextures.size()))
    {
        lighting->SetCloudShadowCubemap(nullptr);
        return;
    }
    const size_t c = size_t(bikeClass);
    if (!mClassTexturesTried[c])
    {
        mClassTexturesTried[c] = true;
        // A missing set is survivable: looked for quietly first, since the texture manager's own open
        // ends the process on a file that is not there.
        const std::string path = std::string(kClassTextureSets[c]) + ".textures";
        ::Loader probe;
        const bool there = probe.OpenQuiet(path.c_str());
        probe.Close();
        auto set = std::make_unique<Pigmo2::cTextureManager>(kClassTextureSets[c], false);
        if (there && set->Load(kClassTextureSets[c]))
            mClassTextures[c] = std::move(set);
        else
            DebugPrintf("Carousel: the texture set '%s' could not be read; the bikes reflect the sky\n", path.c_str());
    }
    lighting->SetCloudShadowCubemap(mClassTextures[c] ? mClassTextures[c]->FindByName(kStudioCube) : nullptr);
}

void cCarousel::ReleaseArchive()
{
    // Only while the thread reads nothing.
    mHeldArchive.clear();
    WinAsyncFileClose();
}

cCarousel* cCarousel::Get()
{
    return gCarousel;
}

bool cCarousel::ReadItem(int32_t item)
{
    // The thread reads only while the main thread leaves the items alone (SetItems waits for it).
    const sBikeLook& look = mItems[size_t(item)].mBike;
    const std::string path = ArchivePath(look);
    // Every bike of a class comes from the one class archive: it is read again only for another class.
    if (path == mHeldArchive && WinAsyncFilePoll())
        return true;
    mHeldArchive.clear();
    WinAsyncFileClose();
    const auto start = std::chrono::steady_clock::now();
    if (!WinAsyncFileStartRead(path.c_str()) || !WinAsyncFilePoll())
    {
        DebugPrintf("The bike archive %s could not be read\n", path.c_str());
        return false;
    }
    const int64_t micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    int64_t longest = mTimings.mLongestRead.load();
    while (micros > longest && !mTimings.mLongestRead.compare_exchange_weak(longest, micros))
    {
    }
    DebugPrintf("Carousel: read the bike archive %s\n", path.c_str());
    mHeldArchive = path;
    return true;
}

bool cCarousel::BuildItem(int32_t item, bool wanted)
{
    bool built = false;
    const auto start = std::chrono::steady_clock::now();
    if (wanted)
    {
        sBikeLook look = mItems[size_t(item)].mBike;
        look.mShapeFolder = kLoadedArchiveMount + ShapeName(look.mShapeFolder);
        look.mWithCockpit = false;
        std::string error;
        auto bike = std::make_unique<cDrawnBike>(look, error);
        if (bike->Ok())
        {
            mBikes[size_t(item)] = std::move(bike);
            built = true;
            const BikeModelData* model = nullptr;
            for (const auto& data : GameTables().mBikes)
                if (data && look.mModel == data->mKey.Text())
                    model = data.get();
            auto stand =
                std::make_unique<cCarouselStand>(look.mShapeFolder, CarouselStandModel(model), mStandModels, error);
            if (stand->Ok())
                mStands[size_t(item)] = std::move(stand);
            else
                DebugPrintf("The bike %s stands on the floor: %s\n", look.mModel.c_str(), error.c_str());
            BuildRider(item);
            ++mTimings.mBuilds;
            mTimings.mLongestBuild =
                std::max(mTimings.mLongestBuild,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        else
            DebugPrintf("The bike %s could not be built from %s: %s\n", look.mModel.c_str(),
                        ArchivePath(mItems[size_t(item)].mBike).c_str(), error.c_str());
    }
    return built;
}

void cCarousel::BuildRider(int32_t item)
{
    const std::optional<sRiderLook>& look = mItems[size_t(item)].mRider;
    const sMenuRiderData* data = look ? LoadMenuRiderData() : nullptr;
    if (!data)
        return;
    std::string error;
    // Each rider's own seed, so that riders side by side pick their idles apart.
    auto rider = std::make_unique<cMenuRider>(*data, *look, mRiderModels, uint64_t(item) * 2654435761u + 1u, error);
    rider->SetRandomIdles(mRandomIdles);
    if (rider->Ok())
        mRiders[size_t(item)] = std::move(rider);
    else
        DebugPrintf("The rider of %s could not be seated: %s\n", mItems[size_t(item)].mBike.mModel.c_str(),
                    error.c_str());
}

bool cCarousel::RiderLoaded(int32_t item) const
{
    return item >= 0 && item < Count() && mRiders[size_t(item)] != nullptr;
}

void cCarousel::SetItems(std::vector<sCarouselItem> items, int32_t selected)
{
    mLoader->SetItems(0);
    ReportTimings();
    ReleaseArchive();
    mRiders.clear();
    mRiderModels.Clear();
    mStands.clear();
    mStandModels.Clear();
    mBikes.clear();
    mItems = std::move(items);
    mRandomIdles = true;
    mBikes.resize(mItems.size());
    mRiders.resize(mItems.size());
    mStands.resize(mItems.size());
    mFades.assign(mItems.size(), 0.0f);
    mLoader->SetItems(Count());
    mSelected = WrapCarouselIndex(selected, Count());
    mPosition = float(mSelected);
    mWaitingForFirst = true;
    mFade = 0.0f;
    QueueAround();
}

void cCarousel::Clear()
{
    SetItems({}, 0);
    if (cEnvironmentLighting* lighting = cEnvironmentLighting::Get())
        lighting->SetCloudShadowCubemap(nullptr);
}

void cCarousel::WarmUp(sCarouselItem item)
{
    if (!RenderSetupDrawsPictures())
        return;
    // The loader thread is left without items, so that the item is read and built here.
    SetItems({}, 0);
    mItems.push_back(std::move(item));
    mBikes.resize(1);
    mRiders.resize(1);
    mStands.resize(1);
    mFades.assign(1, 1.0f);
    mFade = 1.0f;
    if (ReadItem(0) && BuildItem(0, true))
    {
        // The first draw places the bike into the update half of its buffers and the second draws it; the
        // second flip gives every other instance back the half it had.
        const float left = ScreenLeftWide(true);
        for (int32_t pass = 0; pass < 2; ++pass)
        {
            UIBatch::Begin2D();
            Draw({left, 0.0f}, {left + kWarmUpBox, kWarmUpBox}, 1.0f);
            UIBatch::End();
            FlipDrawBuffers();
        }
        ClearBackBuffer();
    }
    // Not a picker's visit: nothing of it is timed.
    mTimings.mFrames = 0;
    Clear();
}

void cCarousel::SetSelection(int32_t index, bool snap)
{
    mSelected = index;
    if (snap)
        mPosition = float(index);
}

bool cCarousel::CanSelect(int32_t index) const
{
    const eBikeSlot state = mLoader->State(WrapCarouselIndex(index, Count()));
    return state == eBikeSlot::Loaded || state == eBikeSlot::Failed;
}

bool cCarousel::FrontLoaded() const
{
    return Count() > 0 && mLoader->IsLoaded(WrapCarouselIndex(mSelected, Count()));
}

bool cCarousel::Repaint(int32_t item, std::shared_ptr<const sLiveryImage> paint)
{
    if (Count() == 0 || !paint)
        return false;
    const size_t index = size_t(WrapCarouselIndex(item, Count()));
    mItems[index].mBike.mCustomPaint = std::move(paint);
    return mBikes[index] && mBikes[index]->Repaint(*mItems[index].mBike.mCustomPaint);
}

bool cCarousel::RepaintRider(int32_t item, std::shared_ptr<const sLiveryImage> leathers)
{
    if (Count() == 0 || !leathers)
        return false;
    const size_t index = size_t(WrapCarouselIndex(item, Count()));
    std::optional<sRiderLook>& look = mItems[index].mRider;
    if (!look)
        return false;
    look->mCustomLeathers = std::move(leathers);
    return mRiders[index] && mRiders[index]->Repaint(*look->mCustomLeathers);
}

void cCarousel::SetRiderIdles(bool random)
{
    mRandomIdles = random;
    for (const auto& rider : mRiders)
        if (rider)
            rider->SetRandomIdles(random);
}

const cDrawnBike* cCarousel::Bike(int32_t item) const
{
    return Count() == 0 ? nullptr : mBikes[size_t(WrapCarouselIndex(item, Count()))].get();
}

void cCarousel::ShowView(eView view)
{
    mView = view;
    mCamera.MoveTo(mViews[size_t(view)], false);
}

void cCarousel::ShowPlacedView(const sCarouselView& view, bool atOnce)
{
    // The move keeps a pointer to its target and steps toward it once more as it starts: the new view
    // goes into the slot the camera is not moving to.
    mPlacedSlot ^= 1;
    mPlacedViews[size_t(mPlacedSlot)] = view;
    mView = eView::Placed;
    mCamera.MoveTo(mPlacedViews[size_t(mPlacedSlot)], atOnce);
}

void cCarousel::Spin(std::span<const sSpinnerControls> players)
{
    if (mView == eView::Close || mView == eView::Far)
        mSpinner.HandleInput(players, true);
    else
    {
        // Back to facing the ring by the shorter way round, and out to the ring's distance.
        const float yaw = std::remainder(mSpinner.Yaw(), 2.0f * kPi);
        mSpinner.Init(yaw * kSpinnerReturn, mSpinner.Zoom() * kSpinnerReturn);
    }
    mSpinner.Advance();
}

sCarouselView cCarousel::ShownView() const
{
    sCarouselView view = mCamera.Current();
    // A seated rider's helmet stands higher than any part of a bike, and the pickers' boxes of riders are
    // framed for the picture round the axis.
    if (Count() > 0 && mItems[size_t(WrapCarouselIndex(PassSlot(ePass::Front), Count()))].mRider)
        view.mRaise = 0.0f;
    view.mPosition = view.mPosition * (1.0f - kZoomReach * mSpinner.Zoom() / cMeshSpinner::kMaxZoom);
    // The model's pan moves it across the picture: the camera goes the other way, looking as before.
    const Vector3 pan = mSpinner.Pan();
    view.mPosition.x -= pan.x;
    view.mPosition.y -= pan.y;
    return view;
}

void cCarousel::QueueAround()
{
    const int32_t n = Count();
    std::vector<int32_t> load, unload;
    for (int32_t offset : {0, 1, -1})
        load.push_back(WrapCarouselIndex(mSelected + offset, n));
    for (int32_t i = 0; i < n; ++i)
        if (std::abs(CarouselDistance(mSelected, i, n)) > 2)
            unload.push_back(i);
    mLoader->Request(load, unload);
}

void cCarousel::Update()
{
    if (Count() == 0)
        return;
    QueueAround();
    mLoader->ProcessMain();
    const sCarouselRing ring = CarouselRingSettings();
    if (mWaitingForFirst)
        mWaitingForFirst = !CanSelect(mSelected);
    else
    {
        mPosition = StepCarouselPosition(mPosition, float(mSelected), ring.mTransitionSeconds, ring.mMaxStep);
        mFade = std::min(1.0f, mFade + kRingFadeStep);
    }
    for (int32_t i = 0; i < Count(); ++i)
    {
        mFades[size_t(i)] = mBikes[size_t(i)] ? std::min(1.0f, mFades[size_t(i)] + kItemFadeStep) : 0.0f;
        if (mRiders[size_t(i)])
            mRiders[size_t(i)]->Update();
    }
    mCamera.Update();
}

int32_t cCarousel::PassSlot(ePass pass) const
{
    const int32_t front = CarouselFrontIndex(mPosition, CarouselRingSettings().mStartTolerance);
    return pass == ePass::Front || pass == ePass::FrontReflection ? front : front + 1;
}

float cCarousel::PassAlpha(ePass pass) const
{
    if (Count() == 0 || ((pass == ePass::Next || pass == ePass::NextReflection) && Count() == 1))
        return 0.0f;
    const int32_t slot = PassSlot(pass);
    const float angle = CarouselRingSettings().StandAngle(slot, mPosition);
    return CarouselAngleFade(angle, gLook.mNear1.Value(), gLook.mNear2.Value(), gLook.mFar1.Value(),
                             gLook.mFar2.Value()) *
           mFades[size_t(WrapCarouselIndex(slot, Count()))] * mFade;
}

void cCarousel::PlaceBikes(int32_t frontSlot, int32_t nextSlot)
{
    const sCarouselRing ring = CarouselRingSettings();
    for (int32_t i = 0; i < Count(); ++i)
    {
        cDrawnBike* bike = mBikes[size_t(i)].get();
        if (!bike)
            continue;
        // A bike not shown is put far below the floor, where no view sees it.
        const bool atFront = WrapCarouselIndex(frontSlot, Count()) == i;
        const bool shown = atFront || (nextSlot != kNoSlot && WrapCarouselIndex(nextSlot, Count()) == i);
        const int32_t slot = atFront ? frontSlot : nextSlot;
        const float standAngle = ring.StandAngle(slot, mPosition);
        const float heading =
            standAngle + ring.BikeYaw(slot, mPosition) + kPi / 2.0f + (atFront ? mSpinner.Yaw() : 0.0f);
        // The stand's foot is on the floor at the stand's mark, and turns with its bike.
        const Vector3 mark = ring.StandPoint(slot, mPosition) + Vector3(0.0f, shown ? 0.0f : kHiddenDepth, 0.0f);
        const Matrix43 standFrame = MenuModelTransform(mark, heading, 0.0f);
        float standTop = 0.0f;
        if (cCarouselStand* stand = mStands[size_t(i)].get())
        {
            stand->Place(standFrame);
            standTop = stand->Height();
        }
        // The bike turns about the middle of its wheelbase, right over the stand's middle, its wheels on the
        // stand's top.
        const sMenuBikePivots& pivots = MenuBikePivots(ShapeName(mItems[size_t(i)].mBike.mShapeFolder).c_str());
        const Vector3 turn = MenuBikeTurningPoint(pivots);
        const Matrix43 frame = MenuBikeFrame(pivots, mark + Vector3(0.0f, standTop + turn.y, 0.0f), heading,
                                             gLook.mTilt.Value() + (atFront ? mSpinner.Pitch() : 0.0f));
        sBikePose pose;
        pose.mForward = frame.Row(2);
        pose.mUp = frame.Row(1);
        pose.mPosition = frame.Translation();
        pose.mDisplayPosition = pose.mPosition;
        pose.mPreviousPosition = pose.mPosition;
        pose.mWheelAngle[0] = pose.mWheelAngle[1] = MenuBikeWheelAngle(mTimings.mDrawn);
        bike->Update(pose, 0.0f, pose.mPosition, 0);
        if (cMenuRider* rider = mRiders[size_t(i)].get())
        {
            if (shown)
                rider->Show(pose.Matrix());
            else
                rider->Hide();
        }
    }
}

void cCarousel::SetDrawn(bool bikes, bool riders, int32_t slot)
{
    const int32_t only = slot == kEverySlot ? -1 : WrapCarouselIndex(slot, Count());
    for (int32_t i = 0; i < Count(); ++i)
    {
        const bool mine = only < 0 || i == only;
        if (cDrawnBike* bike = mBikes[size_t(i)].get())
            bike->SetDrawn(bikes && mine);
        if (cCarouselStand* stand = mStands[size_t(i)].get())
            stand->SetDrawn(bikes && mine);
        if (cMenuRider* rider = mRiders[size_t(i)].get())
            rider->SetDrawn(riders && mine);
    }
}

void cCarousel::RenderLit(ePass pass, sRenderTargetSetup& setup, float aspect)
{
    const bool reflection = pass == ePass::FrontReflection || pass == ePass::NextReflection;
    const sPassViews views = pass == ePass::Front || pass == ePass::FrontReflection ? kFrontViews : kNextViews;
    const int32_t slot = PassSlot(pass);
    SetBikeClassTexture(BikeClassOf(mItems[size_t(WrapCarouselIndex(slot, Count()))].mBike));
    // The bikes on their stands under the bikes' light, then the riders into the same depth under theirs.
    SetDrawn(true, false, slot);
    ScaleLight(gLighting.mBikeAmbient.Value(), gLighting.mBikeDiffuse.Value(), gLighting.mBikeSpecular.Value());
    RenderPass(reflection, views.mBikes, true, setup, aspect);
    SetDrawn(false, true, slot);
    ScaleLight(gLighting.mRiderAmbient.Value(), gLighting.mRiderDiffuse.Value(), gLighting.mRiderSpecular.Value());
    RenderPass(reflection, views.mRiders, false, setup, aspect);
    SetDrawn(true, true, kEverySlot);
    ScaleLight(1.0f, 1.0f, 1.0f);
}

void cCarousel::RenderToTarget(ePass pass, float aspect)
{
    if (sRenderTargetSetup* target = mTargets.Pass(uint32_t(pass)))
        RenderLit(pass, *target, aspect);
}

void cCarousel::RenderPass(bool reflection, uint32_t viewIndex, bool clearDepth, sRenderTargetSetup& setup,
                           float aspect)
{
    // The camera stands out from the front of the ring, looking back at the front stand.
    const sCarouselRing ring = CarouselRingSettings();
    const sCarouselView view = ShownView();
    const float frontAngle = ring.mRotationOffset;
    const Vector3 inward(std::sin(frontAngle), 0.0f, std::cos(frontAngle)); // from the front stand to the middle
    const Vector3 side(std::cos(frontAngle), 0.0f, -std::sin(frontAngle));
    const Vector3 front = ring.StandPoint(0, 0.0f);
    const Vector3 eye =
        front + side * view.mPosition.x + Vector3(0.0f, view.mPosition.y, 0.0f) - inward * view.mPosition.z;
    const float yaw = frontAngle + view.mYaw;
    const Vector3 look(std::sin(yaw) * std::cos(view.mPitch), -std::sin(view.mPitch),
                       std::cos(yaw) * std::cos(view.mPitch));

    Pigmo2::cView scene;
    FillCamera(scene.mCamera, eye, look, view.mFieldOfView, aspect);
    // The floor is the stands' top. The camera mirrored in it sees the reflection upside down, and its up
    // turned back over gives the picture as the real camera sees it in the floor.
    if (reflection)
    {
        scene.mCamera = Pigmo2::MirrorCameraInPlane(scene.mCamera, ring.mCentre.y);
        scene.mCamera.mOrientation.Row(1) = -scene.mCamera.mOrientation.Row(1);
        scene.mCamera.mMirror = !scene.mCamera.mMirror;
    }
    // The reflection's up is turned over, so its picture slides the other way.
    RaiseCamera(scene.mCamera, view.mRaise);
    scene.mCamera.mViewIndex = int32_t(viewIndex);
    scene.mSetup = &setup;
    PushView(&scene);
    if (clearDepth)
    {
        sClearParams clear;
        clear.mFlags = kClearZBuffer | kClearStencilBuffer;
        cRenderDevice::Current()->Clear(clear);
    }
    if (cRenderableBucketManager* buckets = BucketManager())
    {
        buckets->SaveActive();
        buckets->ActivateOnly(kPassMain, false);
        Scene::cSceneManagerDirectory* scenes = Scene::cSceneManagerDirectory::Get();
        scenes->Cull("main", viewIndex, scene, kCullFlags);
        scenes->AddVisible("main", viewIndex, scene, kMainPassNumber, nullptr);
        buckets->RenderPass(kPassMain);
        buckets->RestoreActive();
    }
    PopView();
}

float cCarousel::FloorLine() const
{
    return CarouselPictureRow(ShownView(), 0.0f, 0.0f);
}

void cCarousel::DrawFloor(MenuPoint topLeft, MenuPoint bottomRight, float alpha) const
{
    // A dark, glossy floor from the stands' line down, fading in from the box's sides and top, so that the
    // reflection under it shows at the reflection's alpha near the bikes and fades out below.
    const float top =
        topLeft.y + (bottomRight.y - topLeft.y) * std::clamp(FloorLine() - gLook.mFloorTop.Value(), 0.0f, 1.0f);
    const float middle = 0.5f * (topLeft.x + bottomRight.x);
    const float cover = std::clamp(alpha, 0.0f, 1.0f) * 255.0f;
    const Colour clear(kFloorColour.r, kFloorColour.g, kFloorColour.b, 0);
    const Colour near(kFloorColour.r, kFloorColour.g, kFloorColour.b,
                      uint8_t(cover * (1.0f - gLook.mReflectionAlpha.Value())));
    const Colour far(kFloorColour.r, kFloorColour.g, kFloorColour.b, uint8_t(cover * 0.9f));
    const float fadeTop = top + (bottomRight.y - top) * 0.15f;
    const float fadeBottom = top + (bottomRight.y - top) * 0.8f;
    DrawCornerColourRect({topLeft.x, top}, {middle, fadeTop}, clear, clear, near, clear, 0);
    DrawCornerColourRect({middle, top}, {bottomRight.x, fadeTop}, clear, clear, clear, near, 0);
    DrawCornerColourRect({topLeft.x, fadeTop}, {middle, fadeBottom}, clear, near, far, clear, 0);
    DrawCornerColourRect({middle, fadeTop}, {bottomRight.x, fadeBottom}, near, clear, clear, far, 0);
    DrawCornerColourRect({topLeft.x, fadeBottom}, {middle, bottomRight.y}, clear, far, clear, clear, 0);
    DrawCornerColourRect({middle, fadeBottom}, {bottomRight.x, bottomRight.y}, far, clear, clear, clear, 0);
}

void cCarousel::Draw(MenuPoint topLeft, MenuPoint bottomRight, float alpha)
{
    cRenderDevice* device = cRenderDevice::Current();
    if (!device || !device->DefaultSetup() || !Scene::cSceneManagerDirectory::Get() || Count() == 0 ||
        !RenderSetupDrawsPictures() || !gLook.mRenderBikes.Value() || alpha <= 0.0f)
        return;
    // The pictures are the box's size in the back buffer's pixels, so that each texel lands on one pixel.
    const sRenderTargetSetup& screen = *device->DefaultSetup();
    const float left = ScreenLeftWide(true), width = ScreenRightWide(true) - left, height = ScreenBottom();
    const float boxWidth = std::clamp((bottomRight.x - topLeft.x) / width, 0.0f, 1.0f);
    const float boxHeight = std::clamp((bottomRight.y - topLeft.y) / height, 0.0f, 1.0f);
    const uint32_t pixelsWide = uint32_t(std::lround(boxWidth * float(screen.mWidth)));
    const uint32_t pixelsHigh = uint32_t(std::lround(boxHeight * float(screen.mHeight)));
    if (pixelsWide == 0 || pixelsHigh == 0 || !mTargets.Fit(pixelsWide, pixelsHigh))
        return;
    const float aspect = float(pixelsWide) / float(pixelsHigh);

    CountFrame();
    // The next bike shows only while its angle on the ring keeps it in the picture.
    const bool next = PassAlpha(ePass::Next) > kNextBikeShown;
    PlaceBikes(PassSlot(ePass::Front), next ? PassSlot(ePass::Next) : kNoSlot);

    UIBatch::End();
    BeginSceneAfter2D();
    const bool made = mTargets.Begin();
    if (made)
    {
        if (next)
        {
            RenderToTarget(ePass::NextReflection, aspect);
            RenderToTarget(ePass::Next, aspect);
        }
        RenderToTarget(ePass::FrontReflection, aspect);
        RenderToTarget(ePass::Front, aspect);
    }
    EndSceneBefore2D();
    if (made)
        mTargets.CoverDrawn();
    UIBatch::Begin2DBlended();
    if (!made)
        return;
    // Each picture at its bike's fade, the floor's gloss over the reflections, the bikes over the floor.
    const float shown = std::clamp(alpha, 0.0f, 1.0f);
    // The reflections fade out from the stands' line to the box's bottom: in a low box they run on below it
    // and would end there in a hard line.
    const float fadeFrom = std::clamp(FloorLine(), 0.0f, 1.0f);
    if (next)
        mTargets.CompositeFading(uint32_t(ePass::NextReflection), topLeft, bottomRight, PassAlpha(ePass::Next) * shown,
                                 fadeFrom, kNextBikeSideFade);
    mTargets.CompositeFading(uint32_t(ePass::FrontReflection), topLeft, bottomRight, PassAlpha(ePass::Front) * shown,
                             fadeFrom);
    DrawFloor(topLeft, bottomRight, alpha);
    if (next)
        mTargets.CompositeFading(uint32_t(ePass::Next), topLeft, bottomRight, PassAlpha(ePass::Next) * shown, 1.0f,
                                 kNextBikeSideFade);
    mTargets.Composite(uint32_t(ePass::Front), topLeft, bottomRight, PassAlpha(ePass::Front) * shown);
}

void cCarousel::CountFrame()
{
    const auto now = std::chrono::steady_clock::now();
    if (mTimings.mFrames > 0)
    {
        const double seconds = std::chrono::duration<double>(now - mTimings.mLastDraw).count();
        mTimings.mSeconds += seconds;
        mTimings.mLongestFrame = std::max(mTimings.mLongestFrame, seconds);
    }
    mTimings.mLastDraw = now;
    ++mTimings.mFrames;
    ++mTimings.mDrawn;
}

void cCarousel::ReportTimings()
{
    // Only while the loader thread reads nothing.
    if (mTimings.mFrames > 1)
        DebugPrintf("Carousel timings: %d frames in %.2f s, %.1f a second, longest frame %.1f ms; %d bikes built, "
                    "longest build %.1f ms, longest read %.1f ms\n",
                    mTimings.mFrames, mTimings.mSeconds,
                    double(mTimings.mFrames - 1) / std::max(mTimings.mSeconds, 1e-6), mTimings.mLongestFrame * 1000.0,
                    mTimings.mBuilds, mTimings.mLongestBuild * 1000.0, double(mTimings.mLongestRead.load()) / 1000.0);
    mTimings.mFrames = mTimings.mBuilds = 0;
    mTimings.mSeconds = mTimings.mLongestFrame = mTimings.mLongestBuild = 0.0;
    mTimings.mLongestRead = 0;
}

void CreateCarousel()
{
    if (!gOwned)
    {
        gOwned = std::make_unique<cCarousel>();
        gCarousel = gOwned.get();
    }
}

void ReleaseCarousel()
{
    gCarousel = nullptr;
    gOwned.reset();
}
