#pragma once
// The renderable of skinned models. Drawn on the graphics card its vertices are deformed by the vertex
// program from the bones of the environment it is drawn with, so it draws its primitive group as a plain
// one does; models name it "cRenderableAnim" so that their renderables are known to be skinned.
//
// Models loaded while processor skinning is asked for (SetMakeCpuRenderables) keep a processor copy of their
// vertices instead, which the crowd skins itself; drawing such a renderable draws whatever the installed
// batch drawer has built for the frame (all crowd members at once), or nothing.
#include "render/renderable/renderable.h"
#include "render/skinning/skinned_vertex_data.h"

#include <memory>

namespace SkinnedModel
{

class cRenderableAnim : public Pigmo2::cRenderableGeom
{
public:
    using BatchDrawer = void (*)();

    cRenderableAnim();

    bool LoadOld(Loader& loader, Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials,
                 std::span<Pigmo2::cVertexData* const> vertexData) override;
    void Draw() override;

    /// Null for a renderable drawn on the graphics card.
    cSkinnedVertexData* SkinnedData() const { return mSkinnedData.get(); }

    /// Renderables made while this is on keep a processor copy of their vertices.
    static void SetMakeCpuRenderables(bool on);
    static bool MakeCpuRenderables();
    /// The draw of the processor-skinned renderables; null draws nothing.
    static void SetBatchDrawer(BatchDrawer drawer);

private:
    std::unique_ptr<cSkinnedVertexData> mSkinnedData;
};

/// Enters "cRenderableAnim" into the renderable factory; false when the factory is full.
bool RegisterRenderableAnim(Pigmo2::cRenderableFactory& factory);

} // namespace SkinnedModel
