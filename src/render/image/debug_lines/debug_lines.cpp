#include "render/image/debug_lines/debug_lines.h"

#include "render/device/render_device.h"
#include "render/resources/current_device.h"
#include "render/shader/builtin_shaders.h"
#include "render/state/render_state_stack.h"

#include "core/debug_output.h"
#include "core/maths/box3.h"
#include "core/maths/oriented_box.h"
#include "platform/gfx/device.h"

#include <cmath>

namespace
{

cDebugLines* gInstance = nullptr;

/// Angle steps as the f32 values the shapes were laid out with; the last segment closes the circle.
constexpr float kSphereStep = 0.62831855f;
constexpr float kSphereEnd = 6.911504f;
constexpr float kCircleStep = 0.3926991f;
constexpr float kCircleEnd = 6.6758847f;
constexpr float kPi = 3.14159265f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

constexpr float kIcoA = 0.525731086730957f;
constexpr float kIcoB = 0.8506507873535156f;
const Vector3 kIcoVertices[12] = {{-kIcoA, 0, kIcoB}, {kIcoA, 0, kIcoB},  {-kIcoA, 0, -kIcoB}, {kIcoA, 0, -kIcoB},
                                  {0, kIcoB, kIcoA},  {0, kIcoB, -kIcoA}, {0, -kIcoB, kIcoA},  {0, -kIcoB, -kIcoA},
                                  {kIcoB, kIcoA, 0},  {-kIcoB, kIcoA, 0}, {kIcoB, -kIcoA, 0},  {-kIcoB, -kIcoA, 0}};
constexpr int kIcoTriangles[20][3] = {{0, 4, 1}, {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},  {8, 10, 1}, {8, 3, 10},
                                      {5, 3, 8}, {5, 2, 3},  {2, 7, 3},  {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6},
                                      {0, 1, 6}, {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11}};

Vector3 Through(const Vector3& v, const Matrix33& m)
{
    Vector3 out;
    Matrix33Transform(out, v, m);
    return out;
}

/// Back-buffer pixels to clip space, as a row-vector transform.
Matrix44 PixelsToClip(float width, float height)
{
    Matrix44 m;
    m.Set(2.0f / width, 0, 0, 0, 0, -2.0f / height, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1);
    return m;
}

void BackBufferSize(float& width, float& height)
{
    width = height = 0.0f;
    if (cRenderDevice* device = cRenderDevice::Current())
    {
        width = float(device->Width());
        height = float(device->Height());
    }
    else if (Gfx::IDevice* gfx = CurrentGfxDevice())
    {
        width = float(gfx->Settings().mWidth);
        height = float(gfx->Settings().mHeight);
    }
}

} // namespace

cDebugLines::cDebugLines(int32_t capacity3D, int32_t capacity2D, int32_t capacityRects)
{
    gInstance = this;
    mCapacity3D = capacity3D > 0 ? capacity3D : 0;
    mCapacity2D = capacity2D > 0 ? capacity2D : 0;
    mCapacityRects = capacityRects > 0 ? capacityRects : 0;
    mLines3D.resize(size_t(mCapacity3D) * 2);
    mLines2D.resize(size_t(mCapacity2D) * 2);
    mRects.resize(size_t(mCapacityRects) * 4);
    mLock.Init("debug lines");
}

cDebugLines::~cDebugLines()
{
    Shutdown();
}

cDebugLines* cDebugLines::Instance()
{
    return gInstance;
}

void cDebugLines::SetInstance(cDebugLines* instance)
{
    gInstance = instance;
}

void cDebugLines::ClearInstance()
{
    gInstance = nullptr;
}

void cDebugLines::Shutdown()
{
    {
        Thread::cScopedLock hold(mLock);
        mLines3D = {};
        mLines2D = {};
        mRects = {};
        mCapacity3D = mCapacity2D = mCapacityRects = 0;
        mCount3D = mCount2D = mCountRects = 0;
    }
    if (gInstance == this)
        gInstance = nullptr;
}

