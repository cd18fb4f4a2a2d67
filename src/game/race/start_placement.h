#pragma once
// Where the bikes start: on the grid, in the pit lane, or the first bike with a rolling start at the
// track's rolling-start point, already moving at a speed that the next stretch of track allows.
#include "game/race/race_state.h"

enum class eStartPlacement : uint8_t
{
    Grid,
    FirstRollingOthersSpread, ///< The first bike rolling, the others spread round the lap
    FirstPitOthersSpread,     ///< The first bike in the pit lane, the others spread round the lap
    AllPitLane,
};

/// The placement at set-up, from the start switches, the track and the mode.
eStartPlacement ChooseStartPlacement(int trackId);

/// Once at start-up: the tracks' rolling-start points from "root_archive|frontend/rollingstart.params";
/// a missing file keeps every point at 0.
void LoadRollingStartParams();

/// m/s, between 30 (a sharp bend within the 23 nodes ahead of node) and 70 (straight).
float RollingStartSpeedLimit(const TrackSpline& spline, int node);
/// The node of a rolling start: the track's start fraction (or 1 minus its reversed one), wrapped.
int RollingStartNode(const TrackSpline& spline, int trackId, bool reversed);
/// Puts the bike at the rolling-start node, facing along the track and moving at the scaled limit.
void PlaceRollingStart(cRace& race, cRaceBike& bike);

/// With "rollingstart/03: AI Control", the computer rides a rolling start's first lap.
bool RollingStartAiDrives(const cRaceBike& bike);

/// The pit-lane start: at the track's pit start point of the race's direction, 3 units along it, on
/// the ground, at rest.
void PlacePitLaneStart(cRace& race, cRaceBike& bike);
/// The race set-up's placement, after every bike stands on the grid: the first bike rolling or in the
/// pit lane for a qualifying or practice session on a circuit, or every bike in the pit lane.
void PlaceBikesAtStart(cRace& race);

/// The racing phase's entry: the first bike's rolling or pit-lane start of a qualifying, practice or
/// time-trial session.
void PlaceFirstBikeForSession(cRace& race, cRaceBike& bike);
