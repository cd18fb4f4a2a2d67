#include "crowds/crowd_clips.h"

#include "crowds/crowd_people.h"
#include "rider_anim/anim_writers.h"

#include <cmath>
#include <cstring>

namespace CrowdClips
{

namespace
{
using CrowdPeople::eBone;
constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;
constexpr float kFrameRate = 20.0f;

const std::vector<sClipInfo> kClips = {
    {"idle_a", 2.0f},       {"idle_b", 2.4f},     {"idle_c", 3.0f},        {"weight_shift", 2.0f},
    {"look_left", 2.0f},    {"look_right", 2.0f}, {"clap", 1.0f},          {"cheer", 1.2f},
    {"wave", 1.0f},         {"point", 1.6f},      {"jump", 0.8f},          {"hands_on_head", 1.6f},
    {"turn_away", 2.0f},    {"flag_wave", 1.0f},  {"umbrella_hold", 2.0f}, {"marshal_flag", 0.8f},
    {"photographer", 2.0f}, {"crew_idle", 2.4f},  {"transition", 0.5f},
};

/// Angles in degrees of the joints a clip moves; everything else rests.
struct sBody
{
    float mLift = 0.0f; ///< Pelvis height above rest, metres
    float mTurn = 0.0f; ///< The whole body about the vertical
    float mLean = 0.0f; ///< Spine forward
    float mSway = 0.0f; ///< Spine sideways
    float mHeadYaw = 0.0f, mHeadPitch = 0.0f;
    float mArmRaise[2] = {}; ///< Upper arm forward (left, right): 180 straight up in front
    float mArmOut[2] = {};   ///< Upper arm outward from the side
    float mElbow[2] = {};    ///< Forearm bend forward
    float mKnee = 0.0f;
};

Vector4 Quat(const Vector3& axis, float degrees)
{
    const float h = degrees * kDeg * 0.5f, s = std::sin(h);
    return Vector4(axis.x * s, axis.y * s, axis.z * s, std::cos(h));
}

/// a then b.
Vector4 Then(const Vector4& a, const Vector4& b)
{
    return Vector4(b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
                   b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z);
}

float Wave(float t, float period, float phase = 0.0f)
{
    return std::sin((t / period + phase) * 2.0f * kPi);
}

sBody PoseOf(const std::string& clip, float t, float length)
{
    sBody b;
    const float loop = t / length; // 0..1 round the loop
    const float calm = Wave(t, length);
    b.mSway = 1.5f * calm;
    b.mHeadYaw = 6.0f * Wave(t, length, 0.25f);
    b.mArmOut[0] = b.mArmOut[1] = 6.0f;
    if (clip == "idle_b")
    {
        b.mArmRaise[0] = b.mArmRaise[1] = 25.0f;
        b.mElbow[0] = b.mElbow[1] = 70.0f; // arms folded in front
        b.mArmOut[0] = b.mArmOut[1] = -8.0f;
    }
    else if (clip == "idle_c")
    {
        b.mArmOut[0] = b.mArmOut[1] = 28.0f; // hands on the hips
        b.mElbow[0] = b.mElbow[1] = 60.0f;
        b.mHeadPitch = 4.0f * calm;
    }
    else if (clip == "weight_shift")
    {
        b.mSway = 5.0f * calm;
        b.mLift = -0.015f * std::abs(calm);
    }
    else if (clip == "look_left" || clip == "look_right")
    {
        const float side = clip == "look_left" ? 1.0f : -1.0f;
        b.mHeadYaw = side * 55.0f * std::sin(loop * kPi);
        b.mTurn = side * 12.0f * std::sin(loop * kPi);
    }
    else if (clip == "clap")
    {
        for (int s = 0; s < 2; ++s)
        {
            b.mArmRaise[s] = 55.0f;
            b.mElbow[s] = 75.0f;
            b.mArmOut[s] = -14.0f + 12.0f * std::abs(Wave(t, length / 2.0f)); // three claps a second
        }
        b.mLean = 4.0f;
    }
    else if (clip == "cheer")
    {
        for (int s = 0; s < 2; ++s)
        {
            b.mArmRaise[s] = 165.0f + 10.0f * Wave(t, length / 2.0f, s * 0.5f);
            b.mArmOut[s] = 18.0f;
            b.mElbow[s] = 15.0f;
        }
        b.mLift = 0.04f * std::abs(Wave(t, length));
        b.mHeadPitch = -12.0f;
    }
    else if (clip == "wave")
    {
        b.mArmOut[1] = 140.0f;
        b.mElbow[1] = 25.0f + 25.0f * Wave(t, length / 2.0f);
        b.mArmRaise[1] = 20.0f;
    }
    else if (clip == "point")
    {
        b.mArmRaise[1] = 90.0f;
        b.mArmOut[1] = 5.0f + 15.0f * calm;
        b.mHeadYaw = -10.0f + 15.0f * calm;
    }
    else if (clip == "jump")
    {
        const float h = std::sin(loop * kPi);
        b.mLift = 0.22f * h;
        b.mKnee = 30.0f * (1.0f - h);
        for (int s = 0; s < 2; ++s)
        {
            b.mArmRaise[s] = 100.0f + 70.0f * h;
            b.mArmOut[s] = 20.0f;
        }
    }
    else if (clip == "hands_on_head")
    {
        for (int s = 0; s < 2; ++s)
        {
            b.mArmOut[s] = 125.0f;
            b.mArmRaise[s] = 35.0f;
            b.mElbow[s] = 115.0f;
        }
        b.mLean = 6.0f + 4.0f * calm;
        b.mHeadPitch = 12.0f;
    }
    else if (clip == "turn_away")
    {
        b.mTurn = 150.0f * std::sin(std::min(loop * 2.0f, 1.0f) * kPi * 0.5f);
        for (int s = 0; s < 2; ++s)
        {
            b.mArmRaise[s] = 60.0f;
            b.mElbow[s] = 120.0f; // hands over the face
            b.mArmOut[s] = -10.0f;
        }
        b.mLean = 15.0f;
    }
    else if (clip == "flag_wave")
    {
        b.mArmRaise[1] = 150.0f;
        b.mArmOut[1] = 25.0f * Wave(t, length);
        b.mArmRaise[0] = 10.0f;
        b.mSway = 4.0f * Wave(t, length);
    }
    else if (clip == "umbrella_hold")
    {
        b.mArmRaise[1] = 40.0f;
        b.mElbow[1] = 80.0f;
        b.mArmRaise[0] = 15.0f;
        b.mElbow[0] = 40.0f;
    }
    else if (clip == "marshal_flag")
    {
        b.mArmOut[1] = 95.0f + 25.0f * Wave(t, length);
        b.mArmRaise[1] = 30.0f;
        b.mElbow[1] = 10.0f;
        b.mHeadYaw = -20.0f;
    }
    else if (clip == "photographer")
    {
        for (int s = 0; s < 2; ++s)
        {
            b.mArmRaise[s] = 70.0f;
            b.mElbow[s] = 100.0f;
            b.mArmOut[s] = -12.0f;
        }
        b.mTurn = 25.0f * calm;
        b.mLean = 8.0f;
    }
    else if (clip == "crew_idle")
    {
        b.mArmRaise[0] = b.mArmRaise[1] = 20.0f;
        b.mElbow[0] = b.mElbow[1] = 85.0f;
        b.mArmOut[0] = b.mArmOut[1] = -12.0f;
        b.mHeadYaw = 20.0f * calm;
    }
    // "transition" and "idle_a" keep the calm stance.
    return b;
}

std::vector<Vetrin::sBoneTransform> Frame(const sBody& body)
{
    const auto& bones = CrowdPeople::Bones();
    std::vector<Vetrin::sBoneTransform> frame(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
    {
        const Vector3 parent = i == 0 ? Vector3(0, 0, 0) : bones[size_t(bones[i].mParent)].mPosition;
        frame[i].mTranslation = bones[i].mPosition - parent;
    }
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    frame[size_t(eBone::Pelvis)].mTranslation.y += body.mLift;
    frame[size_t(eBone::Pelvis)].mRotation = Quat(y, body.mTurn);
    frame[size_t(eBone::Spine)].mRotation = Then(Quat(x, body.mLean), Quat(z, body.mSway));
    frame[size_t(eBone::Head)].mRotation = Then(Quat(x, body.mHeadPitch), Quat(y, body.mHeadYaw));
    const eBone uppers[2] = {eBone::LeftUpperArm, eBone::RightUpperArm};
    const eBone fores[2] = {eBone::LeftForearm, eBone::RightForearm};
    for (int s = 0; s < 2; ++s)
    {
        // Raising forward turns about -x; outward about +z on the left and -z on the right.
        const float side = s == 0 ? 1.0f : -1.0f;
        frame[size_t(uppers[s])].mRotation = Then(Quat(x, -body.mArmRaise[s]), Quat(z, side * body.mArmOut[s]));
        frame[size_t(fores[s])].mRotation = Quat(x, -body.mElbow[s]);
    }
    for (const eBone thigh : {eBone::LeftThigh, eBone::RightThigh})
        frame[size_t(thigh)].mRotation = Quat(x, -body.mKnee);
    for (const eBone shin : {eBone::LeftShin, eBone::RightShin})
        frame[size_t(shin)].mRotation = Quat(x, body.mKnee * 2.0f);
    return frame;
}
} // namespace

const std::vector<sClipInfo>& Clips()
{
    return kClips;
}

std::vector<uint8_t> WriteCrowdClip(const std::string& name)
{
    float seconds = 1.0f;
    for (const sClipInfo& c : kClips)
        if (name == c.mName)
            seconds = c.mSeconds;
    RiderAnim::sClipFrames clip;
    clip.mBoneCount = CrowdPeople::kBoneCount;
    const int frames = int(std::lround(seconds * kFrameRate));
    // The last frame repeats the first, so the loop closes without a jump.
    for (int f = 0; f <= frames; ++f)
    {
        const float t = float(f) / kFrameRate;
        clip.mTimes.push_back(t);
        clip.mFrames.push_back(Frame(PoseOf(name, f == frames ? 0.0f : t, seconds)));
    }
    return RiderAnim::WriteClip(clip, Vetrin::eClipCodec::Uncompressed);
}

} // namespace CrowdClips