void cDebugLines::AddLine3DColours(const Vector3& from, const Vector3& to, uint32_t colourFrom, uint32_t colourTo)
{
    if (!mEnabled || mCapacity3D == 0)
        return;
    Thread::cScopedLock hold(mLock);
    if (mCount3D >= mCapacity3D)
    {
        ++mDropped;
        return;
    }
    sDebugVertex3D* v = &mLines3D[size_t(mCount3D) * 2];
    v[0] = {from.x, from.y, from.z, colourFrom};
    v[1] = {to.x, to.y, to.z, colourTo};
    ++mCount3D;
}

void cDebugLines::AddLine2DColours(sDebugPoint2D from, sDebugPoint2D to, uint32_t colourFrom, uint32_t colourTo)
{
    if (!mEnabled || mCapacity2D == 0)
        return;
    Thread::cScopedLock hold(mLock);
    if (mCount2D >= mCapacity2D)
    {
        ++mDropped;
        return;
    }
    sDebugVertex2D* v = &mLines2D[size_t(mCount2D) * 2];
    v[0] = {from.x, from.y, 0.0f, 1.0f, colourFrom};
    v[1] = {to.x, to.y, 0.0f, 1.0f, colourTo};
    ++mCount2D;
}

void cDebugLines::AddRect2D(sDebugPoint2D corner, float w, float h, uint32_t colour, float depth)
{
    if (!mEnabled)
        return;
    Thread::cScopedLock hold(mLock);
    if (mCountRects >= mCapacityRects)
    {
        ++mDropped;
        return;
    }
    sDebugVertex2D* v = &mRects[size_t(mCountRects) * 4];
    const float x = corner.x, y = corner.y;
    v[0] = {x, y, depth, 1.0f, colour};
    v[1] = {x, y + h, depth, 1.0f, colour};
    v[2] = {x + w, y + h, depth, 1.0f, colour};
    v[3] = {x + w, y, depth, 1.0f, colour};
    ++mCountRects;
}

void cDebugLines::AddRect2DOutline(sDebugPoint2D centre, float w, float h, uint32_t colour)
{
    const float left = centre.x - w / 2, top = centre.y - h / 2, right = left + w, bottom = top + h;
    AddLine2D({left, top}, {right, top}, colour);
    AddLine2D({right, top}, {right, bottom}, colour);
    AddLine2D({right, bottom}, {left, bottom}, colour);
    AddLine2D({left, bottom}, {left, top}, colour);
}

void cDebugLines::HalfSize(float& halfWidth, float& halfHeight) const
{
    float width = 0, height = 0;
    BackBufferSize(width, height);
    halfWidth = float(uint32_t(width) / 2);
    halfHeight = float(uint32_t(height) / 2);
}

void cDebugLines::AddLine2DNormalised(sDebugPoint2D from, sDebugPoint2D to, uint32_t colour)
{
    float hw = 0, hh = 0;
    HalfSize(hw, hh);
    AddLine2D({hw * (from.x + 1), hh * (1 - from.y)}, {hw * (to.x + 1), hh * (1 - to.y)}, colour);
}

void cDebugLines::AddRect2DOutlineNormalised(sDebugPoint2D centre, float w, float h)
{
    float hw = 0, hh = 0;
    HalfSize(hw, hh);
    AddRect2DOutline({hw * (centre.x + 1), hh * (1 - centre.y)}, w * hw, h * hh, kOpaqueWhite);
}

