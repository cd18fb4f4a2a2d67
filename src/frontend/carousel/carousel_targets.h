#pragma once
// The carousel's pictures drawn off screen: each pass of the bikes goes into a colour target of its own, the
// size of the box it shows in, cleared to transparent black, and the menu then lays the pictures over each
// other at each pass's alpha. So a bike and its rider fade in as a whole, over whatever the menu drew first.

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
    explicit cCarouselTargets(size_t passes);
    ~cCarouselTargets();
    cCarouselTargets(const cCarouselTargets&) = delete;
    cCarouselTargets& operator=(const cCarouselTargets&) = delete;

    /// Makes the targets at this size in pixels, keeping them while the size stays; false when there is
    /// no device, the size is empty or the device refuses a surface.
    bool Fit(uint32_t width, uint32_t height);
    /// Binds the pass's target and clears its colour to transparent black and its depth; null when the
    /// targets are not made. The caller's views draw into the setup returned.
    sRenderTargetSetup* Begin(size_t pass);
    /// After the pass is drawn, with the 2D batch ended: the materials write no alpha, so every pixel whose
    /// depth the pass moved off the far plane is marked as covered.
    void CoverDrawn(size_t pass);
    /// Draws the pass's picture into the menu box at alpha (0..1) as it was drawn; mirrored left to right
    /// when asked. Nothing for an alpha of 0 or a pass without a surface.
    void Composite(size_t pass, MenuPoint topLeft, MenuPoint bottomRight, float alpha, bool mirrored = false) const;

    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }

private:
    struct sTarget
    {
        std::unique_ptr<Pigmo2::cRenderTargetTexture> mColour;
        sRenderTargetSetup mSetup;
        /// The 2D batch's view of the surface, made again when the device hands the target a new one.
        mutable std::unique_ptr<Texture> mSprite;
        mutable Gfx::cTexture* mWrapped = nullptr;
    };
    std::vector<sTarget> mTargets;
    std::unique_ptr<Pigmo2::cDepthBufferTexture> mDepth;
    uint32_t mWidth = 0, mHeight = 0;
};
