#include "render/legacy/legacy_transforms.h"

#include "render/device/render_device.h"
#include "render/legacy/legacy_device.h"

#include "platform/gfx/device.h"

#include <cmath>
#include <cstring>

namespace
{
sLegacyTransforms gTransforms;
bool gWidescreen = false;

Gfx::sMatrix ToGfx(const Matrix44& m)
{
    Gfx::sMatrix out;
    std::memcpy(out.m, &m, sizeof(out.m));
    return out;
}

void SetDeviceTransform(Gfx::eTransform slot, const Matrix44& m)
{
    if (Gfx::IDevice* device = LegacyDevice())
        device->SetTransform(slot, ToGfx(m));
}

void ScreenSize(float& width, float& height)
{
    width = 640.0f, height = 480.0f;
    if (cRenderDevice* render = cRenderDevice::Current(); render && render->Width() && render->Height())
    {
        width = float(render->Width());
        height = float(render->Height());
    }
}
} // namespace

const sLegacyTransforms& LegacyTransforms()
{
    return gTransforms;
}

void ResetLegacyTransforms()
{
    gTransforms = sLegacyTransforms();
}

bool WidescreenOutput()
{
    return gWidescreen;
}

void SetWidescreenOutput(bool widescreen)
{
    gWidescreen = widescreen;
}

bool IsWidescreenMode(uint32_t width, uint32_t height)
{
    return height > 0 && uint64_t(width) * 5 > uint64_t(height) * 7;
}

void FollowDisplayMode(uint32_t width, uint32_t height)
{
    gWidescreen = IsWidescreenMode(width, height);
}

void SetOrthoProjection(float left, float right, float top, float bottom, float nearZ, float farZ, bool widen)
{
    if (widen && gWidescreen)
    {
        const float w = right - left;
        const float m = (w - 0.75f * w) * 0.5f;
        left -= m;
        right += m;
    }
    float width, height;
    ScreenSize(width, height);
    Matrix44 p;
    // The extra 2 / size makes the mapped area one pixel larger than the range.
    p[0].x = (2.0f / width + 2.0f) / (right - left);
    p[1].y = (2.0f / height + 2.0f) / (top - bottom);
    p[2].z = 1.0f / (farZ - nearZ);
    p[3].x = -0.5f * (left + right) * p[0].x;
    p[3].y = -0.5f * (top + bottom) * p[1].y;
    p[3].z = -nearZ * p[2].z;
    gTransforms.mProjection = p;
    gTransforms.mView = Matrix44();
    MatrixMultiply(gTransforms.mViewProjection, gTransforms.mView, gTransforms.mProjection);
    SetDeviceTransform(Gfx::eTransform::Projection, gTransforms.mProjection);
    SetDeviceTransform(Gfx::eTransform::View, gTransforms.mView);
    SetWorldMatrix(Matrix44(), 1.0f);
}

void SetPerspective(float fieldOfView, float aspect, float nearZ, float farZ, bool mirror)
{
    const float c = 1.0f / std::tan(fieldOfView * 0.5f);
    Matrix44 p;
    p.Set(c * aspect * (mirror ? -1.0f : 1.0f), 0, 0, 0, 0, c, 0, 0, 0, 0, farZ / (farZ - nearZ), 1, 0, 0,
          -nearZ * farZ / (farZ - nearZ), 0);
    SetProjectionMatrix(p);
}

void SetProjectionMatrix(const Matrix44& matrix)
{
    gTransforms.mProjection = matrix;
    MatrixMultiply(gTransforms.mViewProjection, gTransforms.mView, gTransforms.mProjection);
    SetDeviceTransform(Gfx::eTransform::Projection, matrix);
}

void SetViewMatrix(const Matrix44& matrix)
{
    gTransforms.mView = matrix;
    SetDeviceTransform(Gfx::eTransform::View, matrix);
    MatrixMultiply(gTransforms.mViewProjection, gTransforms.mView, gTransforms.mProjection);
}

void SetLookAtView(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    Vector3 z = target - eye;
    z.NormaliseSafe();
    Vector3 upUnit = up;
    upUnit.NormaliseSafe();
    Vector3 x;
    Vector3Cross(x, z, upUnit);
    x.NormaliseSafe();
    Vector3 y;
    Vector3Cross(y, x, z);
    y.NormaliseSafe();
    Matrix44 view;
    view.Set(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -Vector3Dot(x, eye), -Vector3Dot(y, eye),
             -Vector3Dot(z, eye), 1);
    gTransforms.mEye = eye;
    gTransforms.mDirty &= ~3u;
    SetViewMatrix(view);
}

void SetWorldMatrix(const Matrix44& matrix, float scale)
{
    SetDeviceTransform(Gfx::eTransform::World, matrix);
    gTransforms.mWorld = matrix;
    gTransforms.mScaledWorld = matrix;
    for (int r = 0; r < 3; ++r)
    {
        gTransforms.mScaledWorld[r].x *= scale;
        gTransforms.mScaledWorld[r].y *= scale;
        gTransforms.mScaledWorld[r].z *= scale;
    }
    MatrixMultiply(gTransforms.mWorldViewProjection, gTransforms.mScaledWorld, gTransforms.mViewProjection);
    gTransforms.mDirty &= ~((1u << 3) | (1u << 4) | (1u << 5) | (1u << 7) | (1u << 8));
    gTransforms.mWorldScale = scale;
}

void SetWorldFrame(const Matrix33& orientation, const Vector3& position, float scale)
{
    Matrix44 m;
    m.FromRotationTranslation(orientation, position);
    SetWorldMatrix(m, scale);
}

void InvertAffineMatrix(Matrix44& out, const Matrix44& in)
{
    const float lengthSq = in[0].x * in[0].x + in[0].y * in[0].y + in[0].z * in[0].z;
    const float inv = lengthSq > 0.0f ? 1.0f / lengthSq : 0.0f;
    Matrix44 r;
    r.Set(in[0].x * inv, in[1].x * inv, in[2].x * inv, 0, in[0].y * inv, in[1].y * inv, in[2].y * inv, 0, in[0].z * inv,
          in[1].z * inv, in[2].z * inv, 0, 0, 0, 0, 1);
    const Vector4& t = in[3];
    r[3].x = -(t.x * r[0].x + t.y * r[1].x + t.z * r[2].x);
    r[3].y = -(t.x * r[0].y + t.y * r[1].y + t.z * r[2].y);
    r[3].z = -(t.x * r[0].z + t.y * r[1].z + t.z * r[2].z);
    out = r;
}

void TransformPoint(Vector3& out, const Matrix44& m, const Vector3& p)
{
    const float x = m[0].x * p.x + m[0].y * p.y + m[0].z * p.z + m[0].w;
    const float y = m[1].x * p.x + m[1].y * p.y + m[1].z * p.z + m[1].w;
    const float z = m[2].x * p.x + m[2].y * p.y + m[2].z * p.z + m[2].w;
    out = Vector3(x, y, z);
}
