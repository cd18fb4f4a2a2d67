#include "frontend/menu/menu_background.h"

#include "frontend/draw/colour.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/loading/ui_textures.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "game/flow/game_flags.h"
#include "tweak/tweak.h"

#include <algorithm>

namespace
{

struct sPanelTweaks
{
    FloatTweakVariable mBorder{0.05f, "newfrontend/MenuBackgroundBase/01: Border Width", 0.0f, 0.1f};
    IntTweakVariable mBlackAlpha{240, "newfrontend/blackmenu/06: Menu Background Alpha", 0, 255};
    FloatTweakVariable mShadowX{0.0138f, "newfrontend/blackmenu/07: Menu Background Shadow X Offset", -0.2f, 0.2f};
    FloatTweakVariable mShadowY{0.0084f, "newfrontend/blackmenu/08: Menu Background Shadow Y Offset", -0.2f, 0.2f};
    IntTweakVariable mShadowAlpha{50, "newfrontend/blackmenu/09: Menu Background Shadow Alpha", 0, 255};
};
sPanelTweaks gPanel;

const Texture* gPopupPicture = nullptr;
// The popup picture's corners take this share of its side, and this much of the menu space on screen.
constexpr float kPopupCornerShare = 20.0f / 64.0f;
constexpr float kPopupCorner = 0.02f;
constexpr float kWhitePanelCorner = 0.02f; ///< Menu units of a light panel's corner piece, either way

/// The picture stretched over the rectangle in nine pieces: the corners keep their size, the edges stretch
/// along their length and the middle both ways.
void DrawNineSliced(MenuPoint tl, MenuPoint br, const Texture* picture, float corner, float share, Colour colour)
{
    const float cx = std::min(corner, (br.x - tl.x) * 0.5f), cy = std::min(corner, (br.y - tl.y) * 0.5f);
    const float xs[4] = {tl.x, tl.x + cx, br.x - cx, br.x};
    const float ys[4] = {tl.y, tl.y + cy, br.y - cy, br.y};
    const float uv[4] = {0.0f, share, 1.0f - share, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (xs[column + 1] > xs[column] && ys[row + 1] > ys[row])
                DrawSpriteUV({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, picture, {uv[column], uv[row]},
                             {uv[column + 1], uv[row + 1]}, colour, 0);
}

uint8_t Alpha(float fraction)
{
    return uint8_t(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
}

} // namespace

bool DrawWhitePanel(MenuPoint tl, MenuPoint br, float alpha)
{
    const Texture* pieces[9];
    for (int i = 0; i < 9; ++i)
        if (!(pieces[i] = UITexture(eUITexture(int(eUITexture::WhitePanelTopLeft) + i))))
            return false;
    const float cx = std::min(kWhitePanelCorner, (br.x - tl.x) * 0.5f);
    const float cy = std::min(kWhitePanelCorner, (br.y - tl.y) * 0.5f);
    const float xs[4] = {tl.x, tl.x + cx, br.x - cx, br.x};
    const float ys[4] = {tl.y, tl.y + cy, br.y - cy, br.y};
    const Colour colour{128, 128, 128, Alpha(alpha)};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (xs[column + 1] > xs[column] && ys[row + 1] > ys[row])
                DrawSprite({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, pieces[row * 3 + column], colour);
    return true;
}

void SetPopupPanelPicture(const Texture* picture)
{
    gPopupPicture = picture;
}

float MenuPanelBorderWidth()
{
    return gPanel.mBorder.Value();
}

void cMenuBackgroundBase::SetRect(MenuPoint topLeft, MenuPoint bottomRight)
{
    mTopLeft = topLeft;
    mBottomRight = bottomRight;
}

float cMenuBackgroundBase::HalfBorderX() const
{
    return gPanel.mBorder.Value() * 0.5f;
}

float cMenuBackgroundBase::HalfBorderY() const
{
    return gPanel.mBorder.Value() * 0.5f;
}

MenuPoint cMenuBackgroundBase::TopLeft() const
{
    return {mTopLeft.x + HalfBorderX(), mTopLeft.y + HalfBorderY()};
}

MenuPoint cMenuBackgroundBase::BottomRight() const
{
    return {mBottomRight.x - HalfBorderX(), mBottomRight.y - HalfBorderY()};
}

void cMenuBackgroundBlack::Draw()
{
    const float alpha = std::clamp(mAlpha, 0.0f, 1.0f);
    const MenuPoint shadowTl{mTopLeft.x + gPanel.mShadowX.Value(), mTopLeft.y + gPanel.mShadowY.Value()};
    const MenuPoint shadowBr{mBottomRight.x + gPanel.mShadowX.Value(), mBottomRight.y + gPanel.mShadowY.Value()};
    DrawRect(shadowTl, shadowBr, Colour{0, 0, 0, uint8_t(float(gPanel.mShadowAlpha.Value()) * alpha)},
             SlantFlags::kRightFull);
    DrawRect(mTopLeft, mBottomRight, Colour{8, 8, 10, uint8_t(float(gPanel.mBlackAlpha.Value()) * alpha)},
             SlantFlags::kRightFull);
}

float cMenuBackgroundBlack::DrawnRightAt(float y) const
{
    // The right end slants out towards the top, and the shadow, drawn with the same slant, may stand out
    // past it.
    const auto slantedRight = [y](MenuPoint tl, MenuPoint br) {
        if (y < tl.y || y > br.y)
            return br.x;
        return br.x + (br.y - y) * kSlantPerHeight;
    };
    const MenuPoint shadowTl{mTopLeft.x + gPanel.mShadowX.Value(), mTopLeft.y + gPanel.mShadowY.Value()};
    const MenuPoint shadowBr{mBottomRight.x + gPanel.mShadowX.Value(), mBottomRight.y + gPanel.mShadowY.Value()};
    return std::max(slantedRight(mTopLeft, mBottomRight), slantedRight(shadowTl, shadowBr));
}

float cMenuBackgroundPopup::HeaderHeight()
{
    return 0.1f;
}

void cMenuBackgroundPopup::Draw()
{
    // The race's popups stand on a light panel with dark text; the front end's on a dark one.
    const bool light = !MenusInFrontEnd();
    if (light && gPopupPicture)
        DrawNineSliced({mTopLeft.x - 0.003f, mTopLeft.y - 0.003f}, {mBottomRight.x + 0.003f, mBottomRight.y + 0.003f},
                       gPopupPicture, kPopupCorner, kPopupCornerShare, Colour{128, 128, 128, Alpha(mAlpha)});
    else
    {
        const Colour body = light ? Colour{242, 242, 238, Alpha(mAlpha * 0.94f)} : Colour{16, 16, 20, Alpha(mAlpha)};
        const Colour edge = light ? Colour{40, 40, 40, Alpha(mAlpha)} : Colour{150, 150, 150, Alpha(mAlpha)};
        DrawRoundBox({mTopLeft.x - 0.003f, mTopLeft.y - 0.003f}, {mBottomRight.x + 0.003f, mBottomRight.y + 0.003f},
                     edge, 0);
        DrawRoundBox(mTopLeft, mBottomRight, body, 0);
    }
    if (mTitle && *mTitle)
    {
        const Colour band = light ? Colour{30, 30, 34, Alpha(mAlpha)} : Colour{60, 60, 66, Alpha(mAlpha)};
        const MenuPoint bandTl{mTopLeft.x + HalfBorderX(), mTopLeft.y + HalfBorderY()};
        const MenuPoint bandBr{mBottomRight.x - HalfBorderX(), bandTl.y + HeaderHeight() * 0.6f};
        DrawRect(bandTl, bandBr, band, 0);
        TextStyle style = TextStyle::Init(LargeFontSize(), Colour{255, 255, 255, Alpha(mAlpha)});
        DrawTextInBox({bandTl.x + 0.015f, bandTl.y}, {bandBr.x - 0.015f, bandBr.y}, style, mTitle,
                      TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
    }
}
