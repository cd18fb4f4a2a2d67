#pragma once
// Music: each tune description in assets/music/ becomes an Ogg Vorbis file of the music folder.

#include "frame/product.h"
#include "music/tune.h"

/// Parses a tune source, reporting a fault against it; false when it does not parse.
bool LoadTune(cBuildContext& context, const std::string& source, sTune& tune);

void AddSoundProducts(std::vector<sProduct>& products);
