#include "render/skinning/renderable_anim.h"

namespace SkinnedModel
{

namespace
{
Pigmo2::cRenderable* CreateRenderableAnim()
{
    return new cRenderableAnim();
}
} // namespace

bool cRenderableAnim::LoadOld(Loader& loader, Pigmo2::cTextureManager* textures,
                              Pigmo2::cMaterialComboManager* materials,
                              std::span<Pigmo2::cVertexData* const> vertexData)
{
    if (!cRenderableGeom::LoadOld(loader, textures, materials, vertexData))
        return false;
    mFlags |= Pigmo2::kRenderableAnimated;
    return true;
}

bool RegisterRenderableAnim(Pigmo2::cRenderableFactory& factory)
{
    factory.Register("cRenderableAnim", CreateRenderableAnim);
    return factory.Find("cRenderableAnim") != nullptr;
}

} // namespace SkinnedModel
