#pragma once
// The bikes' design data: the handling files of assets/handling/, packed into the design-data archive of
// each class of bike. Both classes read one global handling set, so both archives carry the same files.

#include "rules/archive_plan.h"

void AddDesignDataRules(cArchivePlan& archives);
/// The garage's parts catalogue, checked as the game reads it.
void AddPartsCatalogueRules(cArchivePlan& archives);
