#include "game/cutscene/cut_scene.h"

#include "core/debug_output.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kFramesPerSecond = 60.0f;

Matrix44 FromMatrix43(const Matrix43& m)
{
    Matrix44 out;
    for (int r = 0; r < 4; ++r)
        out[r] = Vector4(m[r].x, m[r].y, m[r].z, r == 3 ? 1.0f : 0.0f);
    return out;
}

/// The rotation and position of a transform: its first three columns, the fourth 0, 0, 0, 1.
Matrix44 RigidPart(const Matrix44& m)
{
    Matrix44 out;
    for (int r = 0; r < 4; ++r)
        out[r] = Vector4(m[r].x, m[r].y, m[r].z, r == 3 ? 1.0f : 0.0f);
    return out;
}

bool InPlaces(int32_t place)
{
    return place >= 0 && place < kCutScenePlaces;
}

} // namespace

Matrix44 CutSceneCompose(const Matrix44& a, const Matrix44& b)
{
    Matrix44 out;
    MatrixMultiply(out, a, b);
    return out;
}

cCutScene::cCutScene(sCutSceneDescription description, std::unique_ptr<cNodeRoot> paths)
    : mDescription(std::move(description)), mPaths(paths ? std::move(paths) : std::make_unique<cNodeRoot>())
{
}

bool cCutScene::Prepare(int32_t firstGarage, cCutSceneArena& arena)
{
    const eCutSceneType type = mDescription.mType;
    if (int32_t(type) >= 0 && int32_t(type) <= 3 && InPlaces(firstGarage))
        mDefaultPlace = firstGarage;
    for (const sCutSceneFocalRecord& focal : mDescription.mFocalPoints)
        mPlaces[size_t(focal.mIdentifier)].mTransform = RigidPart(focal.mTransform);
    mPlaces[0].mValid = true;

    mCameras.clear();
    mCameras.reserve(mDescription.mCameras.size());
    for (const sCutSceneCameraRecord& record : mDescription.mCameras)
    {
        const auto at =
            std::lower_bound(mCameras.begin(), mCameras.end(), record.mName,
                             [](const sCamera& c, const std::string& name) { return c.mRecord->mName < name; });
        if (at != mCameras.end() && at->mRecord->mName == record.mName)
            continue; // the first camera of a name stays
        sCamera camera;
        camera.mRecord = &record;
        mCameras.insert(at, camera);
    }

    for (const sCutScenePathRecord& path : mDescription.mPaths)
    {
        if (path.mName.rfind("garage", 0) != 0)
            continue;
        const cAnimatedNodeSpline* node = mPaths->FindSpline(path.mName.c_str());
        if (!node)
            continue;
        sRacerPath& racer = mRacerPaths[size_t(mDefaultPlace)];
        racer.mNode = node;
        racer.mFollower = CutSceneArenaNew<cNodeSplineInstancePosition>(arena, *node);
        if (!racer.mFollower)
        {
            racer.mNode = nullptr;
            return false;
        }
        racer.mBase = mPlaces[size_t(mDefaultPlace)].mTransform;
    }
    return true;
}

cCutScene::sCamera* cCutScene::FindCamera(const std::string& name)
{
    const auto at = std::lower_bound(mCameras.begin(), mCameras.end(), name,
                                     [](const sCamera& c, const std::string& n) { return c.mRecord->mName < n; });
    return at != mCameras.end() && at->mRecord->mName == name ? &*at : nullptr;
}

void cCutScene::AdvancePath(sRacerPath& path, float seconds)
{
    // A bike's way ends where its path does, in or out of the garage: the follower would drive an open
    // path back again, and the bike would turn round and leave the garage it came back to.
    if (!path.mNode->Closed() && path.mNode->Speed() > 0.0f)
    {
        const double left = (path.mNode->Length() - path.mFollower->Driven()) / double(path.mNode->Speed());
        seconds = float(std::clamp(left, 0.0, double(seconds)));
    }
    path.mFollower->Advance(seconds);
    path.mSeconds += seconds;
    path.mPrevious = path.mTarget;
    path.mTarget = CutSceneCompose(
        CutSceneCompose(FromMatrix43(path.mFollower->Transform()), FromMatrix43(path.mNode->Transform())), path.mBase);
}

