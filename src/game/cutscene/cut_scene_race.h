#pragma once
// The cut scenes in a race: chosen with the track, built with the race and dropped with it; the grid scene
// in the phase before the start and the podium scene after the race. A scene only shows: while it plays
// the race step holds (nothing is simulated), so a race runs the same with the scenes on and off.
#include <cstdint>

class cCutSceneCast;
class cRace;
struct Matrix44;

/// After the track's files: records the track's scenes and builds them.
void LoadRaceCutScenes(const cRace& race);
/// With the race: no scene, nothing current.
void UnloadRaceCutScenes();

/// Begins the slot's scene (0 before the session, 1 after it) with the race's racers: the podium puts the
/// first three bikes on its steps. False, and nothing changes, when the slot has no scene.
bool StartRaceCutScene(cRace& race, int32_t slot);
void StopRaceCutScene();
/// A scene is current and has not ended: the race step stands still.
bool RaceCutScenePlaying();
bool RaceCutSceneFinished();
/// After the session the race is decided: its riders go on moving (the podium's celebrate) while the
/// scene plays. Before it they stand still, so the start is the same with the scene as without it.
bool RaceCutSceneMovesRiders();
/// One race step's worth of the scene.
void StepRaceCutScene(float seconds);

/// The people and props of a slot's scene (null for no slot).
const cCutSceneCast* RaceCutSceneCast(int32_t slot);

/// The race cameras' link in the cut-scene mode: false while no camera is current.
bool CurrentCutSceneCamera(Matrix44& view, float& fov);
