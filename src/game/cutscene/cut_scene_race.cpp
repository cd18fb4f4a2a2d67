#include "game/cutscene/cut_scene_race.h"

#include "core/debug_output.h"
#include "core/maths/random.h"
#include "data/game_tables.h"
#include "game/ai/ai_rider.h"
#include "game/camera/race_camera.h"
#include "game/cutscene/cut_scene_cast.h"
#include "game/cutscene/cut_scene_manager.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/replay/replay_buffer.h"
#include "game/replay/replay_io.h"
#include "game/replay/replay_keyframe.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/surface.h"
#include "physics/world.h"
#include "race/race_bike.h"
#include "race/race_rider.h"

#include <array>
#include <chrono>
#include <cstring>
#include <vector>

namespace
{

/// The people and props of each slot's scene.
std::array<cCutSceneCast, cCutSceneManager::kSlots> gCasts;

/// The bikes a garage scene rides on its path, with where they stood before: the computer rider takes each
/// out of, or back into, its garage while nothing else of the race moves, and the scene puts it back as it
/// stops, so the session starts as it would without the scene.
struct sShownBike
{
    int32_t mRacer = 0;
    sBikePose mPose;
    Vector3 mFrom; ///< Where the scene first put it
};
std::vector<sShownBike> gShownBikes;
cRace* gShownRace = nullptr;
/// The shown bikes' whole state as the scene began, put back as it stops.
cReplayBuffer gShownBefore;
constexpr uint32_t kShownBeforeBytes = 64 * 1024;
constexpr float kUpright = 0.9f; ///< The least height of a standing bike's up direction

/// The drawn frames and wall time at the scene's start, for the frame rate told as it ends.
int32_t gDrawnAtStart = 0;
std::chrono::steady_clock::time_point gShownSince;

/// Picks each podium rider's celebration; the scenes' own, so that no draw of the race's is taken.
cRandom gCelebrationRandom;

/// The crowd database's crew outfit and umbrella-girl outfit of a custom rider's team.
constexpr int32_t kCustomCrewOutfit = 13;
constexpr int32_t kCustomUmbrellaOutfit = 12;

const TeamData* TeamOf(const PlayerGameData& block)
{
    for (const auto& rider : GameTables().mRiders)
        if (rider && std::strcmp(rider->mName.Text(), block.mFullName.Text()) == 0)
            return GetTeamData(rider->mTeam.mIndex);
    return nullptr;
}

std::vector<sCutSceneRacer> Racers(const cRace& race)
{
    std::vector<sCutSceneRacer> racers(size_t(race.mBikes.Count()));
    const std::vector<cRaceBike*>& order = race.mBikes.CurrentRaceOrder();
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        const PlayerGameData& block = bike.GameData();
        sCutSceneRacer& racer = racers[size_t(i)];
        racer.mHuman = bike.Type() == eBikeType::Human;
        racer.mHasRider = bike.mRider != nullptr;
        racer.mGridPosition = block.mPos.Value();
        racer.mGarage = block.mGarageNumber.Value();
        for (size_t p = 0; p < order.size(); ++p)
            if (order[p] == &bike)
                racer.mStanding = int32_t(p);
        if (block.mCustomRider.Value())
        {
            racer.mCrewOutfit = kCustomCrewOutfit;
            racer.mUmbrellaOutfit = kCustomUmbrellaOutfit;
        }
        else if (const TeamData* team = TeamOf(block))
        {
            racer.mCrewOutfit = team->mCrewOutfit;
            racer.mUmbrellaOutfit = team->mUmbrellaGirl;
        }
    }
    return racers;
}

Vector3 Row(const Matrix44& m, int r)
{
    return Vector3(m[r].x, m[r].y, m[r].z);
}

