#pragma once
// What a race draws of itself: the track's models in the scene lists and a drawn bike and rider for each
// race bike. The race owns it beside its simulated objects, which never read it; the frame's jobs place it
// once per drawn frame from the bikes' poses and the first view's camera.
#include "race/bike_draw/drawn_bike.h"
#include "race/drawn/drawn_track.h"
#include "race/rider_draw/drawn_rider.h"

#include <memory>
#include <string>

class cRace;

struct sRaceDrawing
{
    cDrawnTrack mTrack;
    cDrawnBikes mBikes;
    cDrawnRiders mRiders;
};

/// Loads the track's models (with the track's lighting) and the bikes' and riders' models. Null, with the error
/// naming the file, when one cannot be read.
std::unique_ptr<sRaceDrawing> CreateRaceDrawing(const cRace& race, std::string& error);
/// Once per drawn frame: the sky round the camera, each bike at its pose and its rider on it (or thrown).
void PlaceRaceDrawing(sRaceDrawing& drawing, const cRace& race, const Vector3& camera);
