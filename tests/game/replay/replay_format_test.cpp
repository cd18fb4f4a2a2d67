// The replay buffer's byte format against hand-made bytes: the alignment of every write, and the controls
// of one bike, whole and as a step's changes; a keyframe body packed against the one before.
#include "game/replay/replay_buffer.h"
#include "game/replay/replay_input.h"
#include "game/replay/replay_packing.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<uint8_t> Bytes(const cReplayBuffer& buffer)
{
    return {buffer.Memory().begin(), buffer.Memory().begin() + buffer.Cursor()};
}

class ReplayFormat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mBuffer.Init(256, nullptr);
        std::fill(mBuffer.Memory().begin(), mBuffer.Memory().end(), uint8_t(0xAA));
    }
    cReplayBuffer mBuffer;
};

TEST_F(ReplayFormat, EachWriteIsAlignedBySizeAndItsGapIsZeroed)
{
    struct sCase
    {
        uint32_t mSize, mAlign, mExpectedAt;
    };
    // Sizes of 5 or more go to 16, 3 and 4 to 4, 2 to 2, 1 anywhere; a given alignment wins.
    const sCase cases[] = {{1, 0, 0},  {4, 0, 4},  {2, 0, 8},   {5, 0, 16},
                           {3, 0, 24}, {1, 0, 27}, {2, 16, 32}, {8, 0, 48}};
    for (const sCase& c : cases)
    {
        const uint8_t* at = mBuffer.Reserve(c.mSize, c.mAlign);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(uint32_t(at - mBuffer.Memory().data()), c.mExpectedAt) << "size " << c.mSize;
    }
    const std::vector<uint8_t> bytes = Bytes(mBuffer);
    for (uint32_t gap : {1u, 2u, 3u, 10u, 15u, 28u, 34u, 47u})
        EXPECT_EQ(bytes[gap], 0) << "byte " << gap;
    EXPECT_EQ(bytes[0], 0xAA); // taken, not written by the buffer
}

TEST_F(ReplayFormat, AWriteThatDoesNotFitFillsTheBufferForGood)
{
    ASSERT_NE(mBuffer.Reserve(250, 1), nullptr);
    EXPECT_EQ(mBuffer.Reserve(8), nullptr);
    EXPECT_TRUE(mBuffer.IsFull());
    EXPECT_EQ(mBuffer.Reserve(1, 1), nullptr);
    // Reading is bounded by the memory, not by the writer's state.
    cReplayBuffer reader;
    reader.Init(32, nullptr);
    EXPECT_NE(reader.Skip(16), nullptr);
    EXPECT_EQ(reader.Skip(17), nullptr);
    EXPECT_TRUE(reader.ReadFailed());
}

