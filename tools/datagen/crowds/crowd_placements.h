#pragma once
// A track's crowd placement ("crowd_instances.smart"): near groups of skinned people on the front steps of
// every stand, imposter groups for the rows behind them, marshals beside a few corners and, on circuits,
// photographers and crews by the pit wall. The placement is made from the stands that the trackside art
// put up, the same ones the ".crowd" file of the crowd's sound is made from.
#include "trackart/track_art.h"

#include <cstdint>
#include <vector>

class cTrackGeometry;

namespace CrowdPlacements
{

/// Placement kinds as the asset database numbers them. The game keeps a stored outfit only for a person
/// without a placement kind (Dressed); the others wear an outfit of their kind's block.
enum class ePlacement : int32_t
{
    Dressed = -1,
    Marshal = 0,
    Crew = 1,
    Stand = 2,
    Barrier = 3,
};

struct sPerson
{
    Vector3 mPosition;
    float mYaw = 0.0f; ///< Radians about +y; 0 faces +z
    ePlacement mPlacement = ePlacement::Stand;
    int32_t mOutfit = -1; ///< A hand-made outfit, or -1 for the game's choice
};

struct sPlacedGroup
{
    bool mImposters = false;
    std::vector<sPerson> mPeople;
};

/// Rows of a stand drawn by skinned groups; the rows behind them are imposters.
constexpr int kNearRows = 4;
constexpr float kRowSpacing = 0.8f;    ///< Metres between rows of seats
constexpr float kPersonSpacing = 0.6f; ///< Metres between neighbours in a row
constexpr int kGroupWidth = 12;        ///< People along a row in one group

std::vector<sPlacedGroup> PlaceCrowd(const cTrackGeometry& track, const std::vector<TrackArt::sStandPlace>& stands,
                                     bool street);

std::vector<uint8_t> WriteSmartFile(const std::vector<sPlacedGroup>& groups);

} // namespace CrowdPlacements
