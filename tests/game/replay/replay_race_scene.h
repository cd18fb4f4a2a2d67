#pragma once
// A race on the flat test oval, run through the race state's update as the runner calls it: the real race
// bikes with their physics bodies, their computer riders and pace groups, and a human bike on player
// port 0 whose controls a script gives per race frame.
#include "../../race/track_test_files.h"

#include "data/packed_player.h"
#include "game/race/race_state.h"
#include "game/replay/replay_buffer.h"
#include "game/settings/player_blocks.h"
#include "pc/input.h"
#include "scripting/records/records.h"
#include "storage/files/folder/folder_factory.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace ReplayTest
{

/// The human's controls at a race frame.
using ControlScript = std::function<void(int32_t frame, Input& input)>;

class ReplayRace : public OvalTrack
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A race of bikes (the first one human, the second of type second, the rest computer riders, or
    /// with second a ghost the second and third ghosts) over laps, with the store-replay and ghost
    /// settings given.
    void Build(int bikes, int laps, bool storeReplay = true, bool ghosts = false, eBikeType second = eBikeType::Ai);
    /// The same race on a track the data builder made, read through the game's archive mount; false when
    /// no game data is built.
    bool BuildOnShippedTrack(const char* key, int bikes, int laps);
    /// One game update: the script's controls on the port, then the race update.
    void Update();
    void Updates(int count);
    /// Updates until the race frame counter reaches frame (or the update limit passes).
    void RunToFrame(int32_t frame, int limit = 100000);

    cRaceBike& Bike(int index) { return mRace->mBikes.Bike(index); }
    /// The default script: from kRamStart on, full throttle at the last bike on the grid; on the test
    /// oval with four bikes the two meet and both go down.
    void RamRider(int32_t frame, Input& input);
    static constexpr int32_t kRamStart = 60;
    /// Round the oval at a steady pace, steering at a point a little ahead on the circle.
    void SteadyRider(int32_t frame, Input& input);
    /// A seed under which the rammer and the last bike go down in the first lap.
    static constexpr uint64_t kRandomSeed = 2;

    ControlScript mScript;
    Input mPort;
    /// Build's first bike: the scripted human, or else a computer rider.
    bool mHumanFirst = true;
    std::unique_ptr<cRace> mRace;

private:
    bool LoadTrack(int laps);
    /// Gives the riders their clips and spheres when the data builder has made them.
    void SetUpRiders();

    WinFileFactory mDesign{"bike_kv_design_data_archive", 4096};
    std::unique_ptr<VesFactory> mShippedData, mShippedTracks, mScripts, mRiderData, mRiderAnims;
    const char* mShippedTrack = nullptr;
    std::optional<float> mSavedFollowWidth; ///< The shipped value, given back at tear-down
    /// The competitor blocks as the case found them: the grid places, options and names a case sets, or a
    /// read replay assigns, would otherwise ride in the next case's race.
    std::array<sPackedPlayer, kCompetitorSlots> mBlocks{};
};

} // namespace ReplayTest
