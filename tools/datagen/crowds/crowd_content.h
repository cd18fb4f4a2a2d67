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
/// The imposter atlas's 64 slots, less the marshals', go first to the outfits the game draws at random (those
/// after the hand-made ones); the hand-made outfits below this number have the slots that remain.
constexpr int kSlottedSpectatorOutfits = 64 - 1 - (kMaxOutfits - kSpectatorOutfits);
/// Variants of each mood in the sequence table.
constexpr int kSequencesPerState = 2;

std::string AssetDatabaseXml();
/// The parts of hand-made spectator outfit i, as the database lists them ("body_female tee trousers cap").
std::string SpectatorParts(int i);
/// The hand-made outfits with slots in the imposter atlas that carry the weather's gear (an umbrella for the
/// wet, a sun hat for the dry): the stands give them to a share of their people.
std::vector<int> WeatherOutfits();
std::string AnimationConfigXml();

} // namespace CrowdContent
