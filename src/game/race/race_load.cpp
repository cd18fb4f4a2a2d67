#include "game/race/race_load.h"
#include "game/race/race_net_link.h"

#include "audio/race/race_sound.h"
#include "game/race/race_crowd.h"
#include "game/race/race_hud.h"
#include "game/race/race_screens.h"
#include "game/race/race_sound_feed.h"

#include "game/ai/ai_line.h"
#include "game/camera/camera_nodes.h"
#include "game/camera/camera_tuning.h"
#include "game/camera/race_camera.h"
#include "game/challenge/challenge_race.h"
#include "game/cutscene/cut_scene_race.h"
#include "game/flow/cheats.h"
#include "game/flow/fixed_step_runner.h"
#include "game/flow/game_flags.h"
#include "game/flow/game_state.h"
#include "game/race/race_drawing.h"
#include "game/race/race_scoring.h"
#include "game/race/start_placement.h"
#include "game/replay/replay_files.h"
#include "game/replay/replay_recording.h"
#include "game/settings/detail_settings.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"

#include "core/format.h"
#include "core/heap/kv_heap_interface.h"
#include "core/maths/random.h"
#include "data/game_tables.h"
#include "physics/bike/phys_bike_config.h"
#include "physics/bike/physical_bike.h"
#include "physics/bike/track_objects.h"
#include "physics/world.h"
#include "race/bike_draw/detail_levels.h"
#include "race/direct_start.h"
#include "race/race_rider.h"
#include "screens/challenge/challenge_result_screen.h"
#include "screens/race_end/race_screen_set.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

void DeleteRace(void*)
{
    // The crowd job reads the race: it is finished and the crowd gone before anything else.
    UnloadRaceCrowd();
    UnloadRaceCutScenes();
    // The challenge reads the bikes, and the HUD and the cameras follow them, so they go first.
    ReleaseChallenge();
    RaceSound::UnloadRace();
    StopRaceScreenStack();
    ReleaseRaceHud();
    ReleaseRaceCameras();
    SetCurrentTrack(nullptr);
    SetPhysicsRaceTickCounter(nullptr);
    DisconnectRaceFromNetwork();
    delete gRaceState.mRace;
    gRaceState.mRace = nullptr;
    // Otherwise the next race from the menus would be set up as the replay once more, unrecorded.
    LeaveWatchedReplay();
}

int CountBikes(eBikeType a, eBikeType b)
{
    int count = 0;
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
    {
        const eBikeType type = CompetitorBlock(slot).mType.Get();
        if (type == a || type == b)
            ++count;
    }
    return count;
}

bool AnyBikeOnTheGrid()
{
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
        if (CompetitorBlock(slot).mType.Get() != eBikeType::Off)
            return true;
    return false;
}

// What LoadRace needs before it builds anything: a known track with its record, and a bike.
const TrackData& RequireTrackAndGrid()
{
    const int trackId = RaceTrackId();
    if (trackId == kNoTrack)
    {
        char text[160];
        StrFormat(text, sizeof(text), "unknown track \"%s\" (game/track)", gGameSettings.mTrack.Text());
        ReportLoadFailure(text);
    }
    const TrackData* track = GetTrackData(trackId);
    if (!track || track->mTrackId != trackId)
        ReportLoadFailure("no record of the track in the track table (scripts/tracks)");
    if (!AnyBikeOnTheGrid())
        ReportLoadFailure("no bike on the grid (every gamedata/bike/N/type is off)");
    return *track;
}

void SetViewCount(cRace& race)
{
    IntTweakVariable& views = gCameraTuning.mGeneral.mNumCameras;
    const int wanted = race.mHumanBikes > 0 ? race.mHumanBikes : 1;
    views.SetClamped(wanted);
    race.mViewCount = gCameraTuning.mGeneral.ViewCount();
}

