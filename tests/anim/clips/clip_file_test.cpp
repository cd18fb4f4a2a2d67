// Clip files against hand-made bytes: what each codec samples, the event queries, and the damaged images
// that must be refused whole.

#include "image_bytes.h"

#include "anim/clips/anim_clip.h"
#include "anim/clips/pose.h"

#include "core/maths/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace Vetrin;

namespace
{

constexpr float kSin45 = 0.70710678f;

void Header(cImageBytes& b, int32_t bones, float duration, int32_t codec, uint32_t block)
{
    b.Text(0, "BAC 2.07").U8(11, 1).I32(0x0C, bones).F32(0x40, duration).I32(0x44, codec).U32(0x48, block);
}

/// No events and an empty offset table at the given end of the file.
void NoEvents(cImageBytes& b, uint32_t end)
{
    b.I32(0x4C, 0).U32(0x50, end).U32(0x58, end).I32(0x5C, 0).U32(0x60, end);
    b.mData.resize(end, 0);
}

/// Two bones, two frames at 0 and 1 s; bone 0 turns 90 degrees about z while moving from x 0 to 2.
/// Events "a" at 0.5 s and "b" at 1 s.
cImageBytes UncompressedClip()
{
    cImageBytes b;
    Header(b, 2, 1.0f, 0, 0x70);
    b.I32(0x70, 2).U32(0x74, 0x10).U32(0x78, 0x20);
    b.F32(0x80, 0.0f).F32(0x84, 1.0f);
    b.Transform(0x90, 0, 0, 0, 0, 0, 0, 1);
    b.Transform(0xB0, 1, 0, 0, 0, 0, 0, 1);
    b.Transform(0xD0, 2, 0, 0, 0, 0, kSin45, kSin45);
    b.Transform(0xF0, 1, 2, 0, 0, 0, 0, 1);
    b.I32(0x4C, 2).U32(0x50, 0x110).U32(0x58, 0x128).I32(0x5C, 0).U32(0x60, 0x12C);
    b.F32(0x110, 0.5f).U32(0x114, 7).U32(0x118, 0);
    b.F32(0x11C, 1.0f).U32(0x120, 9).U32(0x124, 2);
    b.Text(0x128, "a").Text(0x12A, "b");
    b.mData.resize(0x130, 0);
    return b;
}

/// One bone, two frames; translation indices of 8 bits into a palette of two, rotation indices of 16 bits.
cImageBytes PalettisedClip()
{
    cImageBytes b;
    Header(b, 1, 1.0f, 1, 0x70);
    const size_t k = 0x70;
    b.U32(k + 0x04, 0x40).U32(k + 0x08, 0x70).U32(k + 0x10, 0x60).U32(k + 0x14, 0x74);
    b.U32(k + 0x1C, 0x78).U32(k + 0x20, 0x78).I32(k + 0x24, 2).U32(k + 0x28, 0x30);
    b.U8(k + 0x2C, 8).U8(k + 0x2D, 16);
    b.F32(k + 0x30, 0.0f).F32(k + 0x34, 1.0f);
    b.F32(k + 0x40, 5.0f).F32(k + 0x44, 6.0f).F32(k + 0x48, 7.0f);
    b.F32(k + 0x50, -1.0f).F32(k + 0x54, -2.0f).F32(k + 0x58, -3.0f);
    b.F32(k + 0x60, 0.0f).F32(k + 0x64, 0.0f).F32(k + 0x68, 0.0f).F32(k + 0x6C, 1.0f);
    b.U8(k + 0x70, 1).U8(k + 0x71, 0);
    b.U16(k + 0x74, 0).U16(k + 0x76, 0);
    NoEvents(b, uint32_t(k + 0x78));
    return b;
}

/// Two bones with their own key lists: bone 0 keys at 0 and 1 s, bone 1 at 0, 0.25 and 1 s.
cImageBytes DropClip()
{
    cImageBytes b;
    Header(b, 2, 1.0f, 3, 0x70);
    const size_t k = 0x70;
    b.I32(k, 2).U32(k + 4, 0x08);
    b.I32(k + 0x08, 2).U32(k + 0x0C, 0x18).I32(k + 0x10, 3).U32(k + 0x14, 0x60);
    auto key = [&](size_t at, float time, float tx, float ty) {
        b.F32(at, time).Transform(at + 4, tx, ty, 0, 0, 0, 0, 1);
    };
    key(k + 0x18, 0.0f, 0.0f, 0.0f);
    key(k + 0x3C, 1.0f, 1.0f, 0.0f);
    key(k + 0x60, 0.0f, 0.0f, 0.0f);
    key(k + 0x84, 0.25f, 0.0f, 1.0f);
    key(k + 0xA8, 1.0f, 0.0f, 2.0f);
    NoEvents(b, uint32_t(k + 0xCC));
    return b;
}

/// One bone, two frames of packed keys scaled by (2, 1, 1): x from -2 to 2, the rotation from the identity
/// to half a turn about z.
cImageBytes PackedClip()
{
    cImageBytes b;
    Header(b, 1, 1.0f, 2, 0x70);
    const size_t k = 0x70;
    b.I32(k, 2).U32(k + 4, 0x10).U32(k + 8, 0x20).U32(k + 12, 0x30);
    b.F32(k + 0x10, 0.0f).F32(k + 0x14, 1.0f);
    b.F32(k + 0x20, 2.0f).F32(k + 0x24, 1.0f).F32(k + 0x28, 1.0f);
    b.U32(k + 0x30, 0x7FFu).U32(k + 0x34, 1024u).U32(k + 0x38, 1u).U32(k + 0x3C, 0u);
    NoEvents(b, uint32_t(k + 0x40));
    return b;
}

/// One bone with two packed keys in its own list: x from 0 to 5.
cImageBytes PackedDropClip()
{
    cImageBytes b;
    Header(b, 1, 1.0f, 4, 0x70);
    const size_t k = 0x70;
    b.I32(k, 1).U32(k + 4, 0x10).U32(k + 8, 0x20);
    b.F32(k + 0x10, 1.0f).F32(k + 0x14, 1.0f).F32(k + 0x18, 1.0f);
    b.I32(k + 0x20, 2).U32(k + 0x24, 0x28);
    b.F32(k + 0x28, 0.0f).U32(k + 0x2C, 0u).U32(k + 0x30, 1024u);
    b.F32(k + 0x34, 1.0f).U32(k + 0x38, 5u).U32(k + 0x3C, 1024u);
    NoEvents(b, uint32_t(k + 0x40));
    return b;
}

std::unique_ptr<cAnimClip> Make(const cImageBytes& b)
{
    return CreateAnimClip(b.mData);
}

void ExpectTransform(const sBoneTransform& t, Vector3 translation, Vector4 rotation, float tolerance = 1e-6f)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(t.mTranslation[i], translation[i], tolerance) << "translation " << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(t.mRotation[i], rotation[i], tolerance) << "rotation " << i;
}

} // namespace

