#pragma once
// The HUD's elements. Each is an Overlay placed in the rectangle of its view or of the whole screen.

#include "frontend/draw/colour.h"
#include "overlays/overlay.h"

#include <memory>
#include <string>

class cRaceBike;
class cTrackMap;
struct sRaceProgress;
struct sSplitProgress;
struct sSplitTimes;

std::unique_ptr<Overlay> MakeLapCounter(bool multi);
std::unique_ptr<Overlay> MakeLapTimes(bool multi);
std::unique_ptr<Overlay> MakeRiderDiff();
/// The start-light gantry of the track's picture at `gantry` (a box of lamps without one).
/// pictures false: a race without a start-light phase reads none of the gantry's pictures.
std::unique_ptr<Overlay> MakeStartLights(const std::string& gantry, bool street, bool pictures);
/// The track's name in a box during the demo lap.
std::unique_ptr<Overlay> MakeDemoLapName();
std::unique_ptr<Overlay> MakeMessages();
/// The map draws nothing when map is null.
/// The map of the race; splitPieces (4, -1 for none) are drawn again over the other pieces.
std::unique_ptr<Overlay> MakeMap(const cTrackMap* map, const int32_t* splitPieces);

/// A line of text in the HUD's style: white (or the colour given) with a dark shadow, at the given size and
/// alignment flags.
void DrawHudText(MenuPoint at, float size, const char* text, uint32_t flags, float alpha = 1.0f,
                 Colour colour = ColourWhite);
/// A dark, slightly see-through panel behind HUD text.
void DrawHudPanel(MenuPoint tl, MenuPoint br, float alpha = 1.0f);
/// The lap counter's value: "-" once the bike has finished, else "lap/laps", the lap held at laps. A bike
/// on a grid behind the line is on lap 0 until it first crosses it.
void FormatLapCount(char* out, size_t size, int32_t lap, int32_t laps, bool finished);
/// The split-screen lap counter's line: caption and value pairs, each as wide as its caption and the
/// template of its value (with three or four views, one width for all), and whether it stands against the
/// view's right edge.
struct sCounterLine
{
    struct sPair
    {
        char caption[32] = {};
        char value[32] = {};
        float width = 0.0f;
    };
    sPair pairs[3];
    int32_t count = 0;
    bool rightAligned = false;
};
/// Where a split view's lap counter stands: against the view's right edge (a side-by-side second view, the
/// right-hand views of three or four), or near the bottom of the lower of two views one above the other.
bool SplitCounterOnRight(const sHudFrame& frame, int32_t view);
bool SplitCounterFromBelow(const sHudFrame& frame, int32_t view);
void BuildCounterLine(const cRaceBike& bike, const sHudFrame& frame, int32_t view, sCounterLine& line);
/// At the line the lap-times box holds the lap just finished for "overlays/lap_times/current_lap_freeze_seconds":
/// from the second lap on, while the running lap is younger than that and still counts.
bool IsLapFrozen(const sRaceProgress& progress, int32_t frame);
/// A new best lap blinks for "overlays/lap_times/best_lap_flash_duration" after the line: the best is the lap
/// just finished, the running lap is younger than that and still counts.
bool IsNewBestLapFlashing(const sRaceProgress& progress, int32_t frame);
/// The time a split just passed is held against: the session's target for it where there is one (a
/// qualifying session), else the rider's own best at it; kNoTime for none.
int32_t SplitToBeat(const sSplitProgress& splits, const sSplitTimes* targets, int32_t split);
/// Text in capitals, bounded to the buffer.
void HudUpper(char* out, size_t size, const char* text);
