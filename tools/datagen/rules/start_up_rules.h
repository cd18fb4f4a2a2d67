#pragma once
// Every product of the data folder that the builder knows today.

#include "frame/product.h"

void AddStartUpProducts(std::vector<sProduct>& products);
