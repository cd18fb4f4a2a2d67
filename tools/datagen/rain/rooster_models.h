#pragma once
// The rooster tails' models: two plumes of spray, drawn by the game at a point of each bike in the rain.
// The front one is flung out to both sides of the front tyre, the rear one thrown up in an arc behind the
// rear tyre. Both are crossed ribbons of a streaked mist that the game scrolls along them, thinning to
// nothing at their edges and ends; each has its own texture and material files beside it.
#include "render_files/model_writer.h"

#include <cstdint>
#include <vector>

namespace Rain
{

enum class eRoosterSide
{
    Front,
    Rear,
};

/// The model of one side, in the tail's own space (x right, y up, z forward of the bike), its origin where
/// the game places it: 0.73 m behind the front tyre's contact and 0.29 m up, or 0.685 m ahead of the rear
/// tyre's contact and 0.26 m up.
RenderFiles::sModelRecord BuildRoosterModel(eRoosterSide side);
/// The texture file with the mist texture "rooster_spray".
std::vector<uint8_t> RoosterTextures();
/// The material set with the one material, "spray".
std::vector<uint8_t> RoosterMaterials();

} // namespace Rain
