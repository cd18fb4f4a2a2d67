#pragma once
// Which of the track's renderables a view draws: the visibility map's record for where the view's camera
// stands on the lap, with the "renderer/culling/" settings over it.

#include "render/scene/scene_manager.h"

#include <cstdint>

class cRaceCamera;
class cTrackVisiblilityMap;
struct sTrackVisibilityRecord;

/// What the lookup asks of a view's cull.
struct sCullRequest
{
    bool mEnable = false;
    int32_t mMaxRenderables = -1;
    int32_t mMinProjectedArea = -1;
    int32_t mMaxProjectedArea = -1;
    const sTrackVisibilityRecord* mRecord = nullptr; ///< Null: every renderable may show
};

/// Whether the race uses the track's visibility maps ("renderer/culling/Enable_Vis_Map", on by default).
bool TrackVisibilityMapsWanted();
/// The track's two maps (lap in node order, reversed lap), both loaded. The cull follows: on when the maps
/// are wanted, both read and fit the track's model of renderableCount, off otherwise.
void SetTrackVisibilityMaps(const cTrackVisiblilityMap* forward, const cTrackVisiblilityMap* reverse,
                            uint32_t renderableCount);

/// The request for the view whose camera this is; a camera that looks from somewhere the maps do not
/// cover (another mode, a cut scene, a replay, a bike off the track or facing the wrong way) gets none.
sCullRequest LookUpTrackVisibility(const cRaceCamera& camera);
/// The request as the scene's filter.
Scene::cVisibilityFilter VisibilityFilterOf(const sCullRequest& request);