void LoadTrack(cRace& race, const TrackData& record)
{
    race.mTrackId = record.mTrackId;
    const char* fileName = record.mFileName.Text();
    if (!fileName || !*fileName)
        ReportLoadFailure("the track record has no file name (scripts/tracks)");
    sTrackLoadRequest request;
    request.mFileName = fileName;
    request.mCircuit = record.mTrackType == GameType::Kv;
    request.mRainy = gGameSettings.IsRainy();
    request.mReversed = RaceCheats().On(eCheat::ReverseTrack);
    request.mMirrored = RaceCheats().On(eCheat::MirrorTrack);
    request.mStartPointFile = gGameSettings.mStartPointFile.Text();
    request.mStartPointFlags = gGameSettings.mStartPointFlags.Value();
    if (!LoadTrackFiles(request, race.mTrack))
    {
        char text[200];
        StrFormat(text, sizeof(text), "the files of track \"%s\" (track_archive|%s/)", TrackKey(race.mTrackId),
                  fileName);
        ReportLoadFailure(text);
    }
    SetCurrentTrack(&race.mTrack);
    constexpr int32_t kStepsPerSecond = 60;
    race.mRules = race.mTrack.RaceRules(gGameSettings.mNumLaps.Value());
    race.mRules.mNoBackwardRiders = gGameSettings.mNoBackwardRiders.Value();
    switch (gGameSettings.mRaceEnd.Get())
    {
    case eRaceEnd::LapCount: race.mRules.mEnd = eRaceEndRule::Laps; break;
    case eRaceEnd::Distance: race.mRules.mEnd = eRaceEndRule::Distance; break;
    case eRaceEnd::TimeLimit:
        race.mRules.mEnd = eRaceEndRule::Clock;
        race.mRules.mTimeLimitFrame = std::max(0, gGameSettings.mTimeLimit.Value()) * kStepsPerSecond;
        break;
    case eRaceEnd::Event: race.mRules.mEnd = eRaceEndRule::Event; break;
    default: race.mRules.mEnd = eRaceEndRule::Never; break;
    }
}

// Training sets out the track's cones and boards; a damaged placement or kind file ends the load naming it.
void LoadRaceTrackObjects(const TrackData& record)
{
    std::string error;
    const std::string path = TrackObjectPlacementPath(gGameSettings.mInstancesFile.Text(), record.mFileName.Text());
    if (!LoadTrackObjects(path, gGameSettings.Mode() == eGameMode::Training, error))
        ReportLoadFailure(error.c_str());
}

// The track's models and the bikes' models; a file that cannot be read ends the load naming it. A race that
// nobody sees holds none of them.
void LoadRaceDrawing(cRace& race)
{
    if (!RaceDrawingSeen())
    {
        FollowReplayJumpsUndrawn();
        return;
    }
    std::string error;
    race.mDrawing = CreateRaceDrawing(race, error);
    if (!race.mDrawing)
        ReportLoadFailure(error.c_str());
    LoadRaceCrowd();
}

// The bikes stand on the grid slots in the order they were created; a bike beyond the track's slots
// stays at the track's start.
void StandOnGrid(const cLoadedTrack& track, cRaceBike& bike)
{
    const std::vector<sStartPoint>& grid = track.Grid();
    // The grid place the set-up gave the bike ("pos"); a direct start gives each bike its block's slot.
    const int32_t place = bike.mProgress.mGridIndex;
    const size_t slot = place >= 0 ? size_t(place) : size_t(bike.Index());
    sBikePose& pose = bike.mPose;
    pose.mPosition = slot < grid.size() ? grid[slot].mPosition : track.TrackStartPoint();
    if (slot < grid.size())
        pose.mForward = pose.mPhysicsForward = grid[slot].mForward;
    pose.mUp = pose.mPhysicsUp = Vector3(0.0f, 1.0f, 0.0f);
    pose.mPreviousPosition = pose.mDisplayPosition = pose.mPosition;
    bike.mTracker.Update(pose.mPosition);
}

