#pragma once
// The rain's files: the rooster tails' models "models/bike_effects/bike_rooster_front" and "_rear", each
// with its ".caff", ".textures" and ".shaderinst". They are made from nothing but the builder itself.
#include "frame/product.h"

#include <vector>

void AddRainProducts(std::vector<sProduct>& products);
