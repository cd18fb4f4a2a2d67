// The tracks: descriptions that cannot make a race are refused with their line and reason, every shipped
// track makes a closed lap of the right length, and the files read back through the game's own readers
// and mounts, with the collision ground under every spline node.

#include "built_data.h"
#include "datagen_run.h"
#include "shipped_track.h"

#include "art/art_rules.h"
#include "frontend/text/font.h"
#include "game/race/start_placement.h"
#include "physics/bike/track_objects.h"
#include "physics/track_tree.h"
#include "physics/world.h"
#include "race/loaded_track.h"
#include "race/track_start.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"
#include "trackart/trackside_panels.h"
#include "tracks/camera_writer.h"
#include "tracks/collision_writer.h"
#include "tracks/map_writer.h"
#include "tracks/pit_garages.h"
#include "tracks/start_writer.h"
#include "tracks/track_params.h"
#include "tracks/track_posters.h"
#include "tracks/track_rules.h"
#include "tweak/korvan_loader.h"
#include "tweak/tweak.h"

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
        {"unknown scenery", "theme desert\nscenery trees 0.5\nscenery tress 0.7\n", "unknown scenery 'tress'", 3},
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

TEST(TrackGeometry, TheNearestNodeIsFoundNearAndFarFromTheTrack)
{
    sTrackBuild track;
    sTrackFault fault;
    ASSERT_TRUE(BuildTrack("tracks/test.track", Description(Oval(900.0f, 120.0f)), track, fault)) << fault.mReason;
    const cTrackGeometry& g = track.mGeometry;
    for (float x : {-5000.0f, -700.0f, -300.0f, 0.0f, 450.0f, 2000.0f})
        for (float z : {-9000.0f, -121.0f, 0.0f, 119.0f, 800.0f})
        {
            int best = 0;
            for (int i = 1; i < g.Count(); ++i)
            {
                const auto d = [&](int k) { return std::hypot(g.Node(k).mPosition.x - x, g.Node(k).mPosition.z - z); };
                if (d(i) < d(best))
                    best = i;
            }
            float lateral = 0.0f;
            const int found = g.NearestNode(x, z, &lateral);
            const Vector3 a = g.Node(found).mPosition, b = g.Node(best).mPosition;
            EXPECT_FLOAT_EQ(std::hypot(a.x - x, a.z - z), std::hypot(b.x - x, b.z - z)) << x << ", " << z;
        }
    // On the road the lateral distance is the offset across it, positive to the right.
    float lateral = 0.0f;
    const sTrackNode& node = g.Node(40);
    const Vector3 at = node.Across(3.0f);
    EXPECT_EQ(g.NearestNode(at.x, at.z, &lateral), 40);
    EXPECT_NEAR(lateral, 3.0f, 0.05f);
}

/// A number field that the track scripts give, by folder.
std::map<std::string, float> ScriptField(const std::string& field)
{
    std::ifstream in(ProjectAssets() / "scripts/tracks.lua");
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    std::map<std::string, float> values;
    const std::regex entry("filename = \"([a-z_]+)\",[^}]*?" + field + " = ([0-9]+)");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), entry); it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = std::stof((*it)[2]);
    return values;
}

