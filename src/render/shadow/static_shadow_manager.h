#pragma once
// The track's pre-computed shadow regions: boxes in world space, each with a shadow texture of the track's
// texture set and the matrix that projects world positions into that texture. A moving object standing in a
// region takes the region's texture and matrix as an environment shadow, so that it darkens where the
// scenery's shadow falls. The regions come from "NAME.shadows" beside the track's big model.
//
// File (little-endian): u32 tag 0x53484144, u32 version 1, u32 region count, then per region: u32 (ignored),
// u32 name length L counting its terminator, the name, L % 4 skipped bytes, u32 texture id, 12 floats of the
// projection (rows 0, 1, 2 and the translation row), 6 floats of the box (min x, y, z, max x, y, z), u32
// (ignored). A name of 256 bytes or more is skipped.

#include "render/resources/named_resource.h"

#include "core/maths/box3.h"
#include "core/maths/matrix43.h"
#include "core/maths/matrix44.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Pigmo2
{

struct sStaticShadowRegion
{
    bool mValid = true; ///< False when the region is implausible: it stays listed and no query returns it
    std::string mName;  ///< At most 255 characters
    Box3 mBox;          ///< World space
    uint32_t mTextureId = 0;
    Matrix43 mProjection; ///< World to the shadow texture's space

    /// The projection as a 4 x 4 matrix, fourth column (0, 0, 0, 1).
    Matrix44 Projection44() const;
};

class cStaticShadowManager : public cResource
{
public:
    static constexpr uint32_t kTag = 0x53484144;
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kMostFound = 3;
    /// Wider boxes in x or z are not a region of one track.
    static constexpr float kWidestRegion = 10000.0f;

    /// Reads "name.shadows" when there is one.
    explicit cStaticShadowManager(std::string_view name);

    /// False, leaving no regions, when the file is missing, is not a shadow file or is cut short.
    bool Load(std::string_view name);
    bool Loaded() const { return mLoaded; }

    /// The first kMostFound valid regions in file order whose boxes hold the point (faces included); true
    /// when there is at least one. The rest of found is null.
    bool FindShadowsAt(const Vector3& position, std::array<const sStaticShadowRegion*, kMostFound>& found) const;

    const std::vector<std::unique_ptr<sStaticShadowRegion>>& Regions() const { return mRegions; }

private:
    std::vector<std::unique_ptr<sStaticShadowRegion>> mRegions;
    bool mLoaded = false;
};

} // namespace Pigmo2
