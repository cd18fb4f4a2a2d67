// The rider a local player enters a network session with, as the lobby's rider choice stores it.
#include "../../data/game_tables_fixture.h"
#include "data/profile_slots.h"
#include "net/screens/lobby_options.h"
#include "screens/front_end/race_options_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class NetworkRider : public GameTablesFixture
{
protected:
    void SetUp() override
    {
        LoadTablesFrom(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
        GetProfileSlot(1).mProfile.Reset();
        GetProfileSlot(1).mState = eSlotState::Playing;
    }
    void TearDown() override
    {
        GetProfileSlot(1) = ProfileSlot{};
        GameTablesFixture::TearDown();
    }
    static int32_t IndexOf(const BuiltInRiderData* rider)
    {
        const auto& all = GameTables().mRiders;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].get() == rider)
                return int32_t(i);
        return -1;
    }
};

// The own rider (-2) enters on the block of the class's rider it takes, only for a signed-in player who is no
// guest; a built-in rider enters as chosen, and an index that names no rider enters as none.
TEST_F(NetworkRider, TheOwnRiderEntersOnTheBlockItTakesAndOnlyWithAProfile)
{
    const PlayerProfile& profile = GetProfileSlot(1).mProfile;
    const int32_t kvBase = IndexOf(CustomRiderBase(profile, GameType::Kv));
    const int32_t exBase = IndexOf(CustomRiderBase(profile, GameType::Extreme));
    ASSERT_GE(kvBase, 0);
    ASSERT_GE(exBase, 0);
    const int32_t third = IndexOf(ListRiderChoices(GameType::Kv).at(2));
    const struct
    {
        const char* mName;
        int32_t mStored;
        bool mGuest;
        bool mStreet;
        bool mOwn;
        int32_t mIndex;
    } cases[] = {
        {"own rider, championship", -2, false, false, true, kvBase},
        {"own rider, street", -2, false, true, true, exBase},
        {"own rider of a guest", -2, true, false, false, -1},
        {"built-in rider", third, false, false, false, third},
        {"no choice", -1, false, false, false, -1},
        {"past the table", 1000, false, false, false, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        GetProfileSlot(1).mGuest = c.mGuest;
        GetProfileSlot(1).mProfile.mNetworkRider.mRider = c.mStored;
        EXPECT_EQ(RidesOwnNetworkRider(1), c.mOwn);
        EXPECT_EQ(NetworkRiderIndex(1, c.mStreet), c.mIndex);
    }
}

} // namespace
