#include "data/rider_looks.h"

#include "data/game_tables.h"

#include <cstring>

namespace
{
const std::vector<std::unique_ptr<RiderLiveryData>>& Looks(int32_t gameType)
{
    return gameType == 1 ? GameTables().mExtremeRiderLooks : GameTables().mKvRiderLooks;
}

const std::vector<std::unique_ptr<HelmetData>>& Helmets(eLookKind kind)
{
    return kind == eLookKind::StreetFighter ? GameTables().mFighterHelmets : GameTables().mRacerHelmets;
}

template <class T>
const T* Entry(const std::vector<std::unique_ptr<T>>& table, int32_t index)
{
    return index >= 0 && size_t(index) < table.size() ? table[size_t(index)].get() : nullptr;
}
} // namespace

int32_t CountLooks(int32_t gameType)
{
    return int32_t(Looks(gameType).size());
}

const RiderLiveryData* LookEntry(int32_t index, int32_t gameType)
{
    return Entry(Looks(gameType), index);
}

eLookKind LookKindOf(const RiderLiveryData& look, int32_t gameType)
{
    const char* type = look.mType.Text();
    if (std::strcmp(type, "KvRider") == 0)
        return eLookKind::ChampionshipRider;
    if (std::strcmp(type, "StreetRacer") == 0)
        return eLookKind::StreetRacer;
    if (std::strcmp(type, "StreetFighter") == 0)
        return eLookKind::StreetFighter;
    if (gameType != 1)
        return eLookKind::ChampionshipRider;
    return look.mStreetFighter ? eLookKind::StreetFighter : eLookKind::StreetRacer;
}

int32_t CountHelmets(eLookKind kind)
{
    return int32_t(Helmets(kind).size());
}

const HelmetData* HelmetEntry(int32_t index, eLookKind kind)
{
    return Entry(Helmets(kind), index);
}

void LiveryDesign::SetLook(int32_t index, int32_t gameType)
{
    const RiderLiveryData* look = LookEntry(index, gameType);
    if (!look)
    {
        index = 0;
        look = LookEntry(0, gameType);
    }
    mLook = index;
    mLookKind = look            ? LookKindOf(*look, gameType)
                : gameType == 1 ? eLookKind::StreetRacer
                                : eLookKind::ChampionshipRider;
}
