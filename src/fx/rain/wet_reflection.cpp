#include "fx/rain/wet_reflection.h"

#include "physics/track_tree.h"

#include <algorithm>
#include <cmath>

namespace
{
sReflectionTweaks gReflectionTweaks;
bool gReflections = false;

std::optional<float> GroundOnLine(const cCollSkinKDTree* track, const Vector3& from, const Vector3& to)
{
    float fraction = 0.0f;
    if (!track || !TrackLineHit(track, from, to, fraction))
        return std::nullopt;
    return from.y + (to.y - from.y) * fraction;
}

/// A point turned counter-clockwise by angle about the screen's axis.
void Turn(float& x, float& y, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float tx = x * c - y * s;
    y = x * s + y * c;
    x = tx;
}
} // namespace

sReflectionTweaks& ReflectionTweaks()
{
    return gReflectionTweaks;
}

bool UpdateReflectionSwitch(bool rainy)
{
    gReflections = gReflectionTweaks.mDraw.Value() && rainy;
    return gReflections;
}

bool ReflectionsOn()
{
    return gReflections;
}

sReflectionQuad ReflectionQuad(const sReflectionView& view, const sReflectionBike& bike, bool mirrorTrack,
                               float voffset, float rvoffset)
{
    const Vector3 f = view.mForward, u = view.mUp, worldUp(0.0f, 1.0f, 0.0f);
    Vector3 h(f.z, 0.0f, -f.x);
    h.NormaliseSafe();
    float roll = std::asin(std::clamp(Vector3Dot(u, h), -1.0f, 1.0f));
    if (mirrorTrack)
        roll = -roll;
    // The pitch of the camera with its roll taken out.
    Vector3 side, level;
    Vector3Cross(side, u, f);
    Vector3Cross(level, side, worldUp);
    level.NormaliseSafe();
    Vector3 upright = u - level * Vector3Dot(u, level);
    upright.NormaliseSafe();
    const float pitch = std::asin(std::clamp(Vector3Dot(upright, f), -1.0f, 1.0f));

    sReflectionQuad quad;
    quad.mRoll = roll;
    const float halfFov = std::tan(view.mFov * 0.5f);
    quad.mHorizonOffset = (halfFov != 0.0f ? std::tan(pitch) / halfFov : 0.0f) + voffset - std::fabs(roll) * rvoffset;
    float offsetX = 0.0f, offsetY = quad.mHorizonOffset;
    Turn(offsetX, offsetY, roll);
    const float aspect = view.mAspect != 0.0f ? view.mAspect : 1.0f;
    const float corners[4][2] = {
        {-1.0f / aspect, 1.0f}, {1.0f / aspect, 1.0f}, {1.0f / aspect, -1.0f}, {-1.0f / aspect, -1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        float x = corners[i][0], y = corners[i][1];
        Turn(x, y, 2.0f * roll);
        x += 2.0f * offsetX;
        y += 2.0f * offsetY;
        const float uView = x * aspect * 0.5f + 0.5f, vView = y * 0.5f + 0.5f;
        quad.mCorners[size_t(i) * 2] = view.mViewportX + view.mViewportW * uView;
        quad.mCorners[size_t(i) * 2 + 1] = view.mViewportY + view.mViewportH * vView;
    }
    // Seen from the side, the mirror takes the light of that side of the bike.
    const float d = 2.0f * Vector3Dot(level, bike.mDirection);
    const float a = std::clamp(d + 2.0f, 0.0f, 1.0f), b = std::clamp(2.0f - d, 0.0f, 1.0f);
    const float intensity =
        (1.0f - bike.mFade / 255.0f) * ((1.0f - a) + a * bike.mLeft / 255.0f) * ((1.0f - b) + b * bike.mRight / 255.0f);
    quad.mIntensity = std::clamp(intensity, 0.0f, 1.0f);
    return quad;
}

std::optional<float> GroundUnderBike(const cCollSkinKDTree* track, const Vector3& bike)
{
    const Vector3 from = bike + Vector3(0.0f, 1.0f, 0.0f);
    return GroundOnLine(track, from, from - Vector3(0.0f, 20.0f, 0.0f));
}

std::optional<float> GroundNear(const cCollSkinKDTree* track, const Vector3& point)
{
    return GroundOnLine(track, point + Vector3(0.0f, 10.0f, 0.0f), point - Vector3(0.0f, 10.0f, 0.0f));
}
