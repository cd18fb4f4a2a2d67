#include "frontend/carousel/carousel_targets.h"

#include "frontend/draw/ui_batch.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_texture.h"
#include "render/legacy/primitive_batch.h"

#include <algorithm>

cCarouselTargets::cCarouselTargets(size_t passes) : mTargets(passes) {}

cCarouselTargets::~cCarouselTargets() = default;

bool cCarouselTargets::Fit(uint32_t width, uint32_t height)
{
    cRenderDevice* device = cRenderDevice::Current();
    if (!device || width == 0 || height == 0)
        return false;
    if (width != mWidth || height != mHeight || !mDepth)
    {
        Pigmo2::sDepthBufferDesc depth;
        depth.mWidth = width;
        depth.mHeight = height;
        mDepth = std::make_unique<Pigmo2::cDepthBufferTexture>(depth);
        for (sTarget& target : mTargets)
        {
            Pigmo2::sRenderTargetDesc colour;
            colour.mWidth = width;
            colour.mHeight = height;
            colour.mFormat = Gfx::eFormat::A8R8G8B8; // the alpha is the picture's cover
            target.mSprite.reset();
            target.mWrapped = nullptr;
            target.mColour = std::make_unique<Pigmo2::cRenderTargetTexture>(colour);
            target.mSetup = sRenderTargetSetup(width, height);
            target.mSetup.mColour = target.mColour.get();
            target.mSetup.mDepth = mDepth.get();
        }
        mWidth = width;
        mHeight = height;
    }
    if (!mDepth->Surface())
        return false;
    return std::all_of(mTargets.begin(), mTargets.end(),
                       [](const sTarget& target) { return target.mColour->Surface() != nullptr; });
}

sRenderTargetSetup* cCarouselTargets::Begin(size_t pass)
{
    cRenderDevice* device = cRenderDevice::Current();
    if (!device || pass >= mTargets.size() || !mTargets[pass].mColour || !mTargets[pass].mColour->Surface())
        return nullptr;
    sRenderTargetSetup& setup = mTargets[pass].mSetup;
    device->SetRenderTargetSetup(&setup);
    sClearParams clear;
    clear.mFlags = kClearTarget | kClearZBuffer | kClearStencilBuffer;
    device->Clear(clear);
    return &setup;
}

void cCarouselTargets::CoverDrawn(size_t pass)
{
    cRenderDevice* device = cRenderDevice::Current();
    if (!device || pass >= mTargets.size() || !mTargets[pass].mColour || !mTargets[pass].mColour->Surface())
        return;
    // A rectangle just short of the far plane, over the whole target, writing only alpha where the depth
    // test (greater or equal, no write) finds something nearer: the cleared depth is the far plane itself.
    constexpr float kJustShortOfFar = 0.999f; // the 2D batch's z, -1..1 across the depth range
    constexpr uint32_t kAlphaWhereDrawn = LegacyFlags::kNoCull | LegacyFlags::kNoColourWrite |
                                          6u << LegacyFlags::kDepthShift; // test greater or equal, no write
    device->SetRenderTargetSetup(&mTargets[pass].mSetup);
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

void cCarouselTargets::Composite(size_t pass, MenuPoint topLeft, MenuPoint bottomRight, float alpha,
                                 bool mirrored) const
{
    if (pass >= mTargets.size() || !mTargets[pass].mColour || alpha <= 0.0f)
        return;
    const sTarget& target = mTargets[pass];
    Gfx::cTexture* surface = target.mColour->Surface();
    if (!surface)
        return;
    if (surface != target.mWrapped)
    {
        target.mSprite = std::make_unique<Texture>(surface, 0u);
        target.mWrapped = surface;
    }
    // A grey of 128 draws the texture as it is.
    const Colour tint(128, 128, 128, uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    DrawSprite(topLeft, bottomRight, target.mSprite.get(), tint, mirrored ? SpriteFlags::kMirrorU : 0u);
}
