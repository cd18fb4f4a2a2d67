#include "rider_anim/rider_collision.h"

#include "rider_anim/rider_skeleton.h"

#include <cstring>

namespace RiderAnim
{

namespace
{

struct sBodySphere
{
    eJoint mJoint;
    eJoint mToward; ///< The centre lies this share of the way to that joint's bind position
    float mShare;
    Vector3 mOffset; ///< Added, in the joint's space (its axes are the bike's in the bind pose)
    float mRadius;
};

// Sized so that a rider lying on its back (the slide's pelvis 0.12 m above the ground) rests on its hips,
// back and helmet.
const sBodySphere kSpheres[] = {
    {eJoint::Head, eJoint::Head, 0.0f, {0.0f, 0.11f, 0.01f}, 0.14f},
    {eJoint::Chest, eJoint::Neck, 0.3f, {}, 0.14f},
    {eJoint::SpineLower, eJoint::SpineMiddle, 0.5f, {}, 0.12f},
    {eJoint::Pelvis, eJoint::Pelvis, 0.0f, {}, 0.12f},
    {eJoint::UpperArmL, eJoint::ForearmL, 0.5f, {}, 0.065f},
    {eJoint::ForearmL, eJoint::HandL, 0.5f, {}, 0.055f},
    {eJoint::UpperArmR, eJoint::ForearmR, 0.5f, {}, 0.065f},
    {eJoint::ForearmR, eJoint::HandR, 0.5f, {}, 0.055f},
    {eJoint::ThighL, eJoint::ShinL, 0.5f, {}, 0.085f},
    {eJoint::ShinL, eJoint::FootL, 0.5f, {}, 0.065f},
    {eJoint::ThighR, eJoint::ShinR, 0.5f, {}, 0.085f},
    {eJoint::ShinR, eJoint::FootR, 0.5f, {}, 0.065f},
};

void Put(std::vector<uint8_t>& out, const void* value)
{
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, value, 4);
}

} // namespace

std::vector<uint8_t> WriteRiderCollision()
{
    std::vector<uint8_t> out;
    const uint32_t count = uint32_t(std::size(kSpheres));
    Put(out, &count);
    for (const sBodySphere& s : kSpheres)
    {
        const Vector3 from = Joint(s.mJoint).mBindPosition;
        const Vector3 centre = (Joint(s.mToward).mBindPosition - from) * s.mShare + s.mOffset;
        const float values[4] = {centre.x, centre.y, centre.z, s.mRadius};
        for (const float& v : values)
            Put(out, &v);
        const uint32_t joint = uint32_t(s.mJoint);
        Put(out, &joint);
    }
    return out;
}

} // namespace RiderAnim
