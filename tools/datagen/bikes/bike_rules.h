#pragma once
// The rule that builds the bikes. Each class has a description "bikes/CLASS.bike" and an archive in the
// data folder, "bikes_main/kv.ark" for the championship and "bikes_extreme/ex.ark" for the street class,
// which the game reads as "bike_kv_archive|kv/..." and "bike_ex_archive|ex/...": the five part models,
// "bike.rig", "bike.textures", "bike.shaderinst" and one "livery_TEAM_BIKE.textures" for each built-in
// rider's team and bike, in the colours of "bikes/teams.colours" with the rider's race number.

#include "rules/archive_plan.h"

#include <string>
#include <vector>

struct sBikeLivery
{
    std::string mKey; ///< "TEAM_BIKE"
    std::string mTeam;
    std::string mBike;
    int mNumber = 0;
};

/// The liveries that the riders' script gives the bikes of a class ("kv" or "ex").
std::vector<sBikeLivery> RiderLiveries(const std::string& riders, const std::string& bikeClass);

void AddBikeRules(cArchivePlan& archives);
