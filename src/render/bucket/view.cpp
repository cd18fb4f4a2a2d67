#include "render/bucket/view.h"

#include "render/device/render_device.h"

#include "core/debug_output.h"
#include "core/maths/global_transform.h"
#include "core/maths/vector4.h"

#include <array>
#include <cmath>

namespace
{
constexpr uint32_t kViewStackSize = 16;
std::array<Pigmo2::cView*, kViewStackSize> gViews{};
uint32_t gViewCount = 0;
/// Pushes refused because the stack was full; their pops only undo the count.
uint32_t gRefusedPushes = 0;

void BindAndApply(Pigmo2::cView& view)
{
    view.Update();
    if (cRenderDevice* device = cRenderDevice::Current())
        device->SetRenderTargetSetup(view.mSetup);
    view.Apply();
}
} // namespace

float cCameraView::GetFovY() const
{
    return 2.0f * std::atan(mHeight * 0.5f);
}

float cCameraView::GetFovX() const
{
    return 2.0f * std::atan(mWidth * 0.5f);
}

void cCameraView::SetExplicitView(const Matrix44& view)
{
    mExplicitView = view;
    mUseExplicitView = true;
    mDirty = true;
}

void cCameraView::SetExplicitProjection(const Matrix44& projection)
{
    mExplicitProjection = projection;
    mUseExplicitProjection = true;
    mDirty = true;
}

void cCameraView::SetWidth(float width)
{
    mWidth = width;
    mDirty = true;
}

void cCameraView::SetWidthFromAngle(float angle)
{
    SetWidth(2.0f * std::tan(angle * 0.5f));
}

void cCameraView::SetHeightFromAngle(float angle)
{
    mHeight = 2.0f * std::tan(angle * 0.5f);
    mDirty = true;
}

namespace Pigmo2
{

cView::cViewRenderEnv::cViewRenderEnv() : cRenderEnv(kSlots, 0, 0)
{
    static constexpr const char* kNames[kSlots] = {"View",
                                                   "Proj",
                                                   "ViewProj",
                                                   "WorldCameraPos",
                                                   "WorldCameraRight",
                                                   "WorldCameraFront",
                                                   "WorldCameraUp",
                                                   "ObjectCameraRight",
                                                   "ObjectCameraFront",
                                                   "ObjectCameraUp"};
    for (uint32_t slot = 0; slot < kSlots; ++slot)
        BindGlobalRegister(slot, kNames[slot]);
}

cView::cView()
{
    ResetCamera();
}

void cView::ResetCamera()
{
    cCameraView& c = mCamera;
    c.mWidth = 1.0f;
    c.mHeight = 0.75f;
    c.mPosition = Vector3();
    c.mOrientation = Matrix33();
    c.mNear = 1.0f;
    c.mFar = 1000.0f;
    c.mExplicitView = Matrix44();
    c.mExplicitProjection = Matrix44();
    c.mUseExplicitView = c.mUseExplicitProjection = false;
    c.mMirror = false;
    c.mDirty = true;
    c.mViewIndex = -1;
}

void cView::Update()
{
    cCameraView& c = mCamera;
    if (!c.mDirty)
        return;
    c.mDirty = false;

    Matrix44& v = c.mView;
    if (c.mUseExplicitView)
    {
        v = c.mExplicitView;
        v.GetTransposedRotation(c.mOrientation);
        SetWorkingMatrixRotation(c.mOrientation);
        const Vector3 t(v[3].x, v[3].y, v[3].z);
        for (int col = 0; col < 3; ++col)
            c.mPosition[col] =
                -(t.x * c.mOrientation[0][col] + t.y * c.mOrientation[1][col] + t.z * c.mOrientation[2][col]);
    }
    else
    {
        v = Matrix44();
        for (int r = 0; r < 3; ++r)
        {
            for (int col = 0; col < 3; ++col)
                v[r][col] = c.mOrientation[col][r];
            v[3][r] = -(c.mPosition.x * c.mOrientation[r].x + c.mPosition.y * c.mOrientation[r].y +
                        c.mPosition.z * c.mOrientation[r].z);
        }
    }
    for (int r = 0; r < 3; ++r)
        c.mViewFrame.mRow[r] = Vector3(v[r].x, v[r].y, v[r].z);
    c.mViewFrame.mTranslation = Vector3(v[3].x, v[3].y, v[3].z);

    if (c.mUseExplicitProjection)
        c.mProjection = c.mExplicitProjection;
    else
    {
        // m22 stays 1: depth is taken from w, not rescaled to the clip range.
        Matrix44& p = c.mProjection;
        p = Matrix44();
        p[0].x = 2.0f / c.mWidth;
        p[1].y = 2.0f / c.mHeight;
        p[2].z = 1.0f;
        p[2].w = 1.0f;
        p[3].z = -(c.mNear * c.mFar / (c.mFar - c.mNear));
        p[3].w = 0.0f;
    }
    MatrixMultiply(c.mViewProjection, c.mView, c.mProjection);

    const Vector3& right = c.mOrientation.Row(0);
    const Vector3& up = c.mOrientation.Row(1);
    const Vector3& front = c.mOrientation.Row(2);
    const float mirror = c.mMirror ? -1.0f : 1.0f;
    const float hx = c.mWidth * 0.5f * mirror, hy = c.mHeight * 0.5f;
    const float xs[4] = {-hx, hx, -hx, hx};
    const float ys[4] = {-hy, -hy, hy, hy};
    Vector3 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = c.mPosition + front + right * xs[i] + up * ys[i];
    c.mFrustum.SetPerspective(corners, c.mPosition, front, c.mNear, c.mFar);
}

void cView::Apply()
{
    const cCameraView& c = mCamera;
    using S = cViewRenderEnv;
    mEnv.Written(S::kView).SetTransform(c.mViewFrame);
    mEnv.Written(S::kProj).SetMatrix(c.mProjection);
    mEnv.Written(S::kViewProj).SetMatrix(c.mViewProjection);
    mEnv.Written(S::kWorldCameraPos).SetVector3(c.mPosition.x, c.mPosition.y, c.mPosition.z);
    const uint32_t world[3] = {S::kWorldCameraRight, S::kWorldCameraUp, S::kWorldCameraFront};
    const uint32_t object[3] = {S::kObjectCameraRight, S::kObjectCameraUp, S::kObjectCameraFront};
    for (int r = 0; r < 3; ++r)
    {
        const Vector4& row = c.mView[r];
        mEnv.Written(world[r]).SetVector3(row.x, row.y, row.z);
        const Vector3& axis = c.mOrientation.Row(r);
        mEnv.Written(object[r]).SetVector3(axis.x, axis.y, axis.z);
    }
    mEnv.Apply(0);
}

} // namespace Pigmo2

void PushView(Pigmo2::cView* view)
{
    if (gViewCount >= kViewStackSize || gRefusedPushes)
    {
        DebugPrintf("view stack full (%u views); view not pushed\n", kViewStackSize);
        ++gRefusedPushes;
        return;
    }
    gViews[gViewCount++] = view;
    BindAndApply(*view);
}

void PopView()
{
    if (gRefusedPushes)
    {
        --gRefusedPushes;
        return;
    }
    if (gViewCount == 0)
        return;
    gViews[--gViewCount] = nullptr;
    if (gViewCount)
        BindAndApply(*gViews[gViewCount - 1]);
}

Pigmo2::cView* GetCurrentView()
{
    return gViewCount ? gViews[gViewCount - 1] : nullptr;
}