void cCutScene::Begin(std::span<const sCutSceneRacer> racers, std::vector<sCutScenePlacement>& placements)
{
    placements.clear();
    for (sCamera& camera : mCameras)
    {
        camera.mClock = 0.0f;
        camera.mView = sCutSceneView{};
    }
    for (sRacerPath& path : mRacerPaths)
    {
        if (path.mFollower)
        {
            path.mFollower->Reset();
            AdvancePath(path, 0.0f);
            path.mPrevious = path.mTarget;
        }
        path.mSeconds = 0.0f;
        path.mActive = false;
    }
    for (size_t i = 1; i < mPlaces.size(); ++i)
    {
        mPlaces[i].mValid = false;
        mPlaces[i].mCrewOutfit = mPlaces[i].mUmbrellaOutfit = -1;
    }
    mClock = 0.0f;
    mCut = -1;
    mCurrent = nullptr;
    mFinished = false;
    mRacerPlaces.assign(racers.size(), -1);

    // A scene without a camera to show would never end: it is over before it begins.
    if (mDescription.mCuts.empty())
    {
        DebugPrintf("Cut scene has no camera cuts: it is skipped\n");
        mFinished = true;
        return;
    }
    mCurrent = FindCamera(mDescription.mCuts.front().mCameraName);
    if (!mCurrent)
    {
        DebugPrintf("Cut scene's first cut names no camera '%s': it is skipped\n",
                    mDescription.mCuts.front().mCameraName.c_str());
        mFinished = true;
        return;
    }
    mCut = 0;
    FillPlaces(racers, placements);
    AdvanceCamera(0.0f);
}

void cCutScene::FillPlaces(std::span<const sCutSceneRacer> racers, std::vector<sCutScenePlacement>& placements)
{
    const eCutSceneType type = mDescription.mType;
    for (size_t i = 0; i < racers.size(); ++i)
    {
        const sCutSceneRacer& racer = racers[i];
        switch (type)
        {
        case eCutSceneType::PrePractice:
        case eCutSceneType::PostPractice:
            if (racer.mGarage >= 1 && racer.mGarage < kCutScenePlaces)
            {
                mPlaces[size_t(racer.mGarage)].mCrewOutfit = racer.mCrewOutfit;
                mPlaces[size_t(racer.mGarage)].mValid = true;
            }
            break;
        case eCutSceneType::Grid:
            if (racer.mHasRider && InPlaces(racer.mGridPosition))
            {
                sPlace& place = mPlaces[size_t(racer.mGridPosition)];
                place.mCrewOutfit = racer.mCrewOutfit;
                place.mUmbrellaOutfit = racer.mUmbrellaOutfit;
                place.mValid = true;
            }
            break;
        case eCutSceneType::Podium:
            if (racer.mStanding >= 0 && racer.mStanding <= 2)
            {
                const int32_t step = racer.mStanding + 1;
                mRacerPlaces[i] = step;
                mPlaces[size_t(step)].mCrewOutfit = racer.mCrewOutfit;
                mPlaces[size_t(step)].mValid = true;
                placements.push_back({int32_t(i), mPlaces[size_t(step)].mTransform});
                if (racer.mHuman)
                    mDefaultPlace = step;
            }
            break;
        default: break;
        }
    }
    for (size_t i = 0; i < racers.size(); ++i)
    {
        const sCutSceneRacer& racer = racers[i];
        // On the podium a player keeps his step; garage numbers outside the table have no place.
        if (!racer.mHuman || !InPlaces(racer.mGarage) || (type == eCutSceneType::Podium && mRacerPlaces[i] >= 0))
            continue;
        mRacerPlaces[i] = racer.mGarage;
        sRacerPath& path = mRacerPaths[size_t(racer.mGarage)];
        if (!path.mFollower)
            continue;
        path.mActive = true;
        placements.push_back({int32_t(i), path.mTarget});
    }
}

void cCutScene::Update(float seconds, bool post)
{
    if (!mCurrent || mFinished)
        return;
    mClock += seconds;
    // In the grid scene the bikes wait for the third cut.
    if (post || mCut > 1)
        for (sRacerPath& path : mRacerPaths)
            if (path.mActive && path.mFollower)
                AdvancePath(path, seconds);
    AdvanceCuts();
    if (!mFinished && mCurrent)
        AdvanceCamera(seconds);
}

