#pragma once
// How much each view sees of each bike: the bikes its last culling found visible, ranked by a priority
// that grows with the distance from the camera (divided by the camera's zoom) and, once the race runs,
// with the angle away from the view's axis. The bike the chase and cockpit cameras follow always comes
// first. Each seen entry also gets a fractional place, which tells how far it lies between its
// neighbours' places.
#include "core/maths/vector3.h"

#include <cstdint>
#include <vector>

struct sViewEntry
{
    int32_t mBike = -1;     ///< Index in the race's list
    float mPriority = 0.0f; ///< Lower first
    float mFractionalPlace = 0.0f;
    bool mSeen = true;
};

/// What the priority of a bike seen by a view depends on.
struct sViewCamera
{
    Vector3 mPosition;
    Vector3 mAxis{0.0f, 0.0f, 1.0f}; ///< Unit, the way the view looks
    float mZoom = 1.0f;
    float mFov = 1.0f;          ///< Radians, whole angle across
    bool mFollowsFirst = false; ///< The camera mode puts the bike it follows first
    int32_t mFollowed = -1;
    bool mRacing = false; ///< The race runs (phase 8 on): the angle counts as well
};

/// The priority of a bike at a point for the camera.
float ViewPriority(const sViewCamera& camera, int32_t bike, const Vector3& point);
/// Sorts by priority, lowest first (equal ones keep their order), and gives each seen entry its fractional
/// place: its count of seen entries before it, plus how far its priority lies from the previous seen one's
/// (0 for the first) towards the next one's (2^32 for the last).
void SortViewList(std::vector<sViewEntry>& list);
