#pragma once
// The HUD's pictures: SVG sources under assets/art/overlays drawn into single-level textures (".tex") and
// texture pages of symbols (".tpage") of the overlays archive.

#include "rules/archive_plan.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The texels (0xAARRGGBB, not premultiplied, rows from the top) of an SVG drawn at width x height; empty,
/// with the reason, when it does not load.
std::vector<uint32_t> RenderSvgPixels(const std::string& svg, uint32_t width, uint32_t height, std::string& reason);
/// The legacy texture stream of an SVG drawn at width x height; empty, with the reason, when it does not load.
std::vector<uint8_t> RenderSvgTexture(const std::string& svg, uint32_t width, uint32_t height, std::string& reason);
/// A texture page (".tpage") of a width x height sheet cut into square cells of cell x cell texels, row by
/// row from the top left.
std::vector<uint8_t> RenderSvgPage(const std::string& svg, uint32_t width, uint32_t height, uint32_t cell,
                                   uint32_t cells, std::string& reason);

/// The archive entry `name` made of the SVG at `source` (a path under assets/) drawn at width x height; a
/// source that does not load stops the build naming it.
sArchiveMember SvgTextureMember(const std::string& source, std::string name, uint32_t width, uint32_t height);

/// One texture of an archive drawn from an SVG. Sizes are powers of two.
struct sSvgPicture
{
    const char* source; ///< Under the table's folder, without ".svg"
    const char* entry;  ///< The entry in the archive, with its extension
    uint32_t width, height;
};

/// One texture page drawn from an SVG sheet of equal square cells.
struct sSvgPage
{
    const char* source; ///< Under the table's folder, without ".svg"
    const char* entry;  ///< The entry in the archive, with its extension
    uint32_t width, height;
    uint32_t cell;  ///< Texels
    uint32_t cells; ///< How many cells the page holds
};

/// Adds every picture of the table, its source under assets/folder, to the archive.
void AddSvgPictures(cArchivePlan& archives, const std::string& archive, const std::string& folder,
                    std::span<const sSvgPicture> pictures);
void AddSvgPages(cArchivePlan& archives, const std::string& archive, const std::string& folder,
                 std::span<const sSvgPage> pages);

void AddArtRules(cArchivePlan& archives);
