#include "game/camera/race_camera.h"

#include "core/maths/random.h"
#include "game/camera/camera_nodes.h"
#include "game/camera/camera_set.h"
#include "game/camera/camera_tuning.h"
#include "game/flow/cheats.h"
#include "game/flow/fixed_step_runner.h"
#include "game/flow/game_flags.h"
#include "game/settings/game_settings.h"
#include "race/race_bike_list.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kDefaultFov = 1.15f;
constexpr float kZoomReferenceHalfAngle = 0.575f;
constexpr int32_t kBlurDecay = 24;
constexpr float kLookAtDistance = 10.0f;

eCameraMode ModeFromSetting(int value)
{
    return value >= 0 && value < kCameraModes ? eCameraMode(value) : eCameraMode::Chase1;
}

} // namespace

sCameraSet& CameraSet()
{
    static sCameraSet set;
    return set;
}

uint32_t CameraRandom(uint64_t& state)
{
    return RandomNext(&state);
}

void CameraRandomStir(uint64_t& state)
{
    state += static_cast<uint64_t>(static_cast<uint32_t>(GameStepCount));
}

uint32_t CameraRandomStirred(uint64_t& state)
{
    CameraRandomStir(state);
    return RandomNext(&state);
}

bool IsLocalPlayerBike(const cRaceBike& bike)
{
    return bike.Type() == eBikeType::Human;
}

cRaceCamera::cRaceCamera(int viewIndex, cRaceBike& target) : mViewIndex(viewIndex), mTarget(&target) {}

bool cRaceCamera::SetMode(eCameraMode mode)
{
    if (mode == eCameraMode::Helicopter && RenderCheats().On(eCheat::Toon))
        mode = eCameraMode::TrackCam;
    mMode = mode;
    mCut = true;
    mReturnMode = eCameraMode::None;
    return true;
}

void cRaceCamera::RequestNextMode()
{
    switch (mMode)
    {
    case eCameraMode::Chase1: mRequestedMode = eCameraMode::Chase2; break;
    case eCameraMode::Chase2: mRequestedMode = eCameraMode::Chase3; break;
    case eCameraMode::Chase3: mRequestedMode = eCameraMode::Cockpit1; break;
    case eCameraMode::Cockpit1: mRequestedMode = eCameraMode::Cockpit2; break;
    case eCameraMode::Cockpit2: mRequestedMode = eCameraMode::FrontWheel; break;
    default: mRequestedMode = eCameraMode::Chase1; break;
    }
}

void cRaceCamera::StartRace()
{
    SetMode(eCameraMode::TvCam);
    sAutoSwitchTuning& autoSwitch = gCameraTuning.mAutoSwitch;
    autoSwitch.mCamera.Set(false);
    autoSwitch.mBike.Set(true);
    gCameraTuning.mBike.mRandomSwitch.Set(false);
    if (GameFlags & kGameFlagReplay)
        return;
    const cRaceBike* bike = mTarget ? mTarget : mRequestedTarget;
    if (!bike || !IsLocalPlayerBike(*bike))
        return;
    const int port = bike->GameData().PlayerPort();
    if (port >= 0)
        SetMode(ModeFromSetting(PlayerBlock(port).mCameraType.Value()));
    autoSwitch.mCamera.Set(false);
    autoSwitch.mBike.Set(false);
}

void cRaceCamera::OnTargetChanged()
{
    if (IsLocalPlayerBike(*mTarget))
        return;
    if (mMode == eCameraMode::Cockpit1 || mMode == eCameraMode::Cockpit2)
        SetMode(eCameraMode::FrontWheel);
}

