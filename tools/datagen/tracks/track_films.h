#pragma once
// The film of each track that the track picker's panel plays: a slow drift over the track's poster while
// the lap's ribbon is drawn in from the start line, then held whole, silent, looping.

#include "frame/product.h"

#include <vector>

/// "video/tracks/<folder>.vid" for every track.
void AddTrackFilmProducts(std::vector<sProduct>& products);
