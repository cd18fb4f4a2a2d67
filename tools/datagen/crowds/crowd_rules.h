#pragma once
// The crowd's files in pcdata/crowds/: the people's skeleton, models, materials and atlas, their clips, the
// asset database and the clip configuration; and the cut scenes' people in pcdata/cutscenes/. The placements
// go into each track's archive (trackart rules).
#include "frame/product.h"

#include <vector>

void AddCrowdProducts(std::vector<sProduct>& products);
