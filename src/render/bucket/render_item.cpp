#include "render/bucket/render_item.h"

#include "render/geometry/vertex_declaration.h"
#include "render/renderable/renderable.h"
#include "render/resources/current_device.h"
#include "render/shader/shader.h"
#include "render/shader/shader_instance.h"

#include "platform/gfx/device.h"

#include <unordered_set>

namespace
{
struct sMaterialCount
{
    bool mCounting = false;
    std::unordered_set<const cShaderInstance*> mDrawn;
    int32_t mLastFrame = 0;
};
sMaterialCount gMaterials;
} // namespace

void StartDrawnMaterialCount()
{
    gMaterials.mDrawn.clear();
    gMaterials.mCounting = true;
}

void EndDrawnMaterialCount()
{
    if (!gMaterials.mCounting)
        return;
    gMaterials.mLastFrame = int32_t(gMaterials.mDrawn.size());
    gMaterials.mCounting = false;
}

int32_t DrawnMaterialsLastFrame()
{
    return gMaterials.mLastFrame;
}

void DrawRenderItem(const cRenderItem& item)
{
    cShaderInstance* instance = item.mInstance;
    if (!instance || !instance->Shader() || !item.mRenderable)
        return;
    item.mRenderable->PreDraw();
    instance->Shader()->mCurrentDeclaration = item.mDeclaration;
    if (cVertexDeclarationCache* cache = cVertexDeclarationCache::Get())
        cache->SetCurrent(item.mDeclaration);
    else if (Gfx::IDevice* device = CurrentGfxDevice())
        device->SetVertexLayout(item.mDeclaration ? item.mDeclaration->Layout() : nullptr);
    if (!instance->Apply())
        return;
    item.mRenderable->Draw();
    if (gMaterials.mCounting)
        gMaterials.mDrawn.insert(instance);
}
