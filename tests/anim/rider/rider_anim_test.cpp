// The rider's animation files and their playback: hand-made bytes for the stream's runs and its end, damaged
// files refused, the coder's round trip, the mirrored blend and the bone matrices of a known pose.

#include "anim/rider/rider_anim_player.h"
#include "anim/rider/rider_clips.h"
#include "anim/rider/rider_file_writer.h"
#include "anim/rider/rider_pose.h"
#include "anim/rider/rider_skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

struct cBytes
{
    std::vector<uint8_t> mBytes;
    cBytes& U8(uint8_t v)
    {
        mBytes.push_back(v);
        return *this;
    }
    cBytes& I16(int16_t v) { return U8(uint8_t(uint16_t(v))).U8(uint8_t(uint16_t(v) >> 8)); }
    cBytes& I32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    cBytes& F32(float f)
    {
        int32_t v;
        std::memcpy(&v, &f, 4);
        return I32(v);
    }
};

/// A skeleton of n bones in a chain, each one unit above its parent, mirrors given (or itself).
std::vector<uint8_t> ChainSkeleton(int32_t n, std::vector<int32_t> mirrors = {})
{
    sRiderSkeletonRecord s;
    for (int32_t i = 0; i < n; ++i)
    {
        s.mParents.push_back(i - 1);
        Matrix43 bind;
        bind.mTranslation = Vector3(0.0f, float(i), 0.0f);
        s.mBind.push_back(bind);
        s.mMirrors.push_back(size_t(i) < mirrors.size() ? mirrors[size_t(i)] : i);
    }
    return WriteRiderSkeleton(s);
}

cRiderAnimClip ClipOf(const std::vector<uint8_t>& stream)
{
    cBytes file;
    file.I32(7).I32(int32_t(stream.size()));
    file.mBytes.insert(file.mBytes.end(), stream.begin(), stream.end());
    cRiderAnimClip clip;
    std::string error;
    EXPECT_TRUE(clip.Parse(file.mBytes, "test", error)) << error;
    return clip;
}

/// A one-bone stream whose translation x channel is given; the other six channels repeat one value for
/// `frames` frames, coded once at the start.
std::vector<uint8_t> OneBoneStream(const std::vector<uint8_t>& xChannelFirstFrame, int frames)
{
    cBytes s;
    s.mBytes = xChannelFirstFrame;
    s.U8(uint8_t(frames)).F32(2.0f).U8(uint8_t(frames)).F32(3.0f);
    for (int16_t r : {int16_t(-32767), int16_t(0), int16_t(100), int16_t(32766)})
        s.U8(uint8_t(frames)).I16(r);
    return s.mBytes;
}

TEST(RiderAnimPlayer, RepeatLiteralAndSingleRunsDecodeAsCoded)
{
    // Control 3 then 1.5: three frames of 1.5; then control 0xFE with two values: 4.0, then 5.0; then a
    // control 0 run of 6.0 for exactly one frame, then a final literal of one, 7.0.
    cBytes x;
    x.U8(3).F32(1.5f);
    const std::vector<uint8_t> first = OneBoneStream(x.mBytes, 8);
    cBytes s;
    s.mBytes = first;
    s.U8(0xFE).F32(4.0f); // frame 3
    s.F32(5.0f);          // frame 4
    s.U8(0).F32(6.0f);    // frame 5
    s.U8(0xFF).F32(7.0f); // frame 6
    s.U8(0xFF).F32(8.0f); // frame 7, the stream's last bytes
    const cRiderAnimClip clip = ClipOf(s.mBytes);
    cRiderAnimPlayer player;
    player.Init(1);
    player.Start(clip);
    std::vector<float> xs;
    while (const sRiderFrameEntry* e = player.NextFrame())
    {
        xs.push_back(e->mTranslation.x);
        EXPECT_EQ(e->mTranslation.y, 2.0f);
        EXPECT_EQ(e->mRotation[0], -32767);
        EXPECT_EQ(e->mRotation[3], 32766);
    }
    EXPECT_EQ(xs, (std::vector<float>{1.5f, 1.5f, 1.5f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f}));
    EXPECT_TRUE(player.IsFinished());
    EXPECT_EQ(player.FramesDecoded(), 8);
    EXPECT_EQ(player.NextFrame(), nullptr) << "a finished clip decodes nothing";
    EXPECT_EQ(player.FramesDecoded(), 8);
}

