#pragma once
// The countries' flags: one line of assets/art/flags/flags.txt per country code, drawn into frontend.ark as
// "flag_<code in small letters>.tex" for every code of the game's country table.

#include "rules/archive_plan.h"

#include <string>
#include <vector>

/// One flag: a pattern of plain fields and an optional emblem in the middle.
struct sFlagDesign
{
    std::string mCode;                 ///< Three capital letters
    std::string mPattern;              ///< "bands_h", "bands_v", "cross", "saltire", "hoist", "diagonal", ...
    std::vector<std::string> mColours; ///< "#rrggbb", as many as the pattern takes
    std::string mEmblem;               ///< Empty, "star", "disc", "ring" or "diamond"
    std::string mEmblemColour;
};

/// Parses the table; false with the line and reason of the first fault (line 0: the table as a whole).
bool ParseFlagTable(const std::string& text, std::vector<sFlagDesign>& out, int& faultLine, std::string& reason);
/// The flag as a 128 x 128 SVG, the flag itself 3:2 across the middle.
std::string FlagSvg(const sFlagDesign& flag);
/// "flag_gbr.tex" for "GBR".
std::string FlagEntryName(const std::string& code);

void AddFlagArtRules(cArchivePlan& archives);
