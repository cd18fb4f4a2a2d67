#pragma once
// The menus describe a race entirely through settings before it loads: the game options and one
// competitor block per grid place. A set-up starts with ResetRaceSetup, then the track, then the human
// participants (the first takes block 0), then the computer riders; the race loader reads the result.

#include "game/settings/player_blocks.h"
#include "scripting/records/records.h"

#include <cstdint>

struct PlayerProfile;

/// Every race option to its set-up default, every competitor block off, no participant.
void ResetRaceSetup();

/// Stores the three assistance values (each halved) that participants take, as hundredths, into their
/// collision, handling and off-road help.
void SetAISkill(float collision, float handling, float offroad);

/// The track by id, with the weather (street tracks are raced dry) and the mirrored and reversed
/// variants; false for an id that is no track. While the soak test runs the race is marked as one of its
/// races and asks for its one screenshot.
bool SetRaceTrackById(int32_t trackId, int32_t weather, bool mirrored = false, bool reversed = false);

/// Appends a participant in the next block: its controller type, its rider (none keeps the block's
/// rider), its grid place and, for a local player, the profile whose options it takes and the port
/// that steers it. Null when every block is taken.
PlayerGameData* AddRaceParticipant(eBikeType type, const BuiltInRiderData* rider, int32_t gridPlace,
                                   const PlayerProfile* profile, int32_t port);

/// Appends a computer-controlled participant for a built-in rider: its grid place and the finish place the
/// riders' pace groups aim it at; no riding aids. Null when every block is taken.
PlayerGameData* AddRaceParticipantFromController(const BuiltInRiderData* rider, int32_t gridPlace, int32_t finishPlace,
                                                 eBikeType type);

/// One computer rider of a prepared grid: the rider and the finish place its pace group aims it at.
struct sGridEntry
{
    const BuiltInRiderData* mRider = nullptr;
    int32_t mFinishPlace = -1;
};

/// Places the grid's riders in its order, entry i on grid place i, or i + 1 from firstPlace on when skip
/// is set (the place a player already holds); at most count of them, and no more than the class has
/// enabled riders. Returns how many were added.
int32_t AddAIParticipants(const sGridEntry* grid, int32_t entries, int32_t count, int32_t firstPlace, bool skip,
                          GameType type);

/// Fills up to count places with the enabled built-in riders of the class in a random order, each on
/// the lowest free grid place below gridSize (the highest in a soak-test race); riders already on the grid
/// are skipped. Each is asked to finish in the order of the class's list among the riders drawn. Once the
/// grid holds "game/max_unique_ai_bikes" different bikes, the places left go to riders already drawn, on
/// bikes already loaded.
void AddRandomAIParticipants(GameType type, int32_t count, int32_t gridSize);

/// The demonstration race behind the title: one of the championship's circuits in turn from its own
/// random sequence, a full field of computer riders on hard, the grid and the lights, no replay.
void SetUpAttractRace();
/// Demonstration races set up since the start.
int32_t AttractRaceCount();

/// Blocks in use since the last reset.
int32_t RaceParticipantCount();

/// Whether the soak test runs ("autotest/memory" or "autotest/fps"): the menus then race every track in
/// turn without a player.
bool AutotestRunning();
/// Whether the race set up is one of the soak test's; its computer riders fill the grid from the back.
bool IsAutotestRace();
/// The soak test's next race: prints the table of the races so far, moves on to the next track and
/// weather and sets that race up with a full field of computer riders. After the last track it prints
/// that the test is complete, asks the program to end and returns false: nothing is set up.
bool SetUpNextAutotestRace();