TEST(RiderAnimPlayer, FinishedAtTheStreamsLastByteAndAtACutInsideAFrame)
{
    // One frame whose stream has one spare byte: after it the read position stands on the last byte.
    cBytes x;
    x.U8(0).F32(1.0f);
    std::vector<uint8_t> stream = OneBoneStream(x.mBytes, 0);
    stream.push_back(0x55);
    const cRiderAnimClip padded = ClipOf(stream);
    cRiderAnimPlayer player;
    player.Init(1);
    player.Start(padded);
    EXPECT_FALSE(player.IsFinished());
    ASSERT_NE(player.NextFrame(), nullptr);
    EXPECT_TRUE(player.IsFinished()) << "position S - 1 counts as the end";

    // A literal run of two whose second value, the stream's last four bytes, is cut in half: the first frame
    // decodes, the second is not returned and nothing is read past the end.
    cBytes y;
    y.U8(0xFE).F32(1.0f);
    std::vector<uint8_t> cut = OneBoneStream(y.mBytes, 5);
    cBytes second;
    second.F32(2.0f);
    cut.insert(cut.end(), second.mBytes.begin(), second.mBytes.begin() + 2);
    const cRiderAnimClip shortClip = ClipOf(cut);
    player.Start(shortClip);
    const sRiderFrameEntry* e = player.NextFrame();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mTranslation.x, 1.0f);
    EXPECT_FALSE(player.IsFinished());
    EXPECT_EQ(player.NextFrame(), nullptr);
    EXPECT_TRUE(player.IsFinished());
    EXPECT_EQ(player.FramesDecoded(), 1);
}

TEST(RiderAnimClipCoder, RoundTripsEveryFrameExactly)
{
    constexpr int32_t kBones = 3;
    constexpr int32_t kFrames = 300; // longer than one run of either kind
    std::vector<sRiderFrameEntry> frames(size_t(kBones * kFrames));
    for (int32_t f = 0; f < kFrames; ++f)
        for (int32_t b = 0; b < kBones; ++b)
        {
            sRiderFrameEntry& e = frames[size_t(f * kBones + b)];
            e.mTranslation = Vector4(b == 0 ? float(f) * 0.01f : 1.0f, float(f / 50), float(b), 0.0f);
            e.mRotation[0] = int16_t(b == 1 ? (f % 7) * 1000 : 0);
            e.mRotation[1] = int16_t(f < 150 ? 0 : 500);
            e.mRotation[2] = int16_t(-f);
            e.mRotation[3] = 32766;
        }
    cRiderAnimClip clip;
    std::string error;
    ASSERT_TRUE(clip.Parse(WriteRiderAnimClip(9, kBones, frames), "coded", error)) << error;
    EXPECT_EQ(clip.Header(), 9u);
    cRiderAnimPlayer player;
    player.Init(kBones);
    player.Start(clip);
    for (int32_t f = 0; f < kFrames; ++f)
    {
        const sRiderFrameEntry* e = player.NextFrame();
        ASSERT_NE(e, nullptr) << "frame " << f;
        for (int32_t b = 0; b < kBones; ++b)
        {
            const sRiderFrameEntry& want = frames[size_t(f * kBones + b)];
            ASSERT_EQ(e[b].mTranslation.Xyz(), want.mTranslation.Xyz()) << f << " " << b;
            ASSERT_EQ(std::memcmp(e[b].mRotation, want.mRotation, 8), 0) << f << " " << b;
        }
    }
    EXPECT_TRUE(player.IsFinished());
    EXPECT_EQ(player.FramesDecoded(), kFrames);
}

