#include "race/loaded_track.h"
#include "race/track_sections.h"

#include "physics/world.h"
#include "track_test_files.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

struct sRecord
{
    int32_t mFirst, mLast, mName;
};

std::vector<uint8_t> MapFile(const std::vector<sRecord>& records, int32_t nodes = 400, uint32_t magic = 161,
                             int32_t count = kCountOfValues)
{
    std::vector<uint8_t> bytes;
    for (uint32_t value : {magic, 2u, static_cast<uint32_t>(nodes),
                           static_cast<uint32_t>(count == kCountOfValues ? int32_t(records.size()) : count)})
        PutU32(bytes, value);
    for (const sRecord& r : records)
        for (int32_t value : {r.mFirst, r.mLast, r.mName})
            PutU32(bytes, static_cast<uint32_t>(value));
    PutFloat(bytes, 1.0f); // the HUD map follows
    return bytes;
}

/// Three records over the oval's 400 nodes; the last runs over the line.
const std::vector<sRecord> kRecords = {{10, 199, 7}, {200, 349, 8}, {350, 9, 9}};

class TrackSections : public OvalTrack
{
protected:
    bool Load(bool reversed = false)
    {
        sTrackLoadRequest request = OvalRequest(reversed);
        request.mRegisterCollision = false;
        return LoadTrackFiles(request, mTrack);
    }
    cLoadedTrack mTrack;
};

TEST_F(TrackSections, TheMapsLastSectionIsSplitAtTheLineAndReversedTracksMeetThemBackwards)
{
    ASSERT_TRUE(Load()); // no map: no sections
    EXPECT_EQ(mTrack.Sections().Count(), 0);
    Write("oval.map", MapFile(kRecords));
    ASSERT_TRUE(Load());
    const cTrackSections& sections = mTrack.Sections();
    ASSERT_EQ(sections.Count(), 4);
    const sRecord expected[] = {{0, 9, 9}, {10, 199, 7}, {200, 349, 8}, {350, 0, 9}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(sections.Section(i).mFirst, expected[i].mFirst) << i;
        EXPECT_EQ(sections.Section(i).mLast, expected[i].mLast) << i;
        EXPECT_EQ(sections.Section(i).mName, expected[i].mName) << i;
        EXPECT_EQ(sections.Section(i).mOwner, -1);
        EXPECT_EQ(sections.Section(i).mBestTime, -1);
    }
    const int32_t nodes[] = {0, 9, 10, 199, 200, 349, 350, 399};
    const int at[] = {0, 0, 1, 1, 2, 2, 3, 3};
    for (size_t i = 0; i < std::size(nodes); ++i)
        EXPECT_EQ(sections.SectionAt(nodes[i]), at[i]) << nodes[i];

    ASSERT_TRUE(Load(true));
    EXPECT_EQ(mTrack.Sections().Section(0).mFirst, 350);
    EXPECT_EQ(mTrack.Sections().Section(3).mLast, 9);
    EXPECT_EQ(mTrack.Sections().SectionAt(380), 0);
}

TEST_F(TrackSections, ATrackWithADamagedMapLoadsWithoutSections)
{
    std::vector<uint8_t> cut = MapFile(kRecords);
    cut.resize(16 + 12 * 2);
    std::vector<sRecord> many(46, {0, 1, 0});
    const std::vector<uint8_t> cases[] = {
        MapFile(kRecords, 400, 160),             // not a section map
        MapFile(many),                           // more sections than the HUD holds
        MapFile({{10, 400, 0}}),                 // a node beyond the spline
        MapFile({{-1, 5, 0}}),                   // a negative node
        MapFile(kRecords, 400, 161, 0x40000000), // a count beyond the bytes
        cut,
    };
    for (const std::vector<uint8_t>& bytes : cases)
    {
        SCOPED_TRACE(&bytes - cases);
        Write("oval.map", bytes);
        gReports.clear();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(Load());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(gReports.empty()) << "a damaged map is no read error";
        EXPECT_NE(said.find("track_archive|oval/oval.map is damaged"), std::string::npos) << said;
        EXPECT_EQ(mTrack.Sections().Count(), 0);
    }
}

TEST_F(TrackSections, SectionsPassedInOrderAreTimedAndTheFastestBikeOwnsThem)
{
    Write("oval.map", MapFile(kRecords));
    ASSERT_TRUE(Load());
    cTrackSections& sections = mTrack.Sections();
    // Two bikes from node 380 (in the last section, behind the line) round one lap, one node a step
    // for bike 0 and at a node every two steps for bike 1.
    sSectionProgress fast, slow;
    int32_t frame = 0;
    for (int32_t node = 380; node < 400 + 400 + 20; ++node, ++frame)
    {
        StepSections(fast, sections, node % 400, frame, 0);
        StepSections(slow, sections, (380 + (node - 380) / 2) % 400, frame, 1);
        if (node == 400)
        {
            // The section it was first seen in, behind the line, is not timed; the line starts lap 1.
            EXPECT_EQ(fast.mLap.mSectionTime[3], 0);
            fast.mLap = sTelemetryLap{};
        }
        if (node == 800)
            CloseSectionLap(fast, 400);
    }
    const int32_t times[] = {10, 190, 150, 50}; // one step a node
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fast.mLastLap.mSectionTime[i], times[i]) << i;
    EXPECT_EQ(fast.mLap.mSectionTime[0], 10); // lap 2 is under way
    EXPECT_EQ(fast.mBestLap.mLapTime, 400);
    ASSERT_EQ(fast.mLaps.size(), 1u);
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_EQ(sections.Section(i).mOwner, 0) << i;
        EXPECT_EQ(sections.Section(i).mBestTime, fast.mLastLap.mSectionTime[i]) << i;
    }

    // A reset in a section gives it no time; riding back into the section before times nothing.
    sSectionProgress bike;
    for (int32_t node = 0; node <= 150; ++node)
        StepSections(bike, sections, node, node, 2);
    MarkResetSection(bike);
    for (int32_t node = 151; node <= 210; ++node)
        StepSections(bike, sections, node, node, 2);
    EXPECT_EQ(bike.mLap.mSectionTime[1], 0);
    StepSections(bike, sections, 190, 300, 2);
    StepSections(bike, sections, 205, 310, 2);
    EXPECT_EQ(bike.mLap.mSectionTime[1], 0);
    EXPECT_EQ(bike.mLap.mSectionTime[2], 0);
    sections.ClearOwners();
    EXPECT_EQ(sections.Section(1).mOwner, -1);
    EXPECT_EQ(sections.Section(1).mBestTime, -1);
}

} // namespace
