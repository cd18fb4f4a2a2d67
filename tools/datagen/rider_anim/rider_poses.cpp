#include "rider_anim/rider_poses.h"

#include "rider_anim/rider_skeleton.h"

#include "anim/clips/two_bone_ik.h"

#include "core/maths/matrix33.h"

#include <algorithm>
#include <cmath>

namespace RiderAnim
{

namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180.0f;
constexpr float kFramesPerSecond = 60.0f;

float Side(int side)
{
    return side == kLeft ? -1.0f : 1.0f;
}

Vector3 Bind(eJoint joint)
{
    return Joint(joint).mBindPosition;
}

eJoint Pick(int side, eJoint left, eJoint right)
{
    return side == kLeft ? left : right;
}

Matrix33 Euler(const Vector3& degrees)
{
    Matrix33 pitch, yaw, roll, a, out;
    pitch.SetRotationX(degrees.x * kDegrees);
    yaw.SetRotationY(degrees.y * kDegrees);
    roll.SetRotationZ(degrees.z * kDegrees);
    Matrix33Multiply(a, pitch, roll);
    return Matrix33Multiply(out, a, yaw);
}

Vector3 Times(const Vector3& v, const Matrix33& m)
{
    Vector3 out;
    return Matrix33Transform(out, v, m);
}

Matrix33 Product(const Matrix33& a, const Matrix33& b)
{
    Matrix33 out;
    return Matrix33Multiply(out, a, b);
}

Vector3 Unit(const Vector3& v)
{
    Vector3 n = v;
    return n.NormaliseSafe();
}

/// The middle joint of a two-bone limb from root to end, bending towards pole.
Vector3 Bend(const Vector3& root, Vector3 end, float upper, float lower, const Vector3& pole)
{
    Vector3 reach = end - root;
    float d = Vector3Length(reach);
    const float longest = (upper + lower) * 0.9995f;
    if (d > longest)
    {
        reach = reach * (longest / d);
        d = longest;
    }
    const Vector3 u = Unit(reach);
    const float along = (upper * upper + d * d - lower * lower) / (2.0f * d);
    const float across = std::sqrt(std::max(0.0f, upper * upper - along * along));
    const Vector3 p = Unit(pole - u * Vector3Dot(pole, u));
    return root + u * along + p * across;
}

/// Places poses joint by joint from the root out.
class cPoser
{
public:
    explicit cPoser(const sPosture& posture) : mPosture(posture)
    {
        mFrame.resize(size_t(kJointCount));
        mRotation.resize(size_t(kJointCount));
        mPosition.resize(size_t(kJointCount));
    }

    RiderFrame Pose()
    {
        const sPosture& p = mPosture;
        Root(Bind(eJoint::Pelvis) + p.mPelvisShift, Euler(p.mPelvisTurn));
        const Vector3 spineStep = p.mSpineTurn * (1.0f / 3.0f);
        Turned(eJoint::SpineLower, Euler(spineStep));
        Turned(eJoint::SpineMiddle, Euler(spineStep));
        Turned(eJoint::Chest, Euler(spineStep));
        Turned(eJoint::Neck, Euler(p.mNeckTurn));
        Turned(eJoint::Head, Euler(p.mHeadTurn));
        for (int side : {kLeft, kRight})
        {
            Arm(side);
            Leg(side);
        }
        if (p.mLowestJoint >= 0.0f)
        {
            float lowest = 1e9f;
            for (const Vector3& at : mPosition)
                lowest = std::min(lowest, at.y);
            if (lowest < p.mLowestJoint)
                mFrame[0].mTranslation.y += p.mLowestJoint - lowest;
        }
        return mFrame;
    }

private:
    void Root(const Vector3& position, const Matrix33& rotation)
    {
        mPosition[0] = position;
        mRotation[0] = rotation;
        mFrame[0].mTranslation = position;
        mFrame[0].mRotation.QuatFromMatrix33(rotation);
    }

