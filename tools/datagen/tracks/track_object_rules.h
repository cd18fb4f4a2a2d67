#pragma once
// The trackside objects that training sets out on a circuit: traffic cones and A-boards. The archive
// "tracks/instances.ark" holds each kind's model ("KIND.caff", ".textures", ".shaderinst") and its collision
// spheres ("KIND.collpoints"), which the game reads as "track_archive|instances/KIND..."; the loose file
// "instances/KIND.params" sets up the kind's body; and each circuit listed here gets its placement
// "FOLDER.instances" in its own archive.

#include "frame/product.h"
#include "rules/archive_plan.h"
#include "tracks/track_file_writers.h"

#include <cstdint>
#include <vector>

/// The placement file of a track: the kinds, then one record per object on the road after the line.
std::vector<uint8_t> WriteTrackObjectPlacement(const sTrackBuild& track);

void AddTrackObjectRules(std::vector<sProduct>& products, cArchivePlan& archives);
