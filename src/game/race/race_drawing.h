#pragma once
// What a race draws of itself: the track's models in the scene lists and a drawn bike for each race
// bike. The race owns it beside its simulated objects, which never read it; the frame's jobs place it
// once per drawn frame from the bikes' poses and the first view's camera.
#include "fx/rain/rain_effects.h"
#include "race/bike_draw/drawn_bike.h"
#include "race/drawn/drawn_track.h"

#include <memory>
#include <string>

class cRace;

struct sRaceDrawing
{
    cDrawnTrack mTrack;
    cDrawnBikes mBikes;
    std::unique_ptr<cRainEffects> mRain; ///< Last, so that the tails leave the scene first
};

/// Loads the track's models (with the track's lighting) and the bikes' models. Null, with the error
/// naming the file, when one cannot be read.
std::unique_ptr<sRaceDrawing> CreateRaceDrawing(const cRace& race, std::string& error);
/// Once per drawn frame: the sky round the camera, each bike at its pose, the rain's effects.
void PlaceRaceDrawing(sRaceDrawing& drawing, const cRace& race, const Vector3& camera);
