#pragma once
// The studio that the bikes on the menus' stands reflect: a dark room under a broad soft light, with a tall
// strip light on each side and a pale line where the walls meet the floor. One cube per class, in the
// class's generic texture set; the street class's right-hand strip burns in the orange accent.

#include "render_files/texture_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Bikes
{

/// The name the menus find the cube by in the class's generic set.
extern const char* const kStudioCubeName;

/// The studio's colour (0..1 each) seen along a unit direction.
void StudioColour(float x, float y, float z, bool streetClass, float rgb[3]);

/// The class's generic texture file: the studio cube, faces of edge texels.
std::vector<uint8_t> GenericClassTextures(bool streetClass, uint32_t edge = 64);

} // namespace Bikes
