// What a camera gives its view each drawn frame: the rectangle on the screen, the aspect, the clip
// distances, and the view record built from the frame.
#include "game/camera/camera_set.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "game/flow/cheats.h"
#include "game/settings/track_display_settings.h"
#include "render/bucket/view.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kStandardAspect = 0.75f; ///< Height / width of a 4:3 screen
constexpr float kWideAspectScale = 0.75f;
constexpr float kDrawDistanceBase = 50.0f;
constexpr float kDrawDistanceScale = 150.0f;

} // namespace

void SetViewportForIndex(cRaceCamera& camera, bool sideBySide)
{
    const int count = std::max(RaceCameraCount(), 1);
    const int i = camera.ViewIndex();
    float x = 0.0f, y = 0.0f, w = 1.0f, h = 1.0f;
    if (count == 2)
    {
        if (sideBySide)
        {
            x = 0.5f * static_cast<float>(i);
            w = 0.5f;
        }
        else
        {
            y = 0.5f * static_cast<float>(i);
            h = 0.5f;
        }
    }
    else if (count >= 3)
    {
        // With three views the lower right quarter stays empty.
        x = 0.5f * static_cast<float>(i & 1);
        y = 0.5f * static_cast<float>(i / 2);
        w = h = 0.5f;
    }
    if (RenderCheats().On(eCheat::Sketch))
    {
        w *= 0.5f;
        h *= 0.5f;
    }
    camera.SetViewport(x, y, w, h);
}

void cRaceCamera::UpdateViewport()
{
    SetViewportForIndex(*this, mSplitSideBySide);
    const sCameraRaceLinks& links = CameraSet().mLinks;
    float screen = kStandardAspect;
    if (links.mCustomDisplaySize && links.mDisplayWidth > 0 && links.mDisplayHeight > 0)
        screen = static_cast<float>(links.mDisplayHeight) / static_cast<float>(links.mDisplayWidth);
    mAspect = mViewportH / mViewportW * screen;
    if (links.mWideDisplay)
        mAspect *= kWideAspectScale;
}

void cRaceCamera::UpdateShakeAndClip()
{
    // The near plane moves out as the camera zooms in.
    mNearClip = std::clamp(mZoom * gTrackDisplay.mNearClip.Value(), gTrackDisplay.mMinNearClip.Value(),
                           gTrackDisplay.mMaxNearClip.Value());
    int draw = gCameraTuning.mGeneral.mDrawDistance.Value();
    if (RaceCameraCount() >= 3)
        draw = draw * 133 / 200;
    mFarClip =
        (static_cast<float>(draw) + kDrawDistanceBase) * CameraSet().mLinks.mTrackFarDistance / kDrawDistanceScale;
}

void cRaceCamera::FillView(cCameraView& view) const
{
    // Left-handed like the bike's frame (right = up x forward), so the picture is not mirrored.
    Vector3 right = mUp;
    right.Cross(mDirection).NormaliseSafe();
    Vector3 up = mDirection;
    up.Cross(right).NormaliseSafe();
    view.mPosition = mPosition;
    view.mOrientation.Row(0) = right;
    view.mOrientation.Row(1) = up;
    view.mOrientation.Row(2) = mDirection;
    view.SetWidthFromAngle(mFov);
    view.mHeight = view.mWidth * mAspect;
    view.mNear = mNearClip;
    view.mFar = mFarClip;
    view.mMirror = false;
    view.mDirty = true;
}