TEST(RiderRotation, PackedComponentsUnpackToTheirStatedValues)
{
    EXPECT_EQ(UnpackRiderRotation(-32767), -1.0f);
    EXPECT_FLOAT_EQ(UnpackRiderRotation(32766), 1.0f);
    EXPECT_GT(UnpackRiderRotation(0), 0.0f);
    EXPECT_FLOAT_EQ(UnpackRiderRotation(0), float(32767.0 * 2.0 / 65533.0 - 1.0));
    for (float v : {-1.0f, -0.3f, 0.0f, 0.7071f, 1.0f})
        EXPECT_NEAR(UnpackRiderRotation(PackRiderRotation(v)), v, 2.0f / 65533.0f);
}

TEST(RiderFiles, DamagedFilesAreRefusedWithTheirName)
{
    const std::vector<uint8_t> good = ChainSkeleton(3);
    cRiderSkeleton skeleton;
    std::string error;
    ASSERT_TRUE(skeleton.Parse(good, "rider.skeleton", error)) << error;
    EXPECT_EQ(skeleton.BoneCount(), 3);
    EXPECT_EQ(skeleton.BindFrames()[2].mTranslation, Vector3(0, 2, 0));

    struct sCase
    {
        const char* mWhat;
        std::vector<uint8_t> mBytes;
    };
    std::vector<uint8_t> shortFile(good.begin(), good.end() - 1);
    std::vector<uint8_t> longFile = good;
    longFile.push_back(0);
    std::vector<uint8_t> laterParent = good;
    laterParent[4 + 4] = 2; // bone 1's parent is bone 2
    std::vector<uint8_t> badMirror = good;
    badMirror[badMirror.size() - 4] = 3;
    const sCase skeletons[] = {
        {"empty", {}},
        {"no bones", cBytes().I32(0).mBytes},
        {"huge count", cBytes().I32(1 << 30).mBytes},
        {"short", shortFile},
        {"trailing bytes", longFile},
        {"parent after child", laterParent},
        {"mirror out of range", badMirror},
    };
    for (const sCase& c : skeletons)
    {
        error.clear();
        EXPECT_FALSE(skeleton.Parse(c.mBytes, "rider.skeleton", error)) << c.mWhat;
        EXPECT_NE(error.find("rider.skeleton"), std::string::npos) << c.mWhat << ": " << error;
        EXPECT_EQ(skeleton.BoneCount(), 0) << c.mWhat;
    }

    std::vector<sRiderFrameEntry> frames(6);
    const std::vector<uint8_t> table = WriteRiderPoseTable(3, frames);
    cRiderPoseTable poses;
    ASSERT_TRUE(poses.Parse(table, "lean.animclip", error)) << error;
    EXPECT_EQ(poses.FrameCount(), 2);
    EXPECT_EQ(poses.Frame(5).size(), 3u) << "a frame index is clamped to the table";
    const sCase tables[] = {
        {"short", std::vector<uint8_t>(table.begin(), table.end() - 1)},
        {"frames overflow", cBytes().I32(64).I32(0x7FFFFFFF).mBytes},
        {"no frames", cBytes().I32(3).I32(0).mBytes},
        {"negative entries", cBytes().I32(-3).I32(2).mBytes},
    };
    for (const sCase& c : tables)
    {
        error.clear();
        EXPECT_FALSE(poses.Parse(c.mBytes, "lean.animclip", error)) << c.mWhat;
        EXPECT_NE(error.find("lean.animclip"), std::string::npos) << c.mWhat;
        EXPECT_EQ(poses.FrameCount(), 0) << c.mWhat;
    }

    cRiderAnimClip clip;
    const sCase clips[] = {
        {"no header", cBytes().I32(1).mBytes},
        {"size beyond the file", cBytes().I32(1).I32(5).U8(0).mBytes},
        {"empty stream", cBytes().I32(1).I32(0).mBytes},
        {"negative size", cBytes().I32(1).I32(-4).mBytes},
    };
    for (const sCase& c : clips)
    {
        error.clear();
        EXPECT_FALSE(clip.Parse(c.mBytes, "look_back.animclipz", error)) << c.mWhat;
        EXPECT_NE(error.find("look_back.animclipz"), std::string::npos) << c.mWhat;
    }
}

