#include "art/replay_panel_art.h"

#include "art/art_rules.h"

namespace
{

constexpr sSvgPage kButtons[] = {
    {"rider", "replay_rider.tpage", 256, 128, 128, 2},
    {"camera", "replay_camera.tpage", 256, 128, 128, 2},
    {"end", "replay_end.tpage", 256, 128, 128, 2},
    {"forward", "replay_forward.tpage", 256, 128, 128, 2},
    {"pause", "replay_pause.tpage", 256, 128, 128, 2},
    {"play", "replay_play.tpage", 256, 128, 128, 2},
    {"rewind", "replay_rewind.tpage", 256, 128, 128, 2},
    {"slow", "replay_slow.tpage", 256, 128, 128, 2},
    {"start", "replay_start.tpage", 256, 128, 128, 2},
    {"stop", "replay_stop.tpage", 256, 128, 128, 2},
    {"record", "replay_record.tpage", 256, 128, 128, 2},
    {"hide", "replay_hide.tpage", 256, 128, 128, 2},
    {"restartrace", "replay_restartrace.tpage", 256, 128, 128, 2},
};

constexpr sSvgPicture kPictures[] = {
    {"console", "replay_FE_Replay_Console_Bkg_01.tex", 512, 256},
    {"logo", "replay_FE_Replay_Txt_Magenta_01.tex", 512, 128},
    {"logo_yellow", "replay_FE_Replay_Txt_Yellow_01.tex", 512, 128},
};

} // namespace

void AddReplayPanelArtRules(cArchivePlan& archives)
{
    AddSvgPages(archives, "overlays.ark", "art/replay", kButtons);
    AddSvgPictures(archives, "overlays.ark", "art/replay", kPictures);
}
