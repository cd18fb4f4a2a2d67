// A rider on a keyboard: a bike of the human type on the built first circuit, driven only by arrow keys
// pressed and released as a player taps them. The key events go into the system's queue and come out
// through the game's own controller ports, action map and race step, as they would from a real keyboard.
// The rider reads the racing line from the loaded track's spline; its lap is set against the computer
// rider's lap of the same track at the lowest difficulty.
#include "../game/race/race_state_setup.h"

#include "data/game_tables.h"
#include "game/ai/ai_line.h"
#include "game/flow/game_flags.h"
#include "game/flow/game_state.h"
#include "game/race/race_draw.h"
#include "game/race/race_load.h"
#include "game/race/race_update.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "pc/controller_ports.h"
#include "pc/game_window.h"
#include "physics/bike/kv_bike.h"
#include "physics/bike/phys_bike_config.h"
#include "physics/world.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "race/direct_start.h"
#include "scripting/lua_state.h"
#include "storage/files/mounting/mount_table.h"
#include "storage/files/ves_factory.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;

constexpr int kStepLimit = 60 * 300; ///< Five minutes of race for one lap
constexpr float kStepSeconds = 1.0f / 60.0f;

std::unique_ptr<Scripting::LuaScript> FindScript(const char* name)
{
    char path[256];
    if (std::string(name) == "ailist")
        std::snprintf(path, sizeof(path), "scripts/%s.%s.lua", name, GetLanguageName());
    else
        std::snprintf(path, sizeof(path), "data|scripts/%s.%s.lua", name, GetLanguageName());
    return std::make_unique<Scripting::LuaScript>(path);
}

/// The arrow keys the rider holds, sent to the queue only when one goes down or up.
class cArrowKeys
{
public:
    enum eKey
    {
        Up,
        Down,
        Left,
        Right,
        Count
    };

    void Hold(eKey key, bool down)
    {
        if (mDown[key] == down)
            return;
        mDown[key] = down;
        static constexpr SDL_Scancode kCodes[Count] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,
                                                       SDL_SCANCODE_RIGHT};
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = kCodes[key];
        SDL_PushEvent(&e);
        ++mEdges;
    }
    void ReleaseAll()
    {
        for (int key = 0; key < Count; ++key)
            Hold(eKey(key), false);
    }
    int Edges() const { return mEdges; }

private:
    bool mDown[Count] = {};
    int mEdges = 0;
};

/// Follows the racing line with nothing but on and off: steering keys pulsed in proportion to the
/// heading error towards a point ahead on the line, throttle or brake against the speed that the
/// curvature ahead allows.
class cKeyboardRider
{
public:
    explicit cKeyboardRider(cArrowKeys& keys) : mKeys(keys) {}

    void Ride(const cRaceBike& bike, int32_t step)
    {
        const TrackSpline& spline = bike.mTracker.Spline();
        const int n = spline.Count();
        const int node = bike.mTracker.Node();
        const Vector3 position = bike.mPose.mPosition;
        const float speed = Vector3Length(bike.mPose.mVelocity) / kStepSeconds; // m/s

        // Steering: the heading error towards the line a little way ahead, as a duty of a short pulse.
        const float lookAhead = std::max(kMinLookAhead, speed * kLookAheadSeconds);
        const Vector3 target = LinePoint(spline, Ahead(spline, node, lookAhead));
        Vector3 toTarget = target - position;
        Vector3 forward = bike.mPose.mForward;
        toTarget.y = forward.y = 0.0f;
        // The steering's right is (-forward.z, 0, forward.x), as the computer riders measure it.
        const float cross = forward.x * toTarget.z - forward.z * toTarget.x;
        const float dot = forward.x * toTarget.x + forward.z * toTarget.z;
        const float error = std::atan2(cross, dot);
        const float duty = std::clamp((std::fabs(error) - kDeadBand) / kFullSteer, 0.0f, 1.0f);
        const bool steer = static_cast<float>(step % kPulseSteps) < duty * static_cast<float>(kPulseSteps);
        mKeys.Hold(cArrowKeys::Left, steer && error < 0.0f);
        mKeys.Hold(cArrowKeys::Right, steer && error > 0.0f);

        // Speed: the slowest of the corner speeds ahead, each raised by what braking gains before it.
        float allowed = kTopSpeed;
        float distance = 0.0f;
        for (int k = 0, i = node; k < kSpeedHorizonNodes && distance < kSpeedHorizon; ++k, i = (i + 1) % n)
        {
            const float curvature = std::max(std::fabs(spline.Curvature(i)), 1e-4f);
            const float corner = std::sqrt(kCornerGrip / curvature);
            allowed = std::min(allowed, std::sqrt(corner * corner + 2.0f * kBraking * distance));
            distance += spline.SegmentLength(i);
        }
        mKeys.Hold(cArrowKeys::Up, speed < allowed - kThrottleMargin);
        mKeys.Hold(cArrowKeys::Down, speed > allowed + kBrakeMargin);
        mTopSpeed = std::max(mTopSpeed, speed);
    }