    /// A joint whose local rotation is given.
    void Turned(eJoint joint, const Matrix33& local)
    {
        const int32_t j = int32_t(joint), parent = Joint(joint).mParent;
        mRotation[size_t(j)] = Product(local, mRotation[size_t(parent)]);
        Place(j, local);
    }

    /// A joint turned from its parent's frame by the shortest arc that points its child at target.
    void Aimed(eJoint joint, eJoint child, const Vector3& target)
    {
        const int32_t j = int32_t(joint), parent = Joint(joint).mParent;
        const Matrix33& parentRotation = mRotation[size_t(parent)];
        const Vector3 at = mPosition[size_t(parent)] + Times(RestOffset(j), parentRotation);
        Matrix33 turn;
        Vetrin::RotationBetween(turn, Times(RestOffset(int32_t(child)), parentRotation), target - at);
        mRotation[size_t(j)] = Product(parentRotation, turn);
        Matrix33 inverse, local;
        parentRotation.GetTranspose(inverse);
        Matrix33Multiply(local, mRotation[size_t(j)], inverse);
        Place(j, local);
    }

    void Place(int32_t j, const Matrix33& local)
    {
        const int32_t parent = JointTable()[size_t(j)].mParent;
        mPosition[size_t(j)] = mPosition[size_t(parent)] + Times(RestOffset(j), mRotation[size_t(parent)]);
        mFrame[size_t(j)].mTranslation = RestOffset(j);
        mFrame[size_t(j)].mRotation.QuatFromMatrix33(local);
    }

    /// A target given relative to the bind pose: in bike space, or carried by the pelvis.
    Vector3 Target(const Vector3& bind) const
    {
        if (!mPosture.mLimbsInBody)
            return bind;
        return mPosition[0] + Times(bind - Bind(eJoint::Pelvis), mRotation[0]);
    }
    Vector3 Direction(const Vector3& pole) const { return mPosture.mLimbsInBody ? Times(pole, mRotation[0]) : pole; }

    void Arm(int side)
    {
        const sPosture& p = mPosture;
        const eJoint clavicle = Pick(side, eJoint::ClavicleL, eJoint::ClavicleR);
        const eJoint upper = Pick(side, eJoint::UpperArmL, eJoint::UpperArmR);
        const eJoint fore = Pick(side, eJoint::ForearmL, eJoint::ForearmR);
        const eJoint hand = Pick(side, eJoint::HandL, eJoint::HandR);
        const eJoint fingers = Pick(side, eJoint::FingersL, eJoint::FingersR);
        Turned(clavicle, Matrix33());
        const Vector3 shoulder =
            mPosition[size_t(clavicle)] + Times(RestOffset(int32_t(upper)), mRotation[size_t(clavicle)]);
        const Vector3 wrist = Target(Bind(hand) + p.mWristShift[side]);
        const Vector3 elbow = Bend(shoulder, wrist, Vector3Length(RestOffset(int32_t(fore))),
                                   Vector3Length(RestOffset(int32_t(hand))), Direction(p.mElbowPole[side]));
        Aimed(upper, fore, elbow);
        Aimed(fore, hand, wrist);
        Aimed(hand, fingers, Target(Bind(fingers) + p.mKnuckleShift[side]));
        Turned(fingers, Matrix33());
    }

    void Leg(int side)
    {
        const sPosture& p = mPosture;
        const eJoint thigh = Pick(side, eJoint::ThighL, eJoint::ThighR);
        const eJoint shin = Pick(side, eJoint::ShinL, eJoint::ShinR);
        const eJoint foot = Pick(side, eJoint::FootL, eJoint::FootR);
        const eJoint toes = Pick(side, eJoint::ToesL, eJoint::ToesR);
        const Vector3 hip = mPosition[0] + Times(RestOffset(int32_t(thigh)), mRotation[0]);
        const Vector3 ankle = Target(Bind(foot) + p.mAnkleShift[side]);
        const Vector3 knee = Bend(hip, ankle, Vector3Length(RestOffset(int32_t(shin))),
                                  Vector3Length(RestOffset(int32_t(foot))), Direction(p.mKneePole[side]));
        Aimed(thigh, shin, knee);
        Aimed(shin, foot, ankle);
        Aimed(foot, toes, Target(Bind(toes) + p.mToeShift[side]));
        Turned(toes, Matrix33());
    }

