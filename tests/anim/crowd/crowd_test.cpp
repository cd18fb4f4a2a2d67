// The crowd library: the packed placement file, and the clock of a crowd clip.

#include "../clips/image_bytes.h"

#include "anim/crowd/animation_data.h"
#include "anim/crowd/crowd_frame.h"
#include "anim/crowd/crowd_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace SkinnedModel;

namespace
{

/// The packed placement as the file stores it, field by field.
struct sSmartBytes
{
    std::vector<uint8_t> mData;
    sSmartBytes& Tag(const char* t)
    {
        for (int i = 0; i < 4; ++i)
            mData.push_back(uint8_t(t[i]));
        return *this;
    }
    sSmartBytes& I32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mData.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    sSmartBytes& F32(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return I32(int32_t(u));
    }
    /// A stored name: its length with the terminator, the bytes, then length mod 4 bytes of padding.
    sSmartBytes& Name(const std::string& text, int32_t length)
    {
        I32(length);
        for (int32_t i = 0; i < length; ++i)
            mData.push_back(i < int32_t(text.size()) ? uint8_t(text[size_t(i)]) : 0);
        for (int32_t i = 0; i < length % 4; ++i)
            mData.push_back(0xAB);
        return *this;
    }
    sSmartBytes& Pose()
    {
        for (float f : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f})
            F32(f);
        return *this;
    }
};

class cRecordingGroup : public Crowd::cCrowdGroup
{
public:
    explicit cRecordingGroup(std::vector<Crowd::sMemberRecord>& out) : mOut(out) {}
    std::unique_ptr<cAnimatedCharacter> CreateMember(const Crowd::sMemberRecord& record) override
    {
        mOut.push_back(record);
        return nullptr;
    }
    std::vector<Crowd::sMemberRecord>& mOut;
};

class cTestManager : public Crowd::cCrowdManager
{
public:
    std::unique_ptr<Crowd::cCrowdGroup> CreateCrowdGroup() override
    {
        return std::make_unique<cRecordingGroup>(mMembers);
    }
    std::unique_ptr<Crowd::cImposterGroup> CreateImposterGroup() override
    {
        return std::make_unique<Crowd::cImposterGroup>();
    }
    std::vector<Crowd::sMemberRecord> mMembers;
};

class CrowdFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCrowdRandom();
        mSaved = gCrowdSettings;
        // No drop-outs, so the stored outfits and placements reach the members.
        gCrowdSettings.mOutfitDropOut = 0;
        gCrowdSettings.mPlacementDropOut = 0;
    }
    void TearDown() override { gCrowdSettings = mSaved; }

    /// One group of two members (names of 5 bytes, then 70, which is skipped) and one imposter group.
    static sSmartBytes Good()
    {
        sSmartBytes b;
        b.Tag("SCD3").I32(1).I32(1);
        b.I32(2).F32(0).F32(0).F32(0).F32(4);
        b.Name("abcd", 5).Name("base", 4).I32(3).I32(1).Pose();
        b.Name("", 70).Name("x", 2).I32(-1).I32(2).Pose();
        b.I32(1).F32(0).F32(0).F32(0).F32(9).Pose().I32(-1).I32(2);
        b.Tag("ECD3");
        return b;
    }

    sCrowdSettings mSaved;
};

TEST_F(CrowdFile, ReadsGroupsMembersAndNames)
{
    cTestManager m;
    const sSmartBytes b = Good();
    ASSERT_TRUE(m.ReadSmart(b.mData, "test"));
    EXPECT_EQ(m.GroupCount(), 1);
    ASSERT_EQ(m.ImposterGroupCount(), 1);
    EXPECT_EQ(m.ImposterGroup(0).InstanceCount(), 1);
    EXPECT_FLOAT_EQ(m.ImposterGroup(0).BoundingSphere().w, 9.0f);
    ASSERT_EQ(m.mMembers.size(), 2u);
    EXPECT_EQ(m.mMembers[0].mModelFile, "abcd");
    EXPECT_EQ(m.mMembers[0].mModelBase, "base");
    // Outfit and placement both set: the placement decides.
    EXPECT_EQ(m.mMembers[0].mOutfit, -1);
    EXPECT_EQ(m.mMembers[0].mPlacement, 1);
    // A name of 64 bytes or more is skipped whole, with its padding.
    EXPECT_EQ(m.mMembers[1].mModelFile, "");
    EXPECT_EQ(m.mMembers[1].mModelBase, "x");
    EXPECT_EQ(m.mMembers[1].mPlacement, 2);
}

