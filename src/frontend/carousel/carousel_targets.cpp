#include "frontend/carousel/carousel_targets.h"

#include "frontend/draw/ui_batch.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_texture.h"
#include "render/legacy/primitive_batch.h"

#include <algorithm>

cCarouselTargets::cCarouselTargets(uint32_t passes, uint32_t halved)
    : mPasses(passes), mHalved(std::min(halved, passes))
{
}

cCarouselTargets::~cCarouselTargets() = default;

bool cCarouselTargets::Made() const
{
    return mColour && mDepth && mColour->Surface() && mDepth->Surface();
}

bool cCarouselTargets::Fit(uint32_t width, uint32_t height)
{
    cRenderDevice* device = cRenderDevice::Current();
    if (!device || width == 0 || height == 0)
        return false;
    if (width != mWidth || height != mHeight || !mColour)
    {
        const uint32_t full = mPasses - mHalved;
        const uint32_t halfWidth = (width + 1) / 2, halfHeight = (height + 1) / 2;
        const uint32_t wholeWidth = std::max({1u, full * width, mHalved * halfWidth});
        const uint32_t wholeHeight = (full > 0 ? height : 0) + (mHalved > 0 ? halfHeight : 0);
        Pigmo2::sDepthBufferDesc depth;
        depth.mWidth = wholeWidth;
        depth.mHeight = wholeHeight;
        mDepth = std::make_unique<Pigmo2::cDepthBufferTexture>(depth);
        Pigmo2::sRenderTargetDesc colour;
        colour.mWidth = wholeWidth;
        colour.mHeight = wholeHeight;
        colour.mFormat = Gfx::eFormat::A8R8G8B8; // the alpha is the picture's cover
        mSprite.reset();
        mWrapped = nullptr;
        mColour = std::make_unique<Pigmo2::cRenderTargetTexture>(colour);
        mWhole = sRenderTargetSetup(wholeWidth, wholeHeight);
        mWhole.mColour = mColour.get();
        mWhole.mDepth = mDepth.get();
        mTiles.assign(mPasses, mWhole);
        for (uint32_t pass = 0; pass < mPasses; ++pass)
        {
            sRenderTargetSetup& tile = mTiles[pass];
            const bool halved = pass >= full;
            const uint32_t column = halved ? pass - full : pass;
            const uint32_t tileWidth = halved ? halfWidth : width, tileHeight = halved ? halfHeight : height;
            tile.mViewWidth = float(tileWidth) / float(wholeWidth);
            tile.mViewHeight = float(tileHeight) / float(wholeHeight);
            tile.mViewX = float(column * tileWidth) / float(wholeWidth);
            tile.mViewY = halved && full > 0 ? float(height) / float(wholeHeight) : 0.0f;
        }
        mWidth = width;
        mHeight = height;
    }
    return Made();
}

bool cCarouselTargets::Begin()
{
    cRenderDevice* device = cRenderDevice::Current();
    if (!device || !Made())
        return false;
    device->SetRenderTargetSetup(&mWhole);
    sClearParams clear;
    clear.mFlags = kClearTarget | kClearZBuffer | kClearStencilBuffer;
    device->Clear(clear);
    return true;
}

sRenderTargetSetup* cCarouselTargets::Pass(uint32_t pass)
{
    return pass < mTiles.size() && Made() ? &mTiles[pass] : nullptr;
}

void cCarouselTargets::CoverDrawn()
{
    cRenderDevice* device = cRenderDevice::Current();
    if (!device || !Made())
        return;
    // A rectangle just short of the far plane, over the whole target, writing only alpha where the depth
    // test (greater or equal, no write) finds something nearer: the cleared depth is the far plane itself.
    constexpr float kJustShortOfFar = 0.999f; // the 2D batch's z, -1..1 across the depth range
    constexpr uint32_t kAlphaWhereDrawn =
        LegacyFlags::kNoCull | LegacyFlags::kNoColourWrite | 6u << LegacyFlags::kDepthShift;
    device->SetRenderTargetSetup(&mWhole);
    UIBatch::Begin2D();
    SetRenderStateFlags(kAlphaWhereDrawn, 0xFFFFFFFFu);
    UIBatch& batch = UIBatch::Get();
    const float depth = batch.depth;
    batch.depth = kJustShortOfFar;
    DrawRect({-1.0f, -1.0f}, {2.0f, 2.0f}, Colour(255, 255, 255, 255));
    UIBatch::End();
    FlushPrimitiveBatch();
    batch.depth = depth;
    device->SetRenderTargetSetup(nullptr);
}

