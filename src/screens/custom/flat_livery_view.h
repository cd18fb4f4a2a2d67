#pragma once
// A composed livery shown flat in the menus: the image goes to the device only when its version moves,
// and is drawn as a sprite. It stands where the turning preview bike and rider are not drawn.
#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"
#include "race/custom_livery/livery_texture.h"

#include <memory>

class Texture;

class cFlatLiveryView
{
public:
    cFlatLiveryView();
    ~cFlatLiveryView();
    /// Uploads the image when version differs from the last one shown.
    void Show(const sLiveryImage& image, uint32_t version);
    /// The image over a dark ground, framed; nothing without a device texture.
    void Draw(MenuPoint topLeft, MenuPoint bottomRight, float alpha) const;
    /// Drawn as large as fits the preview area above the child panel, keeping its width to height.
    void DrawAsPreview(float aspect, float alpha) const;

private:
    cLiveryTexture mTexture;
    std::unique_ptr<Texture> mSprite;
    uint32_t mVersion = 0;
    bool mShown = false;
};
