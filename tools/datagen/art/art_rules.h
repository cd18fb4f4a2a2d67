#pragma once
// The HUD's pictures: SVG sources under assets/art/overlays drawn into single-level textures (".tex") and
// texture pages of symbols (".tpage") of the overlays archive.

#include "rules/archive_plan.h"

#include <cstdint>
#include <string>
#include <vector>

/// The texels (0xAARRGGBB, not premultiplied, rows from the top) of an SVG drawn at width x height; empty,
/// with the reason, when it does not load.
std::vector<uint32_t> RenderSvgPixels(const std::string& svg, uint32_t width, uint32_t height, std::string& reason);
/// The legacy texture stream of an SVG drawn at width x height; empty, with the reason, when it does not load.
std::vector<uint8_t> RenderSvgTexture(const std::string& svg, uint32_t width, uint32_t height, std::string& reason);
/// A texture page (".tpage") of a square sheet cut into cells of cell x cell texels, row by row.
std::vector<uint8_t> RenderSvgPage(const std::string& svg, uint32_t size, uint32_t cell, uint32_t cells,
                                   std::string& reason);

/// The archive entry `name` made of the SVG at `source` (a path under assets/) drawn at width x height; a
/// source that does not load stops the build naming it.
sArchiveMember SvgTextureMember(const std::string& source, std::string name, uint32_t width, uint32_t height);

void AddArtRules(cArchivePlan& archives);
