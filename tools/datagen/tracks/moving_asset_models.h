#pragma once
// The models of the moving assets, in the archive "tracks/movers.ark" that the game reads as
// "track_archive|movers/NAME": a recovery truck (a yellow cab, a flatbed with its lifting arm and an amber
// light bar) and a tractor with a mower deck behind it. Each is "NAME.caff", ".textures" and ".shaderinst",
// built along +z (forward) with +x to its right and its wheels on the ground at y = 0. Both cast shadows
// and are seen in the track's reflection.

#include <cstdint>
#include <string>
#include <vector>

struct sMoverModel
{
    const char* mName;  ///< Model name in the archive
    const char* mSound; ///< Its group among the sound database's moving assets
    float mSpeed;       ///< Metres per second that it drives at
};

const std::vector<sMoverModel>& MoverModels();
inline constexpr const char* kMoversArchive = "tracks/movers.ark";

std::vector<uint8_t> WriteMoverModel(const std::string& name);
std::vector<uint8_t> WriteMoverTextures(const std::string& name);
std::vector<uint8_t> WriteMoverMaterials(const std::string& name);
