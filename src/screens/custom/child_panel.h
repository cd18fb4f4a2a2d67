#pragma once
// The dark panel that the child screens draw in, with its title line.
#include "frontend/draw/menu_space.h"

#include <cstdint>

class Texture;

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
/// The same row with a picture in each box: picture(i) gives item i's, or null to name it by label(i).
void DrawChildPictureStrip(float y, int32_t count, int32_t selection, const Texture* (*picture)(int32_t item),
                           void (*label)(int32_t item, char (&text)[32]), float alpha);
/// The height of the row's selected box, in which the strip's top-to-bottom room is measured.
float ChildStripHeight();
/// One line of text centred across the panel.
void DrawChildCentredLine(float y, const char* text, float alpha);

/// A child's opacity at its transition position: opaque while shown, clear at either end of its slide.
float ChildAlpha(float position);
/// A list index stepped by a pair of directions (left and right, or up and down), wrapping round count
/// items, with the step's sound; unchanged when neither is pressed.
int32_t StepWrapped(int32_t index, int32_t count, uint32_t buttons, uint32_t back, uint32_t ahead);
/// What a child returns for its buttons: result on accept, -2 on back, else nothing.
int32_t ChildResult(uint32_t buttons, int32_t result);