void cRaceCamera::Update(bool paused)
{
    const bool hold = paused || mTarget->mView.mInactive;
    sCameraSet& set = CameraSet();
    if (set.mForceCut)
        mCut = true;

    const eCameraMode startMode = mMode;
    const cRaceBike* startTarget = mTarget;
    if (mRequestedMode != eCameraMode::None && mRequestedMode != mMode)
        SetMode(mRequestedMode);
    mRequestedMode = eCameraMode::None;
    if (mRequestedTarget)
    {
        if (mRequestedTarget != mTarget)
        {
            mTarget = mRequestedTarget;
            mCut = true;
            OnTargetChanged();
        }
        gCameraTuning.mAutoSwitch.mBike.Set(false);
        mRequestedTarget = nullptr;
    }
    if (mMode != eCameraMode::Grid && mMode != eCameraMode::CutScene && UpdateDirector() && UpdateTargetSwitch())
    {
        TrackTrackNodes();
        TrackTvNodes();
    }
    if (mMode != startMode || mTarget != startTarget)
        mCut = true;
    mBlurAmount = std::max(mBlurAmount - kBlurDecay, 0);

    const bool movesWhenHeld =
        mMode == eCameraMode::RandomShot || mMode == eCameraMode::DebugFree || mMode == eCameraMode::DebugOrbit;
    if (hold && !movesWhenHeld && !mCut)
        return;

    mFocusPoint = mPosition + mDirection * Vector3Length(mLookAt - mPosition);
    mLookAtValid = false;
    const int passes = mCut ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        const bool cutPass = mCut;
        mCutPass = cutPass;
        const Vector3 oldPosition = mPosition;
        const Vector3 oldDirection = mDirection;
        mLookAtPrevious[1] = mLookAtPrevious[0];
        mLookAtPrevious[0] = mLookAt;
        RunModeStep();
        mCutPass = false;
        if (cutPass)
        {
            mPositionDelta = Vector3();
            mDirectionDelta = Vector3();
            mHeatHaze = 0.0f;
            if (!mLookAtValid)
                mLookAt = mPosition + mDirection * kLookAtDistance;
            mCut = false;
        }
        else
        {
            mPositionDelta = mPosition - oldPosition;
            mDirectionDelta = mDirection - oldDirection;
        }
    }

    mZoom = std::tan(kZoomReferenceHalfAngle) / std::tan(mFov * 0.5f);
    RepairFrame();
    if (!mLookAtValid)
        mLookAt = mPosition + mDirection * kLookAtDistance;
}

void cRaceCamera::RepairFrame()
{
    const float directionSq = mDirection.LengthSq();
    const float upSq = mUp.LengthSq();
    Vector3 side = mDirection;
    side.Cross(mUp);
    if (directionSq < 0.01f || upSq < 0.01f || side.LengthSq() < 0.0001f || std::isnan(directionSq) || std::isnan(upSq))
    {
        mDirection = {0.0f, 0.0f, 1.0f};
        mUp = {0.0f, 1.0f, 0.0f};
    }
    else if (directionSq < 0.99f || directionSq > 1.01f || upSq < 0.99f || upSq > 1.01f)
    {
        mDirection.Normalise();
        mUp.Normalise();
    }
    if (!(mFov > 0.0f && mFov < 3.0f))
        mFov = kDefaultFov;
}

Vector3 cRaceCamera::BikePosition() const
{
    // A cut pass sees the bike one step back, so that the ordinary pass after it primes every filter
    // with one step of motion.
    const sBikePose& pose = mTarget->mPose;
    return mCutPass ? pose.mPosition - pose.mVelocity : pose.mPosition;
}

void cRaceCamera::RunModeStep()
{
    const sCameraNodeLists& nodes = CameraNodes();
    switch (mMode)
    {
    case eCameraMode::Chase1:
    case eCameraMode::Chase2:
    case eCameraMode::Chase3: UpdateChase(int(mMode) - int(eCameraMode::Chase1)); break;
    case eCameraMode::Crash: UpdateCrash(); break;
    // Without nodes the trackside modes have nowhere to stand: they ride with the chase camera.
    case eCameraMode::TrackCam: nodes.mTrack.empty() ? UpdateChase(0) : UpdateTrackTv(false); break;
    case eCameraMode::TvCam: nodes.mTv.empty() ? UpdateChase(0) : UpdateTrackTv(true); break;
    case eCameraMode::Helicopter: UpdateHeliCam(); break;
    case eCameraMode::RandomShot: nodes.mShot.empty() ? UpdateChase(0) : UpdateShotCam(); break;
    case eCameraMode::RearView: UpdateRearView(); break;
    case eCameraMode::Mounted1:
    case eCameraMode::Mounted2:
    case eCameraMode::Mounted3:
    case eCameraMode::Mounted4:
    case eCameraMode::Mounted5:
    case eCameraMode::Mounted6: UpdateMounted(int(mMode) - int(eCameraMode::Mounted1)); break;
    case eCameraMode::FrontWheel: UpdateWheel(false); break;
    case eCameraMode::RearWheel: UpdateWheel(true); break;
    case eCameraMode::Grid: UpdateGrid(); break;
    case eCameraMode::CutScene: UpdateCutScene(); break;
    case eCameraMode::DebugFree: UpdateDebugFree(); break;
    case eCameraMode::DebugOrbit: UpdateDebugOrbit(); break;
    // The cockpit views need the bike model's cockpit cameras: without them they keep their frame.
    case eCameraMode::Cockpit1:
    case eCameraMode::Cockpit2: UpdateCockpit(int(mMode) - int(eCameraMode::Cockpit1)); break;
    default: break;
    }
}

