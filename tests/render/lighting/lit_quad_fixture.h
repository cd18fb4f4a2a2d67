#pragma once
// A textured quad with a "lit_object" material, for the tests that light and draw it: a 2 x 2 quad facing the
// camera, its texture of two coloured halves and the material that also gives the race its diffuse light
// and sun.

#include "../model/model_test_support.h"
#include "../texture/texture_file_writer.h"

#include "render/shader/shader_file_writer.h"
#include "render/shader/shader_key.h"

#include <cstring>
#include <utility>
#include <vector>

namespace LitQuadTest
{
using ModelTest::Item;

inline constexpr uint32_t kTextureId = 11;
inline constexpr uint8_t kTexels[2][3] = {{200, 100, 50}, {60, 160, 220}}; ///< Red, green, blue of the two halves

/// The quad with texture coordinates, u running from left to right.
inline Model::sModelFileRecord TexturedQuad()
{
    return ModelTest::FacingQuad(true);
}

inline void WriteTexture()
{
    // Each colour twice, so that the filtering leaves the middle of each half alone.
    std::vector<uint8_t> texels;
    for (const auto& t : {kTexels[0], kTexels[0], kTexels[1], kTexels[1]})
        texels.insert(texels.end(), {t[2], t[1], t[0], 255}); // A8R8G8B8 lies as b, g, r, a
    RenderTest::cBytes records;
    RenderTest::AppendTextureRecord(records, "paint", kTextureId, 4, 1, {texels});
    RenderTest::WriteFile("lit.textures", RenderTest::TextureFile(records.mData, 1));
}

inline sMaterialValue Colour(const char* name, float r, float g, float b, float a)
{
    return {name, 2, {r, g, b, a}};
}

/// Material 1 draws the quad and gives the race its diffuse light and sun; material 2 comes later and
/// names the diffuse light again, which must be ignored.
inline std::vector<uint8_t> Materials()
{
    const std::vector<std::pair<uint32_t, uint32_t>> clamp = {{0, 2}, {1, 2}};
    sMaterialRecord lit{1, "paint", ShaderKey("lit_object"), {}, {}};
    lit.mPixelValues = {{"lit_object_diffuse", 3, {}, kTextureId, clamp},
                        Colour("lit_object_tint", 1, 1, 1, 1),
                        Colour("lit_object_params", 0, 1, 0, 0),
                        Colour("light_diffuse", 0.6f, 0.6f, 0.6f, 1),
                        Colour("light_sun_direction", 0, 0, -1, 0)};
    sMaterialRecord late{2, "late", ShaderKey("lit_object"), {}, {Colour("light_diffuse", 1, 0, 0, 1)}};
    return WriteShaderInstanceFile({lit, late});
}

/// The quad painted with "bike_paint": its texture, a white tint, the given paint parameters and any further
/// values (the light, for a paint lit as the lit objects are).
inline std::vector<uint8_t> BikePaintMaterials(sMaterialValue params, std::vector<sMaterialValue> more = {})
{
    const std::vector<std::pair<uint32_t, uint32_t>> clamp = {{0, 2}, {1, 2}};
    sMaterialRecord paint{1, "paint", ShaderKey("bike_paint"), {}, {}};
    paint.mPixelValues = {
        {"bike_paint_diffuse", 3, {}, kTextureId, clamp}, Colour("bike_paint_tint", 1, 1, 1, 1), std::move(params)};
    paint.mPixelValues.insert(paint.mPixelValues.end(), more.begin(), more.end());
    return WriteShaderInstanceFile({paint});
}

} // namespace LitQuadTest
