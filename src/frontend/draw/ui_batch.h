#pragma once
// The immediate 2D batch of menus and the HUD on the legacy layer's primitive batch, in two modes (coloured
// triangles or textured sprites), and the primitives drawn through it: rectangles with gradients and slants,
// rounded boxes, frames and sprites with mirroring, clipping and the widescreen adjustments.

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"

#include <cstdint>

class Texture;

enum class eUIMode : int32_t
{
    None = 0,
    Untextured = 1,
    Sprite = 2,
};

namespace SlantFlags
{
constexpr uint32_t kLeftFull = 0x1;
constexpr uint32_t kLeftKeep = 0x2;
constexpr uint32_t kLeftHalf = 0x4;
constexpr uint32_t kRightKeep = 0x8;
constexpr uint32_t kRightFull = 0x10;
constexpr uint32_t kRightHalf = 0x20;
} // namespace SlantFlags

namespace SpriteFlags
{
constexpr uint32_t kWidescreen = 0x40;
constexpr uint32_t kMirrorU = 0x80;
constexpr uint32_t kMirrorV = 0x100;
} // namespace SpriteFlags

/// How far a slanted top edge moves per unit of height.
inline constexpr float kSlantPerHeight = 0.54980874f;

struct UIBatch
{
    eUIMode mode = eUIMode::None;
    const Texture* boundTexture = nullptr;
    bool locked = false;
    float globalAlpha = 1.0f;
    float depth = 0.1f;

    static UIBatch& Get();
    static void Reset();
    static eUIMode GetMode() { return Get().mode; }
    static bool IsUntextured() { return Get().mode == eUIMode::Untextured; }
    static bool IsSprite() { return Get().mode == eUIMode::Sprite; }
    static void Flush();
    static void End();
    static void SetMode(eUIMode mode);
    static void SetModeLocked(eUIMode mode);
    static void SetModeRaw(eUIMode mode);
    static void BindSpriteTexture(const Texture* texture);
    static void Begin2D();
    static void Begin2DNarrow();
    /// Begin2D with the states the HUD and the loading screens draw in: no culling, depth mode 1, alpha
    /// blending, and texels of alpha 0 not drawn.
    static void Begin2DBlended();

    /// Enters the mode a primitive needs; false when the batch is locked in the other mode.
    static bool EnterUntextured();
    static bool EnterSprite(const Texture* texture);
    /// A vertex alpha: the colour's alpha times the global alpha, rounded toward zero.
    static uint8_t VertexAlpha(uint8_t alpha);
};

/// The x of the slanted top-left and top-right corners of a shape of the given height.
void SlantTopCorners(float left, float right, float height, uint32_t flags, float& topLeftX, float& topRightX);

void DrawSplitRect(MenuPoint topLeft, MenuPoint bottomRight, Colour a, Colour b, float fraction, uint32_t flags);
void DrawRect(MenuPoint topLeft, MenuPoint bottomRight, Colour colour, uint32_t flags = 0);
void DrawSplitRectClipped(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight,
                          Colour a, Colour b, float fraction);
void DrawRectClipped(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight,
                     Colour colour);
void DrawCornerColourRect(MenuPoint topLeft, MenuPoint bottomRight, Colour topLeftColour, Colour topRightColour,
                          Colour bottomRightColour, Colour bottomLeftColour, uint32_t flags);
void DrawRoundBox(MenuPoint topLeft, MenuPoint bottomRight, Colour colour, uint32_t flags);
void DrawFramedRect(MenuPoint topLeft, MenuPoint bottomRight, Colour colour, float thickness, uint32_t flags);

void DrawSpriteUV(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, MenuPoint uvTopLeft,
                  MenuPoint uvBottomRight, Colour colour, uint32_t flags);
void DrawSprite(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, Colour colour, uint32_t flags = 0);
void DrawSpriteTinted(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, Colour colour);
void DrawSpriteClipped(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight,
                       const Texture* texture, MenuPoint uvTopLeft, MenuPoint uvBottomRight, Colour colour,
                       uint32_t flags);
void DrawSpriteEx(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight,
                  const Texture* texture, Colour colour, uint32_t flags);
void DrawSpriteClippedTinted(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight,
                             const Texture* texture, Colour colour);
void DrawSpriteCropped4x3(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, MenuPoint uvTopLeft,
                          MenuPoint uvBottomRight, Colour colour);
void DrawSpriteCropped4x3Full(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, Colour colour);
void DrawSpriteLetterboxed(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, MenuPoint uvTopLeft,
                           MenuPoint uvBottomRight, Colour barColour, Colour colour);
void DrawSpriteLetterboxedFull(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, Colour barColour,
                               Colour colour);

/// Clips a rectangle against the sides of the clip rectangle that lie inside the screen; false when nothing
/// remains.
bool ClipRect(MenuPoint& topLeft, MenuPoint& bottomRight, MenuPoint clipTopLeft, MenuPoint clipBottomRight);
/// The same, moving the texture coordinates by the proportion cut off.
bool ClipQuadUV(MenuPoint& topLeft, MenuPoint& bottomRight, MenuPoint& uvTopLeft, MenuPoint& uvBottomRight,
                MenuPoint clipTopLeft, MenuPoint clipBottomRight);

/// One textured or coloured quad in the current mode: corners top-left, top-right, bottom-right,
/// bottom-left, with a colour per corner (alpha already final).
struct sUIQuadCorner
{
    float x, y, u, v;
    Colour colour;
};
void EmitUIQuad(const sUIQuadCorner corners[4]);
