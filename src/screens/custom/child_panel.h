#pragma once
// The dark panel that the child screens draw in, with its title line.
#include "frontend/draw/menu_space.h"

#include <cstdint>

/// Draws the panel and its title; returns the top of the room under the title.
float DrawChildPanel(const char* title, float alpha);
/// One line of text in the panel, from its left.
void DrawChildLine(float y, const char* text, float alpha, bool highlighted = false, bool dimmed = false);
/// The height of one line.
float ChildLineHeight();
/// A row of items across the panel, the selected one in the middle and larger, its neighbours to either
/// side as far as the panel reaches; label(i) names item i into a buffer of 32 bytes.
void DrawChildStrip(float y, int32_t count, int32_t selection, void (*label)(int32_t item, char (&text)[32]),
                    float alpha);
