#pragma once
// The custom liveries' art, "frontend/livery_art.bin": the Latin-1 glyphs of the game's bold face in
// square cells, and the pixel logos of the logo table drawn as white shapes with coverage in alpha.
#include "race/custom_livery/livery_art.h"
#include "rules/archive_plan.h"

#include <string>

/// False with a reason when the face cannot be read.
bool BuildLiveryArt(const std::string& face, cLiveryArt& art, std::string& reason);
void AddLiveryArtRules(cArchivePlan& archives);
