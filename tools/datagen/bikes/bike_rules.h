#pragma once
// The rule that builds the bikes. Each class has a description "bikes/CLASS.bike" and an archive in the
// data folder, "bikes_main/kv.ark" for the championship and "bikes_extreme/ex.ark" for the street class,
// which the game reads as "bike_kv_archive|kv/..." and "bike_ex_archive|ex/...": the five part models,
// "bike.rig", "bike.textures", "bike.shaderinst" and one "livery_TEAM_BIKE.textures" for each built-in
// rider's team and bike, in the colours of "bikes/teams.colours" with the rider's race number.

#include "rules/archive_plan.h"

#include <map>
#include <span>
#include <string>
#include <vector>

class cBuildContext;

struct sBikeLivery
{
    std::string mKey; ///< "TEAM_BIKE"
    std::string mTeam;
    std::string mBike;
    int mNumber = 0;
};

/// A team's livery colours: base and stripe, red, green and blue from 0 to 1.
struct sTeamColours
{
    float mBase[3] = {1, 1, 1};
    float mStripe[3] = {0, 0, 0};
};

/// "bikes/teams.colours": a line per team of its name and six colour values.
constexpr const char* kTeamColoursSource = "bikes/teams.colours";
/// The teams of the team script.
std::span<const char* const> TeamNames();
/// Reads the team colours; false, with the fault reported, when a line lacks a value.
bool ReadTeamColours(cBuildContext& context, std::map<std::string, sTeamColours>& teams);

/// The liveries that the riders' script gives the bikes of a class ("kv" or "ex").
std::vector<sBikeLivery> RiderLiveries(const std::string& riders, const std::string& bikeClass);

void AddBikeRules(cArchivePlan& archives);
