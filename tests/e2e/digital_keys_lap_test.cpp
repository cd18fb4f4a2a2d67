// A rider on a keyboard: a bike of the human type on every circuit and street course, both ways round,
// driven only by arrow keys pressed and released as a player presses them. The key events go into the
// system's queue and come out through the game's own controller ports, action map and race step, as they
// would from a real keyboard. The rider sees only the road ahead as drawn; its lap is set against the
// computer rider's lap of the same track at the lowest difficulty. The same race, with the bike aimed at
// a wall at a table of speeds and angles, shows what a wall does to a bike.
#include "../game/race/race_state_setup.h"
#include "../pc/private_display.h"

#include "data/game_tables.h"
#include "game/ai/ai_line.h"
#include "game/cutscene/cut_scene_race.h"
#include "game/flow/game_flags.h"
#include "game/flow/game_state.h"
#include "game/race/race_draw.h"
#include "game/race/race_load.h"
#include "game/race/race_update.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "pc/controller_ports.h"
#include "pc/game_window.h"
#include "pc/text_input.h"
#include "physics/bike/coll_skin_kv_bike.h"
#include "physics/bike/kv_bike.h"
#include "physics/bike/phys_bike_config.h"
#include "physics/body_contact.h"
#include "physics/track_tree.h"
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
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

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

/// The arrow keys the rider holds, sent only when one goes down or up: into the system's queue, or, on a
/// window, through the display server as a keyboard sends them, each change waited for until the window
/// has seen it, so that every step sees the keys that were meant for it however slow the machine.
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
        ++mEdges;
        if (mWindow)
        {
            SendToWindow(key, down);
            return;
        }
        static constexpr SDL_Scancode kCodes[Count] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,
                                                       SDL_SCANCODE_RIGHT};
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = kCodes[key];
        SDL_PushEvent(&e);
    }
    void ReleaseAll()
    {
        for (int key = 0; key < Count; ++key)
            Hold(eKey(key), false);
    }
    int Edges() const { return mEdges; }
    /// Key changes the window had not seen after the longest wait.
    int Unseen() const { return mUnseen; }
    void SendToWindow(bool on) { mWindow = on; }

private:
    void SendToWindow(eKey key, bool down)
    {
        static constexpr const char* kNames[Count] = {"Up", "Down", "Left", "Right"};
        static constexpr eGameKey kGameKeys[Count] = {kGameKeyUp, kGameKeyDown, kGameKeyLeft, kGameKeyRight};
        KorvanTest::RunShell(std::string("xdotool key") + (down ? "down " : "up ") + kNames[key]);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int quit = 0;
        while (true)
        {
            Platform::sEvent event;
            while (Platform::PollEvent(event))
                HandleWindowEvent(event, quit);
            if ((KeyTable[kGameKeys[key]] != 0) == down)
                return;
            if (std::chrono::steady_clock::now() >= end)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ++mUnseen;
    }

    bool mDown[Count] = {};
    int mEdges = 0;
    int mUnseen = 0;
    bool mWindow = false;
};

/// What a rider on a keyboard can do: each key is down or up, and a key that goes down stays down for at
/// least kMinPress steps (0.12 s or more); every choice acts kReaction steps (0.25 s) after what it saw.
/// It sees its own place, heading and speedometer, and the road ahead as drawn: its centre, its edges
/// and how sharply it bends. Nothing of the computer riders' line or tables.
class cKeyboardRider
{
public:
    cKeyboardRider(cArrowKeys& keys, const TrackSpline& road, int direction)
        : mKeys(keys), mDirection(direction), mBend(Bends(road))
    {
    }

    void Ride(const cRaceBike& bike)
    {
        mSeen[mHead] = Look(bike);
        mHead = (mHead + 1) % (kReaction + 1);
        const sChoice& choice = mSeen[mHead]; // what it saw kReaction steps ago
        if (++mSteps <= kReaction)
            return;
        Steer(choice.mSteer);
        Press(cArrowKeys::Up, choice.mThrottle);
        Press(cArrowKeys::Down, choice.mBrake);
        mTopSpeed = std::max(mTopSpeed, bike.mPose.mSpeedMph);
    }

    float TopSpeedMph() const { return mTopSpeed; }
    /// The shortest press of any key, in steps.
    int ShortestPress() const { return mShortest; }

private:
    struct sChoice
    {
        float mSteer = 0.0f; ///< -1 full left .. 1 full right: the share of time a steering key is down
        bool mThrottle = false;
        bool mBrake = false;
    };

