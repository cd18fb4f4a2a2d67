#include "fx/particles/particle_strip.h"

#include "fx/particles/particle_element_write.h"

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
    constexpr size_t kFloats = 9; // 36 bytes a vertex
    const Vector3* corners[4] = {&quad.mFrontLeft, &quad.mFrontRight, &quad.mBackRight, &quad.mBackLeft};
    const float u[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    float element[4 * kFloats];
    for (int k = 0; k < 4; ++k)
    {
        const bool front = k < 2;
        const float* colour = front ? frontColour : backColour;
        const float vertex[kFloats] = {corners[k]->x,
                                       corners[k]->y,
                                       corners[k]->z,
                                       u[k],
                                       front ? vStart : vEnd,
                                       colour[0],
                                       colour[1],
                                       colour[2],
                                       front ? frontValue : backValue};
        std::memcpy(element + size_t(k) * kFloats, vertex, sizeof(vertex));
    }
    WriteParticleElement(bytes, element, 4 * kFloats);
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
