#pragma once
// The game's own field types of the script records. The fixed enumerations carry their names here;
// the indexed types (countries, teams, bike models, categories) are looked up through the game data,
// which installs its tables with SetIndexedType.
#include <cstdint>

enum class Weather : int32_t
{
    Sunny = 0,
    Cloudy = 1,
    Rainy = 2,
};

enum class GameType : int32_t
{
    Kv = 0,
    Extreme = 1,
    Career = 2,
};

enum class QualifyType : int32_t
{
    Kv = 0,
    Drag = 1,
    Stunt = 2,
    Timed = 3,
    CheckPoint = 4,
    Jump = 5,
    Bulldog = 6,
    Lap = 7,
};

enum class Championship : int32_t
{
    Kv = 0,
    Ex600 = 1,
};

/// An index into the game data's country table.
enum class Country : int32_t
{
};

/// Indices into the loaded teams, bike models and categories; each constructs to zero.
struct Team
{
    int32_t mIndex = 0;
};
struct BikeModel
{
    int32_t mIndex = 0;
};
struct BikeCategory
{
    int32_t mIndex = 0;
};
struct Helmet
{
    int32_t mIndex = 0;
};

namespace Scripting
{

enum class eIndexedType : uint8_t
{
    Country,
    Team,
    BikeModel,
    BikeCategory,
};

/// What the game data offers for one indexed type: the number of values and their names (for tweak
/// variables), and the look-up of a script text (categories add a missing name).
struct sIndexedType
{
    int (*mCount)() = nullptr;
    const char* (*mName)(int index) = nullptr;
    int32_t (*mFind)(const char* text) = nullptr;
};
void SetIndexedType(eIndexedType type, const sIndexedType& functions);
const sIndexedType& IndexedType(eIndexedType type);

/// Names offered by the enumerations' tweak variables.
int WeatherCount();
const char* WeatherName(int index);
int GameTypeCount();
const char* GameTypeName(int index);
int QualifyTypeCount();
const char* QualifyTypeName(int index);
int ChampionshipCount();
const char* ChampionshipName(int index);

} // namespace Scripting