    const sPosture& mPosture;
    RiderFrame mFrame;
    std::vector<Matrix33> mRotation;
    std::vector<Vector3> mPosition;
};

float Smooth(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::vector<RiderFrame> Table(const sPosture& from, const sPosture& to, int frames)
{
    std::vector<RiderFrame> out;
    for (int i = 0; i < frames; ++i)
        out.push_back(PoseOf(Mix(from, to, float(i) / float(frames - 1))));
    return out;
}

/// A gesture of seconds length whose posture at each time comes from make.
template <class Make>
std::vector<RiderFrame> Gesture(float seconds, Make make)
{
    std::vector<RiderFrame> out;
    const int frames = int(std::lround(seconds * kFramesPerSecond));
    for (int i = 0; i <= frames; ++i)
        out.push_back(PoseOf(make(float(i) / kFramesPerSecond)));
    return out;
}

sPosture LookBackPosture()
{
    // The hands stay on the grips: the turn is mostly in the neck and head, over the left shoulder.
    sPosture p = NeutralPosture();
    p.mPelvisTurn = {0.0f, -4.0f, 0.0f};
    p.mSpineTurn = {-4.0f, -14.0f, 4.0f};
    p.mNeckTurn = {0.0f, -30.0f, 0.0f};
    p.mHeadTurn = {-4.0f, -55.0f, 6.0f};
    return p;
}

sPosture CelebratePosture(float pump)
{
    sPosture p = NeutralPosture();
    p.mPelvisShift = {0.0f, 0.02f, 0.02f};
    p.mSpineTurn = {-34.0f, 6.0f, -4.0f};
    p.mNeckTurn = {-6.0f, 0.0f, 0.0f};
    p.mHeadTurn = {-12.0f, -10.0f, 0.0f};
    // The left fist goes up above the shoulder and punches the air.
    const Vector3 fist = Bind(eJoint::UpperArmL) + Vector3(-0.12f, 0.43f + 0.12f * pump, -0.12f) - Bind(eJoint::HandL);
    p.mWristShift[kLeft] = fist;
    p.mKnuckleShift[kLeft] = fist + Vector3(0.0f, 0.08f, -0.07f) - (Bind(eJoint::FingersL) - Bind(eJoint::HandL));
    p.mElbowPole[kLeft] = {-1.0f, 0.0f, -0.4f};
    return p;
}

/// Standing on the pegs, the right hand high and waving to the crowd; swing runs from -1 to 1 across the wave.
sPosture WavePosture(float swing)
{
    sPosture p = NeutralPosture();
    // The feet stay on the pegs: the pelvis rises off the seat and the body stands up over it.
    p.mPelvisShift = {0.0f, 0.13f, -0.04f};
    p.mSpineTurn = {-30.0f, -6.0f, 2.0f};
    p.mNeckTurn = {-4.0f, 8.0f, 0.0f};
    p.mHeadTurn = {-8.0f, 14.0f, 0.0f};
    const float out = Side(kRight);
    // The hand's target stays in bike space, so it is raised by the pelvis's rise as well.
    const Vector3 hand = Bind(eJoint::UpperArmR) + Vector3(out * (0.16f + 0.11f * swing), 0.13f + 0.40f, -0.06f);
    p.mWristShift[kRight] = hand - Bind(eJoint::HandR);
    p.mKnuckleShift[kRight] = hand + Vector3(out * 0.02f * swing, 0.09f, 0.0f) - Bind(eJoint::FingersR);
    p.mElbowPole[kRight] = {out, 0.0f, -0.3f};
    return p;
}

/// Lying on the back, limbs spread and stirring with phase (0..1 around a loop).
sPosture SlidePosture(float phase)
{
    const float wave = std::sin(2.0f * kPi * phase);
    sPosture p = NeutralPosture();
    p.mLimbsInBody = true;
    p.mLowestJoint = 0.07f;
    p.mPelvisShift = {0.0f, 0.12f - Bind(eJoint::Pelvis).y, 0.0f};
    // The seated torso leans about 50 degrees forward of the pelvis: turned back by this much it lies flat.
    p.mPelvisTurn = {-130.0f, 8.0f * wave, 4.0f * wave};
    p.mSpineTurn = {-10.0f, 0.0f, 6.0f * wave};
    p.mHeadTurn = {-20.0f, 15.0f * wave, 0.0f};
    // Along the torso and out of its front, in the pelvis frame of the bind pose.
    const Vector3 up = Unit(Bind(eJoint::Head) - Bind(eJoint::Pelvis));
    const Vector3 front(0.0f, -up.z, up.y);
    for (int side : {kLeft, kRight})
    {
        const float s = Side(side);
        const float stir = s * 0.05f * wave;
        // Arms out to the sides, legs nearly straight in line with the body and apart.
        const Vector3 shoulder = Bind(Pick(side, eJoint::UpperArmL, eJoint::UpperArmR));
        const Vector3 wrist = shoulder + Vector3(s * 0.48f, 0.0f, 0.0f) + up * (0.10f + stir);
        p.mWristShift[side] = wrist - Bind(Pick(side, eJoint::HandL, eJoint::HandR));
        p.mKnuckleShift[side] =
            wrist + Vector3(s * 0.09f, 0.0f, 0.0f) - Bind(Pick(side, eJoint::FingersL, eJoint::FingersR));
        p.mElbowPole[side] = -front;
        const Vector3 hip = Bind(Pick(side, eJoint::ThighL, eJoint::ThighR));
        const Vector3 ankle = hip + Vector3(s * 0.15f, 0.0f, 0.0f) - up * (0.80f + stir);
        p.mAnkleShift[side] = ankle - Bind(Pick(side, eJoint::FootL, eJoint::FootR));
        p.mToeShift[side] = ankle + front * 0.13f - up * 0.04f - Bind(Pick(side, eJoint::ToesL, eJoint::ToesR));
        p.mKneePole[side] = front + Vector3(s * 0.2f, 0.0f, 0.0f);
    }
    return p;
}

/// Thrown off: up over the bars, a forward somersault, a bounce, then sliding on the back. The clip moves
/// the pelvis up and down and turns it; travel along the ground is the caller's.
sPosture TumblePosture(float t)
{
    const float duration = 2.0f;
    sPosture end = SlidePosture(0.0f);
    sPosture p = Mix(NeutralPosture(), end, Smooth(t / duration));
    p.mLimbsInBody = true;
    p.mLowestJoint = t > 0.6f ? 0.07f : -1.0f;
    // Height of the pelvis: a throw, a landing at 0.85 s and a smaller bounce.
    const float start = Bind(eJoint::Pelvis).y;
    float height;
    if (t < 0.85f)
        height = start + 1.1f * t - 3.0f * t * t * (t / 0.85f);
    else if (t < 1.35f)
    {
        const float u = (t - 0.85f) / 0.5f;
        height = 0.15f + 0.35f * 4.0f * u * (1.0f - u);
    }
    else
        height = 0.12f;
    p.mPelvisShift.y = std::max(0.12f, height) - start;
    // A forward somersault that ends on the back, where the slide takes over, with a twist that settles.
    p.mPelvisTurn.x = 230.0f * Smooth(t / 1.4f);
    p.mPelvisTurn.z = 35.0f * std::sin(kPi * std::min(1.0f, t / 1.6f));
    const float flail = std::sin(2.0f * kPi * t * 1.6f) * (1.0f - Smooth(t / duration));
    for (int side : {kLeft, kRight})
    {
        const float s = Side(side);
        p.mWristShift[side] = p.mWristShift[side] + Vector3(s * 0.10f * flail, 0.25f * flail, -0.1f * flail);
        p.mAnkleShift[side] = p.mAnkleShift[side] + Vector3(0.0f, 0.05f * flail, 0.12f * s * flail);
    }
    return p;
}

/// A point measured as the skeleton's seated table is, from midway between the tyres, in bike space.
Vector3 Measured(float x, float y, float z)
{
    // The table puts the pelvis at (0, 1, -0.26).
    return Bind(eJoint::Pelvis) + Vector3(x, y - 1.0f, z + 0.26f);
}

/// Puts a hand's wrist and knuckles on two points of bike space.
void HandAt(sPosture& p, int side, const Vector3& wrist, const Vector3& knuckles)
{
    p.mWristShift[side] = wrist - Bind(Pick(side, eJoint::HandL, eJoint::HandR));
    p.mKnuckleShift[side] = knuckles - Bind(Pick(side, eJoint::FingersL, eJoint::FingersR));
}

/// Sitting up off the grips with the forearms crossed flat on the tank, the left one on top.
sPosture ArmsFoldedPosture()
{
    sPosture p = NeutralPosture();
    p.mPelvisShift = {0.0f, 0.0f, 0.03f};
    p.mSpineTurn = {12.0f, 0.0f, 0.0f};
    p.mNeckTurn = {-8.0f, 0.0f, 0.0f};
    p.mHeadTurn = {-6.0f, 0.0f, 0.0f};
    for (int side : {kLeft, kRight})
    {
        // Each hand lies on the other arm's elbow side, its fingers pointing across.
        const float s = Side(side);
        const float lift = side == kLeft ? 0.045f : 0.0f;
        const Vector3 wrist = Measured(-s * 0.09f, 1.0f + lift, 0.27f + 0.02f * s);
        HandAt(p, side, wrist, wrist + Vector3(-s * 0.08f, -0.01f, 0.01f));
        p.mElbowPole[side] = {s, -0.4f, -0.2f};
    }
    return p;
}

/// The left hand held up in front of the chest, the right one at its cuff pulling the glove on: pull runs
/// from 0 (at the cuff) to 1 (at the fingers).
sPosture GlovesPosture(float pull)
{
    sPosture p = NeutralPosture();
    p.mSpineTurn = {6.0f, 4.0f, 0.0f};
    p.mNeckTurn = {8.0f, -6.0f, 0.0f};
    p.mHeadTurn = {14.0f, -8.0f, 0.0f};
    const Vector3 leftWrist = Measured(-0.10f, 1.08f, 0.32f);
    HandAt(p, kLeft, leftWrist, leftWrist + Vector3(0.02f, 0.04f, 0.08f));
    p.mElbowPole[kLeft] = {-1.0f, -0.5f, -0.2f};
    const Vector3 rightWrist = leftWrist + Vector3(0.07f, 0.0f, -0.02f + 0.09f * pull);
    HandAt(p, kRight, rightWrist, rightWrist + Vector3(-0.06f, 0.0f, 0.05f));
    p.mElbowPole[kRight] = {1.0f, -0.6f, -0.1f};
    return p;
}

/// The right hand at the helmet's chin, lifting the visor: lift runs from 0 (at the chin) to 1 (raised).
sPosture VisorPosture(float lift)
{
    sPosture p = NeutralPosture();
    p.mSpineTurn = {-4.0f, 0.0f, 0.0f};
    p.mNeckTurn = {-6.0f, 0.0f, 0.0f};
    p.mHeadTurn = {-8.0f, 0.0f, 0.0f};
    const Vector3 wrist = Measured(0.10f, 1.36f + 0.08f * lift, 0.36f);
    HandAt(p, kRight, wrist, wrist + Vector3(-0.05f, 0.05f, 0.04f));
    p.mElbowPole[kRight] = {1.0f, -0.7f, 0.2f};
    return p;
}

/// A seated posture, the same on both sides: where the pelvis sits, how far the spine, neck and head
/// pitch forward (degrees), and the right elbow's and knee's bending directions (the left ones mirror them).
sPosture Seated(const Vector3& pelvis, float spine, float neck, float head, const Vector3& elbow, const Vector3& knee)
{
    sPosture p;
    p.mPelvisShift = pelvis;
    p.mSpineTurn = {spine, 0.0f, 0.0f};
    p.mNeckTurn = {neck, 0.0f, 0.0f};
    p.mHeadTurn = {head, 0.0f, 0.0f};
    for (int side : {kLeft, kRight})
    {
        const float s = Side(side);
        p.mElbowPole[side] = {s * elbow.x, elbow.y, elbow.z};
        p.mKneePole[side] = {s * knee.x, knee.y, knee.z};
    }
    return p;
}

} // namespace

sPosture NeutralPosture()
{
    return Seated({}, 0.0f, 0.0f, 0.0f, {0.45f, -0.6f, -0.25f}, {0.25f, 0.55f, 1.0f});
}

sPosture TuckPosture()
{
    return Seated({0.0f, -0.01f, -0.06f}, 24.0f, -20.0f, -24.0f, {0.25f, -1.0f, -0.1f}, {0.05f, 0.6f, 1.0f});
}
sPosture HangOffPosture()
{
    sPosture p = NeutralPosture();
    // The hips slide to the inside and the chest goes down and in, the outside arm reaching across. The
    // chest turns no further in than keeps that arm bent at the elbow, however far the rider tucks.
    p.mPelvisShift = {-0.12f, -0.02f, -0.02f};
    p.mPelvisTurn = {0.0f, -10.0f, 10.0f};
    p.mSpineTurn = {20.0f, 0.0f, 8.0f};
    p.mNeckTurn = {-10.0f, -8.0f, -6.0f};
    p.mHeadTurn = {-14.0f, -8.0f, -12.0f};
    // The inside knee points out and down to the road, the outside one hugs the tank.
    p.mKneePole[kLeft] = {-1.0f, -0.25f, 0.45f};
    p.mKneePole[kRight] = {0.1f, 0.5f, 1.0f};
    p.mElbowPole[kLeft] = {-0.5f, -0.8f, 0.0f};
    p.mElbowPole[kRight] = {0.3f, -0.7f, -0.3f};
    return p;
}

sPosture BrakingPosture()
{
    return Seated({0.0f, 0.01f, 0.07f}, -8.0f, -5.0f, -5.0f, {0.5f, -0.5f, -0.3f}, {0.1f, 0.6f, 1.0f});
}
sPosture WheeliePosture()
{
    return Seated({0.0f, 0.02f, 0.09f}, 18.0f, -15.0f, -15.0f, {0.9f, -0.2f, 0.0f}, {0.25f, 0.55f, 1.0f});
}
sPosture Mirrored(const sPosture& p)
{
    auto flipPoint = [](const Vector3& v) { return Vector3(-v.x, v.y, v.z); };
    // A turn mirrored through x = 0 keeps its pitch and reverses its yaw and roll.
    auto flipTurn = [](const Vector3& v) { return Vector3(v.x, -v.y, -v.z); };
    sPosture m = p;
    m.mPelvisShift = flipPoint(p.mPelvisShift);
    m.mPelvisTurn = flipTurn(p.mPelvisTurn);
    m.mSpineTurn = flipTurn(p.mSpineTurn);
    m.mNeckTurn = flipTurn(p.mNeckTurn);
    m.mHeadTurn = flipTurn(p.mHeadTurn);
    for (int side : {kLeft, kRight})
    {
        const int other = 1 - side;
        m.mWristShift[side] = flipPoint(p.mWristShift[other]);
        m.mKnuckleShift[side] = flipPoint(p.mKnuckleShift[other]);
        m.mElbowPole[side] = flipPoint(p.mElbowPole[other]);
        m.mAnkleShift[side] = flipPoint(p.mAnkleShift[other]);
        m.mToeShift[side] = flipPoint(p.mToeShift[other]);
        m.mKneePole[side] = flipPoint(p.mKneePole[other]);
    }
    return m;
}

sPosture Mix(const sPosture& a, const sPosture& b, float t)
{
    auto mix = [t](const Vector3& x, const Vector3& y) { return x + (y - x) * t; };
    sPosture m = t < 0.5f ? a : b;
    m.mPelvisShift = mix(a.mPelvisShift, b.mPelvisShift);
    m.mPelvisTurn = mix(a.mPelvisTurn, b.mPelvisTurn);
    m.mSpineTurn = mix(a.mSpineTurn, b.mSpineTurn);
    m.mNeckTurn = mix(a.mNeckTurn, b.mNeckTurn);
    m.mHeadTurn = mix(a.mHeadTurn, b.mHeadTurn);
    for (int side : {kLeft, kRight})
    {
        m.mWristShift[side] = mix(a.mWristShift[side], b.mWristShift[side]);
        m.mKnuckleShift[side] = mix(a.mKnuckleShift[side], b.mKnuckleShift[side]);
        m.mElbowPole[side] = mix(a.mElbowPole[side], b.mElbowPole[side]);
        m.mAnkleShift[side] = mix(a.mAnkleShift[side], b.mAnkleShift[side]);
        m.mToeShift[side] = mix(a.mToeShift[side], b.mToeShift[side]);
        m.mKneePole[side] = mix(a.mKneePole[side], b.mKneePole[side]);
    }
    m.mLowestJoint = a.mLowestJoint + (b.mLowestJoint - a.mLowestJoint) * t;
    return m;
}

RiderFrame PoseOf(const sPosture& posture)
{
    return cPoser(posture).Pose();
}

std::vector<Vector3> JointPositions(const RiderFrame& frame)
{
    std::vector<Vector3> position(frame.size());
    std::vector<Matrix33> rotation(frame.size());
    for (size_t j = 0; j < frame.size(); ++j)
    {
        Matrix33 local;
        local.SetFromQuat(frame[j].mRotation);
        const int32_t parent = JointTable()[j].mParent;
        if (parent < 0)
        {
            rotation[j] = local;
            position[j] = frame[j].mTranslation;
            continue;
        }
        Matrix33Multiply(rotation[j], local, rotation[size_t(parent)]);
        position[j] = position[size_t(parent)] + Times(frame[j].mTranslation, rotation[size_t(parent)]);
    }
    return position;
}

std::vector<sRiderClip> RiderClips()
{
    const sPosture neutral = NeutralPosture();
    const sPosture left = HangOffPosture(), right = Mirrored(left);
    std::vector<sRiderClip> clips;

    // Lean: frame 0 hangs off fully to the left, frame 10 sits upright, frame 20 hangs off to the right.
    sRiderClip lean{"lean", true, {}};
    for (int i = 0; i <= 20; ++i)
    {
        const float t = float(i - 10) / 10.0f;
        lean.mFrames.push_back(PoseOf(t < 0.0f ? Mix(neutral, left, -t) : Mix(neutral, right, t)));
    }
    clips.push_back(std::move(lean));
    // Tuck, braking and wheelie run from seated (frame 0) to the full posture (the last frame).
    clips.push_back({"tuck", true, Table(neutral, TuckPosture(), 9)});
    clips.push_back({"brake", true, Table(neutral, BrakingPosture(), 9)});
    clips.push_back({"wheelie", true, Table(neutral, WheeliePosture(), 5)});

    clips.push_back({"idle", false, Gesture(2.0f, [&](float t) {
                         sPosture p = neutral;
                         const float s = std::sin(2.0f * kPi * t / 2.0f);
                         p.mSpineTurn = {1.5f * s, 0.0f, 0.0f};
                         p.mHeadTurn = {0.0f, 8.0f * std::sin(2.0f * kPi * t / 2.0f * 0.5f), 0.0f};
                         return p;
                     })});
    clips.push_back({"look_back", false, Gesture(1.6f, [&](float t) {
                         const float in = Smooth(t / 0.4f), out = Smooth((t - 1.0f) / 0.5f);
                         return Mix(neutral, LookBackPosture(), in * (1.0f - out));
                     })});
    clips.push_back({"celebrate", false, Gesture(2.5f, [&](float t) {
                         const float up = Smooth(t / 0.5f) * (1.0f - Smooth((t - 2.0f) / 0.5f));
                         const float pump = std::sin(2.0f * kPi * std::clamp((t - 0.5f) / 1.5f, 0.0f, 1.0f) * 2.0f);
                         return Mix(neutral, CelebratePosture(pump), up);
                     })});
    clips.push_back({"celebrate_wave", false, Gesture(3.0f, [&](float t) {
                         const float up = Smooth(t / 0.6f) * (1.0f - Smooth((t - 2.4f) / 0.6f));
                         // Three waves of the hand while it is up.
                         const float swing = std::sin(2.0f * kPi * std::clamp((t - 0.6f) / 1.8f, 0.0f, 1.0f) * 3.0f);
                         return Mix(neutral, WavePosture(swing), up);
                     })});
    // The menus' seated idles: each starts and ends in the seated posture, hands on the grips.
    const auto envelope = [](float t, float seconds, float in, float out) {
        return Smooth(t / in) * (1.0f - Smooth((t - (seconds - out)) / out));
    };
    clips.push_back({"Rider_Idle_1_headturn_60frs", false, Gesture(3.0f, [&](float t) {
                         // A look to the left, then across to the right, and back to the front.
                         sPosture p = neutral;
                         const float look = std::sin(2.0f * kPi * t / 3.0f);
                         const float turn = 55.0f * look * envelope(t, 3.0f, 0.3f, 0.3f);
                         p.mNeckTurn = {-2.0f, 0.4f * turn, 0.0f};
                         p.mHeadTurn = {-4.0f, 0.6f * turn, 0.1f * turn};
                         p.mSpineTurn = {0.0f, 0.15f * turn, 0.0f};
                         return p;
                     })});
    clips.push_back({"Rider_Idle_2_armsfold_60frs", false, Gesture(4.0f, [&](float t) {
                         return Mix(neutral, ArmsFoldedPosture(), envelope(t, 4.0f, 0.8f, 0.8f));
                     })});
    clips.push_back({"Rider_Idle_3_gloves_60frs", false, Gesture(3.5f, [&](float t) {
                         // Two tugs at the glove while the hands are up.
                         const float pull =
                             0.5f - 0.5f * std::cos(2.0f * kPi * std::clamp((t - 0.8f) / 1.9f, 0.0f, 1.0f) * 2.0f);
                         return Mix(neutral, GlovesPosture(pull), envelope(t, 3.5f, 0.8f, 0.8f));
                     })});
    clips.push_back({"Rider_Idle_4_ambient_60frs", false, Gesture(2.5f, [&](float t) {
                         // Breathing: the chest rises and settles once.
                         sPosture p = neutral;
                         const float breath = 0.5f - 0.5f * std::cos(2.0f * kPi * t / 2.5f);
                         p.mPelvisShift = {0.0f, 0.006f * breath, 0.0f};
                         p.mSpineTurn = {-2.5f * breath, 0.0f, 0.0f};
                         p.mHeadTurn = {1.5f * breath, 0.0f, 0.0f};
                         return p;
                     })});
    clips.push_back({"Rider_Idle_5_helmet_60frs", false, Gesture(3.0f, [&](float t) {
                         const float lift = Smooth((t - 0.9f) / 0.6f);
                         return Mix(neutral, VisorPosture(lift), envelope(t, 3.0f, 0.8f, 0.7f));
                     })});
    clips.push_back({"crash_tumble", false, Gesture(2.0f, TumblePosture)});
    clips.push_back({"crash_slide", false, Gesture(1.0f, [](float t) { return SlidePosture(t); })});
    return clips;
}

} // namespace RiderAnim
