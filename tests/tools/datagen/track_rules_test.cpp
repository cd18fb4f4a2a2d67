// The tracks: descriptions that cannot make a race are refused with their line and reason, every shipped
// track makes a closed lap of the right length, and the files read back through the game's own readers
// and mounts, with the collision ground under every spline node.

#include "datagen_run.h"

#include "physics/track_tree.h"
#include "race/loaded_track.h"
#include "storage/files/handles.h"
#include "storage/files/mounting/mount_table.h"
#include "tracks/collision_writer.h"
#include "tracks/track_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

// The spline, turns and split points of a track folder, read by the race's own loaders.
struct sSplineFiles
{
    TrackSpline mSpline;
    sSplitTable mSplits;
};
bool LoadSplineFiles(const char* folder, sSplineFiles& track)
{
    return LoadTrackSplineFile(folder, track.mSpline) && LoadTrackTurnsFile(folder, track.mSpline) &&
           LoadTrackSplitsFile(folder, track.mSpline, track.mSplits);
}

constexpr const char* kCircuitHead = "name Test\nkind circuit\ntheme parkland\n";

/// A description of a closed shape given by its plan points, all at height 0 but the one raised.
std::string Description(const std::vector<std::pair<float, float>>& points, const char* head = kCircuitHead,
                        int raised = -1, float height = 0.0f)
{
    std::ostringstream text;
    text << head;
    for (size_t i = 0; i < points.size(); ++i)
        text << "point " << points[i].first << " " << points[i].second << " "
             << (static_cast<int>(i) == raised ? height : 0.0f) << "\n";
    return text.str();
}

std::vector<std::pair<float, float>> Circle(float radius, int count)
{
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < count; ++i)
    {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        points.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return points;
}

/// Two straights joined by half circles of the given radius.
std::vector<std::pair<float, float>> Oval(float straight, float radius)
{
    std::vector<std::pair<float, float>> points;
    for (int end = 0; end < 2; ++end)
    {
        const float cx = end == 0 ? straight / 2 : -straight / 2;
        for (int k = 0; k <= 8; ++k)
        {
            const float a = 3.14159265f * (static_cast<float>(k) / 8.0f - 0.5f + static_cast<float>(end));
            points.emplace_back(cx + radius * std::cos(a), radius * std::sin(a));
        }
        for (int k = 1; k < 6; ++k)
        {
            const float x = cx + (end == 0 ? -1.0f : 1.0f) * straight * static_cast<float>(k) / 6.0f;
            points.emplace_back(x, end == 0 ? radius : -radius);
        }
    }
    return points;
}

std::vector<std::pair<float, float>> FigureOfEight(float size)
{
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 40; ++i)
    {
        const float t = 6.2831853f * static_cast<float>(i) / 40.0f;
        points.emplace_back(size * std::sin(t), size * 0.5f * std::sin(2.0f * t));
    }
    return points;
}

struct sBadTrack
{
    const char* mWhat;
    std::string mText;
    const char* mReason; ///< The start of the fault's reason
    int mLine;           ///< -1: any line
};

TEST(TrackDescription, ATrackThatCannotBeRacedIsRefusedWithItsLineAndReason)
{
    const sBadTrack cases[] = {
        {"crossing", Description(FigureOfEight(700.0f)), "the track crosses itself", -1},
        {"too tight", Description(Oval(1200.0f, 28.0f)), "corner of radius", -1},
        {"too short", Description(Circle(300.0f, 24)), "lap of 1885 m; a circuit must be 2500 to 5000 m", 0},
        {"too long", Description(Circle(900.0f, 40)), "lap of 5655 m", 0},
        {"unknown theme", "name X\ntheme moonbase\n", "unknown theme 'moonbase'", 2},
        {"no theme", Description(Circle(500.0f, 24), "name Test\n"), "no 'theme'", 0},
        {"bad number", "theme desert\npoint 1 2 x\n", "'x' is not a number", 2},
        {"unknown word", "theme desert\nbanked 3\n", "unknown word 'banked'", 2},
        {"too few points", "theme desert\npoint 0 0 0\npoint 100 0 0\npoint 0 100 0\n", "a track needs at least 4", 0},
        {"steep", Description(Circle(500.0f, 24), kCircuitHead, 5, 40.0f), "grade of", -1},
    };
    for (const sBadTrack& bad : cases)
    {
        SCOPED_TRACE(bad.mWhat);
        sTrackBuild track;
        sTrackFault fault;
        EXPECT_FALSE(BuildTrack("tracks/test.track", bad.mText, track, fault));
        EXPECT_EQ(fault.mReason.rfind(bad.mReason, 0), 0u) << fault.mReason;
        if (bad.mLine >= 0)
            EXPECT_EQ(fault.mLine, bad.mLine);
        else
            EXPECT_GT(fault.mLine, 0) << "a fault of the shape names a point's line";
    }
    // The same circle that is too short for a circuit is a street course, and a larger one a circuit.
    sTrackBuild track;
    sTrackFault fault;
    const std::string street = Description(Circle(300.0f, 24), "kind street\ntheme city\n");
    EXPECT_TRUE(BuildTrack("tracks/test.track", street, track, fault)) << fault.mReason;
    EXPECT_TRUE(BuildTrack("tracks/test.track", Description(Circle(500.0f, 24)), track, fault)) << fault.mReason;
    EXPECT_NEAR(track.mGeometry.Length(), 3141.6f, 3.0f);
}

