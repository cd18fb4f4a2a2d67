#pragma once
// The strips the race's tables are drawn with: each row's boxes in grey (a local rider) or dark grey, and
// the name line under the names, drawn without its left end.
#include "frontend/draw/ui_batch.h"

class Texture;
class cTextureRequestList;

/// The three pieces of a row's strip.
struct sStripSet
{
    const Texture* mLeft = nullptr;
    const Texture* mMiddle = nullptr;
    const Texture* mRight = nullptr;
};

struct sResultStrips
{
    sStripSet mGrey;
    sStripSet mDarkGrey;
    sStripSet mNameLine; ///< Middle and right pieces only
};

/// Asks for every piece's texture; the list keeps them while the race runs.
void RequestResultStrips(cTextureRequestList& list, sResultStrips& strips);
/// The name line: its middle from x to end, then its right end half the height wide.
void DrawNameLine(const sStripSet& line, float x, float end, float y, float height, MenuPoint clipTl, MenuPoint clipBr);
/// A strip from x0 to x1: end pieces half the height wide, the middle stretched between them.
void DrawStrip(const sStripSet& set, float x0, float x1, float y, float height, MenuPoint clipTl, MenuPoint clipBr);
