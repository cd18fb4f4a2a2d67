#pragma once
// The rider's skeleton: 24 joints from the pelvis out, each with its parent, its mirror partner and its
// place in the bind pose. The bind pose is the rider seated on the championship bike in a neutral racing
// crouch (hands on the grips, balls of the feet on the pegs), in the race's bike frame: metres, x to the
// right, y up, z forward, the origin on the ground under the front axle. Every joint's rotation is
// the identity in the bind pose, so a joint's rest transform is its offset from its parent alone; the
// clips rotate joints away from this pose. "_l" joints lie on the rider's left (negative x).

#include "core/maths/vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace RiderAnim
{

enum class eJoint : int32_t
{
    Pelvis, ///< Root: the middle of the hip joints
    SpineLower,
    SpineMiddle,
    Chest,
    Neck,
    Head, ///< The base of the skull; the helmet hangs from it
    ClavicleL,
    UpperArmL, ///< Shoulder
    ForearmL,  ///< Elbow
    HandL,     ///< Wrist
    FingersL,  ///< Knuckles, round the grip
    ClavicleR,
    UpperArmR,
    ForearmR,
    HandR,
    FingersR,
    ThighL, ///< Hip
    ShinL,  ///< Knee
    FootL,  ///< Ankle
    ToesL,  ///< Ball of the foot, on the peg
    ThighR,
    ShinR,
    FootR,
    ToesR,
    Count
};
constexpr int32_t kJointCount = int32_t(eJoint::Count);

struct sJointDef
{
    const char* mName;     ///< As stored in the skeleton files; at most 31 bytes
    int32_t mParent;       ///< -1 for the root; always lower than the joint's own index
    int32_t mMirror;       ///< The joint that takes this one's place in a left-right mirrored pose
    Vector3 mBindPosition; ///< Model (bike) space, metres
};

/// Every joint, in index order (the order of eJoint).
const std::array<sJointDef, kJointCount>& JointTable();

inline const sJointDef& Joint(eJoint joint)
{
    return JointTable()[size_t(joint)];
}

/// The joint's rest translation: its bind position less its parent's (the bind position itself for the
/// root). The rest rotation is the identity.
Vector3 RestOffset(int32_t joint);

} // namespace RiderAnim
