#pragma once
// The English texts: one table in assets/texts/ becomes the language's string file in the front end's
// archive and in the strings archive of the game folder.

#include "rules/archive_plan.h"

constexpr const char* kTextTableSource = "texts/english.txt";

void AddTextRules(cArchivePlan& archives);