TEST_F(CrowdFile, RefusesDamagedFilesWhole)
{
    const sSmartBytes good = Good();
    std::vector<std::vector<uint8_t>> damaged;
    // A wrong start or end tag, counts past the file, a cut anywhere, an unterminated name filling its length.
    damaged.push_back(good.mData);
    damaged.back()[0] = 'X';
    damaged.push_back(good.mData);
    damaged.back()[good.mData.size() - 1] = 'X';
    for (size_t cut : {size_t(3), size_t(12), size_t(40), good.mData.size() - 5})
        damaged.push_back(std::vector<uint8_t>(good.mData.begin(), good.mData.begin() + long(cut)));
    sSmartBytes huge;
    huge.Tag("SCD3").I32(0x7FFFFFFF).I32(0).Tag("ECD3");
    damaged.push_back(huge.mData);
    sSmartBytes members;
    members.Tag("SCD3").I32(1).I32(0).I32(1000000).F32(0).F32(0).F32(0).F32(1).Tag("ECD3");
    damaged.push_back(members.mData);
    sSmartBytes negative;
    negative.Tag("SCD3").I32(1).I32(0).I32(1).F32(0).F32(0).F32(0).F32(1).I32(-4);
    damaged.push_back(negative.mData);
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        cTestManager m;
        EXPECT_FALSE(m.ReadSmart(damaged[i], "damaged")) << "case " << i;
        EXPECT_EQ(m.GroupCount(), 0) << "case " << i;
        EXPECT_EQ(m.ImposterGroupCount(), 0) << "case " << i;
    }
}

TEST_F(CrowdFile, UnterminatedNamesStayTerminated)
{
    sSmartBytes b;
    b.Tag("SCD3").I32(1).I32(0).I32(1).F32(0).F32(0).F32(0).F32(1);
    b.Name("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!", 63).Name("b", 2).I32(0).I32(0).Pose();
    b.Tag("ECD3");
    cTestManager m;
    ASSERT_TRUE(m.ReadSmart(b.mData, "test"));
    ASSERT_EQ(m.mMembers.size(), 1u);
    EXPECT_LE(m.mMembers[0].mModelFile.size(), 63u);
}

/// A clip of one bone and the given length, still.
std::unique_ptr<Vetrin::cAnimClip> StillClip(float duration)
{
    cImageBytes b(0x90 + 64 + 8);
    b.Text(0, "BAC 2.07").U8(11, 1).I32(0x0C, 1).F32(0x40, duration).I32(0x44, 0).U32(0x48, 0x70);
    b.I32(0x70, 2).U32(0x74, 0x10).U32(0x78, 0x20);
    b.F32(0x80, 0.0f).F32(0x84, duration);
    b.Transform(0x90, 0, 0, 0, 0, 0, 0, 1).Transform(0xB0, 0, 0, 0, 0, 0, 0, 1);
    b.I32(0x4C, 0).U32(0x50, 0xD0).U32(0x58, 0xD0).I32(0x5C, 0).U32(0x60, 0xD4);
    return Vetrin::CreateAnimClip(b.mData);
}

