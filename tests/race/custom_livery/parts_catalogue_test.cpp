#include "race/custom_livery/parts_catalogue.h"

#include "game/season/season_garage.h"
#include "game/settings/player_blocks.h"
#include "race/custom_livery/custom_participant.h"
#include "scripting/records/records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Two categories of a stock part and two upgrades each.
constexpr const char* kSmall = R"(/superbike:
/street:
/street/engine:
name = 'Engine';
/street/engine/stock:
name = 'Stock Engine'; id = 1; cost = 0; stock = true;
modifiers = [0 0 0 0 0 0 0 0];
/street/engine/tune:
name = 'Tune'; id = 2; cost = 500;
modifiers = [10 0 0 8 0 0 0 0];
/street/engine/race:   # the best engine
name = 'Race'; id = 3; cost = 3000;
modifiers = [40 0 -5 30 0 0 0 0];
/street/brakes:
name = 'Brakes';
/street/brakes/stock:
name = 'Stock Brakes'; id = 10; cost = 0; stock = true;
modifiers = [0 0 0 0 0 0 0 0];
/street/brakes/pads:
name = 'Pads'; id = 11; cost = 700;
modifiers = [0 20 0 0 0 0 0 3];
/street/brakes/race:
name = 'Race Brakes'; id = 12; cost = 0;
modifiers = [15 20 0 0 0 0 0 3];
)";

cPartsCatalogue Small()
{
    cPartsCatalogue catalogue;
    int line = 0;
    std::string reason;
    EXPECT_TRUE(catalogue.Parse(kSmall, line, reason)) << line << ": " << reason;
    return catalogue;
}
/// The project's own catalogue, as the data builder reads it.
void ReadShipped(cPartsCatalogue& catalogue)
{
    std::ifstream file(std::string(KORVAN_SOURCE_DIR) + "/assets/frontend/bike_parts.params");
    std::stringstream text;
    text << file.rdbuf();
    int line = 0;
    std::string reason;
    ASSERT_TRUE(catalogue.Parse(text.str(), line, reason)) << line << ": " << reason;
}
} // namespace

TEST(PartsCatalogue, TheShippedCatalogueHoldsEightStreetCategoriesOfAStockPartAndThreeUpgrades)
{
    cPartsCatalogue catalogue;
    ASSERT_NO_FATAL_FAILURE(ReadShipped(catalogue));
    EXPECT_EQ(catalogue.Root(0), -1) << "the championship bikes' garage sells no parts";
    const int32_t root = catalogue.Root(1);
    ASSERT_GE(root, 0);
    ASSERT_EQ(catalogue.Node(root).mChildren.size(), 8u);
    for (int32_t category : catalogue.Node(root).mChildren)
    {
        int stock = 0, upgrades = 0;
        for (int32_t part : catalogue.Node(category).mChildren)
        {
            const sPartNode& node = catalogue.Node(part);
            ASSERT_TRUE(node.mIsPart);
            if (node.mStock)
                ++stock;
            else if (node.mCost >= 500 && node.mCost <= 6000)
                ++upgrades;
        }
        EXPECT_EQ(stock, 1) << catalogue.Node(category).mPath;
        EXPECT_EQ(upgrades, 3) << catalogue.Node(category).mPath;
    }
    EXPECT_EQ(catalogue.Node(catalogue.Node(root).mChildren[6]).mName, "Windscreen");
}