// The body of a bike on the grid: standing on the ground at its slot, at rest.
void PlaceOnGrid(const cLoadedTrack& track, cRaceBike& bike)
{
    StandOnGrid(track, bike);
    bike.mPhysicalBike.AlignToTrack();
    bike.mPhysicalBike.SettleOnGround();
    // The first read-back still measures the step from where the placement put the bike.
    bike.mPhysicalBike.ReadBack();
    bike.mPhysicalBike.ReadBack();
}

void CreateRaceBikes(cRace& race)
{
    int aiLeft = AllowedAiBikes();
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
    {
        PlayerGameData& block = CompetitorBlock(slot);
        if (block.mType.Get() == eBikeType::Off)
            continue;
        if (block.mType.Get() == eBikeType::Ai && aiLeft-- <= 0)
            continue;
        const BikeModelData* model = GetBikeModelData(FindBikeModelIndex(block.mBikeModel.Text()));
        auto bike = std::make_unique<cRaceBike>(race.mBikes.Count(), block, model, race.mTrack.Spline());
        bike->SetRules(race.mRules);
        bike->mDirection = race.mTrack.Direction();
        std::string error;
        if (!bike->mPhysicalBike.Create(block, error))
        {
            char text[400];
            StrFormat(text, sizeof(text), "the bike of grid slot %d: %s", slot, error.c_str());
            ReportLoadFailure(text);
        }
        race.mBikes.Add(std::move(bike));
    }
}

// Every bike's rider plays the race's rider clips, and has collision spheres on its joints.
void CreateRaceRiders(cRace& race)
{
    std::string error;
    if (!SetUpRaceRiders(race.mBikes, race.mRiderAnim, error))
        ReportLoadFailure(error.c_str());
}

// Every bike has a computer rider, whether or not it drives; the pace groups need the whole field.
void CreateAIRiders(cRace& race)
{
    LoadAIParams(race.mTrack.Folder());
    race.mAI.mSpline = &race.mTrack.Spline();
    race.mAI.mReverseTrack = race.mTrack.Reversed();
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        cRaceBike& bike = race.mBikes.Bike(i);
        race.mAIRiders.push_back(std::make_unique<cAIRider>(bike, *bike.mPhysicalBike.Body(), race.mAI));
        race.mAI.mRiders.push_back(race.mAIRiders.back().get());
    }
    race.mAIGroups = std::make_unique<cAIGroupManager>(race.mBikes, race.mAI);
}

void RepositionLostBike(cRaceBike& bike)
{
    if (const cLoadedTrack* track = CurrentTrack())
        bike.RepositionOnTrack(*track);
}

// After the race's sounds, which the assets register theirs with; only the race sessions have the assets
// that are marked for races alone.
void LoadMovingAssets(cRace& race)
{
    const eGameMode mode = gGameSettings.Mode();
    const bool raceSession = mode == eGameMode::QuickRace || mode == eGameMode::KvRace || mode == eGameMode::ExRace;
    std::string error;
    if (!race.mMovingAssets.Load(race.mTrack.Folder(), raceSession, &RaceMovingAssetSound(), error))
        ReportLoadFailure(error.c_str());
    if (race.mDrawing)
        race.mDrawing->mMovingAssets.Create(race.mMovingAssets);
}

void CreateCameras(cRace& race)
{
    sCameraRaceLinks links;
    links.mBikes = &race.mBikes;
    links.mSpline = &race.mTrack.Spline();
    links.mCollision = race.mTrack.Collision();
    links.mTrackIndex = race.mTrackId;
    links.mCutSceneCamera = &CurrentCutSceneCamera;
    if (!CreateRaceCameras(links))
        ReportLoadFailure("a bike for the race cameras to follow");
    StartGridCameras();
}

// The seed of a race's random draws: the same for the same track and the same place in a run of races,
// whatever the frames before it did.
bool gSeedGiven = false;
uint64_t gGivenSeed = 0;

