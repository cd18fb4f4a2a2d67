#include "screens/race_end/result_rows.h"

#include "core/format.h"
#include "core/str.h"
#include "game/race/race_scoring.h"
#include "game/race/race_state.h"

int32_t sResultRows::FirstLocal() const
{
    for (int32_t i = 0; i < mCount; ++i)
        if (mRows[size_t(i)].mLocal)
            return i;
    return mCount;
}

void BuildResultRows(const sRaceStandings& standings, eScoringMode scoring, sResultRows& out)
{
    out = {};
    int32_t separators = 0;
    for (int32_t i = 0; i < standings.mCount && out.mCount < kStandingEntries; ++i)
    {
        const sStandingEntry& entry = standings.mEntries[size_t(i)];
        sResultRow& row = out.mRows[size_t(out.mCount++)];
        if (!entry.mBike)
        {
            row.mKind = ++separators == 2 ? eResultRow::Heading : eResultRow::Separator;
            continue;
        }
        row.mBike = entry.mBike;
        row.mLocal = entry.mBike->Type() == eBikeType::Human;
        row.mPosition = entry.mPosition;
        row.mKind = separators == 0 ? eResultRow::Rider : eResultRow::Unranked;
        if (i < kStandingRows)
            StrCopy(row.mName, standings.mName[i]);
        if (row.mKind != eResultRow::Rider)
            continue;
        if (scoring == eScoringMode::ChampionshipFixedLength && i < kStandingRows)
            StrCopy(row.mResult, standings.mTime[i]);
        else if (scoring == eScoringMode::Tag)
        {
            const cRace* race = CurrentRace();
            StrFormat(row.mResult, "%d", race ? ShownTagScore(*race, *entry.mBike) : entry.mBike->mScores.mTagScore);
        }
        else if (scoring == eScoringMode::Stunt)
            StrFormat(row.mResult, "%d", entry.mBike->mScores.mStuntScore);
    }
}
