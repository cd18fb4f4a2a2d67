#pragma once
// One cut scene of a race: its description, the places (focal table) that the racers fill when it begins,
// the bikes that follow its paths, its cameras by name and the cut list that switches between them. It
// knows the racers only through sCutSceneRacer, so that it runs without a race; the manager turns its
// placements into bike moves.
#include "core/heap/newable.h"
#include "game/cutscene/cut_scene_arena.h"
#include "game/cutscene/cut_scene_description.h"
#include "race/moving_assets/spline_position.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

/// What a scene reads of one racer when it begins.
struct sCutSceneRacer
{
    bool mHuman = false;
    bool mHasRider = true;
    int32_t mGridPosition = -1; ///< "pos", 0 is pole
    int32_t mGarage = 0;        ///< "garage_number"; 0 none
    int32_t mStanding = -1;     ///< 0 the leader
    int32_t mCrewOutfit = -1;
    int32_t mUmbrellaOutfit = -1;
};

/// A bike the scene puts somewhere as it begins (the podium steps, the start of a garage path).
struct sCutScenePlacement
{
    int32_t mRacer = 0;
    Matrix44 mTransform;
};

/// The view of this moment.
struct sCutSceneView
{
    Matrix44 mView;
    float mFov = 1.5707964f;
    float mFocusDistance = 10.0f;
    float mFocusRange = 70.0f;
};

/// How the race treats a bike while a scene plays.
enum class eCutSceneBikeMode : int32_t
{
    Normal = 0, ///< Its own control
    Driven = 1, ///< The computer rider steers it to the scene's target
    Held = 2,   ///< No controls
};

class cCutScene : public DeclareNewable
{
public:
    struct sPlace
    {
        int32_t mCrewOutfit = -1;
        int32_t mUmbrellaOutfit = -1;
        Matrix44 mTransform;
        bool mValid = false;
    };

    /// From a read description and its paths (which may be empty of nodes).
    cCutScene(sCutSceneDescription description, std::unique_ptr<cNodeRoot> paths);

    /// Builds the places, cameras and garage path, the path's follower in the arena; defaultPlace is the
    /// first player's garage for the practice types (others keep place 3). False when the arena is full.
    bool Prepare(int32_t firstGarage, cCutSceneArena& arena);
    /// Starts from the first cut; fills the places from the racers and tells where bikes go. A scene that
    /// cannot show anything (no cuts, a first cut naming no camera) is reported and finished at once.
    void Begin(std::span<const sCutSceneRacer> racers, std::vector<sCutScenePlacement>& placements);
    /// Moves the scene on; post: the post-race scene (its bikes move from the start).
    void Update(float seconds, bool post);
    /// No current camera any more.
    void Stop();

    bool Finished() const { return mFinished; }
    eCutSceneType Type() const { return mDescription.mType; }
    /// The current view, none without a current camera.
    std::optional<sCutSceneView> CurrentView() const;
    /// The scene place of a racer since Begin, -1 for none.
    int32_t RacerPlace(int32_t racer) const;
    eCutSceneBikeMode BikeMode(int32_t racer) const;
    /// which 0: where the bike should be now, 1: where it was a step ago.
    Matrix44 BikeTarget(int32_t racer, int which) const;
    /// Moves the racer's garage path on before the scene runs it, as if it had already driven that long;
    /// false when the racer has no path or its path is at its end.
    bool SkipRacerPath(int32_t racer, float seconds);
    const sPlace& Place(int32_t place) const { return mPlaces[size_t(place)]; }
    int32_t DefaultPlace() const { return mDefaultPlace; }
    const std::string* CurrentCameraName() const;
    float Clock() const { return mClock; }
    const sCutSceneDescription& Description() const { return mDescription; }
    /// The paths file's nodes, null when it had none.
    const cNodeRoot* Paths() const { return mPaths.get(); }

private:
    struct sCamera
    {
        const sCutSceneCameraRecord* mRecord = nullptr;
        float mClock = 0.0f;
        sCutSceneView mView;
    };
    struct sRacerPath
    {
        const cAnimatedNodeSpline* mNode = nullptr;
        tCutSceneArenaPtr<cNodeSplineInstancePosition> mFollower;
        Matrix44 mTarget;
        Matrix44 mPrevious;
        Matrix44 mBase;
        bool mActive = false;
        float mSeconds = 0.0f;
    };

    sCamera* FindCamera(const std::string& name);
    void FillPlaces(std::span<const sCutSceneRacer> racers, std::vector<sCutScenePlacement>& placements);
    void AdvancePath(sRacerPath& path, float seconds);
    void AdvanceCuts();
    void AdvanceCamera(float seconds);
    const Matrix44& Reference(const sCutSceneCameraRecord& camera) const;

    sCutSceneDescription mDescription;
    std::unique_ptr<cNodeRoot> mPaths;
    std::array<sPlace, kCutScenePlaces> mPlaces{};
    std::array<sRacerPath, kCutScenePlaces> mRacerPaths{};
    int32_t mDefaultPlace = 3;
    std::vector<sCamera> mCameras; ///< Sorted by name, byte-wise
    std::vector<int32_t> mRacerPlaces;
    float mClock = 0.0f;
    sCamera* mCurrent = nullptr;
    int32_t mCut = -1;
    bool mFinished = false;
};

/// The product a·b of two matrices, a applied first.
Matrix44 CutSceneCompose(const Matrix44& a, const Matrix44& b);