std::unique_ptr<Vetrin::cSkeleton> OneBone()
{
    cImageBytes b(0xC0 + 64 + 32);
    b.Text(0, "cst").U8(3, 'f').U16(4, 100).U16(6, 16).U16(0x0C, 1);
    b.U32(0x10, 0x40).U32(0x14, 0x80).U32(0x18, 0xC0).U32(0x2C, 0x100).U32(0x30, 0x100);
    b.U16(0x40, 0xFFFF).U16(0x80, 0);
    for (int i = 0; i < 4; ++i)
        b.F32(0xC0 + 20 * size_t(i), 1.0f);
    b.Text(0x100, "root");
    std::string error;
    return Vetrin::cSkeleton::FromImage(b.mData, error);
}

class CrowdClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSkeleton = OneBone();
        mClip = StillClip(1.0f);
        ASSERT_TRUE(mSkeleton && mClip);
        ASSERT_TRUE(mData.BindSkeleton(mSkeleton.get()));
        ASSERT_TRUE(mData.BindClip(mClip.get()));
        mScale = gCrowdSettings.mAnimTimeScale;
    }
    void TearDown() override { gCrowdSettings.mAnimTimeScale = mScale; }

    std::unique_ptr<Vetrin::cSkeleton> mSkeleton;
    std::unique_ptr<Vetrin::cAnimClip> mClip;
    cAnimationData mData;
    float mScale = 1.0f;
};

TEST_F(CrowdClock, WrapsInBothDirectionsWhateverTheTimeScale)
{
    struct sCase
    {
        float mSpeed, mScale, mStart, mStep, mTime;
        bool mFinished;
    } cases[] = {
        {1.0f, 1.0f, 0.9f, 0.25f, 0.15f, true},   // forward past the end
        {1.0f, -2.0f, 0.1f, 0.1f, 0.9f, true},    // a forward clip run backwards by the time scale
        {-1.0f, 1.0f, 0.1f, 0.1f, 1.0f, true},    // backwards onto exactly 0 wraps to the length
        {-1.0f, -1.0f, 0.95f, 0.1f, 0.05f, true}, // a backward clip run forwards
        {1.0f, 1.0f, 0.2f, 0.1f, 0.3f, false},
    };
    for (const sCase& c : cases)
    {
        gCrowdSettings.mAnimTimeScale = c.mScale;
        mData.mSpeed = c.mSpeed;
        mData.mTime = c.mStart;
        mData.Advance(c.mStep);
        EXPECT_NEAR(mData.mTime, c.mTime, 1e-5f) << c.mSpeed << " " << c.mScale;
        EXPECT_EQ(mData.mFinished, c.mFinished) << c.mSpeed << " " << c.mScale;
        EXPECT_GE(mData.mTime, 0.0f);
        EXPECT_LE(mData.mTime, mData.Length());
    }
}

TEST_F(CrowdClock, AClipNoLongerThanAStepHoldsItsEnd)
{
    for (float speed : {1.0f, -1.0f})
    {
        mData.mSpeed = speed;
        mData.mTime = 0.5f;
        mData.Advance(1.5f);
        EXPECT_FLOAT_EQ(mData.mTime, speed > 0.0f ? 1.0f : 0.0f);
        EXPECT_FALSE(mData.mFinished);
    }
}

TEST(CrowdSequence, ClipsAfterAGapAreNotCounted)
{
    cAnimClipSequence s;
    const int32_t clips[4] = {3, -1, 5, 6};
    s.SetClips(clips);
    EXPECT_EQ(s.mCount, 1);
    const int32_t none[4] = {-1, -1, -1, -1};
    s.SetClips(none);
    EXPECT_EQ(s.mCount, 0);
}

TEST(CrowdRandom, DrawsTheFixedSequenceInRange)
{
    ResetCrowdRandom();
    std::vector<int32_t> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(SkinnedModel::RandomRange(48));
    ResetCrowdRandom();
    for (int i = 0; i < 8; ++i)
    {
        const int32_t v = SkinnedModel::RandomRange(48);
        EXPECT_EQ(v, first[size_t(i)]);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 48);
    }
    EXPECT_EQ(SkinnedModel::RandomRange(0), 0);
}

} // namespace