TEST_F(ReplayFormat, AStepWritesAMaskAndOnlyWhatChanged)
{
    Input last;
    last.mSteer = -20;
    last.mAccelerate = 255;
    last.mButtons = kButtonAction4 | kButtonLeft;
    struct sCase
    {
        const char* mName;
        void (*mChange)(Input&);
        std::vector<uint8_t> mExpected;
    };
    const sCase cases[] = {
        {"nothing", [](Input&) {}, {0x00}},
        {"steering and brake",
         [](Input& i) {
             i.mSteer = 5;
             i.mBrake = 9;
         },
         {0x09, 0x05, 0x09}},
        {"a button that is not recorded", [](Input& i) { i.mButtons |= kButtonUp; }, {0x00}},
        {"gear up", [](Input& i) { i.mButtons |= kButtonAction1; }, {0x80, 0, 0, 0, 0x32, 0, 0, 0}},
        {"throttle and the generic button",
         [](Input& i) {
             i.mAccelerate = 200;
             i.mButtons &= ~kButtonAction4;
         },
         {0x84, 200, 0, 0, 0x20, 0, 0, 0}},
    };
    for (const sCase& c : cases)
    {
        cReplayBuffer buffer;
        buffer.Init(64, nullptr);
        ReplayInputSnapshot snapshot = TakeReplaySnapshot(last);
        Input now = last;
        c.mChange(now);
        ASSERT_TRUE(RecordReplayInput(now, snapshot, buffer, false)) << c.mName;
        EXPECT_EQ(Bytes(buffer), c.mExpected) << c.mName;
        EXPECT_EQ(snapshot, TakeReplaySnapshot(now)) << c.mName;

        // Read back over the last state, the recorded controls come out; unrecorded buttons stay.
        Input decoded = last;
        cReplayBuffer reader;
        reader.Init(64, buffer.Memory().data());
        ASSERT_TRUE(DecodeReplayInput(decoded, reader, false)) << c.mName;
        EXPECT_EQ(reader.Cursor(), buffer.Cursor()) << c.mName;
        for (auto field : {&Input::mSteer, &Input::mLean})
            EXPECT_EQ(decoded.*field, now.*field) << c.mName;
        EXPECT_EQ(decoded.mAccelerate, now.mAccelerate) << c.mName;
        EXPECT_EQ(decoded.mBrake, now.mBrake) << c.mName;
        EXPECT_EQ(decoded.mButtons & kReplayTrackedButtons, now.mButtons & kReplayTrackedButtons) << c.mName;
        EXPECT_EQ(decoded.mButtons & kButtonUp, 0u) << c.mName;
    }
}

TEST_F(ReplayFormat, WholeControlsHoldThePreviousButtonsThenAWordAndTheBytesInASlotOf16)
{
    // Of the buttons, only the recorded ones are kept.
    Input input;
    input.mPrevious = kButtonAction1 | kButtonUp;
    input.mButtons = kButtonAction1 | kButtonAction4 | kButtonRight;
    input.mSteer = -3;
    input.mLean = 4;
    input.mAccelerate = 5;
    input.mBrake = 6;
    input.mExtra1 = 7;
    input.mExtra2 = 8;
    input.mSpare = 9;
    ReplayInputSnapshot snapshot = {};
    ASSERT_TRUE(mBuffer.Reserve(1, 1)); // the cursor off any boundary
    ASSERT_TRUE(RecordReplayInput(input, snapshot, mBuffer, true));
    const std::vector<uint8_t> expected = {0xAA, 0, 0,    0, 0x02, 0, 0,    0, 0, 0, 0, 0, 0, 0,
                                           0,    0, 0x12, 0, 0,    0, 0xfd, 4, 5, 6, 7, 8, 9, 0};
    EXPECT_EQ(Bytes(mBuffer), expected);

    // Read back, the press edges follow from the two buttons words.
    Input decoded;
    cReplayBuffer reader;
    reader.Init(256, mBuffer.Memory().data());
    reader.Skip(1, 1);
    ASSERT_TRUE(DecodeReplayInput(decoded, reader, true));
    EXPECT_EQ(decoded.mButtons, kButtonAction1 | kButtonAction4);
    EXPECT_EQ(decoded.mPressed, uint32_t(kButtonAction4));
    EXPECT_EQ(decoded.mSteer, -3);
    EXPECT_EQ(decoded.mSpare, 9);
}

sPlainBody Body(std::vector<std::pair<uint32_t, std::vector<uint8_t>>> pieces)
{
    std::vector<uint8_t> bytes;
    std::vector<sPlainMark> marks;
    for (const auto& [mark, content] : pieces)
    {
        marks.push_back({mark, uint32_t(bytes.size())});
        bytes.insert(bytes.end(), content.begin(), content.end());
    }
    sPlainBody body;
    CutPlainBody(bytes, marks, body);
    return body;
}

std::vector<uint8_t> Counting(size_t n, uint8_t from)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(from + i);
    return bytes;
}