TEST(ClipFile, UncompressedClipSamplesKeysExactlyAndBlendsBetweenThem)
{
    auto clip = Make(UncompressedClip());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Codec(), eClipCodec::Uncompressed);
    EXPECT_EQ(clip->BoneCount(), 2);
    EXPECT_EQ(clip->Duration(), 1.0f);
    cPose pose;
    pose.InitCount(2);
    clip->Sample(pose, 0.0f, eInterpolation::Spherical, nullptr);
    ExpectTransform(pose[0], {0, 0, 0}, {0, 0, 0, 1}, 0.0f);
    ExpectTransform(pose[1], {1, 0, 0}, {0, 0, 0, 1}, 0.0f);
    clip->Sample(pose, 0.5f, eInterpolation::Spherical, nullptr);
    ExpectTransform(pose[0], {1, 0, 0}, {0, 0, std::sin(0.3926991f), std::cos(0.3926991f)});
    ExpectTransform(pose[1], {1, 1, 0}, {0, 0, 0, 1});
    sBoneTransform root;
    clip->SampleRoot(root, 0.5f, eInterpolation::Spherical);
    ExpectTransform(root, {1, 0, 0}, {0, 0, std::sin(0.3926991f), std::cos(0.3926991f)});
}

TEST(ClipFile, StepModeTakesTheNearerKey)
{
    auto clip = Make(UncompressedClip());
    ASSERT_NE(clip, nullptr);
    cPose pose;
    pose.InitCount(2);
    clip->Sample(pose, 0.4f, eInterpolation::Step, nullptr);
    EXPECT_EQ(pose[0].mTranslation.x, 0.0f);
    clip->Sample(pose, 0.6f, eInterpolation::Step, nullptr);
    EXPECT_EQ(pose[0].mTranslation.x, 2.0f);
}