void cDebugLines::AddSphere(const Vector3& c, float r, uint32_t colour)
{
    // x-z, x-y and y-z circles, each starting where its angle is 0.
    Vector3 xz{c.x, c.y, c.z + r}, xy{c.x, c.y + r, c.z}, yz{c.x, c.y, c.z + r};
    for (float a = kSphereStep; a < kSphereEnd; a += kSphereStep)
    {
        const float s = std::sin(a) * r, k = std::cos(a) * r;
        const Vector3 nxz{c.x + s, c.y, c.z + k}, nxy{c.x + s, c.y + k, c.z}, nyz{c.x, c.y + s, c.z + k};
        AddLine3D(xz, nxz, colour);
        AddLine3D(xy, nxy, colour);
        AddLine3D(yz, nyz, colour);
        xz = nxz, xy = nxy, yz = nyz;
    }
}

void cDebugLines::AddCircle(const Vector3& centre, float radius, uint32_t colour, const Vector3& second)
{
    const Vector3& first = mOrientation.Row(0);
    Vector3 last = centre + radius * second;
    for (float a = kCircleStep; a < kCircleEnd; a += kCircleStep)
    {
        const Vector3 next = centre + radius * (std::sin(a) * first + std::cos(a) * second);
        AddLine3D(last, next, colour);
        last = next;
    }
}

void cDebugLines::AddCircleXY(const Vector3& centre, float radius, uint32_t colour)
{
    AddCircle(centre, radius, colour, mOrientation.Row(1));
}

void cDebugLines::AddCircleXZ(const Vector3& centre, float radius, uint32_t colour)
{
    AddCircle(centre, radius, colour, mOrientation.Row(2));
}

void cDebugLines::AddCylinder(const Vector3& centre, float radius, float length, uint32_t colour)
{
    const Vector3 axis = mOrientation.Row(2);
    for (int i = 0; i < 5; ++i)
        AddCircleXY(centre + (-length / 2 + float(i) * length / 4) * axis, radius, colour);
    const Vector3 rim = radius * (std::sin(kPi / 8) * mOrientation.Row(0) + std::cos(kPi / 8) * mOrientation.Row(1));
    AddLine3D(centre - (length / 2) * axis + rim, centre + (length / 2) * axis + rim, colour);
}

void cDebugLines::AddOrientedBox(const OrientedBox& box, uint32_t colour)
{
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i)
        box.GetCorner(corner[i], i);
    for (int i = 0; i < 4; ++i)
    {
        AddLine3D(corner[i], corner[(i + 1) % 4], colour);
        AddLine3D(corner[4 + i], corner[4 + (i + 1) % 4], colour);
        AddLine3D(corner[i], corner[i + 4], colour);
    }
}

void cDebugLines::AddBox(const Box3& box, uint32_t colour)
{
    const Vector3 lo = box.mMin, hi = box.mMax;
    for (float z : {lo.z, hi.z})
    {
        const Vector3 ring[4] = {{lo.x, lo.y, z}, {hi.x, lo.y, z}, {hi.x, hi.y, z}, {lo.x, hi.y, z}};
        for (int i = 0; i < 4; ++i)
            AddLine3D(ring[i], ring[(i + 1) % 4], colour);
    }
    const float xs[4] = {lo.x, hi.x, hi.x, lo.x}, ys[4] = {lo.y, lo.y, hi.y, hi.y};
    for (int i = 0; i < 4; ++i)
        AddLine3D({xs[i], ys[i], lo.z}, {xs[i], ys[i], hi.z}, colour);
}

void cDebugLines::AddAxes(const Vector3& origin, const Vector3 axes[3], uint32_t colour)
{
    for (int i = 0; i < 3; ++i)
        AddLine3D(origin, origin + Through(axes[i], mOrientation), colour);
}

