#include "../data/game_tables_fixture.h"
#include "data/player_profile.h"
#include "data/unlocks.h"
#include "game/season/season_garage.h"
#include "game/settings/career_settings.h"
#include "screens/front_end/bike_select_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

/// The game's own liveries, and a fresh profile whose street garage the tests fill.
class BikeChoices : public GameTablesFixture
{
protected:
    void SetUp() override
    {
        LoadTablesFrom(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
        mProfile = std::make_unique<PlayerProfile>();
        mProfile->Reset();
    }

    static std::vector<int32_t> LiveriesOf(GameType type)
    {
        std::vector<int32_t> liveries;
        for (int32_t i = 0; const BikeLiveryData* livery = GetBikeLiveryData(i); ++i)
            if (livery->mType == type)
                liveries.push_back(i);
        return liveries;
    }
    static std::vector<int32_t> Listed(const sBikeChoices& list)
    {
        std::vector<int32_t> liveries;
        for (const sBikeChoice& choice : list.mChoices)
            liveries.push_back(choice.mLivery);
        return liveries;
    }

    std::unique_ptr<PlayerProfile> mProfile;
};

// Every livery of the class, none of the other, none from the garage; the garage's bikes come first with the
// season's bike selected, and both lists together.
TEST_F(BikeChoices, TheFlagsListTheGaragesBikesAndEveryLiveryOfTheClass)
{
    const std::vector<int32_t> street = LiveriesOf(GameType::Extreme);
    ASSERT_GE(street.size(), 3u);
    const sBikeChoices every = ListBikeChoices(*mProfile, GameType::Extreme, BikePickerFlags::kEveryBike);
    EXPECT_EQ(Listed(every), street);
    for (const sBikeChoice& choice : every.mChoices)
    {
        EXPECT_EQ(choice.mGarageSlot, -1);
        EXPECT_EQ(choice.mGarageBike, nullptr);
        EXPECT_EQ(choice.mClass, GameType::Extreme);
        EXPECT_EQ(choice.mBikeModel, GetBikeLiveryData(choice.mLivery)->mModel.mIndex);
    }
    EXPECT_TRUE(ListBikeChoices(*mProfile, GameType::Extreme, BikePickerFlags::kGarage).mChoices.empty());

    // Two liveries that are never locked, in the garage's slot order.
    ASSERT_EQ(BuyBike(*mProfile, 1, street[1], true), eBikePurchase::Bought);
    ASSERT_EQ(BuyBike(*mProfile, 1, street[0], true), eBikePurchase::Bought); // the season's bike now
    const sBikeChoices garage = ListBikeChoices(*mProfile, GameType::Extreme, BikePickerFlags::kGarage);
    EXPECT_EQ(Listed(garage), (std::vector<int32_t>{street[1], street[0]}));
    EXPECT_EQ(garage.mSelection, 1);
    EXPECT_EQ(garage.mChoices[1].mGarageSlot, 1);
    EXPECT_EQ(garage.mChoices[1].mGarageBike, &mProfile->mSeasons[1].mChampionship.mOwnedBikes[1]);
    EXPECT_TRUE(ListBikeChoices(*mProfile, GameType::Kv, BikePickerFlags::kGarage).mChoices.empty())
        << "the street garage holds no championship bike";

    const sBikeChoices both =
        ListBikeChoices(*mProfile, GameType::Extreme, BikePickerFlags::kGarage | BikePickerFlags::kEveryBike);
    ASSERT_EQ(both.mChoices.size(), street.size() + 2);
    EXPECT_EQ(both.mChoices[2].mGarageSlot, -1);
}

// Accept never takes a locked bike; it takes any other with the accept-any flag; Y is offered only in the street class
// with its flag, on an unlocked bike of another class or one of several garage bikes.
TEST_F(BikeChoices, AcceptAndTheYActionFollowTheFlagsTheLockAndTheGarage)
{
    using F = uint32_t;
    const std::vector<int32_t> street = LiveriesOf(GameType::Extreme);
    ASSERT_EQ(BuyBike(*mProfile, 1, street[0], true), eBikePurchase::Bought);
    sBikeChoices one = ListBikeChoices(*mProfile, GameType::Extreme, BikePickerFlags::kGarage);
    ASSERT_EQ(one.mChoices.size(), 1u);
    EXPECT_FALSE(MayOfferBikeAction(one, 0, GameType::Extreme, BikePickerFlags::kYAction))
        << "a single garage bike of the class cannot be sold from here";
    ASSERT_EQ(BuyBike(*mProfile, 1, street[1], true), eBikePurchase::Bought);
    sBikeChoices two = ListBikeChoices(*mProfile, GameType::Extreme, BikePickerFlags::kGarage);
    EXPECT_TRUE(MayOfferBikeAction(two, 0, GameType::Extreme, BikePickerFlags::kYAction));
    EXPECT_FALSE(MayOfferBikeAction(two, 0, GameType::Extreme, 0));
    EXPECT_FALSE(MayOfferBikeAction(two, 0, GameType::Kv, BikePickerFlags::kYAction));
    EXPECT_FALSE(MayOfferBikeAction(two, 5, GameType::Extreme, BikePickerFlags::kYAction));

    sBikeChoice garageBike = two.mChoices[0];
    sBikeChoice shopBike;
    shopBike.mLivery = street[1];
    shopBike.mClass = GameType::Extreme;
    sBikeChoice locked = shopBike;
    locked.mLocked = true;
    const struct
    {
        const char* mName;
        const sBikeChoice& mChoice;
        GameType mType;
        F mFlags;
        bool mTaken;
    } cases[] = {
        {"a shop bike", shopBike, GameType::Extreme, 0, true},
        {"a locked bike", locked, GameType::Extreme, 0, false},
        {"a locked bike, any accepted", locked, GameType::Extreme, BikePickerFlags::kAcceptAny, false},
        {"a garage bike of the class", garageBike, GameType::Extreme, 0, true},
        {"a garage bike of another class", garageBike, GameType::Kv, 0, false},
        {"a garage bike of another class, any accepted", garageBike, GameType::Kv, BikePickerFlags::kAcceptAny, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayTakeBikeChoice(c.mChoice, c.mType, c.mFlags), c.mTaken) << c.mName;
}

// Which liveries a new profile finds locked: those with a custom livery number past the first three, until
// their unlock bit is set or the liveries' switch is on; a livery without a number never is.
TEST_F(BikeChoices, ALiveryIsLockedByItsCustomLiveryNumberUntilItsBitOrTheSwitchOpensIt)
{
    GiveNewProfileUnlocks(*mProfile);
    const struct
    {
        const char* mLivery;
        int mNumber;
        bool mNewProfile; ///< Unlocked on a new profile
    } cases[] = {
        {"amberline_kv_a1", -1, true}, {"amberline_ex_a1", -1, true},   {"amberline_kv_a4", 0, true},
        {"halvard_kv_a4", 2, true},    {"brightwater_kv_b1", 3, false}, {"amberline_ex_a3", 9, false},
        {"zephyr_ex_d4", 26, false},
    };
    for (const auto& c : cases)
    {
        const int livery = FindBikeLiveryIndex(c.mLivery);
        ASSERT_GE(livery, 0) << c.mLivery;
        EXPECT_EQ(CustomLiveryNumber(livery), c.mNumber) << c.mLivery;
        EXPECT_EQ(IsLiveryUnlocked(*mProfile, livery), c.mNewProfile) << c.mLivery;
        gCareerSettings.mUnlocks.mLiveries.Set(true);
        EXPECT_TRUE(IsLiveryUnlocked(*mProfile, livery)) << c.mLivery << " with the liveries' switch";
        gCareerSettings.mUnlocks.mLiveries.Set(false);
        if (c.mNumber < 0)
            continue;
        SetUnlockBit(mProfile->mUnlockBits, kCustomLiveryBit + c.mNumber);
        EXPECT_TRUE(IsLiveryUnlocked(*mProfile, livery)) << c.mLivery << " with its bit";
    }
    EXPECT_EQ(CustomLiveryNumber(-1), -1);

    // Every number stands on one livery, and a new career can buy a first bike of either class with the
    // money it starts with.
    std::vector<int> numbered(kCustomLiveryCount, 0);
    int cheapest[2] = {1 << 30, 1 << 30};
    for (int32_t i = 0; const BikeLiveryData* livery = GetBikeLiveryData(i); ++i)
    {
        if (CustomLiveryNumber(i) >= 0)
            ++numbered[size_t(CustomLiveryNumber(i))];
        else
        {
            int& price = cheapest[livery->mType == GameType::Extreme ? 1 : 0];
            price = std::min(price, livery->mBuyingCost);
        }
    }
    EXPECT_EQ(numbered, std::vector<int>(kCustomLiveryCount, 1));
    EXPECT_LE(cheapest[0], gCareerSettings.mMoney.mDebugInitialCurrency.Value());
    EXPECT_LE(cheapest[1], gCareerSettings.mMoney.mDebugInitialCurrency.Value());
}

// The garage lists the bikes the profile may ride before the locked ones, selecting the season's bike only
// among the first; the bikes for sale are marked locked where the profile has not opened their livery, and
// neither kind of locked bike is taken.
TEST_F(BikeChoices, LockedBikesComeLastInTheGarageAndAreNeverTaken)
{
    GiveNewProfileUnlocks(*mProfile);
    const int32_t open = FindBikeLiveryIndex("amberline_ex_a1");
    const int32_t shut = FindBikeLiveryIndex("amberline_ex_a3");
    ASSERT_EQ(BuyBike(*mProfile, 1, open, true), eBikePurchase::Bought);
    ASSERT_EQ(BuyBike(*mProfile, 1, shut, true), eBikePurchase::Bought); // the season's bike, slot 1
    ASSERT_EQ(BuyBike(*mProfile, 1, open, true), eBikePurchase::Bought);
    mProfile->mSeasons[1].mBike = 1;
    const sBikeChoices garage = ListBikeChoices(*mProfile, GameType::Extreme, BikePickerFlags::kGarage);
    EXPECT_EQ(Listed(garage), (std::vector<int32_t>{open, open, shut}));
    EXPECT_EQ(garage.mChoices[2].mGarageSlot, 1);
    EXPECT_TRUE(garage.mChoices[2].mLocked);
    EXPECT_FALSE(garage.mChoices[0].mLocked);
    EXPECT_EQ(garage.mSelection, 0) << "a locked season's bike is not selected";
    EXPECT_TRUE(MayTakeBikeChoice(garage.mChoices[0], GameType::Extreme, 0));
    EXPECT_FALSE(MayTakeBikeChoice(garage.mChoices[2], GameType::Extreme, 0));
    EXPECT_FALSE(MayOfferBikeAction(garage, 2, GameType::Extreme, BikePickerFlags::kYAction));

    const sBikeChoices sale = ListBikeChoices(*mProfile, GameType::Extreme, BikePickerFlags::kBuyBike);
    ASSERT_EQ(sale.mChoices.size(), LiveriesOf(GameType::Extreme).size());
    for (const sBikeChoice& choice : sale.mChoices)
    {
        EXPECT_EQ(choice.mLocked, !IsLiveryUnlocked(*mProfile, choice.mLivery)) << choice.mLivery;
        EXPECT_EQ(MayTakeBikeChoice(choice, GameType::Extreme, BikePickerFlags::kBuyBike), !choice.mLocked)
            << choice.mLivery;
    }

    SetUnlockBit(mProfile->mUnlockBits, kCustomLiveryBit + CustomLiveryNumber(shut));
    const sBikeChoices opened = ListBikeChoices(*mProfile, GameType::Extreme, BikePickerFlags::kGarage);
    EXPECT_EQ(Listed(opened), (std::vector<int32_t>{open, shut, open}));
    EXPECT_EQ(opened.mSelection, 1);
}

} // namespace
