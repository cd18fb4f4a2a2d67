#pragma once
// Track files written byte by byte into a scratch "track_archive" mount, as docs/formats.md states
// them: a circle of spline points and a flat oval track with its collision mesh and start points.
#include "../scratch_folder.h"
#include "physics/coll_triangle.h"
#include "physics/world.h"
#include "race/loaded_track.h"
#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct sReport
{
    VesError mCode;
    std::string mPath;
};
inline std::vector<sReport> gReports;

/// A "track_archive" mount over a fresh scratch folder, recording the reported errors.
class TrackFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = MakeScratchFolder("race_tracks");
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot / "oval");
        VesClearFactories();
        mTracks.SetFolder(mRoot.string() + "/");
        VesRegisterFactory(&mTracks);
        gReports.clear();
        mPrevious = VesSetErrorCallback([](VesError code, const char*, const char* path) {
            gReports.push_back({code, path});
        });
    }
    void TearDown() override
    {
        VesSetErrorCallback(mPrevious);
        VesClearFactories();
        std::filesystem::remove_all(mRoot);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes, const std::string& folder = "oval")
    {
        std::filesystem::create_directories(mRoot / folder);
        std::ofstream(mRoot / folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// Every file of a flat oval track in the folder.
    void WriteOval(const std::string& folder = "oval");

    std::filesystem::path mRoot;
    WinFileFactory mTracks{"track_archive", 4096};
    VesErrorCallback mPrevious = nullptr;
};

inline void PutU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, bits);
}
inline void PutVector(std::vector<uint8_t>& bytes, const Vector3& v)
{
    PutFloat(bytes, v.x), PutFloat(bytes, v.y), PutFloat(bytes, v.z);
}

inline constexpr float kOvalRadius = 100.0f;
inline constexpr float kOvalHalfWidth = 6.0f;

/// A ".spline" file of n points round a circle of 100 m radius at height y, written float by float.
inline std::vector<uint8_t> CircleSpline(int n, float y = 0.0f)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < n; ++i)
    {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float x = kOvalRadius * std::cos(a), z = kOvalRadius * std::sin(a);
        for (float f : {x, y, z, static_cast<float>(i) / static_cast<float>(n)})
            PutFloat(bytes, f);
        for (float f : {-std::sin(a), 0.0f, std::cos(a), -kOvalHalfWidth})
            PutFloat(bytes, f); // forward, left extent
        for (float f : {std::cos(a), 0.0f, std::sin(a), kOvalHalfWidth})
            PutFloat(bytes, f); // side (outwards), right extent
        for (float f : {0.0f, 1.0f, 0.0f, 0.25f})
            PutFloat(bytes, f); // up, racing line
        for (float f : {x, y, z})
            PutFloat(bytes, f);
        PutU32(bytes, i < 3 ? 0u : 0xFFFFFFFFu); // turn id: the first three points belong to turn 0
        for (int r = 0; r < 3; ++r)
            PutFloat(bytes, 0.0f);
    }
    return bytes;
}

inline constexpr int32_t kCountOfValues = INT32_MIN;

inline std::vector<uint8_t> Splits(std::initializer_list<int32_t> values, int32_t count = kCountOfValues)
{
    std::vector<uint8_t> bytes;
    PutU32(bytes, static_cast<uint32_t>(count == kCountOfValues ? static_cast<int32_t>(values.size()) : count));
    for (int32_t v : values)
        PutU32(bytes, static_cast<uint32_t>(v));
    return bytes;
}

/// A ".collision" file: the triangles in one leaf under the root.
inline std::vector<uint8_t> CollisionFile(const std::vector<sCollTriangle>& triangles)
{
    std::vector<uint8_t> bytes(12, 0);
    PutU32(bytes, static_cast<uint32_t>(triangles.size()));
    const auto plane = [&](const sPlane& p) { PutVector(bytes, p.mNormal), PutFloat(bytes, p.mD); };
    Box3 all;
    for (const sCollTriangle& t : triangles)
    {
        plane(t.mPlane);
        for (const sPlane& e : t.mEdges)
            plane(e);
        PutVector(bytes, t.mBox.mMin), PutU32(bytes, 0);
        PutVector(bytes, t.mBox.mMax), PutU32(bytes, 0);
        PutU32(bytes, t.mFlags);
        all.Include(t.mBox);
    }
    PutU32(bytes, 1);
    for (int32_t value : {-1, -1, -1, -1, static_cast<int32_t>(triangles.size()), 0})
        PutU32(bytes, static_cast<uint32_t>(value));
    PutVector(bytes, all.mMin), PutU32(bytes, 0);
    PutVector(bytes, all.mMax), PutU32(bytes, 0);
    return bytes;
}

