#pragma once
// The renderable of skinned models. Drawn on the graphics card its vertices are deformed by the vertex
// program from the bones of the environment it is drawn with, so it draws its primitive group as a plain
// one does; models name it "cRenderableAnim" so that their renderables are known to be skinned.
#include "render/renderable/renderable.h"

namespace SkinnedModel
{

class cRenderableAnim : public Pigmo2::cRenderableGeom
{
public:
    bool LoadOld(Loader& loader, Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials,
                 std::span<Pigmo2::cVertexData* const> vertexData) override;
};

/// Enters "cRenderableAnim" into the renderable factory; false when the factory is full.
bool RegisterRenderableAnim(Pigmo2::cRenderableFactory& factory);

} // namespace SkinnedModel
