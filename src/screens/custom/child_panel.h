#pragma once
// The dark panel that the child screens draw in, with its title line.
#include "frontend/draw/menu_space.h"

/// Draws the panel and its title; returns the top of the room under the title.
float DrawChildPanel(const char* title, float alpha);
/// One line of text in the panel, from its left.
void DrawChildLine(float y, const char* text, float alpha, bool highlighted = false, bool dimmed = false);
/// The height of one line.
float ChildLineHeight();