/// The bike stands at the transform's position (on the ground below or above it, or on a step standing that
/// high above the road), facing its third row with its second row up, at rest.
void PlaceBike(const cRace& race, cRaceBike& bike, const Matrix44& transform)
{
    const Vector3 position = race.mTrack.FindGroundHeight(Row(transform, 3));
    sBikePose& pose = bike.mPose;
    pose.mPosition = pose.mPreviousPosition = pose.mDisplayPosition = position;
    pose.mForward = pose.mPhysicsForward = Row(transform, 2);
    pose.mUp = pose.mPhysicsUp = Row(transform, 1);
    pose.mVelocity = pose.mDisplacement = Vector3(0.0f, 0.0f, 0.0f);
    bike.mTracker = TrackSplineTracker(bike.mTracker.Spline());
    bike.mTracker.Update(position);
    bike.mPhysicalBike.AlignToTrack();
    bike.mPhysicalBike.SettleOnGround();
    bike.mPhysicalBike.ReadBack();
    bike.mPhysicalBike.ReadBack();
    // A place above the road (a podium's step) lifts the drawn bike onto it; no tick moves it from there.
    constexpr float kOnTheRoad = 0.05f; ///< Metres above the road that still stand on it
    const float lift = transform[3].y - position.y;
    if (lift > kOnTheRoad)
    {
        pose.mPosition.y += lift;
        pose.mPreviousPosition = pose.mDisplayPosition = pose.mPosition;
    }
}

/// The bike's body put back where the pose says, at rest.
void StandBikeAt(cRaceBike& bike, const sBikePose& pose)
{
    bike.mPose = pose;
    bike.mPose.mVelocity = bike.mPose.mDisplacement = Vector3(0.0f, 0.0f, 0.0f);
    bike.mTracker = TrackSplineTracker(bike.mTracker.Spline());
    bike.mTracker.Update(pose.mPosition);
    bike.mPhysicalBike.AlignToTrack();
    bike.mPhysicalBike.SettleOnGround();
    bike.mPhysicalBike.ReadBack();
    bike.mPhysicalBike.ReadBack();
}

/// Where the garage path first lies on the ground behind the pit wall with room on both sides: a bike
/// settled nearer the wall than its length would be pushed through the wall's back onto the track. The way
/// back's start, out in the pit lane, may lie that near where the building's end bends away from the road.
Matrix44 OnClearPitGround(const cRace& race, int32_t racer)
{
    constexpr float kRoom = 3.0f; ///< Metres to each side: more than a bike's length
    constexpr float kStep = 0.1f; ///< Seconds of the path at a time
    cCutScene& scene = *CutSceneManager().Current();
    const auto clear = [&](const Matrix44& target) {
        for (const float side : {0.0f, -kRoom, kRoom})
            if (race.mTrack.GroundSurfaceAt(Row(target, 3) + Row(target, 0) * side, 3.0f) !=
                int32_t(eSurface::Concrete))
                return false;
        return true;
    };
    while (!clear(scene.BikeTarget(racer, 0)) && scene.SkipRacerPath(racer, kStep))
    {
    }
    return scene.BikeTarget(racer, 0);
}

cAIRider* AIRiderOf(cRace& race, int32_t racer)
{
    return size_t(racer) < race.mAIRiders.size() ? race.mAIRiders[size_t(racer)].get() : nullptr;
}

/// One step of the bikes on the garage path, as a race step runs it for them alone: the body moves on the
/// controls of the step before, then the computer rider steers a driven bike after the path's target and a
/// held bike gets no controls.
void RideShownBikes(cRace& race, const cCutScene& scene, float seconds)
{
    std::vector<PhysObj*> entries;
    for (const sShownBike& shown : gShownBikes)
    {
        cRaceBike& bike = race.mBikes.Bike(shown.mRacer);
        bike.BeginStep();
        if (PhysObj* entry = bike.mPhysicalBike.ListEntry())
            entries.push_back(entry);
    }
    PhysicsTickOnly(entries, seconds);
    race.mAI.mCutScene = true;
    for (const sShownBike& shown : gShownBikes)
    {
        cRaceBike& bike = race.mBikes.Bike(shown.mRacer);
        bike.mPhysicalBike.ReadBack();
        Input input;
        cAIRider* rider = AIRiderOf(race, shown.mRacer);
        if (rider && scene.BikeMode(shown.mRacer) == eCutSceneBikeMode::Driven)
        {
            rider->SetCutSceneTargets(Row(scene.BikeTarget(shown.mRacer, 0), 3),
                                      Row(scene.BikeTarget(shown.mRacer, 1), 3));
            UpdateAIRider(*rider, input);
        }
        bike.UpdateInput(input);
        bike.mPhysicalBike.ApplyControls();
    }
}

bool GarageScene(const cCutScene& scene)
{
    return scene.Type() == eCutSceneType::PrePractice || scene.Type() == eCutSceneType::PostPractice;
}

