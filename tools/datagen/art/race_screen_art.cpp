#include "art/race_screen_art.h"

#include "art/art_rules.h"

namespace
{

constexpr sSvgPicture kPictures[] = {
    {"strip_grey_left", "SGrid_Txt_GreyBkg_Left_01.tex", 32, 64},
    {"strip_grey_middle", "SGrid_Txt_GreyBkg_Middle_01.tex", 16, 64},
    {"strip_grey_right", "SGrid_Txt_GreyBkg_Right_01.tex", 32, 64},
    {"strip_dark_grey_left", "SGrid_Txt_DgreyBkg_Left_01.tex", 32, 64},
    {"strip_dark_grey_middle", "SGrid_Txt_DgreyBkg_Middle_01.tex", 16, 64},
    {"strip_dark_grey_right", "SGrid_Txt_DgreyBkg_Right_01.tex", 32, 64},
    {"name_line_middle", "SGrid_Names_LineBkg_Spacer_01.tex", 16, 64},
    {"name_line_right", "SGrid_Names_LineBkg_Right_01.tex", 32, 64},
    {"name_line_left", "SGrid_Names_LineBkg_Left_01.tex", 32, 64},
    {"strip_magenta_left", "SGrid_Txt_Magenta_Bkg_Left_01.tex", 32, 64},
    {"strip_magenta_middle", "SGrid_Txt_Magenta_Bkg_Middle_01.tex", 16, 64},
    {"strip_magenta_right", "SGrid_Txt_Magenta_Bkg_Right_01.tex", 32, 64},
    {"row_label_left", "FE_SGrid_Txt_RowBkg_Left_01.tex", 32, 64},
    {"row_label_middle", "FE_SGrid_Txt_RowBkg_Middle_01.tex", 16, 64},
    {"row_label_right", "FE_SGrid_Txt_RowBkg_Right_01.tex", 32, 64},
    {"band_left", "FE_StartingGrid_CarbonFibre_Top_Left.tex", 32, 64},
    {"band_middle", "FE_StartingGrid_CarbonFibre_Top_Middle.tex", 32, 64},
    {"band_right", "FE_StartingGrid_CarbonFibre_Top_Right.tex", 64, 64},
    {"panel_middle_top", "StartingGridBkg_Middle_02_Top.tex", 16, 64},
    {"panel_middle_bottom", "StartingGridBkg_Middle_02_Bottom.tex", 16, 64},
    {"panel_side_top", "StartingGridBkg_Right_02_Top.tex", 32, 64},
    {"panel_side_middle", "StartingGridBkg_Right_02_Middle.tex", 32, 64},
    {"panel_side_bottom", "StartingGridBkg_Right_02_Bottom.tex", 32, 64},
    {"blank", "blank.tex", 16, 16},
    {"popup_panel", "popup_panel.tex", 64, 64},
    // The start-light frame, and the street courses' striped one.
    {"lights_frame_top_left", "HUD_TrafficLights_TopLeft_01.tex", 64, 64},
    {"lights_frame_top_spacer", "HUD_TrafficLights_TopSpacer_01.tex", 64, 64},
    {"lights_frame_top_right", "HUD_TrafficLights_TopRight_01.tex", 64, 64},
    {"lights_frame_right_spacer", "HUD_TrafficLights_RightSpacer_01.tex", 64, 64},
    {"lights_frame_bottom_right", "HUD_TrafficLights_BottomRight_01.tex", 64, 64},
    {"lights_frame_bottom_spacer", "HUD_TrafficLights_BottomSpacer_01.tex", 64, 64},
    {"lights_frame_bottom_left", "HUD_TrafficLights_BottomLeft_01.tex", 64, 64},
    {"lights_frame_left_spacer", "HUD_TrafficLights_LeftSpacer_01.tex", 64, 64},
    {"lights_frame_street_top_left", "HUD_TrafficLights_X_TopLeft_01.tex", 64, 64},
    {"lights_frame_street_top_spacer", "HUD_TrafficLights_X_TopSpacer_01.tex", 64, 64},
    {"lights_frame_street_top_right", "HUD_TrafficLights_X_TopRight_01.tex", 64, 64},
    {"lights_frame_street_right_spacer", "HUD_TrafficLights_X_RightSpacer_01.tex", 64, 64},
    {"lights_frame_street_bottom_right", "HUD_TrafficLights_X_BottomRight_01.tex", 64, 64},
    {"lights_frame_street_bottom_spacer", "HUD_TrafficLights_X_BottomSpacer_01.tex", 64, 64},
    {"lights_frame_street_bottom_left", "HUD_TrafficLights_X_BottomLeft_01.tex", 64, 64},
    {"lights_frame_street_left_spacer", "HUD_TrafficLights_X_LeftSpacer_01.tex", 64, 64},
    {"challenge_bronze", "challenge_bronze.tex", 64, 64},
    {"challenge_silver", "challenge_silver.tex", 64, 64},
    {"challenge_gold", "challenge_gold.tex", 64, 64},
    {"challenge_no_medal", "challenge_nomedal_01.tex", 64, 64},
    {"challenge_tick", "challenge_tick.tex", 64, 64},
    // The light panel in nine pieces (the strip the race screens' button legend stands on), and the race
    // menus' selected row.
    {"white_panel_top_left", "Menu_WhiteBkg_TLeftCorner_01.tex", 32, 32},
    {"white_panel_top_right", "Menu_WhiteBkg_TRightCorner_01.tex", 32, 32},
    {"white_panel_bottom_left", "Menu_WhiteBkg_BLeftCorner_01.tex", 32, 32},
    {"white_panel_bottom_right", "Menu_WhiteBkg_BRightCorner_01.tex", 32, 32},
    {"white_panel_top", "Menu_WhiteBkg_Top_01.tex", 32, 32},
    {"white_panel_right", "Menu_WhiteBkg_Right_01.tex", 32, 32},
    {"white_panel_bottom", "Menu_WhiteBkg_Bottom_01.tex", 32, 32},
    {"white_panel_left", "Menu_WhiteBkg_Left_01.tex", 32, 32},
    {"white_panel_middle", "Menu_WhiteBkg_Middle_01.tex", 16, 16},
    {"menu_highlight_left", "ingame_MenuHighlight_Left_01.tex", 32, 64},
    {"menu_highlight_middle", "ingame_MenuHighlight_Middle_01.tex", 16, 64},
    {"menu_highlight_right", "ingame_MenuHighlight_Right_01.tex", 32, 64},
};

} // namespace

void AddRaceScreenArtRules(cArchivePlan& archives)
{
    AddSvgPictures(archives, "frontend.ark", "art/race_screens", kPictures);
}