uint64_t RaceRandomSeed(int trackId)
{
    static uint64_t racesLoaded = 0;
    if (gSeedGiven)
    {
        gSeedGiven = false;
        return gGivenSeed;
    }
    return 0x9e3779b97f4a7c15ull * (uint64_t(trackId) + 1) + racesLoaded++;
}

} // namespace

// "GraphicsDetail/MaxBikes" limits the field for a slow machine. A network race keeps its whole grid, which
// every machine must share, and a watched replay the grid it was recorded with, which its keyframes hold
// bike by bike.
int AllowedAiBikes()
{
    const int net = CountBikes(eBikeType::HumanNet, eBikeType::AiNet);
    if (net > 0 || IsWatchingSavedReplay())
        return kCompetitorSlots;
    const int others = CountBikes(eBikeType::Human, eBikeType::Ghost);
    return std::max(0, gDetailSettings.mMaxBikes.Value() - others);
}

void SetNextRaceSeed(uint64_t seed)
{
    gSeedGiven = true;
    gGivenSeed = seed;
}

int RaceTrackId()
{
    return TrackIdFromKey(gGameSettings.mTrack.Text());
}

bool SetRaceTrack(const char* key)
{
    const int trackId = TrackIdFromKey(key);
    if (trackId == kNoTrack)
        return false;
    gGameSettings.mTrack.SetText(key);
    const TrackData* record = GetTrackData(trackId);
    if (record && record->mTrackType != GameType::Kv)
        gGameSettings.mWeather.Set(int(eWeather::Sunny)); // street tracks are raced dry
    gGameSettings.mStartPointFile.SetText("");
    gGameSettings.mStartPointFlags.SetClamped(1);
    // The track's own trackside instances; the folder is named by the track's file name.
    const char* fileName = record && record->mTrackId == trackId ? record->mFileName.Text() : key;
    gGameSettings.mInstancesFile.Printf("track_archive|%s/%s.instances", fileName, fileName);
    return true;
}

void LoadRace()
{
    // Started straight into a challenge, the race is the challenge's.
    if (StartedStraightIntoRace() && ChallengeRaceActive())
        SetUpChallengeRace();
    const TrackData& record = RequireTrackAndGrid();
    if (StartedStraightIntoRace())
        CompleteCommandLineGrid(record.mTrackId);
    gRaceState.mFrame = kNoRaceFrame;
    gRaceState.mNetTargetFrame = kNoRaceFrame;
    gRaceState.mControl = {};
    ApplyCheatsForRace();
    gRaceState.mLoading = true;

    auto race = std::make_unique<cRace>();
    race->mRandomSeed = RaceRandomSeed(record.mTrackId);
    race->mLoadStepCount = GameStepCount;
    race->mHumanBikes = CountBikes(eBikeType::Human, eBikeType::Human);
    race->mAiBikes = std::min(CountBikes(eBikeType::Ai, eBikeType::Ai), AllowedAiBikes()) +
                     CountBikes(eBikeType::AiNet, eBikeType::AiNet);
    SetViewCount(*race);
    ResetPhysicsWorld();
    SetPhysicsRaceTickCounter(&gRaceState.mFrame);
    cPhysicalBike::SetRepositionHandler(&RepositionLostBike);
    LoadTrack(*race, record);
    LoadRaceTrackObjects(record);
    LoadBikeDesignData(int(record.mTrackType));
    gDetailLevels.ApplyBikeDetail(gDetailSettings.mBikeDetail.Value());
    CreateRaceBikes(*race);
    CreateRaceRiders(*race);
    CreateAIRiders(*race);
    LoadCameraNodeFiles(race->mTrack.Folder().c_str(), race->mTrack.Spline());
    LoadRaceCutScenes(*race);

    gRaceState.mRace = race.release();
    if (cKvHeapInterface* heap = GetGameHeap(); !heap || !heap->AddReleaseCallback(&DeleteRace, nullptr))
        ReportLoadFailure("the race could not be registered on the game heap level");
    if (std::string error; !CreateChallengeManager(*gRaceState.mRace, error))
        ReportLoadFailure(error.c_str());
    InstallChallengeResultScreens();
    ResetRace();
    ConnectRaceToNetwork(*gRaceState.mRace);
    CreateCameras(*gRaceState.mRace);
    LoadRaceDrawing(*gRaceState.mRace);
    LoadRaceHud(*gRaceState.mRace);
    StartRaceScreenStack();
    const TrackData* track = GetTrackData(gRaceState.mRace->mTrackId);
    RaceSound::LoadRace(gRaceState.mRace->mViewCount, gRaceState.mRace->mTrack.Folder(),
                        track && track->mTrackType == GameType::Kv);
    LoadMovingAssets(*gRaceState.mRace);
}

