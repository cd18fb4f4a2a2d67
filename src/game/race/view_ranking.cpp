#include "game/race/view_ranking.h"

#include <algorithm>
#include <cmath>

float ViewPriority(const sViewCamera& camera, int32_t bike, const Vector3& point)
{
    constexpr float kFollowedPriority = 0.1f;
    if (camera.mFollowsFirst && bike == camera.mFollowed)
        return kFollowedPriority;
    const Vector3 to = point - camera.mPosition;
    const float distance = Vector3Length(to);
    float priority = distance / std::max(camera.mZoom, 1e-3f);
    if (camera.mRacing && distance > 0.0f)
    {
        const float cosAngle = std::clamp(Vector3Dot(to, camera.mAxis) / distance, -1.0f, 1.0f);
        const float edge = 1.0f - std::cos(camera.mFov * 0.5f);
        if (edge > 0.0f)
            priority += 2.0f * (1.0f - cosAngle) / edge;
    }
    return priority;
}

void SortViewList(std::vector<sViewEntry>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const sViewEntry& a, const sViewEntry& b) { return a.mPriority < b.mPriority; });
    constexpr float kNoNext = 4294967296.0f;
    float previous = 0.0f;
    int32_t seenBefore = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (!list[i].mSeen)
            continue;
        float next = kNoNext;
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[j].mSeen)
            {
                next = list[j].mPriority;
                break;
            }
        const float p = list[i].mPriority;
        list[i].mFractionalPlace = float(seenBefore) + (next > previous ? (p - previous) / (next - previous) : 0.0f);
        previous = p;
        ++seenBefore;
    }
}