TEST(ShippedTracks, EveryTrackMakesAClosedLapThatAgreesWithItsScript)
{
    const auto lengths = ScriptField("length");
    const auto turns = ScriptField("num_turns");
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
        ASSERT_TRUE(turns.count(entry.mFolder));
        EXPECT_EQ(turns.at(entry.mFolder), static_cast<float>(track.mCorners.size())) << "the script's turns";
        EXPECT_FALSE(street && entry.mRain) << "street races are always dry";
        // No wall stands on another pass of the lap: where a wall's foot is nearest to a far part of the
        // lap, it is off that part's road.
        for (int i = 0; i < g.Count(); i += 2)
            for (const Vector3& foot : {g.WallFootLeft(i), g.WallFootRight(i)})
            {
                float lateral = 0.0f;
                const int j = g.NearestNode(foot.x, foot.z, &lateral);
                float along = std::fabs(g.Node(j).mDistance - g.Node(i).mDistance);
                along = std::min(along, g.Length() - along);
                if (along > 100.0f)
                {
                    EXPECT_GT(std::fabs(lateral), g.Node(j).mRightWidth + kKerbWidth) << "wall of node " << i;
                }
            }
        // Every grid slot and pit-lane start, either way round, stands on the road facing along it.
        for (bool reversed : {false, true})
            for (int slot = 0; slot < kGridSlots + 1; ++slot)
            {
                const sStartPlace place = slot < kGridSlots ? GridSlot(g, slot, reversed) : PitLaneStart(g, reversed);
                float lateral = 0.0f;
                const int node = g.NearestNode(place.mPosition.x, place.mPosition.z, &lateral);
                EXPECT_LT(std::fabs(lateral), g.Node(node).mRightWidth - 0.5f) << "slot " << slot;
                EXPECT_GT(Vector3Dot(place.mForward, g.Node(node).mForward) * (reversed ? -1.0f : 1.0f), 0.9f)
                    << "slot " << slot;
            }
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

/// Loads a track as the race does, without entering its mesh in the physics world.
bool LoadTrack(const std::string& fileName, cLoadedTrack& track, bool rainy = false)
{
    sTrackLoadRequest request;
    request.mFileName = fileName;
    request.mCircuit = fileName.rfind("s_", 0) != 0;
    request.mRainy = rainy;
    request.mStartPointFlags = 0; // the points as the file has them, not settled onto the ground
    request.mRegisterCollision = false;
    return LoadTrackFiles(request, track);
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

TEST(ShippedTracks, RollingStartsBeginOnTheApproachToTheLineAndTheFileAgrees)
{
    std::vector<sTrackBuild> builds(TrackSet().Tracks().size());
    std::vector<std::pair<std::string, const cTrackGeometry*>> tracks;
    for (size_t t = 0; t < builds.size(); ++t)
    {
        const sTrackEntry& entry = TrackSet().Tracks()[t];
        SCOPED_TRACE(entry.mFolder);
        std::ifstream in(ProjectAssets() / entry.Source());
        std::stringstream text;
        text << in.rdbuf();
        sTrackFault fault;
        ASSERT_TRUE(BuildTrack(entry.Source(), text.str(), builds[t], fault));
        const cTrackGeometry& g = builds[t].mGeometry;
        tracks.emplace_back(entry.mFolder, &g);
        for (bool reversed : {false, true})
        {
            // The distance still to ride to the line in the riding direction.
            const float s = RollingStartFraction(g, reversed);
            const float along = reversed ? 1.0f - s : s;
            const float toLine = reversed ? along * g.Length() : (1.0f - along) * g.Length();
            EXPECT_GT(toLine, 0.6f * kRollingRunUp) << (reversed ? "reversed" : "forward");
            EXPECT_LT(toLine, 1.4f * kRollingRunUp) << (reversed ? "reversed" : "forward");
        }
        // The look is set under the prefix of the folder the race loads, the rain's own in rain.
        const std::string look = TrackLookParams(g, entry.mFolder + (entry.mRain ? "_rainy" : ""), entry.mRain);
        EXPECT_NE(look.find("/Zozar/Tracks/" + entry.mFolder + (entry.mRain ? "_rainy" : "") + "/ToneMap2:\n"),
                  std::string::npos);
    }
    std::ifstream in(ProjectAssets() / kRollingStartSource);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), RollingStartParams(tracks))
        << "after changing a track's shape, write what the builder computes into assets/" << kRollingStartSource;
}

TEST(ShippedTracks, PostersDrawTheLapUnderTheirSkyAndRainGreysIt)
{
    for (const char* folder : {"ashford", "s_alder"})
    {
        SCOPED_TRACE(folder);
        const std::string source = std::string("tracks/") + folder + ".track";
        std::ifstream in(ProjectAssets() / source);
        std::stringstream text;
        text << in.rdbuf();
        sTrackBuild track;
        sTrackFault fault;
        ASSERT_TRUE(BuildTrack(source, text.str(), track, fault));
        uint32_t sky[2] = {};
        for (bool rain : {false, true})
        {
            std::string reason;
            const std::vector<uint32_t> pixels = RenderSvgPixels(TrackPosterSvg(track, rain), 512, 256, reason);
            ASSERT_EQ(pixels.size(), 512u * 256u) << reason;
            sky[rain] = pixels[2 * 512 + 5];
            // The ribbon's grey road shows somewhere below the horizon.
            int road = 0;
            for (size_t i = 512 * 120; i < pixels.size(); ++i)
            {
                const uint32_t p = pixels[i];
                const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                road += std::abs(r - g) < 8 && std::abs(g - b) < 8 && r > 40 && r < 110 ? 1 : 0;
            }
            EXPECT_GT(road, 1000) << (rain ? "rain" : "sun");
        }
        EXPECT_GT(sky[0] & 0xFF, (sky[0] >> 16 & 0xFF) + 40) << "a blue sky in sun";
        EXPECT_LT(int(sky[1] & 0xFF) - int(sky[1] >> 16 & 0xFF), 20) << "a grey sky in rain";
    }
}

using TrackReadback = cMountedDataTest;

