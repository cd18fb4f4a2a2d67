#pragma once
// The table of English texts: one entry per text id, read from a hand-edited file. It needs nothing of
// the game's code, so that the text-id header can be made before any module compiles.
//
// A line is one of:
//     <id> <Name> [args=N] "<text>"      one entry; Name becomes the constant TextId::kName, or "-" for none
//     <first>-<last> - "<text>"          the same text for a run of entries that nothing names yet
//     # ...                              a comment; blank lines are ignored
// Texts take \" \\ and \n, and \[A] for the icon of button A (any printable letter). Markers: %1 to %N
// insert a formatted value, where N is the entry's args (0 when not given) and each of them appears at least
// once; %% is a percent sign. Every id from 0 to the last must be given exactly once. A text is never empty,
// except among the credit lines (ids 1184-1680), where an empty text is a gap.

#include <cstdint>
#include <string>
#include <vector>

/// The credit lines: an empty text there is a gap between the credits' groups, and nowhere else a text.
inline constexpr int kFirstCreditLine = 1184;
inline constexpr int kLastCreditLine = 1680;

struct sTextEntry
{
    std::string mName; ///< Without the "k"; empty when no constant is made
    std::string mText; ///< UTF-8
    int mArgs = 0;
    int mLine = 0;
};

struct sTextTable
{
    std::vector<sTextEntry> mEntries; ///< Index = text id
};

struct sTextError
{
    int mLine = 0;
    std::string mReason;
};

/// False with the first fault (its line and reason) when the table does not parse or its markers do not fit.
bool ParseTextTable(const std::string& source, sTextTable& table, sTextError& error);

/// The header of named constants for the code.
std::string TextIdHeader(const sTextTable& table);