void cCarouselTargets::Composite(uint32_t pass, MenuPoint topLeft, MenuPoint bottomRight, float alpha,
                                 bool mirrored) const
{
    DrawPicture(pass, topLeft, bottomRight, alpha, 1.0f, 0.0f, mirrored);
}

void cCarouselTargets::CompositeFading(uint32_t pass, MenuPoint topLeft, MenuPoint bottomRight, float alpha,
                                       float fadeFrom, float sideFade) const
{
    DrawPicture(pass, topLeft, bottomRight, alpha, std::clamp(fadeFrom, 0.0f, 1.0f), std::clamp(sideFade, 0.0f, 0.5f),
                false);
}

void cCarouselTargets::DrawPicture(uint32_t pass, MenuPoint topLeft, MenuPoint bottomRight, float alpha, float fadeFrom,
                                   float sideFade, bool mirrored) const
{
    if (pass >= mTiles.size() || !mColour || alpha <= 0.0f)
        return;
    Gfx::cTexture* surface = mColour->Surface();
    if (!surface)
        return;
    if (surface != mWrapped)
    {
        mSprite = std::make_unique<Texture>(surface, 0u);
        mWrapped = surface;
    }
    const sRenderTargetSetup& tile = mTiles[pass];
    // Half a texel in from the tile's edges: filtered at its border, the picture would take in a line of the
    // tile beside it.
    const float halfU = mWhole.mWidth ? 0.5f / float(mWhole.mWidth) : 0.0f;
    const float halfV = mWhole.mHeight ? 0.5f / float(mWhole.mHeight) : 0.0f;
    MenuPoint uvTopLeft{tile.mViewX + halfU, tile.mViewY + halfV};
    MenuPoint uvBottomRight{tile.mViewX + tile.mViewWidth - halfU, tile.mViewY + tile.mViewHeight - halfV};
    if (mirrored)
        std::swap(uvTopLeft.x, uvBottomRight.x);
    // A grey of 128 draws the texture as it is. The picture is laid in as strips, whole where it is whole and
    // in bands toward a fading edge, each fainter than the one before it, the last one nearly clear: below
    // fadeFrom down to the bottom, and over sideFade in from each side.
    constexpr int kFadeBands = 12;
    struct sStrip
    {
        float mFrom, mTo, mShade;
    };
    std::vector<sStrip> rows, columns;
    if (fadeFrom > 0.0f)
        rows.push_back({0.0f, fadeFrom, 1.0f});
    for (int i = 0; fadeFrom < 1.0f && i < kFadeBands; ++i)
        rows.push_back({fadeFrom + (1.0f - fadeFrom) * float(i) / float(kFadeBands),
                        fadeFrom + (1.0f - fadeFrom) * float(i + 1) / float(kFadeBands),
                        1.0f - (float(i) + 0.5f) / float(kFadeBands)});
    for (int i = 0; sideFade > 0.0f && i < kFadeBands; ++i)
        columns.push_back({sideFade * float(i) / float(kFadeBands), sideFade * float(i + 1) / float(kFadeBands),
                           (float(i) + 0.5f) / float(kFadeBands)});
    columns.push_back({sideFade, 1.0f - sideFade, 1.0f});
    for (int i = kFadeBands - 1; sideFade > 0.0f && i >= 0; --i)
        columns.push_back({1.0f - sideFade * float(i + 1) / float(kFadeBands),
                           1.0f - sideFade * float(i) / float(kFadeBands), (float(i) + 0.5f) / float(kFadeBands)});
    const auto at = [](float a, float b, float t) { return a + (b - a) * t; };
    for (const sStrip& row : rows)
        for (const sStrip& column : columns)
        {
            const Colour tint(128, 128, 128,
                              uint8_t(std::clamp(alpha * row.mShade * column.mShade, 0.0f, 1.0f) * 255.0f));
            DrawSpriteUV(
                {at(topLeft.x, bottomRight.x, column.mFrom), at(topLeft.y, bottomRight.y, row.mFrom)},
                {at(topLeft.x, bottomRight.x, column.mTo), at(topLeft.y, bottomRight.y, row.mTo)}, mSprite.get(),
                {at(uvTopLeft.x, uvBottomRight.x, column.mFrom), at(uvTopLeft.y, uvBottomRight.y, row.mFrom)},
                {at(uvTopLeft.x, uvBottomRight.x, column.mTo), at(uvTopLeft.y, uvBottomRight.y, row.mTo)}, tint, 0u);
        }
}
