#pragma once
// A race started from the command line, without the menus: the grid slots that have only their type
// set get a built-in rider of the track's class, each a different one while the class has riders
// left, with the rider's team, bike and livery; the human slots get what the menus would have given
// them. A value the command line set (a locked variable) is always kept.

struct BuiltInRiderData;
struct PlayerGameData;

/// The rider's name, bike, livery, looks and experience into the block; a locked setting keeps its value.
void ApplyBuiltInRider(const BuiltInRiderData& rider, PlayerGameData& block);

/// Fills the competitor blocks for the track. Human slots, in slot order, take the local players 0 to 3
/// and each a default profile; every slot in use gets "wet_weather" when rainy and its grid position
/// from its slot. The number of slots that were given a rider.
int SetUpDirectStartGrid(int trackId, bool rainy);