// The drawn bike's body: the stock one while nothing with a look is fitted, else a bodywork with an exhaust
// and a screen, each the fitted one or stock, so parts of different categories show together.
TEST(PartsCatalogue, FittedPartsWithALookReplaceTheirCategorysStockModelAndCombine)
{
    cPartsCatalogue catalogue;
    ASSERT_NO_FATAL_FAILURE(ReadShipped(catalogue));
    using Models = std::vector<std::string>;
    BikeCustomisation bike;
    bike.Reset();
    int32_t credits = 100000;
    EXPECT_EQ(FittedBodyModels(&bike, catalogue, 1, true), Models{});
    EXPECT_EQ(FittedBodyModels(nullptr, catalogue, 1, false), (Models{"body_panels", "exhaust"}))
        << "a model without a windscreen draws none";
    EXPECT_EQ(FittedBodyModels(nullptr, catalogue, 0, false), Models{}) << "the championship bikes have no parts";
    ASSERT_EQ(BuyPart(bike, catalogue, 104, credits, false), ePartPurchase::Bought); // an engine: no look
    EXPECT_EQ(FittedBodyModels(&bike, catalogue, 1, true), Models{});
    ASSERT_EQ(BuyPart(bike, catalogue, 204, credits, false), ePartPurchase::Bought);
    EXPECT_EQ(FittedBodyModels(&bike, catalogue, 1, true), (Models{"body_panels", "exhaust_race", "screen"}));
    ASSERT_EQ(BuyPart(bike, catalogue, 804, credits, false), ePartPurchase::Bought);
    ASSERT_EQ(BuyPart(bike, catalogue, 702, credits, false), ePartPurchase::Bought);
    EXPECT_EQ(FittedBodyModels(&bike, catalogue, 1, true),
              (Models{"body_race_fairing", "exhaust_race", "screen_double_bubble"}));
    EXPECT_EQ(FittedBodyModels(&bike, catalogue, 1, false), (Models{"body_race_fairing", "exhaust_race"}));
    // A part fitted but not owned, as a damaged record may hold it, shows nothing.
    bike.Reset();
    bike.mFittedParts[0] = 203;
    EXPECT_EQ(FittedBodyModels(&bike, catalogue, 1, true), Models{});
}

TEST(PartsCatalogue, AFaultIsRefusedWithItsLine)
{
    const std::string head = "/street:\n/street/engine:\nname = 'Engine';\n";
    const std::string part = "/street/engine/a:\nname = 'A'; id = 1; cost = 5;\n";
    struct sCase
    {
        std::string mText;
        int mLine;
        const char* mReason;
    } cases[] = {
        {head + part + "/street/engine/b:\nname = 'B'; id = 1; cost = 5;\n", 6, "repeated"},
        {head + part + "modifiers = [0 0 41 0 0 0 0 0];\n", 6, "modifier"},
        {head + part + "modifiers = [0 0 -31 0 0 0 0 0];\n", 6, "modifier"},
        {head + part + "modifiers = [0 0 1 0 0 0 0];\n", 6, "eight"},
        {head + "/street/engine/a:\nname = 'A'; id = 1; cost = 5\n", 5, "';'"},
        {head + "/street/engine/a:\ncolour = 3;\n", 5, "unknown"},
        {head + "/street/engine/a:\nname = 'A'; id = 1; cost = 5; modification = 3;\n", 5, "modification"},
        {head + "/street/brakes/a:\nname = 'A';\n", 4, "parent"},
        {"/street:\n/street/a:\nname = 'A'; id = 4;\n", 2, "outside a category"},
        {"/street:\nname = 'x';\n/street/c:\n", 3, "no name"},
        // Every category's best together: 40 + 25 in acceleration, beyond 60.
        {head + part +
             "modifiers = [40 0 0 0 0 0 0 0];\n/street/brakes:\nname = 'B';\n/street/brakes/x:\n"
             "name = 'X'; id = 2; cost = 1;\nmodifiers = [25 0 0 0 0 0 0 0];\n",
         1, "best"},
        {head + part +
             "modifiers = [-30 0 0 0 0 0 0 0];\n/street/brakes:\nname = 'B';\n/street/brakes/x:\n"
             "name = 'X'; id = 2; cost = 1;\nmodifiers = [-11 0 0 0 0 0 0 0];\n",
         1, "worst"},
    };
    for (const sCase& c : cases)
    {
        cPartsCatalogue catalogue;
        int line = 0;
        std::string reason;
        EXPECT_FALSE(catalogue.Parse(c.mText, line, reason)) << c.mText;
        EXPECT_EQ(line, c.mLine) << c.mText << reason;
        EXPECT_NE(reason.find(c.mReason), std::string::npos) << reason;
        EXPECT_EQ(catalogue.NodeCount(), 0);
    }
}