TEST_F(TrackReadback, TheRaceReadsTheSplineFilesOfEveryFolder)
{
    struct sCase
    {
        const char* mFileName;
        bool mRainy;
        const char* mFolder;
    };
    for (const sCase& c : {sCase{"ashford", false, "ashford"}, sCase{"ashford", true, "ashford_rainy"},
                           sCase{"s_alder", true, "s_alder"}, sCase{"redcliff", true, "redcliff"}})
    {
        SCOPED_TRACE(c.mFolder);
        cLoadedTrack track;
        ASSERT_TRUE(LoadTrack(c.mFileName, track, c.mRainy));
        EXPECT_EQ(track.Folder(), c.mFolder) << "only four circuits have a wet folder, and no street course";
        const TrackSpline& spline = track.Spline();
        ASSERT_GT(spline.Count(), 300);
        EXPECT_EQ(track.Splits().mCount, 3);
        EXPECT_LT(track.Splits().mEntry[0], track.Splits().mEntry[1]);
        EXPECT_LT(track.Splits().mEntry[1], track.Splits().mEntry[2]);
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

    // The look sets the track configuration's variables by their paths; the rolling starts, theirs.
    FloatTweakVariable mid(0.5f, "/Zozar/Tracks/harwick_rainy/ToneMap/01: Mid Luminance", 0.0f, 10.0f);
    FloatTweakVariable white(1.0f, "/Zozar/Tracks/harwick_rainy/ToneMap/02: White Luminance", 0.0f, 10.0f);
    KorvanLoader loader("track_archive|harwick_rainy/harwick_rainy.params");
    loader.SetMarkSave(false);
    loader.Parse();
    EXPECT_NE(mid.Value(), 0.5f);
    EXPECT_GT(white.Value(), 1.1f) << "rain raises the white point";
    // The game's own variables of the rolling starts, as the start-up loads them.
    LoadRollingStartParams();
    const TweakVariable* start = FindTweakVariable("/rollingstart/starts/kestrel/01: Spline Normal");
    ASSERT_NE(start, nullptr);
    std::string value;
    start->FormatValue(value);
    EXPECT_GT(std::stof(value), 0.9f) << "a forward rolling start lies just before the line";
}

TEST_F(TrackReadback, TrainingSetsOutConesAndBoardsOnTheRoadWithModelsToDrawThem)
{
    ResetPhysicsWorld();
    cLoadedTrack track;
    sTrackLoadRequest request;
    request.mFileName = "ashford";
    request.mCircuit = true;
    request.mStartPointFlags = 0;
    // The objects settle onto the registered mesh.
    ASSERT_TRUE(LoadTrackFiles(request, track));
    std::string error;
    ASSERT_TRUE(LoadTrackObjects(TrackObjectPlacementPath("", "ashford"), true, error)) << error;
    ASSERT_EQ(TrackObjectCount(), 24);
    std::set<std::string> kinds;
    TrackSplineTracker tracker(track.Spline());
    for (int i = 0; i < TrackObjectCount(); ++i)
    {
        const cTrackObject& object = TrackObject(i);
        kinds.insert(object.KindName());
        EXPECT_TRUE(VesProbe((TrackObjectModelPath(object.KindName()) + ".caff").c_str())) << object.KindName();
        EXPECT_FALSE(object.IsFixed());
        // Standing on the road, within its width, after the line.
        const Vector3 at = object.Body().mPosition;
        EXPECT_NEAR(at.y, track.FindGroundHeight(at).y, 0.1f) << i;
        tracker.Update(at);
        EXPECT_LT(std::fabs(tracker.Lateral()), 1.0f) << i;
        EXPECT_GT(tracker.Node(), 0) << i;
        EXPECT_LT(tracker.Node(), track.Spline().Count() / 4) << i;
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"aboard", "cone"}));
    EXPECT_EQ(TrackObject(0).Body().GetKind(), 4) << "a cone";
    EXPECT_EQ(TrackObject(15).Body().GetKind(), 6) << "an A-board";
    // Only training sets them out.
    ASSERT_TRUE(LoadTrackObjects(TrackObjectPlacementPath("", "ashford"), false, error)) << error;
    EXPECT_EQ(TrackObjectCount(), 0);
}

TEST_F(TrackReadback, TheGroundLiesUnderEveryNodeAndWallsHoldTheRoad)
{
    cLoadedTrack track;
    ASSERT_TRUE(LoadTrack("ashford", track));
    std::string error;
    const auto tree = LoadTrackCollision("track_archive|ashford/ashford.collision", 0.0f, error);
    ASSERT_TRUE(tree) << error;
    const TrackSpline& spline = track.Spline();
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
    cLoadedTrack track;
    ASSERT_TRUE(LoadTrack("s_alder", track));
    EXPECT_EQ(open, 2u * static_cast<size_t>(track.Spline().Count())) << "only the tops of the two walls are open";
}

