#pragma once
// The telemetry loading screen, shown when a race with one view is left while the player's bike has a
// lap with section times: the track's checklist of achievements, the lap's section times rolling up as a
// wall of fading text, the lap time, the track's map and the pulsing caption.
//
// Whichever screen a load shows, this one reads the coming race's track map when the load leads into a
// race, so that every loading screen can draw it.

#include "frontend/loading/loading_screen.h"
#include "frontend/loading/section_map.h"

#include "frontend/draw/menu_space.h"
#include "race/track_sections.h"

#include <memory>

class cTrackMap;

namespace Pigmo2
{

class cTelemetryLoadingScreen : public cLoadingScreen
{
public:
    cTelemetryLoadingScreen();
    ~cTelemetryLoadingScreen() override;
    static cTelemetryLoadingScreen& Get();

    /// Reads the coming race's ".map" when the load leads into a race.
    void SetActive(bool active) override;
    void Start() override;
    /// A copy of the lap the screen shows; null shows none.
    void SetData(const sTelemetryLap* lap);
    const sTelemetryLap* Record() const { return mHasRecord ? &mRecord : nullptr; }
    float Scroll() const { return mScroll; }
    /// The section text rises by the frame's length.
    void AdvanceScroll(float frameTicks);

    /// Reads the map file at path: the sections, then the track map. A missing or unusable file leaves
    /// neither, with one line of report.
    void ReadComingMap(const char* path, bool reversed);
    const sSectionList& ComingSections() const { return mSections; }
    const cTrackMap* ComingMap() const { return mMap.get(); }
    /// Forgets the map (its page lives on the level of the load that read it).
    void ReleaseComingMap();

private:
    sTelemetryLap mRecord;
    bool mHasRecord = false;
    float mScroll = 0.0f; ///< Menu units the section text has risen
    sSectionList mSections;
    std::unique_ptr<cTrackMap> mMap;
};

/// The draw function of the telemetry screen.
void TelemetryLoadingDraw();
/// Leaving a race: hands the telemetry screen the lap of the one local player's bike; false when there is
/// none (several views, no local player, no complete lap).
bool TakeRaceTelemetry();
/// The coming race's track map fitted into the box, the sections the lap timed in the look's colour.
void DrawComingTrackMap(MenuPoint topLeft, MenuPoint bottomRight, const sTelemetryLap* lap, float alpha);

} // namespace Pigmo2