TEST(ClipFile, UncompressedMaskIsOverriddenOnlyAtAKey)
{
    auto clip = Make(UncompressedClip());
    ASSERT_NE(clip, nullptr);
    cPose pose;
    pose.InitCount(2);
    cBoneMask onlyBone1(2);
    onlyBone1.Set(0, false);
    auto mark = [&] {
        for (int i = 0; i < 2; ++i)
            pose[i].mTranslation = {9, 9, 9};
    };
    mark();
    clip->Sample(pose, 0.5f, eInterpolation::Spherical, &onlyBone1);
    EXPECT_EQ(pose[0].mTranslation.x, 9.0f);
    EXPECT_NEAR(pose[1].mTranslation.y, 1.0f, 1e-6f);
    mark();
    clip->Sample(pose, 1.0f, eInterpolation::Spherical, &onlyBone1);
    EXPECT_EQ(pose[0].mTranslation.x, 2.0f);
    EXPECT_EQ(pose[1].mTranslation.y, 2.0f);
}

TEST(ClipFile, SamplesOnlyTheBonesBothHave)
{
    auto clip = Make(UncompressedClip());
    ASSERT_NE(clip, nullptr);
    cPose pose;
    pose.InitCount(3);
    pose[2].mTranslation = {4, 4, 4};
    clip->Sample(pose, 1.0f, eInterpolation::Spherical, nullptr);
    clip->Sample(pose, 0.5f, eInterpolation::Spherical, nullptr);
    EXPECT_EQ(pose[2].mTranslation.x, 4.0f);
}

TEST(ClipFile, EventQueries)
{
    auto clip = Make(UncompressedClip());
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->EventCount(), 2);
    ASSERT_NE(clip->GetEvent(1), nullptr);
    EXPECT_STREQ(clip->GetEvent(0)->mName, "a");
    EXPECT_STREQ(clip->GetEvent(1)->mName, "b");
    EXPECT_EQ(clip->GetEvent(1)->mValue, 9u);
    EXPECT_EQ(clip->GetEvent(2), nullptr);
    EXPECT_EQ(clip->GetEvent(-1), nullptr);
    EXPECT_EQ(clip->FindEventAtOrAfter(0.5f), 0);
    EXPECT_EQ(clip->FindEventAtOrAfter(0.6f), 1);
    EXPECT_EQ(clip->FindEventAtOrAfter(1.1f), -1);
    EXPECT_EQ(clip->FindEventAtOrBefore(0.4f), -1);
    EXPECT_EQ(clip->FindEventAtOrBefore(0.7f), 0);
    EXPECT_EQ(clip->FindEventAtOrBefore(3.0f), 1);
}

TEST(ClipFile, PalettisedClipReadsIndicesAtTheirWidths)
{
    auto clip = Make(PalettisedClip());
    ASSERT_NE(clip, nullptr);
    cPose pose;
    pose.InitCount(1);
    clip->Sample(pose, 0.0f, eInterpolation::Linear, nullptr);
    ExpectTransform(pose[0], {-1, -2, -3}, {0, 0, 0, 1}, 0.0f);
    clip->Sample(pose, 1.0f, eInterpolation::Linear, nullptr);
    ExpectTransform(pose[0], {5, 6, 7}, {0, 0, 0, 1}, 0.0f);
    clip->Sample(pose, 0.25f, eInterpolation::Linear, nullptr);
    ExpectTransform(pose[0], {0.5f, 0.0f, -0.5f}, {0, 0, 0, 1});
}

TEST(ClipFile, DropClipFindsEachBoneInItsOwnKeys)
{
    auto clip = Make(DropClip());
    ASSERT_NE(clip, nullptr);
    cPose pose;
    pose.InitCount(2);
    clip->Sample(pose, 0.125f, eInterpolation::Linear, nullptr);
    EXPECT_NEAR(pose[0].mTranslation.x, 0.125f, 1e-6f);
    EXPECT_NEAR(pose[1].mTranslation.y, 0.5f, 1e-6f);
    clip->Sample(pose, 0.625f, eInterpolation::Linear, nullptr);
    EXPECT_NEAR(pose[0].mTranslation.x, 0.625f, 1e-6f);
    EXPECT_NEAR(pose[1].mTranslation.y, 1.5f, 1e-6f);
    clip->Sample(pose, 1.0f, eInterpolation::Linear, nullptr);
    EXPECT_EQ(pose[1].mTranslation.y, 2.0f);
    clip->Sample(pose, 0.2f, eInterpolation::Step, nullptr);
    EXPECT_EQ(pose[1].mTranslation.y, 1.0f);
}

