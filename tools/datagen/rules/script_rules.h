#pragma once
// The game's data scripts (assets/scripts/NAME.lua): each is compiled to check it, then copied unchanged
// to where the game's script look-up finds it in English: "scripts/NAME.English.lua" in the data folder,
// and the AI lists as the entry "ailist.English.lua" of the archive "scripts.ark".

#include "frame/product.h"
#include "rules/archive_plan.h"

/// A script's bytes, unchanged; false with a fault against the source (its line when Lua names one)
/// when it does not compile or is a precompiled chunk.
bool CheckedScript(cBuildContext& context, const std::string& source, std::vector<uint8_t>& bytes);

/// The season script's tables as the game reads them; false with a fault naming the source and the first
/// value that is missing or out of its range.
bool CheckedSeasonTables(cBuildContext& context, const std::string& source, const std::vector<uint8_t>& bytes);

void AddScriptRules(std::vector<sProduct>& products, cArchivePlan& archives);
