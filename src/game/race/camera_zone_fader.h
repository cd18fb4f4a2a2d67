#pragma once
// The look of a tunnel: while the camera of a one-view race is inside one of the track's tunnel boxes
// that carry the bloom flag, the track's look blends towards its second set, the more the deeper the
// camera has gone in from where it entered, and back out over half a second once it leaves.
#include "audio/manager/sound_boxes.h"
#include "core/maths/vector3.h"

#include <vector>

class cCameraZoneFader
{
public:
    static constexpr float kRampSeconds = 0.5f;

    /// Levels 0, no zone; the zones become the boxes with the bloom flag.
    void Reset(const std::vector<Audio::sTunnelBox>& boxes);
    /// One drawn frame's worth of time for the camera of the race's views.
    void Update(float seconds, bool oneView, const Vector3& camera);
    /// The blend of the track's two looks, 0..1.
    float Level() const { return mLevel; }

private:
    std::vector<Audio::sTunnelBox> mZones;
    const Audio::sTunnelBox* mZone = nullptr;
    float mEntry = 0.0f; ///< Squared distance from the zone's centre at which the camera came in
    float mTarget = 0.0f;
    float mLevel = 0.0f;
};