TEST(ClipFile, PackedClipsDecodeTheirKeysWithEachBonesScale)
{
    auto packed = Make(PackedClip());
    ASSERT_NE(packed, nullptr);
    cPose pose;
    pose.InitCount(1);
    packed->Sample(pose, 0.0f, eInterpolation::Spherical, nullptr);
    ExpectTransform(pose[0], {-2, 0, 0}, {0, 0, 0, 1}, 0.0f);
    packed->Sample(pose, 1.0f, eInterpolation::Spherical, nullptr);
    ExpectTransform(pose[0], {2, 0, 0}, {0, 0, 1, 0}, 0.0f);
    auto dropped = Make(PackedDropClip());
    ASSERT_NE(dropped, nullptr);
    dropped->Sample(pose, 0.5f, eInterpolation::Linear, nullptr);
    ExpectTransform(pose[0], {2.5f, 0, 0}, {0, 0, 0, 1});
}

TEST(ClipFile, IdentificationAndCodecAreChecked)
{
    struct sCase
    {
        const char* mName;
        std::function<void(cImageBytes&)> mChange;
        bool mAccepted;
    };
    const sCase cases[] = {
        {"as made", [](cImageBytes&) {}, true},
        {"letter case differs", [](cImageBytes& b) { b.Text(0, "bac 2.07"); }, true},
        {"no terminator at byte 8", [](cImageBytes& b) { b.U8(8, 'X'); }, false},
        {"byte 11 zero", [](cImageBytes& b) { b.U8(11, 0); }, false},
        {"codec 5", [](cImageBytes& b) { b.I32(0x44, 5); }, false},
        {"codec -1", [](cImageBytes& b) { b.I32(0x44, -1); }, false},
    };
    for (const sCase& c : cases)
    {
        cImageBytes b = UncompressedClip();
        c.mChange(b);
        EXPECT_EQ(Make(b) != nullptr, c.mAccepted) << c.mName;
    }
}

TEST(ClipFile, DamagedImagesAreRefused)
{
    struct sCase
    {
        const char* mName;
        std::function<cImageBytes()> mMake;
        std::function<void(cImageBytes&)> mChange;
    };
    const sCase cases[] = {
        {"shorter than the header", UncompressedClip, [](cImageBytes& b) { b.mData.resize(0x63); }},
        {"keys cut off", UncompressedClip, [](cImageBytes& b) { b.mData.resize(0x100); }},
        {"no bones", UncompressedClip, [](cImageBytes& b) { b.I32(0x0C, 0); }},
        {"negative bones", UncompressedClip, [](cImageBytes& b) { b.I32(0x0C, -3); }},
        {"more bones than keys", UncompressedClip, [](cImageBytes& b) { b.I32(0x0C, 3); }},
        {"block beyond the file", UncompressedClip, [](cImageBytes& b) { b.U32(0x48, 0x4000); }},
        {"frame count too large", UncompressedClip, [](cImageBytes& b) { b.I32(0x70, 100000); }},
        {"no frames", UncompressedClip, [](cImageBytes& b) { b.I32(0x70, 0); }},
        {"times beyond the file", UncompressedClip, [](cImageBytes& b) { b.U32(0x74, 0xFFFFFFF0u); }},
        {"times descend", UncompressedClip, [](cImageBytes& b) { b.F32(0x80, 2.0f); }},
        {"duration not a number", UncompressedClip, [](cImageBytes& b) { b.U32(0x40, 0x7FC00000u); }},
        {"event count too large", UncompressedClip, [](cImageBytes& b) { b.I32(0x4C, 1000); }},
        {"event name beyond the file", UncompressedClip, [](cImageBytes& b) { b.U32(0x124, 0x1000); }},
        {"event name unterminated", UncompressedClip,
         [](cImageBytes& b) {
             b.U32(0x124, 3);
             b.mData.resize(0x12C);
             b.U8(0x12B, 'c');
             b.U32(0x60, 0x12C);
         }},
        {"offset table too long", UncompressedClip, [](cImageBytes& b) { b.I32(0x5C, 64); }},
        {"translation index beyond the palette", PalettisedClip, [](cImageBytes& b) { b.U8(0x70 + 0x70, 200); }},
        {"rotation index beyond the palette", PalettisedClip, [](cImageBytes& b) { b.U16(0x70 + 0x76, 40000); }},
        {"palettised block cut off", PalettisedClip, [](cImageBytes& b) { b.mData.resize(0x90); }},
        {"packed keys cut off", PackedClip, [](cImageBytes& b) { b.mData.resize(0xAC); }},
        {"packed scales beyond the file", PackedClip, [](cImageBytes& b) { b.U32(0x70 + 8, 0x1000); }},
        {"packed-drop scales beyond the file", PackedDropClip, [](cImageBytes& b) { b.U32(0x70 + 4, 0x3F8); }},
        {"packed-drop keys cut off", PackedDropClip, [](cImageBytes& b) { b.mData.resize(0xA8); }},
        {"fewer key lists than bones", DropClip, [](cImageBytes& b) { b.I32(0x70, 1); }},
        {"key count too large", DropClip, [](cImageBytes& b) { b.I32(0x70 + 0x10, 1000); }},
        {"no keys for a bone", DropClip, [](cImageBytes& b) { b.I32(0x70 + 0x08, 0); }},
        {"key list beyond the file", DropClip, [](cImageBytes& b) { b.U32(0x70 + 0x14, 0x7FFFFFF0u); }},
    };
    for (const sCase& c : cases)
    {
        cImageBytes b = c.mMake();
        ASSERT_NE(Make(b), nullptr) << c.mName << ": the undamaged image";
        c.mChange(b);
        std::string reason;
        EXPECT_EQ(CreateAnimClip(b.mData, &reason), nullptr) << c.mName;
        EXPECT_FALSE(reason.empty()) << c.mName;
    }
}

