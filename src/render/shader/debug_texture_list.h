#pragma once
// Textures shown on the screen for debugging (the static shadows list theirs when asked): a row of small
// quads from the left edge, drawn with the material "SpriteShaderForFX" and emptied after each draw.

#include "core/singleton.h"

#include <array>
#include <cstdint>
#include <memory>

class cShaderInstance;

namespace Pigmo2
{
class cTexture;
} // namespace Pigmo2

class cDebugTextureList : public Core::cSingleton<cDebugTextureList>
{
public:
    static constexpr uint32_t kCapacity = 16;

    cDebugTextureList();
    ~cDebugTextureList();

    /// Makes the material; the shader sets must be loaded.
    void Init();
    /// False, adding nothing, when the list is full.
    bool Add(const Pigmo2::cTexture* texture);
    void Draw();
    uint32_t Count() const { return mCount; }

private:
    std::unique_ptr<cShaderInstance> mInstance;
    std::array<const Pigmo2::cTexture*, kCapacity> mTextures{};
    uint32_t mCount = 0;
};
