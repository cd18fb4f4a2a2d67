#pragma once
// The challenges and training lessons: each source "assets/challenges/FOLDER.challenge" becomes the
// archive "challenges/FOLDER.ark" (its "game.cfg", "boxes.clg", "arrows.clg", "start.clg" and
// "instances.clg"), which the game reads as "challenges|FOLDER/..."; "challenges/arrows.ark" holds the
// guide arrows' pictures.
#include "rules/archive_plan.h"

#include <string>
#include <vector>

/// The folders that have a source, in table order.
const std::vector<std::string>& ChallengeFolders();
/// The circuit a folder is ridden on: its track key, or the training ground for the lessons.
std::string ChallengeTrackOf(const std::string& folder);

void AddChallengeRules(cArchivePlan& archives);
