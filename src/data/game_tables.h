#pragma once
// The game's record tables, read once at start-up from the scripts "tracks", "teams", "bikes", "riders"
// and "liveries" through the script lookup hook. Teams and bike models are stored in the sorted order
// of their script keys, so that their indices are the same on every run; the other tables keep it too.
#include "scripting/records/records.h"

#include <vector>

inline constexpr int kNoTrack = 35;
inline constexpr int kMaxBikeCategories = 16;
inline constexpr int kMaxBrands = 4;

/// The tables of one load; every Load... replaces its own table.
struct sGameTables
{
    std::vector<std::unique_ptr<TrackData>> mTracks; ///< In track-id order
    std::vector<std::unique_ptr<TeamData>> mTeams;
    std::vector<std::unique_ptr<BikeModelData>> mBikes;
    std::vector<std::unique_ptr<BuiltInRiderData>> mRiders;
    std::vector<std::unique_ptr<BikeLiveryData>> mBikeLiveries;
    std::vector<std::unique_ptr<RiderLiveryData>> mKvRiderLooks;
    std::vector<std::unique_ptr<RiderLiveryData>> mExtremeRiderLooks;
    std::vector<std::unique_ptr<HelmetData>> mRacerHelmets;
    std::vector<std::unique_ptr<HelmetData>> mFighterHelmets;
    std::vector<std::unique_ptr<BrandData>> mBrands; ///< At most kMaxBrands, sorted by key
    std::vector<std::unique_ptr<PixelLogoData>> mLogos;
    std::vector<std::string> mCategories; ///< At most kMaxBikeCategories names of up to 15 characters
};
sGameTables& GameTables();

/// Each loader reports a script that cannot be found or run and returns false; a table missing from
/// a script that runs leaves its records empty.
bool LoadTeams();
bool LoadBikeModels();
bool LoadRiders();
bool LoadTracks();
bool LoadLiveryTables();
/// Clears every table (string pools of the records stay with the scripting layer).
void ClearGameTables();

/// The 35 built-in track keys; a track's id is its key's position (0..17 circuits, 18..34 street).
const char* TrackKey(int trackId);
int TrackIdFromKey(const char* key); ///< kNoTrack when the key is not built in
/// The 33 bike set-up keys; the first 32 name the per-bike set-up folders.
inline constexpr int kBikeKeyCount = 33;
const char* BikeKey(int index);

/// The record of a track id; the first record when no id matches, null when no track is loaded.
const TrackData* GetTrackData(int trackId);
const char* GetTrackFilename(int trackId);
/// The id of the track of that game type whose "track_index" is index; kNoTrack when none.
int FindTrackByIndex(int index, GameType type);

int FindTeamIndex(const char* key);      ///< Exact key; 0 when none
int FindBikeModelIndex(const char* key); ///< Exact key; 0 when none
int FindOrAddBikeCategory(const char* name);
/// Null when the index is not below the loaded count.
const BikeModelData* GetBikeModelData(int index);
const BuiltInRiderData* GetBuiltInRiderData(int index);
/// The index GetBuiltInRiderData takes for the rider; -1 for none of the loaded riders.
int BuiltInRiderIndex(const BuiltInRiderData* rider);
const TeamData* GetTeamData(int index);
const BikeLiveryData* GetBikeLiveryData(int index);
int FindBikeLiveryIndex(const char* key); ///< 0 when none

/// The 44 three-letter country codes; a Country is an index into them.
inline constexpr int kCountryCount = 44;
const char* CountryCode(int index);

/// Laps of a laps choice of the menus ("debug/override_num_laps" is the game flow's to apply).
int SessionLengthForType(int lapsChoice, int trackId);
/// Championship points of a 0-based final position, for game types 0 and 1.
int PointsForPosition(int position, int gameType);
