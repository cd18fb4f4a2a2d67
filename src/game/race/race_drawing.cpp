#include "game/race/race_drawing.h"

#include "game/race/race_state.h"

#include "render/lighting/environment_lighting.h"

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
    if (!track || !drawing->mBikes.Create(race.mBikes, error) || !drawing->mRiders.Create(race.mBikes, error))
        return nullptr;
    return drawing;
}

void PlaceRaceDrawing(sRaceDrawing& drawing, const cRace& race, const Vector3& camera)
{
    drawing.mTrack.PlaceSky(camera);
    drawing.mBikes.Update(race.mBikes, camera);
    drawing.mRiders.Update(race.mBikes, &race.mTrack, gRaceState.mFrame, camera);
}