TEST(PartsCatalogue, FittingAPartTakesItsCategorysOtherOffAndTheStockPartLeavesTheCategoryEmpty)
{
    const cPartsCatalogue catalogue = Small();
    BikeCustomisation bike;
    bike.Reset();
    EXPECT_TRUE(IsPartFitted(bike, catalogue, 1)) << "a new bike has its stock parts on";
    EXPECT_EQ(FittedPartCount(bike), 0) << "stock parts are not counted as fitted";
    EXPECT_FALSE(FitPart(bike, catalogue, 2)) << "a part not owned is not fitted";
    ASSERT_TRUE(AddOwnedPart(bike, catalogue, 2));
    ASSERT_TRUE(AddOwnedPart(bike, catalogue, 3));
    ASSERT_TRUE(AddOwnedPart(bike, catalogue, 11));
    ASSERT_TRUE(FitPart(bike, catalogue, 11));
    ASSERT_TRUE(FitPart(bike, catalogue, 3));
    EXPECT_EQ(bike.mFittedParts[0], 3);
    EXPECT_EQ(bike.mFittedParts[1], 11);
    EXPECT_FALSE(IsPartFitted(bike, catalogue, 1));
    ASSERT_TRUE(FitPart(bike, catalogue, 2));
    EXPECT_EQ(bike.mFittedParts[0], 2) << "sorted, free slots last";
    EXPECT_EQ(bike.mFittedParts[1], 11);
    EXPECT_EQ(bike.mFittedParts[2], 0);
    EXPECT_EQ(FittedPartCount(bike), 2);
    EXPECT_FALSE(IsPartFitted(bike, catalogue, 3));
    ASSERT_TRUE(FitPart(bike, catalogue, 1));
    EXPECT_EQ(bike.mFittedParts[0], 11) << "the stock engine takes no slot";
    EXPECT_EQ(bike.mFittedParts[1], 0);
    EXPECT_TRUE(IsPartFitted(bike, catalogue, 1));
    EXPECT_FALSE(AddOwnedPart(bike, catalogue, 99)) << "an unknown part";
    EXPECT_EQ(bike.mOwnedParts[3], 0) << "owning an owned or stock part stores nothing";
    ASSERT_TRUE(AddOwnedPart(bike, catalogue, 2));
    ASSERT_TRUE(AddOwnedPart(bike, catalogue, 10));
    EXPECT_EQ(bike.mOwnedParts[3], 0);
}

TEST(PartsCatalogue, ABuyChargesOnlyWhenThePartIsStored)
{
    const cPartsCatalogue catalogue = Small();
    BikeCustomisation bike;
    bike.Reset();
    int32_t credits = 600;
    EXPECT_EQ(BuyPart(bike, catalogue, 11, credits, false), ePartPurchase::TooFewCredits);
    EXPECT_EQ(credits, 600);
    EXPECT_EQ(BuyPart(bike, catalogue, 2, credits, false), ePartPurchase::Bought);
    EXPECT_EQ(credits, 100);
    EXPECT_TRUE(IsPartFitted(bike, catalogue, 2));
    EXPECT_EQ(BuyPart(bike, catalogue, 2, credits, false), ePartPurchase::NotForSale) << "owned already";
    EXPECT_EQ(BuyPart(bike, catalogue, 3, credits, true), ePartPurchase::Bought) << "free parts on";
    EXPECT_EQ(credits, 100);

    // A full owned list: the part cannot be stored, and nothing is taken for it.
    for (int32_t& slot : bike.mOwnedParts)
        if (slot == 0)
            slot = 5000;
    credits = 10000;
    EXPECT_EQ(BuyPart(bike, catalogue, 11, credits, false), ePartPurchase::NoRoom);
    EXPECT_EQ(credits, 10000);
    EXPECT_FALSE(IsPartFitted(bike, catalogue, 11));
}

