#pragma once
// A grid over the ground plan (x and z) of a set of vertices, so that a light can find the vertices near it
// without walking them all, and the step that lights those vertices.
#include "core/maths/vector3.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class cParticleLightGrid
{
public:
    static constexpr int32_t kCells = 50;   ///< Along each of x and z
    static constexpr int32_t kEntries = 30; ///< Vertices a cell holds at most; later ones are left out

    struct sCell
    {
        int32_t mCount = 0;
        std::array<int32_t, kEntries> mEntries{};
    };

    /// The grid over the positions' bounding box; each vertex goes into the cell under it.
    void Fill(std::span<const Vector3> positions);
    /// The vertices of the cell under the point and of its eight neighbours, appended to out.
    void Query(const Vector3& point, std::vector<int32_t>& out) const;
    const sCell& Cell(int32_t x, int32_t z) const { return mCells[size_t(z * kCells + x)]; }

private:
    bool CellOf(const Vector3& point, int32_t& x, int32_t& z) const;

    std::vector<sCell> mCells = std::vector<sCell>(size_t(kCells * kCells));
    float mMinX = 0.0f, mMinZ = 0.0f;
    float mCellX = 1.0f, mCellZ = 1.0f; ///< Metres a cell spans
};

/// Adds a light's share to each vertex colour: 1 / (distance squared x 0.001) x |normal . direction to the
/// light| x the light's colour.
void LightVertices(std::span<const Vector3> positions, std::span<const Vector3> normals, std::span<Vector3> colours,
                   const Vector3& light, const Vector3& lightColour);
