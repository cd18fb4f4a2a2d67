#pragma once
// Transforms of the legacy layer: the orthographic 2D projection, perspective, look-at view and world
// matrix, whose products feed the fixed pipeline and the legacy vertex-shader constants.

#include "core/maths/matrix33.h"
#include "core/maths/matrix44.h"
#include "core/maths/vector3.h"

#include <cstdint>

struct sLegacyTransforms
{
    Matrix44 mProjection;
    Matrix44 mView;
    Matrix44 mWorld;
    Matrix44 mScaledWorld;
    Matrix44 mViewProjection;
    Matrix44 mWorldViewProjection;
    float mWorldScale = 1.0f;
    Vector3 mEye;
    /// Constant groups the legacy shaders must upload again; these operations clear bits they replace.
    uint32_t mDirty = ~0u;
};
const sLegacyTransforms& LegacyTransforms();
void ResetLegacyTransforms();
/// True when the display is wider than 4:3 (the menus widen their 2D space then).
bool WidescreenOutput();
void SetWidescreenOutput(bool widescreen);
/// A display mode counts as widescreen when its width is more than 1.4 times its height: 3:2, 16:10 and
/// 16:9 are, 4:3 and 5:4 are not. It is the line at which wide videos are letterboxed on a 4:3 display.
bool IsWidescreenMode(uint32_t width, uint32_t height);
/// Sets the widescreen output flag from the display mode the picture has (call on every mode change).
void FollowDisplayMode(uint32_t width, uint32_t height);

void SetOrthoProjection(float left, float right, float top, float bottom, float nearZ, float farZ, bool widen);
void SetPerspective(float fieldOfView, float aspect, float nearZ, float farZ, bool mirror);
void SetProjectionMatrix(const Matrix44& matrix);
void SetViewMatrix(const Matrix44& matrix);
void SetLookAtView(const Vector3& eye, const Vector3& target, const Vector3& up);
void SetWorldMatrix(const Matrix44& matrix, float scale);
void SetWorldFrame(const Matrix33& orientation, const Vector3& position, float scale);
void InvertAffineMatrix(Matrix44& out, const Matrix44& in);
void TransformPoint(Vector3& out, const Matrix44& m, const Vector3& p);
