#pragma once
// Coloured debug lines collected during a frame from anywhere in the game and drawn once over the scene: lines
// in 3D space, lines in 2D and filled 2D rectangles, in fixed-size queues. 2D positions are back-buffer
// pixels from the top-left corner. Adders may be called from any thread; Draw runs on the render thread.

#include "core/maths/matrix33.h"
#include "core/maths/matrix44.h"
#include "core/maths/vector3.h"
#include "core/thread/mutex.h"

#include <cstdint>
#include <vector>

struct Box3;
struct OrientedBox;

struct sDebugVertex3D
{
    float mX, mY, mZ;
    uint32_t mColour; ///< 0xAARRGGBB
};
static_assert(sizeof(sDebugVertex3D) == 16);

struct sDebugVertex2D
{
    float mX, mY; ///< Back-buffer pixels
    float mZ;     ///< 0 for lines; the given depth for rectangles
    float mW;     ///< 1
    uint32_t mColour;
};
static_assert(sizeof(sDebugVertex2D) == 20);

struct sDebugPoint2D
{
    float x = 0.0f, y = 0.0f;
};

class cDebugLines
{
public:
    /// Makes this the process's instance and allocates the queues, which never grow.
    cDebugLines(int32_t capacity3D, int32_t capacity2D, int32_t capacityRects);
    ~cDebugLines();
    cDebugLines(const cDebugLines&) = delete;
    cDebugLines& operator=(const cDebugLines&) = delete;

    static cDebugLines* Instance();
    static void SetInstance(cDebugLines* instance);
    static void ClearInstance();

    /// Frees the queues and clears the instance; adders then do nothing.
    void Shutdown();
    void ResetOrientation() { mOrientation = Matrix33::Identity; }
    /// The basis in which the circle, cylinder, axes and icosphere adders lay out their geometry.
    void SetOrientation(const Matrix33& orientation) { mOrientation = orientation; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

    void AddLine3D(const Vector3& from, const Vector3& to, uint32_t colour)
    {
        AddLine3DColours(from, to, colour, colour);
    }
    void AddLine3DColours(const Vector3& from, const Vector3& to, uint32_t colourFrom, uint32_t colourTo);
    void AddLine2D(sDebugPoint2D from, sDebugPoint2D to, uint32_t colour)
    {
        AddLine2DColours(from, to, colour, colour);
    }
    void AddLine2DColours(sDebugPoint2D from, sDebugPoint2D to, uint32_t colourFrom, uint32_t colourTo);
    /// A filled rectangle whose vertices carry depth as z.
    void AddRect2D(sDebugPoint2D corner, float w, float h, uint32_t colour, float depth);
    /// Four lines around the w x h rectangle centred on the point: top, right, bottom, left.
    void AddRect2DOutline(sDebugPoint2D centre, float w, float h, uint32_t colour);
    /// Points in normalised device coordinates (-1 to 1, y up), turned into back-buffer pixels.
    void AddLine2DNormalised(sDebugPoint2D from, sDebugPoint2D to, uint32_t colour);
    /// Centre in normalised device coordinates, size in halves of the back buffer; opaque white.
    void AddRect2DOutlineNormalised(sDebugPoint2D centre, float w, float h);

    /// Three circles of 10 segments in the x-z, x-y and y-z planes; ignores the orientation.
    void AddSphere(const Vector3& centre, float radius, uint32_t colour);
    /// 16 segments in the plane of orientation rows 0 and 1.
    void AddCircleXY(const Vector3& centre, float radius, uint32_t colour);
    /// 16 segments in the plane of orientation rows 0 and 2.
    void AddCircleXZ(const Vector3& centre, float radius, uint32_t colour);
    /// Five circles along orientation row 2 and one line joining the end circles.
    void AddCylinder(const Vector3& centre, float radius, float length, uint32_t colour);
    void AddOrientedBox(const OrientedBox& box, uint32_t colour);
    void AddBox(const Box3& box, uint32_t colour);
    /// Lines from the origin to origin + axes[i] x orientation.
    void AddAxes(const Vector3& origin, const Vector3 axes[3], uint32_t colour);
    /// The unit icosahedron subdivided depth times, two lines per final triangle.
    void AddIcosphere(const Vector3& centre, int depth, uint32_t colour);

    /// Draws and empties the queues: 3D lines through view (world to view: rotation rows and position) and
    /// projection, 2D lines and rectangles over the back buffer. Render states are restored afterwards.
    void Draw(const Matrix44& projection, const Matrix33& viewRotation, const Vector3& viewPosition);

    int32_t Count3D() const { return mCount3D; }
    int32_t Count2D() const { return mCount2D; }
    int32_t CountRects() const { return mCountRects; }
    const sDebugVertex3D* Lines3D() const { return mLines3D.data(); }
    const sDebugVertex2D* Lines2D() const { return mLines2D.data(); }
    const sDebugVertex2D* Rects() const { return mRects.data(); }
    /// Entries refused by full queues since the last Draw.
    int32_t Dropped() const { return mDropped; }

private:
    void AddCircle(const Vector3& centre, float radius, uint32_t colour, const Vector3& second);
    void AddIcosphereTriangle(const Vector3& centre, const Vector3& p, const Vector3& q, const Vector3& r, int depth,
                              uint32_t colour);
    /// Back-buffer size in pixels, halves rounded down.
    void HalfSize(float& halfWidth, float& halfHeight) const;

    std::vector<sDebugVertex3D> mLines3D; ///< Two vertices an entry
    std::vector<sDebugVertex2D> mLines2D; ///< Two vertices an entry
    std::vector<sDebugVertex2D> mRects;   ///< Four vertices an entry
    int32_t mCount3D = 0, mCount2D = 0, mCountRects = 0;
    int32_t mCapacity3D = 0, mCapacity2D = 0, mCapacityRects = 0;
    int32_t mDropped = 0;
    Matrix33 mOrientation;
    bool mEnabled = true;
    Thread::cMutex mLock;
};