bool CreateRaceCameras(const sCameraRaceLinks& links)
{
    ReleaseRaceCameras();
    sCameraSet& set = CameraSet();
    set.mLinks = links;
    set.mForceCut = false;
    if (!links.mBikes || links.mBikes->Count() == 0)
        return false;
    const RaceBikeList& bikes = *links.mBikes;

    // The players' bikes in player order, those without a player number last.
    std::vector<cRaceBike*> players;
    for (int i = 0; i < bikes.Count(); ++i)
        if (IsLocalPlayerBike(bikes.Bike(i)))
            players.push_back(&bikes.Bike(i));
    const auto playerIndex = [](const cRaceBike* bike) {
        const int port = bike->GameData().PlayerPort();
        return port < 0 ? kPlayerPorts : port;
    };
    std::stable_sort(players.begin(), players.end(),
                     [&](const cRaceBike* a, const cRaceBike* b) { return playerIndex(a) < playerIndex(b); });

    // Every view follows a bike that exists: with fewer bikes than views, there are fewer views.
    const int views = std::min(gCameraTuning.mGeneral.ViewCount(), std::max(bikes.Count(), 1));
    for (int v = 0; v < views; ++v)
    {
        cRaceBike& bike = v < static_cast<int>(players.size()) ? *players[static_cast<size_t>(v)] : bikes.Bike(v);
        set.mCameras.push_back(std::make_unique<cRaceCamera>(v, bike));
        if (Pigmo2::cCameraManager* manager = Pigmo2::cCameraManager::Get())
            manager->AddCamera(set.mCameras.back().get());
    }

    const bool filters = gGameSettings.Mode() == eGameMode::Demo && links.mDemoRacesStarted % 3 == 0;
    gCameraTuning.mAutoSwitch.mUnlockFilters.Set(filters);
    gCameraTuning.mAutoSwitch.mFilter.Set(filters);
    ResetTvMinFov();
    return true;
}

void ReleaseRaceCameras()
{
    sCameraSet& set = CameraSet();
    // The manager keeps pointers to the cameras: it lets them go first.
    if (Pigmo2::cCameraManager* manager = Pigmo2::cCameraManager::Get(); manager && !set.mCameras.empty())
        manager->ReleaseRaceObjects();
    set.mCameras.clear();
    set.mLinks = sCameraRaceLinks();
    set.mForceCut = false;
}

void UpdateRaceCameras(bool paused, const sCameraStep& step)
{
    sCameraSet& set = CameraSet();
    set.mStep = step;
    if (set.mCameras.size() == 2)
    {
        for (auto& camera : set.mCameras)
            camera->SetSplitSideBySide(step.mSplitSideBySide);
        if (step.mSplitSideBySide != set.mLastSplitSideBySide)
            set.mForceCut = true;
        set.mLastSplitSideBySide = step.mSplitSideBySide;
    }
    for (auto& camera : set.mCameras)
        camera->Update(paused);
    set.mForceCut = false;
}

void StartGridCameras()
{
    sCameraSet& set = CameraSet();
    for (auto& camera : set.mCameras)
    {
        camera->SetMode(eCameraMode::Grid);
        camera->ResetNodeIndices();
    }
    set.mForceCut = true;
}

void StartRaceCameras()
{
    sCameraSet& set = CameraSet();
    for (auto& camera : set.mCameras)
    {
        camera->StartRace();
        camera->ResetNodeIndices();
    }
    set.mForceCut = true;
}

void StartCutSceneCameras()
{
    for (auto& camera : CameraSet().mCameras)
    {
        camera->mRequestedMode = eCameraMode::CutScene;
        camera->SetMode(eCameraMode::CutScene);
        camera->ResetNodeIndices();
    }
    gCameraTuning.mAutoSwitch.mCamera.Set(false);
    gCameraTuning.mAutoSwitch.mBike.Set(false);
    gCameraTuning.mBike.mRandomSwitch.Set(false);
}

void UpdateHeldRaceCameras()
{
    UpdateRaceCameras(true, CameraSet().mStep);
}

void ResetTvMinFov()
{
    gCameraTuning.mMinimumFov.ResetTvValues();
}

int RaceCameraCount()
{
    return static_cast<int>(CameraSet().mCameras.size());
}

cRaceCamera& RaceCamera(int index)
{
    return *CameraSet().mCameras[static_cast<size_t>(index)];
}
