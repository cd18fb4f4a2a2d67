#include "fx/particles/particle_strip.h"

#include <cmath>
#include <cstring>

sStripQuad StripSegment(const Vector3& position, const Vector3& normal, const Vector3& side, float halfWidth,
                        const sStripQuad* last, const Vector3& lastPosition)
{
    sStripQuad q;
    Vector3 across = side;
    if (last)
    {
        q.mBackLeft = last->mFrontLeft;
        q.mBackRight = last->mFrontRight;
        Vector3 t = position - lastPosition;
        const float length = std::sqrt(t.LengthSq());
        t = length > 0.0f ? t * (1.0f / length) : Vector3(0.0f, 0.0f, 1.0f);
        Vector3Cross(across, t, normal);
        across = -across;
    }
    else
    {
        q.mBackLeft = position + across * halfWidth;
        q.mBackRight = position - across * halfWidth;
    }
    q.mFrontLeft = position + across * halfWidth;
    q.mFrontRight = position - across * halfWidth;
    return q;
}

void WriteStripQuad(uint8_t* bytes, const sStripQuad& quad, float vStart, float vEnd, const float frontColour[3],
                    float frontValue, const float backColour[3], float backValue)
{
    constexpr size_t kStride = 36;
    const Vector3* corners[4] = {&quad.mFrontLeft, &quad.mFrontRight, &quad.mBackRight, &quad.mBackLeft};
    const float u[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    for (int k = 0; k < 4; ++k)
    {
        const bool front = k < 2;
        const float* colour = front ? frontColour : backColour;
        const float vertex[9] = {corners[k]->x,
                                 corners[k]->y,
                                 corners[k]->z,
                                 u[k],
                                 front ? vStart : vEnd,
                                 colour[0],
                                 colour[1],
                                 colour[2],
                                 front ? frontValue : backValue};
        std::memcpy(bytes + size_t(k) * kStride, vertex, sizeof(vertex));
    }
}

float WrapStripV(float v, float step, float low, float high)
{
    v += step;
    while (v >= high)
        v -= high - low;
    while (v < low)
        v += high - low;
    return v;
}
