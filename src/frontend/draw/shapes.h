#pragma once
// Composite 2D shapes: the slanted edge of the menu layout, arrow heads, rotated and sliced sprites,
// antialiased line strips, rounded outlines and the rider editor's colour palette.

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"

#include <cstdint>

class Texture;

void SetSlantOrigin(MenuPoint point);
MenuPoint SlantPoint();
/// Steps the slanted edge down to y (from the last point); returns the previous x.
float SlantStepTo(float y, float minX, float maxX);
/// Places the slanted edge at y measured from the origin; returns the previous x.
float SlantAt(float y, float minX, float maxX);
float SlantOffset(MenuPoint a, MenuPoint b);

namespace ArrowDirection
{
constexpr int32_t kUp = 0;
constexpr int32_t kDown = 1;
constexpr int32_t kLeft = 2;
constexpr int32_t kRight = 3;
} // namespace ArrowDirection

void DrawArrowHead(MenuPoint centre, int32_t direction, float size, Colour colour);
/// phase -1..1: fully transparent at either end, opaque at 0.
void DrawScrollArrow(MenuPoint centre, int32_t direction, float phase);
/// "ui/menus/arrows/2: untextured arrow size": the half size of DrawScrollArrow's arrow.
float UntexturedArrowSize();

void DrawSpriteRotated(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint pivot, float angle, const Texture* texture,
                       MenuPoint uvTopLeft, MenuPoint uvBottomRight, Colour colour);
void DrawSpriteRotatedFull(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint pivot, float angle,
                           const Texture* texture, Colour colour);

/// Caps at top and bottom, the middle stretched; textureWidth/Height are the texture's size in pixels.
void DrawVSlicedSprite(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, float scale, float middle,
                       float u0, float u1, Colour colour);
void DrawVSlicedSpritePixel(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, float middle,
                            Colour colour);
void DrawVSlicedSpriteScaled(MenuPoint topLeft, MenuPoint bottomRight, const Texture* texture, float scale,
                             float middle, Colour colour);

namespace LineFlags
{
constexpr uint32_t kClosed = 0x1;
}

void DrawLineStrip(const MenuPoint* points, int32_t count, float halfWidth, Colour colour, uint32_t flags);
void DrawSoftLineStrip(const MenuPoint* points, int32_t count, float halfWidth, float fade, Colour centreColour,
                       Colour edgeColourA, Colour edgeColourB, uint32_t flags);
void DrawThickLine(MenuPoint from, MenuPoint to, float halfWidth, Colour colour, uint32_t flags);
void DrawSoftLine(MenuPoint from, MenuPoint to, float halfWidth, float fade, Colour centreColour, Colour edgeColourA,
                  Colour edgeColourB, uint32_t flags);
void DrawRoundedOutline(MenuPoint topLeft, MenuPoint bottomRight, Colour colour, Colour edgeColour);
void DrawSelectionOutline(MenuPoint topLeft, MenuPoint bottomRight);

/// A track's outline for maps: plan points (x, z) and their unit normals in outline units, turned into menu
/// units by scale and then by the caller's scale, with each point's height.
struct TrackOutline
{
    const MenuPoint* points = nullptr;
    const MenuPoint* normals = nullptr;
    int32_t count = 0;
    float scale = 1.0f;                                   ///< 1 / the longer plan extent
    const float* heights = nullptr;                       ///< Metres about centreY; null when the outline keeps none
    float aspect = 1.0f;                                  ///< Extent in x / extent in z
    float centreX = 0.0f, centreY = 0.0f, centreZ = 0.0f; ///< Subtracted from the stored points and heights
};

namespace TrackMapFlags
{
constexpr uint32_t kMirror = 0x1;
constexpr uint32_t kOpen = 0x2;
} // namespace TrackMapFlags

/// The most points one map drawing takes; a longer range is cut there.
inline constexpr int32_t kMaxTrackMapPoints = 512;

/// Points first to last (wrapping at the end of the outline) as a white line with black edges.
void DrawTrackMap(const TrackOutline& outline, MenuPoint position, float scale, int32_t first, int32_t last,
                  float angle, Colour centreColour, Colour edgeColour, uint32_t flags);
void DrawTrackMapWhole(const TrackOutline& outline, MenuPoint position, float scale, float angle, uint32_t flags);

/// count divisions from firstIndex of total across the box; nothing when the gaps leave no room.
void DrawBarDivisions(MenuPoint topLeft, int32_t count, MenuPoint bottomRight, int32_t firstIndex, int32_t total,
                      Colour colour, bool slanted, const Texture* texture);

inline constexpr int32_t kPaletteRows = 10;
inline constexpr int32_t kPaletteColumns = 16;
Colour PaletteColour(int32_t row, int32_t column);
void PaletteNearest(Colour colour, int32_t& row, int32_t& column);
void DrawPalette(MenuPoint topLeft, float width, int32_t selectedRow, int32_t selectedColumn);