TEST(ReplayPacking, ABodyComesBackExactlyAndWhatRepeatsTakesAlmostNoRoom)
{
    const std::vector<uint8_t> zeros(600, 0);
    const sPlainBody before =
        Body({{1, Counting(40, 1)}, {0x10000, zeros}, {0x10001, Counting(64, 9)}, {0x20000, zeros}});
    struct sCase
    {
        const char* mName;
        sPlainBody mBody;
        bool mOnBefore;
        size_t mMostBytes;
    };
    std::vector<uint8_t> grown = Counting(64, 9);
    grown.insert(grown.end(), {7, 7, 7});
    std::vector<uint8_t> oneChanged = zeros;
    oneChanged[301] = 5;
    const sCase cases[] = {
        {"alone: zeros cost a run, other bytes themselves", before, false, 40 + 64 + 40},
        {"the same body again", before, true, 20},
        {"one byte changed",
         Body({{1, Counting(40, 1)}, {0x10000, oneChanged}, {0x10001, Counting(64, 9)}, {0x20000, zeros}}), true, 25},
        {"a list grown at its end", Body({{1, Counting(40, 1)}, {0x10000, zeros}, {0x10001, grown}, {0x20000, zeros}}),
         true, 25},
        {"a piece the one before lacks, and one it had gone",
         Body({{1, Counting(40, 1)}, {0x10000, zeros}, {0x18000, Counting(16, 3)}, {0x20000, zeros}}), true, 45},
        {"empty", sPlainBody{}, true, 4},
    };
    // Both forms: recordings of the older one are still read.
    for (const ePackedForm form : {ePackedForm::SameMarkOnly, ePackedForm::WithinBody})
        for (const sCase& c : cases)
        {
            std::vector<uint8_t> packed;
            PackBody(c.mBody, c.mOnBefore ? &before : nullptr, packed, form);
            EXPECT_LE(packed.size(), c.mMostBytes) << c.mName;
            sPlainBody back;
            ASSERT_TRUE(UnpackBody(packed, c.mOnBefore ? &before : nullptr, 1u << 20, back, form)) << c.mName;
            EXPECT_EQ(back.mBytes, c.mBody.mBytes) << c.mName;
            ASSERT_EQ(back.mPieces.size(), c.mBody.mPieces.size()) << c.mName;
            for (size_t i = 0; i < back.mPieces.size(); ++i)
                EXPECT_EQ(back.mPieces[i].mMark, c.mBody.mPieces[i].mMark) << c.mName;
        }
}

// A piece with nothing of its mark before it (a new lap's times) is stored against a piece shortly
// before it in the same body (the last lap's), and each bike of a keyframe standing whole against the
// bike before it: the current form keeps only what differs.
TEST(ReplayPacking, ANewPieceLikeOneBeforeItInTheBodyTakesAlmostNoRoom)
{
    std::vector<uint8_t> lap = Counting(200, 3);
    std::vector<uint8_t> nextBike = Counting(200, 3);
    nextBike[17] = 99;
    const sPlainBody before = Body({{1, Counting(40, 1)}, {0x10003, lap}});
    const sPlainBody body = Body({{1, Counting(40, 1)}, {0x10003, lap}, {0x10005, lap}, {0x20003, nextBike}});
    std::vector<uint8_t> alone; // the first two pieces against nothing
    PackBody(before, nullptr, alone);
    for (const sPlainBody* reference : {&before, static_cast<const sPlainBody*>(nullptr)})
    {
        std::vector<uint8_t> older, current;
        PackBody(body, reference, older, ePackedForm::SameMarkOnly);
        PackBody(body, reference, current, ePackedForm::WithinBody);
        EXPECT_GE(older.size(), 2 * lap.size());
        EXPECT_LE(current.size(), (reference ? 0 : alone.size()) + 30);
        sPlainBody back;
        ASSERT_TRUE(UnpackBody(current, reference, 1u << 20, back, ePackedForm::WithinBody));
        EXPECT_EQ(back.mBytes, body.mBytes);
    }
}

