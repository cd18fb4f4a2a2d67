#pragma once
// The child screens that the rider editor and the paint shop share.
#include "data/livery_records.h"
#include "frontend/draw/menu_space.h"
#include "screens/framework/screen_data.h"

#include <cstdint>

/// Where a picked colour goes: a whole colour, or three bytes of a logo layer (which keep no alpha).
struct sColourTarget
{
    sColour4* mColour = nullptr;
    uint8_t* mRgb = nullptr;
};

/// The colour picker over layer 5, its cursor at the palette cell nearest to the target's colour; the
/// target takes the cursor's colour at once, and the cell it started on again when the player backs out.
void ShowColourPicker(const sColourTarget& target, int32_t titleId, ScreenCallback done = nullptr);

/// The helmet list of the table the look wears, over layer 4: the rider wears the helmet under the cursor
/// at once; the first, painted helmet opens the colour picker for the helmet colour; backing out puts the
/// helmet worn at entry back. done gets 0 once a helmet is chosen, -2 when the player backed out.
void ShowHelmetList(RiderAppearance& look, ScreenCallback done);
/// Whether the helmet list is on the screen.
bool HelmetListShown();

/// The race numbers a custom rider may take, over layer 4: 1 to 99 less the built-in riders'; the rider
/// wears the number under the cursor at once, and backing out puts the number at entry back.
void ShowNumberList(int32_t& number);

/// The country list over layer 4, by flag in the country table's order with the selected country's full name
/// under the row; the country changes when one is accepted and stays when the player backs out.
void ShowNationalityList(int32_t& country);

/// What the logo editor edits: which logo it is (it names the title and the preview's place), the decal
/// set, and the personal logo drawn inside type-7 layers (null while editing the personal logo itself).
enum class eLogoTarget : int32_t
{
    BikeLogos = 0,
    RiderFront = 1,
    RiderRear = 2,
    PersonalLogo = 3,
};
/// backToPrevious: it opens over another child of its layer, which backing out returns to.
void ShowLogoEditor(LiveryDecals& decals, const LiveryDecals* personal, eLogoTarget target,
                    bool backToPrevious = false);

/// Whether the logo editor is on the screen, and whether it edits that logo.
bool LogoEditorShown();
bool LogoEditorShownOn(eLogoTarget target);

/// The leathers editor over layer 4: the look (a list over layer 5 that the rider wears as the cursor
/// moves, backing out putting the old look back), the front and rear logos and the leathers colour; a
/// look that is not customisable offers only its choice. done gets -2 when the player backs out.
void ShowLeathersEditor(RiderAppearance& look, const LiveryDecals* personal, int32_t gameType, ScreenCallback done);

/// The child panel on the right of the menus, where the editors' children draw, under the flat view of
/// what they edit.
inline constexpr MenuPoint kChildPanelTopLeft{0.5f, 0.4f};
inline constexpr MenuPoint kChildPanelBottomRight{0.97f, 0.745f};
inline constexpr MenuPoint kPreviewTopLeft{0.5f, 0.1f};
inline constexpr float kPreviewBottom = 0.39f;
