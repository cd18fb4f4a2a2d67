// The rider's skeleton and clips as the builder makes them: every codec read back by the animation library
// within its stated precision, the rider's own files decoded as their readers decode them, and the key
// poses checked against the bike (hands on the grips, feet on the pegs, a crashed rider on the ground).

#include "rider/rider_riding_grid.h"
#include "rider_anim/anim_writers.h"
#include "rider_anim/rider_files.h"
#include "rider_anim/rider_poses.h"
#include "rider_anim/rider_skeleton.h"

#include "anim/clips/pose.h"
#include "anim/clips/skeleton.h"
#include "anim/rider/rider_clips.h"
#include "race/race_rider_postures.h"

#include "core/maths/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

using namespace RiderAnim;
using Vetrin::eClipCodec;
using Vetrin::sBoneTransform;

namespace
{

constexpr float kPi = 3.14159265f;

Vector4 AxisAngle(Vector3 axis, float angle)
{
    axis.NormaliseSafe();
    const float s = std::sin(angle / 2);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2)};
}

/// Three bones moving and turning over 31 frames at 30 a second, with a stretch where bone 2 holds still.
sClipFrames TestClip()
{
    sClipFrames clip;
    clip.mBoneCount = 3;
    for (int k = 0; k <= 30; ++k)
    {
        const float t = float(k) / 30.0f;
        clip.mTimes.push_back(t);
        std::vector<sBoneTransform> frame(3);
        frame[0].mTranslation = {0.3f * std::sin(2 * kPi * t), 1.0f + 0.1f * t, -0.25f};
        frame[0].mRotation = AxisAngle({0, 1, 0.3f}, 2.5f * t - 1.0f);
        frame[1].mTranslation = {0.0f, 0.09f, 0.06f};
        frame[1].mRotation = AxisAngle({1, 0, 0}, 0.4f * std::sin(3 * t));
        frame[2].mTranslation = {-0.15f, 0.0f, 0.03f * float(std::min(k, 10))};
        frame[2].mRotation = AxisAngle({0.2f, -1, 0.5f}, k < 10 ? 0.1f * float(k) : 1.0f);
        clip.mFrames.push_back(frame);
    }
    clip.mEvents = {{0.25f, 3, "step"}, {0.75f, 4, "land"}};
    return clip;
}

float QuatAngle(const Vector4& a, const Vector4& b)
{
    return 2.0f * std::acos(std::min(1.0f, std::fabs(a.Dot(b))));
}

/// The rider frames of a pose table, read as the race reads it.
std::vector<RiderFrame> ReadPoseTable(const std::vector<uint8_t>& bytes)
{
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    const int32_t bones = i32(0), frames = i32(4);
    std::vector<RiderFrame> out(static_cast<size_t>(frames), RiderFrame(static_cast<size_t>(bones)));
    size_t at = 8;
    for (RiderFrame& frame : out)
        for (sBoneTransform& t : frame)
        {
            for (int c = 0; c < 3; ++c, at += 4)
                std::memcpy(&t.mTranslation[c], bytes.data() + at, 4);
            for (int c = 0; c < 4; ++c, at += 2)
            {
                int16_t v;
                std::memcpy(&v, bytes.data() + at, 2);
                t.mRotation[c] = UnpackRiderRotation(v);
            }
        }
    EXPECT_EQ(at, bytes.size());
    return out;
}

/// A compressed clip decoded frame by frame until the read position reaches the stream's last byte.
std::vector<RiderFrame> ReadCompressedClip(const std::vector<uint8_t>& bytes, int32_t bones)
{
    int32_t size;
    std::memcpy(&size, bytes.data() + 4, 4);
    EXPECT_EQ(size_t(size) + 8, bytes.size());
    const uint8_t* stream = bytes.data() + 8;
    const size_t end = size_t(size) - 1;
    struct sChannel
    {
        int32_t mLeft = 0;
        bool mLiteral = false;
        uint32_t mValue = 0;
    };
    std::vector<sChannel> channels(size_t(bones) * 7);
    size_t at = 0;
    auto value = [&](int width) {
        uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= uint32_t(stream[at++]) << (8 * i);
        return v;
    };
    std::vector<RiderFrame> out;
    while (at < end)
    {
        RiderFrame frame(static_cast<size_t>(bones));
        for (int32_t b = 0; b < bones; ++b)
            for (int c = 0; c < 7; ++c)
            {
                sChannel& ch = channels[size_t(b) * 7 + size_t(c)];
                const int width = c < 3 ? 4 : 2;
                if (ch.mLeft <= 0)
                {
                    const int8_t control = int8_t(stream[at++]);
                    ch.mLiteral = control < 0;
                    ch.mLeft = control < 0 ? -control : control;
                    if (!ch.mLiteral)
                        ch.mValue = value(width);
                }
                if (ch.mLiteral)
                    ch.mValue = value(width);
                --ch.mLeft;
                if (c < 3)
                    frame[size_t(b)].mTranslation[c] = std::bit_cast<float>(ch.mValue);
                else
                    frame[size_t(b)].mRotation[c - 3] = UnpackRiderRotation(int16_t(uint16_t(ch.mValue)));
            }
        out.push_back(frame);
    }
    return out;
}

