#pragma once
// The controller-button and key icons that texts and the button bar show, and the front end's network and
// locked-track symbols: SVG sources under assets/art/icons drawn into textures of the front end's archive.

#include "rules/archive_plan.h"

void AddButtonIconArtRules(cArchivePlan& archives);
