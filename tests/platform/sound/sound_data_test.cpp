#include "platform/sound/sound_data.h"
#include "sound_test_data.h"

#include <gtest/gtest.h>

using namespace Sound;

namespace
{

// A bank written by hand: one mono sample "ab" of two frames, 8000 Hz, looping over frame 1.
const std::vector<uint8_t> kHandBank = {'K',  'V',  'B',  'K', 1, 0, 0,  0, 1,  0, 0, 0, 0, 0, 0, 0, // header
                                        'a',  'b',  0,    0,   0, 0, 0,  0, 0,  0, 0, 0, 0, 0, 0, 0,
                                        0,    0,    0,    0,   0, 0, 0,  0, 0,  0, 0, 0, 0, 0, 0, 0, // name
                                        0x40, 0x1f, 0,    0,   1, 0, 16, 0, 2,  0, 0, 0, // rate, channels, bits, frames
                                        1,    0,    0,    0,   2, 0, 0,  0, 72, 0, 0, 0, // loop, data offset
                                        0x34, 0x12, 0xff, 0xff};                         // frames 0x1234, -1

TEST(SoundData, ReadsAHandMadeBank)
{
    sBank bank;
    std::string error;
    ASSERT_TRUE(ReadBank(kHandBank, bank, error)) << error;
    ASSERT_EQ(bank.mSamples.size(), 1u);
    const sBankSample& s = bank.mSamples[0];
    EXPECT_EQ(s.mName, "ab");
    EXPECT_EQ(s.mSampleRate, 8000u);
    EXPECT_EQ(s.mLoopStart, 1u);
    EXPECT_EQ(s.mLoopEnd, 2u);
    EXPECT_EQ(s.mFrames, (std::vector<int16_t>{0x1234, -1}));
    EXPECT_EQ(WriteBank(bank), kHandBank);
}

TEST(SoundData, EventFileSurvivesWritingAndReading)
{
    const sEventFile original = SoundTest::TestEvents();
    sEventFile read;
    std::string error;
    ASSERT_TRUE(ReadEventFile(WriteEventFile(original), read, error)) << error;
    ASSERT_EQ(read.mEvents.size(), 3u);
    EXPECT_EQ(read.mEvents[1].mPath, "test/moving");
    EXPECT_EQ(read.mEvents[1].mFlags, eEventFlags::Loop | eEventFlags::Positional);
    EXPECT_EQ(read.mEvents[2].mFlags, eEventFlags::Reverb);
    EXPECT_EQ(read.mEvents[0].mLayers[0].mCurves[0].mPoints[1].mY, 2.0f);
    EXPECT_EQ(read.mReverbs[0].mProperties.mDecayTime, 4.0f);
    EXPECT_EQ(WriteEventFile(read), WriteEventFile(original));
}

TEST(SoundData, EveryTruncationIsAnError)
{
    const std::vector<uint8_t> events = WriteEventFile(SoundTest::TestEvents());
    const std::vector<uint8_t> bank = WriteBank(SoundTest::TestBank());
    std::string error;
    for (size_t size = 0; size < events.size(); ++size)
    {
        sEventFile file;
        EXPECT_FALSE(ReadEventFile(std::span(events).first(size), file, error)) << size;
    }
    for (size_t size = 0; size < 16 + 2 * 56 + 8; ++size)
    {
        sBank read;
        EXPECT_FALSE(ReadBank(std::span(bank).first(size), read, error)) << size;
    }
}

TEST(SoundData, DamagedFieldsAreRefused)
{
    struct sCase
    {
        size_t mOffset;
        uint8_t mValue;
        const char* mWhat;
    };
    // Offsets into the hand-made bank.
    const sCase bankCases[] = {{8, 0xff, "sample count"}, {52, 3, "channel count"}, {54, 8, "bits"},
                               {56, 9, "frame count"},    {64, 5, "loop end"},      {68, 200, "data offset"},
                               {47, 'x', "unended name"}};
    for (const sCase& c : bankCases)
    {
        std::vector<uint8_t> bytes = kHandBank;
        if (c.mOffset == 47)
            std::fill(bytes.begin() + 16, bytes.begin() + 48, uint8_t('x'));
        else
            bytes[c.mOffset] = c.mValue;
        sBank bank;
        std::string error;
        EXPECT_FALSE(ReadBank(bytes, bank, error)) << c.mWhat;
        EXPECT_FALSE(error.empty());
    }

    sEventFile file = SoundTest::TestEvents();
    std::string error;
    sEventFile read;
    file.mEvents[0].mLayers[0].mCurves[0].mParameter = 5; // the event has two parameters
    EXPECT_FALSE(ReadEventFile(WriteEventFile(file), read, error));
    file = SoundTest::TestEvents();
    file.mEvents[0].mLayers[0].mBank = 1;
    EXPECT_FALSE(ReadEventFile(WriteEventFile(file), read, error));
    file = SoundTest::TestEvents();
    file.mEvents[2].mCategory = 7;
    EXPECT_FALSE(ReadEventFile(WriteEventFile(file), read, error));
    file = SoundTest::TestEvents();
    file.mEvents[0].mInstanceCount = 0;
    EXPECT_FALSE(ReadEventFile(WriteEventFile(file), read, error));
    std::vector<uint8_t> bytes = WriteEventFile(SoundTest::TestEvents());
    bytes[16] = 0xff; // event count far beyond the file
    EXPECT_FALSE(ReadEventFile(bytes, read, error));
}

TEST(SoundData, CurvesHoldTheirEndsAndInterpolate)
{
    const sLayerCurve curve{0, eCurveTarget::Pitch, {{0.0f, 1.0f}, {0.5f, 1.5f}, {1.0f, 3.0f}}};
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 1.25f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 2.25f);
    EXPECT_FLOAT_EQ(curve.Evaluate(9.0f), 3.0f);
}

} // namespace
