#pragma once
// The HUD's pictures: SVG sources under assets/art/overlays drawn into single-level textures (".tex") of
// the overlays archive.

#include "rules/archive_plan.h"

#include <cstdint>
#include <string>
#include <vector>

/// The legacy texture stream of an SVG drawn at width x height; empty, with the reason, when it does not load.
std::vector<uint8_t> RenderSvgTexture(const std::string& svg, uint32_t width, uint32_t height, std::string& reason);

void AddArtRules(cArchivePlan& archives);
