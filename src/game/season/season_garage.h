#pragma once
// A career season's garage: the bikes bought for it, the season's bike among them, buying within the
// money and the garage's room, and selling at the bike's resale value (the street season only: the
// championship class earns nothing and sells nothing).
#include "data/player_profile.h"

struct BikeLiveryData;
class cPartsCatalogue;

inline constexpr int kGarageSlots = 32;

/// Whether a garage slot holds a bike; the livery index of that bike, -1 for none.
bool GarageHolds(const sSeasonRecord& season, int slot);
int GarageLivery(const sSeasonRecord& season, int slot);
int GarageCount(const sSeasonRecord& season);

enum class eBikePurchase
{
    Bought,
    NotEnoughMoney,
    GarageFull,
    NotForSale, ///< No such livery, or not of the season's class
};

/// What buying a livery for a career season would do; free purchases skip the money check.
eBikePurchase CheckBikePurchase(const PlayerProfile& profile, int season, int livery, bool free);
/// Buys it when the check allows: the price is taken unless free, the bike fills the first free slot
/// with a fresh custom record and becomes the season's bike.
eBikePurchase BuyBike(PlayerProfile& profile, int season, int livery, bool free);

/// What a garage bike sells for: its livery's selling cost and the prices of the parts it owns in the
/// game's parts catalogue (none without one).
int BikeResaleValue(const BikeLiveryData& livery, const BikeCustomisation& bike);
/// The same against a given catalogue, or none.
int BikeResaleValue(const BikeLiveryData& livery, const BikeCustomisation& bike, const cPartsCatalogue* catalogue);
/// Whether the garage bike may be sold: a street season's bike.
bool CanSellBike(const PlayerProfile& profile, int season, int slot);
/// Sells it when allowed: the resale value into the money, the slot emptied, and the season without a
/// bike when it was the season's. Returns the amount paid, -1 when nothing was sold.
int SellBike(PlayerProfile& profile, int season, int slot);