/// Two triangles of ground at height y over the square of half-size h round the origin; surface 2 is
/// the track's tarmac.
inline std::vector<sCollTriangle> FlatGround(float y, float h, uint32_t surface = 2)
{
    std::vector<sCollTriangle> triangles(2);
    const Vector3 a(-h, y, -h), b(-h, y, h), c(h, y, h), d(h, y, -h);
    EXPECT_TRUE(MakeCollTriangle(a, b, c, surface, triangles[0]));
    EXPECT_TRUE(MakeCollTriangle(a, c, d, surface, triangles[1]));
    return triangles;
}

/// A start-point file: the grid slots each way and the two pit-lane points.
inline std::vector<uint8_t> StartFile(const std::vector<std::pair<Vector3, Vector3>>& grid,
                                      const std::vector<std::pair<Vector3, Vector3>>& reversed,
                                      const std::pair<Vector3, Vector3> (&pit)[2])
{
    std::vector<uint8_t> bytes;
    for (const auto* list : {&grid, &reversed})
    {
        PutU32(bytes, static_cast<uint32_t>(list->size()));
        for (const auto& [position, forward] : *list)
            PutVector(bytes, position), PutVector(bytes, forward);
    }
    for (const auto& [position, forward] : pit)
        PutVector(bytes, position), PutVector(bytes, forward);
    return bytes;
}

/// The oval's grid: slot i stands 8 m further back along the circle than slot i - 1, alternating 2 m
/// either side of the centre, 3 m above the ground (the load drops it onto the mesh).
inline std::vector<std::pair<Vector3, Vector3>> OvalGrid(int slots, float direction)
{
    std::vector<std::pair<Vector3, Vector3>> grid;
    for (int i = 0; i < slots; ++i)
    {
        const float a = -direction * (8.0f * static_cast<float>(i) + 4.0f) / kOvalRadius;
        const float r = kOvalRadius + (i % 2 == 0 ? -2.0f : 2.0f);
        grid.push_back(
            {{r * std::cos(a), 3.0f, r * std::sin(a)}, {-std::sin(a) * direction, 0.0f, std::cos(a) * direction}});
    }
    return grid;
}

inline void TrackFiles::WriteOval(const std::string& folder)
{
    // 400 points round a circle of 100 m radius: segments of 1.6 m, which count in the length.
    Write(folder + ".spline", CircleSpline(400), folder);
    std::vector<uint8_t> turns;
    PutU32(turns, 0);
    Write(folder + ".spline_turns", turns, folder);
    Write(folder + ".spline_splits", Splits({100, 200, 300}), folder);
    const std::pair<Vector3, Vector3> pit[2] = {{{90.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 1.0f}},
                                                {{90.0f, 1.0f, 10.0f}, {0.0f, 0.0f, -1.0f}}};
    Write(folder + ".start", StartFile(OvalGrid(4, 1.0f), OvalGrid(4, -1.0f), pit), folder);
    Write(folder + ".collision", CollisionFile(FlatGround(0.0f, 150.0f)), folder);
}

/// The flat oval written, and the physics world reset, round each test.
class OvalTrack : public TrackFiles
{
protected:
    void SetUp() override
    {
        TrackFiles::SetUp();
        ResetPhysicsWorld();
        WriteOval();
    }
    void TearDown() override
    {
        ResetPhysicsWorld();
        TrackFiles::TearDown();
    }
    static sTrackLoadRequest OvalRequest(bool reversed = false)
    {
        sTrackLoadRequest request;
        request.mFileName = "oval";
        request.mReversed = reversed;
        return request;
    }
};
