#pragma once
// The pickers' 3D camera: it eases from view to view, the ease's speed being part of each view, and the
// state machine that picks those views as the player presses the view and back buttons.

#include "core/maths/vector3.h"

#include <array>
#include <cstdint>

/// One fixed view of the carousel, relative to the front bike's stand.
struct sCarouselView
{
    Vector3 mPosition;         ///< Metres: x to the stand's right, y up, z out of the ring toward the viewer
    float mSpeed = 0.04f;      ///< Added to the blend every frame while moving to this view
    float mYaw = 0.0f;         ///< Radians
    float mPitch = 0.0f;       ///< Radians, positive looking down
    float mFieldOfView = 0.8f; ///< Radians, vertical
    /// Of the picture's half height: how far above the picture's middle the view's axis passes, so that a
    /// short box shows more below the axis (the stand) than above it
    float mRaise = 0.0f;
    bool mFlag = false;
};

/// 0..1 down the picture: where the view sees a point height metres above the front stand's foot and toward
/// metres from the stand's middle toward the camera (in the view's upright plane).
float CarouselPictureRow(const sCarouselView& view, float height, float toward);

class cCarouselCamera
{
public:
    /// Starts easing toward view, from where the camera is now (a blend in progress is stepped once first).
    /// arrived: take the view at the next update. The first move takes the view at once. The view must
    /// outlive the move.
    void MoveTo(const sCarouselView& view, bool arrived);
    /// One frame of the ease: a cosine from the start view to the target.
    void Update();
    bool IsMoving() const { return mBlend != 1.0f; }
    const sCarouselView& Current() const { return mCurrent; }
    float Blend() const { return mBlend; }

private:
    sCarouselView mCurrent;
    sCarouselView mStart;
    const sCarouselView* mTarget = nullptr;
    float mBlend = 1.0f;
    float mYawDelta = 0.0f;
    float mPitchDelta = 0.0f;
};

/// Up to 16 camera states, each with three direction values that the screens weight their panels by, a
/// callback that moves the camera, and up to 8 links followed on button masks.
class cCarouselCameraStateMachine
{
public:
    static constexpr int32_t kStates = 16;
    static constexpr int32_t kLinks = 8;
    using Callback = void (*)(int32_t state);

    cCarouselCameraStateMachine() { Reset(); }
    void Reset();
    void SetStateDirections(int32_t state, bool a, bool b, bool c);
    void SetStateCallback(int32_t state, Callback callback);
    /// False when either state is outside the table or a state's links are full (that link is dropped).
    bool AddLink(int32_t from, int32_t to, uint32_t mask, bool bothWays);
    void GoToState(int32_t state, bool atOnce);
    /// Follows the first link of the current state whose mask shares a bit with buttons; otherwise blends on.
    void HandleInput(uint32_t buttons);

    int32_t CurrentIndex() const { return mCurrentIndex; }
    /// 0..1 each; the blended direction values.
    const std::array<float, 3>& Values() const { return mValues; }

private:
    struct sLink
    {
        uint32_t mMask = 0;
        int32_t mTo = -1;
    };
    struct sState
    {
        bool mEnabled = false;
        std::array<bool, 3> mDirections{};
        int32_t mLinkCount = 0;
        std::array<sLink, kLinks> mLinks{};
        Callback mCallback = nullptr;
    };

    std::array<float, 3> mValues{};
    std::array<float, 3> mStartValues{};
    std::array<float, 3> mTargetValues{};
    float mBlend = 1.0f;
    std::array<sState, kStates> mStates{};
    int32_t mCurrentIndex = -1;
};

/// The one state machine of the carousel screens.
cCarouselCameraStateMachine& CarouselCameraStates();
