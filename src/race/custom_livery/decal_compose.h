#pragma once
// Draws a decal set into an image. A layer's unit shape, the square [-0.5, 0.5]^2 (y down), is flipped,
// scaled by size / 256, sheared by skew / 128, turned by rotation x 2 pi / 256 and moved to
// 0.5 + position / 256 of the decal area, whose own [0, 1]^2 the caller places in the image.
#include "data/livery_records.h"
#include "race/custom_livery/livery_art.h"
#include "race/custom_livery/livery_image.h"

#include <vector>

/// The glyphs and the pixel logos a decal set can name, in the logo table's order.
struct sDecalArt
{
    const cLiveryArt* mArt = nullptr;
    std::vector<const sPixelLogo*> mLogos; ///< By pixel-logo index; a null entry draws nothing
};

/// Where a decal area lies in the image, in texels: its top-left corner and its extent.
struct sDecalArea
{
    float mX = 0.0f, mY = 0.0f, mWidth = 0.0f, mHeight = 0.0f;
};

/// Draws the layers 0 to 7 over what the image holds. personal is the player's own logo that type 7
/// draws inside its layer's box; it may be null, and type 7 inside it draws nothing.
void ComposeDecals(sLiveryImage& image, const sDecalArea& area, const LiveryDecals& decals,
                   const LiveryDecals* personal, const sDecalArt& art);
