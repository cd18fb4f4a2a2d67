#include "render/skinning/renderable_anim.h"

namespace SkinnedModel
{

namespace
{
bool gMakeCpuRenderables = false;
cRenderableAnim::BatchDrawer gBatchDrawer = nullptr;

Pigmo2::cRenderable* CreateRenderableAnim()
{
    return new cRenderableAnim();
}
} // namespace

cRenderableAnim::cRenderableAnim()
{
    if (gMakeCpuRenderables)
        mSkinnedData = std::make_unique<cSkinnedVertexData>();
}

void cRenderableAnim::SetMakeCpuRenderables(bool on)
{
    gMakeCpuRenderables = on;
}

bool cRenderableAnim::MakeCpuRenderables()
{
    return gMakeCpuRenderables;
}

void cRenderableAnim::SetBatchDrawer(BatchDrawer drawer)
{
    gBatchDrawer = drawer;
}

bool cRenderableAnim::LoadOld(Loader& loader, Pigmo2::cTextureManager* textures,
                              Pigmo2::cMaterialComboManager* materials,
                              std::span<Pigmo2::cVertexData* const> vertexData)
{
    if (!cRenderableGeom::LoadOld(loader, textures, materials, vertexData))
        return false;
    mFlags |= Pigmo2::kRenderableAnimated;
    if (mSkinnedData)
    {
        // A part whose vertices cannot be copied keeps an empty copy: it skins to nothing.
        mSkinnedData->InitFromGeometry(mDrawCall);
    }
    return true;
}

void cRenderableAnim::Draw()
{
    if (!mSkinnedData)
    {
        cRenderableGeom::Draw();
        return;
    }
    if ((mFlags & Pigmo2::kRenderableAnimated) && gBatchDrawer)
        gBatchDrawer();
}

bool RegisterRenderableAnim(Pigmo2::cRenderableFactory& factory)
{
    factory.Register("cRenderableAnim", CreateRenderableAnim);
    return factory.Find("cRenderableAnim") != nullptr;
}

} // namespace SkinnedModel
