#pragma once
// The crowd's two descriptions: the character asset database (models, parts, genders, the atlas's quadrants
// and tiles, outfits, crew outfits and placements) and the clip configuration (the clips and the sequences
// that each crowd mood plays). Both are XML in the serialiser's layout.
#include <array>
#include <string>
#include <vector>

namespace CrowdContent
{

constexpr int kSpectatorOutfits = 60;
constexpr int kMaxOutfits = 96;
/// Crew outfits: the six teams, then the marshals' orange at 6, and the custom rider's crew at 13.
constexpr int kCrewOutfits = 14;
constexpr int kMarshalCrewOutfit = 6;
constexpr int kCustomCrewOutfit = 13;
/// Variants of each mood in the sequence table.
constexpr int kSequencesPerState = 2;

std::string AssetDatabaseXml();
std::string AnimationConfigXml();

} // namespace CrowdContent