void ExpectSameFrames(const std::vector<RiderFrame>& a, const std::vector<RiderFrame>& b, float rotation)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k)
        for (size_t j = 0; j < a[k].size(); ++j)
        {
            ASSERT_EQ(a[k][j].mTranslation, b[k][j].mTranslation) << "frame " << k << " joint " << j;
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(a[k][j].mRotation[c], b[k][j].mRotation[c], rotation) << "frame " << k << " joint " << j;
        }
}

Vector3 At(const RiderFrame& frame, eJoint joint)
{
    return JointPositions(frame)[size_t(joint)];
}

} // namespace

TEST(RiderAnimWriters, EveryCodecReadsBackWithinItsPrecision)
{
    const sClipFrames source = TestClip();
    struct sCase
    {
        eClipCodec mCodec;
        float mRotation; ///< Radians between the rotations
    };
    const sDropTolerance drop;
    // Packed rotations are within the steps of w and of the two angles.
    const sCase cases[] = {
        {eClipCodec::Uncompressed, 0.0f},
        {eClipCodec::Palettised, 0.0f},
        {eClipCodec::Packed, 0.07f},
        {eClipCodec::Drop, drop.mRotation},
        {eClipCodec::PackedDrop, 0.07f + drop.mRotation},
    };
    // Per bone the packed translation steps: half of one is the packing's error on each axis.
    std::vector<Vector3> halfSteps;
    for (int b = 0; b < 3; ++b)
    {
        Vector3 largest;
        for (const auto& frame : source.mFrames)
            for (int i = 0; i < 3; ++i)
                largest[i] = std::max(largest[i], std::fabs(frame[size_t(b)].mTranslation[i]));
        halfSteps.push_back(TranslationScale(largest) * 0.5f);
    }
    for (const sCase& c : cases)
    {
        std::string error;
        auto clip = Vetrin::CreateAnimClip(WriteClip(source, c.mCodec), &error);
        ASSERT_NE(clip, nullptr) << int(c.mCodec) << ": " << error;
        EXPECT_EQ(clip->Codec(), c.mCodec);
        EXPECT_EQ(clip->BoneCount(), 3);
        EXPECT_FLOAT_EQ(clip->Duration(), 1.0f);
        ASSERT_EQ(clip->EventCount(), 2);
        EXPECT_STREQ(clip->GetEvent(1)->mName, "land");
        const bool packed = c.mCodec == eClipCodec::Packed || c.mCodec == eClipCodec::PackedDrop;
        const bool dropped = c.mCodec == eClipCodec::Drop || c.mCodec == eClipCodec::PackedDrop;
        Vetrin::cPose pose;
        pose.InitCount(3);
        for (size_t k = 0; k < source.mTimes.size(); ++k)
        {
            clip->Sample(pose, source.mTimes[k], Vetrin::eInterpolation::Spherical, nullptr);
            for (int b = 0; b < 3; ++b)
            {
                const sBoneTransform& want = source.mFrames[k][size_t(b)];
                for (int i = 0; i < 3; ++i)
                    EXPECT_LE(std::fabs(pose[b].mTranslation[i] - want.mTranslation[i]),
                              (packed ? halfSteps[size_t(b)][i] : 0.0f) + (dropped ? drop.mTranslation : 0.0f) + 1e-6f)
                        << "codec " << int(c.mCodec) << " frame " << k << " bone " << b << " axis " << i;
                EXPECT_LE(QuatAngle(pose[b].mRotation, want.mRotation), c.mRotation + 2e-3f)
                    << "codec " << int(c.mCodec) << " frame " << k << " bone " << b;
            }
        }
    }
    // The drop codecs keep fewer keys than whole frames would.
    EXPECT_LT(WriteClip(source, eClipCodec::Drop).size(), WriteClip(source, eClipCodec::Uncompressed).size());
}