std::vector<cRaceBike*> ShownBikes()
{
    std::vector<cRaceBike*> bikes;
    for (const sShownBike& shown : gShownBikes)
        bikes.push_back(&gShownRace->mBikes.Bike(shown.mRacer));
    return bikes;
}

/// Keeps the whole state of the bikes that the scene is about to ride.
void KeepShownBikes()
{
    gShownBefore.Init(kShownBeforeBytes, nullptr);
    gShownBefore.Clear();
    cReplayIO io(gShownBefore, eReplayIO::Write, eKeyframeLayout::Full);
    VisitBikesAlone(io, *gShownRace, ShownBikes());
    if (io.Failed())
        DebugPrintf("Cut scene: the garage path's bikes do not fit their keeping; they are put back at rest\n");
}

void PutShownBikesBack()
{
    if (gShownRace && !gShownBikes.empty())
    {
        const cCutScene* scene = CutSceneManager().Current();
        for (const sShownBike& shown : gShownBikes)
        {
            const sBikePose& pose = gShownRace->mBikes.Bike(shown.mRacer).mPose;
            const float behind =
                scene ? Vector3Length(Row(scene->BikeTarget(shown.mRacer, 0), 3) - pose.mPosition) : 0.0f;
            DebugPrintf(
                "Cut scene bike %d rode %.1f m from where it began and stands %.1f m from its path's target, %s\n",
                int(shown.mRacer), double(Vector3Length(pose.mPosition - shown.mFrom)), double(behind),
                pose.mUp.y > kUpright ? "upright" : "fallen");
        }
        gShownBefore.Clear();
        cReplayIO io(gShownBefore, eReplayIO::Read, eKeyframeLayout::Full);
        VisitBikesAlone(io, *gShownRace, ShownBikes());
        if (io.Failed())
            for (const sShownBike& shown : gShownBikes)
            {
                cRaceBike& bike = gShownRace->mBikes.Bike(shown.mRacer);
                if (cAIRider* rider = AIRiderOf(*gShownRace, shown.mRacer))
                    rider->ReleaseCutScene();
                bike.UpdateInput(Input{});
                StandBikeAt(bike, shown.mPose);
            }
    }
    gShownBikes.clear();
    gShownRace = nullptr;
}

} // namespace

void LoadRaceCutScenes(const cRace& race)
{
    const TrackData* track = GetTrackData(race.mTrackId);
    const bool street = !track || track->mTrackType != GameType::Kv;
    cCutSceneManager& manager = CutSceneManager();
    // The people of a race before are in the arena that the new track's load gives back.
    for (cCutSceneCast& cast : gCasts)
        cast.Clear();
    manager.LoadDescriptions(race.mTrack.Folder(), gGameSettings.Mode(), street, race.mTrack.Reversed());
    const int32_t firstGarage = race.mBikes.Count() > 0 ? race.mBikes.Bike(0).GameData().mGarageNumber.Value() : 0;
    // Only the scenes of phases that are on are built: their people and props are most of a track's load.
    const sPhaseSettings& phases = gGameSettings.mPhases;
    const uint32_t slots = (phases.mPreRaceCutScene.Value() ? 1u : 0u) | (phases.mPostRaceCutScene.Value() ? 2u : 0u);
    manager.BuildCutScenes(
        firstGarage,
        [](int32_t slot, const cCutScene& scene, cCutSceneArena& arena) {
            return gCasts[size_t(slot)].Build(scene, arena);
        },
        slots);
    // A scene left out takes its people with it.
    for (int32_t slot = 0; slot < cCutSceneManager::kSlots; ++slot)
        if (!manager.Scene(slot))
            gCasts[size_t(slot)].Clear();
}

void UnloadRaceCutScenes()
{
    gShownBikes.clear();
    gShownRace = nullptr;
    for (cCutSceneCast& cast : gCasts)
        cast.Clear();
    CutSceneManager().UnloadCutScenes();
    GameFlags &= ~uint32_t(kGameFlagCutScene);
}

