#pragma once
// The cut scenes of a circuit: the grid scene before a race ("prerace", type 4), the podium scene after
// it ("postrace", type 5) and the garage scenes before and after practice and qualifying ("prepractice",
// "postpractice", types 0 and 1), each a description in the serialiser's XML and a paths file. Cameras are
// authored in the frame of a focal point (the pole slot, the podium), so one template serves every circuit.
#include "tracks/track_geometry.h"

#include <string>
#include <vector>

std::string WriteGridCutScene(const cTrackGeometry& geometry);
std::string WritePodiumCutScene(const cTrackGeometry& geometry);
/// The crews in the 22 garages of the pit building; the player's bike rolls out of its garage (type 0) or
/// back into it (type 1).
std::string WritePracticeCutScene(const cTrackGeometry& geometry);
std::string WritePostPracticeCutScene(const cTrackGeometry& geometry);
/// A camera that stands at eye and looks at target.
struct sCameraSight
{
    Vector3 mEye, mTarget;
};
/// Where the cameras of a garage scene stand and what they look at, in the world: every tenth frame of each
/// shot, those framed by the player's garage once for each of the 22 garages.
std::vector<sCameraSight> GarageCutSceneSights(const cTrackGeometry& geometry, bool leaving);
/// The garage path of the player's bike, in its garage's frame: out to the pit lane, or back in.
std::string WriteGarageCutScenePaths(bool leaving);
/// The grid scene's paths: the walks of the camera man and the sound man.
std::string WriteGridCutScenePaths();
/// A paths file with no paths: the scenes' bikes stand where the scene puts them.
std::string WriteEmptyCutScenePaths();
