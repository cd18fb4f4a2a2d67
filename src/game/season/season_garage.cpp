#include "game/season/season_garage.h"

#include "data/game_tables.h"
#include "race/custom_livery/parts_catalogue.h"

namespace
{

constexpr int kSlotsPerRow = 4;

const int32_t* Entry(const sSeasonRecord& season, int slot)
{
    return season.mOwnedBikes[slot / kSlotsPerRow][slot % kSlotsPerRow];
}

int32_t* Entry(sSeasonRecord& season, int slot)
{
    return season.mOwnedBikes[slot / kSlotsPerRow][slot % kSlotsPerRow];
}

bool ValidSeason(int season)
{
    return season == 0 || season == 1;
}

GameType SeasonClass(int season)
{
    return season == 1 ? GameType::Extreme : GameType::Kv;
}

} // namespace

bool GarageHolds(const sSeasonRecord& season, int slot)
{
    return slot >= 0 && slot < kGarageSlots && Entry(season, slot)[1] != 0;
}

int GarageLivery(const sSeasonRecord& season, int slot)
{
    return GarageHolds(season, slot) ? Entry(season, slot)[0] : -1;
}

int GarageCount(const sSeasonRecord& season)
{
    int count = 0;
    for (int slot = 0; slot < kGarageSlots; ++slot)
        count += GarageHolds(season, slot) ? 1 : 0;
    return count;
}

eBikePurchase CheckBikePurchase(const PlayerProfile& profile, int season, int livery, bool free)
{
    const BikeLiveryData* data = ValidSeason(season) ? GetBikeLiveryData(livery) : nullptr;
    if (!data || data->mType != SeasonClass(season))
        return eBikePurchase::NotForSale;
    if (!free && profile.mCredits < data->mBuyingCost)
        return eBikePurchase::NotEnoughMoney;
    if (GarageCount(profile.mSeasons[season]) >= kGarageSlots)
        return eBikePurchase::GarageFull;
    return eBikePurchase::Bought;
}

eBikePurchase BuyBike(PlayerProfile& profile, int season, int livery, bool free)
{
    const eBikePurchase check = CheckBikePurchase(profile, season, livery, free);
    if (check != eBikePurchase::Bought)
        return check;
    sSeasonRecord& record = profile.mSeasons[season];
    int slot = 0;
    while (GarageHolds(record, slot))
        ++slot;
    if (!free)
        profile.mCredits -= GetBikeLiveryData(livery)->mBuyingCost;
    Entry(record, slot)[0] = livery;
    Entry(record, slot)[1] = 1;
    BikeCustomisation& bike = record.mChampionship.mOwnedBikes[slot];
    bike.Reset();
    bike.mLivery = livery;
    // The championship class rides its own paint, never the team livery (the paint shop offers no other
    // style there): a new bike races in the blank paint that the garage shows until it is painted.
    if (season == 0)
        bike.mPaint.mStyle = 0;
    record.mBike = slot;
    return eBikePurchase::Bought;
}

int BikeResaleValue(const BikeLiveryData& livery, const BikeCustomisation& bike)
{
    return BikeResaleValue(livery, bike, PartsCatalogue());
}

int BikeResaleValue(const BikeLiveryData& livery, const BikeCustomisation& bike, const cPartsCatalogue* catalogue)
{
    return livery.mSellingCost + (catalogue ? OwnedPartsValue(bike, *catalogue) : 0);
}

bool CanSellBike(const PlayerProfile& profile, int season, int slot)
{
    return season == 1 && GetBikeLiveryData(GarageLivery(profile.mSeasons[season], slot)) != nullptr;
}

int SellBike(PlayerProfile& profile, int season, int slot)
{
    if (!CanSellBike(profile, season, slot))
        return -1;
    sSeasonRecord& record = profile.mSeasons[season];
    const int paid =
        BikeResaleValue(*GetBikeLiveryData(GarageLivery(record, slot)), record.mChampionship.mOwnedBikes[slot]);
    profile.mCredits += paid;
    Entry(record, slot)[0] = 0;
    Entry(record, slot)[1] = 0;
    record.mChampionship.mOwnedBikes[slot].Reset();
    if (record.mBike == slot)
        record.mBike = -1;
    return paid;
}
