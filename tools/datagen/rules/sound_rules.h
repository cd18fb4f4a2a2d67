#pragma once
// Music: each tune description in assets/music/ becomes an Ogg Vorbis file of the music folder.
// Sounds: each sound set in assets/sounds/ becomes an event file and its bank in the sounds folder.

#include "frame/product.h"
#include "music/tune.h"
#include "sounds/sound_desc.h"

/// Parses a tune source, reporting a fault against it; false when it does not parse.
bool LoadTune(cBuildContext& context, const std::string& source, sTune& tune);

/// Parses a sound set, reporting a fault against it; false when it does not parse.
bool LoadSoundSet(cBuildContext& context, const std::string& source, sSoundSet& set);

void AddSoundProducts(std::vector<sProduct>& products);
