#pragma once
// The sign-on screen: one panel per controller port, where each player joins and says who rides (a
// saved profile, a guest, or a new profile). It reports the four choices once every joined panel has
// decided; the caller signs the players in.

#include "data/player_profile.h"
#include "screens/framework/screen_data.h"

#include <array>
#include <cstdint>
#include <string>

/// What the caller asks the players to choose.
enum class eSignonChoice : int32_t
{
    Players = 0,   ///< Who plays (the first sign-on, or after leaving the profiles)
    OnePlayer = 3, ///< Exactly one of the signed-in players rides a single-player mode
    TwoOrMore = 4, ///< Two or more players
};

struct sSignonData : tScreenData<sSignonData>
{
    /// Per port: the chosen name (empty for a guest); meaningful only where mJoined is set.
    std::array<std::string, kMaxLocalPlayers> mNames;
    std::array<bool, kMaxLocalPlayers> mJoined{};
    /// Per port: the column's item count minus its selection (1 new profile, 2 guest, 3 or more a
    /// profile), 0 when the port did not join.
    std::array<int32_t, kMaxLocalPlayers> mFromEnd{};
    int32_t mTitleId = -1; ///< -1: the screen's own title
    bool mKeep = false;    ///< The block restores earlier choices: the recorded sign-in is kept
};

/// Shows the sign-on screen; firstSignOn makes its back ask whether to quit.
void ShowSignonScreen(const sSignonData& data, bool firstSignOn);

/// Records who is signed in, so that a cancelled choice or a return to the sign-on restores them.
void RememberSignIn();
/// Whether the sign-on is shown (entering, up or leaving).
bool IsSignonShown();
/// The recorded sign-in as a sign-on block.
sSignonData RecordedSignonData();

/// Runs the continuation with exactly one playing player; with several, asks which one rides first.
void ChoosePlayersThen(void (*continuation)(), eSignonChoice kind);
