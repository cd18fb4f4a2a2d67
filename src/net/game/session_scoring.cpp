#include "net/game/session_scoring.h"

#include <algorithm>
#include <array>

#include "data/game_tables.h"
#include "game/race/race_standings.h"
#include "net/game/net_peer.h"
#include "net/lib/session.h"

namespace NetGame
{
namespace
{
/// The time of a participant without a confirmed result: behind every real one.
constexpr int32_t kNoResultOrder = 151200;
/// The rating time of a racer who has not finished: rated last.
constexpr float kUnfinishedTime = 2160000.0f;

struct sRatedEntry
{
    float mTime = 0.0f;
    cNetPlayer* mPlayer = nullptr; ///< Null: an empty position
};

int32_t OrderOf(const sParticipant& entry)
{
    return entry.mConfirmedResult < 0 ? kNoResultOrder : entry.mConfirmedResult;
}

/// The player of a participant whose machine is still in the session; null for computer riders.
cNetPlayer* OwnerPlayer(const sParticipant& entry, const Net::cSession& session)
{
    if (entry.mIsAI || entry.mOwnerId == 0)
        return nullptr;
    auto* peer = static_cast<cNetPeer*>(session.FindPeer(MachineOf(entry.mOwnerId)));
    const int32_t player = entry.mOwnerId & 3;
    if (!peer || player >= peer->mPlayerCount)
        return nullptr;
    return &peer->Player(player);
}

void RateRace(std::array<sRatedEntry, kEloEntrants>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const sRatedEntry& a, const sRatedEntry& b) {
        if ((a.mPlayer != nullptr) != (b.mPlayer != nullptr))
            return a.mPlayer != nullptr;
        return a.mTime < b.mTime;
    });
    std::array<bool, kEloEntrants> takesPart{};
    std::array<float, kEloEntrants> base{};
    std::array<float, kEloEntrants> changes{};
    for (size_t i = 0; i < entries.size(); ++i)
    {
        takesPart[i] = entries[i].mPlayer != nullptr;
        base[i] = takesPart[i] ? entries[i].mPlayer->mStartRating : -1.0f;
    }
    ComputeEloChanges(takesPart, base, changes);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].mPlayer)
            entries[i].mPlayer->mRating = std::max(0.0f, base[i] + changes[i]);
}
} // namespace

void AwardPositionPoints(sSessionRace& table, cNetPlayer* const* awardPlayers, int32_t gameType)
{
    std::array<int32_t, kMaxParticipants> order{};
    const int32_t count = std::clamp(table.mParticipantCount, 0, kMaxParticipants);
    for (int32_t i = 0; i < count; ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.begin() + count, [&table](int32_t a, int32_t b) {
        return OrderOf(table.mParticipants[a]) < OrderOf(table.mParticipants[b]);
    });
    // Every participant takes a position, computer riders and riders without a result included.
    for (int32_t k = 0; k < count; ++k)
    {
        sParticipant& entry = table.mParticipants[order[size_t(k)]];
        cNetPlayer* player = awardPlayers[order[size_t(k)]];
        if (!player || entry.mConfirmedResult < 0)
            continue;
        entry.mScore = PointsForPosition(k, gameType);
        player->mRaceValue += entry.mScore;
    }
}

void ScoreSessionRace(sSessionRace& table, const Net::cSession& session)
{
    if (table.mOptionsChanged || table.mQualifying != 0)
        return;
    const int32_t count = std::clamp(table.mParticipantCount, 0, kMaxParticipants);
    std::array<sRatedEntry, kEloEntrants> rated{};
    std::array<cNetPlayer*, kMaxParticipants> award{};
    int32_t filled = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        sParticipant& entry = table.mParticipants[i];
        cNetPlayer* player = OwnerPlayer(entry, session);
        if (!player)
            continue;
        if (table.mRaceKind == eRaceKind::Normal && filled < kEloEntrants)
            rated[size_t(filled++)] = {entry.mFinished ? float(entry.mConfirmedResult) : kUnfinishedTime, player};
        if (entry.mFinished)
        {
            // What the previous scoring of this race gave is taken back before it is given again.
            player->mRaceValue -= entry.mScore;
            entry.mScore = 0;
            award[size_t(i)] = player;
        }
    }

    if (table.mRaceKind == eRaceKind::Normal || table.mRaceKind == eRaceKind::Timed)
        AwardPositionPoints(table, award.data(), table.mGameType);
    else
        for (int32_t i = 0; i < count; ++i)
            if (award[size_t(i)])
            {
                sParticipant& entry = table.mParticipants[i];
                entry.mScore = std::max(0, entry.mConfirmedResult);
                award[size_t(i)]->mRaceValue += entry.mScore;
            }

    if (table.mRaceKind == eRaceKind::Normal)
        RateRace(rated);
}
} // namespace NetGame
