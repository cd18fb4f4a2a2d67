// The moving assets: the track's file written byte by byte as docs/formats.md states it, read into the node
// tree and the instances, driven along their paths by race time, reset, and refused when damaged.
#include "../track_test_files.h"

#include "core/crc.h"
#include "race/moving_assets/moving_assets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

void PutText(std::vector<uint8_t>& bytes, const std::string& text, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        bytes.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

uint32_t Key(const char* name)
{
    return Crc32UpdateText(name, 0xFFFFFFFFu);
}

struct sNode
{
    std::string mName;
    int32_t mParent;
    Vector3 mAt;                  ///< The frame's position; its axes are the world's
    std::vector<Vector3> mPoints; ///< A path when not empty
    bool mClosed = true;
    float mSpeed = 2.0f;
};
struct sKind
{
    std::string mModel, mSound;
    uint32_t mFlags = 0;
};
struct sPlaced
{
    uint32_t mKind;
    uint32_t mPath;
    float mStart;
};

std::vector<uint8_t> File(const std::vector<sNode>& nodes, const std::vector<sKind>& kinds,
                          const std::vector<sPlaced>& placed)
{
    std::vector<uint8_t> b;
    PutU32(b, 0x414D564Bu);
    PutU32(b, 1);
    PutU32(b, uint32_t(nodes.size()));
    for (const sNode& n : nodes)
    {
        PutText(b, n.mName, 32);
        PutU32(b, uint32_t(n.mParent));
        PutU32(b, n.mPoints.empty() ? 0u : 1u);
        for (const Vector3& row : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), n.mAt})
            PutVector(b, row);
        if (n.mPoints.empty())
            continue;
        PutFloat(b, n.mSpeed);
        PutU32(b, n.mClosed ? 1u : 0u);
        PutU32(b, uint32_t(n.mPoints.size()));
        for (const Vector3& p : n.mPoints)
            PutVector(b, p);
    }
    PutU32(b, uint32_t(kinds.size()));
    for (const sKind& k : kinds)
    {
        PutText(b, k.mModel, 64);
        PutText(b, k.mSound, 32);
        PutU32(b, k.mFlags);
    }
    PutU32(b, uint32_t(placed.size()));
    for (const sPlaced& p : placed)
    {
        PutU32(b, p.mKind);
        PutU32(b, p.mPath);
        PutFloat(b, p.mStart);
    }
    return b;
}

/// A field 10 m east and 5 m north of the origin with a 10 m square loop in it, a tractor on the loop 5 m
/// in, and a truck for races only at its start.
std::vector<uint8_t> FieldFile()
{
    const std::vector<Vector3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    return File({{"root", -1, {}, {}}, {"field", 0, {10, 0, 5}, {}}, {"loop", 1, {}, square}},
                {{"tractor", "Tractor"}, {"recovery_truck", "RecoveryTruck", 1}},
                {{0, Key("loop"), 5.0f}, {1, Key("loop"), 0.0f}});
}

struct cHeard : IMovingAssetSound
{
    int Add(const char* name) override
    {
        mAdded.push_back(name);
        return int(mAdded.size()) + 6;
    }
    void Place(int index, const Vector3& position) override { mPlaced.push_back({index, position}); }
    std::vector<std::string> mAdded;
    std::vector<std::pair<int, Vector3>> mPlaced;
};