std::vector<uint8_t> Words(const std::vector<uint32_t>& words)
{
    std::vector<uint8_t> bytes;
    for (const uint32_t w : words)
        for (int k = 0; k < 4; ++k)
            bytes.push_back(uint8_t(w >> (8 * k)));
    return bytes;
}

// A changed word equal to one shortly before it names the nearest such word, at most 255 words back.
TEST(ReplayPacking, ARepeatedWordNamesTheNearestEqualWordWithinReach)
{
    constexpr uint32_t kX = 0x11223344, kY = 0xAABBCCDD, kZ = 0x00ABCDEF;
    std::vector<uint32_t> words(260, 0);
    words[0] = kX;
    words[1] = kY;
    words[4] = kZ;
    words[100] = kX; // 100 back
    words[255] = kX; // the X 155 back, not the one 255 back
    words[257] = kY; // 256 back: too far, stored whole
    words[258] = kX; // 3 back
    words[259] = kZ; // 255 back: still a repeat
    std::vector<uint8_t> packed;
    PackBody(Body({{1, Words(words)}}), nullptr, packed, ePackedForm::SameMarkOnly);
    const std::vector<uint8_t> expected = {
        0x01, 0x02, 0x90, 0x08,                               // one piece, mark 1, 1,040 bytes
        0x0F, 0x44, 0x33, 0x22, 0x11, 0xDD, 0xCC, 0xBB, 0xAA, // words 0 and 1 whole
        0x02, 0xEF, 0xCD, 0xAB,                               // word 4 in its low bytes
        0x00, 0x16,                                           // groups 2 to 24 unchanged
        0x01, 0x64,                                           // word 100
        0x00, 0x24,                                           // groups 26 to 62 unchanged
        0x40, 0x9B,                                           // word 255
        0x5C, 0xDD, 0xCC, 0xBB, 0xAA, 0x03, 0xFF,             // words 257 to 259
    };
    EXPECT_EQ(packed, expected);

    // A long piece of few values repeating at every distance comes back exactly.
    std::vector<uint32_t> many(3000);
    uint32_t seed = 12345;
    for (uint32_t& w : many)
    {
        seed = seed * 1664525u + 1013904223u;
        w = (seed >> 20) % 700 * 0x01010101u;
    }
    const sPlainBody body = Body({{1, Words(many)}});
    for (const ePackedForm form : {ePackedForm::SameMarkOnly, ePackedForm::WithinBody})
    {
        std::vector<uint8_t> longPacked;
        PackBody(body, nullptr, longPacked, form);
        sPlainBody back;
        ASSERT_TRUE(UnpackBody(longPacked, nullptr, 1u << 20, back, form));
        EXPECT_EQ(back.mBytes, body.mBytes);
    }
}

TEST(ReplayPacking, ACutOrLongerPackingOrABodyOverTheLimitIsRefused)
{
    const sPlainBody before = Body({{1, Counting(40, 1)}, {0x10000, std::vector<uint8_t>(300, 0)}});
    sPlainBody body = before;
    body.mBytes[50] = 1;
    std::vector<uint8_t> packed;
    PackBody(body, &before, packed);
    sPlainBody back;
    for (size_t n = 0; n < packed.size(); ++n)
        EXPECT_FALSE(UnpackBody({packed.data(), n}, &before, 1u << 20, back)) << "cut to " << n;
    std::vector<uint8_t> longer = packed;
    longer.push_back(0);
    EXPECT_FALSE(UnpackBody(longer, &before, 1u << 20, back));
    EXPECT_FALSE(UnpackBody(packed, &before, 339, back));
    // A piece kept at the size of one the reference lacks.
    EXPECT_FALSE(UnpackBody(packed, nullptr, 1u << 20, back));
    EXPECT_TRUE(UnpackBody(packed, &before, 340, back));
}

} // namespace