    static constexpr int kMinPress = 8;       ///< Steps: 0.133 s
    static constexpr int kReaction = 15;      ///< Steps: 0.25 s
    static constexpr float kEdgeShare = 0.8f; ///< Of the way from the centre to an edge
    static constexpr int kBendReach = 3;      ///< Nodes either side that measure a bend
    static constexpr float kLookAheadSeconds = 1.0f;
    static constexpr float kPredictSeconds = 0.55f; ///< The reaction and the lean's lag
    static constexpr float kMinLookAhead = 12.0f;   ///< Metres
    static constexpr float kFullSteer = 0.2f;       ///< Radians of heading error that hold the key
    /// m/s2 a rider dares in a bend it sees, against the bend of the road's centre.
    static constexpr float kCornerGrip = 12.5f;
    static constexpr float kBraking = 12.5f;       ///< m/s2 the rider counts on when braking
    static constexpr float kSpeedHorizon = 250.0f; ///< Metres looked ahead for bends
    static constexpr float kMph = 2.2374146f;

    sChoice Look(const cRaceBike& bike)
    {
        const TrackSpline& spline = bike.mTracker.Spline();
        const int node = bike.mTracker.Node();
        const Vector3 position = bike.mPose.mPosition;
        const float speed = bike.mPose.mSpeedMph / kMph;
        sChoice out;

        // Where the bike will be and face once a choice made now takes effect: the view's turning and the
        // road's passing carried forward by the reaction and the bike's own lag.
        const float heading = std::atan2(bike.mPose.mForward.x, bike.mPose.mForward.z);
        float turn = mHaveHeading ? heading - mHeading : 0.0f;
        turn = std::atan2(std::sin(turn), std::cos(turn)) * 60.0f; // rad/s
        mHeading = heading;
        mHaveHeading = true;
        const float ahead = heading + turn * kPredictSeconds;
        const float mid = heading + 0.5f * turn * kPredictSeconds;
        const Vector3 seen(position.x + std::sin(mid) * speed * kPredictSeconds, 0.0f,
                           position.z + std::cos(mid) * speed * kPredictSeconds);

        const float lookAhead = std::max(kMinLookAhead, speed * kLookAheadSeconds);
        float distance = 0.0f;
        int i = node;
        while (distance < lookAhead + speed * kPredictSeconds)
            distance += Step(spline, i);
        const Vector3 target = spline.Point(i).mPosition;
        const float toTarget = std::atan2(target.x - seen.x, target.z - seen.z);
        float error = toTarget - ahead;
        error = std::atan2(std::sin(error), std::cos(error));
        // Heading grows to the left here, and right is the steering's positive side.
        out.mSteer = std::clamp(-error / kFullSteer, -1.0f, 1.0f);

        // Speed: the slowest of the bend speeds ahead, each raised by what braking gains before it.
        float allowed = 1000.0f;
        distance = 0.0f;
        for (int k = 0, j = node; k < 400 && distance < kSpeedHorizon; ++k)
        {
            const float curvature = std::max(mBend[size_t(j)], 1e-4f);
            const float bend = std::sqrt(kCornerGrip / curvature);
            allowed = std::min(allowed, std::sqrt(bend * bend + 2.0f * kBraking * distance));
            distance += Step(spline, j);
        }
        // Running out towards an edge of the road, it lifts off.
        const sSplinePoint& here = spline.Point(node);
        const Vector3 centre(here.mPosition.x, 0.0f, here.mPosition.z);
        const float offset = Vector3Dot(seen - centre, here.mSide);
        const float now = Vector3Dot(Vector3(position.x, 0.0f, position.z) - centre, here.mSide);
        const float edge = offset < 0.0f ? -here.mLeftExtent : here.mRightExtent;
        const bool wide = std::fabs(offset) > kEdgeShare * edge && std::fabs(offset) > std::fabs(now);
        out.mThrottle = speed < allowed - 1.0f && !wide;
        out.mBrake = speed > allowed + 3.0f;
        return out;
    }

    /// How sharply the centre of the road bends at each node, 1/m: the turn between the stretches a few
    /// metres either side of it.
    static std::vector<float> Bends(const TrackSpline& road)
    {
        const int n = road.Count();
        std::vector<float> out(size_t(n), 0.0f);
        for (int i = 0; i < n; ++i)
        {
            const Vector3& behind = road.Point((i - kBendReach + n) % n).mPosition;
            const Vector3& here = road.Point(i).mPosition;
            const Vector3& ahead = road.Point((i + kBendReach) % n).mPosition;
            const float a = std::atan2(here.x - behind.x, here.z - behind.z);
            const float b = std::atan2(ahead.x - here.x, ahead.z - here.z);
            const float turn = std::fabs(std::atan2(std::sin(b - a), std::cos(b - a)));
            const float length =
                std::hypot(here.x - behind.x, here.z - behind.z) + std::hypot(ahead.x - here.x, ahead.z - here.z);
            out[size_t(i)] = length > 0.1f ? 2.0f * turn / length : 0.0f;
        }
        return out;
    }

    /// Moves node one step along the race's direction and answers the metres between.
    float Step(const TrackSpline& spline, int& node) const
    {
        const int n = spline.Count();
        if (mDirection > 0)
        {
            const float d = spline.SegmentLength(node);
            node = (node + 1) % n;
            return d;
        }
        node = (node + n - 1) % n;
        return spline.SegmentLength(node);
    }

