#pragma once
// The menu space every 2D element is placed in: x 0..1 left to right, y 0..0.75 top to bottom, widened to
// -0.125..1.125 on a widescreen display when a caller asks for the wide form; and its title-safe area.

struct MenuPoint
{
    float x = 0.0f, y = 0.0f;
};

inline constexpr float kTitleSafeMargin = 0.034f;

float ScreenLeft();
float ScreenBottom();
float ScreenLeftWide(bool wide);
float ScreenRightWide(bool wide);
float SafeAreaTop();
float SafeAreaBottom();
float SafeAreaLeft(bool wide);
float SafeAreaRight(bool wide);
void ScreenRect(bool wide, MenuPoint& topLeft, MenuPoint& bottomRight);
void SafeAreaRect(bool wide, MenuPoint& topLeft, MenuPoint& bottomRight);
/// The factor by which the button bar and some logos and icons multiply their sizes.
float MenuScale();
/// The 2D is laid out for a wide screen: its projection is widened to -0.125..1.125.
bool IsWideAspect();