    float TopSpeed() const { return mTopSpeed; }

private:
    static constexpr float kMinLookAhead = 9.0f;     ///< Metres
    static constexpr float kLookAheadSeconds = 1.6f; ///< Of travel at the current speed
    static constexpr float kDeadBand = 0.02f;        ///< Radians of heading error left alone
    static constexpr float kFullSteer = 0.3f;        ///< Radians beyond the dead band that hold the key
    static constexpr int kPulseSteps = 6;            ///< A tap's period
    static constexpr float kTopSpeed = 90.0f;        ///< m/s
    /// m/s2 against the centre line's curvature: the racing line cuts the bends, so its own curvature is
    /// well below the centre's, and a bike leant over holds about 1 g on it.
    static constexpr float kCornerGrip = 90.0f;
    static constexpr float kBraking = 22.0f;       ///< m/s2 the rider counts on when braking
    static constexpr float kSpeedHorizon = 250.0f; ///< Metres looked ahead for corners
    static constexpr int kSpeedHorizonNodes = 200;
    static constexpr float kThrottleMargin = 0.5f; ///< m/s
    static constexpr float kBrakeMargin = 2.0f;

    static int Ahead(const TrackSpline& spline, int node, float metres)
    {
        const int n = spline.Count();
        for (float d = 0.0f; d < metres; node = (node + 1) % n)
            d += spline.SegmentLength(node);
        return node;
    }
    /// The racing line at a node: a fraction of the extent on its side of the centre.
    static Vector3 LinePoint(const TrackSpline& spline, int node)
    {
        const sSplinePoint& p = spline.Point(node);
        const float line = p.mRacingLine;
        const float lateral = line * (line > 0.0f ? p.mRightExtent : -p.mLeftExtent);
        return p.mPosition + p.mSide * lateral;
    }

    cArrowKeys& mKeys;
    float mTopSpeed = 0.0f;
};

struct sLap
{
    int32_t mFrames = -1; ///< -1: not finished
    int mCrashSteps = 0;
    int mRecoveries = 0;
    int mOffTrackSteps = 0;
};

