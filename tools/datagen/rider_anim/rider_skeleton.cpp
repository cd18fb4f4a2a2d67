#include "rider_anim/rider_skeleton.h"

namespace RiderAnim
{

namespace
{

// Sized for the championship bike, measured from midway between its tyres (seat top about 0.93 m at
// z -0.25, grips at (+-0.305, 0.928, 0.521), pegs at (+-0.19, 0.425, -0.285)): upper arm 0.28 m, forearm
// 0.27 m, thigh 0.44 m, shin 0.43 m, for a rider of about 1.75 m.
const std::array<sJointDef, kJointCount> kSeated = {{
    {"pelvis", -1, 0, {0.0f, 1.00f, -0.26f}},
    {"spine_lower", 0, 1, {0.0f, 1.08f, -0.19f}},
    {"spine_middle", 1, 2, {0.0f, 1.15f, -0.11f}},
    {"chest", 2, 3, {0.0f, 1.21f, -0.02f}},
    {"neck", 3, 4, {0.0f, 1.29f, 0.09f}},
    {"head", 4, 5, {0.0f, 1.36f, 0.15f}},
    {"clavicle_l", 3, 11, {-0.03f, 1.27f, 0.06f}},
    {"upperarm_l", 6, 12, {-0.18f, 1.25f, 0.10f}},
    {"forearm_l", 7, 13, {-0.3087f, 1.0196f, 0.1935f}},
    {"hand_l", 8, 14, {-0.29f, 0.955f, 0.455f}},
    {"fingers_l", 9, 15, {-0.3075f, 0.9235f, 0.532f}},
    {"clavicle_r", 3, 6, {0.03f, 1.27f, 0.06f}},
    {"upperarm_r", 11, 7, {0.18f, 1.25f, 0.10f}},
    {"forearm_r", 12, 8, {0.3087f, 1.0196f, 0.1935f}},
    {"hand_r", 13, 9, {0.29f, 0.955f, 0.455f}},
    {"fingers_r", 14, 10, {0.3075f, 0.9235f, 0.532f}},
    {"thigh_l", 0, 20, {-0.09f, 0.98f, -0.26f}},
    {"shin_l", 16, 21, {-0.2883f, 0.6853f, -0.0004f}},
    {"foot_l", 17, 22, {-0.175f, 0.53f, -0.385f}},
    {"toes_l", 18, 23, {-0.19f, 0.445f, -0.275f}},
    {"thigh_r", 0, 16, {0.09f, 0.98f, -0.26f}},
    {"shin_r", 20, 17, {0.2883f, 0.6853f, -0.0004f}},
    {"foot_r", 21, 18, {0.175f, 0.53f, -0.385f}},
    {"toes_r", 22, 19, {0.19f, 0.445f, -0.275f}},
}};

/// Half the championship bike's wheelbase: its front axle lies this far ahead of the table's origin.
constexpr float kFrontAxleAhead = 0.71f;

std::array<sJointDef, kJointCount> InBikeFrame()
{
    std::array<sJointDef, kJointCount> joints = kSeated;
    for (sJointDef& joint : joints)
        joint.mBindPosition.z -= kFrontAxleAhead;
    return joints;
}

const std::array<sJointDef, kJointCount> kJoints = InBikeFrame();

} // namespace

const std::array<sJointDef, kJointCount>& JointTable()
{
    return kJoints;
}

Vector3 RestOffset(int32_t joint)
{
    const sJointDef& def = kJoints[size_t(joint)];
    if (def.mParent < 0)
        return def.mBindPosition;
    return def.mBindPosition - kJoints[size_t(def.mParent)].mBindPosition;
}

} // namespace RiderAnim
