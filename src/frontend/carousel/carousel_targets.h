#pragma once
// The carousel's pictures drawn off screen: each pass of the bikes goes into a tile of its own of one colour
// target, each tile the size of the box it shows in, cleared to transparent black, and the menu then lays
// the tiles over each other at each pass's alpha. So a bike and its rider fade in as a whole, over whatever
// the menu drew first. One target for every pass: the software renderer finishes its work in hand each time
// the target drawn into changes. The full tiles lie in a row; the last passes, which the menu shows through
// its floor's gloss, may be drawn at half the size each way, in a row under them, and stretched back.

#include "frontend/draw/menu_space.h"
#include "render/device/render_device.h"
#include "render/texture/render_target.h"

#include <cstdint>
#include <memory>
#include <vector>

class Texture;

class cCarouselTargets
{
public:
    /// The last `halved` of the passes draw at half the size each way.
    explicit cCarouselTargets(uint32_t passes, uint32_t halved = 0);
    ~cCarouselTargets();
    cCarouselTargets(const cCarouselTargets&) = delete;
    cCarouselTargets& operator=(const cCarouselTargets&) = delete;

    /// Makes the target for pictures of this size in pixels, keeping it while the size stays; false when
    /// there is no device, the size is empty or the device refuses a surface.
    bool Fit(uint32_t width, uint32_t height);
    /// Binds the target and clears its colour to transparent black and its depth; false when it is not made.
    bool Begin();
    /// The set-up that draws into the pass's tile (the caller's views bind it); null for a pass it lacks or
    /// before the target is made.
    sRenderTargetSetup* Pass(uint32_t pass);
    /// After the passes are drawn, with the 2D batch ended: the materials write no alpha, so every pixel
    /// whose depth a pass moved off the far plane is marked as covered. Leaves the back buffer bound and the
    /// 2D batch in states of its own: the caller begins 2D anew.
    void CoverDrawn();
    /// Draws the pass's picture into the menu box at alpha (0..1) as it was drawn; mirrored left to right
    /// when asked. Nothing for an alpha of 0 or without a surface.
    void Composite(uint32_t pass, MenuPoint topLeft, MenuPoint bottomRight, float alpha, bool mirrored = false) const;
    /// The same, at alpha down to fadeFrom (a share of the box's height from its top) and fading from there
    /// to nothing at the box's bottom, so that a picture that runs on below the box ends softly; and, over
    /// sideFade (a share of the box's width) at each side, fading to nothing at the side, so that a bike
    /// that runs on past them ends softly too.
    void CompositeFading(uint32_t pass, MenuPoint topLeft, MenuPoint bottomRight, float alpha, float fadeFrom,
                         float sideFade = 0.0f) const;

    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }

private:
    bool Made() const;
    void DrawPicture(uint32_t pass, MenuPoint topLeft, MenuPoint bottomRight, float alpha, float fadeFrom,
                     float sideFade, bool mirrored) const;

    uint32_t mPasses = 0, mHalved = 0;
    std::unique_ptr<Pigmo2::cRenderTargetTexture> mColour;
    std::unique_ptr<Pigmo2::cDepthBufferTexture> mDepth;
    sRenderTargetSetup mWhole;
    std::vector<sRenderTargetSetup> mTiles;
    /// The 2D batch's view of the surface, made again when the device hands the target a new one.
    mutable std::unique_ptr<Texture> mSprite;
    mutable Gfx::cTexture* mWrapped = nullptr;
    uint32_t mWidth = 0, mHeight = 0; ///< Of one tile
};
