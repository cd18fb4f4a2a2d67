#pragma once
// The options screen of a quick race: start, bike class and AI difficulty beside a panel that tells the
// race. The choices live in a record per player, kept between visits, so that the menus return to the
// same race after it.

#include "screens/framework/screen_data.h"
#include "scripting/records/records.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct BikeCustomisation;
struct PlayerProfile;
struct PlayerGameData;
enum class eBikeType : int32_t;

/// One mode's choices. Everything that reads a track, its flips or the weather first picks the
/// championship or street half by the game type.
struct sModeRaceSettings
{
    int32_t mKvTrack = -1; ///< A track id of the championship class, -1 none
    int32_t mKvFlips = 0;  ///< 1 mirrored, 2 reversed
    int32_t mWeather = 0;  ///< Championship class only
    int32_t mExTrack = -1; ///< A track id of the street class, -1 none
    int32_t mExFlips = 0;
    int32_t mGameType = 0;     ///< 0 championship bikes, 1 street bikes
    int32_t mAiDifficulty = 0; ///< 0..3: easy to legend
    int32_t mLaps = 2;         ///< 0..8: 1, 2, 3, 4, 5, 10, 15, 20 laps or the track's real distance
    /// The rider of each class, by the rider's key; empty for the first rider of the class.
    std::string mKvRider;
    std::string mExRider;
    /// The livery the profile's own rider rides in each class, a livery index; -1 for the bike of his own
    /// custom bike record.
    int32_t mKvLivery = -1;
    int32_t mExLivery = -1;

    GameType Type() const { return mGameType == 1 ? GameType::Extreme : GameType::Kv; }
    int32_t Track() const { return mGameType == 1 ? mExTrack : mKvTrack; }
    int32_t Flips() const { return mGameType == 1 ? mExFlips : mKvFlips; }
    std::string& Rider() { return mGameType == 1 ? mExRider : mKvRider; }
    const std::string& Rider() const { return mGameType == 1 ? mExRider : mKvRider; }
    int32_t& Livery() { return mGameType == 1 ? mExLivery : mKvLivery; }
    int32_t Livery() const { return mGameType == 1 ? mExLivery : mKvLivery; }
};

/// The quick-race record of a player's port.
sModeRaceSettings& QuickRaceRecord(int32_t port);
/// Takes the port's record from its signed-in profile, or leaves it as it is for a guest or nobody.
void ReadQuickRaceRecord(int32_t port);
/// Keeps the port's record in its signed-in profile (nothing for a guest or nobody).
void WriteQuickRaceRecord(int32_t port);
/// The same for the time trial, whose record has no laps.
sModeRaceSettings& TimeTrialRecord(int32_t port);
void ReadTimeTrialRecord(int32_t port);
void WriteTimeTrialRecord(int32_t port);

/// The riders a player may choose in a class: the enabled built-in riders of it, in table order.
std::vector<const BuiltInRiderData*> ListRiderChoices(GameType type);
/// The record's rider of its class: the chosen one while it is still a choice, else the first choice.
const BuiltInRiderData* PlayerRider(const sModeRaceSettings& record);

/// One choice of the rider picker: a built-in rider, or the profile's own rider on one livery.
struct sRiderChoice
{
    const BuiltInRiderData* mRider = nullptr; ///< Null for the profile's own rider
    int32_t mLivery = -1;                     ///< The own rider's livery index; -1 the bike of his own record
    bool mLocked = false;                     ///< Listed, never taken
};
/// The most choices a picker lists; the rest of a longer listing is left out.
inline constexpr size_t kMaxRiderChoices = 60;
/// The picker's choices of a class for a port's player. A signed-in player who is no guest has his own
/// rider first: on the bike of his own custom bike record, unless that is one of the custom liveries
/// below, and, with liveries, once on each custom livery of the class, the open ones before those his
/// profile has still to unlock. Then the built-in riders of the class, those he has not unlocked locked.
/// Nobody signed in: the built-in riders, none locked.
std::vector<sRiderChoice> ListRiderChoices(GameType type, int32_t port, bool liveries);
/// A choice's name in the picker: the built-in rider's name, the own rider's on his own bike, and on a custom
/// livery that livery's model and paint, since makers share model names and teams paint several models alike.
std::string RiderChoiceName(const sRiderChoice& choice, const PlayerProfile& profile);

/// The rider word of a record that rides the profile's own custom rider.
inline constexpr const char* kCustomRiderChoice = "*custom";
/// Whether the port's player has a custom rider to ride: a signed-in profile that is no guest's.
bool HasCustomRider(int32_t port);
/// Whether the record rides the port's custom rider.
bool RidesCustomRider(const sModeRaceSettings& record, int32_t port);
/// The livery the record's own rider rides: its chosen livery while that is a livery of the class, else
/// the one of the profile's custom bike record.
int32_t ChosenCustomLivery(const sModeRaceSettings& record, const PlayerProfile& profile);
/// The profile's custom bike record of the class with its livery replaced by the given one (-1 keeps the
/// record's own): his paint, colours, logos and parts on another bike. The profile is left as it is.
BikeCustomisation CustomBikeOnLivery(const PlayerProfile& profile, GameType type, int32_t livery);
/// The built-in rider whose grid block the custom rider takes: the first of the class riding the model
/// of the livery (-1: of the custom bike record's livery), else the class's first. Null without riders.
const BuiltInRiderData* CustomRiderBase(const PlayerProfile& profile, GameType type, int32_t livery = -1);
/// The name the custom rider races under: the edited name, else the profile's.
const char* CustomRiderName(const PlayerProfile& profile);
/// Enters the record's rider as a bike of the given kind: the port's custom rider, with its experience, on
/// the block of `CustomRiderBase` and his custom bike on the record's chosen livery, else the record's
/// built-in rider. A human rides with the port's profile;
/// other kinds only look like the player's rider. Null once the grid is full.
PlayerGameData* AddChosenRider(eBikeType kind, const sModeRaceSettings& record, int32_t gridPlace, int32_t port);

struct sEnumChoice;

/// The laps choices of the menus (1, 2, 3, 4, 5, 10, 15 and 20 laps, then the track's real distance),
/// indexed by a record's laps word.
std::span<const sEnumChoice> LapsChoices();

/// What the options screen reports for its extra button: the smaller menu of race options.
inline constexpr int32_t kRaceOptionsResult = 100;

/// Shows the quick-race options with its callback, at an item.
void ShowQuickRaceOptionsScreen(ScreenCallback callback, int32_t item);
/// Shows the time-trial options, with the chosen track's best times and open goals, at an item.
void ShowTimeTrialOptionsScreen(ScreenCallback callback, int32_t item);
/// The race options of the acting player's quick race (the laps and the player's options), or of the
/// time trial (the player's options).
void ShowPreRaceOptions(bool timeTrial = false);
