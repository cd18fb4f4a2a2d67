#include "render/bucket/render_item.h"

#include "render/geometry/vertex_declaration.h"
#include "render/renderable/renderable.h"
#include "render/resources/current_device.h"
#include "render/shader/shader.h"
#include "render/shader/shader_instance.h"

#include "platform/gfx/device.h"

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
    if (instance->Apply())
        item.mRenderable->Draw();
}
