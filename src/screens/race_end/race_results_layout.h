#pragma once
// Where the results table draws its parts; every value is a setting read each time it is drawn.
#include "screens/race_end/results_scroll.h"

#include "tweak/tweak.h"

struct sRaceResultsLayout
{
    sResultsScroll mScroll; ///< Bound to the two scroll settings below
    IntTweakVariable mScrollTarget;
    FloatTweakVariable mScrollCurrent;
    IntTweakVariable mScrollSpeed{3, "overlays/screens/race_results/scroll/speed", 0, 8};
    FloatTweakVariable mYStart{0.1852f, "overlays/screens/race_results/y_start", 0.0f, 1.0f};
    FloatTweakVariable mYEnd{0.5523f, "overlays/screens/race_results/y_end", 0.0f, 1.0f};
    FloatTweakVariable mYTopGap{-0.004f, "overlays/screens/race_results/y_topgap", -0.1f, 0.1f};
    FloatTweakVariable mYSpacing{0.0408f, "overlays/screens/race_results/y_spacing", 0.0f, 0.1f};
    FloatTweakVariable mArrowYOffset{0.0408f, "overlays/screens/race_results/arrow y offset", 0.0f, 0.1f};
    FloatTweakVariable mArrowX{0.0285f, "overlays/screens/race_results/arrow_xpos", 0.0f, 1.0f};
    FloatTweakVariable mBoxX{0.05f, "overlays/screens/race_results/box/x", 0.0f, 1.0f};
    FloatTweakVariable mBoxW{0.05f, "overlays/screens/race_results/box/w", 0.0f, 0.1f};
    FloatTweakVariable mBoxH{0.05f, "overlays/screens/race_results/box/h", 0.0f, 0.1f};
    FloatTweakVariable mNameX{0.1f, "overlays/screens/race_results/name/x", 0.0f, 1.0f};
    FloatTweakVariable mNameW{0.317f, "overlays/screens/race_results/name/w", 0.0f, 1.0f};
    FloatTweakVariable mNameWOffset{-0.0478f, "overlays/screens/race_results/name/w offset", -0.2f, 0.2f};
    FloatTweakVariable mNameLineX{-0.0413f, "newfrontend/RaceResults/01: Name Line Offset X", -0.2f, 0.2f};
    FloatTweakVariable mNameLineY{0.0003f, "newfrontend/RaceResults/02: Name Line Offset Y", -0.2f, 0.2f};
    FloatTweakVariable mNameLineH{0.05f, "newfrontend/RaceResults/03: Name Line Height", 0.0f, 0.2f};
    FloatTweakVariable mTimeX{-0.0648f, "overlays/screens/race_results/time/x", -1.0f, 0.0f};
    FloatTweakVariable mTimeW{0.1737f, "overlays/screens/race_results/time/w", 0.0f, 0.3f};
    FloatTweakVariable mTimeH{0.051f, "overlays/screens/race_results/time/h", 0.0f, 0.1f};
    FloatTweakVariable mTimeMargin{0.01f, "overlays/screens/race_results/time/margin", 0.0f, 0.1f};
    FloatTweakVariable mSubtitleSize{16.0f, "overlays/screens/race_results/Subtitle/01: Font Size", 0.0f, 20.0f};
    FloatTweakVariable mSubtitleX{0.8977f, "overlays/screens/race_results/Subtitle/02: Position X", 0.0f, 1.0f};
    FloatTweakVariable mSubtitleY{0.12f, "overlays/screens/race_results/Subtitle/03: Position Y", 0.0f, 1.0f};

    sRaceResultsLayout();
};

sRaceResultsLayout& RaceResultsLayout();
