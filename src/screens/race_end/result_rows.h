#pragma once
// What each row of the results table shows, read from the race's standings: the classified riders with
// their position and result, then, when some riders are ghosted, two separators (the second carries the
// "not classified" heading) and those riders by name alone.
#include "game/race/race_standings.h"

#include <array>
#include <cstdint>

enum class eResultRow : int32_t
{
    Rider,     ///< A classified rider: position box, name and result
    Separator, ///< An empty row
    Heading,   ///< The second separator: the heading of the riders who are not classified
    Unranked,  ///< A rider after the separators: his name alone
};

struct sResultRow
{
    eResultRow mKind = eResultRow::Separator;
    const cRaceBike* mBike = nullptr;
    bool mLocal = false;   ///< A local human's row, drawn in the lighter set
    int32_t mPosition = 0; ///< Classified position from 0
    char mName[kStandingText] = {};
    char mResult[kStandingText] = {}; ///< Race time, gap, laps behind or score; empty when there is none
};

struct sResultRows
{
    std::array<sResultRow, kStandingEntries> mRows{};
    int32_t mCount = 0;
    /// The first row of a local human, mCount when there is none.
    int32_t FirstLocal() const;
};

/// The rows of the standings; the result column follows the scoring.
void BuildResultRows(const sRaceStandings& standings, eScoringMode scoring, sResultRows& out);
