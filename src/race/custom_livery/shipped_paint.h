#pragma once
// The shipped liveries' paint with another race number: each shipped livery carries the number of the
// built-in rider of its team and bike, and a bike ridden under another number (the player's) has its paint
// read back and its panels painted again.
#include "race/custom_livery/livery_image.h"

#include <string>
#include <string_view>

/// The number baked into the shipped livery "TEAM_BIKE": that of the built-in rider of the team on that
/// bike, 0 when none rides it (its panels are left off) or for no livery.
int ShippedLiveryNumber(std::string_view livery);

/// The "paint" texture of a texture file (its path without ".textures"), level 0 decoded into an image;
/// false when the file, or a flat DXT1 or A8R8G8B8 "paint" record in it, is missing or damaged.
bool ReadPaintTexture(const std::string& file, sLiveryImage& paint);

/// The paint of a texture file with the number (above 0) on its panels; false as ReadPaintTexture.
bool RenumberedPaint(const std::string& file, int number, sLiveryImage& paint);
