// The automatic director: it cuts between trackside views, the helicopter and the bike-mounted cameras as
// the target passes the tv nodes, follows the modes that nodes force, and switches between the leading
// bikes.
#include "game/camera/camera_nodes.h"
#include "game/camera/camera_set.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"

#include <algorithm>
#include <initializer_list>

namespace
{

constexpr int32_t kOpeningFrames = 100;      ///< Before this race frame the director shows node 0
constexpr int32_t kSwitchSettleSteps = 180;  ///< No new shot this soon after a target switch
constexpr int32_t kCrashedTooLong = 300;     ///< Steps a crashed target is watched before switching away
constexpr int kLeadingPlaces = 6;            ///< A new target is one of the first places
constexpr int32_t kSwitchIntervalBase = 500; ///< Steps
constexpr int32_t kSwitchIntervalSpread = 500;
constexpr int kMaxShotDraws = 64; ///< Most shots qualify; the bound only keeps a bad sequence finite

using enum eCameraMode;

bool InGroup(eCameraMode mode, std::initializer_list<eCameraMode> group)
{
    return std::find(group.begin(), group.end(), mode) != group.end();
}

/// The mode a node forces, or None. The table is searched in full; the last match counts.
eCameraMode ForcedMode(uint32_t flags, bool localPlayer)
{
    struct sForced
    {
        uint32_t mFlags;
        eCameraMode mMode;
    };
    static constexpr sForced kTable[] = {
        {0x10000, Helicopter}, {0x11000, Cockpit1}, {0x12000, Mounted1}, {0x13000, Mounted2},   {0x14000, Mounted3},
        {0x15000, Mounted4},   {0x16000, Mounted5}, {0x17000, Mounted6}, {0x18000, FrontWheel}, {0x19000, RearWheel},
    };
    eCameraMode mode = None;
    for (const sForced& entry : kTable)
        if ((flags & kTrackCamForcedMask) == entry.mFlags)
            mode = entry.mMode == Cockpit1 && !localPlayer ? FrontWheel : entry.mMode;
    return mode;
}

/// A drawn number of 0..191 as a shot.
eCameraMode ShotFromDraw(uint32_t h, bool helicopter)
{
    if (h < 16)
        return helicopter ? Helicopter : None;
    if (h < 48)
        return TvCam;
    static constexpr eCameraMode kShots[] = {FrontWheel, RearWheel, Mounted1, Mounted2,
                                             Mounted3,   Mounted4,  Mounted5, Mounted6};
    if (h < 176)
        return kShots[(h - 48) / 16];
    return Crash;
}

} // namespace

bool IsDifferentShot(eCameraMode candidate, eCameraMode current)
{
    if ((candidate == Helicopter) != (current == Helicopter))
        return true;
    const auto trackside = [](eCameraMode m) { return m == TrackCam || m == TvCam; };
    if (trackside(candidate) && trackside(current))
        return false;
    for (const auto group :
         {std::initializer_list<eCameraMode>{Mounted1, Mounted2, Mounted3, Mounted4, Mounted5, Mounted6, FrontWheel,
                                             RearWheel},
          {Chase1, Chase2, Chase3, Cockpit1, Cockpit2, Mounted2, Mounted3, Mounted5, Mounted6, FrontWheel},
          {RearView, Mounted1, Mounted4, RearWheel}})
        if (InGroup(candidate, group) && InGroup(current, group))
            return false;
    return true;
}

