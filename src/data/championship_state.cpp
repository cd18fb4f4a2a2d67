#include "data/championship_state.h"

void StandingsEntry::Set(eStandingsKind kind, int competitor, float points)
{
    mKind = kind;
    mCompetitor = static_cast<int16_t>(competitor);
    mPoints = points;
}

void ClearRiderResultEntries(StandingsEntry (&table)[kStandingsEntries])
{
    for (StandingsEntry& entry : table)
        entry = StandingsEntry{};
}

ChampionshipState::ChampionshipState()
{
    for (BikeCustomisation& bike : mOwnedBikes)
    {
        bike = BikeCustomisation{};
        bike.mPaint.mStyle = 0;
        bike.mPaint.mDecals.Reset();
    }
}

void ChampionshipState::Reset(int gameType)
{
    mGameType = gameType;
    mStage = 0;
    mCompletedRounds = 0;
    mCurrentRound = 0;
    mRaceDoneBits = 0;
    mFinished = 0;
    for (sRoundTables& round : mRounds)
    {
        ClearRiderResultEntries(round.mQualifying);
        ClearRiderResultEntries(round.mRace);
        ClearRiderResultEntries(round.mStandings);
    }
    ClearRiderResultEntries(mStandings);
    mFields = sSeasonFields{};
}
