#pragma once
// Videos: each film description in assets/video/ becomes an Ogg Theora file with Vorbis sound.

#include "frame/product.h"

void AddVideoProducts(std::vector<sProduct>& products);
