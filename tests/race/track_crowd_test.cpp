#include "race/loaded_track.h"
#include "race/track_crowd.h"

#include "track_test_files.h"

#include <gtest/gtest.h>

namespace
{

/// A crowd file over the oval's 400 nodes: a full stand on the right from node 100 to 120.
std::vector<uint8_t> CrowdFile(int32_t count = 400, size_t nodes = 400)
{
    std::vector<uint8_t> bytes;
    PutU32(bytes, static_cast<uint32_t>(count));
    for (size_t i = 0; i < nodes; ++i)
    {
        bytes.push_back(0);
        bytes.push_back(i >= 100 && i <= 120 ? 255 : 0);
    }
    return bytes;
}

class TrackCrowd : public OvalTrack
{
protected:
    bool Load()
    {
        sTrackLoadRequest request = OvalRequest();
        request.mRegisterCollision = false;
        return LoadTrackFiles(request, mTrack);
    }
    cLoadedTrack mTrack;
};

TEST_F(TrackCrowd, EachNodeHasTheSpectatorsOfItsFileAndATrackWithoutOneHasNone)
{
    ASSERT_TRUE(Load());
    EXPECT_TRUE(mTrack.Crowd().Empty());
    EXPECT_EQ(mTrack.Crowd().At(110)[1], 0);
    Write("oval.crowd", CrowdFile());
    ASSERT_TRUE(Load());
    EXPECT_EQ(mTrack.Crowd().At(110)[1], 255);
    EXPECT_EQ(mTrack.Crowd().At(110)[0], 0);
    EXPECT_EQ(mTrack.Crowd().At(99)[1], 0);
    EXPECT_EQ(mTrack.Crowd().At(400)[1], 0) << "beyond the spline";
    EXPECT_EQ(mTrack.Crowd().At(-1)[1], 0);
}

TEST_F(TrackCrowd, ADamagedCrowdFileIsRefusedByItsPath)
{
    const std::vector<uint8_t> cases[] = {
        CrowdFile(399, 399),      // made for another spline
        CrowdFile(400, 399),      // shorter than its count
        CrowdFile(-1, 0),         // a negative count
        CrowdFile(0x40000000, 4), // a count beyond the bytes
    };
    for (const std::vector<uint8_t>& bytes : cases)
    {
        SCOPED_TRACE(&bytes - cases);
        Write("oval.crowd", bytes);
        gReports.clear();
        EXPECT_FALSE(Load());
        ASSERT_EQ(gReports.size(), 1u);
        EXPECT_EQ(gReports[0].mPath, "track_archive|oval/oval.crowd");
        EXPECT_TRUE(mTrack.Crowd().Empty());
    }
}

} // namespace
