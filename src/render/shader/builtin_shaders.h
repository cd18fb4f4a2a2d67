#pragma once
// The shaders built into the program: small position, colour and texture programs compiled when the renderer
// starts, with the vertex layouts they are drawn with. Debug lines, depth copies and tools use them.

#include "core/singleton.h"

#include <array>
#include <memory>

struct Matrix44;
struct Vector4;

namespace Gfx
{
class cPixelProgram;
class cVertexLayout;
class cVertexProgram;
} // namespace Gfx

enum class eBuiltinVertexShader : uint8_t
{
    PositionPassThrough,
    PositionTransform, ///< Matrix in c0 to c3
    PositionDepth,     ///< As PositionTransform; depth range in c4
    ColourTransform,
    ColourPassThrough,
    TexCoordPassThrough,
    Count,
};

enum class eBuiltinPixelShader : uint8_t
{
    Depth,
    Colour,
    ConstantColour, ///< Colour in c0
    Texture,
    MaskedTexture, ///< Mask in c0
    Count,
};

enum class eBuiltinLayout : uint8_t
{
    Position3,
    Position4,
    Position4TexCoord, ///< Coordinates at byte 16
    Position3Colour,   ///< Colour at byte 12
    Position4Colour,   ///< Colour at byte 16
    Count,
};

class cBuiltinShaders : public Core::cSingleton<cBuiltinShaders>
{
public:
    /// Compiles every built-in shader; one that fails stays unset.
    cBuiltinShaders();
    ~cBuiltinShaders();

    /// Sets the shader; the transform variants upload the matrix to c0 to c3 when one is given.
    void SetVertexShader(eBuiltinVertexShader shader, const Matrix44* matrix = nullptr);
    /// PositionDepth with c4 = (near, far - near, 0, 0).
    void SetPositionDepthShader(const Matrix44* matrix, float nearDistance, float farDistance);
    /// Sets the shader; the constant-colour and masked variants upload the vector to c0 when one is given.
    void SetPixelShader(eBuiltinPixelShader shader, const Vector4* constant = nullptr);
    void SetLayout(eBuiltinLayout layout);

    Gfx::cVertexProgram* VertexShader(eBuiltinVertexShader shader) const;
    Gfx::cPixelProgram* PixelShader(eBuiltinPixelShader shader) const;
    Gfx::cVertexLayout* Layout(eBuiltinLayout layout) const;

private:
    std::array<std::unique_ptr<Gfx::cVertexProgram>, size_t(eBuiltinVertexShader::Count)> mVertex;
    std::array<std::unique_ptr<Gfx::cPixelProgram>, size_t(eBuiltinPixelShader::Count)> mPixel;
    std::array<std::unique_ptr<Gfx::cVertexLayout>, size_t(eBuiltinLayout::Count)> mLayouts;
};

/// The renderer's start and shut-down make and delete the one holder.
void CompileBuiltinShaders();
void ReleaseBuiltinShaders();
