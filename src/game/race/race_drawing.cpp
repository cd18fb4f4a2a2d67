#include "game/race/race_drawing.h"

#include "game/race/race_state.h"
#include "game/settings/game_settings.h"

#include "render/lighting/environment_lighting.h"

#include <algorithm>

std::unique_ptr<sRaceDrawing> CreateRaceDrawing(const cRace& race, std::string& error)
{
    auto drawing = std::make_unique<sRaceDrawing>();
    // The track's materials name the sun, sky and haze of its place; the first one to load sets them.
    cEnvironmentLighting* lighting = cEnvironmentLighting::Get();
    if (lighting)
        lighting->BeginTrackLoad();
    const bool track = drawing->mTrack.Load(race.mTrack, error);
    if (lighting)
        lighting->EndTrackLoad();
    if (!track || !drawing->mBikes.Create(race.mBikes, error))
        return nullptr;
    drawing->mRain = std::make_unique<cRainEffects>(
        sRainRaceLinks{&race.mBikes, &race.mTrack, uint32_t(race.mViewCount), gGameSettings.IsRainy()});
    return drawing;
}

void PlaceRaceDrawing(sRaceDrawing& drawing, const cRace& race, const Vector3& camera)
{
    drawing.mTrack.PlaceSky(camera);
    drawing.mBikes.Update(race.mBikes, camera);
    if (drawing.mRain)
        drawing.mRain->Frame(gRaceState.mFrame, uint8_t(std::clamp(gRaceState.mFade.mLevel, 0, 255)));
}