TEST(RiderSlerp, OppositeSignsAreTheSameRotationAndHalfwayIsBetween)
{
    const Vector4 q(0.0f, std::sin(0.4f), 0.0f, std::cos(0.4f));
    Vector4 out;
    RiderSlerp(out, q, -q, 0.5f);
    EXPECT_NEAR(out.y, q.y, 1e-6f);
    EXPECT_NEAR(out.w, q.w, 1e-6f);
    const Vector4 identity(0, 0, 0, 1);
    RiderSlerp(out, identity, q, 0.5f);
    EXPECT_NEAR(out.y, std::sin(0.2f), 1e-5f);
    EXPECT_NEAR(out.w, std::cos(0.2f), 1e-5f);
}

TEST(RiderPose, MirroredBlendTakesTheMirrorBoneReflected)
{
    // Eight bones; bones 3 and 7 mirror each other.
    std::vector<int32_t> mirrors = {0, 1, 2, 7, 4, 5, 6, 3};
    sRiderSkeletonRecord record;
    for (int32_t i = 0; i < 8; ++i)
        record.mParents.push_back(-1);
    record.mMirrors = mirrors;
    cRiderSkeleton skeleton;
    std::string error;
    ASSERT_TRUE(skeleton.Parse(WriteRiderSkeleton(record), "mirror", error)) << error;
    std::vector<sRiderFrameEntry> frame(8);
    frame[7].mTranslation = Vector4(0.25f, 0.5f, 0.75f, 0.0f);
    frame[7].mRotation[0] = PackRiderRotation(0.6f);
    frame[7].mRotation[3] = PackRiderRotation(0.8f);
    cRiderPose pose;
    pose.Init(skeleton);
    ASSERT_TRUE(pose.BlendFrom(frame, 1.0f, true));
    EXPECT_EQ(pose.LocalTranslation(3), Vector3(-0.25f, 0.5f, 0.75f));
    EXPECT_NEAR(pose.LocalRotation(3).x, -0.6f, 1e-4f);
    EXPECT_NEAR(pose.LocalRotation(3).w, -0.8f, 1e-4f);
    EXPECT_EQ(pose.LocalTranslation(7), Vector3()) << "bone 7 took bone 3's empty entry";

    // A weighted blend moves part of the way; a frame short of bones is refused.
    std::vector<sRiderFrameEntry> target(8);
    for (sRiderFrameEntry& e : target)
        e.mTranslation = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(pose.BlendFrom(target, 0.2f, false));
    EXPECT_NEAR(pose.LocalTranslation(3).x, -0.2f, 1e-6f);
    EXPECT_FALSE(pose.BlendFrom(std::span(target).first(7), 1.0f, false));
    EXPECT_NEAR(pose.LocalTranslation(3).x, -0.2f, 1e-6f);
}

TEST(RiderPose, BoneMatricesChainFromTheirParents)
{
    cRiderSkeleton skeleton;
    std::string error;
    ASSERT_TRUE(skeleton.Parse(ChainSkeleton(3), "chain", error)) << error;
    // Bone 0 at (0, 1, 0) turned 90 degrees about z; bones 1 and 2 one unit along their parent's y.
    std::vector<sRiderFrameEntry> frame(3);
    frame[0].mTranslation = Vector4(0, 1, 0, 0);
    frame[0].mRotation[2] = PackRiderRotation(std::sqrt(0.5f));
    frame[0].mRotation[3] = PackRiderRotation(std::sqrt(0.5f));
    frame[1].mTranslation = Vector4(0, 1, 0, 0);
    frame[2].mTranslation = Vector4(0, 1, 0, 0);
    cRiderPose pose;
    pose.Init(skeleton);
    ASSERT_TRUE(pose.BlendFrom(frame, 1.0f, false));
    pose.BuildMatrices();
    const Vector3 tip = pose.Matrices()[2].mTranslation;
    // +y turned 90 degrees about z points along -x.
    EXPECT_NEAR(tip.x, -2.0f, 1e-3f);
    EXPECT_NEAR(tip.y, 1.0f, 1e-3f);
    EXPECT_NEAR(tip.z, 0.0f, 1e-3f);
}

} // namespace
