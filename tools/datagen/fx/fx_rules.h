#pragma once
// The particles' data: their textures ("fx/particles.textures"), drawn here, and each track's effect
// settings ("FOLDER.fxparams" in the track's archive), the settings of the track's theme in
// "fx/THEME.params" of the assets.

#include "frame/product.h"
#include "render_files/texture_file.h"
#include "rules/archive_plan.h"

#include <vector>

/// The particle textures by name, as the file holds them.
std::vector<RenderFiles::sTextureSource> ParticleTextures();

void AddFxRules(std::vector<sProduct>& products, cArchivePlan& archives);
