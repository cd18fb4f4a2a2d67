#pragma once
// The race camera: one per view on the screen. It follows one target bike in one of the numbered modes
// and leaves a frame (position, direction, up, field of view) and the view's projection values for the
// camera manager to turn into a view. Cameras only read the race; nothing in the simulation reads them,
// and their random draws come from generators of their own.
//
// The race uses them in this order: the track load reads the node files (LoadCameraNodeFiles, in
// camera_nodes.h); once the bikes exist, CreateRaceCameras, which registers every camera with the camera
// manager, and StartGridCameras; each race step UpdateRaceCameras (UpdateHeldRaceCameras while the race
// is halted); StartRaceCameras when the racing phases begin, StartCutSceneCameras when a cut scene
// starts; ReleaseRaceCameras at unload, before the bikes go.
//
// The field of view is the whole horizontal angle: the view-plane width at unit distance is
// 2 tan(fov / 2) and its height that width times the aspect (height / width of the view in pixels). The
// camera manager takes the aspect the other way up, width / height, in ViewState.
#include "core/heap/newable.h"
#include "core/maths/matrix44.h"
#include "core/maths/vector3.h"
#include "game/render/camera_manager.h"

#include <cstdint>

class cRaceBike;
class cCollSkinKDTree;
class RaceBikeList;
class TrackSpline;

enum class eCameraMode : int32_t
{
    Chase1,
    Chase2,
    Chase3,
    Cockpit1,
    Cockpit2,
    Crash,
    TrackCam,
    Helicopter,
    RandomShot,
    TvCam,
    RearView,
    Mounted1,
    Mounted2,
    Mounted3,
    Mounted4,
    Mounted5,
    Mounted6,
    FrontWheel,
    RearWheel,
    Grid,
    DebugFree,
    DebugOrbit,
    CutScene,
    Count,
    None = -1,
};
inline constexpr int kCameraModes = int(eCameraMode::Count);
inline constexpr int kMaxRaceCameras = 4;

/// The cut scene's camera of this step: false when none is current.
using CutSceneCameraFn = bool (*)(Matrix44& view, float& fov);

/// What the cameras read of the race. The race set-up fills it before CreateRaceCameras; it must stay
/// valid until ReleaseRaceCameras.
struct sCameraRaceLinks
{
    RaceBikeList* mBikes = nullptr;
    const TrackSpline* mSpline = nullptr;
    const cCollSkinKDTree* mCollision = nullptr; ///< Null: cameras are not kept out of the track
    int32_t mTrackIndex = -1;                    ///< 0..34, for the per-track smallest fields of view
    float mTrackFarDistance = 1000.0f;           ///< World units
    int32_t mDemoRacesStarted = 0;               ///< Demo races started so far (demo game mode)
    bool mCustomDisplaySize = false;             ///< The aspect then follows mDisplayWidth x mDisplayHeight
    int32_t mDisplayWidth = 640;
    int32_t mDisplayHeight = 480;
    bool mWideDisplay = false;
    CutSceneCameraFn mCutSceneCamera = nullptr;
};

/// What changes from step to step; the race step passes it to UpdateRaceCameras.
struct sCameraStep
{
    int32_t mRaceFrame = 0;           ///< The race frame counter
    int32_t mRacePhase = 0;           ///< The race phase (4 grid, 5 umbrella girls, 6 spin, 7 on racing)
    bool mSplitSideBySide = true;     ///< With two views: side by side, else one above the other
    int32_t mReplayViewingState = -1; ///< While a replay is watched: its viewing state
};

class cRaceCamera : public Pigmo2::IViewCamera, public DeclareNewable
{
public:
    cRaceCamera(int viewIndex, cRaceBike& target);

    /// One step; paused holds the frame (see the hold rule in the source).
    void Update(bool paused);
    /// Stores the mode with a cut; clears the return mode. Toon rendering turns the helicopter into
    /// the trackside camera.
    bool SetMode(eCameraMode mode);
    /// The player's camera button: 0 -> 1 -> 2 -> 3 -> 4 -> 17 -> 0, from any other mode 0.
    void RequestNextMode();
    /// Race start: the tv camera for views of computer-ridden bikes, the player's own choice otherwise.
    void StartRace();
    /// Cockpit views exist only for a local player's bike.
    void OnTargetChanged();
    /// Both nearest-node indices back to the first node.
    void ResetNodeIndices()
    {
        mTrackNode = 0;
        mTvNode = 0;
    }

