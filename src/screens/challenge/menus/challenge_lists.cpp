#include "screens/challenge/menus/challenge_lists.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "data/unlocks.h"
#include "game/challenge/challenge_table.h"
#include "game/flow/cheats.h"
#include "game/settings/career_settings.h"
#include "scripting/records/records.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace
{

/// Whether a rider's key is the name with its spaces read as underscores, case ignored. The name is
/// taken to 63 characters, as a copy of it would be.
bool KeyMatchesName(const char* key, const char* name)
{
    constexpr int kCopied = 63;
    int i = 0;
    for (; i < kCopied && name[i] != '\0'; ++i)
    {
        const char wanted = name[i] == ' ' ? '_' : name[i];
        if (key[i] == '\0' ||
            std::tolower(static_cast<unsigned char>(key[i])) != std::tolower(static_cast<unsigned char>(wanted)))
            return false;
    }
    return key[i] == '\0';
}

} // namespace

bool AllChallengesOpen()
{
    return gCareerSettings.mUnlocks.mAllChallenges.Value() || gDebugCheats.mUnlockChallenges.Value();
}

bool ChallengeRowListed(const PlayerProfile& profile, int row)
{
    if (row == kTrainingRow)
        return true;
    if (row < 0 || row >= kTrainingRow)
        return false;
    if (AllChallengesOpen())
        return true;
    const sChallengeEntry* entry = ChallengeEntry(row, 0);
    return entry && ProfileAllowsTrack(profile, entry->mTrackId, 0);
}

int CountListedChallenges(const PlayerProfile& profile, int first, int end)
{
    int count = 0;
    for (int row = std::max(first, 0); row < std::min(end, kChallengeTableRows); ++row)
        if (ChallengeRowListed(profile, row))
            count += ChallengeCount(row);
    return count;
}

bool FindListedChallenge(const PlayerProfile& profile, int first, int index, int& row, int& number)
{
    if (index < 0)
        return false;
    int left = index;
    for (int r = std::max(first, 0); r < kChallengeTableRows; ++r)
    {
        if (!ChallengeRowListed(profile, r))
            continue;
        const int count = ChallengeCount(r);
        if (left < count)
        {
            row = r;
            number = left;
            return true;
        }
        left -= count;
    }
    return false;
}

int FirstChallengeWithoutMedal(const PlayerProfile& profile, int row)
{
    if (row < 0 || row >= kChallengeRows)
        return 0;
    const int count = std::min(ChallengeCount(row), kChallengesPerRow);
    for (int i = 0; i < count; ++i)
        if (profile.mChallenges[row][i].mMedal <= 0)
            return i;
    return 0;
}

sMedalCounts CountMedalsByKind(const PlayerProfile& profile)
{
    sMedalCounts counts;
    for (int row = 0; row < kTrainingRow; ++row)
        for (const sChallengeResult& result : profile.mChallenges[row])
        {
            counts.mGold += result.mMedal == 3 ? 1 : 0;
            counts.mSilver += result.mMedal == 2 ? 1 : 0;
            counts.mBronze += result.mMedal == 1 ? 1 : 0;
        }
    return counts;
}

int FollowedRiderIndex(const char* name)
{
    if (!name || name[0] == '\0')
        return 0;
    int index = 0;
    for (; index < kBuiltInRiderCount; ++index)
    {
        const BuiltInRiderData* rider = GetBuiltInRiderData(index);
        if (!rider)
            continue;
        const char* shown = rider->mName.Text();
        if (shown && std::string_view(shown) == name)
            break;
        const char* key = rider->mKey.Text();
        if (key && KeyMatchesName(key, name))
            break;
    }
    return index;
}
