#include "fx/particles/particle_light_grid.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kFalloff = 0.001f;
} // namespace

void cParticleLightGrid::Fill(std::span<const Vector3> positions)
{
    std::fill(mCells.begin(), mCells.end(), sCell{});
    if (positions.empty())
        return;
    float maxX = positions[0].x, maxZ = positions[0].z;
    mMinX = positions[0].x;
    mMinZ = positions[0].z;
    for (const Vector3& p : positions)
    {
        mMinX = std::min(mMinX, p.x);
        mMinZ = std::min(mMinZ, p.z);
        maxX = std::max(maxX, p.x);
        maxZ = std::max(maxZ, p.z);
    }
    // A flat or empty extent still gets cells of some size.
    mCellX = std::max((maxX - mMinX) / float(kCells), 1e-3f);
    mCellZ = std::max((maxZ - mMinZ) / float(kCells), 1e-3f);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        int32_t x = 0, z = 0;
        if (!CellOf(positions[i], x, z))
            continue;
        sCell& cell = mCells[size_t(z * kCells + x)];
        if (cell.mCount < kEntries)
            cell.mEntries[size_t(cell.mCount++)] = int32_t(i);
    }
}

bool cParticleLightGrid::CellOf(const Vector3& point, int32_t& x, int32_t& z) const
{
    const float fx = std::floor((point.x - mMinX) / mCellX);
    const float fz = std::floor((point.z - mMinZ) / mCellZ);
    if (!(fx >= -1.0f && fz >= -1.0f && fx <= float(kCells) && fz <= float(kCells)))
        return false;
    // The far edge of the box belongs to the last cell.
    x = std::clamp(int32_t(fx), 0, kCells - 1);
    z = std::clamp(int32_t(fz), 0, kCells - 1);
    return true;
}

void cParticleLightGrid::Query(const Vector3& point, std::vector<int32_t>& out) const
{
    int32_t cx = 0, cz = 0;
    if (!CellOf(point, cx, cz))
        return;
    for (int32_t dz = -1; dz <= 1; ++dz)
        for (int32_t dx = -1; dx <= 1; ++dx)
        {
            const int32_t x = cx + dx, z = cz + dz;
            if (x < 0 || z < 0 || x >= kCells || z >= kCells)
                continue;
            const sCell& cell = Cell(x, z);
            out.insert(out.end(), cell.mEntries.begin(), cell.mEntries.begin() + cell.mCount);
        }
}

void LightVertices(std::span<const Vector3> positions, std::span<const Vector3> normals, std::span<Vector3> colours,
                   const Vector3& light, const Vector3& lightColour)
{
    const size_t n = std::min({positions.size(), normals.size(), colours.size()});
    for (size_t i = 0; i < n; ++i)
    {
        Vector3 to = light - positions[i];
        const float squared = to.LengthSq();
        if (squared <= 0.0f)
            continue;
        to *= 1.0f / std::sqrt(squared);
        const float share = 1.0f / (squared * kFalloff) * std::fabs(Vector3Dot(normals[i], to));
        colours[i] += lightColour * share;
    }
}
