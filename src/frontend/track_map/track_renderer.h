#pragma once
// The track map of the menus: the selected track as a tilted ribbon over its shadow, fitted into a screen
// rectangle, a puck lapping it (fading out and back in around a highlighted stretch) and up to four chequered
// flags standing across it; beside it, the panel that plays the track's film under lines of text typing in,
// with the track's name and flag. One for the whole run, used from the main thread.

#include "frontend/track_map/spline_models.h"
#include "frontend/track_map/spline_ribbon.h"

#include <cstdint>
#include <memory>
#include <mutex>

class Texture;

namespace MapAlign
{
constexpr int32_t kTopLeft = 1;
constexpr int32_t kTopRight = 2;
constexpr int32_t kBottomLeft = 4;
constexpr int32_t kBottomRight = 8;
constexpr int32_t kCentred = 16;
} // namespace MapAlign

class cUITrackRenderer
{
public:
    static constexpr int32_t kMaxFlags = 4;
    /// The marker's lap without a film to time it: a minute at 60 frames a second.
    static constexpr float kDefaultFramesPerLap = 3600.0f;
    static constexpr int32_t kMaxLabels = 12;
    static constexpr int32_t kLabelBytes = 128; ///< A label's text, terminator included
    /// Film ids from here to kFirstTrainingFilm + 4 are the five training lessons' films.
    static constexpr int32_t kFirstTrainingFilm = 1000;

    cUITrackRenderer();
    ~cUITrackRenderer();

    enum class eMarker : int32_t
    {
        FadingIn = 0,
        FadingOut = 1,
        Running = 2,
    };

    /// A track id 0..34; an id without an outline shows nothing.
    void SetTrack(int32_t index, bool showMarker);
    void SetHighlightRange(float start, float end);
    /// The stretch between the lap places nearest to two plan positions (x, z).
    void SetHighlightRangeByPoints(MenuPoint a, MenuPoint b);
    /// Plants a flag across the track at a lap fraction; returns the flag count (a fifth flag is refused).
    int32_t AddFlag(float fraction);
    void SetScale(float scale);
    void FitToRect(MenuPoint topLeft, MenuPoint bottomRight, int32_t align);
    bool GetScreenBounds(MenuPoint& min, MenuPoint& max) const { return spline.ScreenBounds(min, max); }
    /// The track's layout settings; other indices leave the layout as it is.
    static void GetTrackLayout(SplineLayout& layout, int32_t index);
    /// Once a frame: moves the marker (backwards when reverse) and draws shadow, ribbon, flags and marker.
    void Draw(bool reverse);

    /// Opens the film of a track or training lesson (none when the track has no film) and clears the labels;
    /// the marker then laps the track in the time the film runs.
    void StartVideo(int32_t id);
    void StopVideo();
    /// The next line of the film panel at an offset from its top-left corner, cut to fit its slot at a whole
    /// character; false (nothing added) once all twelve are in use.
    bool AddLabel(const char* text, MenuPoint position, float fontSize);
    /// Once a frame while a film is started: types the labels out one after another and draws the panel.
    void DrawVideoPanel(MenuPoint topLeft, MenuPoint bottomRight);

    bool VideoActive() const { return videoActive; }
    int32_t LabelCount() const { return labelCount; }
    /// Code points of label i shown so far.
    int32_t LabelRevealed(int32_t i) const { return int32_t(labels[i].revealed); }
    const char* LabelText(int32_t i) const { return labels[i].text; }
    float FramesPerLap() const { return framesPerLap; }

    float MarkerPosition() const { return markerPosition; }
    float MarkerAlpha() const { return marker.alpha; }
    eMarker MarkerState() const { return markerState; }
    int32_t FlagCount() const { return flagCount; }
    void SetFramesPerLap(float frames) { framesPerLap = frames > 0.0f ? frames : kDefaultFramesPerLap; }
    const c3DSpline& Ribbon() const { return spline; }
    const c3DSpline& Shadow() const { return shadowSpline; }

private:
    void StepMarker(bool reverse);
    void BuildFlag(int32_t i);
    void SetOffsets(float x, float y);
    void RevealLabels();
    void DrawPanelCorners(MenuPoint topLeft, MenuPoint bottomRight) const;
    void DrawTrackTitle(MenuPoint topLeft, MenuPoint bottomRight);

    struct sPanelLabel
    {
        char text[kLabelBytes] = {};
        MenuPoint position{};
        float fontSize = 0.0f;
        float revealed = 0.0f; ///< Code points; fractional while the typing speed is below one a frame
        int32_t length = 0;    ///< Code points
    };

    float markerPosition = 0.0f;
    float rangeStart = -1.0f, rangeEnd = -1.0f;
    eMarker markerState = eMarker::FadingIn;
    bool markerShown = false;
    c3DSplineMarker marker;
    c3DSplineFlag flags[kMaxFlags];
    float flagPositions[kMaxFlags] = {};
    bool flagsDirty = false;
    int32_t flagCount = 0;
    c3DSpline spline, shadowSpline;
    int32_t trackIndex = 0;
    std::recursive_mutex lock;
    float trackLength = 0.0f;
    float framesPerLap = kDefaultFramesPerLap;

    bool videoActive = false;
    int32_t videoId = -1;
    float labelDelay = 0.0f; ///< Seconds before the first label starts typing
    sPanelLabel labels[kMaxLabels];
    int32_t labelCount = 0;
    std::unique_ptr<Texture> flagTexture; ///< The flag of flagCountry, loaded when the panel first needs it
    int32_t flagCountry = -1;
};

cUITrackRenderer& UITrackRenderer();

/// A screen's track map in one call a frame: shows the track and fits it into the box whenever either
/// changes, then draws it. A track without an outline draws nothing.
void DrawTrackMapInBox(int32_t track, bool reverse, MenuPoint topLeft, MenuPoint bottomRight);
