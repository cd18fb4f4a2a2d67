#pragma once
// Views: a camera record, the matrices and frustum derived from it, the environment that publishes the camera
// registers, and the render-target set-up it draws into. Passes push a view before drawing and pop it after.

#include "render/bucket/render_env.h"

#include "core/maths/frustum.h"
#include "core/maths/matrix33.h"
#include "core/maths/matrix43.h"
#include "core/maths/matrix44.h"
#include "core/maths/vector3.h"

#include <cstdint>

struct sRenderTargetSetup;

/// The camera record the game's cameras fill and copy into views.
class cCameraView
{
public:
    cCameraView() = default;
    void CopyFrom(const cCameraView& other) { *this = other; }

    /// 2 atan(height / 2), in radians.
    float GetFovY() const;
    float GetFovX() const;
    void SetExplicitView(const Matrix44& view);
    void SetExplicitProjection(const Matrix44& projection);
    void SetWidth(float width);
    /// From an angle in radians: 2 tan(angle / 2).
    void SetWidthFromAngle(float angle);
    void SetHeightFromAngle(float angle);

    float mWidth = 1.0f;   ///< View-plane width at distance 1
    float mHeight = 0.75f; ///< View-plane height at distance 1
    Vector3 mPosition;
    Matrix33 mOrientation; ///< Rows: right, up, front in world space
    float mNear = 1.0f;    ///< Metres
    float mFar = 1000.0f;  ///< Metres
    Frustum mFrustum;
    Matrix44 mView; ///< World to view
    Matrix43 mViewFrame;
    Matrix44 mProjection;
    Matrix44 mViewProjection;
    Matrix44 mExplicitView;
    Matrix44 mExplicitProjection;
    bool mUseExplicitView = false;
    bool mUseExplicitProjection = false;
    uint32_t mCameraWords[2] = {};
    bool mMirror = false;
    bool mDirty = true;
    int32_t mViewIndex = -1;
};

namespace Pigmo2
{

class cView
{
public:
    class cViewRenderEnv : public cRenderEnv
    {
    public:
        enum eSlot : uint32_t
        {
            kView,
            kProj,
            kViewProj,
            kWorldCameraPos,
            kWorldCameraRight,
            kWorldCameraFront,
            kWorldCameraUp,
            kObjectCameraRight,
            kObjectCameraFront,
            kObjectCameraUp,
            kSlots,
        };
        cViewRenderEnv();
    };

    cView();
    cView(const cView& other) = default;
    cView& operator=(const cView& other) = default;

    void ResetCamera();
    /// Recomputes the matrices and the frustum when the record is dirty.
    void Update();
    /// Writes the camera registers into the view environment and applies it.
    void Apply();

    cCameraView mCamera;
    cViewRenderEnv mEnv;
    sRenderTargetSetup* mSetup = nullptr; ///< Null draws to the screen
};

} // namespace Pigmo2

/// Puts the view on the stack, updates it, binds its set-up and applies it.
void PushView(Pigmo2::cView* view);
/// Removes the top view; the one below, if any, is updated, bound and applied again.
void PopView();
Pigmo2::cView* GetCurrentView();
