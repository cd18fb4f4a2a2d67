// Challenge sources against a shipped circuit: the files the builder writes from a good one, and the line
// and reason of what stops the build.
#include "challenges/challenge_source.h"
#include "game/challenge/challenge_files.h"
#include "shipped_track.h"

#include <gtest/gtest.h>

namespace
{

const sTrackBuild& Ashford()
{
    static const sTrackBuild track = ShippedTrack("ashford");
    return track;
}

const sTrackBuild* TrackOf(const std::string& key, void*)
{
    return key == "ashford" ? &Ashford() : nullptr;
}

bool Build(const std::string& text, sChallengeFiles& files, sChallengeFault& fault)
{
    sChallengeSource source;
    return ParseChallengeSource(text, source, &TrackOf, nullptr, fault) &&
           WriteChallengeFiles(source, Ashford(), files, fault);
}

TEST(ChallengeSource, ACourseBecomesBoxesAlongTheRoadWithAnArrowEach)
{
    sChallengeFiles files;
    sChallengeFault fault;
    ASSERT_TRUE(Build("track ashford\nset challenge/time_limit = 60\nstart 20\nstart 60\n"
                      "box start_timer 60 len 4 when=entering\nbox direction c1.apex\nbox enter s.end-20\n"
                      "cone 100 2.5\n",
                      files, fault))
        << fault.mLine << ": " << fault.mReason;
    std::vector<sBoxRecord> boxes;
    std::string reason;
    ASSERT_TRUE(ParseBoxFile(files.mBoxes, boxes, reason)) << reason;
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].mKind, eBoxKind::StartTimer);
    EXPECT_EQ(boxes[0].Property("when"), "entering");
    EXPECT_EQ(boxes[2].Property("arrow"), "2");
    for (const sBoxRecord& box : boxes)
    {
        EXPECT_NEAR(Vector3Length(box.mDirection), 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(box.mDirection.y, 0.0f);
    }
    std::vector<sArrowRecord> arrows;
    ASSERT_TRUE(ParseArrowFile(files.mArrows, arrows, reason)) << reason;
    ASSERT_EQ(arrows.size(), 3u);
    EXPECT_EQ(arrows[1].mId, 1u);
    const std::string cfg(files.mGameCfg.begin(), files.mGameCfg.end());
    EXPECT_NE(cfg.find("challenge/time_limit = 60"), std::string::npos);
    EXPECT_EQ(files.mStart.size(), size_t(4 + 2 * 24) * 2 + 2 * 24);
}

// The game draws no arrow without a picture, so every box has one: a down arrow, or a U-turn where the
// course turns back after the box.
TEST(ChallengeSource, EveryArrowHasAPicture)
{
    struct sCase
    {
        const char* mText;
        std::vector<eArrowPicture> mPictures;
    };
    const eArrowPicture down = eArrowPicture::Down, uturn = eArrowPicture::UTurn;
    const sCase cases[] = {
        {"track ashford\nstart 20\nbox enter 100\nbox enter 200\nbox enter 300\n", {down, down, down}},
        {"track ashford\nstart 20\nbox enter h.start\nbox enter h.end\n", {uturn, down}},
    };
    for (const sCase& c : cases)
    {
        sChallengeFiles files;
        sChallengeFault fault;
        ASSERT_TRUE(Build(c.mText, files, fault)) << c.mText << fault.mLine << ": " << fault.mReason;
        std::vector<sArrowRecord> arrows;
        std::string reason;
        ASSERT_TRUE(ParseArrowFile(files.mArrows, arrows, reason)) << reason;
        std::vector<eArrowPicture> pictures;
        for (const sArrowRecord& arrow : arrows)
            pictures.push_back(arrow.mPicture);
        EXPECT_EQ(pictures, c.mPictures) << c.mText;
    }
}

TEST(ChallengeSource, WhatStopsTheBuildIsNamedWithItsLine)
{
    struct sCase
    {
        const char* mText;
        int mLine;
        const char* mReasonPart;
    };
    const sCase cases[] = {
        {"track ashford\nstart 20\nbox enter 100 across 30\n", 3, "off the road"},
        {"track ashford\nstart 20\nbox enter 200\nbox enter 100\n", 4, "before the one above"},
        {"track ashford\nstart 20\nbox teleport 100\n", 3, "unknown box kind"},
        {"track ashford\nstart 20\nbox enter 100 arrow=1234567890123456\n", 3, "over 15 characters"},
        {"track ashford\nstart 20\nbox enter c99.apex\n", 3, "names no corner"},
        {"track nowhere\n", 1, "no circuit"},
        {"track ashford\nbox enter 100\n", 2, "no start point"},
    };
    for (const sCase& c : cases)
    {
        sChallengeFiles files;
        sChallengeFault fault;
        EXPECT_FALSE(Build(c.mText, files, fault)) << c.mText;
        EXPECT_EQ(fault.mLine, c.mLine) << c.mText;
        EXPECT_NE(fault.mReason.find(c.mReasonPart), std::string::npos) << c.mText << " -> " << fault.mReason;
    }
}

} // namespace
