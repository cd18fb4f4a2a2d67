#pragma once
// What a bucket entry draws: a renderable with the vertex declaration and material it is drawn with.
// Models build and own their items.

#include <cstdint>

class cShaderInstance;
class cVertexDeclaration;

namespace Pigmo2
{
class cRenderable;
}

class cRenderItem
{
public:
    explicit cRenderItem(Pigmo2::cRenderable* renderable) : mRenderable(renderable) {}

    void SetVertexDeclaration(cVertexDeclaration* declaration) { mDeclaration = declaration; }
    void SetShaderInstance(cShaderInstance* instance) { mInstance = instance; }

    void* mLinks[2] = {}; ///< The owner's list
    Pigmo2::cRenderable* mRenderable;
    uint32_t mOwnerWord = 0;
    cVertexDeclaration* mDeclaration = nullptr;
    cShaderInstance* mInstance = nullptr; ///< Null draws nothing
};

/// Binds the item's declaration and material and draws its renderable; an item without a material, or whose
/// material has no shader, is not drawn.
void DrawRenderItem(const cRenderItem& item);

/// Materials drawn in a frame, each counted once: the counting starts with a frame's drawing and ends
/// with it; the count of the last frame ended stays until the next one ends.
void StartDrawnMaterialCount();
void EndDrawnMaterialCount();
int32_t DrawnMaterialsLastFrame();
