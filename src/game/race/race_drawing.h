#pragma once
// What a race draws of itself: the track's models in the scene lists and a drawn bike and rider for each
// race bike. The race owns it beside its simulated objects, which never read it; the frame's jobs place it
// once per drawn frame from the bikes' poses and the first view's camera.
#include "fx/effects/race_effects.h"
#include "fx/particles/particle_manager.h"
#include "fx/particles/particle_scene.h"
#include "fx/rain/lightning.h"
#include "fx/rain/rain_effects.h"
#include "game/race/camera_zone_fader.h"
#include "game/race/race_shadows.h"
#include "game/race/race_static_shadows.h"
#include "race/bike_draw/drawn_bike.h"
#include "race/drawn/drawn_track.h"
#include "race/drawn/drawn_track_objects.h"
#include "race/drawn/track_visibility_map.h"
#include "race/moving_assets/drawn/drawn_moving_assets.h"
#include "race/rider_draw/drawn_rider.h"
#include "race/track_config.h"

#include <memory>
#include <string>
#include <vector>

class cRace;

struct sRaceDrawing
{
    cDrawnTrack mTrack;
    cDrawnTrackObjects mTrackObjects;
    cDrawnMovingAssets mMovingAssets; ///< Made once the race has loaded its moving assets
    cDrawnBikes mBikes;
    cDrawnRiders mRiders;
    std::vector<uint32_t> mCockpitViews; ///< Per bike, the views from its cockpit; kept to spare allocations
    /// The particle pools, made with the race's drawing and gone with it.
    std::unique_ptr<cParticleManager> mParticles;
    std::unique_ptr<cParticleScene> mParticleScene; ///< After the pools: it leaves them first
    cRaceEffects mEffects;
    std::unique_ptr<cRainEffects> mRain; ///< Last, so that the tails leave the scene first
    std::unique_ptr<cRaceLightning> mLightning;
    /// The track's tone-mapping, bloom and depth-of-field tuning.
    std::unique_ptr<cTrackConfig> mTrackConfig;
    std::unique_ptr<cRaceShadows> mShadows; ///< After the bikes and riders: its casters are theirs
    /// After the bikes and riders: it writes into their environments.
    std::unique_ptr<cRaceStaticShadows> mStaticShadows;
    /// Blends the track's look towards its second set in tunnels.
    cCameraZoneFader mZoneFader;
    std::vector<Audio::sTunnelBox> mTunnelBoxes; ///< The track's, as its sound boxes give them
    /// What each hundredth of the lap can see of the track, per direction of riding.
    cTrackVisiblilityMap mForwardVisibility{false};
    cTrackVisiblilityMap mReverseVisibility{true};

    ~sRaceDrawing();
};

/// True when the race's pictures are seen: the frame draws real pictures, or "game/draw_unseen" asks for the
/// drawing on the null device as well (for tests that read what the race draws). A race nobody sees loads
/// no drawing, so it places, emits and draws nothing.
bool RaceDrawingSeen();
/// A race without a drawing still sets its moving assets to the race clock after a replay jump.
void FollowReplayJumpsUndrawn();

/// Loads the track's models (with the track's lighting) and the bikes' and riders' models. Null, with the error
/// naming the file, when one cannot be read.
std::unique_ptr<sRaceDrawing> CreateRaceDrawing(const cRace& race, std::string& error);
/// Once per drawn frame: the sky round the camera, the trackside objects where they lie, each bike at its
/// pose and its rider on it (or thrown), the rain's effects.
void PlaceRaceDrawing(sRaceDrawing& drawing, const cRace& race, const Vector3& camera);

/// Once per drawn frame, before the views: the track's tone mapping and bloom into the post-processing, and
/// the lightning's flash of the race frame.
void ApplyRaceTrackLook(sRaceDrawing& drawing);

/// At the race's start and restart, and after a replay jump: the particles are cleared at the end of the
/// frame, the drops leave the screen and the effects decide whether they run in the race's weather.
void ResetRaceEffects(sRaceDrawing& drawing);
/// Once per race step after the bikes and the slipstreams: the effects read the bikes and emit particles.
void RunRaceEffects(sRaceDrawing& drawing, const cRace& race);
/// Once per race step after the cameras: the drops on the views' screens.
void RunRaceScreenEffects(sRaceDrawing& drawing);
/// Once per drawn frame, around the race's views: the particles move (when the race frame moved) and
/// their drawing is prepared, then finished after the views.
void BeginRaceParticles(sRaceDrawing& drawing, int32_t views);
void EndRaceParticles(sRaceDrawing& drawing);
