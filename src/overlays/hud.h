#pragma once
// The race's heads-up display: what the race hands it at load and at every step and frame, and the five
// calls the race makes (load, reset, step, draw, release). The HUD reads the race and never changes it.

#include <cstdint>
#include <string>

class cRaceBike;
class RaceBikeList;
class cTrackSections;
struct sRaceRules;
struct sSplitTimes;

inline constexpr int kMaxHudViews = 4;

/// One helmet of a bike's lap, popped as it passes a split point.
struct sHelmetSlot
{
    int32_t kind = 0;        ///< 0 none; 1, 2 and 3 are the grey, blue and dark red helmets
    int32_t startFrame = -1; ///< Race frames; -1 for none
    int32_t endFrame = -1;
};
inline constexpr int kHelmetSlots = 4;

/// How close the bike is to crashing, per cause, as the physics measures it (each about 0..1).
struct sCrashMeasures
{
    float generalCollision = 0.0f;
    float slide = 0.0f;
    float steer = 0.0f;
    float lean = 0.0f;
    float tilt = 0.0f;
    float damage = 0.0f;
};

/// One view as the HUD reads it: the bike its camera follows and what its player chose.
struct sHudView
{
    const cRaceBike* bike = nullptr;
    int32_t cameraMode = 0;                        ///< 3 and 4 are the cockpit views, 5 the crash view
    int32_t returnMode = -1;                       ///< The crash view's mode to go back to; -1 for none
    float opacity = 1.0f;                          ///< The player's HUD opacity, 0..1
    bool kmh = false;                              ///< The player reads speeds in km/h rather than mph
    bool assist = false;                           ///< The player's riding aid (turn arrows and corner speed) is on
    float slipstream = 0.0f;                       ///< Strength of the draft the bike is in; 0 for none
    const sHelmetSlot* helmets = nullptr;          ///< kHelmetSlots of the bike's lap; null when not kept
    const sCrashMeasures* crashMeasures = nullptr; ///< Null when the physics does not measure them
    bool newAchievement = false;                   ///< The bike earned a track achievement this step
    int32_t tagScore = 0;                          ///< The bike's tag score as its mode shows it
};

/// How the race is scored, as far as the HUD shows it.
enum class eHudScoring : int32_t
{
    Championship,
    Tag,
    Stunt,
    Other,
};

/// The race as the HUD reads it in one step or frame. The race fills it; pointers stay valid for the call.
struct sHudFrame
{
    int32_t raceFrame = 0;     ///< Negative during the start-light countdown, 0 at the start
    bool startLights = false;  ///< The start-light phase is running
    bool startLightsOn = true; ///< The race has a start-light phase ("game/phase/starting_lights")
    bool pitLaneStart = false; ///< The bikes start from the pit lane: no start lights
    int32_t startInterval = 0; ///< Steps of the start-light countdown
    bool demoLap = false;      ///< The demo lap: the HUD is drawn at full opacity
    bool leaving = false;      ///< The race is being left: the HUD fades with the fade level
    bool quietPoints = false;  ///< A replay is watched, the session is over or the race is paused: no points cues
    float fadeLevel = 1.0f;    ///< 0..1
    int32_t viewCount = 1;     ///< 1..4; any other count draws nothing
    bool speedometer = true;   ///< The first view's player shows the large speedometer
    bool sideBySide = false;   ///< Two views side by side rather than one above the other
    eHudScoring scoring = eHudScoring::Championship;
    int32_t raceEndFrame = -1; ///< The frame a timed race ends at; -1 for a race that is not timed
    bool training = false;
    bool practiceLike = false;  ///< Practice, preview, training or the time trial: one view has no lap counter
    bool reverseArrows = false; ///< The track is drawn mirrored: turn arrows point the other way
    bool reversedMap = false;   ///< The reversed-track cheat is drawn: the map numbers its pieces backwards
    int32_t mapSetting = 1;     ///< The first view's player's map: 0 off, 1 the map, 2 the telemetry map
    int32_t scoringText = -1;   ///< Text id announcing the scoring at the start lights; -1 for none
    const char* trackName = ""; ///< The track record's name, shown during the demo lap
    sHudView views[kMaxHudViews];
    const RaceBikeList* bikes = nullptr;
    const sRaceRules* rules = nullptr;
    /// The session's split targets (`UpdateSplitTargets`); null, or -1 for a split, where there is none.
    const sSplitTimes* splitTargets = nullptr;
    const cTrackSections* sections = nullptr; ///< The tag sections with their owners
};

/// What the HUD needs at race load.
struct sHudLoad
{
    int32_t viewCount = 1;
    bool demo = false;     ///< A demo race has no HUD
    bool training = false; ///< Training shows the map only when "challenge/show_mini_map" is set
    bool ignoreSpline =
        false;           ///< "challenge/ignore_spline": in training, a course off the track's line shows no riding aid
    std::string mapPath; ///< The track's ".map" file; empty for a track without one
    std::string startLightsPath; ///< The track's start-light gantry picture; empty draws a box of lamps
    bool street = false;         ///< A street course: the gantry's frame is the striped one
    /// The map pieces of the track's split points, drawn over the others; -1 for none.
    int32_t splitPieces[4] = {-1, -1, -1, -1};
    /// False for a race nobody sees: the overlays are built without their pictures, which nothing draws.
    bool pictures = true;
    /// The race has a start-light phase; without one the gantry's pictures are not read.
    bool startLights = true;
    /// The race can count its last seconds down (a stunt race, training); otherwise the digits' pictures
    /// are not read.
    bool countdown = true;
};

/// Race load: builds the overlays of every view and the whole screen and loads their pictures and the map.
/// A missing picture or an unusable map leaves that element out, with one line of report.
void LoadHud(const sHudLoad& load);
/// Every race reset (the start and each restart).
void ResetHud();
/// One race step, after the cameras.
void UpdateHud(const sHudFrame& frame);
/// One frame, after the race's views, with the viewport back on the whole screen.
void DrawHud(const sHudFrame& frame);
/// One frame, after the race's views and before the HUD: the rev display over the clocks of each view that
/// looks from the cockpit.
void DrawCockpitDisplays(const sHudFrame& frame);
/// Race unload: the overlays and their pictures go.
void ReleaseHud();
/// Red lamps of the start lights lit at `raceFrame` (negative before the start) of a countdown `interval` steps
/// long: one more lights at each equal part of it, and a countdown of no length lights them all at once.
int32_t StartLightsLit(int32_t raceFrame, int32_t interval);

inline constexpr int kStartLightHalos = 10;
/// The part of the gantry picture shown (texture coordinates, top-left a and bottom-right b) and its drift.
struct sStartLightWindow
{
    float a[2] = {0.1f, 0.1f};
    float b[2] = {0.9f, 0.9f};
    float v[2] = {0.0f, 0.0f};
};
/// One step of the gantry's sway: the window drifts, is pulled back to the centre with `centering` and
/// pushed by `wobble` times rx, ry (each -1..1).
void StepStartLightWindow(sStartLightWindow& window, float centering, float wobble, float rx, float ry);
/// The gantry's opacity: none on a pit-lane start, without a light phase or before it; the HUD's fade
/// level until fadeStart, then fading out over fadeTicks; always 1 with the halo override.
float StartLightsAlpha(const sHudFrame& frame, int32_t fadeStart, int32_t fadeTicks, bool haloOverride);