void ExpectNear(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

using MovingAssets = TrackFiles;

TEST_F(MovingAssets, TheFileBuildsTheTreeAndItsAssetsRegisterTheirSounds)
{
    Write("oval.movers", FieldFile());
    cMovingAssetsManager assets;
    cHeard heard;
    std::string error;
    ASSERT_TRUE(assets.Load("oval", true, &heard, error)) << error;
    ASSERT_EQ(assets.Count(), 2u);
    EXPECT_EQ(assets.ActiveCount(), 2u);
    EXPECT_EQ(heard.mAdded, (std::vector<std::string>{"Tractor", "RecoveryTruck"}));
    EXPECT_EQ(assets.Instance(0).SoundIndex(), 7);

    // The path's points are in its group's frame.
    const cAnimatedNodeSpline* loop = assets.Nodes().FindSpline("loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_DOUBLE_EQ(loop->Length(), 40.0);
    ExpectNear(loop->PositionAt(0.0), {10, 0, 5});
    EXPECT_EQ(assets.Nodes().FindSpline("field"), nullptr); // a group, not a path

    // Upright, heading along the first side.
    const Matrix43 frame = assets.Instance(0).Transform();
    ExpectNear(frame.Translation(), {15, 0, 5});
    ExpectNear(frame.Row(2), {1, 0, 0});
    ExpectNear(frame.Row(1), {0, 1, 0});
    ExpectNear(frame.Row(0), {0, 0, -1});
    EXPECT_TRUE(gReports.empty());
}

TEST_F(MovingAssets, OutsideTheRaceSessionsARaceOnlyAssetStaysInactiveAndSilent)
{
    Write("oval.movers", FieldFile());
    cMovingAssetsManager assets;
    cHeard heard;
    std::string error;
    ASSERT_TRUE(assets.Load("oval", false, &heard, error)) << error;
    EXPECT_EQ(assets.ActiveCount(), 1u);
    EXPECT_FALSE(assets.Instance(1).Active());
    EXPECT_EQ(heard.mAdded, std::vector<std::string>{"Tractor"});
    assets.Update(1.0f);
    ASSERT_EQ(heard.mPlaced.size(), 1u); // only the active one is heard moving
    ExpectNear(assets.Instance(1).Transform().Translation(), {10, 0, 5});
}

TEST_F(MovingAssets, RaceTimeDrivesThemRoundTheLoopAndAResetOrAJumpPutsThemBack)
{
    Write("oval.movers", FieldFile());
    cMovingAssetsManager assets;
    cHeard heard;
    std::string error;
    ASSERT_TRUE(assets.Load("oval", true, &heard, error)) << error;
    // 2 m/s: ten seconds take the tractor from 5 m to 25 m, half way along the third side.
    for (int step = 0; step < 600; ++step)
        assets.Update(1.0f / 60.0f);
    const Matrix43 frame = assets.Instance(0).Transform();
    ExpectNear(frame.Translation(), {15, 0, 15});
    ExpectNear(frame.Row(2), {-1, 0, 0});
    ASSERT_EQ(heard.mPlaced.size(), 1200u);
    EXPECT_EQ(heard.mPlaced.back().first, 8);
    ExpectNear(heard.mPlaced.back().second, assets.Instance(1).Transform().Translation());
    // Round and round: 40 m more is the same place.
    for (int step = 0; step < 1200; ++step)
        assets.Update(1.0f / 60.0f);
    ExpectNear(assets.Instance(0).Transform().Translation(), {15, 0, 15});
    // Nothing passes while the race holds, and a negative step does not drive backwards.
    assets.Update(0.0f);
    assets.Update(-1.0f);
    ExpectNear(assets.Instance(0).Transform().Translation(), {15, 0, 15});

    const double driven = assets.Instance(0).Position().Driven();
    assets.Reset();
    ExpectNear(assets.Instance(0).Transform().Translation(), {15, 0, 5});
    assets.SetTime(30.0);
    EXPECT_DOUBLE_EQ(assets.Instance(0).Position().Driven(), driven);
}

TEST_F(MovingAssets, AnOpenPathIsDrivenToItsEndAndBack)
{
    Write("oval.movers", File({{"root", -1, {}, {}}, {"lane", 0, {}, {{0, 0, 0}, {0, 0, 10}}, false, 1.0f}},
                              {{"tractor", ""}}, {{0, Key("lane"), 2.0f}}));
    cMovingAssetsManager assets;
    std::string error;
    ASSERT_TRUE(assets.Load("oval", true, nullptr, error)) << error;
    assets.Update(10.0f); // 12 m from the start: turned round, 8 m along
    const Matrix43 frame = assets.Instance(0).Transform();
    ExpectNear(frame.Translation(), {0, 0, 8});
    ExpectNear(frame.Row(2), {0, 0, -1});
    assets.Update(10.0f); // 22 m: out again at 2 m
    ExpectNear(assets.Instance(0).Transform().Translation(), {0, 0, 2});
    ExpectNear(assets.Instance(0).Transform().Row(2), {0, 0, 1});
}

TEST_F(MovingAssets, NodesAreFoundDepthFirstWithTheFirstMatchWinning)
{
    const std::vector<Vector3> shortPath = {{0, 0, 0}, {0, 0, 3}}, longPath = {{0, 0, 0}, {0, 0, 30}};
    Write("oval.movers", File({{"root", -1, {}, {}},
                               {"a", 0, {}, {}},
                               {"path", 0, {}, longPath, false},
                               {"path", 1, {}, shortPath, false}},
                              {}, {}));
    cMovingAssetsManager assets;
    std::string error;
    ASSERT_TRUE(assets.Load("oval", true, nullptr, error)) << error;
    const cAnimatedNodeSpline* found = assets.Nodes().FindSpline("path");
    ASSERT_NE(found, nullptr);
    EXPECT_DOUBLE_EQ(found->Length(), 3.0); // below "a", which comes before the root's own "path"
}

TEST_F(MovingAssets, ATrackWithoutTheFileHasNone)
{
    cMovingAssetsManager assets;
    std::string error;
    EXPECT_TRUE(assets.Load("oval", true, nullptr, error));
    EXPECT_EQ(assets.Count(), 0u);
    EXPECT_TRUE(gReports.empty());
}

TEST_F(MovingAssets, DamagedFilesAreRefusedNamingTheFileAndRegisterNothing)
{
    const std::vector<Vector3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const sKind tractor{"tractor", "Tractor"};
    struct sCase
    {
        const char* mWhat;
        std::vector<uint8_t> mBytes;
    };
    std::vector<sCase> cases = {
        {"no root", File({{"loop", 0, {}, square}}, {tractor}, {})},
        {"parent after", File({{"root", -1, {}, {}}, {"loop", 2, {}, square}, {"b", 0, {}, {}}}, {tractor}, {})},
        {"one point", File({{"root", -1, {}, {}}, {"loop", 0, {}, {{1, 2, 3}}}}, {tractor}, {})},
        {"not a number", File({{"root", -1, {}, {}}, {"loop", 0, {}, {{0, 0, 0}, {nan, 0, 0}}}}, {tractor}, {})},
        {"negative speed", File({{"root", -1, {}, {}}, {"loop", 0, {}, square, true, -1.0f}}, {tractor}, {})},
        {"no such path", File({{"root", -1, {}, {}}, {"loop", 0, {}, square}}, {tractor}, {{0, Key("lap"), 0}})},
        {"a group", File({{"root", -1, {}, {}}, {"loop", 0, {}, {}}}, {tractor}, {{0, Key("loop"), 0}})},
        {"no such kind", File({{"root", -1, {}, {}}, {"loop", 0, {}, square}}, {tractor}, {{1, Key("loop"), 0}})},
        {"no model", File({{"root", -1, {}, {}}}, {{"", "Tractor"}}, {})},
        {"start not a number",
         File({{"root", -1, {}, {}}, {"loop", 0, {}, square}}, {tractor}, {{0, Key("loop"), nan}})},
    };
    // A name without its end, a kind of node that does not exist, counts beyond their limits.
    std::vector<uint8_t> unended = FieldFile();
    std::fill(unended.begin() + 12, unended.begin() + 44, uint8_t('x'));
    cases.push_back({"name without end", unended});
    std::vector<uint8_t> kind = FieldFile();
    kind[12 + 32 + 4] = 7;
    cases.push_back({"unknown kind", kind});
    std::vector<uint8_t> many = FieldFile();
    many[8] = 0xFF, many[9] = 0xFF;
    cases.push_back({"too many nodes", many});
    std::vector<uint8_t> magic = FieldFile();
    magic[0] = 'X';
    cases.push_back({"magic", magic});
    // Every cut of a good file.
    const std::vector<uint8_t> good = FieldFile();
    for (size_t length = 0; length < good.size(); length += 7)
        cases.push_back({"cut", std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(length))});

    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mWhat) + ", " + std::to_string(c.mBytes.size()) + " bytes");
        Write("oval.movers", c.mBytes);
        cMovingAssetsManager assets;
        cHeard heard;
        std::string error;
        EXPECT_FALSE(assets.Load("oval", true, &heard, error));
        EXPECT_NE(error.find("track_archive|oval/oval.movers"), std::string::npos) << error;
        EXPECT_EQ(assets.Count(), 0u);
        EXPECT_TRUE(heard.mAdded.empty());
    }
}

} // namespace
