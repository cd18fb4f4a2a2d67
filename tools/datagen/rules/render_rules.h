#pragma once
// The renderer's files: the list of global shader registers (which also marks the data folder) and the
// shader data of the catalogue.

#include "frame/product.h"
#include "render/shader/global_register_file.h"
#include "rules/archive_plan.h"

/// Reads the register list; false with a fault against it.
bool ParseGlobalRegisterList(cBuildContext& context, const std::string& source, sGlobalRegisterFile& file);

/// The register file and the shader files; the legacy shaders go into their archive.
void AddRenderProducts(std::vector<sProduct>& products, cArchivePlan& archives);
