#pragma once
// What the game data adds to the competitor blocks that the game flow declares
// (game/settings/player_blocks.h): the short names and the clamped copy of a block's values.
#include "game/settings/player_blocks.h"

inline constexpr int kNameLength = 120;

/// Sets the block's full name and its short name: from the full name, move past each blank that is
/// followed by a capital A to Z; the rest is the short name. fullShort makes the short name the full
/// name; an empty text clears both.
void FindSurname(PlayerGameData& block, const char* text, bool fullShort);
/// The short name FindSurname last gave the block's slot.
const char* ShortName(const PlayerGameData& block);
/// The bike's mesh name; the track does not change it.
const char* RacerMeshName(const PlayerGameData& block, int trackId);