void cDebugLines::AddIcosphereTriangle(const Vector3& centre, const Vector3& p, const Vector3& q, const Vector3& r,
                                       int depth, uint32_t colour)
{
    // Each level has four times the lines; once the queue is full the rest would only be dropped.
    {
        Thread::cScopedLock hold(mLock);
        if (mCount3D >= mCapacity3D)
        {
            ++mDropped;
            return;
        }
    }
    if (depth <= 0)
    {
        const Vector3 a = centre + Through(p, mOrientation), b = centre + Through(q, mOrientation),
                      c = centre + Through(r, mOrientation);
        AddLine3D(a, b, colour);
        AddLine3D(c, a, colour);
        return;
    }
    Vector3 pq = (p + q) * 0.5f, qr = (q + r) * 0.5f, rp = (r + p) * 0.5f;
    pq.Normalise();
    qr.Normalise();
    rp.Normalise();
    AddIcosphereTriangle(centre, p, pq, rp, depth - 1, colour);
    AddIcosphereTriangle(centre, q, qr, pq, depth - 1, colour);
    AddIcosphereTriangle(centre, r, rp, qr, depth - 1, colour);
    AddIcosphereTriangle(centre, pq, qr, rp, depth - 1, colour);
}

void cDebugLines::AddIcosphere(const Vector3& centre, int depth, uint32_t colour)
{
    if (!mEnabled)
        return;
    for (const auto& t : kIcoTriangles)
        AddIcosphereTriangle(centre, kIcoVertices[t[0]], kIcoVertices[t[1]], kIcoVertices[t[2]], depth, colour);
}

void cDebugLines::Draw(const Matrix44& projection, const Matrix33& viewRotation, const Vector3& viewPosition)
{
    Thread::cScopedLock hold(mLock);
    if (mDropped > 0)
    {
        DebugPrintf("Debug lines: %d entries did not fit their queues this frame\n", mDropped);
        mDropped = 0;
    }
    Gfx::IDevice* device = CurrentGfxDevice();
    cRenderStateStack* states = cRenderStateStack::Current();
    cBuiltinShaders* shaders = cBuiltinShaders::Get();
    if (device == nullptr || states == nullptr || shaders == nullptr)
    {
        mCount3D = mCount2D = mCountRects = 0;
        return;
    }
    states->PushMark();
    states->SetCullMode(Gfx::eCull::None);
    states->SetBlendState(false, Gfx::eBlend::SrcAlpha, Gfx::eBlend::InvSrcAlpha, Gfx::eBlendOp::Add);
    states->SetAlphaTest(true, Gfx::eCompare::GreaterEqual, 0);
    states->SetDepthState(false, false, Gfx::eCompare::LessEqual);
    states->Flush();

    if (mCount3D > 0)
    {
        Matrix44 view, transform;
        view.FromRotationTranslation(viewRotation, viewPosition);
        MatrixMultiply(transform, view, projection);
        shaders->SetLayout(eBuiltinLayout::Position3Colour);
        shaders->SetVertexShader(eBuiltinVertexShader::ColourTransform, &transform);
        shaders->SetPixelShader(eBuiltinPixelShader::Colour);
        device->DrawFromMemory(Gfx::ePrimitive::Lines, uint32_t(mCount3D), mLines3D.data(), sizeof(sDebugVertex3D));
    }
    states->Flush();
    float width = 0, height = 0;
    BackBufferSize(width, height);
    if ((mCount2D > 0 || mCountRects > 0) && width > 0 && height > 0)
    {
        const Matrix44 toClip = PixelsToClip(width, height);
        shaders->SetLayout(eBuiltinLayout::Position4Colour);
        shaders->SetVertexShader(eBuiltinVertexShader::ColourTransform, &toClip);
        shaders->SetPixelShader(eBuiltinPixelShader::Colour);
        if (mCount2D > 0)
            device->DrawFromMemory(Gfx::ePrimitive::Lines, uint32_t(mCount2D), mLines2D.data(), sizeof(sDebugVertex2D));
        for (int32_t i = 0; i < mCountRects; ++i)
            device->DrawFromMemory(Gfx::ePrimitive::TriangleFan, 2, &mRects[size_t(i) * 4], sizeof(sDebugVertex2D));
    }
    mCount3D = mCount2D = mCountRects = 0;
    states->Flush();
    states->Pop();
}