TEST(PartsCatalogue, ABikeSellsForItsLiveryAndThePricesOfThePartsItOwns)
{
    const cPartsCatalogue catalogue = Small();
    BikeCustomisation bike;
    bike.Reset();
    // Each slot counts, a repeated id too; a stock part is worth nothing and an unknown id adds nothing.
    bike.mOwnedParts[0] = 2;
    bike.mOwnedParts[1] = 3;
    bike.mOwnedParts[4] = 2;
    bike.mOwnedParts[5] = 777;
    bike.mOwnedParts[6] = 1;
    bike.mFittedParts[0] = 11; // fitted but not owned: not the bike's to sell
    EXPECT_EQ(OwnedPartsValue(bike, catalogue), 4000);
    BikeLiveryData livery;
    livery.mSellingCost = 9000;
    EXPECT_EQ(BikeResaleValue(livery, bike, &catalogue), 13000);
    EXPECT_EQ(BikeResaleValue(livery, bike, nullptr), 9000) << "no catalogue, no parts priced";
}

TEST(PartsCatalogue, TheSumsCountOwnedFittedPartsOnceAndCanLeaveACategoryOut)
{
    const cPartsCatalogue catalogue = Small();
    BikeCustomisation bike;
    bike.Reset();
    // As a damaged or edited record may hold them: an unknown id, a part not owned, one repeated.
    bike.mOwnedParts[0] = 3;
    bike.mOwnedParts[1] = 12;
    bike.mFittedParts[0] = 3;
    bike.mFittedParts[1] = 3;
    bike.mFittedParts[2] = 11;
    bike.mFittedParts[3] = 777;
    bike.mFittedParts[4] = 12;
    const PartModifiers sums = SumPartModifiers(bike, catalogue);
    EXPECT_EQ(sums[size_t(ePartModifier::Acceleration)], 55);
    EXPECT_EQ(sums[size_t(ePartModifier::Braking)], 20);
    EXPECT_EQ(sums[size_t(ePartModifier::Cornering)], -5);
    EXPECT_EQ(sums[size_t(ePartModifier::BrakeFishtail)], 3);
    const int32_t brakes = catalogue.Node(catalogue.FindPart(12)).mParent;
    EXPECT_EQ(SumPartModifiers(bike, catalogue, brakes)[size_t(ePartModifier::Acceleration)], 40);
}

TEST(PartsCatalogue, TheFittedPartsRideAsTheBlocksUpgrades)
{
    const cPartsCatalogue catalogue = Small();
    BikeCustomisation bike;
    bike.Reset();
    int32_t credits = 10000;
    ASSERT_EQ(BuyPart(bike, catalogue, 3, credits, false), ePartPurchase::Bought);
    ASSERT_EQ(BuyPart(bike, catalogue, 11, credits, false), ePartPurchase::Bought);
    PlayerGameData& block = CompetitorBlock(0);
    ApplyFittedParts(block, bike, catalogue);
    // Top speed is the throttle and acceleration the transmission, as the physics reads them.
    EXPECT_EQ(block.mUpgradeThrottle.Value(), 30);
    EXPECT_EQ(block.mUpgradeTransmission.Value(), 40);
    EXPECT_EQ(block.mUpgradeCornering.Value(), -5);
    EXPECT_EQ(block.mUpgradeBraking.Value(), 20);
    EXPECT_EQ(block.mUpgradeFishTail.Value(), 3);
    EXPECT_EQ(block.mUpgradeWheelie.Value(), 0);

    // Taken off again, the stock bike rides.
    ASSERT_TRUE(FitPart(bike, catalogue, 1));
    ASSERT_TRUE(FitPart(bike, catalogue, 10));
    ApplyFittedParts(block, bike, catalogue);
    EXPECT_EQ(block.mUpgradeThrottle.Value(), 0);
    EXPECT_EQ(block.mUpgradeBraking.Value(), 0);
}
