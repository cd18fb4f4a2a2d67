#include "replay_race_scene.h"

#include "../../race/starter_bike_design.h"
#include "../race/race_state_setup.h"

#include "core/maths/random.h"
#include "data/game_tables.h"
#include "game/ai/ai_groups.h"
#include "game/ai/ai_line.h"
#include "game/ai/ai_tuning.h"
#include "game/ai/ai_work.h"
#include "game/flow/fixed_step_runner.h"
#include "game/flow/game_flags.h"
#include "game/flow/game_state.h"
#include "game/race/race_draw.h"
#include "game/race/race_load.h"
#include "game/race/race_update.h"
#include "game/replay/replay_files.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "pc/controller_ports.h"
#include "physics/bike/phys_bike_config.h"
#include "scripting/lua_state.h"
#include "storage/files/archive/ark_loader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace ReplayTest
{

namespace
{

constexpr int kMaxSlots = kReplayMaxBikes;
/// Lateral half-width of a bike that a computer rider follows. The shipped riders keep well clear of the
/// bike ahead; this pack rides close, as the riders once did, and crawls on into the player's bike rather
/// than braking to it, so that the rammer's hits put riders down.
constexpr float kCloseFollowWidth = 0.1f;

} // namespace

void ReplayRace::RamRider(int32_t frame, Input& input)
{
    input.ClearControls();
    input.mButtons = 0;
    if (frame < kRamStart)
        return;
    // Full throttle, steering (right = forward x up) at where the last bike will be in three steps; and
    // the generic button now and then.
    const sBikePose& own = Bike(0).mPose;
    const sBikePose& target = Bike(mRace->mBikes.Count() - 1).mPose;
    Vector3 to = target.mPosition + target.mVelocity * 3.0f - own.mPosition;
    to.y = 0.0f;
    to.NormaliseSafe();
    const Vector3 right(-own.mForward.z, 0.0f, own.mForward.x);
    input.mSteer = int8_t(std::clamp(Vector3Dot(to, right) * 400.0f, -127.0f, 127.0f));
    input.mAccelerate = 255;
    if (frame % 400 == 200)
        input.mButtons = kButtonAction4;
}

void ReplayRace::SteadyRider(int32_t frame, Input& input)
{
    input.ClearControls();
    input.mButtons = 0;
    if (frame < 0)
        return;
    const sBikePose& own = Bike(0).mPose;
    const float ahead = std::atan2(own.mPosition.z, own.mPosition.x) + 0.25f;
    Vector3 to = Vector3(kOvalRadius * std::cos(ahead), 0.0f, kOvalRadius * std::sin(ahead)) - own.mPosition;
    to.y = 0.0f;
    to.NormaliseSafe();
    const Vector3 right(-own.mForward.z, 0.0f, own.mForward.x);
    input.mSteer = int8_t(std::clamp(Vector3Dot(to, right) * 300.0f, -127.0f, 127.0f));
    input.mAccelerate = 170;
}

void ReplayRace::SetUp()
{
    OvalTrack::SetUp();
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
        PackPlayerGameData(CompetitorBlock(slot), mBlocks[size_t(slot)]);
    ASSERT_TRUE(UseStarterBikeDesign(mDesign, "replay_race_design"));
    mScript = [this](int32_t frame, Input& input) { RamRider(frame, input); };
}

void ReplayRace::Build(int bikes, int laps, bool storeReplay, bool ghosts, eBikeType second)
{
    InstallRaceStateForTest();
    gGameSettings.mStoreReplay.Set(storeReplay);
    gGameSettings.mGhostBike.Set(ghosts);
    gGameSettings.mNumLaps.SetClamped(laps);

    mRace = std::make_unique<cRace>();
    ASSERT_TRUE(LoadTrack(laps));
    for (int slot = 0; slot < bikes && slot < kMaxSlots; ++slot)
    {
        PlayerGameData& data = CompetitorBlock(slot);
        // Ghosts take the two slots after the player's.
        const bool ghost = second == eBikeType::Ghost && slot <= 2;
        const eBikeType first = mHumanFirst ? eBikeType::Human : eBikeType::Ai;
        const eBikeType type = slot == 0 ? first : ghost || slot == 1 ? second : eBikeType::Ai;
        data.mType.Set(int(type));
        data.mPlayerNumber.SetClamped(slot == 0 && mHumanFirst ? 0 : -1);
        auto bike = std::make_unique<cRaceBike>(slot, data, &StarterBikeModel(), mRace->mTrack.Spline());
        bike->SetRules(mRace->mRules);
        bike->mDirection = mRace->mTrack.Direction();
        std::string error;
        ASSERT_TRUE(bike->mPhysicalBike.Create(data, error)) << error;
        mRace->mBikes.Add(std::move(bike));
        if (type == eBikeType::Human)
            ++mRace->mHumanBikes;
        else if (type == eBikeType::Ai)
            ++mRace->mAiBikes;
    }
    SetUpRiders();
    float& followWidth = *gAITraffic.mFollowAvoid.ValuePtr();
    if (!mSavedFollowWidth)
        mSavedFollowWidth = followWidth;
    followWidth = kCloseFollowWidth;
    gAITraffic.mFollowHoldBack.Set(false);
    mRace->mAI.mSpline = &mRace->mTrack.Spline();
    for (int i = 0; i < mRace->mBikes.Count(); ++i)
    {
        cRaceBike& bike = mRace->mBikes.Bike(i);
        mRace->mAIRiders.push_back(std::make_unique<cAIRider>(bike, *bike.mPhysicalBike.Body(), mRace->mAI));
        mRace->mAI.mRiders.push_back(mRace->mAIRiders.back().get());
    }
    mRace->mAIGroups = std::make_unique<cAIGroupManager>(mRace->mBikes, mRace->mAI);
    gControllerPorts[0] = &mPort;
    gControllerPortCount = 1;
    gRaceState.mRace = mRace.get();
    // The pace groups and start delays are drawn from the race's seed: the same race every run.
    mRace->mRandomSeed = kRandomSeed;
    GameStepCount = 0;
    gAIWork = sAIWork{};
    ResetRace();
}

void ReplayRace::SetUpRiders()
{
    const std::filesystem::path data = std::filesystem::path(KORVAN_BINARY_DIR) / "bin" / "pcdata";
    if (!std::filesystem::exists(data / "riders" / "generic.ark"))
        return;
    if (!mRiderData)
    {
        auto folder = std::make_unique<WinFileFactory>("rider_data", 65536);
        folder->SetFolder(data.string() + "/");
        mRiderData = std::move(folder);
        mRiderAnims = std::make_unique<ArkFactory>("rider_anims", "rider_data|riders\\generic\\");
    }
    ASSERT_TRUE(VesRegisterFactory(mRiderData.get()));
    ASSERT_TRUE(VesRegisterFactory(mRiderAnims.get()));
    std::string error;
    ASSERT_TRUE(SetUpRaceRiders(mRace->mBikes, mRace->mRiderAnim, error)) << error;
}

bool ReplayRace::LoadTrack(int laps)
{
    sTrackLoadRequest request = OvalRequest();
    if (mShippedTrack)
    {
        request.mFileName = mShippedTrack;
        request.mCircuit = true;
        mRace->mTrackId = TrackIdFromKey(mShippedTrack);
    }
    if (!LoadTrackFiles(request, mRace->mTrack))
        return false;
    SetCurrentTrack(&mRace->mTrack);
    SetPhysicsRaceTickCounter(&gRaceState.mFrame);
    mRace->mRules = mRace->mTrack.RaceRules(laps);
    LoadAIParams(mRace->mTrack.Folder());
    mRace->mAI.mReverseTrack = mRace->mTrack.Reversed();
    return true;
}

bool ReplayRace::BuildOnShippedTrack(const char* key, int bikes, int laps)
{
    const std::filesystem::path data = std::filesystem::path(KORVAN_BINARY_DIR) / "bin" / "pcdata";
    if (!std::filesystem::exists(data / "tracks"))
        return false;
    auto folder = std::make_unique<WinFileFactory>("data", 65536);
    folder->SetFolder(data.string() + "/");
    auto scripts = std::make_unique<WinFileFactory>("scripts", 4096);
    scripts->SetFolder(std::string(KORVAN_SOURCE_DIR) + "/assets/scripts/");
    mShippedData = std::move(folder);
    mScripts = std::move(scripts);
    mShippedTracks = std::make_unique<ArkFactory>("track_archive", "data|tracks\\");
    VesClearFactories();
    for (VesFactory* factory :
         {static_cast<VesFactory*>(&mDesign), mShippedData.get(), mShippedTracks.get(), mScripts.get()})
        if (!VesRegisterFactory(factory))
            return false;
    Scripting::SetScriptLookupHook([](const char* name) {
        const std::string path = std::string("scripts|") + name + ".lua";
        return std::make_unique<Scripting::LuaScript>(path.c_str());
    });
    if (!LoadTracks())
        return false;
    mShippedTrack = key;
    Build(bikes, laps);
    return mRace != nullptr && mRace->mBikes.Count() == bikes;
}

void ReplayRace::TearDown()
{
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
        EXPECT_TRUE(AssignPlayerGameData(CompetitorBlock(slot), mBlocks[size_t(slot)])) << slot;
    // A replay read to be watched and never watched would be set up as the next case's race.
    const char* message = nullptr;
    LoadReplay("", message);
    gControllerPorts[0] = nullptr;
    gControllerPortCount = 0;
    if (mSavedFollowWidth)
        *gAITraffic.mFollowAvoid.ValuePtr() = *mSavedFollowWidth;
    gAITraffic.mFollowHoldBack.Set(true);
    gRaceState = sRaceState{};
    GameUpdateFn = nullptr;
    GameFlags = 0;
    SetGameStates({});
    mRace.reset();
    SetCurrentTrack(nullptr);
    SetPhysicsRaceTickCounter(nullptr);
    if (mShippedTrack)
    {
        ClearGameTables();
        Scripting::SetScriptLookupHook(nullptr);
    }
    VesClearFactories();
    OvalTrack::TearDown();
}

void ReplayRace::Update()
{
    if (mScript)
        mScript(gRaceState.mFrame, mPort);
    mPort.Latch(true);
    RaceUpdate();
    RaceDraw();
}

void ReplayRace::Updates(int count)
{
    for (int i = 0; i < count; ++i)
        Update();
}

void ReplayRace::RunToFrame(int32_t frame, int limit)
{
    for (int i = 0; i < limit && gRaceState.mFrame < frame; ++i)
        Update();
}

} // namespace ReplayTest
