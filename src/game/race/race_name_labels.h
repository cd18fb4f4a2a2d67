#pragma once
// The names over other riders. Each view keeps a timer per bike: a label fades in over its first 16 steps,
// holds, and fades out by 300; it starts again only once the camera changes mode or jumps more than 10 m.
// A bike gets one while it is seen, near, upright and not the one the camera follows, at most two new
// ones a frame; the viewing player's "displaynames_humans" and "displaynames_ai" settings say whose names
// show (a human who has finished counts as a computer rider).
#include <cstdint>
#include <span>
#include <vector>

class cCameraView;
struct sViewRect;

inline constexpr int32_t kNameLabelSteps = 300; ///< A label's life
inline constexpr int32_t kNameLabelFade = 16;

/// Every view: no camera yet and no label shown.
void ResetRiderNameLabels();
/// One race step: each view's timers run, and stop when its camera changed mode or jumped.
void AgeRiderNameLabels();
/// Over the view's picture, after its scene.
void DrawRiderNameLabels(uint32_t viewIndex, const cCameraView& camera, const sViewRect& rect);

/// A label's alpha, 0..1, for its timer.
float NameLabelAlpha(int32_t timer);

/// A bike the view sees, for the choice of labels.
struct sLabelCandidate
{
    int mBike = 0;
    float mPriority = 0.0f; ///< The view's ranking: smaller is nearer and more central
    bool mWanted = false;   ///< Upright, shown, not followed, and the player wants its name
};

/// One drawn frame of a view's labels: candidates in priority order, timers by bike (-1: none). A wanted
/// bike nearer than the start priority gets a label when it has none, at most two new ones a frame; one
/// that is no longer wanted or is too far loses its label. Gives the bikes whose label shows.
std::vector<int> ChooseNameLabels(std::span<const sLabelCandidate> candidates, std::span<int32_t> timers);
