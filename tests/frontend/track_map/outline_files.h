#pragma once
// Hand-made ".spline" files for the track map tests, in a scratch "root_archive" folder: records of 23
// little-endian floats with the centre point in words 0..2 and the plan direction in words 4 and 6.

#include "../../scratch_folder.h"

#include "storage/files/folder/folder_factory.h"
#include "storage/files/handles.h"
#include "storage/files/ves_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct sSplineNode
{
    float x, y, z, dx, dz;
};

inline std::vector<uint8_t> SplineBytes(const std::vector<sSplineNode>& nodes)
{
    std::vector<uint8_t> bytes;
    for (const sSplineNode& n : nodes)
    {
        float words[23] = {};
        words[0] = n.x, words[1] = n.y, words[2] = n.z, words[4] = n.dx, words[6] = n.dz;
        for (float w : words)
        {
            uint32_t u;
            std::memcpy(&u, &w, 4);
            for (int i = 0; i < 4; ++i)
                bytes.push_back(uint8_t(u >> (8 * i)));
        }
    }
    return bytes;
}

/// An anticlockwise square lap of side `side` metres about (cx, cz), a node every `step` metres.
inline std::vector<sSplineNode> SquareLap(float side, float step, float cx = 0.0f, float cz = 0.0f)
{
    std::vector<sSplineNode> nodes;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int c = 0; c < 4; ++c)
    {
        const float* a = corners[c];
        const float* b = corners[(c + 1) % 4];
        const float dx = b[0] - a[0], dz = b[1] - a[1], length = std::hypot(dx, dz);
        const int steps = int(side / step);
        for (int s = 0; s < steps; ++s)
        {
            const float t = float(s) / float(steps);
            nodes.push_back(
                {cx + side / 2 * (a[0] + dx * t), 0.0f, cz + side / 2 * (a[1] + dz * t), dx / length, dz / length});
        }
    }
    return nodes;
}

/// The map tests' track: twice as long in x as in z, so that fitting it is bound by a box's width. The table
/// test writes it too, so that either test may load the track first in one program.
inline std::vector<sSplineNode> WideLap()
{
    std::vector<sSplineNode> lap = SquareLap(200.0f, 2.0f);
    for (sSplineNode& n : lap)
        n.z *= 0.5f;
    return lap;
}
inline constexpr int32_t kWideLapTrack = 2;

class OutlineFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = MakeScratchFolder("track_outlines");
        std::filesystem::create_directories(mRoot / "frontend");
        VesClearFactories();
        mArchive.SetFolder(mRoot.string() + "/");
        VesRegisterFactory(&mArchive);
        mPrevious = VesSetErrorCallback([](VesError, const char*, const char*) {});
    }
    void TearDown() override
    {
        VesSetErrorCallback(mPrevious);
        VesClearFactories();
    }
    /// Writes frontend/<key>.spline and returns its path.
    std::string Write(const std::string& key, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(mRoot / "frontend" / (key + ".spline"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return "root_archive|frontend/" + key + ".spline";
    }

    std::filesystem::path mRoot;
    WinFileFactory mArchive{"root_archive", 4096};
    VesErrorCallback mPrevious = nullptr;
};
