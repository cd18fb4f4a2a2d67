#pragma once
// The custom bike's paint: the paint pattern in the livery's base colour with a stripe derived from it,
// the rider's number on its panels, and the bike logos composed on their own sheet and stamped on both
// sides of the fairing.
#include "data/livery_records.h"
#include "race/custom_livery/decal_compose.h"

#include <span>

inline constexpr int kLogoSheetSize = 128;

/// Where a logo sheet is stamped on the 256 x 256 paint: its centre in texels, a turn in 256 steps and a
/// mirror across the sheet's vertical.
struct sLogoPlacement
{
    int mX = 0, mY = 0;
    int mRotation = 0;
    bool mFlip = false;
};

/// Where the stamps go when a livery names none: the two sides of the fairing ahead of the number.
std::span<const sLogoPlacement> DefaultLogoPlacements();

/// A decal set on a transparent 128 x 128 sheet.
void ComposeLogoSheet(sLiveryImage& sheet, const LiveryDecals& decals, const LiveryDecals* personal,
                      const sDecalArt& art);

/// The stripe that goes with a base colour: darker on light paint, lighter on dark paint (channels 0..1).
void StripeOf(const sColour4& base, float stripe[3]);

/// The custom paint of a livery (its style 0) into a 256 x 256 image, number 0 for none.
void ComposeBikePaint(sLiveryImage& paint, const CustomLiveryEntry& livery, int number, const sLiveryImage& logos,
                      std::span<const sLogoPlacement> placements);

/// Blends a sheet onto the paint at 5/16 of its size, upright on the side it lands on: on the sheet's side of
/// u = 0.5, its up points to the top line and its right along the bike, as the number panels read.
void StampLogoSheet(sLiveryImage& paint, const sLiveryImage& sheet, const sLogoPlacement& at);