void cCutScene::AdvanceCuts()
{
    const std::vector<sCutSceneCut>& cuts = mDescription.mCuts;
    const int32_t count = int32_t(cuts.size());
    const int32_t next = std::min(mCut + 1, count - 1);
    if (mCut < 0 || mClock < cuts[size_t(next)].mTime)
        return;
    if (next == count - 1)
    {
        mCut = -1;
        mFinished = true;
        return;
    }
    mCut = next;
    mCurrent = FindCamera(cuts[size_t(next)].mCameraName);
    if (!mCurrent)
    {
        // A cut to a camera the scene lacks would stop the scene for good.
        DebugPrintf("Cut scene cuts to no camera '%s': it ends there\n", cuts[size_t(next)].mCameraName.c_str());
        mCut = -1;
        mFinished = true;
    }
}

const Matrix44& cCutScene::Reference(const sCutSceneCameraRecord& camera) const
{
    if (camera.mFocalPoint == 0)
        return camera.mTransform;
    if (camera.mFocalPoint == kDefaultPlace)
        return mPlaces[size_t(mDefaultPlace)].mTransform;
    return mPlaces[size_t(camera.mFocalPoint)].mTransform;
}

void cCutScene::AdvanceCamera(float seconds)
{
    sCamera& camera = *mCurrent;
    camera.mClock += seconds;
    const int32_t frames = int32_t(camera.mRecord->mFrames.size());
    const int32_t index = std::clamp(int32_t(camera.mClock * kFramesPerSecond), 0, frames - 1);
    const sCutSceneFrame& frame = camera.mRecord->mFrames[size_t(index)];
    camera.mView.mView = CutSceneCompose(frame.mView, Reference(*camera.mRecord));
    camera.mView.mFov = frame.mFov;
    camera.mView.mFocusDistance = frame.mFocusDistance;
    camera.mView.mFocusRange = frame.mFocusRange;
}

void cCutScene::Stop()
{
    mCurrent = nullptr;
    mCut = -1;
}

std::optional<sCutSceneView> cCutScene::CurrentView() const
{
    if (!mCurrent)
        return std::nullopt;
    return mCurrent->mView;
}

const std::string* cCutScene::CurrentCameraName() const
{
    return mCurrent ? &mCurrent->mRecord->mName : nullptr;
}

int32_t cCutScene::RacerPlace(int32_t racer) const
{
    return racer >= 0 && size_t(racer) < mRacerPlaces.size() ? mRacerPlaces[size_t(racer)] : -1;
}

eCutSceneBikeMode cCutScene::BikeMode(int32_t racer) const
{
    const int32_t place = RacerPlace(racer);
    if (place < 0 || mDescription.mType == eCutSceneType::Grid)
        return eCutSceneBikeMode::Normal;
    if (mDescription.mType == eCutSceneType::Podium)
        return eCutSceneBikeMode::Held;
    const sRacerPath& path = mRacerPaths[size_t(place)];
    return path.mActive && path.mSeconds > 0.0f ? eCutSceneBikeMode::Driven : eCutSceneBikeMode::Held;
}

bool cCutScene::SkipRacerPath(int32_t racer, float seconds)
{
    const int32_t place = RacerPlace(racer);
    if (place < 0 || mDescription.mType == eCutSceneType::Podium || mDescription.mType == eCutSceneType::Grid)
        return false;
    sRacerPath& path = mRacerPaths[size_t(place)];
    if (!path.mFollower || path.mFollower->Driven() >= path.mNode->Length())
        return false;
    const float seconds0 = path.mSeconds;
    AdvancePath(path, seconds);
    path.mPrevious = path.mTarget;
    path.mSeconds = seconds0; // the bike is held until the path runs
    return true;
}

Matrix44 cCutScene::BikeTarget(int32_t racer, int which) const
{
    const int32_t place = RacerPlace(racer);
    if (place < 0)
        return Matrix44{};
    if (mDescription.mType == eCutSceneType::Podium)
        return mPlaces[size_t(place)].mTransform;
    const sRacerPath& path = mRacerPaths[size_t(place)];
    return which == 0 ? path.mTarget : path.mPrevious;
}
