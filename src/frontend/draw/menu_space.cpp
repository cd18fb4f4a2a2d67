#include "frontend/draw/menu_space.h"

#include "render/legacy/legacy_transforms.h"

float ScreenLeft()
{
    return 0.0f;
}

float ScreenBottom()
{
    return 0.75f;
}

float ScreenLeftWide(bool wide)
{
    return wide && WidescreenOutput() ? -0.125f : 0.0f;
}

float ScreenRightWide(bool wide)
{
    return wide && WidescreenOutput() ? 1.125f : 1.0f;
}

float SafeAreaTop()
{
    return kTitleSafeMargin * 0.75f;
}

float SafeAreaBottom()
{
    return 0.75f - kTitleSafeMargin * 0.75f;
}

float SafeAreaLeft(bool wide)
{
    return wide && WidescreenOutput() ? 1.25f * kTitleSafeMargin - 0.125f : kTitleSafeMargin;
}

float SafeAreaRight(bool wide)
{
    return wide && WidescreenOutput() ? 1.125f - 1.25f * kTitleSafeMargin : 1.0f - kTitleSafeMargin;
}

void ScreenRect(bool wide, MenuPoint& topLeft, MenuPoint& bottomRight)
{
    topLeft = {ScreenLeftWide(wide), 0.0f};
    bottomRight = {ScreenRightWide(wide), ScreenBottom()};
}

void SafeAreaRect(bool wide, MenuPoint& topLeft, MenuPoint& bottomRight)
{
    topLeft = {SafeAreaLeft(wide), SafeAreaTop()};
    bottomRight = {SafeAreaRight(wide), SafeAreaBottom()};
}

float MenuScale()
{
    return 1.0f;
}

bool IsWideAspect()
{
    // What the 2D projection is widened for, not the window's own shape: a layout chosen for a wide
    // screen and drawn on the 4:3 projection stretched over it would run past the screen's edges.
    return WidescreenOutput();
}
