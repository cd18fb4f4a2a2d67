// The status icon of a lobby row, from its machine's race state and role.

#include <gtest/gtest.h>

#include "net/game/net_peer.h"
#include "net/screens/lobby_icons.h"

namespace
{
using NetGame::eRole;

TEST(LobbyRowIcon, FollowsTheRaceStateAndThenTheRole)
{
    struct sCase
    {
        int32_t mState;
        eRole mRole;
        eLobbyIcon mIcon;
    };
    const sCase cases[] = {
        {0, eRole::Racer, eLobbyIcon::None},
        {1, eRole::Racer, eLobbyIcon::Ready},
        {2, eRole::Racer, eLobbyIcon::InMenu},
        {3, eRole::Racer, eLobbyIcon::InRace},
        {4, eRole::Racer, eLobbyIcon::InRace},
        {5, eRole::Racer, eLobbyIcon::InRace},
        {6, eRole::Racer, eLobbyIcon::InMenu},
        {7, eRole::Racer, eLobbyIcon::FinishedRace},
        {8, eRole::Racer, eLobbyIcon::FinishedRace},
        {9, eRole::Racer, eLobbyIcon::FinishedRace},
        {10, eRole::Racer, eLobbyIcon::None},
        // The role speaks over every state but the menus and a pause.
        {1, eRole::Spectator, eLobbyIcon::Spectator},
        {5, eRole::Watching, eLobbyIcon::Spectator},
        {8, eRole::Commentator, eLobbyIcon::Commentator},
        {2, eRole::Spectator, eLobbyIcon::InMenu},
        {6, eRole::Commentator, eLobbyIcon::InMenu},
        {10, eRole::Spectator, eLobbyIcon::None},
        {-1, eRole::Racer, eLobbyIcon::None},
    };
    for (const sCase& c : cases)
    {
        EXPECT_EQ(LobbyRowIcon(false, c.mState, c.mRole), c.mIcon) << c.mState << " " << int(c.mRole);
        EXPECT_EQ(LobbyRowIcon(true, c.mState, c.mRole), eLobbyIcon::None) << "split screen";
    }
}
} // namespace