TEST(ClipFile, PackedHalvesDecode)
{
    struct sRotationCase
    {
        uint32_t mWord;
        Vector4 mExpected;
    };
    const sRotationCase rotations[] = {
        {1024u, {0, 0, 0, 1}},
        {2047u, {0, 0, 0, 1}},
        {0u, {0, 0, 1, 0}},
        {1u << 29, {0, 0, -1, 0}},
        {(256u << 11) | 0x40000000u, {0, -1, 0, 0}},
        {(256u << 20) | 0x80000000u, {-1, 0, 0, 0}},
        {512u, {0, 0, 0.8660254f, 0.5f}},
    };
    for (const sRotationCase& c : rotations)
    {
        Vector4 q;
        UnpackRotation(c.mWord, q);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(q[i], c.mExpected[i], 1e-5f) << std::hex << c.mWord << " component " << i;
    }
    Vector3 t;
    UnpackTranslation(0x7FFu, t, {2, 1, 1});
    EXPECT_EQ(t.x, -2.0f);
    UnpackTranslation(0x3FFu | (1u << 21) | (0x200u << 22), t, {1, 0.5f, 3});
    EXPECT_EQ(t.x, 1023.0f);
    EXPECT_EQ(t.y, -512.0f);
    EXPECT_EQ(t.z, -1536.0f);
}

TEST(ClipFile, RandomlyDamagedImagesAreRefusedOrSampleInsideThemselves)
{
    // Under the address sanitizer a read outside an accepted image stops the test.
    const cImageBytes sources[] = {UncompressedClip(), PalettisedClip(), DropClip(), PackedClip(), PackedDropClip()};
    cRandom random(2024, cRandom::kDefaultMultiplier);
    int accepted = 0;
    for (const cImageBytes& source : sources)
        for (int trial = 0; trial < 400; ++trial)
        {
            std::vector<uint8_t> image = source.mData;
            const int changes = 1 + int(random.NextInt() % 4);
            for (int c = 0; c < changes; ++c)
                image[random.NextInt() % image.size()] = uint8_t(random.NextInt());
            if (random.NextInt() % 8 == 0)
                image.resize(random.NextInt() % image.size());
            auto clip = CreateAnimClip(std::move(image));
            if (clip == nullptr)
                continue;
            ++accepted;
            cPose pose;
            pose.InitCount(clip->BoneCount() + 1);
            for (float t : {-1.0f, 0.0f, 0.3f, clip->Duration() * 0.5f, clip->Duration(), 1e9f})
                for (eInterpolation mode : {eInterpolation::Step, eInterpolation::Spherical})
                {
                    clip->Sample(pose, t, mode, nullptr);
                    sBoneTransform root;
                    clip->SampleRoot(root, t, mode);
                }
            for (int e = -1; e <= clip->EventCount(); ++e)
            {
                const sClipEvent* event = clip->GetEvent(e);
                EXPECT_TRUE(event == nullptr || std::strlen(event->mName) < clip->Image().size());
            }
        }
    EXPECT_GT(accepted, 0); // some damage lands where nothing is checked, and those clips still sample
}