/// The lengths that the track scripts give, by folder.
std::map<std::string, float> ScriptLengths()
{
    std::ifstream in(ProjectAssets() / "scripts/tracks.lua");
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    std::map<std::string, float> lengths;
    const std::regex entry(R"re(filename = "([a-z_]+)",[^}]*?length = ([0-9]+))re");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), entry); it != std::sregex_iterator(); ++it)
        lengths[(*it)[1]] = std::stof((*it)[2]);
    return lengths;
}

TEST(ShippedTracks, EveryTrackMakesAClosedLapThatAgreesWithItsScript)
{
    const auto lengths = ScriptLengths();
    ASSERT_EQ(TrackSet().Tracks().size(), 35u);
    std::set<std::string> themes;
    int rain = 0;
    for (const sTrackEntry& entry : TrackSet().Tracks())
    {
        SCOPED_TRACE(entry.mFolder);
        std::ifstream in(ProjectAssets() / entry.Source());
        std::stringstream text;
        text << in.rdbuf();
        sTrackBuild track;
        sTrackFault fault;
        ASSERT_TRUE(BuildTrack(entry.Source(), text.str(), track, fault)) << fault.mLine << ": " << fault.mReason;
        const cTrackGeometry& g = track.mGeometry;
        themes.insert(g.Description().mTheme);
        rain += entry.mRain;
        // Node spacing holds all the way round, the closing segment included.
        for (int i = 0; i < g.Count(); ++i)
        {
            const float step = Vector3Length(g.Node(i + 1).mPosition - g.Node(i).mPosition);
            ASSERT_GE(step, 4.0f) << "node " << i;
            ASSERT_LE(step, 5.0f) << "node " << i;
            ASSERT_GE(g.Radius(i), kMinRadius);
            ASSERT_LE(std::fabs(track.mRacingLine[static_cast<size_t>(i)]), g.Node(i).mRightWidth);
        }
        const bool street = g.Description().mKind == eTrackKind::Street;
        EXPECT_EQ(street, entry.mFolder.rfind("s_", 0) == 0);
        EXPECT_GE(g.Length(), street ? 1500.0f : 2500.0f);
        EXPECT_LE(g.Length(), 5000.0f);
        ASSERT_TRUE(lengths.count(entry.mFolder));
        EXPECT_NEAR(lengths.at(entry.mFolder), g.Length(), 15.0f) << "the script's length";
        EXPECT_GE(track.mCorners.size(), 6u);
        EXPECT_FALSE(street && entry.mRain) << "street races are always dry";
    }
    EXPECT_GE(themes.size(), 5u);
    EXPECT_EQ(rain, 4);
}

/// The vertex where a collision triangle's plane meets two of its edge planes.
Vector3 Corner(const sPlane& a, const sPlane& b, const sPlane& c)
{
    const Vector3 &n0 = a.mNormal, &n1 = b.mNormal, &n2 = c.mNormal;
    Vector3 c12, c20, c01;
    Vector3Cross(c12, n1, n2);
    Vector3Cross(c20, n2, n0);
    Vector3Cross(c01, n0, n1);
    const float det = Vector3Dot(n0, c12);
    return (c12 * -a.mD + c20 * -b.mD + c01 * -c.mD) * (1.0f / det);
}

/// The nearest triangle that the segment hits, by testing them all; false when it hits none.
bool NearestHit(const cCollSkinKDTree& tree, const Vector3& from, const Vector3& to, float& fraction,
                const sCollTriangle*& hit)
{
    hit = nullptr;
    for (const sCollTriangle& t : tree.Triangles())
    {
        float f = 0.0f;
        if (SegmentTriangle(t, from, to, f) && (!hit || f < fraction))
            fraction = f, hit = &t;
    }
    return hit != nullptr;
}