    /// Per drawn frame, before the view is built: the shake of the direction and the clip distances,
    /// then the rectangle.
    void UpdateShakeAndClip() override;
    void UpdateViewport() override;
    /// The frame and projection values as the camera manager reads them.
    Pigmo2::sViewCameraState ViewState() const override;
    /// 0 .. 0.05: the riding cameras shake with speed, less as the rider tucks in.
    float GetShakeAmount() const;

    int ViewIndex() const { return mViewIndex; }
    eCameraMode Mode() const { return mMode; }
    /// The mode the crash camera goes back to; None outside a crash.
    eCameraMode ReturnMode() const { return mReturnMode; }
    cRaceBike& Target() const { return *mTarget; }
    const Vector3& Position() const { return mPosition; }
    const Vector3& Direction() const { return mDirection; }
    const Vector3& Up() const { return mUp; }
    float Fov() const { return mFov; }
    float Zoom() const { return mZoom; }
    float NearClip() const { return mNearClip; }
    float FarClip() const { return mFarClip; }
    float Aspect() const { return mAspect; }
    bool SplitSideBySide() const { return mSplitSideBySide; }
    void SetSplitSideBySide(bool sideBySide) { mSplitSideBySide = sideBySide; }
    /// Fractions of the screen, origin top left.
    float ViewportX() const { return mViewportX; }
    float ViewportY() const { return mViewportY; }
    float ViewportW() const { return mViewportW; }
    float ViewportH() const { return mViewportH; }
    void SetViewport(float x, float y, float w, float h)
    {
        mViewportX = x;
        mViewportY = y;
        mViewportW = w;
        mViewportH = h;
    }
    const Vector3& PositionDelta() const { return mPositionDelta; }
    const Vector3& DirectionDelta() const { return mDirectionDelta; }
    const Vector3& LookAt() const { return mLookAt; }
    int32_t BlurAmount() const { return mBlurAmount; }
    float HeatHaze() const { return mHeatHaze; }
    bool CutPending() const { return mCut; }
    int32_t TrackNodeIndex() const { return mTrackNode; }
    int32_t TvNodeIndex() const { return mTvNode; }

    // Written by others and applied at the next update.
    eCameraMode mRequestedMode = eCameraMode::None;
    cRaceBike* mRequestedTarget = nullptr;
    eCameraMode mSavedMode = eCameraMode::None; ///< Kept by the bike's input step for temporary modes
    int32_t mBlurAmount = 0;                    ///< 0..255
    bool mCut = true;

private:
    void RunModeStep();
    void RepairFrame();
    /// The target's position as the current pass sees it.
    Vector3 BikePosition() const;

    // Mode steps.
    void UpdateChase(int set);
    void UpdateCockpit(int set);
    void UpdateRearView();
    void UpdateMounted(int mount);
    void UpdateWheel(bool rear);
    void UpdateCrash();
    void UpdateGrid();
    void UpdateCutScene();
    void UpdateTrackTv(bool tv);
    void UpdateHeliCam();
    void UpdateShotCam();
    void UpdateDebugFree();
    void UpdateDebugOrbit();

    // Director.
    bool UpdateDirector();
    bool UpdateTargetSwitch();
    void TrackTrackNodes();
    void TrackTvNodes();
    void SetAimAngles(float yaw, float pitch, bool cut, bool steer);
    void AimAt(const Vector3& v, bool cut, bool steer);
    void RotateBikeCameras(bool fromCrash);

    /// Moves a point out of the track's collision geometry.
    void CollideWithTrack(Vector3& point, bool followRider) const;
    /// The point of the bike the television cameras aim at; with the camera's movement of this step, led
    /// by the bike's velocity relative to the camera.
    Vector3 FocalPoint(const Vector3* cameraMovement) const;
    /// The rider-or-bike point the trackside camera aims at, with its random focus applied.
    Vector3 TrackFocus(const Vector3& cameraMovement);

    int mViewIndex;
    eCameraMode mMode = eCameraMode::Chase1;
    eCameraMode mReturnMode = eCameraMode::None;