TEST(RiderAnimWriters, PackedHalvesRoundTrip)
{
    cRandom random(77, cRandom::kDefaultMultiplier);
    for (int i = 0; i < 2000; ++i)
    {
        Vector4 q(random.NextSigned(1.0f), random.NextSigned(1.0f), random.NextSigned(1.0f), random.NextSigned(1.0f));
        q.Normalise();
        Vector4 back;
        Vetrin::UnpackRotation(PackRotation(q), back);
        const Vector4 same = q.w < 0 ? -q : q;
        ASSERT_LE(std::fabs(back.w - same.w), 0.5f / 1024.0f + 1e-6f) << i;
        Vector3 axis = same.Xyz(), decoded = back.Xyz();
        if (axis.LengthSq() > 1e-4f && decoded.LengthSq() > 1e-8f)
        {
            ASSERT_LE(std::acos(std::min(1.0f, Vector3Dot(axis.NormaliseSafe(), decoded.NormaliseSafe()))),
                      1.5f * kPi / 1024.0f)
                << i;
        }

        const Vector3 largest(2.0f, 0.5f, 1.5f);
        const Vector3 scale = TranslationScale(largest);
        const Vector3 t((random.NextSigned(1.0f)) * largest.x, (random.NextSigned(1.0f)) * largest.y,
                        (random.NextSigned(1.0f)) * largest.z);
        Vector3 unpacked;
        Vetrin::UnpackTranslation(PackTranslation(t, scale), unpacked, scale);
        for (int c = 0; c < 3; ++c)
            ASSERT_LE(std::fabs(unpacked[c] - t[c]), scale[c] * 0.5f + 1e-6f) << i;
    }
    Vector4 identity;
    Vetrin::UnpackRotation(PackRotation({0, 0, 0, 1}), identity);
    EXPECT_EQ(identity, Vector4(0, 0, 0, 1));
}

