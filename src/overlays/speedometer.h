#pragma once
// The speedometers: the large instrument of one- and two-view races (rev lights, a rev curve that fills
// along an arc and runs on as a bar, a peak that holds and falls, three speed digits, the gear and the
// units) and the small box of three- and four-view races. The rev arithmetic is kept apart from the drawing
// so that it can be checked on its own.

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"
#include "overlays/overlay.h"

#include <cstdint>
#include <memory>

class cRaceBike;

/// What the speedometer reads of a bike's engine and gearbox.
struct sSpeedoEngine
{
    float idleRevs = 0.0f; ///< Revolutions per minute
    float revs = 0.0f;
    float maxRevs = 0.0f;
    float revFraction = 0.0f; ///< Revs over maximum revs, 0..1
    int32_t gearIndex = 0;    ///< 0 = neutral
    int32_t gearCount = 0;    ///< Gears of the box, neutral included
};
sSpeedoEngine SpeedoEngineOf(const cRaceBike& bike);

inline constexpr int kRevSegments = 9;
/// Lit rev segments for rev fraction `fraction` in a rev window `window` wide: the nine fill over the top
/// half of the window below full revs.
int32_t LitRevSegments(float fraction, float window);
/// The rev window of the bike's gear position, from "/bike/BaseHandling/gearbox/RevLightsGraph".
float RevLightWindow(const sSpeedoEngine& engine);

/// The rev history of the game: a ring of recent rev fractions and the peak that holds, then falls.
void ClearRevHistory();
void RecordRevs(float fraction);
/// Each call is one evaluation: the hold counter advances.
float PeakRevs();
/// The rev curve's fill position now and its peak, both between the curve's start and end values.
void ComputeRevPositions(const sSpeedoEngine& engine, float& peak, float& current);

/// The three speed digits shown, hundreds first: leading zeros, 0..999.
void SpeedDigits(float speed, int32_t digits[3]);
/// The gear picture's index among neutral and first to sixth: 0 for neutral or any gear outside 1..6.
int32_t GearPicture(int32_t gear);

/// The arc the rev curve fills along: an origin and four control points, menu units.
struct sSpeedoArc
{
    MenuPoint origin;
    MenuPoint control[4];
};
MenuPoint BezierPoint(const sSpeedoArc& arc, float t);
/// Where along the arc the 64 steps of the curve's strips lie, in pairs that share a position: one entry a
/// pair, running from `start` to `fill`. Returns the count (at most 32).
int32_t SpeedoCurveSteps(float start, float fill, float out[32]);

/// The parameter block of one drawing of the curve.
struct sSpeedoCurve
{
    float lineWidth = 0.0f; ///< Half the core's width, menu units
    float fringe = 0.0f;    ///< Width of each fading edge
    float endImageSize = 0.0f;
    float endAlignment = 0.0f;
    float startImageOffset = 0.0f;
    float start = 0.0f; ///< Curve parameter at zero revs
    float fill = 0.0f;  ///< Curve parameter filled to
    Colour colour = ColourWhite;
    float alpha = 1.0f;
};
void DrawSpeedoCurve(const sSpeedoCurve& curve, const sSpeedoArc& arc, const Texture* edge);

/// The large speedometer's bottom-right corner in a view: the left one of a side-by-side pair keeps to the
/// view's left.
MenuPoint SpeedoBottomRight(MenuPoint tl, MenuPoint br, MenuPoint size, MenuPoint offset, bool leftOfPair);
/// The small box goes right in the right-hand views of a split, left otherwise.
bool SmallSpeedoOnRight(int32_t viewCount, bool sideBySide, int32_t view);
/// The small box's height, menu units.
float SmallSpeedoHeight();

std::unique_ptr<Overlay> MakeSinglePlayerSpeedo(int32_t view);
std::unique_ptr<Overlay> MakeMultiPlayerSpeedo(int32_t view);
