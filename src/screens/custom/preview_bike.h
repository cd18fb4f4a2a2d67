#pragma once
// The bike a player's custom bike record is shown on in the editors: the class's model in the record's
// composed paint, and in the street class also in the record's shipped livery.
#include "data/livery_records.h"
#include "race/bike_draw/drawn_bike.h"
#include "race/custom_livery/livery_manager.h"

#include <memory>
#include <string>
#include <vector>

struct PlayerProfile;

/// The bike model a custom bike record is painted on: its livery's when that is of the class, else the
/// class's first.
std::string CustomBikeModelOf(const BikeCustomisation& bike, bool street);
/// The looks of the record's bike: the custom paint first, then for the street class the bike in its
/// record's shipped livery, which the team-colours style shows (the shape's own paint when that livery is
/// of another bike, as the race draws it), wearing the rider's race number.
std::vector<sBikeLook> CustomBikeLooks(const BikeCustomisation& bike, bool street,
                                       std::shared_ptr<const sLiveryImage> paint, int number);
/// The same looks with the record's custom paint composed into paint as the race draws it, from the
/// profile's number and personal logo.
std::vector<sBikeLook> ComposeCustomBikeLooks(const PlayerProfile& profile, const BikeCustomisation& bike, bool street,
                                              cCustomBikePaint& paint);
/// Which of those looks the record's style shows.
inline size_t CustomBikeLookShown(const BikeCustomisation& bike, size_t lookCount)
{
    return bike.mPaint.mStyle == 0 || lookCount == 0 ? 0 : lookCount - 1;
}
