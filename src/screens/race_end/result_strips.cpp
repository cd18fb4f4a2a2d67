#include "screens/race_end/result_strips.h"

#include "overlays/overlay.h"

#include <cmath>

namespace
{

constexpr Colour kStripTint = ColourMidGrey; // the strips' art is drawn at its own colours

const char* const kGreyStrip[] = {"root_archive|frontend/SGrid_Txt_GreyBkg_Left_01.tex",
                                  "root_archive|frontend/SGrid_Txt_GreyBkg_Middle_01.tex",
                                  "root_archive|frontend/SGrid_Txt_GreyBkg_Right_01.tex"};
const char* const kDarkGreyStrip[] = {"root_archive|frontend/SGrid_Txt_DgreyBkg_Left_01.tex",
                                      "root_archive|frontend/SGrid_Txt_DgreyBkg_Middle_01.tex",
                                      "root_archive|frontend/SGrid_Txt_DgreyBkg_Right_01.tex"};
constexpr const char* kNameLineMiddle = "root_archive|frontend/SGrid_Names_LineBkg_Spacer_01.tex";
constexpr const char* kNameLineRight = "root_archive|frontend/SGrid_Names_LineBkg_Right_01.tex";

void RequestStrip(cTextureRequestList& list, const char* const (&paths)[3], sStripSet& set)
{
    list.Add(paths[0], &set.mLeft);
    list.Add(paths[1], &set.mMiddle);
    list.Add(paths[2], &set.mRight);
}

} // namespace

void RequestResultStrips(cTextureRequestList& list, sResultStrips& strips)
{
    RequestStrip(list, kGreyStrip, strips.mGrey);
    RequestStrip(list, kDarkGreyStrip, strips.mDarkGrey);
    list.Add(kNameLineMiddle, &strips.mNameLine.mMiddle);
    list.Add(kNameLineRight, &strips.mNameLine.mRight);
    list.Process();
}

void DrawStrip(const sStripSet& set, float x0, float x1, float y, float height, MenuPoint clipTl, MenuPoint clipBr)
{
    const float end = height * 0.5f;
    const float inner0 = std::fmin(x0 + end, x1);
    const float inner1 = std::fmax(x1 - end, inner0);
    DrawSpriteEx({x0, y}, {inner0, y + height}, clipTl, clipBr, set.mLeft, kStripTint, 0);
    DrawSpriteEx({inner0, y}, {inner1, y + height}, clipTl, clipBr, set.mMiddle, kStripTint, 0);
    DrawSpriteEx({inner1, y}, {inner1 + end, y + height}, clipTl, clipBr, set.mRight, kStripTint, 0);
}

void DrawNameLine(const sStripSet& line, float x, float end, float y, float height, MenuPoint clipTl, MenuPoint clipBr)
{
    DrawSpriteEx({x, y}, {end, y + height}, clipTl, clipBr, line.mMiddle, kStripTint, 0);
    DrawSpriteEx({end, y}, {end + height * 0.5f, y + height}, clipTl, clipBr, line.mRight, kStripTint, 0);
}