    /// A share of time as presses: the wanted share builds up and a press takes it away, so a small
    /// share gives rare short presses and a large one a key held down.
    void Steer(float share)
    {
        mOwed += share;
        const cArrowKeys::eKey want = mOwed > 0.0f ? cArrowKeys::Right : cArrowKeys::Left;
        if (mSteerKey >= 0)
        {
            mOwed -= mSteerKey == cArrowKeys::Right ? 1.0f : -1.0f;
            const bool done = mSteerKey == cArrowKeys::Right ? mOwed <= 0.0f : mOwed >= 0.0f;
            if (mHeld[mSteerKey] >= kMinPress && (done || want != mSteerKey))
            {
                Press(cArrowKeys::eKey(mSteerKey), false);
                mSteerKey = -1;
            }
        }
        else if (std::fabs(mOwed) >= 0.5f * kMinPress)
        {
            mSteerKey = want;
        }
        mOwed = std::clamp(mOwed, -2.0f * kMinPress, 2.0f * kMinPress);
        Press(cArrowKeys::Left, mSteerKey == cArrowKeys::Left);
        Press(cArrowKeys::Right, mSteerKey == cArrowKeys::Right);
    }

    /// Holds or lets go of a key, never letting go before its shortest press.
    void Press(cArrowKeys::eKey key, bool down)
    {
        if (!down && mHeld[key] > 0 && mHeld[key] < kMinPress)
            down = true;
        if (!down && mHeld[key] > 0)
            mShortest = std::min(mShortest, mHeld[key]);
        mHeld[key] = down ? mHeld[key] + 1 : 0;
        mKeys.Hold(key, down);
    }

