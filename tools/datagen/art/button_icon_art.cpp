#include "art/button_icon_art.h"

#include "art/art_rules.h"

namespace
{

// Icons are drawn square, the number pad twice as wide as high. Keys whose caps carry a word are made for
// English, the only language the game ships; others fall back to it.
constexpr sSvgPicture kIcons[] = {
    {"a_button_01", "a_button_01.tex", 128, 128},
    {"b_button_01", "b_button_01.tex", 128, 128},
    {"x_button_01", "x_button_01.tex", 128, 128},
    {"y_button_01", "y_button_01.tex", 128, 128},
    {"pad_lbumper", "pad_lbumper.tex", 128, 128},
    {"pad_rbumper", "pad_rbumper.tex", 128, 128},
    {"pad_ltrigger", "pad_ltrigger.tex", 128, 128},
    {"pad_rtrigger", "pad_rtrigger.tex", 128, 128},
    {"pad_dpad", "pad_dpad.tex", 128, 128},
    {"pad_dpad_up", "pad_dpad_up.tex", 128, 128},
    {"pad_dpad_down", "pad_dpad_down.tex", 128, 128},
    {"pad_dpad_left", "pad_dpad_left.tex", 128, 128},
    {"pad_dpad_right", "pad_dpad_right.tex", 128, 128},
    {"pad_updown_control_01", "pad_updown_control_01.tex", 128, 128},
    {"pad_leftright_control_01", "pad_leftright_control_01.tex", 128, 128},
    {"pad_up_down_left_right_arrow", "pad_up_down_left_right_arrow.tex", 128, 128},
    {"rstick_button_01", "rstick_button_01.tex", 128, 128},
    {"pc_a_button", "pc_a_button.tex", 128, 128},
    {"pc_b_button_english", "pc_b_button_english.tex", 128, 128},
    {"pc_x_button_english", "pc_x_button_english.tex", 128, 128},
    {"pc_y_button", "pc_y_button.tex", 128, 128},
    {"pc_del_button_english", "pc_del_button_english.tex", 128, 128},
    {"pc_c_button", "pc_c_button.tex", 128, 128},
    {"pc_v_button", "pc_v_button.tex", 128, 128},
    {"pc_numpad_button", "pc_numpad_button.tex", 256, 128},
    {"pc_up_down_button", "pc_up_down_button.tex", 128, 128},
    {"pc_left_right_button", "pc_left_right_button.tex", 128, 128},
    {"pc_up_down_left_right_button", "pc_up_down_left_right_button.tex", 128, 128},
    {"network_signal", "network_signal.tex", 64, 64},
    {"network_transmitter", "network_transmitter.tex", 64, 64},
    {"locked_track", "Extreme_LockedTrack_Icon_01.tex", 128, 128},
};

} // namespace

void AddButtonIconArtRules(cArchivePlan& archives)
{
    AddSvgPictures(archives, "frontend.ark", "art/icons", kIcons);
}
