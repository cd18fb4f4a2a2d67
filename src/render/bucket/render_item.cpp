#include "render/bucket/render_item.h"

#include "render/geometry/vertex_declaration.h"
#include "render/renderable/renderable.h"
#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/pixel_switches.h"
#include "render/shader/shader.h"
#include "render/shader/shader_instance.h"

#include "platform/gfx/device.h"

#include <cmath>
#include <typeinfo>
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

namespace
{
/// Tells the pixel switches where a rigid renderable drawn on its own lies in the world, by its bounding
/// sphere moved by the world transform the vertex program reads ("Trans", one row per world axis). Skinned
/// and batched renderables place their vertices otherwise and are left alone.
bool PlaceDrawnSphere(const Pigmo2::cRenderable& renderable)
{
    const std::type_info& type = typeid(renderable);
    if ((type != typeid(Pigmo2::cRenderableGeom) && type != typeid(Pigmo2::cRenderableGeom2)) ||
        !renderable.BreaksBatch())
        return false;
    const sRenderableSphere& sphere = renderable.GetSphere();
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    Pigmo2::cShaderRegisterDataFloat* trans = globals ? globals->FindConstant("Trans", true) : nullptr;
    if (!(sphere.mRadius > 0.0f) || !trans || trans->Count() < 3)
        return false;
    const float* rows = trans->Values();
    float centre[3];
    float scale = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float* row = rows + axis * 4;
        centre[axis] = row[0] * sphere.mCentre[0] + row[1] * sphere.mCentre[1] + row[2] * sphere.mCentre[2] + row[3];
        scale += row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
    }
    // The root of the sum of squares is at least the transform's largest stretch.
    SetDrawnObjectSphere(centre, sphere.mRadius * std::sqrt(scale));
    return true;
}
} // namespace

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
    const bool placed = PlaceDrawnSphere(*item.mRenderable);
    const bool applied = instance->Apply();
    if (applied)
        item.mRenderable->Draw();
    if (placed)
        ClearDrawnObjectSphere();
    if (!applied)
        return;
    if (gMaterials.mCounting)
        gMaterials.mDrawn.insert(instance);
}
