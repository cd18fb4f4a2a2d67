#include "screens/custom/flat_livery_view.h"

#include "frontend/draw/ui_batch.h"
#include "render/legacy/legacy_texture.h"
#include "screens/custom/child_screens.h"

#include <algorithm>

cFlatLiveryView::cFlatLiveryView() : mTexture("flat_livery") {}

cFlatLiveryView::~cFlatLiveryView() = default;

void cFlatLiveryView::Show(const sLiveryImage& image, uint32_t version)
{
    if (mShown && version == mVersion)
        return;
    mShown = true;
    mVersion = version;
    Gfx::cTexture* before = mTexture.DeviceTexture();
    if (!mTexture.Upload(image))
        return;
    if (!mSprite || mTexture.DeviceTexture() != before)
        mSprite = std::make_unique<Texture>(mTexture.DeviceTexture(), 0u);
}

void cFlatLiveryView::Draw(MenuPoint topLeft, MenuPoint bottomRight, float alpha) const
{
    const uint8_t a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    DrawRect(topLeft, bottomRight, Colour(20, 20, 24, uint8_t(a * 0.85f)));
    if (mSprite)
        DrawSprite({topLeft.x + 0.005f, topLeft.y + 0.005f}, {bottomRight.x - 0.005f, bottomRight.y - 0.005f},
                   mSprite.get(), Colour(128, 128, 128, a)); // 128 draws the texture as it is
    DrawFramedRect(topLeft, bottomRight, Colour(230, 230, 230, a), 0.003f, 0);
}

void cFlatLiveryView::DrawAsPreview(float aspect, float alpha) const
{
    const float height = kPreviewBottom - kPreviewTopLeft.y, width = height * aspect;
    const float left = (kPreviewTopLeft.x + kChildPanelBottomRight.x - width) * 0.5f;
    Draw({left, kPreviewTopLeft.y}, {left + width, kPreviewBottom}, alpha);
}
