#pragma once
// The rider's key poses, made from a few posture values (where the pelvis sits, how the spine, neck and
// head turn, where the hands and feet are and which way elbows and knees point). Arms and legs reach their
// targets by two-bone reaching, every other joint turns by its angles; the result is the local transform
// of each joint relative to the bind pose of rider_skeleton.h.

#include "rider_anim/rider_files.h"

#include "core/maths/vector3.h"

#include <string>
#include <vector>

namespace RiderAnim
{

enum eSide
{
    kLeft = 0,
    kRight = 1
};

struct sPosture
{
    Vector3 mPelvisShift;         ///< Metres from the bind position (bike space)
    Vector3 mPelvisTurn;          ///< Degrees: pitch (forward), yaw (to the right), roll (to the left)
    Vector3 mSpineTurn;           ///< Degrees over the spine and chest together
    Vector3 mNeckTurn, mHeadTurn; ///< Degrees
    Vector3 mWristShift[2];       ///< Metres from the bind wrist (the grip)
    Vector3 mKnuckleShift[2];     ///< Metres from the bind knuckles
    Vector3 mElbowPole[2];        ///< The way each elbow bends out
    Vector3 mAnkleShift[2], mToeShift[2];
    Vector3 mKneePole[2];
    /// Hand and foot targets move with the pelvis (a rider off the bike) instead of staying in bike space.
    bool mLimbsInBody = false;
    /// No joint lower than this above the ground (y = 0); negative for no limit.
    float mLowestJoint = -1.0f;
};

sPosture NeutralPosture();
sPosture TuckPosture();
/// Hanging off to the left, knee down; RightOf mirrors it.
sPosture HangOffPosture();
sPosture BrakingPosture();
sPosture WheeliePosture();
sPosture Mirrored(const sPosture& posture);
/// Every value of a blended towards b.
sPosture Mix(const sPosture& a, const sPosture& b, float t);

/// The local transforms of the posture.
RiderFrame PoseOf(const sPosture& posture);
/// Model (bike) space positions of the joints of a frame.
std::vector<Vector3> JointPositions(const RiderFrame& frame);

/// The rider's clips: pose tables, sampled by the caller along a value, and gestures played at 60 frames
/// a second.
struct sRiderClip
{
    std::string mName;
    bool mTable = false;
    std::vector<RiderFrame> mFrames;
};

std::vector<sRiderClip> RiderClips();

} // namespace RiderAnim