TEST(RiderAnimWriters, CompressedClipMatchesHandMadeBytes)
{
    // One bone over three frames: x steps 1, 1, 2; everything else holds. The last frame starts a run of
    // the first channel, so the reader that stops at the stream's last byte still reaches it.
    std::vector<RiderFrame> frames(3, RiderFrame(1));
    frames[0][0].mTranslation.x = frames[1][0].mTranslation.x = 1.0f;
    frames[2][0].mTranslation.x = 2.0f;
    const std::vector<uint8_t> bytes = WriteRiderCompressedClip(frames);
    const uint16_t zero = uint16_t(PackRiderRotation(0.0f)), one = uint16_t(PackRiderRotation(1.0f));
    EXPECT_EQ(one, 32766);
    std::vector<uint8_t> expected = {3, 0, 0, 0, 0, 0, 0, 0};
    auto f32 = [&](float v) {
        const uint32_t b = std::bit_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            expected.push_back(uint8_t(b >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        expected.push_back(uint8_t(v));
        expected.push_back(uint8_t(v >> 8));
    };
    expected.push_back(2);
    f32(1.0f); // x: a repeat of two frames
    for (int c = 0; c < 2; ++c)
    {
        expected.push_back(3);
        f32(0.0f);
    }
    for (int c = 0; c < 4; ++c)
    {
        expected.push_back(3);
        u16(c < 3 ? zero : one);
    }
    expected.push_back(1);
    f32(2.0f);
    const uint32_t size = uint32_t(expected.size() - 8);
    for (int i = 0; i < 4; ++i)
        expected[4 + size_t(i)] = uint8_t(size >> (8 * i));
    EXPECT_EQ(bytes, expected);
}

TEST(RiderAnimWriters, RiderFilesDecodeToTheirFrames)
{
    const float step = 1.0f / 32766.0f; // one int16 step of a rotation component
    for (const sRiderClip& clip : RiderClips())
    {
        SCOPED_TRACE(clip.mName);
        ASSERT_GE(clip.mFrames.size(), 5u);
        std::vector<RiderFrame> packed = clip.mFrames;
        if (clip.mTable)
            ExpectSameFrames(ReadPoseTable(WriteRiderPoseTable(clip.mFrames)), packed, step);
        else
            ExpectSameFrames(ReadCompressedClip(WriteRiderCompressedClip(clip.mFrames), kJointCount), packed, step);
    }
}

TEST(RiderSkeleton, JointTableIsAWellFormedMirroredSkeleton)
{
    sSkeletonDef def;
    for (int32_t j = 0; j < kJointCount; ++j)
    {
        const sJointDef& joint = JointTable()[size_t(j)];
        EXPECT_LT(joint.mParent, j) << joint.mName;
        const sJointDef& partner = JointTable()[size_t(joint.mMirror)];
        EXPECT_EQ(partner.mMirror, j) << joint.mName;
        EXPECT_EQ(partner.mBindPosition, Vector3(-joint.mBindPosition.x, joint.mBindPosition.y, joint.mBindPosition.z))
            << joint.mName;
        EXPECT_EQ(partner.mParent < 0 ? -1 : JointTable()[size_t(partner.mParent)].mMirror,
                  joint.mParent < 0 ? -1 : joint.mParent)
            << joint.mName;
        def.mParents.push_back(int16_t(joint.mParent));
        def.mMirrors.push_back(int16_t(joint.mMirror));
        def.mNames.push_back(joint.mName);
        def.mBindToJoint.emplace_back();
    }
    def.mMasks = {{0, 1, 2}};
    std::string error;
    auto skeleton = Vetrin::cSkeleton::FromImage(WriteSkeleton(def), error);
    ASSERT_NE(skeleton, nullptr) << error;
    EXPECT_EQ(skeleton->BoneCount(), kJointCount);
    EXPECT_EQ(skeleton->FindBone("HAND_L"), int32_t(eJoint::HandL));
    EXPECT_EQ(skeleton->Mirror(int32_t(eJoint::ToesR)), int32_t(eJoint::ToesL));
    EXPECT_TRUE(skeleton->StoredMask(0).Test(2));
    EXPECT_FALSE(skeleton->StoredMask(0).Test(3));
}

TEST(RiderPoses, RidingPosesKeepHandsOnTheGripsAndFeetOnThePegs)
{
    const RiderFrame neutral = PoseOf(NeutralPosture());
    const std::vector<Vector3> positions = JointPositions(neutral);
    for (int32_t j = 0; j < kJointCount; ++j)
        EXPECT_LT(Vector3Length(positions[size_t(j)] - JointTable()[size_t(j)].mBindPosition), 0.001f)
            << JointTable()[size_t(j)].mName;
    for (const sRiderClip& clip : RiderClips())
    {
        if (!clip.mTable && clip.mName != "idle" && clip.mName != "look_back")
            continue;
        for (size_t k = 0; k < clip.mFrames.size(); ++k)
        {
            SCOPED_TRACE(clip.mName + " frame " + std::to_string(k));
            for (eJoint j :
                 {eJoint::HandL, eJoint::HandR, eJoint::FingersL, eJoint::FingersR, eJoint::ToesL, eJoint::ToesR})
                EXPECT_LT(Vector3Length(At(clip.mFrames[k], j) - Joint(j).mBindPosition), 0.005f) << Joint(j).mName;
            for (const Vector3& p : JointPositions(clip.mFrames[k]))
                EXPECT_GT(p.y, 0.3f);
        }
    }
}

// Every cell of the riding grid, the full hang-off with the tuck or the braking on top, holds the grips and
// pegs and stays inside the joints' range: elbows and knees bent, never locked straight (a limb stretched to
// the end of its reach) nor folded flat.
TEST(RiderPoses, TheRidingGridHoldsTheBikeWithinTheJointLimits)
{
    const std::vector<RiderFrame> grid = RidingGrid();
    ASSERT_EQ(grid.size(), size_t(kLeanColumns * kPostureRows));
    const auto bend = [](const Vector3& a, const Vector3& b, const Vector3& c) {
        const Vector3 u = a - b, v = c - b;
        return std::acos(Vector3Dot(u, v) / (Vector3Length(u) * Vector3Length(v))) * 57.29578f;
    };
    const struct
    {
        eJoint mRoot, mMiddle, mEnd, mTip;
        float mStraightest, mTightest;
    } limbs[] = {{eJoint::UpperArmL, eJoint::ForearmL, eJoint::HandL, eJoint::FingersL, 160.0f, 60.0f},
                 {eJoint::UpperArmR, eJoint::ForearmR, eJoint::HandR, eJoint::FingersR, 160.0f, 60.0f},
                 {eJoint::ThighL, eJoint::ShinL, eJoint::FootL, eJoint::ToesL, 120.0f, 45.0f},
                 {eJoint::ThighR, eJoint::ShinR, eJoint::FootR, eJoint::ToesR, 120.0f, 45.0f}};
    float straightestElbow = 0.0f;
    for (size_t f = 0; f < grid.size(); ++f)
    {
        SCOPED_TRACE("row " + std::to_string(f / kLeanColumns) + ", column " + std::to_string(f % kLeanColumns));
        const std::vector<Vector3> at = JointPositions(grid[f]);
        for (const auto& limb : limbs)
        {
            const Vector3 &root = at[size_t(limb.mRoot)], &middle = at[size_t(limb.mMiddle)],
                          &end = at[size_t(limb.mEnd)];
            EXPECT_LT(Vector3Length(end - Joint(limb.mEnd).mBindPosition), 0.005f) << Joint(limb.mEnd).mName;
            EXPECT_LT(Vector3Length(at[size_t(limb.mTip)] - Joint(limb.mTip).mBindPosition), 0.005f)
                << Joint(limb.mTip).mName;
            const float angle = bend(root, middle, end);
            EXPECT_LT(angle, limb.mStraightest) << Joint(limb.mMiddle).mName;
            EXPECT_GT(angle, limb.mTightest) << Joint(limb.mMiddle).mName;
            if (limb.mStraightest > 150.0f)
                straightestElbow = std::max(straightestElbow, angle);
        }
    }
    // The outside arm does straighten as the rider hangs off.
    EXPECT_GT(straightestElbow, 140.0f);
}

TEST(RiderPoses, LeanTableHangsOffToEachSideAsMirrorImages)
{
    const std::vector<sRiderClip> clips = RiderClips();
    const sRiderClip& lean = clips.front();
    ASSERT_EQ(lean.mName, "lean");
    ASSERT_EQ(lean.mFrames.size(), 21u);
    EXPECT_LT(At(lean.mFrames[0], eJoint::Pelvis).x, -0.1f);
    EXPECT_GT(At(lean.mFrames[20], eJoint::Pelvis).x, 0.1f);
    EXPECT_NEAR(At(lean.mFrames[10], eJoint::Pelvis).x, 0.0f, 1e-6f);
    // The inside knee goes out and down towards the road.
    EXPECT_LT(At(lean.mFrames[0], eJoint::ShinL).x, Joint(eJoint::ShinL).mBindPosition.x - 0.05f);
    const std::vector<Vector3> left = JointPositions(lean.mFrames[0]), right = JointPositions(lean.mFrames[20]);
    for (int32_t j = 0; j < kJointCount; ++j)
    {
        const Vector3& mirrored = right[size_t(JointTable()[size_t(j)].mMirror)];
        EXPECT_LT(Vector3Length(left[size_t(j)] - Vector3(-mirrored.x, mirrored.y, mirrored.z)), 0.001f)
            << JointTable()[size_t(j)].mName;
    }
    const std::vector<sRiderClip>::const_iterator tuck =
        std::find_if(clips.begin(), clips.end(), [](const sRiderClip& c) { return c.mName == "tuck"; });
    ASSERT_NE(tuck, clips.end());
    EXPECT_LT(At(tuck->mFrames.back(), eJoint::Head).y, Joint(eJoint::Head).mBindPosition.y - 0.05f);
}

TEST(RiderPoses, CrashEndsLyingOnTheGround)
{
    for (const sRiderClip& clip : RiderClips())
    {
        if (clip.mName != "crash_slide" && clip.mName != "crash_tumble")
            continue;
        const RiderFrame& last = clip.mFrames.back();
        for (const Vector3& p : JointPositions(last))
            EXPECT_GE(p.y, 0.069f) << clip.mName;
        EXPECT_LT(At(last, eJoint::Pelvis).y, 0.3f) << clip.mName;
        EXPECT_LT(At(last, eJoint::Head).y, 0.4f) << clip.mName;
    }
}

// A podium celebration loops, so it begins and ends seated; the feet stay on the pegs, and halfway
// through one hand is raised above the head.
TEST(RiderPoses, CelebrationsLoopFromTheSeatWithAHandAboveTheHead)
{
    const std::vector<Vector3> seated = JointPositions(PoseOf(NeutralPosture()));
    int celebrations = 0;
    for (const sRiderClip& clip : RiderClips())
    {
        if (clip.mName.rfind("celebrate", 0) != 0)
            continue;
        ++celebrations;
        SCOPED_TRACE(clip.mName);
        for (const RiderFrame* end : {&clip.mFrames.front(), &clip.mFrames.back()})
        {
            const std::vector<Vector3> positions = JointPositions(*end);
            for (int32_t j = 0; j < kJointCount; ++j)
                EXPECT_LT(Vector3Length(positions[size_t(j)] - seated[size_t(j)]), 0.005f) << Joint(eJoint(j)).mName;
        }
        for (const RiderFrame& frame : clip.mFrames)
            for (eJoint j : {eJoint::ToesL, eJoint::ToesR})
                EXPECT_LT(Vector3Length(At(frame, j) - Joint(j).mBindPosition), 0.005f) << Joint(j).mName;
        const RiderFrame& middle = clip.mFrames[clip.mFrames.size() / 2];
        const float head = At(middle, eJoint::Head).y;
        EXPECT_GT(std::max(At(middle, eJoint::HandL).y, At(middle, eJoint::HandR).y), head + 0.1f);
    }
    EXPECT_GE(celebrations, 2);
}

// The menus' seated idles run 2 to 4 s from the seated posture back to it with the feet on the pegs, and
// each does what its name says at its height.
TEST(RiderPoses, MenuIdlesStartAndEndSeatedAndShowTheirGesture)
{
    const std::vector<Vector3> seated = JointPositions(PoseOf(NeutralPosture()));
    const auto grip = [](const RiderFrame& f, eJoint j) { return Vector3Length(At(f, j) - Joint(j).mBindPosition); };
    struct sCase
    {
        const char* mName;
        float mAt; ///< Seconds into the clip where the gesture shows
        std::function<bool(const RiderFrame&)> mShows;
    };
    const sCase cases[] = {
        {"Rider_Idle_1_headturn_60frs", 0.75f,
         [&](const RiderFrame& f) {
             // The head turns well to the side (yaw is about y) while the hands stay on the grips.
             return std::abs(f[size_t(eJoint::Head)].mRotation[1]) > 0.1f && grip(f, eJoint::HandL) < 0.005f;
         }},
        {"Rider_Idle_2_armsfold_60frs", 2.0f,
         [&](const RiderFrame& f) {
             return std::abs(At(f, eJoint::HandL).x) < 0.15f && std::abs(At(f, eJoint::HandR).x) < 0.15f &&
                    grip(f, eJoint::HandL) > 0.15f;
         }},
        {"Rider_Idle_3_gloves_60frs", 1.75f,
         [&](const RiderFrame& f) {
             return Vector3Length(At(f, eJoint::HandL) - At(f, eJoint::HandR)) < 0.15f && grip(f, eJoint::HandR) > 0.2f;
         }},
        {"Rider_Idle_4_ambient_60frs", 1.25f, [&](const RiderFrame& f) { return grip(f, eJoint::HandL) < 0.005f; }},
        {"Rider_Idle_5_helmet_60frs", 1.6f,
         [&](const RiderFrame& f) { return At(f, eJoint::HandR).y > At(f, eJoint::Head).y - 0.02f; }},
    };
    const std::vector<sRiderClip> clips = RiderClips();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const auto clip =
            std::find_if(clips.begin(), clips.end(), [&](const sRiderClip& k) { return k.mName == c.mName; });
        ASSERT_NE(clip, clips.end());
        EXPECT_FALSE(clip->mTable);
        EXPECT_GE(clip->mFrames.size(), 121u);
        EXPECT_LE(clip->mFrames.size(), 241u);
        for (const RiderFrame* end : {&clip->mFrames.front(), &clip->mFrames.back()})
        {
            const std::vector<Vector3> positions = JointPositions(*end);
            for (int32_t j = 0; j < kJointCount; ++j)
                EXPECT_LT(Vector3Length(positions[size_t(j)] - seated[size_t(j)]), 0.005f) << Joint(eJoint(j)).mName;
        }
        for (const RiderFrame& frame : clip->mFrames)
            for (eJoint j : {eJoint::ToesL, eJoint::ToesR})
                EXPECT_LT(grip(frame, j), 0.005f) << Joint(j).mName;
        EXPECT_TRUE(c.mShows(clip->mFrames[size_t(c.mAt * 60.0f)]));
    }
}
