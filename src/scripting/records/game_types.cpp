#include "scripting/records/game_types.h"

#include <cstddef>

namespace Scripting
{
namespace
{

sIndexedType gIndexed[4];

constexpr const char* kWeatherNames[] = {"sunny", "cloudy", "rainy", "real", "random", "max"};
constexpr const char* kGameTypeNames[] = {"kv", "extreme", "career"};
constexpr const char* kQualifyTypeNames[] = {"kv", "drag", "stunt", "timed", "checkPoint", "jump", "bulldog", "lap"};
constexpr const char* kChampionshipNames[] = {"kv", "ex600"};

template <size_t N>
const char* NameAt(const char* const (&names)[N], int index)
{
    return index >= 0 && index < static_cast<int>(N) ? names[index] : nullptr;
}

} // namespace

void SetIndexedType(eIndexedType type, const sIndexedType& functions)
{
    gIndexed[static_cast<int>(type)] = functions;
}

const sIndexedType& IndexedType(eIndexedType type)
{
    return gIndexed[static_cast<int>(type)];
}

int WeatherCount()
{
    return 6;
}

const char* WeatherName(int index)
{
    return NameAt(kWeatherNames, index);
}

int GameTypeCount()
{
    return 3;
}

const char* GameTypeName(int index)
{
    return NameAt(kGameTypeNames, index);
}

int QualifyTypeCount()
{
    return 8;
}

const char* QualifyTypeName(int index)
{
    return NameAt(kQualifyTypeNames, index);
}

int ChampionshipCount()
{
    return 2;
}

const char* ChampionshipName(int index)
{
    return NameAt(kChampionshipNames, index);
}

} // namespace Scripting
