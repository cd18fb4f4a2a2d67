#pragma once
// The renderer's start-up file: the list of global shader registers, which also marks the data folder.

#include "frame/product.h"
#include "render/shader/global_register_file.h"

/// Reads the register list; false with a fault against it.
bool ParseGlobalRegisterList(cBuildContext& context, const std::string& source, sGlobalRegisterFile& file);

void AddRenderProducts(std::vector<sProduct>& products);
