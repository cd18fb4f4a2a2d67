// The camera manager: one view per registered camera, built from the camera's state, drawn one frame after
// it was written, with a zeroed companion record beside each view.

#include "game/render/camera_manager.h"
#include "render/scene/scene_object.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Pigmo2::cCameraManager;

class cFixedCamera : public Pigmo2::IViewCamera
{
public:
    void UpdateShakeAndClip() override { ++mShakes; }
    void UpdateViewport() override { ++mViewports; }
    Pigmo2::sViewCameraState ViewState() const override { return mState; }

    Pigmo2::sViewCameraState mState;
    int mShakes = 0;
    int mViewports = 0;
};

TEST(CameraManager, ViewsFollowTheirCamerasOneFrameLate)
{
    cCameraManager manager;
    EXPECT_EQ(cCameraManager::Get(), &manager);
    cFixedCamera camera;
    camera.mState.mPosition = Vector3(1, 2, 3);
    camera.mState.mDirection = Vector3(0, 0, 1);
    camera.mState.mFieldOfView = 1.5707964f; // 90 degrees: width 2 at unit distance
    camera.mState.mAspect = 2.0f;
    camera.mState.mViewport = {0.5f, 0.0f, 0.5f, 1.0f};
    ASSERT_TRUE(manager.AddCamera(&camera));

    manager.UpdateViews();
    EXPECT_EQ(camera.mShakes, 1);
    EXPECT_EQ(camera.mViewports, 1);
    EXPECT_EQ(manager.GetView(0), nullptr) << "nothing drawn before the first flip";
    manager.Flip();
    const Pigmo2::cView* view = manager.GetView(0);
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->mCamera.mWidth, 2.0f, 1e-5f);
    EXPECT_NEAR(view->mCamera.mHeight, 1.0f, 1e-5f);
    EXPECT_EQ(view->mCamera.mPosition.y, 2.0f);
    EXPECT_EQ(view->mCamera.mViewIndex, 0);
    EXPECT_EQ(view->mCamera.mOrientation.Row(2).z, 1.0f) << "front along the direction";
    EXPECT_NEAR(view->mCamera.mOrientation.Row(1).y, 1.0f, 1e-6f) << "up kept upright";
    // Right = direction × up: looking along +z with +y up, the right of the picture is -x.
    EXPECT_NEAR(view->mCamera.mOrientation.Row(0).x, -1.0f, 1e-6f) << "right = direction x up";
    EXPECT_EQ(manager.GetViewState(0)->mViewport.mLeft, 0.5f);

    // The frustum built from that basis holds small objects in the picture and drops those outside it.
    Pigmo2::cView built = *view;
    built.Update();
    struct
    {
        Vector3 mCentre;
        bool mVisible;
    } spheres[] = {{{1.5f, 2.0f, 13.0f}, true},
                   {{-2.0f, 2.5f, 13.0f}, true},
                   {{1.0f, 2.0f, -7.0f}, false},
                   {{30.0f, 2.0f, 13.0f}, false},
                   {{1.0f, 20.0f, 13.0f}, false}};
    for (const auto& s : spheres)
        EXPECT_EQ(Scene::SphereInView(built, {s.mCentre, 0.3f}), s.mVisible)
            << s.mCentre.x << " " << s.mCentre.y << " " << s.mCentre.z;

    // The next update writes the other set; the drawn one keeps the old position until the flip.
    camera.mState.mPosition = Vector3(7, 8, 9);
    manager.UpdateViews();
    EXPECT_EQ(manager.GetView(0)->mCamera.mPosition.x, 1.0f);
    EXPECT_EQ(manager.GetUpdateView(0)->mCamera.mPosition.x, 7.0f);
    manager.Flip();
    EXPECT_EQ(manager.GetView(0)->mCamera.mPosition.x, 7.0f);
}

TEST(CameraManager, HoldsFourViewsWithZeroedCompanionRecords)
{
    cCameraManager manager;
    cFixedCamera cameras[5];
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(manager.AddCamera(&cameras[i]));
    EXPECT_FALSE(manager.AddCamera(&cameras[4])) << "a fifth view";
    EXPECT_FALSE(manager.AddCamera(nullptr));
    manager.UpdateViews();
    manager.Flip();
    EXPECT_EQ(manager.ViewCount(), 4u);
    for (uint32_t n = 0; n < 4; ++n)
    {
        const uint8_t* extra = manager.GetViewExtra(n);
        ASSERT_NE(extra, nullptr);
        for (uint32_t b = 0; b < cCameraManager::kExtraBytes; ++b)
            EXPECT_EQ(extra[b], 0) << n;
    }
    EXPECT_EQ(manager.GetViewExtra(4), nullptr);
    manager.ReleaseRaceObjects();
    EXPECT_EQ(manager.ViewCount(), 0u);
    EXPECT_EQ(manager.GetView(0), nullptr);
}

} // namespace
