#pragma once
// A player's custom rider and bike entering a race: their records go into the competitor block, where the
// drawing and the replay's packed record take them.
#include "data/player_profile.h"
#include "game/settings/player_blocks.h"

/// The custom bike record a profile rides in a class: the bike of that class's season, else its first.
BikeCustomisation& CustomBikeRecordOf(PlayerProfile& profile, bool street);
const BikeCustomisation& CustomBikeRecordOf(const PlayerProfile& profile, bool street);
/// The look of the class's custom rider.
RiderAppearance& CustomLookOf(PlayerProfile& profile, bool street);

/// Sets "custom_rider" and "custom_bike" and copies the look of the class, the bike record and the
/// personal logo into the block, and the rider's number; the rider's name is the edited name, or the
/// profile's while that is empty.
void ApplyCustomRider(PlayerGameData& block, const PlayerProfile& profile, bool street);
/// The experience the custom rider's credits bought, in place of the block's built-in rider's.
void ApplyCustomRiderExperience(PlayerGameData& block, const PlayerProfile& profile);
class cPartsCatalogue;
/// The upgrades of the parts fitted to a custom bike record, each sum of modifiers as the block's percent.
void ApplyFittedParts(PlayerGameData& block, const BikeCustomisation& bike, const cPartsCatalogue& catalogue);
