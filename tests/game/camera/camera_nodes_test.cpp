#include "game/camera/camera_nodes.h"

#include "camera_test_race.h"
#include "race/track_spline.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include "../../scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

struct sBytes
{
    std::vector<uint8_t> mData;

    sBytes& U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            mData.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    sBytes& F(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    /// Three floats and the reserved word of a four-float slot.
    sBytes& Slot(float x, float y, float z) { return F(x).F(y).F(z).U32(0xDEADBEEF); }
    sBytes& Header(uint32_t a, uint32_t b, uint32_t c) { return U32(a).U32(b).U32(c); }
};

/// One 132-byte trackside node: camera beside the track at z, coverage starting at startZ.
void TrackNode(sBytes& b, float z, float startZ, uint32_t flags, float endZ = 0.0f)
{
    b.Slot(10.0f, 5.0f, z);         // position
    b.Slot(-1.0f, 0.0f, 0.0f);      // fixed direction
    b.Slot(0.0f, 1.0f, 0.0f);       // up
    b.Slot(0.0f, 0.0f, startZ);     // coverage start A
    b.Slot(0.0f, 0.0f, endZ);       // coverage end B
    b.Slot(0.0f, 0.0f, startZ + 2); // zoom trigger
    b.U32(flags).F(0.8f).F(10.0f);  // flags, fov, aim distance
    b.U32(40).U32(25);              // zoom value, fov rate
    b.U32(7).U32(7).U32(7).U32(7);  // segments: recomputed at load
}

class CameraNodeFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = MakeScratchFolder("camera_nodes");
        std::filesystem::remove_all(mRoot / "oval");
        std::filesystem::create_directories(mRoot / "oval");
        VesClearFactories();
        mTracks.SetFolder(mRoot.string() + "/");
        VesRegisterFactory(&mTracks);
        mReports = 0;
        mPrevious = VesSetErrorCallback([](VesError, const char*, const char*) { ++mReports; });
        CameraNodes().Clear();
    }
    void TearDown() override
    {
        VesSetErrorCallback(mPrevious);
        VesClearFactories();
        CameraNodes().Clear();
    }
    void Write(const std::string& name, const sBytes& bytes)
    {
        std::ofstream(mRoot / "oval" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.mData.data()), static_cast<std::streamsize>(bytes.mData.size()));
    }

    std::filesystem::path mRoot;
    WinFileFactory mTracks{"track_archive", 4096};
    VesErrorCallback mPrevious = nullptr;
    static inline int mReports = 0;
    uint32_t LapPositionAt(float z) const
    {
        TrackSplineTracker tracker(mSpline);
        tracker.Update({0.0f, 0.0f, z});
        return tracker.LapPosition();
    }

    const TrackSpline mSpline = Straight();
};

TEST_F(CameraNodeFiles, TracksideNodesCoverUpToTheNextNodeAndLearnTheirSegments)
{
    sBytes b;
    b.Header(4, 99, 99); // only the first count belongs to a trackside file
    TrackNode(b, 10.0f, 5.5f, 0);
    TrackNode(b, 30.0f, 20.5f, kTrackCamRail); // a rail node covers up to the node after next
    TrackNode(b, 50.0f, 40.5f, kTrackCamHasEnd, 47.5f);
    TrackNode(b, 70.0f, 60.5f, 0); // the last node ends where the first begins
    Write("oval.trackcams", b);

    LoadTrackCamsFile("oval", mSpline);
    const std::vector<sTrackCamNode>& nodes = CameraNodes().mTrack;
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].mEnd, nodes[1].mStart);
    EXPECT_EQ(nodes[1].mEnd, nodes[3].mStart);
    EXPECT_FLOAT_EQ(nodes[2].mEnd.z, 47.5f);
    EXPECT_EQ(nodes[3].mEnd, nodes[0].mStart);

    EXPECT_EQ(nodes[1].mPosition, Vector3(10.0f, 5.0f, 30.0f));
    EXPECT_EQ(nodes[1].mFlags, uint32_t(kTrackCamRail));
    EXPECT_FLOAT_EQ(nodes[1].mFov, 0.8f);
    EXPECT_FLOAT_EQ(nodes[1].mAimDistance, 10.0f);
    EXPECT_EQ(nodes[1].mZoom, 40);
    EXPECT_EQ(nodes[1].mFovRate, 25);
    // Segments are lap positions from the spline, not the file's words; the aim point is the position
    // plus ten units of the fixed direction, (0, 5, 30).
    EXPECT_EQ(nodes[1].mStartSegment, LapPositionAt(20.5f));
    EXPECT_EQ(nodes[1].mEndSegment, LapPositionAt(60.5f));
    EXPECT_EQ(nodes[1].mZoomSegment, LapPositionAt(22.5f));
    EXPECT_EQ(nodes[1].mAimSegment, LapPositionAt(30.0f));
    EXPECT_LT(nodes[1].mStartSegment, nodes[1].mAimSegment);
    EXPECT_EQ(mReports, 0);
}

