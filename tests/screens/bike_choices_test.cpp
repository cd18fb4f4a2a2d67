#include "../data/game_tables_fixture.h"
#include "data/player_profile.h"
#include "game/season/season_garage.h"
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

    ASSERT_EQ(BuyBike(*mProfile, 1, street[2], true), eBikePurchase::Bought);
    ASSERT_EQ(BuyBike(*mProfile, 1, street[0], true), eBikePurchase::Bought); // the season's bike now
    const sBikeChoices garage = ListBikeChoices(*mProfile, GameType::Extreme, BikePickerFlags::kGarage);
    EXPECT_EQ(Listed(garage), (std::vector<int32_t>{street[2], street[0]}));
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

// Accept takes any bike with the accept-any flag, else an unlocked one; Y is offered only in the street class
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
        {"a locked bike, any accepted", locked, GameType::Extreme, BikePickerFlags::kAcceptAny, true},
        {"a garage bike of the class", garageBike, GameType::Extreme, 0, true},
        {"a garage bike of another class", garageBike, GameType::Kv, 0, false},
        {"a garage bike of another class, any accepted", garageBike, GameType::Kv, BikePickerFlags::kAcceptAny, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayTakeBikeChoice(c.mChoice, c.mType, c.mFlags), c.mTaken) << c.mName;
}

} // namespace
