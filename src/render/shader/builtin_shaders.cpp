#include "render/shader/builtin_shaders.h"

#include "render/resources/current_device.h"
#include "render/shader/shader.h"

#include "core/debug_output.h"
#include "core/maths/matrix44.h"
#include "platform/gfx/device.h"

namespace
{
using Gfx::eElementType;
using Gfx::eElementUsage;

constexpr const char* kVertexSources[] = {
    // PositionPassThrough
    "void main() { gl_Position = kvInPosition; }\n",
    // PositionTransform
    "void main() { gl_Position = kvInPosition * kvRows(0); }\n",
    // PositionDepth: the depth through the range, in all four components
    "void main()\n"
    "{\n"
    "    gl_Position = kvInPosition * kvRows(0);\n"
    "    kvTex0 = vec4((gl_Position.w - kvVC[4].x) / kvVC[4].y);\n"
    "}\n",
    // ColourTransform
    "void main() { gl_Position = kvInPosition * kvRows(0); kvTex0 = kvInColour0; }\n",
    // ColourPassThrough
    "void main() { gl_Position = kvInPosition; kvTex0 = kvInColour0; }\n",
    // TexCoordPassThrough
    "void main() { gl_Position = kvInPosition; kvTex0 = kvInTexCoord0; }\n",
};

constexpr const char* kPixelSources[] = {
    // Depth
    "void main() { kvOut = vec4(kvTex0.w); }\n",
    // Colour
    "void main() { kvOut = kvTex0; }\n",
    // ConstantColour
    "void main() { kvOut = kvPC[0]; }\n",
    // Texture
    "uniform sampler2D kvSampler0;\n"
    "void main() { kvOut = texture(kvSampler0, kvTex0.xy); }\n",
    // MaskedTexture
    "uniform sampler2D kvSampler0;\n"
    "void main() { kvOut = vec4(dot(texture(kvSampler0, kvTex0.xy), kvPC[0])); }\n",
};

static_assert(std::size(kVertexSources) == size_t(eBuiltinVertexShader::Count));
static_assert(std::size(kPixelSources) == size_t(eBuiltinPixelShader::Count));

struct sLayout
{
    Gfx::sVertexElement mElements[2];
    uint32_t mCount;
};
constexpr sLayout kLayouts[] = {
    {{{0, 0, eElementType::Float3, eElementUsage::Position, 0}}, 1},
    {{{0, 0, eElementType::Float4, eElementUsage::Position, 0}}, 1},
    {{{0, 0, eElementType::Float4, eElementUsage::Position, 0},
      {0, 16, eElementType::Float2, eElementUsage::TexCoord, 0}},
     2},
    {{{0, 0, eElementType::Float3, eElementUsage::Position, 0},
      {0, 12, eElementType::Colour, eElementUsage::Colour, 0}},
     2},
    {{{0, 0, eElementType::Float4, eElementUsage::Position, 0},
      {0, 16, eElementType::Colour, eElementUsage::Colour, 0}},
     2},
};
static_assert(std::size(kLayouts) == size_t(eBuiltinLayout::Count));

/// The matrix as the shaders take it: transposed, one row a register.
void UploadMatrix(Gfx::IDevice& device, const Matrix44& m)
{
    float rows[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rows[r * 4 + c] = m[c][r];
    device.SetVertexFloats(0, rows, 4);
}

cBuiltinShaders* gOwned = nullptr;
} // namespace

cBuiltinShaders::cBuiltinShaders()
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device)
        return;
    std::string log;
    for (size_t i = 0; i < mVertex.size(); ++i)
        if (!(mVertex[i] = device->CreateVertexProgram(kVertexSources[i], &log)))
            DebugPrintf("built-in vertex shader %u failed: %s\n", uint32_t(i), log.c_str());
    for (size_t i = 0; i < mPixel.size(); ++i)
        if (!(mPixel[i] = device->CreatePixelProgram(kPixelSources[i], &log)))
            DebugPrintf("built-in pixel shader %u failed: %s\n", uint32_t(i), log.c_str());
    for (size_t i = 0; i < mLayouts.size(); ++i)
        mLayouts[i] = device->CreateVertexLayout(std::span(kLayouts[i].mElements, kLayouts[i].mCount));
}

cBuiltinShaders::~cBuiltinShaders() = default;

void cBuiltinShaders::SetVertexShader(eBuiltinVertexShader shader, const Matrix44* matrix)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device)
        return;
    // The programs change behind the shader objects' backs: the next material must bind in full.
    ForgetBoundShader();
    device->SetVertexProgram(VertexShader(shader));
    const bool transforms = shader == eBuiltinVertexShader::PositionTransform ||
                            shader == eBuiltinVertexShader::PositionDepth ||
                            shader == eBuiltinVertexShader::ColourTransform;
    if (matrix && transforms)
        UploadMatrix(*device, *matrix);
}

void cBuiltinShaders::SetPositionDepthShader(const Matrix44* matrix, float nearDistance, float farDistance)
{
    SetVertexShader(eBuiltinVertexShader::PositionDepth, matrix);
    if (Gfx::IDevice* device = CurrentGfxDevice())
    {
        const float range[4] = {nearDistance, farDistance - nearDistance, 0.0f, 0.0f};
        device->SetVertexFloats(4, range, 1);
    }
}

void cBuiltinShaders::SetPixelShader(eBuiltinPixelShader shader, const Vector4* constant)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device)
        return;
    ForgetBoundShader();
    device->SetPixelProgram(PixelShader(shader));
    const bool takesConstant =
        shader == eBuiltinPixelShader::ConstantColour || shader == eBuiltinPixelShader::MaskedTexture;
    if (constant && takesConstant)
    {
        const float c[4] = {constant->x, constant->y, constant->z, constant->w};
        device->SetPixelFloats(0, c, 1);
    }
}

void cBuiltinShaders::SetLayout(eBuiltinLayout layout)
{
    if (Gfx::IDevice* device = CurrentGfxDevice())
        device->SetVertexLayout(Layout(layout));
}

Gfx::cVertexProgram* cBuiltinShaders::VertexShader(eBuiltinVertexShader shader) const
{
    return size_t(shader) < mVertex.size() ? mVertex[size_t(shader)].get() : nullptr;
}

Gfx::cPixelProgram* cBuiltinShaders::PixelShader(eBuiltinPixelShader shader) const
{
    return size_t(shader) < mPixel.size() ? mPixel[size_t(shader)].get() : nullptr;
}

Gfx::cVertexLayout* cBuiltinShaders::Layout(eBuiltinLayout layout) const
{
    return size_t(layout) < mLayouts.size() ? mLayouts[size_t(layout)].get() : nullptr;
}

void CompileBuiltinShaders()
{
    if (!gOwned)
        gOwned = new cBuiltinShaders();
}

void ReleaseBuiltinShaders()
{
    delete gOwned;
    gOwned = nullptr;
}