    Vector3 mPosition;
    Vector3 mDirection{1.0f, 0.0f, 0.0f};
    Vector3 mUp{0.0f, 1.0f, 0.0f};
    float mFov = 1.3333334f; ///< Radians, whole horizontal angle
    float mNearClip = 0.3f;
    float mFarClip = 1000.0f;
    float mZoom = 1.0f; ///< tan(0.575) / tan(fov / 2)
    float mViewportX = 0.0f, mViewportY = 0.0f, mViewportW = 1.0f, mViewportH = 1.0f;
    float mAspect = 1.0f;
    bool mSplitSideBySide = true;
    bool mCutPass = false;

    Vector3 mPositionDelta;
    Vector3 mDirectionDelta;
    float mHeatHaze = 0.0f;

    cRaceBike* mTarget;

    // Chase.
    Vector3 mSmoothTarget;
    float mLateralGain = 0.5f;
    float mSmoothSpeed = 0.0f;
    float mCrashFollow = 0.0f; ///< 0 follows the bike, 1 the thrown rider
    bool mKeepHeight = false;
    Vector3 mHeading{0.0f, 0.0f, 1.0f}; ///< Mounted cameras' smoothed heading
    float mSmoothLateral = 0.0f;
    Vector3 mHeadOffset;
    Vector3 mWheelieOffset;

    // Crash camera.
    int32_t mCrashCountdown = 0;
    Vector3 mAimAcceleration;
    Vector3 mAimVelocity;
    int32_t mFollowRider = 0;
    int32_t mWideShotTimer = 0;

    // Trackside.
    int32_t mTrackNode = 0;
    int32_t mTvNode = 0;
    bool mFirstNode = true;
    bool mNodeChanged = false;
    int32_t mZoomCounter = 0;
    int32_t mLastZoomChange = 0;
    bool mRandomFocus = false;
    bool mTargetWasOffTrack = false;
    Vector3 mTvPosition;
    float mTvFov = 1.15f;
    bool mAimLocked = false;
    Vector3 mAimPoint;
    float mYaw = 0.0f, mPitch = 0.0f, mYawVelocity = 0.0f, mPitchVelocity = 0.0f;
    bool mLastCallWasCut = false;
    int32_t mShotNode = 0;
    uint16_t mHeliSegment = 0;
    int16_t mHeliStep = 0;
    float mWobble[2] = {};
    bool mHeliCutPending = false;

    // Director.
    int32_t mLastTargetSwitch = -100000;
    int32_t mTargetSwitchInterval = 0;
    int32_t mPendingTargetSlot = -1;
    bool mWasCrashed = false;

    // Grid.
    int32_t mLastPhase = 0;
    float mGridProgress = 0.0f;
    float mGridIncrement = 0.0f;

    // Look-at point.
    bool mLookAtValid = false;
    Vector3 mLookAt;
    Vector3 mLookAtPrevious[2];
    Vector3 mFocusPoint;
};

/// Whether the director may cut from the current mode to the candidate: never between two trackside
/// views, nor within one group of on-bike, forward-looking or backward-looking shots.
bool IsDifferentShot(eCameraMode candidate, eCameraMode current);

/// Builds one camera per view ("camera/num_cameras", at least one) on the human players' bikes in
/// player order, then on race bikes by index; every view gets an existing bike. False without bikes.
bool CreateRaceCameras(const sCameraRaceLinks& links);
/// Destroys the cameras; the race unload calls it before its heap level goes.
void ReleaseRaceCameras();
/// Once per race step (paused false), or per step while paused or a screen holds the race (true).
void UpdateRaceCameras(bool paused, const sCameraStep& step);
/// Grid phases: every camera in the grid mode, with a cut.
void StartGridCameras();
/// Racing phases and restarts.
void StartRaceCameras();
/// A cut scene starts.
void StartCutSceneCameras();
/// UpdateRaceCameras held, with the last step's counters: for a runner that halts the race.
void UpdateHeldRaceCameras();
/// Every "camera/tv/min_fov/<track>" back to 0.4.
void ResetTvMinFov();

int RaceCameraCount();
cRaceCamera& RaceCamera(int index);
/// Sets the rectangle of view index i among the race's views for one split orientation.
void SetViewportForIndex(cRaceCamera& camera, bool sideBySide);
