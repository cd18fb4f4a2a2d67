#pragma once
// The panels that menus and popups stand on. A panel is given its rectangle each frame and drawn behind the
// content; its inner corners are the area the content may use.

#include "frontend/draw/menu_space.h"

class Texture;

class cMenuBackgroundBase
{
public:
    virtual ~cMenuBackgroundBase() = default;

    virtual void Draw() {}
    virtual MenuPoint TopLeft() const;
    virtual MenuPoint BottomRight() const;
    /// How far right the panel's art reaches as drawn at height y, shadow included; what stands beside it
    /// starts there.
    virtual float DrawnRightAt(float /*y*/) const { return mBottomRight.x; }

    void SetRect(MenuPoint topLeft, MenuPoint bottomRight);
    void SetAlpha(float alpha) { mAlpha = alpha; }
    float HalfBorderX() const;
    float HalfBorderY() const;

    MenuPoint mTopLeft;
    MenuPoint mBottomRight;
    float mAlpha = 1.0f;
};

/// The default panel of menu screens: a dark bar with a slanted right end and a soft shadow.
class cMenuBackgroundBlack : public cMenuBackgroundBase
{
public:
    void Draw() override;
    float DrawnRightAt(float y) const override;
};

/// The panel of popup boxes: a dark rounded box with a light top line and an optional title band.
class cMenuBackgroundPopup : public cMenuBackgroundBase
{
public:
    void Draw() override;
    void SetTitle(const char* title) { mTitle = title; }
    /// The height a title band takes above the content.
    static float HeaderHeight();

    const char* mTitle = nullptr; ///< Not owned
};

/// The picture the race's popup panels are drawn with, cut into nine; without one they are drawn as shapes.
/// Not owned: the picture's owner clears it before letting it go.
void SetPopupPanelPicture(const Texture* picture);

/// The light panel over the rectangle from its nine pictures, tinted mid grey at the alpha; false, drawing
/// nothing, while any piece is missing.
bool DrawWhitePanel(MenuPoint topLeft, MenuPoint bottomRight, float alpha);

/// "newfrontend/MenuBackgroundBase/01: Border Width".
float MenuPanelBorderWidth();