void CompleteCommandLineGrid(int trackId)
{
    // The recording was made with the grid the replay keeps: a grid place or a profile's option set anew
    // here would make the race simulated again another race.
    if (IsWatchingSavedReplay())
        return;
    SetUpDirectStartGrid(trackId, gGameSettings.IsRainy());
}

void ResetRace()
{
    const bool restart = (GameFlags & kGameFlagRestart) != 0;
    if (restart)
        gRaceState.mControl.mOncePerRaceDone = false;
    StopRaceCutScene();
    gRaceState.mFrame = kNoRaceFrame;
    gRaceState.mNetTargetFrame = kNoRaceFrame;
    GameFlags &= kGameFlagRace | kGameFlagLoading | kGameFlagLoadingRace;
    gRaceState.mPendingPhase = eRacePhase::SetUp;
    gRaceState.mPhase = eRacePhase::SetUp;
    gRaceState.mPreviousPhase = eRacePhase::SetUp;
    gRaceState.mTransition = {};
    gRaceState.mFade = {};
    gRaceState.mClock = 0.0f;
    gRaceState.mControl.mDrawnAtFullFade = 0;
    gRaceState.mControl.mRecordingStarted = false;
    if (!gRaceState.mLoading && RaceCameraCount() > 0)
        StartGridCameras();
    if (cRace* race = CurrentRace())
    {
        // Back to the start: every bike on the grid, then the session's own placement.
        for (int i = 0; i < race->mBikes.Count(); ++i)
        {
            cRaceBike& bike = race->mBikes.Bike(i);
            bike.ResetRaceProgress();
            bike.mCrash = sBikeCrash{};
            PlaceOnGrid(race->mTrack, bike);
            bike.StartProgressWhereItStands(gRaceState.mFrame);
            if (bike.mRider)
                bike.mRider->ResetAnimation();
        }
        PlaceBikesAtStart(*race);
        ResetRaceScoring(*race);
        ResetTrackObjects();
        ResetChallenge();
        // The first reset of a load comes before the moving assets exist.
        if (!gRaceState.mLoading)
            race->mMovingAssets.Reset();
        // The sections' owners and best times belong to the run.
        race->mTrack.Sections().ClearOwners();
        race->mAI.mFrame = gRaceState.mFrame;
        race->mAI.mPhase = int32_t(gRaceState.mPhase);
        for (auto& rider : race->mAIRiders)
            ResetAIRider(*rider);
        if (race->mAIGroups)
        {
            // The shared random state has moved on with every frame drawn so far, the loading screens'
            // included, so drawn from it a race in a window would not repeat, nor match the same race
            // run headless: the draws start from the race's own seed and the steps it has run itself.
            const bool replay = (GameFlags & kGameFlagReplay) != 0;
            if (!replay)
                RandomState = race->mRandomSeed;
            race->mAIGroups->Reset(GameStepCount - race->mLoadStepCount, replay);
        }
        if (race->mDrawing)
            ResetRaceEffects(*race->mDrawing);
    }
    BudgetReplay(restart);
    ResetRaceHud();
    ResetRaceScreenStack();
    ResetRaceScreens(restart);
    gRaceState.mLoading = false;
}
