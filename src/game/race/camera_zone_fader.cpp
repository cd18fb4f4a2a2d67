#include "game/race/camera_zone_fader.h"

#include <algorithm>

void cCameraZoneFader::Reset(const std::vector<Audio::sTunnelBox>& boxes)
{
    mZones.clear();
    for (const Audio::sTunnelBox& box : boxes)
        if (box.mBloom)
            mZones.push_back(box);
    mZone = nullptr;
    mEntry = mTarget = mLevel = 0.0f;
}

void cCameraZoneFader::Update(float seconds, bool oneView, const Vector3& camera)
{
    if (!oneView)
    {
        mLevel = 0.0f;
        return;
    }
    const Audio::sTunnelBox* zone = nullptr;
    for (const Audio::sTunnelBox& box : mZones)
        if (box.Contains(camera))
        {
            zone = &box;
            break;
        }
    if (!zone)
        mTarget = 0.0f;
    else
    {
        const float d = (zone->mCentre - camera).LengthSq();
        if (!mZone)
            mEntry = d;
        // Full once the camera is 8 m (64 square metres) nearer the centre than where it came in.
        if (d < mEntry && d > mEntry - d)
            mTarget = std::min(1.0f, 6.0f * std::min(1.0f, (mEntry - d) / 64.0f));
    }
    mZone = zone;
    const float step = seconds / kRampSeconds;
    mLevel = mLevel < mTarget ? std::min(mTarget, mLevel + step) : std::max(mTarget, mLevel - step);
}
