#pragma once
// The loaded legacy shaders and their selection by id for the legacy drawing layer: the pixel shader by the
// blend-mode word, the vertex shader by kind and textures, with the constants each reads.

#include "render/legacy/legacy_shaders.h"
#include "render/shader/legacy/legacy_shader_table.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Gfx
{
class cPixelProgram;
class cVertexLayout;
class cVertexProgram;
} // namespace Gfx

namespace Legacy
{

enum class eLegacyShaderKind : uint8_t
{
    Pixel,
    Vertex,
};

/// "root_archive|legacyshader/<name>.pso" or ".vso".
std::string LegacyShaderPath(const char* name, eLegacyShaderKind kind);

class cLegacyShaderSet final : public ILegacyShaders
{
public:
    /// Reads the source of one shader; an empty text stands for a missing or empty file.
    using SourceFn = std::string (*)(const char* name, eLegacyShaderKind kind);

    cLegacyShaderSet();
    ~cLegacyShaderSet();
    cLegacyShaderSet(const cLegacyShaderSet&) = delete;
    cLegacyShaderSet& operator=(const cLegacyShaderSet&) = delete;

    /// Opens every shader file (the pixel shaders only with pixel shaders on); a missing or empty file, or a
    /// shader the device refuses, ends the program with a fatal error naming it.
    void Load(bool pixelShaders, SourceFn source = nullptr);

    void SelectVertexShader(uint32_t id) override;
    void SelectPixelShader(uint32_t modeWord) override;
    void ResetFrameCaches() override;

    /// The value a legacy mesh sends as c14.z (1 after loading).
    void SetMeshValue(float value) { mMeshValue = value; }
    /// Pixel colour constant c0 or c1, each value clamped to 0..1.
    void SetLegacyLight(float r, float g, float b, float a, uint32_t index);

    Gfx::cVertexProgram* FindVertexProgram(uint32_t id) const;
    Gfx::cPixelProgram* FindPixelProgram(uint32_t id) const;
    size_t PixelShaderCount() const { return mPixel.size(); }
    size_t VertexShaderCount() const { return mVertex.size(); }

private:
    struct sPixel
    {
        uint32_t mId;
        std::unique_ptr<Gfx::cPixelProgram> mProgram;
    };
    struct sVertex
    {
        uint32_t mId;
        std::unique_ptr<Gfx::cVertexLayout> mLayout;
        std::unique_ptr<Gfx::cVertexProgram> mProgram;
    };
    const sVertex* FindVertex(uint32_t id) const;
    const sPixel* FindPixel(uint32_t id) const;
    void UploadVertexConstants(uint32_t id);
    void UploadPixelConstants();

    std::vector<sPixel> mPixel;   ///< By id; the fall-back first in mPixelFallback
    std::vector<sVertex> mVertex; ///< By id
    uint32_t mPixelFallback = 0;
    uint32_t mVertexFallback = 0;
    std::array<float, 8> mPixelConstants{};
    bool mPixelDirty = false;
    int64_t mCurrentPixel = -1; ///< -1 matches no id
    int64_t mCurrentVertex = -1;
    float mMeshValue = 1.0f;
};

} // namespace Legacy