/// A whole entry of a track's archive, through the game's mount.
std::vector<uint8_t> ArchiveEntry(const std::string& folder, const std::string& extension)
{
    Loader loader(("track_archive|" + folder + "/" + folder + "." + extension).c_str());
    std::vector<uint8_t> bytes(loader.IsOpen() ? loader.Remaining() : 0);
    loader.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

Vector3 VectorAt(const std::vector<uint8_t>& bytes, size_t at)
{
    float v[3];
    std::memcpy(v, bytes.data() + at, 12);
    return {v[0], v[1], v[2]};
}

/// A trackside or television camera as its file places it, and where it takes over from the one before.
struct sFollowingCamera
{
    Vector3 mAt;
    Vector3 mTakesOver;
};

std::vector<sFollowingCamera> FollowingCameras(const std::string& folder, const std::string& extension)
{
    const std::vector<uint8_t> bytes = ArchiveEntry(folder, extension);
    std::vector<sFollowingCamera> cameras;
    const uint32_t count = bytes.size() >= 12 ? U32At(bytes, 0) : 0;
    for (uint32_t k = 0; k < count && 12 + (k + 1) * kTrackCamNodeBytes <= bytes.size(); ++k)
        cameras.push_back(
            {VectorAt(bytes, 12 + k * kTrackCamNodeBytes), VectorAt(bytes, 12 + k * kTrackCamNodeBytes + 48)});
    return cameras;
}

TEST_F(TrackReadback, CamerasStandOutsideTheWallsLookingAtTheRoad)
{
    const sTrackBuild track = ShippedTrack("dunmere");
    const cTrackGeometry& g = track.mGeometry;
    struct sFile
    {
        const char* mExtension;
        int mCountSlot;
        uint32_t mRecordBytes;
        float mAimDistanceAt; ///< Byte of the aim distance, 0 for none
    };
    const sFile files[] = {{"trackcams", 0, kTrackCamNodeBytes, 104},
                           {"tvcams", 0, kTrackCamNodeBytes, 104},
                           {"helicams", 1, kHeliCamNodeBytes, 36},
                           {"shotcams", 2, kShotCamNodeBytes, 0}};
    for (const sFile& file : files)
    {
        SCOPED_TRACE(file.mExtension);
        const std::vector<uint8_t> bytes = ArchiveEntry("dunmere", file.mExtension);
        ASSERT_GE(bytes.size(), 12u);
        const uint32_t count = U32At(bytes, 4 * static_cast<size_t>(file.mCountSlot));
        for (int slot = 0; slot < 3; ++slot)
        {
            if (slot != file.mCountSlot)
            {
                EXPECT_EQ(U32At(bytes, 4 * static_cast<size_t>(slot)), 0u);
            }
        }
        EXPECT_GE(count, 6u);
        ASSERT_EQ(bytes.size(), 12 + count * file.mRecordBytes);
        for (uint32_t k = 0; k < count; ++k)
        {
            const size_t at = 12 + k * file.mRecordBytes;
            const Vector3 position = VectorAt(bytes, at);
            const Vector3 direction = VectorAt(bytes, at + 16);
            EXPECT_NEAR(Vector3Length(direction), 1.0f, 1e-3f);
            float lateral = 0.0f;
            const int node = g.NearestNode(position.x, position.z, &lateral);
            const sTrackNode& n = g.Node(node);
            const float wall =
                (lateral > 0.0f ? n.mRightWidth + n.mRunOffRight : n.mLeftWidth + n.mRunOffLeft) + kKerbWidth;
            EXPECT_GT(std::fabs(lateral), wall) << "camera " << k << " stands inside the walls";
            EXPECT_GT(position.y, g.TerrainHeight(position.x, position.z)) << "camera " << k << " is underground";
            if (file.mAimDistanceAt > 0.0f)
            {
                float distance = 0.0f;
                std::memcpy(&distance, bytes.data() + at + static_cast<size_t>(file.mAimDistanceAt), 4);
                const Vector3 aim = position + direction * distance;
                float aimLateral = 0.0f;
                const int aimNode = g.NearestNode(aim.x, aim.z, &aimLateral);
                EXPECT_LT(std::fabs(aimLateral), g.Node(aimNode).mRightWidth) << "camera " << k << " aims off the road";
            }
            if (file.mCountSlot == 1)
            {
                // The helicopter's field of view follows its node angle: a zero one zooms to nothing.
                float angle = 0.0f;
                std::memcpy(&angle, bytes.data() + at + 32, 4);
                EXPECT_GT(angle, 0.1f) << "camera " << k;
                EXPECT_LT(angle, 1.0f) << "camera " << k;
            }
        }
    }
}

TEST_F(TrackReadback, StreetCamerasStandInFrontOfTheBuildingsAndSeeTheRoadTheyCover)
{
    // The buildings of a street course start 4 m behind its walls; a camera stands in front of them or
    // above the tallest, and sees the road between where it takes over and where the next one does.
    for (const char* folder : {"s_lowtown", "s_harbour", "s_oldtown"})
    {
        SCOPED_TRACE(folder);
        const sTrackBuild track = ShippedTrack(folder);
        const cTrackGeometry& g = track.mGeometry;
        const cSightCheck sight(g);
        for (const char* extension : {"trackcams", "tvcams"})
        {
            SCOPED_TRACE(extension);
            const std::vector<sFollowingCamera> cameras = FollowingCameras(folder, extension);
            ASSERT_FALSE(cameras.empty());
            int seen = 0, looked = 0;
            for (size_t k = 0; k < cameras.size(); ++k)
            {
                const Vector3 camera = cameras[k].mAt;
                float lateral = 0.0f;
                const int node = g.NearestNode(camera.x, camera.z, &lateral);
                const Vector3 foot = lateral > 0.0f ? g.WallFootRight(node) : g.WallFootLeft(node);
                const Vector3 centre = g.Node(node).mPosition;
                const float wall = std::hypot(foot.x - centre.x, foot.z - centre.z) + kWallThickness;
                const bool inFront = std::fabs(lateral) - wall < 4.0f;
                EXPECT_TRUE(inFront || camera.y - foot.y > 14.0f) << "camera " << k << " stands in a building";
                const Vector3 takesOver = cameras[k].mTakesOver;
                const int from = g.NearestNode(takesOver.x, takesOver.z);
                const Vector3 next = cameras[(k + 1) % cameras.size()].mTakesOver;
                const int to = g.NearestNode(next.x, next.z);
                for (int i = from; i != to; i = g.Wrap(i + 1))
                {
                    ++looked;
                    seen += sight.ClearSight(camera, g.Node(i).mPosition + Vector3(0.0f, 1.0f, 0.0f)) ? 1 : 0;
                }
            }
            EXPECT_GT(looked, 0);
            EXPECT_GE(float(seen), 0.95f * float(looked)) << seen << " of " << looked << " road points seen";
        }
    }
}

TEST_F(TrackReadback, FollowingCamerasStandClearOfTheGrandstandsAndThePitBuilding)
{
    // From a seat of a stand or the pit roof a camera shows its own building and the backs of the boards in
    // front of it. The circuits' main stands and pits line the start, where every replay begins; the
    // television camera that takes over on the grid shows no board close up either.
    for (const char* folder : {"ashford", "caldera", "elvaston", "dunmere"})
    {
        SCOPED_TRACE(folder);
        const sTrackBuild track = ShippedTrack(folder);
        const cTrackGeometry& g = track.mGeometry;
        const std::vector<TrackArt::sStandSite> sites = TrackArt::StandSites(g);
        ASSERT_FALSE(sites.empty());
        const cSightCheck sight(g);
        for (const char* extension : {"trackcams", "tvcams"})
        {
            SCOPED_TRACE(extension);
            const std::vector<sFollowingCamera> cameras = FollowingCameras(folder, extension);
            ASSERT_FALSE(cameras.empty());
            for (size_t k = 0; k < cameras.size(); ++k)
            {
                const Vector3 camera = cameras[k].mAt;
                for (const TrackArt::sStandSite& site : sites)
                {
                    const TrackArt::sStandGround ground = TrackArt::StandGround(g, site);
                    const Vector3 d(camera.x - ground.mFront.x, 0.0f, camera.z - ground.mFront.z);
                    const float along = Vector3Dot(d, ground.mAlong), across = Vector3Dot(d, ground.mAcross);
                    const bool over =
                        std::fabs(along) <= site.mLength * 0.5f && across >= 0.0f && across <= TrackArt::kStandDepth;
                    EXPECT_FALSE(over && camera.y < ground.mFront.y + TrackArt::kStandTop + 5.0f)
                        << "camera " << k << " stands on the stand at node " << site.mNode;
                }
                float lateral = 0.0f;
                const int node = g.NearestNode(camera.x, camera.z, &lateral);
                const Vector3 foot = g.WallFootLeft(node);
                const float beyond =
                    -lateral - std::hypot(foot.x - g.Node(node).mPosition.x, foot.z - g.Node(node).mPosition.z);
                const bool byThePits =
                    node < PitGarages::kPitNodes / 2 || node >= g.Count() - PitGarages::kPitNodes / 2;
                EXPECT_FALSE(byThePits && lateral < 0.0f && beyond > PitGarages::kPitSetBack &&
                             beyond < PitGarages::kPitSetBack + 15.0f)
                    << "camera " << k << " stands in the pit building";
            }
        }
        // The television camera that follows the bike over the line.
        const std::vector<sCameraStand> stands = CameraStands(g);
        int grid = 0;
        for (const sCameraStand& stand : stands)
            if (stand.mFirst <= 0 && stand.mLast > 0 && stand.mAt.y - g.Node(stand.mFirst).mPosition.y > 8.0f)
            {
                ++grid;
                const Vector3 takesOver = g.Node(stand.mFirst).mPosition + Vector3(0.0f, 1.0f, 0.0f);
                EXPECT_EQ(sight.PanelsInPicture(stand.mAt, TrackArt::Unit(takesOver - stand.mAt), 0.8f, 12.0f), 0);
            }
        EXPECT_GE(grid, 1);
    }
}

TEST_F(TrackReadback, FixedShotsLookOverTheFencesAndShowNoBoardCloseUp)
{
    // A fixed shot stands just beyond the wall: its line of sight down the lap passes over the catch fence,
    // the hoardings, the braking boards and the advertising boards on the land, and none of those panels
    // fills its picture close in front.
    for (const char* folder : {"ashford", "elvaston", "s_lowtown"})
    {
        SCOPED_TRACE(folder);
        const sTrackBuild track = ShippedTrack(folder);
        std::vector<TrackArt::sTracksidePanel> panels = TrackArt::TracksidePanels(track.mGeometry);
        const std::vector<TrackArt::sTracksidePanel> boards = TrackArt::AdvertisingBoards(track.mGeometry);
        EXPECT_EQ(boards.empty(), track.mGeometry.Description().mKind == eTrackKind::Street);
        panels.insert(panels.end(), boards.begin(), boards.end());
        const size_t printed = panels.size();
        const std::vector<TrackArt::sTracksidePanel> fences = TrackArt::CatchFences(track.mGeometry);
        panels.insert(panels.end(), fences.begin(), fences.end());
        ASSERT_GT(printed, 10u);

        const std::vector<uint8_t> bytes = ArchiveEntry(folder, "shotcams");
        ASSERT_GE(bytes.size(), 12u);
        const uint32_t count = U32At(bytes, 8);
        ASSERT_GT(count, 3u);
        for (uint32_t k = 0; k < count; ++k)
        {
            const size_t at = 12 + k * kShotCamNodeBytes;
            const Vector3 camera = VectorAt(bytes, at);
            const Vector3 direction = VectorAt(bytes, at + 16);
            float fov = 0.0f;
            std::memcpy(&fov, bytes.data() + at + 48, 4);
            const Vector3 right = TrackArt::Unit(Vector3(direction.z, 0.0f, -direction.x));
            const Vector3 up = TrackArt::Cross3(direction, right);
            const auto hits = [&](const Vector3& to, size_t end) {
                for (size_t p = 0; p < end; ++p)
                    if (TrackArt::PanelCrosses(panels[p], camera, to))
                        return true;
                return false;
            };
            EXPECT_FALSE(hits(camera + direction * 30.0f, panels.size())) << "shot " << k << " looks through a panel";
            // The lower half of the picture, where a panel beside the camera would stand.
            const float tanHalf = std::tan(fov * 0.5f);
            int covered = 0;
            for (const float x : {-1.5f, -0.75f, 0.0f, 0.75f, 1.5f})
                for (const float y : {-1.0f, -0.5f})
                    covered +=
                        hits(camera + TrackArt::Unit(direction + right * (x * tanHalf) + up * (y * tanHalf)) * 12.0f,
                             printed)
                            ? 1
                            : 0;
            EXPECT_EQ(covered, 0) << "shot " << k << " shows a board or hoarding close up";
        }
    }
}

TEST_F(TrackReadback, TheLandMeetsTheRunOffAndRollsAwayBeyondTheWalls)
{
    // The drawn land takes its height from TerrainHeight: inside the walls it must lie on the collision
    // ground, or the bikes would ride through grass that is drawn above or below them.
    const sTrackBuild track = ShippedTrack("elvaston");
    const cTrackGeometry& g = track.mGeometry;
    std::string error;
    const auto tree = LoadTrackCollision("track_archive|elvaston/elvaston.collision", 0.0f, error);
    ASSERT_TRUE(tree) << error;
    float highest = -1e9f, lowest = 1e9f;
    for (int i = 0; i < g.Count(); i += 15)
    {
        const sTrackNode& node = g.Node(i);
        Vector3 flat(node.mRight.x, 0.0f, node.mRight.z);
        flat.NormaliseSafe();
        for (float side : {-1.0f, 1.0f})
        {
            const float runOff = side > 0.0f ? node.mRunOffRight : node.mRunOffLeft;
            const float edge = side > 0.0f ? node.mRightWidth : node.mLeftWidth;
            const Vector3 at =
                node.mPosition + flat * (side * (edge + kKerbWidth + 0.5f * runOff)) + node.mForward * 0.1f;
            float fraction = 0.0f;
            ASSERT_TRUE(TrackLineHit(tree.get(), at + Vector3(0, 20, 0), at - Vector3(0, 20, 0), fraction)) << i;
            const float ground = at.y + 20.0f - 40.0f * fraction;
            EXPECT_NEAR(g.TerrainHeight(at.x, at.z), ground, 0.25f) << "node " << i << " side " << side;
            // Far out the land follows the theme's hills, whatever the road does.
            const Vector3 far = at + flat * (side * 400.0f);
            const float land = g.TerrainHeight(far.x, far.z);
            highest = std::max(highest, land);
            lowest = std::min(lowest, land);
        }
    }
    EXPECT_GT(highest - lowest, 20.0f) << "an alpine valley has hills round it";
    // The land is continuous: small steps give small changes.
    for (int k = 0; k < 2000; ++k)
    {
        const float x = g.MinX() - 300.0f + static_cast<float>(k) * 1.1f, z = 0.5f * (g.MinZ() + g.MaxZ());
        ASSERT_LT(std::fabs(g.TerrainHeight(x + 0.5f, z) - g.TerrainHeight(x, z)), 0.6f) << x;
    }
}

TEST_F(TrackReadback, TheGridStandsOnTheRoadBehindTheLineInOrderBothWays)
{
    cLoadedTrack track;
    ASSERT_TRUE(LoadTrack("s_cinder", track));
    const TrackSpline& spline = track.Spline();
    const sTrackStartPoints& start = track.StartPoints();
    ASSERT_EQ(start.mGrid.size(), static_cast<size_t>(kGridSlots));
    ASSERT_EQ(start.mGridReversed.size(), static_cast<size_t>(kGridSlots));
    for (int direction : {1, -1})
    {
        SCOPED_TRACE(direction);
        const auto& grid = direction > 0 ? start.mGrid : start.mGridReversed;
        std::vector<sStartPoint> points(grid.begin(), grid.end());
        points.push_back(start.mPit[direction > 0 ? 0 : 1]);
        float previousBack = 0.0f;
        for (size_t slot = 0; slot < points.size(); ++slot)
        {
            SCOPED_TRACE(slot);
            const sStartPoint& point = points[slot];
            float fraction = 0.0f;
            EXPECT_TRUE(
                track.LineTest(point.mPosition + Vector3(0, 0.5f, 0), point.mPosition - Vector3(0, 0.5f, 0), fraction));
            EXPECT_NEAR(fraction, 0.5f, 0.05f) << "standing on the road surface";
            TrackSplineTracker tracker(spline);
            const float along = tracker.Search(point.mPosition);
            EXPECT_LT(std::fabs(tracker.Lateral()), 1.0f) << "on the road";
            EXPECT_GT(Vector3Dot(point.mForward, spline.Point(tracker.Node()).mForward) * static_cast<float>(direction),
                      0.95f)
                << "facing the way of the race";
            // Metres before the line in the race's direction.
            const float back = direction > 0 ? spline.Length() - along : along;
            EXPECT_LT(back, 200.0f);
            if (slot < grid.size())
            {
                EXPECT_GT(back, previousBack) << "each slot stands behind the one before";
                previousBack = back;
            }
        }
        // Pole stands on the left of the race's direction.
        TrackSplineTracker pole(spline);
        pole.Update(grid[0].mPosition);
        EXPECT_LT(pole.Lateral() * static_cast<float>(direction), -0.2f);
    }
}

TEST_F(TrackReadback, TheMapCutsTheLapIntoSectionsAndDrawsEachAsAPiece)
{
    for (const char* folder : {"brenmoor", "s_foundry"})
    {
        SCOPED_TRACE(folder);
        const sTrackBuild track = ShippedTrack(folder);
        Loader loader(("track_archive|" + std::string(folder) + "/" + folder + ".map").c_str());
        ASSERT_TRUE(loader.IsOpen());
        EXPECT_EQ(loader.ReadU32(), 161u);
        EXPECT_EQ(loader.ReadU32(), 2u);
        EXPECT_EQ(loader.ReadU32(), static_cast<uint32_t>(track.mGeometry.Count()));
        const uint32_t count = loader.ReadU32();
        EXPECT_GE(count, 15u);
        EXPECT_LE(count, static_cast<uint32_t>(kMaxBuiltSections));
        // Every node lies in exactly one section, the last running across the line.
        std::vector<int> covered(static_cast<size_t>(track.mGeometry.Count()), 0);
        for (uint32_t j = 0; j < count; ++j)
        {
            const int first = static_cast<int>(loader.ReadU32()), last = static_cast<int>(loader.ReadU32());
            EXPECT_EQ(loader.ReadU32(), j);
            for (int i = first;; i = track.mGeometry.Wrap(i + 1))
            {
                ++covered[static_cast<size_t>(i)];
                if (i == last)
                    break;
            }
            if (j + 1 == count)
            {
                EXPECT_GT(first, last);
            }
        }
        EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), static_cast<long>(covered.size()));
        const float offsetX = loader.ReadFloat(), offsetZ = loader.ReadFloat(), scale = loader.ReadFloat();
        // The page as the font reader takes it: a word, a one-level RGBA texture, then the cells.
        EXPECT_EQ(loader.ReadU32(), 0u);
        EXPECT_EQ(loader.ReadU16(), 0u);
        EXPECT_EQ(loader.ReadU8(), 10u) << "RGBA32";
        EXPECT_EQ(loader.ReadU8(), 1u);
        const uint32_t width = loader.ReadU16(), height = loader.ReadU16();
        EXPECT_EQ(width & (width - 1), 0u) << "a power of two";
        EXPECT_EQ(width, height);
        std::vector<uint32_t> texels(width * height);
        loader.Read(texels.data(), width * height * 4);
        EXPECT_GT(std::count_if(texels.begin(), texels.end(), [](uint32_t t) { return (t >> 24) == 255; }), 500);
        const uint32_t cells = loader.ReadU32();
        ASSERT_EQ(cells, count + 1) << "a piece per section and the rider dot";
        std::vector<FontGlyph> glyphs(cells);
        for (FontGlyph& g : glyphs)
            for (float* f :
                 {&g.uLeft, &g.uRight, &g.vTop, &g.vBottom, &g.padLeft, &g.padRight, &g.padTop, &g.padBottom})
                *f = loader.ReadFloat();
        EXPECT_EQ(loader.Remaining(), 0u);
        EXPECT_EQ(loader.Error(), VesError::OK);
        // A section's first node, placed as the rider dots are, falls inside its piece's box on the map.
        for (uint32_t j = 0; j < count; ++j)
        {
            const FontGlyph& cell = glyphs[j];
            const Vector3& p = track.mGeometry.Node(TrackSections(track.mGeometry)[j].mFirst).mPosition;
            const float u = (p.x + offsetX) * scale * 0.5f, v = (p.z + offsetZ) * scale * 0.5f;
            const float left = cell.padLeft * static_cast<float>(width);
            const float top = cell.padTop * static_cast<float>(height);
            EXPECT_GE(u, left);
            EXPECT_LE(u, left + (cell.uRight - cell.uLeft) * static_cast<float>(width));
            EXPECT_GE(v, top);
            EXPECT_LE(v, top + (cell.vBottom - cell.vTop) * static_cast<float>(height));
        }
    }
}

TEST_F(TrackReadback, ChangingOneTrackRebuildsOnlyItsArchiveAndABadOneStopsTheBuild)
{
    cDatagenWorkspace work;
    ASSERT_EQ(work.Run().mExitCode, 0);
    work.EditAsset("tracks/s_barrow.track", "theme oldtown", "theme city");
    sDatagenRun run = work.Run();
    ASSERT_EQ(run.mExitCode, 0) << run.mErrors;
    // The front end's archive holds every track's outline and poster, and the track's film drifts over its
    // poster: all made from the same description.
    EXPECT_EQ(run.Built(), (std::vector<std::string>{"pcdata/frontend.ark", "pcdata/tracks/s_barrow.ark",
                                                     "pcdata/video/tracks/s_barrow.vid"}));

    work.EditAsset("tracks/ashford.track", "theme parkland", "theme moonbase");
    run = work.Run();
    EXPECT_EQ(run.mExitCode, 1);
    EXPECT_NE(run.mErrors.find("assets/tracks/ashford.track:4: unknown theme 'moonbase'"), std::string::npos)
        << run.mErrors;
}

} // namespace