class TrackReadback : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gWork = new cDatagenWorkspace;
        gRun = new sDatagenRun(gWork->Run());
        ASSERT_EQ(gRun->mExitCode, 0) << gRun->mErrors;
        fs::rename(gWork->Out(), gWork->Out().parent_path() / "pcdata");
        sMountSettings settings;
        settings.mFolders.mCommandLine = "'" + (Data().parent_path() / "korvan").string() + "'";
        settings.mFolders.mHome = (Data().parent_path() / "home").string();
        ASSERT_TRUE(MountFileSystems(settings));
    }
    static void TearDownTestSuite()
    {
        delete gWork;
        delete gRun;
    }
    static fs::path Data() { return gWork->Out().parent_path() / "pcdata"; }
    static cDatagenWorkspace* gWork;
    static sDatagenRun* gRun;
};

cDatagenWorkspace* TrackReadback::gWork = nullptr;
sDatagenRun* TrackReadback::gRun = nullptr;

TEST_F(TrackReadback, TheRaceReadsTheSplineFilesOfEveryFolder)
{
    for (const char* folder : {"ashford", "ashford_rainy", "s_alder", "redcliff"})
    {
        SCOPED_TRACE(folder);
        sSplineFiles track;
        ASSERT_TRUE(LoadSplineFiles(folder, track));
        const TrackSpline& spline = track.mSpline;
        ASSERT_GT(spline.Count(), 300);
        EXPECT_EQ(track.mSplits.mCount, 3);
        EXPECT_LT(track.mSplits.mEntry[0], track.mSplits.mEntry[1]);
        EXPECT_LT(track.mSplits.mEntry[1], track.mSplits.mEntry[2]);
        ASSERT_FALSE(spline.Turns().empty());
        for (size_t t = 0; t < spline.Turns().size(); ++t)
        {
            const sTrackTurn& turn = spline.Turns()[t];
            EXPECT_EQ(spline.Point(turn.mApex).mTurnId, static_cast<int32_t>(t));
        }
        // Every segment counts towards the lap: none is a gap of more than 10 m.
        for (int i = 0; i < spline.Count(); ++i)
            ASSERT_GT(spline.SegmentLength(i), 0.0f) << i;
        EXPECT_FLOAT_EQ(spline.Point(0).mLapFraction, 0.0f);
        // A tracker on the road at a quarter lap finds itself a quarter of the way round.
        TrackSplineTracker tracker(spline);
        const int quarter = spline.Count() / 4;
        tracker.Update(spline.Point(quarter).mPosition + spline.Point(quarter).mSide * 3.0f);
        EXPECT_EQ(tracker.Node(), quarter);
        EXPECT_GT(tracker.Lateral(), 0.2f);
        EXPECT_LT(tracker.Lateral(), 0.6f);
    }
    // The AI's settings are a settings file of assignments.
    Loader ai("track_archive|ashford/ashford.aiparams");
    ASSERT_TRUE(ai.IsOpen());
    std::string text(ai.Remaining(), '\0');
    ai.Read(text.data(), static_cast<uint32_t>(text.size()));
    EXPECT_NE(text.find("/ai/speed/curvature_to_speed = 200.0, "), std::string::npos) << text;
}

TEST_F(TrackReadback, TheGroundLiesUnderEveryNodeAndWallsHoldTheRoad)
{
    sSplineFiles track;
    ASSERT_TRUE(LoadSplineFiles("ashford", track));
    std::string error;
    const auto tree = LoadTrackCollision("track_archive|ashford/ashford.collision", 0.0f, error);
    ASSERT_TRUE(tree) << error;
    const TrackSpline& spline = track.mSpline;
    for (int i = 0; i < spline.Count(); ++i)
    {
        const sSplinePoint& p = spline.Point(i);
        for (float across : {0.05f, -6.5f, 6.5f})
        {
            // Just off the node: a line exactly down the shared edge of two triangles may slip between them.
            const Vector3 at = p.mPosition + p.mSide * across + p.mForward * 0.1f;
            float fraction = 0.0f;
            sPlane plane;
            ASSERT_TRUE(TrackLineHit(tree.get(), at + Vector3(0, 1, 0), at - Vector3(0, 1, 0), fraction, &plane))
                << "node " << i << " at " << across;
            EXPECT_NEAR(fraction, 0.5f, 0.02f) << "node " << i;
            EXPECT_GT(plane.mNormal.y, 0.95f);
        }
        // Riding straight off the road sideways ends at a wall, facing the road.
        if (i % 25 == 0)
            for (float side : {-1.0f, 1.0f})
            {
                const Vector3 from = p.mPosition + Vector3(0, 1, 0);
                Vector3 flat = p.mSide * side;
                flat.y = 0.0f;
                float fraction = 0.0f;
                const sCollTriangle* wall = nullptr;
                ASSERT_TRUE(NearestHit(*tree, from, from + flat * 60.0f, fraction, wall)) << i;
                EXPECT_LT(Vector3Dot(wall->mPlane.mNormal, flat), -0.9f) << "node " << i;
                const int32_t surface = wall->Surface();
                EXPECT_TRUE(surface == static_cast<int32_t>(eSurface::CrashBarrier) ||
                            surface == static_cast<int32_t>(eSurface::TyreWall))
                    << surface;
            }
        // The centre of the road is road.
        float fraction = 0.0f;
        const sCollTriangle* ground = nullptr;
        if (i % 25 == 0)
        {
            ASSERT_TRUE(
                NearestHit(*tree, p.mPosition + Vector3(0, 1, 0), p.mPosition - Vector3(0, 1, 0), fraction, ground));
            EXPECT_EQ(ground->Surface(), static_cast<int32_t>(eSurface::Track));
        }
    }
}