bool StartRaceCutScene(cRace& race, int32_t slot)
{
    const std::vector<sCutSceneRacer> racers = Racers(race);
    std::vector<sCutScenePlacement> placements;
    if (!CutSceneManager().StartCutScene(slot, racers, placements))
        return false;
    const bool garage = GarageScene(*CutSceneManager().Current());
    std::erase_if(placements, [&](const sCutScenePlacement& placement) {
        return placement.mRacer < 0 || placement.mRacer >= race.mBikes.Count();
    });
    if (garage && !placements.empty())
    {
        gShownRace = &race;
        for (const sCutScenePlacement& placement : placements)
            gShownBikes.push_back({placement.mRacer, race.mBikes.Bike(placement.mRacer).mPose, {}});
        KeepShownBikes();
    }
    for (size_t i = 0; i < placements.size(); ++i)
    {
        cRaceBike& bike = race.mBikes.Bike(placements[i].mRacer);
        if (garage)
            placements[i].mTransform = OnClearPitGround(race, placements[i].mRacer);
        PlaceBike(race, bike, placements[i].mTransform);
        if (!garage)
            continue;
        // Held at the path's start until the path moves.
        bike.UpdateInput(Input{});
        bike.mPhysicalBike.ApplyControls();
        gShownBikes[i].mFrom = bike.mPose.mPosition;
    }
    // The first three celebrate on their steps.
    if (CutSceneManager().Current()->Type() == eCutSceneType::Podium)
        for (size_t i = 0; i < racers.size(); ++i)
            if (racers[i].mStanding >= 0 && racers[i].mStanding < 3)
                if (RaceRider* rider = race.mBikes.Bike(int(i)).mRider.get())
                {
                    const int32_t which = int32_t(gCelebrationRandom.NextInt() % uint32_t(kRiderCelebrations));
                    rider->Animation().StartCelebration(which);
                    DebugPrintf("Bike %d celebrates on podium step %d (celebration %d)\n", int(i),
                                racers[i].mStanding + 1, which);
                }
    gCasts[size_t(slot)].Show(*CutSceneManager().Current());
    StartCutSceneCameras();
    GameFlags |= kGameFlagCutScene;
    gDrawnAtStart = gRaceState.mControl.mDrawn;
    gShownSince = std::chrono::steady_clock::now();
    DebugPrintf("Cut scene %s begins\n", CutSceneManager().Files()[size_t(slot)].mDescription.c_str());
    return true;
}

void StopRaceCutScene()
{
    const cCutScene* scene = CutSceneManager().Current();
    if (!scene)
        return;
    const double shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - gShownSince).count();
    const int32_t drawn = gRaceState.mControl.mDrawn - gDrawnAtStart;
    DebugPrintf("Cut scene ends after %.2f s%s: %d frames drawn in %.2f s, %.1f a second\n", double(scene->Clock()),
                scene->Finished() ? "" : " (skipped)", int(drawn), shown, shown > 0.0 ? drawn / shown : 0.0);
    gCasts[size_t(CutSceneManager().CurrentSlot())].Hide();
    PutShownBikesBack();
    CutSceneManager().StopCutScene();
    GameFlags &= ~uint32_t(kGameFlagCutScene);
}

bool RaceCutScenePlaying()
{
    return CutSceneManager().Current() != nullptr;
}

bool RaceCutSceneMovesRiders()
{
    return CutSceneManager().CurrentSlot() == cCutSceneManager::kPostSession;
}

bool RaceCutSceneFinished()
{
    return CutSceneManager().IsCutSceneFinished();
}

void StepRaceCutScene(float seconds)
{
    CutSceneManager().UpdateCutScene(seconds);
    const int32_t slot = CutSceneManager().CurrentSlot();
    if (slot >= 0 && slot < cCutSceneManager::kSlots)
        gCasts[size_t(slot)].Update(seconds, (GameFlags & kGameFlagPaused) != 0);
    if (const cCutScene* scene = CutSceneManager().Current(); scene && gShownRace && !gShownBikes.empty())
        RideShownBikes(*gShownRace, *scene, seconds);
}

const cCutSceneCast* RaceCutSceneCast(int32_t slot)
{
    return slot >= 0 && slot < cCutSceneManager::kSlots ? &gCasts[size_t(slot)] : nullptr;
}

bool CurrentCutSceneCamera(Matrix44& view, float& fov)
{
    const cCutScene* scene = CutSceneManager().Current();
    const std::optional<sCutSceneView> current = scene ? scene->CurrentView() : std::nullopt;
    if (!current)
        return false;
    view = current->mView;
    fov = current->mFov;
    return true;
}
