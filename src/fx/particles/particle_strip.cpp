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
    static constexpr float kU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const Vector3* corners[4] = {&quad.mFrontLeft, &quad.mFrontRight, &quad.mBackRight, &quad.mBackLeft};
    WriteParticleElement<4 * kFloats>(bytes, [&](auto i) -> float {
        constexpr size_t k = decltype(i)::value / kFloats, f = decltype(i)::value % kFloats;
        constexpr bool front = k < 2;
        if constexpr (f == 0)
            return corners[k]->x;
        else if constexpr (f == 1)
            return corners[k]->y;
        else if constexpr (f == 2)
            return corners[k]->z;
        else if constexpr (f == 3)
            return kU[k];
        else if constexpr (f == 4)
            return front ? vStart : vEnd;
        else if constexpr (f < 8)
            return front ? frontColour[f - 5] : backColour[f - 5];
        else
            return front ? frontValue : backValue;
    });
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