class DigitalKeysLap : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const fs::path data = fs::path(KORVAN_BINARY_DIR) / "bin" / "pcdata";
        sHome = fs::temp_directory_path() / ("korvan_keys_" + std::to_string(getpid()));
        fs::create_directories(sHome);
        Platform::sStartOptions options;
        options.mVideo = false;
        sReady = fs::exists(data / "tracks") && Platform::Startup(options);
        if (!sReady)
            return;
        sMountSettings mounts;
        mounts.mFolders.mCommandLine = std::string(KORVAN_BINARY_DIR) + "/bin/korvan";
        mounts.mFolders.mHome = sHome.string();
        mounts.mFolders.mData = data.string();
        sReady = MountFileSystems(mounts);
        Scripting::SetScriptLookupHook(&FindScript);
        sReady = sReady && LoadTeams() && LoadBikeModels() && LoadRiders() && LoadLiveryTables() && LoadTracks();
        LoadBikeSetupData();
        StartControllerPorts();
    }
    static void TearDownTestSuite()
    {
        StopControllerPorts();
        ReleaseBikeDesignData();
        ClearGameTables();
        Scripting::SetScriptLookupHook(nullptr);
        VesClearFactories();
        Platform::Shutdown();
        fs::remove_all(sHome);
    }
    void SetUp() override
    {
        if (!sReady)
            GTEST_SKIP() << "no game data built in " << KORVAN_BINARY_DIR << "/bin/pcdata";
    }
    void TearDown() override { UnloadRace(); }

    void UnloadRace()
    {
        mKeys.ReleaseAll();
        Pump();
        gRaceState.mRace = nullptr;
        mRace.reset();
        SetCurrentTrack(nullptr);
        SetPhysicsRaceTickCounter(nullptr);
        ResetPhysicsWorld();
        for (int slot = 0; slot < kCompetitorSlots; ++slot)
            CompetitorBlock(slot).mType.Set(int(eBikeType::Off));
        gRaceState = sRaceState{};
        GameUpdateFn = nullptr;
        GameFlags = 0;
        SetGameStates({});
    }

    /// A one-lap race of one bike on the first circuit, built as the race load builds it, without the
    /// drawing, the sound and the cameras.
    void LoadOneBikeRace(eBikeType type)
    {
        InstallRaceStateForTest();
        gGameSettings.mPhases.mStartingLights.Set(false);
        gGameSettings.mNumLaps.SetClamped(1);
        gGameSettings.mAiDifficulty.Set(int(eAiDifficulty::Easy));
        gGameSettings.mWeather.Set(int(eWeather::Sunny));
        ASSERT_TRUE(SetRaceTrack("ashford"));
        const int trackId = RaceTrackId();
        const TrackData* record = GetTrackData(trackId);
        ASSERT_NE(record, nullptr);

        for (int slot = 0; slot < kCompetitorSlots; ++slot)
            CompetitorBlock(slot).mType.Set(int(slot == 0 ? type : eBikeType::Off));
        CompetitorBlock(0).mPlayerNumber.SetClamped(type == eBikeType::Human ? 0 : -1);
        SetUpDirectStartGrid(trackId, false);
        ASSERT_NE(CompetitorBlock(0).mBikeModel.Text()[0], '\0');

        mRace = std::make_unique<cRace>();
        cRace& race = *mRace;
        race.mTrackId = trackId;
        race.mHumanBikes = type == eBikeType::Human ? 1 : 0;
        race.mAiBikes = 1 - race.mHumanBikes;
        ResetPhysicsWorld();
        SetPhysicsRaceTickCounter(&gRaceState.mFrame);
        sTrackLoadRequest request;
        request.mFileName = record->mFileName.Text();
        ASSERT_TRUE(LoadTrackFiles(request, race.mTrack));
        SetCurrentTrack(&race.mTrack);
        race.mRules = race.mTrack.RaceRules(1);
        LoadBikeDesignData(int(record->mTrackType));

        PlayerGameData& block = CompetitorBlock(0);
        const BikeModelData* model = GetBikeModelData(FindBikeModelIndex(block.mBikeModel.Text()));
        auto bike = std::make_unique<cRaceBike>(0, block, model, race.mTrack.Spline());
        bike->SetRules(race.mRules);
        bike->mDirection = race.mTrack.Direction();
        std::string error;
        ASSERT_TRUE(bike->mPhysicalBike.Create(block, error)) << error;
        race.mBikes.Add(std::move(bike));

        LoadAIParams(race.mTrack.Folder());
        race.mAI.mSpline = &race.mTrack.Spline();
        race.mAI.mReverseTrack = race.mTrack.Reversed();
        cRaceBike& only = race.mBikes.Bike(0);
        race.mAIRiders.push_back(std::make_unique<cAIRider>(only, *only.mPhysicalBike.Body(), race.mAI));
        race.mAI.mRiders.push_back(race.mAIRiders.back().get());
        race.mAIGroups = std::make_unique<cAIGroupManager>(race.mBikes, race.mAI);

        gRaceState.mRace = mRace.get();
        gRaceState.mLoading = true;
        ResetRace();
    }

    /// The system's events reach the devices' queues, as the message loop delivers them.
    static void Pump()
    {
        Platform::sEvent event;
        while (Platform::PollEvent(event))
        {
        }
    }

    /// Runs the race until its one bike finishes; rider, when given, presses the keys before each step.
    sLap RideLap(cKeyboardRider* rider)
    {
        sLap lap;
        cRaceBike& bike = mRace->mBikes.Bike(0);
        for (int step = 0; step < kStepLimit && !bike.mProgress.mFinished; ++step)
        {
            if (rider)
                rider->Ride(bike, step);
            Pump();
            UpdateControllerPorts();
            RaceUpdate();
            RaceDraw();
            if (gRaceState.mFrame >= 0)
            {
                lap.mCrashSteps += bike.mCrash.mCrashed ? 1 : 0;
                lap.mOffTrackSteps = bike.mProgress.mOffTrackSteps;
            }
        }
        lap.mRecoveries = bike.mCrash.mRecoveries;
        if (bike.mProgress.mFinished)
            lap.mFrames = bike.mProgress.mRaceTime;
        return lap;
    }

    static inline bool sReady = false;
    static inline fs::path sHome;
    std::unique_ptr<cRace> mRace;
    cArrowKeys mKeys;
};

TEST_F(DigitalKeysLap, AHumanBikeOnArrowKeysLapsWithoutACrashWithinFifteenPercentOfTheEasyRider)
{
    LoadOneBikeRace(eBikeType::Ai);
    const sLap ai = RideLap(nullptr);
    ASSERT_GT(ai.mFrames, 0) << "the computer rider did not finish its lap";
    UnloadRace();

    LoadOneBikeRace(eBikeType::Human);
    cKeyboardRider rider(mKeys);
    const sLap human = RideLap(&rider);
    std::printf("lap: computer %d steps (%d off the track), keys %d steps (%+.1f %%, %d off the track), top speed "
                "%.1f m/s, %d key edges\n",
                ai.mFrames, ai.mOffTrackSteps, human.mFrames, 100.0 * (human.mFrames - ai.mFrames) / ai.mFrames,
                human.mOffTrackSteps, rider.TopSpeed(), mKeys.Edges());
    ASSERT_GT(human.mFrames, 0) << "the keyboard rider did not finish its lap";
    EXPECT_EQ(human.mCrashSteps, 0);
    EXPECT_EQ(human.mRecoveries, 0);
    EXPECT_GT(mKeys.Edges(), 100) << "the keys were tapped, not held";
    EXPECT_LE(human.mFrames, ai.mFrames * 115 / 100);
}

} // namespace