    cArrowKeys& mKeys;
    int mDirection;
    std::vector<float> mBend; ///< 1/m, by node
    sChoice mSeen[kReaction + 1];
    int mHead = 0;
    int mSteps = 0;
    float mOwed = 0.0f; ///< Steps of steering still wanted, right positive
    int mSteerKey = -1;
    int mHeld[cArrowKeys::Count] = {};
    int mShortest = 1 << 30;
    float mTopSpeed = 0.0f;
    float mHeading = 0.0f; ///< Radians, last step's
    bool mHaveHeading = false;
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
    static void SetUpTestSuite() { StartGame(false); }
    /// Starts the platform and loads the game's tables; with a window, on a display of the test's own, the
    /// game's window shown and holding the keyboard's focus.
    static void StartGame(bool window)
    {
        const fs::path data = fs::path(KORVAN_BINARY_DIR) / "bin" / "pcdata";
        sHome = fs::temp_directory_path() / ("korvan_keys_" + std::to_string(getpid()));
        fs::create_directories(sHome);
        Platform::sStartOptions options;
        options.mVideo = window;
        if (window)
        {
            sDisplay = std::make_unique<KorvanTest::cPrivateDisplay>();
            if (!sDisplay->IsRunning())
                return;
        }
        sReady = fs::exists(data / "tracks") && Platform::Startup(options);
        if (!sReady)
            return;
        if (window && !(sReady = ShowFocusedWindow()))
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
    /// The game's window shown and given the keyboard's focus. On a loaded machine the new window may not
    /// take the focus at the first asking, and a waiting focus request can wait for ever: each one is
    /// bounded and asked again.
    static bool ShowFocusedWindow()
    {
        if (!CreateGameWindow(Platform::eWindowApi::None))
            return false;
        gGameWindow.Show();
        const std::string window = KorvanTest::ShellOutput("xdotool search --onlyvisible --name '^Korvan$'");
        if (window.empty())
            return false;
        for (int attempt = 0; attempt < 5 && !gGameWindow.HasKeyboardFocus(); ++attempt)
        {
            KorvanTest::RunShell("timeout 10 xdotool windowfocus --sync " + window);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            int quit = 0;
            while (!gGameWindow.HasKeyboardFocus() && std::chrono::steady_clock::now() < end)
            {
                Platform::sEvent event;
                while (Platform::PollEvent(event))
                    HandleWindowEvent(event, quit);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return gGameWindow.HasKeyboardFocus();
    }
    static void TearDownTestSuite()
    {
        StopControllerPorts();
        ReleaseBikeDesignData();
        ClearGameTables();
        Scripting::SetScriptLookupHook(nullptr);
        VesClearFactories();
        if (sDisplay)
            gGameWindow.Destroy();
        Platform::Shutdown();
        sDisplay.reset();
        std::error_code error;
        fs::remove_all(sHome, error);
        sReady = false;
    }
    void SetUp() override
    {
        if (!sReady)
            GTEST_SKIP() << "no game data built in " << KORVAN_BINARY_DIR << "/bin/pcdata"
                         << (sDisplay ? ", or no display with the game's window focused" : "");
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
    void LoadOneBikeRace(eBikeType type, const char* track, bool reversed, bool rainy = false)
    {
        InstallRaceStateForTest();
        gGameSettings.mPhases.mStartingLights.Set(false);
        gGameSettings.mNumLaps.SetClamped(1);
        gGameSettings.mAiDifficulty.Set(int(eAiDifficulty::Easy));
        gGameSettings.mWeather.Set(int(rainy ? eWeather::Rainy : eWeather::Sunny));
        ASSERT_TRUE(SetRaceTrack(track));
        const int trackId = RaceTrackId();
        const TrackData* record = GetTrackData(trackId);
        ASSERT_NE(record, nullptr);

        for (int slot = 0; slot < kCompetitorSlots; ++slot)
            CompetitorBlock(slot).mType.Set(int(slot == 0 ? type : eBikeType::Off));
        CompetitorBlock(0).mPlayerNumber.SetClamped(type == eBikeType::Human ? 0 : -1);
        SetUpDirectStartGrid(trackId, rainy);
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
        request.mReversed = reversed;
        request.mRainy = rainy;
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
        int quit = 0;
        while (Platform::PollEvent(event))
        {
            if (sDisplay)
                HandleWindowEvent(event, quit);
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
                rider->Ride(bike);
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
    static inline std::unique_ptr<KorvanTest::cPrivateDisplay> sDisplay;
    std::unique_ptr<cRace> mRace;
    cArrowKeys mKeys;
};

struct sKeysCase
{
    const char* mTrack;
    bool mReversed;
};

class DigitalKeysLapEveryTrack : public DigitalKeysLap, public ::testing::WithParamInterface<sKeysCase>
{
};

TEST_P(DigitalKeysLapEveryTrack, LapsWithoutACrashWithinTenPercentOfTheEasyRider)
{
    const sKeysCase& c = GetParam();
    LoadOneBikeRace(eBikeType::Ai, c.mTrack, c.mReversed);
    const sLap ai = RideLap(nullptr);
    ASSERT_GT(ai.mFrames, 0) << "the computer rider did not finish its lap";
    UnloadRace();

    LoadOneBikeRace(eBikeType::Human, c.mTrack, c.mReversed);
    cKeyboardRider rider(mKeys, mRace->mTrack.Spline(), mRace->mTrack.Direction());
    const sLap human = RideLap(&rider);
    std::printf("%s%s: computer %d steps (%d off the track), keys %d steps (%+.1f %%, %d off the track, %d crash "
                "steps), top %.0f mph, %d key edges, shortest press %d steps\n",
                c.mTrack, c.mReversed ? " reversed" : "", ai.mFrames, ai.mOffTrackSteps, human.mFrames,
                100.0 * (human.mFrames - ai.mFrames) / ai.mFrames, human.mOffTrackSteps, human.mCrashSteps,
                rider.TopSpeedMph(), mKeys.Edges(), rider.ShortestPress());
    ASSERT_GT(human.mFrames, 0) << "the keyboard rider did not finish its lap";
    EXPECT_EQ(human.mCrashSteps, 0);
    EXPECT_EQ(human.mRecoveries, 0);
    EXPECT_GE(rider.ShortestPress(), 8) << "a key was let go sooner than a person can";
    EXPECT_LE(human.mFrames, ai.mFrames * 110 / 100);
}

std::vector<sKeysCase> EveryTrackBothWays()
{
    static constexpr const char* kTracks[] = {
        "ashford",    "brenmoor",   "caldera",    "dunmere",     "elvaston",  "farrowgate", "glenrock",
        "harwick",    "islebrook",  "jorvale",    "kestrel",     "lindhurst", "marlow_bay", "northfell",
        "oakmere",    "pellridge",  "quarrymoor", "redcliff",    "s_alder",   "s_barrow",   "s_cinder",
        "s_dockside", "s_eastgate", "s_foundry",  "s_gasworks",  "s_harbour", "s_ironside", "s_junction",
        "s_kilnyard", "s_lowtown",  "s_millrace", "s_northpier", "s_oldtown", "s_portway",  "s_quayside"};
    std::vector<sKeysCase> out;
    for (const char* track : kTracks)
        for (bool reversed : {false, true})
            out.push_back({track, reversed});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Keys, DigitalKeysLapEveryTrack, ::testing::ValuesIn(EveryTrackBothWays()),
                         [](const ::testing::TestParamInfo<sKeysCase>& info) {
                             return std::string(info.param.mTrack) + (info.param.mReversed ? "_reversed" : "");
                         });

/// The same rider on the game's window, on a display of the test's own: its keys are real key events that
/// the display server sends to the focused window.
class DigitalKeysWindowLap : public DigitalKeysLap
{
protected:
    static void SetUpTestSuite() { StartGame(true); }
};

TEST_F(DigitalKeysWindowLap, LapsTheFirstCircuitWithoutACrashOnTheWindowsKeys)
{
    LoadOneBikeRace(eBikeType::Ai, "ashford", false);
    const sLap ai = RideLap(nullptr);
    ASSERT_GT(ai.mFrames, 0) << "the computer rider did not finish its lap";
    UnloadRace();

    mKeys.SendToWindow(true);
    LoadOneBikeRace(eBikeType::Human, "ashford", false);
    cKeyboardRider rider(mKeys, mRace->mTrack.Spline(), mRace->mTrack.Direction());
    const sLap human = RideLap(&rider);
    std::printf("on the window: computer %d steps, keys %d steps (%+.1f %%, %d crash steps), %d key edges, %d "
                "unseen\n",
                ai.mFrames, human.mFrames, 100.0 * (human.mFrames - ai.mFrames) / ai.mFrames, human.mCrashSteps,
                mKeys.Edges(), mKeys.Unseen());
    mKeys.ReleaseAll();
    mKeys.SendToWindow(false);
    EXPECT_EQ(mKeys.Unseen(), 0) << "key events the window never saw";
    ASSERT_GT(human.mFrames, 0) << "the keyboard rider did not finish its lap";
    EXPECT_EQ(human.mCrashSteps, 0);
    EXPECT_EQ(human.mRecoveries, 0);
    EXPECT_GE(rider.ShortestPress(), 8) << "a key was let go sooner than a person can";
    EXPECT_LE(human.mFrames, ai.mFrames * 110 / 100);
}

struct sBrakeCase
{
    float mMph;
    bool mRainy;
};

class DigitalKeysBrake : public DigitalKeysLap, public ::testing::WithParamInterface<sBrakeCase>
{
};

// Full throttle down the first circuit's start straight, then Down held to a standstill: the bike as drawn,
// which the view follows, keeps its heading.
TEST_P(DigitalKeysBrake, DownHeldOnTheStraightStopsTheBikeFacingAlongIt)
{
    const sBrakeCase& c = GetParam();
    LoadOneBikeRace(eBikeType::Human, "ashford", false, c.mRainy);
    cRaceBike& bike = mRace->mBikes.Bike(0);
    auto heading = [&bike] { return std::atan2(bike.mPose.mForward.x, bike.mPose.mForward.z); };
    bool braking = false;
    float start = 0.0f, turn = 0.0f, top = 0.0f;
    int step = 0, braked = 0;
    for (; step < 60 * 30 && !(braking && bike.mPose.mSpeedMph < 1.0f); ++step)
    {
        if (!braking && bike.mPose.mSpeedMph >= c.mMph)
        {
            braking = true;
            start = heading();
            top = bike.mPose.mSpeedMph;
            braked = step;
        }
        mKeys.Hold(cArrowKeys::Up, !braking);
        mKeys.Hold(cArrowKeys::Down, braking);
        Pump();
        UpdateControllerPorts();
        RaceUpdate();
        ASSERT_FALSE(bike.mCrash.mCrashed) << "crashed at step " << step;
        if (braking)
        {
            const float d = heading() - start;
            turn = std::max(turn, std::fabs(std::atan2(std::sin(d), std::cos(d))) * 57.29578f);
        }
    }
    ASSERT_TRUE(braking) << "never reached " << c.mMph << " mph";
    std::printf("braking from %.0f mph%s: heading within %.1f deg, %.1f s\n", top, c.mRainy ? " in rain" : "", turn,
                float(step - braked) / 60.0f);
    EXPECT_LT(bike.mPose.mSpeedMph, 1.0f) << "did not stop";
    EXPECT_LE(turn, 3.0f) << "the heading swung while braking from " << top << " mph";
}

INSTANTIATE_TEST_SUITE_P(Keys, DigitalKeysBrake,
                         ::testing::Values(sBrakeCase{60.0f, false}, sBrakeCase{100.0f, false},
                                           sBrakeCase{140.0f, false}, sBrakeCase{100.0f, true}),
                         [](const ::testing::TestParamInfo<sBrakeCase>& info) {
                             return std::to_string(int(info.param.mMph)) + "mph" + (info.param.mRainy ? "_rain" : "");
                         });

class DigitalKeysPractice : public DigitalKeysLap
{
protected:
    void TearDown() override
    {
        UnloadRaceCutScenes();
        DigitalKeysLap::TearDown();
        gGameSettings.mMode.Set(int(eGameMode::None));
        gGameSettings.mPitLaneStart.Set(false);
    }
};

// A practice from the pit lane: the keys ride the bike out of its box, stop it, and back it in at a walking
// pace in reverse. Coming back ends the session through the post-race scene; riding out does not.
TEST_F(DigitalKeysPractice, BackingIntoThePitBoxEndsTheSessionThroughThePostRaceScene)
{
    gGameSettings.mMode.Set(int(eGameMode::Practice));
    gGameSettings.mPitLaneStart.Set(true);
    LoadOneBikeRace(eBikeType::Human, "harwick", false);
    LoadRaceCutScenes(*mRace);
    cRaceBike& bike = mRace->mBikes.Bike(0);
    const Vector3 box = mRace->mTrack.PitStart().mPosition;
    auto away = [&] { return Vector3Length(bike.mPose.mPosition - box); };
    ASSERT_LT(away(), 4.0f) << "the session starts in the box";
    enum class eLeg
    {
        Out,
        Stop,
        Let,
        Back
    } leg = eLeg::Out;
    float farthest = 0.0f;
    int step = 0;
    for (; step < 60 * 90 && gRaceState.mPendingPhase != eRacePhase::PostRaceCutScene; ++step)
    {
        farthest = std::max(farthest, away());
        if (leg == eLeg::Out && away() > 25.0f)
            leg = eLeg::Stop;
        else if (leg == eLeg::Stop && bike.mPose.mSpeedMph < 0.2f)
            leg = eLeg::Let;
        else if (leg == eLeg::Let)
            leg = eLeg::Back; // the brake let go for a step, so that the next press engages reverse
        mKeys.Hold(cArrowKeys::Up, leg == eLeg::Out);
        mKeys.Hold(cArrowKeys::Down, leg == eLeg::Stop || leg == eLeg::Back);
        Pump();
        UpdateControllerPorts();
        RaceUpdate();
        ASSERT_FALSE(bike.mCrash.mCrashed) << "crashed at step " << step;
        ASSERT_TRUE(leg == eLeg::Back || gRaceState.mPendingPhase != eRacePhase::PostRaceCutScene)
            << "the session ended on the way out, " << away() << " m from the box";
    }
    std::printf("out %.1f m and back into the box in %.1f s\n", farthest, float(step) / 60.0f);
    ASSERT_EQ(gRaceState.mPendingPhase, eRacePhase::PostRaceCutScene)
        << "still " << away() << " m from the box after " << step << " steps";
    EXPECT_LT(away(), 4.0f);
    EXPECT_LE(bike.mPose.mSpeedMph, 17.0f * 2.2369f);
    // The garage scene plays for its own length, the bike standing, and then the session is over.
    mKeys.ReleaseAll();
    int sceneSteps = 0;
    for (step = 0; step < 60 * 60 && gRaceState.mPhase <= eRacePhase::PostRaceCutScene; ++step)
    {
        Pump();
        UpdateControllerPorts();
        RaceUpdate();
        if (gRaceState.mPhase == eRacePhase::PostRaceCutScene && RaceCutScenePlaying())
            ++sceneSteps;
    }
    std::printf("the garage scene played %.1f s\n", float(sceneSteps) / 60.0f);
    EXPECT_GT(sceneSteps, 60 * 5) << "the garage scene did not play";
    EXPECT_GT(gRaceState.mPhase, eRacePhase::PostRaceCutScene) << "the session did not end after the scene";
}

} // namespace

struct sWallCase
{
    const char* mTrack;
    float mMph;
    float mDegrees;
};

/// A race on a track with a wall beside its start straight, and what a bike does against it.
class WallFixture : public DigitalKeysLap
{
protected:
    /// The face of the wall on the right of the road some way down the start straight: a point on it at
    /// wheel height and its normal, level and pointing back onto the road.
    bool FindWall(Vector3& face, Vector3& normal, Vector3& along) const
    {
        const TrackSpline& spline = mRace->mTrack.Spline();
        int node = mRace->mBikes.Bike(0).mTracker.Node();
        for (float distance = 0.0f; distance < 80.0f; node = (node + 1) % spline.Count())
            distance += spline.SegmentLength(node);
        const sSplinePoint& at = spline.Point(node);
        const Vector3 from = at.mPosition + at.mUp * 0.4f;
        float fraction = 0.0f;
        sPlane plane;
        if (!TrackLineHit(mRace->mTrack.Collision(), from, from + at.mSide * 60.0f, fraction, &plane) ||
            std::fabs(plane.mNormal.y) >= 0.5f)
            return false;
        face = from + at.mSide * (60.0f * fraction);
        normal = Vector3(plane.mNormal.x, 0.0f, plane.mNormal.z);
        normal.Normalise();
        along = Vector3(at.mForward.x, 0.0f, at.mForward.z);
        along = along - normal * Vector3Dot(along, normal);
        along.Normalise();
        return true;
    }
    /// The one-bike race on the track, started, and the wall FindWall finds beside its start straight.
    void StartBesideAWall(const char* track, Vector3& face, Vector3& normal, Vector3& along)
    {
        ASSERT_NO_FATAL_FAILURE(LoadOneBikeRace(eBikeType::Human, track, false));
        for (int step = 0; step < 600 && gRaceState.mFrame < 1; ++step)
        {
            Pump();
            UpdateControllerPorts();
            RaceUpdate();
        }
        ASSERT_GE(gRaceState.mFrame, 1) << "the race never started";
        ASSERT_TRUE(FindWall(face, normal, along)) << "no wall beside the start straight";
    }
    /// A body sphere or a tyre of the bike is against a steep face of the track.
    static bool TouchesAWall(const KvBike& body)
    {
        for (const cBodyCollInfo* c = body.mContactHead; c != nullptr; c = c->mNext)
        {
            if (c->mPartner == nullptr && std::fabs(c->mNormal.y) < 0.5f)
                return true;
        }
        for (int w = 0; w < 2; ++w)
        {
            for (const cWheelCollInfo* c = body.Wheel(w).mFirstContact; c != nullptr; c = c->mNewer)
            {
                if (c->mContact.mPartner == nullptr && std::fabs(c->mContact.mNormal.y) < 0.5f)
                    return true;
            }
        }
        return false;
    }
    /// True when the segment from the road's middle to p meets a wall: p is inside or beyond it.
    bool BehindAWall(const Vector3& p) const
    {
        const TrackSpline& spline = mRace->mTrack.Spline();
        const sSplinePoint& at = spline.Point(spline.NearestPoint(p));
        const Vector3 from = at.mPosition + at.mUp * 0.4f;
        float fraction = 0.0f;
        sPlane plane;
        return TrackLineHit(mRace->mTrack.Collision(), from, p, fraction, &plane) && std::fabs(plane.mNormal.y) < 0.5f;
    }
};

class RiddenIntoAWall : public WallFixture, public ::testing::WithParamInterface<sWallCase>
{
};

/// A track and a speed towards the wall, in mph.
class FrontWheelInAWall : public WallFixture, public ::testing::WithParamInterface<std::tuple<const char*, float>>
{
};

// Throttle held and no steering, the bike is aimed at the wall beside the start straight a quarter of a
// second away from it. It either glances off slower than it came or crashes; it never rides along the wall pressed to
// it, and neither its wheels nor its middle ever get inside the wall.
TEST_P(RiddenIntoAWall, GlancesOffSlowerOrCrashesAndNeverRidesAlongOrInsideIt)
{
    const sWallCase& c = GetParam();
    Vector3 face, normal, along;
    ASSERT_NO_FATAL_FAILURE(StartBesideAWall(c.mTrack, face, normal, along));
    cRaceBike& bike = mRace->mBikes.Bike(0);
    KvBike& body = *bike.mPhysicalBike.Body();

    const float angle = c.mDegrees * 0.017453293f;
    const float speed = c.mMph / 2.2374146f;
    const Vector3 heading = along * std::cos(angle) - normal * std::sin(angle);
    // A quarter of a second from the wall, the bike's middle at most three metres off it.
    const float startOff = 0.4f + std::min(speed * 0.25f * std::sin(angle), 2.6f);
    bike.mPose.mPosition = face - heading * (startOff / std::sin(angle));
    bike.mPose.mForward = heading;
    bike.mPose.mUp = Vector3(0.0f, 1.0f, 0.0f);
    bike.mPhysicalBike.AlignToTrack();
    bike.mPhysicalBike.SettleOnGround();
    body.SetMomenta(heading * (speed * body.mMass), Vector3(0.0f, 0.0f, 0.0f));
    bike.mPhysicalBike.ReadBack();

    constexpr int kGap = 15; // steps off the wall that still count as one touch of it
    int touched = -1, lastTouch = -1, crashed = -1, runStart = -1, longest = 0, inside = 0;
    auto mph = [&body] { return Vector3Length(body.mVelocity) * 2.2374146f; };
    float approachMph = 0.0f, touchMph = 0.0f, lastTouchMph = 0.0f, previousMph = mph();
    mKeys.Hold(cArrowKeys::Up, true);
    for (int step = 0; step < 60 * 6; ++step)
    {
        Pump();
        UpdateControllerPorts();
        RaceUpdate();
        for (int w = 0; w < 2; ++w)
            inside += BehindAWall(body.Wheel(w).mCentre) ? 1 : 0;
        inside += BehindAWall(body.mPosition) ? 1 : 0;
        if (crashed >= 0)
        {
            // Watched a second longer: the crashed bike stays out of the wall too.
            if (step > crashed + 60)
                break;
            continue;
        }
        if (TouchesAWall(body))
        {
            if (touched < 0)
            {
                touched = step;
                approachMph = previousMph;
            }
            if (runStart < 0 || step - lastTouch > kGap)
            {
                runStart = step;
                touchMph = previousMph;
            }
            lastTouch = step;
            lastTouchMph = mph();
            longest = std::max(longest, step - runStart + 1);
        }
        if (bike.mCrash.mCrashed || body.mCrashed != 0)
        {
            crashed = step;
            if (touched < 0 && Vector3Dot(body.mPosition - face, normal) < 1.5f)
            {
                touched = step; // down on the first touch
                approachMph = previousMph;
            }
        }
        previousMph = mph();
        if (touched >= 0 && crashed < 0 && step - lastTouch > 60)
            break;
    }
    const bool glanced = crashed < 0 && touched >= 0;
    std::printf("%s %.0f mph at %.0f deg: reached the wall at %.0f mph, %s after %.2f s against it", c.mTrack, c.mMph,
                c.mDegrees, approachMph, crashed >= 0 ? "crashed" : "glanced off", longest / 60.0f);
    if (glanced)
        std::printf(" (%.0f to %.0f mph)", touchMph, lastTouchMph);
    std::printf(", %d steps inside it\n", inside);
    ASSERT_GE(touched, 0) << "never reached the wall";
    EXPECT_LE(longest, 2 * 60) << "rode along the wall";
    EXPECT_EQ(inside, 0) << "a wheel or the bike's middle got inside the wall";
    if (glanced)
    {
        EXPECT_LT(lastTouchMph, touchMph) << "glanced off without losing speed";
    }
}

// The bike stands square on to the wall beside the start straight with its front tyre 0.1 m into the wall's
// face, moving towards it or at rest. The next step finds the wall under that tyre, the wheel's middle
// stays out of it, and within a second the tyre has been pushed back no deeper than it began.
TEST_P(FrontWheelInAWall, TheNextStepFindsTheWallAndPushesTheTyreBackOut)
{
    const auto [track, mph] = GetParam();
    Vector3 face, normal, along;
    ASSERT_NO_FATAL_FAILURE(StartBesideAWall(track, face, normal, along));
    cRaceBike& bike = mRace->mBikes.Bike(0);
    KvBike& body = *bike.mPhysicalBike.Body();

    const Vector3 heading = -normal;
    KvBikeWheel& front = body.Wheel(0);
    auto depth = [&] { return front.mRadius - Vector3Dot(front.mCentre - face, normal); };
    bike.mPose.mPosition = face - heading * 3.0f;
    bike.mPose.mForward = heading;
    bike.mPose.mUp = Vector3(0.0f, 1.0f, 0.0f);
    bike.mPhysicalBike.AlignToTrack();
    bike.mPhysicalBike.SettleOnGround();
    // Settling pushes a bike out of walls: the settled bike is moved along its heading, body, wheels and
    // shape together, until its front tyre is in as deep as wanted.
    CollSkinKvBike& skin = *bike.mPhysicalBike.Skin();
    skin.Place(body.mPosition, body.mRotation);
    const Vector3 shift = heading * (0.1f - (front.mRadius - Vector3Dot(skin.mWheelCentre[0] - face, normal)));
    body.mPosition += shift;
    skin.Place(body.mPosition, body.mRotation);
    for (int w = 0; w < 2; ++w)
        body.Wheel(w).mCentre = body.Wheel(w).mPrevCentre = skin.mWheelCentre[w];
    ASSERT_NEAR(depth(), 0.1f, 0.02f);
    const float speed = mph / 2.2374146f;
    body.SetMomenta(heading * (speed * body.mMass), Vector3(0.0f, 0.0f, 0.0f));
    bike.mPhysicalBike.ReadBack();

    Pump();
    UpdateControllerPorts();
    RaceUpdate();
    bool found = false;
    for (const cWheelCollInfo* k = front.mFirstContact; k != nullptr; k = k->mNewer)
        found = found || (k->mContact.mPartner == nullptr && std::fabs(k->mContact.mNormal.y) < 0.5f);
    EXPECT_TRUE(found) << "the step after did not see the wall under the front tyre";
    EXPECT_FALSE(BehindAWall(front.mCentre)) << "the front wheel's middle went into the wall";

    float deepest = depth();
    for (int step = 0; step < 60; ++step)
    {
        Pump();
        UpdateControllerPorts();
        RaceUpdate();
        deepest = std::max(deepest, depth());
        EXPECT_FALSE(BehindAWall(front.mCentre)) << "the front wheel's middle went into the wall at step " << step;
    }
    std::printf("%s at %.0f mph: front tyre 0.10 m in, deepest %.2f m, %.2f m after a second\n", track, mph, deepest,
                depth());
    EXPECT_LE(depth(), 0.1f) << "the tyre was not pushed back out";
}

INSTANTIATE_TEST_SUITE_P(Walls, FrontWheelInAWall,
                         ::testing::Combine(::testing::Values("ashford", "s_alder"), ::testing::Values(0.0f, 20.0f)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    std::to_string(int(std::get<1>(info.param))) + "mph";
                         });

std::vector<sWallCase> WallCases()
{
    std::vector<sWallCase> out;
    for (const char* track : {"ashford", "s_alder"})
        for (float mph : {20.0f, 50.0f, 100.0f, 150.0f})
            for (float degrees : {5.0f, 20.0f, 60.0f})
                out.push_back({track, mph, degrees});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Walls, RiddenIntoAWall, ::testing::ValuesIn(WallCases()),
                         [](const ::testing::TestParamInfo<sWallCase>& info) {
                             return std::string(info.param.mTrack) + "_" + std::to_string(int(info.param.mMph)) +
                                    "mph_" + std::to_string(int(info.param.mDegrees)) + "deg";
                         });
