#pragma once
// The cut scenes of a circuit: the grid scene before a race ("prerace", type 4) and the podium scene after
// it ("postrace", type 5), each a description in the serialiser's XML and a paths file. Cameras are
// authored in the frame of a focal point (the pole slot, the podium), so one template serves every circuit.
#include "tracks/track_geometry.h"

#include <string>

std::string WriteGridCutScene(const cTrackGeometry& geometry);
std::string WritePodiumCutScene(const cTrackGeometry& geometry);
/// The grid scene's paths: the walks of the camera man and the sound man.
std::string WriteGridCutScenePaths();
/// A paths file with no paths: the scenes' bikes stand where the scene puts them.
std::string WriteEmptyCutScenePaths();