TEST_F(CameraNodeFiles, ReversedTrackSwapsEveryCoverage)
{
    sBytes b;
    b.Header(2, 0, 0);
    TrackNode(b, 10.0f, 5.5f, 0);
    TrackNode(b, 30.0f, 20.5f, 0);
    Write("oval.tvcams", b);
    Loader loader("track_archive|oval/oval.tvcams");
    std::vector<sTrackCamNode> nodes;
    ASSERT_TRUE(ReadTrackCamNodes(loader, mSpline, true, nodes));
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_FLOAT_EQ(nodes[0].mStart.z, 20.5f);
    EXPECT_FLOAT_EQ(nodes[0].mEnd.z, 5.5f);
    EXPECT_EQ(nodes[0].mStartSegment, LapPositionAt(20.5f));
}

TEST_F(CameraNodeFiles, HelicopterAndShotFilesTakeTheirOwnCountWord)
{
    sBytes heli;
    heli.Header(0, 2, 0);
    for (float z : {15.0f, 45.0f})
        heli.Slot(20.0f, 40.0f, z).Slot(-1.0f, 0.0f, 0.0f).F(0.3f).F(20.0f).F(0.5f).U32(0).U32(z > 20 ? 0x10000 : 0);
    Write("oval.helicams", heli);
    sBytes shots;
    shots.Header(5, 5, 1).Slot(1, 2, 3).Slot(0, 0, 1).Slot(0, 1, 0).F(0.9f);
    Write("oval.shotcams", shots);

    LoadCameraNodeFiles("oval", mSpline);
    const sCameraNodeLists& lists = CameraNodes();
    ASSERT_EQ(lists.mHeli.size(), 2u);
    EXPECT_FLOAT_EQ(lists.mHeli[0].mAngle, 0.3f);
    EXPECT_FLOAT_EQ(lists.mHeli[0].mOffTrackZoom, 0.5f);
    EXPECT_EQ(lists.mHeli[0].mAimSegment, LapPositionAt(15.0f)); // the aim point (0, 40, 15)
    EXPECT_EQ(lists.mHeli[1].mFlags, sHeliCamNode::kNoHelicopter);
    ASSERT_EQ(lists.mShot.size(), 1u);
    EXPECT_EQ(lists.mShot[0].mPosition, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(lists.mShot[0].mFov, 0.9f);
    // The missing trackside and tv files leave their lists empty, without a report.
    EXPECT_TRUE(lists.mTrack.empty());
    EXPECT_TRUE(lists.mTv.empty());
    EXPECT_EQ(mReports, 0);
}

TEST_F(CameraNodeFiles, DamagedFilesLeaveTheirListEmpty)
{
    struct sCase
    {
        const char* mName;
        sBytes mBytes;
    };
    sBytes shortHeader;
    shortHeader.U32(1).U32(0);
    sBytes countTooLarge;
    countTooLarge.Header(3, 0, 0);
    TrackNode(countTooLarge, 10.0f, 5.5f, 0);
    TrackNode(countTooLarge, 30.0f, 20.5f, 0);
    sBytes hugeCount;
    hugeCount.Header(0xFFFFFFFF, 0, 0);
    TrackNode(hugeCount, 10.0f, 5.5f, 0);
    sBytes truncatedRecord;
    truncatedRecord.Header(1, 0, 0).Slot(1, 2, 3);
    for (const sCase& c : {sCase{"short header", shortHeader}, sCase{"count beyond the file", countTooLarge},
                           sCase{"huge count", hugeCount}, sCase{"truncated record", truncatedRecord}})
    {
        SCOPED_TRACE(c.mName);
        CameraNodes().mTrack.assign(1, sTrackCamNode());
        Write("oval.trackcams", c.mBytes);
        LoadTrackCamsFile("oval", mSpline);
        EXPECT_TRUE(CameraNodes().mTrack.empty());
    }

    sBytes zero;
    zero.Header(0, 0, 0);
    Write("oval.trackcams", zero);
    Loader loader("track_archive|oval/oval.trackcams");
    std::vector<sTrackCamNode> nodes(2);
    EXPECT_TRUE(ReadTrackCamNodes(loader, mSpline, false, nodes));
    EXPECT_TRUE(nodes.empty());
}

} // namespace