bool cRaceCamera::UpdateDirector()
{
    sCameraSet& set = CameraSet();
    const sAutoSwitchTuning& autoSwitch = gCameraTuning.mAutoSwitch;
    const int32_t now = set.mStep.mRaceFrame;
    mNodeChanged = false;
    TrackTrackNodes();
    TrackTvNodes();

    const int32_t crashTicks = mTarget->mCrash.mCrashTicks;
    eCameraMode candidate = None;
    if (crashTicks != 0 && !mWasCrashed && autoSwitch.mCamera.Value())
    {
        if (mMode == Helicopter)
            candidate = TrackCam;
        else if (mMode == TrackCam)
            candidate = Helicopter;
        else
            candidate = (now & 4) ? Helicopter : TrackCam;
    }
    mWasCrashed = crashTicks > 0;

    if (mNodeChanged || mCut)
    {
        if (autoSwitch.mCamera.Value() && crashTicks == 0)
        {
            if (now < kOpeningFrames)
            {
                candidate = TrackCam;
                mFirstNode = true;
                mTrackNode = 0;
                mCut = true;
            }
            else
            {
                uint64_t& random = set.mRandom.mDirectorMode;
                if ((CameraRandomStirred(random) & 0xFF) < 128 && now - mLastTargetSwitch > kSwitchSettleSteps)
                {
                    const bool helicopter = !CameraNodes().mHeli.empty();
                    for (int draw = 0; draw < kMaxShotDraws; ++draw)
                    {
                        candidate = ShotFromDraw(CameraRandom(random) % 192, helicopter);
                        if (candidate != None && IsDifferentShot(candidate, mMode))
                            break;
                        candidate = None;
                    }
                }
            }
        }
        if (candidate != None)
            mReturnMode = None;
        else if (mReturnMode != None)
        {
            candidate = mReturnMode;
            mReturnMode = None;
        }
        const bool trackside = mMode == TrackCam || mMode == TvCam;
        const bool candidateTrackside = candidate == TrackCam || candidate == TvCam;
        if ((trackside && candidate == None) || candidateTrackside)
        {
            const eCameraMode kind = candidate == None ? mMode : candidate;
            const std::vector<sTrackCamNode>& nodes = kind == TrackCam ? CameraNodes().mTrack : CameraNodes().mTv;
            const int index = kind == TrackCam ? mTrackNode : mTvNode;
            if (index >= 0 && index < static_cast<int>(nodes.size()) &&
                (nodes[static_cast<size_t>(index)].mFlags & kTrackCamForcedMode))
                if (const eCameraMode forced =
                        ForcedMode(nodes[static_cast<size_t>(index)].mFlags, IsLocalPlayerBike(*mTarget));
                    forced != None)
                {
                    candidate = forced;
                    mReturnMode = kind;
                }
        }
    }

    if (candidate == None || candidate == mMode)
        return false;
    const eCameraMode returnMode = mReturnMode;
    SetMode(candidate);
    mReturnMode = returnMode;
    return true;
}

bool cRaceCamera::UpdateTargetSwitch()
{
    if (!gCameraTuning.mAutoSwitch.mBike.Value())
        return false;
    sCameraSet& set = CameraSet();
    if (!set.mLinks.mBikes)
        return false;
    const int32_t now = set.mStep.mRaceFrame;
    if (mCut)
        mPendingTargetSlot = -1;
    const int32_t crashTicks = mTarget->mCrash.mCrashTicks;
    if (crashTicks <= kCrashedTooLong && now <= mLastTargetSwitch + mTargetSwitchInterval)
        return false;

    const std::vector<cRaceBike*>& order = set.mLinks.mBikes->CurrentRaceOrder();
    if (order.empty())
        return false;
    uint64_t& random = set.mRandom.mDirectorTarget;
    const int count = static_cast<int>(order.size());
    const int first = static_cast<int>(CameraRandom(random) % static_cast<uint32_t>(std::min(count, kLeadingPlaces)));
    // Walk on to the first bike still riding; when every bike is down, keep the current target.
    cRaceBike* chosen = nullptr;
    for (int step = 0; step < count && !chosen; ++step)
    {
        cRaceBike* bike = order[static_cast<size_t>((first + step) % count)];
        if (bike->mCrash.mCrashTicks == 0)
            chosen = bike;
    }
    if (!chosen || chosen == mTarget)
        return false;
    mCut = true;
    mTargetSwitchInterval = kSwitchIntervalBase + static_cast<int32_t>(CameraRandom(random) % kSwitchIntervalSpread);
    mLastTargetSwitch = now;
    mTarget = chosen;
    OnTargetChanged();
    return true;
}
