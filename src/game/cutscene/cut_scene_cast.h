#pragma once
// The people and props of a cut scene, one per ModelInstances record: each draws the model of
// cutscenes/<name>/ with the crowd's skinning on the graphics card ("crowd_gpu_skinned"); a character plays
// its clip and, when its record names a path, walks it. They are made hidden with the race and shown, in the
// outfits of the places their scene filled, when it begins. The crew-like models share the texture set
// "cutscenes/Crew/Crew".
#include "anim/crowd/animation_data.h"
#include "core/maths/matrix43.h"
#include "core/maths/random.h"
#include "game/cutscene/cut_scene.h"
#include "render/scene/scene_object.h"
#include "render/shader/material_combo_manager.h"
#include "render/skinning/model_instance_file_kv.h"
#include "render/texture/texture_manager.h"

#include <memory>
#include <string>
#include <vector>

class cCrowdGpuRenderEnv;

enum class eCutSceneModelKind : int32_t
{
    Prop = 0,
    ParcFerme = 1,
    Crew = 2,
    CameraMan = 3,
    SoundMan = 4,
    UmbrellaGirl = 5,
};

/// A character's kind by its model's exact name; anything without a clip is a prop.
eCutSceneModelKind CutSceneModelKind(const std::string& model, bool animated);

/// The crew outfit whose jacket an umbrella girl of that outfit wears: the teams' 0 to 5 are theirs, the
/// custom rider's 12 his crew's 13; -1 for one the database has no outfit for.
int32_t UmbrellaGirlCrewOutfit(int32_t umbrellaOutfit);

class cCutSceneModelInstance
{
public:
    /// world: the record's transform composed with its focal place's. path: the node it walks (its base
    /// the focal place's transform), or null. Characters of kinds 2 to 4 are scaled by 0.9 to 1.0.
    cCutSceneModelInstance(const sCutSceneModelRecord& record, int32_t focalPoint, const Matrix44& world,
                           const cAnimatedNodeSpline* path, const Matrix44& pathBase,
                           tCutSceneArenaPtr<Pigmo2::cModelInstanceFileKv> model, cCrowdGpuRenderEnv* env,
                           Scene::cSceneManager* scene, cRandom& random, cCutSceneArena& arena);
    ~cCutSceneModelInstance();

    /// Visible from now on: a character starts its walk again at a random phase of its clip; crews, camera
    /// and sound men dress in the outfit (-1 a random one).
    void Show(int32_t outfit, cRandom& random);
    void Hide();
    /// A frame of the scene: the walk and the clip move on (not while paused), and the pose and place are
    /// written for drawing.
    void Update(float seconds, bool paused);

    eCutSceneModelKind Kind() const { return mKind; }
    int32_t FocalPoint() const { return mFocalPoint; }
    bool Visible() const { return mVisible; }
    bool Animated() const { return mAnimation.HasClip(); }
    float Scale() const { return mScale; }
    int32_t Outfit() const { return mOutfit; }
    /// Where it stands now: rows right, up, forward, then the position.
    const Matrix43& World() const;
    /// Metres walked since it was shown.
    double Walked() const;

private:
    void WritePose();

    eCutSceneModelKind mKind;
    int32_t mFocalPoint;
    int32_t mOutfit = -1;
    float mScale = 1.0f;
    float mWalkRate = 1.0f; ///< The kind's walking speed over the path's own
    bool mVisible = false;
    Matrix44 mWorld;
    Matrix44 mPathBase;
    const cAnimatedNodeSpline* mPath = nullptr;
    tCutSceneArenaPtr<cNodeSplineInstancePosition> mWalk;
    SkinnedModel::cAnimationData mAnimation;
    tCutSceneArenaPtr<Pigmo2::cModelInstanceFileKv> mModel;
    cCrowdGpuRenderEnv* mEnv = nullptr; ///< Owned by mModel
    Scene::cSceneManager* mScene = nullptr;
    tCutSceneArenaPtr<Scene::cSceneObjectModelInstance> mObject;
};

/// All the instances of one scene.
class cCutSceneCast
{
public:
    cCutSceneCast();
    ~cCutSceneCast();

    /// Makes an instance for each of the scene's records whose model file exists (after Prepare, whose
    /// places it reads), in the arena, into the scene manager "cutscenes"; none without it. A missing
    /// model, skeleton or clip is reported once by name: the model is left out, or the character stands
    /// still. False when the arena is full.
    bool Build(const cCutScene& scene, cCutSceneArena& arena);
    /// Shows the instances at the places the scene filled as it began, in those places' outfits; the
    /// others stay hidden.
    void Show(const cCutScene& scene);
    void Hide();
    void Update(float seconds, bool paused);
    /// Every instance gone, the texture set let go.
    void Clear();

    const std::vector<tCutSceneArenaPtr<cCutSceneModelInstance>>& Instances() const { return mInstances; }

private:
    bool MakeSharedSet();

    std::vector<tCutSceneArenaPtr<cCutSceneModelInstance>> mInstances;
    std::unique_ptr<Pigmo2::cTextureManager> mTextures;
    std::unique_ptr<Pigmo2::cMaterialComboManager> mMaterials;
    std::vector<std::string> mReported;
    cRandom mRandom; ///< The scenes' own: no draw of the race's is taken
};
