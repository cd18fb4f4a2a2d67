#include "game/render/camera_manager.h"

#include "core/debug_output.h"

#include <cmath>

namespace Pigmo2
{
namespace
{
cCameraManager* gCameraManager = nullptr;

void FillCamera(cCameraView& camera, const sViewCameraState& state)
{
    // Rows right, up, front with right = front × up and up' = right × front: the cameras' basis, under which
    // the models' front faces run clockwise on the screen, as the race's counter-clockwise culling expects.
    // The engine's look-at gives right = up × front, so its first row turns round.
    camera.mOrientation.SetLookAt(state.mDirection, state.mUp);
    camera.mOrientation.Row(0) = camera.mOrientation.Row(0) * -1.0f;
    // The basis is a reflection of a rotation: the view builds its frustum's side planes accordingly.
    camera.mMirror = true;
    camera.mPosition = state.mPosition;
    camera.SetWidthFromAngle(state.mFieldOfView);
    camera.mHeight = state.mAspect > 0.0f ? camera.mWidth / state.mAspect : camera.mWidth;
    camera.mNear = state.mNear;
    camera.mFar = state.mFar;
    camera.mDirty = true;
}
} // namespace

cCameraManager::cCameraManager()
{
    gCameraManager = this;
}

cCameraManager::~cCameraManager()
{
    if (gCameraManager == this)
        gCameraManager = nullptr;
}

cCameraManager* cCameraManager::Get()
{
    return gCameraManager;
}

bool cCameraManager::AddCamera(IViewCamera* camera)
{
    if (!camera)
        return false;
    if (mCameras.size() >= kMaxViews)
    {
        DebugPrintf("camera manager full (%u views); camera not added\n", kMaxViews);
        return false;
    }
    mCameras.push_back(camera);
    return true;
}

void cCameraManager::ReleaseRaceObjects()
{
    mCameras.clear();
    for (sSet& set : mSets)
        Resize(set, 0);
}

void cCameraManager::Resize(sSet& set, size_t count)
{
    // New views start from the camera defaults and new companion records zeroed.
    set.mViews.resize(count);
    set.mExtras.resize(count, std::array<uint8_t, kExtraBytes>{});
    set.mStates.resize(count);
}

void cCameraManager::UpdateViews()
{
    sSet& set = mSets[mCurrent];
    Resize(set, mCameras.size());
    for (size_t i = 0; i < mCameras.size(); ++i)
    {
        IViewCamera& camera = *mCameras[i];
        camera.UpdateShakeAndClip();
        camera.UpdateViewport();
        set.mStates[i] = camera.ViewState();
        FillCamera(set.mViews[i].mCamera, set.mStates[i]);
        set.mViews[i].mCamera.mViewIndex = int32_t(i);
    }
    mUpdateWritten = true;
}

cView* cCameraManager::GetView(uint32_t n)
{
    sSet& set = mSets[mCurrent ^ 1];
    return n < set.mViews.size() ? &set.mViews[n] : nullptr;
}

cView* cCameraManager::GetUpdateView(uint32_t n)
{
    sSet& set = mSets[mCurrent];
    return n < set.mViews.size() ? &set.mViews[n] : nullptr;
}

uint8_t* cCameraManager::GetViewExtra(uint32_t n)
{
    sSet& set = mSets[mCurrent ^ 1];
    return n < set.mExtras.size() ? set.mExtras[n].data() : nullptr;
}

const sViewCameraState* cCameraManager::GetViewState(uint32_t n) const
{
    const sSet& set = mSets[mCurrent ^ 1];
    return n < set.mStates.size() ? &set.mStates[n] : nullptr;
}

} // namespace Pigmo2
