#pragma once
// The riders on the bikes, drawn skinned, each posed and placed as its race rider's animation stands
// (race/race_rider_anim.h): hanging off in the bends, tucked in on the straights, thrown off and sliding to
// rest in a crash.
//
// The rider's model is "F/rider" in the riders' archive, F being "rider_kv_archive|kv", with the textures
// "F/rider.textures" and materials "F/rider.shaderinst"; "F/livery_TEAM.textures" holds a team's leathers
// and helmet, which stand in for the model's own. The street class's riders wear the street riders' leathers:
// the same files in "rider_extreme_archive|ex". Its skeleton and clips are the race's (sRiderAnimData).
//
// The drawing reads the race and never writes it.
#include "anim/rider/rider_pose.h"
#include "race/bike_draw/drawn_bike.h"
#include "race/race_rider_anim.h"
#include "render/model/shared_models.h"

#include "core/maths/matrix43.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Pigmo2
{
class cModelInstanceFileKv;
class cTextureManager;
class cMaterialComboManager;
} // namespace Pigmo2
namespace SkinnedModel
{
class cRiderRenderEnv;
}
namespace Scene
{
class cSceneObject;
}
class cRaceBike;
class RaceBikeList;
struct PlayerGameData;
struct BuiltInRiderData;

inline constexpr const char* kChampionshipRiderFolder = "rider_kv_archive|kv";
inline constexpr const char* kStreetRiderFolder = "rider_extreme_archive|ex";

/// The models in a riders' folder: the race's rider, and the street folder's two cuts that the menus seat.
inline constexpr const char* kRacingRiderModel = "rider";
inline constexpr const char* kStreetRacerModel = "racer";
inline constexpr const char* kStreetFighterModel = "fighter";

/// What a rider looks like: the riders' archive folder and model, and the team whose leathers it wears.
struct sRiderLook
{
    std::string mFolder = kChampionshipRiderFolder;
    std::string mModel = kRacingRiderModel; ///< "F/<model>" with F the folder
    std::string mTeam;                      ///< Empty: the model's own leathers
    std::string mRider;                     ///< A built-in rider's key: leathers of the team with that rider's number
    std::shared_ptr<const sLiveryImage> mCustomLeathers; ///< A custom rider's own leathers, or null
};

/// The look of a competitor block: the leathers of the built-in rider of its name, or its team's; a custom
/// rider's leathers are composed from its look: the leathers' and the helmet's colours and its number.
/// A street rider, and a custom rider of a street look, wears the street riders' files.
sRiderLook RiderLookOf(const PlayerGameData& block);
/// The look of a built-in rider: its own leathers in its class's archive.
sRiderLook RiderLookOf(const BuiltInRiderData& rider);

class cDrawnRider
{
public:
    /// Loads the model and enters it into the main scene (and the shadow casters and the wet track's
    /// reflection when the model says so). Ok() is false, with the reason in the error, when
    /// the model cannot be read or has more bones than can be drawn.
    /// inverseRest: per bone of the skeleton, the inverse of its rest frame; it, the skeleton and the shared
    /// models, which hold the model's geometry and base textures for every rider, must outlive the rider.
    cDrawnRider(const cRiderSkeleton& skeleton, const std::vector<Matrix43>& inverseRest, const sRiderLook& look,
                Model::cSharedModels& shared, std::string& error);
    ~cDrawnRider();
    cDrawnRider(const cDrawnRider&) = delete;
    cDrawnRider& operator=(const cDrawnRider&) = delete;

    bool Ok() const { return mOk; }
    /// A custom rider's leathers changed: the drawn rider wears the new ones. False for a rider made
    /// without custom leathers, which has no texture of its own to take them.
    bool Repaint(const sLiveryImage& leathers);

    /// Poses and places it for the drawn frame as the bike's race rider stands, at the level of detail of
    /// a rider alone at its distance from the camera (detail_levels.h).
    void Update(const cRaceBike& bike, const Vector3& camera, uint32_t cockpitViews = 0);
    /// Shows it in a pose of its skeleton made elsewhere (the menus' seated idles), placed by frame (rider
    /// space to world), at the top level of detail.
    void ShowPosed(const cRiderPose& pose, const Matrix43& frame);
    void Hide();
    /// The level of detail that the riders' ranking gave it.
    void SetLevel(int32_t level);
    /// Whether the last update showed it.
    bool Shown() const { return mShown; }
    /// Whether the rider is drawn at all: in every view, its shadow and its reflections.
    void SetDrawn(bool drawn);
    bool Drawn() const { return mDrawn; }

    const cRiderPose& Pose() const { return mPose; }
    /// Rider space to world, as last placed.
    const Matrix43& Frame() const { return mFrame; }
    Pigmo2::cModelInstanceFileKv& Instance() const { return *mInstance; }
    SkinnedModel::cRiderRenderEnv& Env() const { return *mEnv; }

private:
    /// Skins the model by the pose's matrices and places it.
    void Place(const cRiderPose& pose, const Matrix43& frame);

    const std::vector<Matrix43>* mInverseRest;
    bool mOk = false;
    cRiderPose mPose;
    cRiderPose mScratch;
    Matrix43 mFrame;
    std::vector<Matrix43> mSkin;
    std::unique_ptr<Pigmo2::cTextureManager> mLiveryTextures;
    std::unique_ptr<cLiveryTextureSet> mCustomTextures; ///< The composed leathers over the rest
    std::unique_ptr<Pigmo2::cMaterialComboManager> mMaterials;
    SkinnedModel::cRiderRenderEnv* mEnv = nullptr; ///< Owned by the instance
    std::unique_ptr<Pigmo2::cModelInstanceFileKv> mInstance;
    std::vector<std::unique_ptr<Scene::cSceneObject>> mObjects;
    cViewMaskedObject* mMain = nullptr; ///< Not drawn in the views from the rider's own cockpit
    bool mShown = false;
    bool mDrawn = true;
};

/// The riders of the race, one per race bike: made at race load, updated once per drawn frame with the
/// camera, and released at unload.
class cDrawnRiders
{
public:
    /// False, naming the file, when a rider's model cannot be read or the bikes' riders have no animation.
    bool Create(const RaceBikeList& bikes, std::string& error);
    /// cockpitViews[i] has bit v set while view v looks from bike i's cockpit, where its rider is not drawn.
    void Update(const RaceBikeList& bikes, const Vector3& camera, const std::vector<uint32_t>& cockpitViews = {});
    void Release();

    size_t Count() const { return mRiders.size(); }
    cDrawnRider& Rider(size_t index) const { return *mRiders[index]; }
    void SetDrawn(bool drawn);

private:
    std::vector<Matrix43> mInverseRest;
    Model::cSharedModels mShared; ///< Outlives the riders, whose copies draw its geometry
    std::vector<std::unique_ptr<cDrawnRider>> mRiders;
    std::vector<float> mDistances; ///< Of the last update, metres; -1 for a rider not shown
    std::vector<int32_t> mLevels;
};
