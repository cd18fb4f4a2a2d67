#pragma once
// The riders seated on the menus' bikes. Each plays the seated idles one after another, picked at random
// (a look round, the arms folded on the tank, a glove pulled on, a breath, the visor lifted), in the
// leathers of the rider it stands for, and sits where the race's rider sits: the rider model's space is the
// bike's, so the bike's frame places it. The skeleton and the idles are read once for the whole front end.
#include "anim/rider/rider_anim_player.h"
#include "anim/rider/rider_clips.h"
#include "anim/rider/rider_pose.h"
#include "anim/rider/rider_skeleton.h"
#include "race/rider_draw/drawn_rider.h"

#include "core/maths/matrix43.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct BuiltInRiderData;
struct LiveryDesign;

/// The look a menu seats a built-in rider in: its race look, a street rider in the street racer's cut or,
/// when its street-fighter value is set, the street fighter's.
sRiderLook MenuRiderLookOf(const BuiltInRiderData& rider);
/// A custom rider in its own leathers, in the cut its look kind names: the racing leathers for the
/// championship look, else the street racer's or street fighter's; none for a kind that is none of these.
std::optional<sRiderLook> MenuCustomRiderLook(const LiveryDesign& look, std::shared_ptr<const sLiveryImage> leathers);

namespace MenuRiderFiles
{
/// In the order the idles are numbered.
constexpr const char* kIdles[] = {
    "rider_anims|Rider_Idle_1_headturn_60frs.animclipz", "rider_anims|Rider_Idle_2_armsfold_60frs.animclipz",
    "rider_anims|Rider_Idle_3_gloves_60frs.animclipz", "rider_anims|Rider_Idle_4_ambient_60frs.animclipz",
    "rider_anims|Rider_Idle_5_helmet_60frs.animclipz"};
} // namespace MenuRiderFiles

constexpr int32_t kMenuRiderIdles = int32_t(std::size(MenuRiderFiles::kIdles));
/// The breathing idle, played always while random idles are off.
constexpr int32_t kMenuRiderAmbientIdle = 3;

/// What every menu rider shares.
struct sMenuRiderData
{
    cRiderSkeleton mSkeleton;
    std::array<cRiderAnimClip, kMenuRiderIdles> mIdles;
    std::vector<Matrix43> mInverseRest; ///< Per bone, the inverse of its rest frame

    /// Reads the race's rider skeleton and the idles; false with the error naming the file.
    bool Load(std::string& error);
    /// Fills the inverse rest frames from the skeleton.
    void PrepareSkinning();
};

/// The front end's rider data, read at the first call and kept; null when it cannot be read (said once).
const sMenuRiderData* LoadMenuRiderData();

/// Chooses and plays one rider's idles.
class cMenuRiderIdle
{
public:
    /// Starts an idle of the data, which must outlive the player; the seed makes this rider's choices its own.
    void Init(const sMenuRiderData& data, uint64_t seed);
    /// Off: the breathing idle alone.
    void SetRandomIdles(bool on) { mRandomIdles = on; }
    bool RandomIdles() const { return mRandomIdles; }
    /// The next idle from its first frame.
    void Start();
    /// The next idle, then up to 299 frames on (restarting the idle each time it ends), so that riders
    /// started together do not move together.
    void StartAtRandomFrame();
    /// Once a tick: moves on by the speed setting's frames, starting the next idle when one has ended, and
    /// blends each decoded frame into the pose (whose matrices are then rebuilt).
    void Update(cRiderPose& pose);

    int32_t CurrentIdle() const { return mIdle; }
    int32_t FramesDecoded() const { return mPlayer.FramesDecoded(); }

private:
    const sMenuRiderData* mData = nullptr;
    cRiderAnimPlayer mPlayer;
    int32_t mIdle = 0;
    float mFrames = 0.0f; ///< Frames owed to the idle since it started
    bool mRandomIdles = true;
    uint64_t mRandom = 0;
};

/// A rider on a menu bike.
class cMenuRider
{
public:
    /// Ok() is false, with the reason in the error, when the model cannot be read. The data and the shared
    /// models must outlive the rider.
    cMenuRider(const sMenuRiderData& data, const sRiderLook& look, Model::cSharedModels& shared, uint64_t seed,
               std::string& error);

    bool Ok() const { return mDrawn && mDrawn->Ok(); }
    /// New custom leathers; false when the rider has none of its own.
    bool Repaint(const sLiveryImage& leathers) { return Ok() && mDrawn->Repaint(leathers); }
    /// Once a tick.
    void Update() { mIdle.Update(mPose); }
    /// Off: the rider sits up and breathes, the idle that leaves his chest in sight over the screen; a
    /// change starts the next idle at once.
    void SetRandomIdles(bool on);
    /// Seated on the bike whose frame (bike space to world) is given.
    void Show(const Matrix43& bikeFrame);
    void Hide();
    /// Leaves a shown rider out of the passes drawn next, or brings it back where it was shown.
    void SetDrawn(bool drawn);

private:
    Matrix43 mFrame;
    bool mShown = false;
    cRiderPose mPose;
    cMenuRiderIdle mIdle;
    std::unique_ptr<cDrawnRider> mDrawn;
};