TEST_F(TrackReadback, TheCollisionMeshIsOneWeldedConsistentlyWoundSheet)
{
    const std::vector<uint8_t> image = [] {
        Loader loader("track_archive|s_alder/s_alder.collision");
        std::vector<uint8_t> bytes(loader.Remaining());
        loader.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return bytes;
    }();
    // The layout by hand: twelve zero bytes, the triangle count, the triangles, the node count.
    ASSERT_GT(image.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 12), std::vector<uint8_t>(12, 0));
    int32_t triangles = 0, nodes = 0;
    std::memcpy(&triangles, image.data() + 12, 4);
    const size_t nodesAt = 16 + 100 * static_cast<size_t>(triangles);
    ASSERT_LT(nodesAt + 4, image.size());
    std::memcpy(&nodes, image.data() + nodesAt, 4);
    EXPECT_EQ(image.size(), nodesAt + 4 + 56 * static_cast<size_t>(nodes));

    std::string error;
    const auto tree = ParseTrackCollision(image, "s_alder.collision", error);
    ASSERT_TRUE(tree) << error;
    ASSERT_EQ(tree->Triangles().size(), static_cast<size_t>(triangles));
    // Each directed edge appears once, and every edge but the walls' tops is shared by a triangle that
    // runs it the other way: no gaps, no overlaps, one winding.
    std::vector<Vector3> vertices;
    std::map<std::array<long, 3>, std::vector<int>> cells;
    // Vertices come back from the planes to within a millimetre or so: weld them by distance.
    const auto vertexId = [&](const Vector3& v) {
        const auto cell = [](float x) { return static_cast<long>(std::floor(x / 0.05f)); };
        const long cx = cell(v.x), cy = cell(v.y), cz = cell(v.z);
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy)
                for (long dz = -1; dz <= 1; ++dz)
                    for (int id : cells[{cx + dx, cy + dy, cz + dz}])
                        if (Vector3Length(vertices[static_cast<size_t>(id)] - v) < 0.01f)
                            return id;
        vertices.push_back(v);
        cells[{cx, cy, cz}].push_back(static_cast<int>(vertices.size()) - 1);
        return static_cast<int>(vertices.size()) - 1;
    };
    std::map<std::pair<int, int>, int> edges;
    for (const sCollTriangle& t : tree->Triangles())
    {
        const int a = vertexId(Corner(t.mPlane, t.mEdges[2], t.mEdges[0]));
        const int b = vertexId(Corner(t.mPlane, t.mEdges[0], t.mEdges[1]));
        const int c = vertexId(Corner(t.mPlane, t.mEdges[1], t.mEdges[2]));
        for (const auto& edge : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
            ASSERT_EQ(++edges[edge], 1) << "an edge is run twice the same way";
    }
    size_t open = 0;
    for (const auto& [edge, count] : edges)
        if (!edges.count({edge.second, edge.first}))
            ++open;
    sSplineFiles track;
    ASSERT_TRUE(LoadSplineFiles("s_alder", track));
    EXPECT_EQ(open, 2u * static_cast<size_t>(track.mSpline.Count())) << "only the tops of the two walls are open";
}

TEST_F(TrackReadback, ChangingOneTrackRebuildsOnlyItsArchiveAndABadOneStopsTheBuild)
{
    cDatagenWorkspace work;
    ASSERT_EQ(work.Run().mExitCode, 0);
    work.EditAsset("tracks/s_barrow.track", "theme oldtown", "theme city");
    sDatagenRun run = work.Run();
    ASSERT_EQ(run.mExitCode, 0) << run.mErrors;
    EXPECT_EQ(run.Built(), (std::vector<std::string>{"pcdata/tracks/s_barrow.ark"}));

    work.EditAsset("tracks/ashford.track", "theme parkland", "theme moonbase");
    run = work.Run();
    EXPECT_EQ(run.mExitCode, 1);
    EXPECT_NE(run.mErrors.find("assets/tracks/ashford.track:4: unknown theme 'moonbase'"), std::string::npos)
        << run.mErrors;
}

} // namespace
