#include "ai_race_scene.h"

#include "game/ai/ai_line.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "physics/bike/bike_setup_data.h"
#include "physics/coll_triangle.h"
#include "physics/surface.h"
#include "physics/world.h"
#include "race/reposition.h"
#include "tweak/korvan_loader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace AITest
{

namespace
{

constexpr float kTick = 1.0f / 60.0f;
constexpr float kSpacing = 4.5f;      ///< Metres between nodes, as the data builder lays them
constexpr float kHalfWidth = 7.0f;    ///< Metres
constexpr int kCrashResetSteps = 120; ///< Steps a crashed bike lies before it is put back
constexpr int kStuckSteps = 300;      ///< Steps without progress before a bike is put back
constexpr float kLostLateral = 2.5f;  ///< Beyond this lateral a bike is lost and put back
constexpr int kLostSteps = 180;
constexpr const char* kModel = "starter";

Vector3 Heading(float theta)
{
    return Vector3(-std::sin(theta), 0.0f, std::cos(theta));
}

Matrix33 FacingAlong(const Vector3& forward)
{
    Matrix33 m;
    const Vector3 up(0.0f, 1.0f, 0.0f);
    Vector3Cross(m.Row(0), up, forward);
    m.Row(0).Normalise();
    m.Row(1) = up;
    m.Row(2) = forward;
    return m;
}

std::unique_ptr<cCollSkinKDTree> GroundUnder(const TrackSpline& spline)
{
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (int i = 0; i < spline.Count(); ++i)
    {
        const Vector3& p = spline.Point(i).mPosition;
        lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
        lo[1] = std::min(lo[1], p.z), hi[1] = std::max(hi[1], p.z);
    }
    constexpr float kMargin = 200.0f, kCell = 50.0f;
    const float x0 = lo[0] - kMargin, z0 = lo[1] - kMargin;
    const int across = static_cast<int>(std::ceil((hi[0] - lo[0] + 2 * kMargin) / kCell));
    const int along = static_cast<int>(std::ceil((hi[1] - lo[1] + 2 * kMargin) / kCell));
    const int count = across * along * 2;
    auto triangles = std::make_unique<sCollTriangle[]>(static_cast<size_t>(count));
    const uint32_t flags = static_cast<uint32_t>(eSurface::Track);
    int n = 0;
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < along; ++j)
        {
            const float xa = x0 + kCell * static_cast<float>(i), xb = xa + kCell;
            const float za = z0 + kCell * static_cast<float>(j), zb = za + kCell;
            MakeCollTriangle(Vector3(xa, 0, za), Vector3(xa, 0, zb), Vector3(xb, 0, za), flags, triangles[n++]);
            MakeCollTriangle(Vector3(xb, 0, za), Vector3(xa, 0, zb), Vector3(xb, 0, zb), flags, triangles[n++]);
        }
    auto tree = std::make_unique<cCollSkinKDTree>();
    tree->Build(std::move(triangles), count, 10);
    return tree;
}

bool ReadTuningFile(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path.string() + ": cannot be opened";
        return false;
    }
    KorvanLoader loader;
    loader.SetText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    if (loader.Parse() != 0)
    {
        error = path.string() + ": no tuning entries";
        return false;
    }
    return true;
}

} // namespace

struct cAIRaceScene::sEntrant
{
    sKvBikeRacer mRacer;
    KvBike mBody{&mRacer};
    CollSkinKvBike mSkin;
    std::unique_ptr<BikePhysObj> mEntry;
    cBikeControl mControl;
    cRaceBike* mBike = nullptr;
    std::unique_ptr<cAIRider> mRider;
    sBikeFigures mFigures;
    int mCrashSteps = 0;
    int mStuckSteps = 0;
    bool mIdlePlayer = false; ///< A player's bike whose rider holds no control
    int mLostSteps = 0;
    int64_t mBestDistance = INT64_MIN;
    int mLastPosition = -1;
    int mLastLap = 0;
};

TrackSpline BuildTrack(const std::vector<sTrackPiece>& pieces)
{
    std::vector<sSplinePoint> points;
    std::vector<float> turnRate; // radians per metre, left positive
    Vector3 p(0.0f, 0.0f, 0.0f);
    float theta = 0.0f;
    for (const sTrackPiece& piece : pieces)
    {
        const float length = piece.mAngle != 0.0f ? std::fabs(piece.mAngle) * piece.mRadius : piece.mLength;
        const int steps = std::max(1, static_cast<int>(std::lround(length / kSpacing)));
        const float ds = length / static_cast<float>(steps), dTheta = piece.mAngle / static_cast<float>(steps);
        for (int s = 0; s < steps; ++s)
        {
            sSplinePoint point;
            point.mPosition = p;
            point.mForward = Heading(theta);
            point.mUp = Vector3(0.0f, 1.0f, 0.0f);
            Vector3Cross(point.mSide, point.mUp, point.mForward);
            point.mLeftExtent = -kHalfWidth;
            point.mRightExtent = kHalfWidth;
            point.mSecondPoint = p;
            points.push_back(point);
            turnRate.push_back(dTheta / ds);
            // Midpoint heading keeps arcs round.
            p = p + Heading(theta + 0.5f * dTheta) * ds;
            theta += dTheta;
        }
    }
    // The line cuts to the inside of a bend (the left of a left-hand bend is negative), eased in and out.
    const int n = static_cast<int>(points.size());
    constexpr int kEase = 8;
    for (int i = 0; i < n; ++i)
    {
        float sum = 0.0f;
        for (int k = -kEase; k <= kEase; ++k)
            sum += std::clamp(-turnRate[static_cast<size_t>((i + k + n) % n)] * 30.0f, -0.6f, 0.6f);
        points[static_cast<size_t>(i)].mRacingLine = sum / static_cast<float>(2 * kEase + 1);
        points[static_cast<size_t>(i)].mLapFraction = static_cast<float>(i) / static_cast<float>(n);
    }
    TrackSpline spline;
    spline.SetPoints(std::move(points));
    return spline;
}

std::vector<sTrackPiece> Oval(float straight, float radius)
{
    constexpr float kHalfTurn = 3.14159265f;
    // The line lies halfway along a straight, so that the grid stands on the straight in either direction.
    return {
        {straight / 2, 0, 0}, {0, kHalfTurn, radius}, {straight, 0, 0}, {0, kHalfTurn, radius}, {straight / 2, 0, 0}};
}

std::vector<sTrackPiece> MixedCircuit()
{
    constexpr float kQuarter = 1.5707963f, k30 = 0.5235988f;
    // Corner radii 60, 20, 35 and 15 m; the straights are chosen so that the lap closes, and the line lies
    // 90 m into one of them.
    const std::vector<sTrackPiece> chicane = {{0, k30, 40}, {0, -2 * k30, 40}, {0, k30, 40}};
    std::vector<sTrackPiece> lap = {{90, 0, 0}, {0, kQuarter, 60}, {120, 0, 0}, {0, kQuarter, 20}, {140, 0, 0}};
    lap.insert(lap.end(), chicane.begin(), chicane.end());
    lap.insert(lap.end(), {{180, 0, 0}, {0, kQuarter, 35}, {150, 0, 0}, {0, kQuarter, 15}, {120, 0, 0}});
    lap.insert(lap.end(), chicane.begin(), chicane.end());
    lap.push_back({90, 0, 0});
    return lap;
}

bool LoadHandlingOnce(std::string& error)
{
    static bool loaded = false;
    if (loaded)
        return true;
    if (RegisterSetupData(kModel) == nullptr)
    {
        error = "no room for the set-up data";
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(KORVAN_SOURCE_DIR) / "assets" / "handling";
    for (const char* name : {"generic_phys.params", "ai_control.params", "starter_phys.params"})
        if (!ReadTuningFile(folder / name, error))
            return false;
    std::string variable;
    if (!CheckHandlingSet(variable))
    {
        error = "incomplete handling: " + variable;
        return false;
    }
    loaded = true;
    return true;
}

cAIRaceScene::cAIRaceScene(TrackSpline spline, int bikes, int laps, bool reversed)
    : mSpline(std::move(spline)), mGround(GroundUnder(mSpline)), mGroundEntry(mGround.get())
{
    mRules.mTrackLength = mSpline.Length();
    mRules.mLapTarget = laps;
    mRace.mSpline = &mSpline;
    mRace.mFrame = mFrame;
    mRace.mReverseTrack = reversed;
    ResetPhysicsWorld();
    RegisterPhysObj(&mGroundEntry, true, false);
    for (int slot = 0; slot < bikes; ++slot)
    {
        PlayerGameData& data = CompetitorBlock(slot);
        data.mType.Set(static_cast<int>(eBikeType::Ai));
        *data.mWantedFinishPos.ValuePtr() = slot;
        *data.mPos.ValuePtr() = slot;
        auto bike = std::make_unique<cRaceBike>(slot, data, nullptr, mSpline);
        bike->SetRules(mRules);
        bike->mDirection = reversed ? -1 : 1;
        auto e = std::make_unique<sEntrant>();
        e->mBike = bike.get();
        e->mRacer.mController = eControllerKind::Ai;
        e->mRacer.mGridIndex = slot;
        e->mRacer.mWetWeather = gGameSettings.IsRainy();
        e->mBody.Initialise(*FindSetupData(kModel));
        e->mSkin.SetBody(&e->mBody);
        e->mSkin.SetBodySpheresFromTuning();
        e->mEntry = std::make_unique<BikePhysObj>(&e->mSkin, &e->mBody, bike.get(), true);
        RegisterPhysObj(e->mEntry.get(), false, false);
        e->mRider = std::make_unique<cAIRider>(*bike, e->mBody, mRace);
        mRace.mRiders.push_back(e->mRider.get());
        mBikes.Add(std::move(bike));
        mEntrants.push_back(std::move(e));
    }
    for (int slot = 0; slot < bikes; ++slot)
        PlaceOnGrid(*mEntrants[static_cast<size_t>(slot)], slot);
    mGroups = std::make_unique<cAIGroupManager>(mBikes, mRace);
    mGroups->Reset(0, false);
}

cAIRaceScene::~cAIRaceScene()
{
    ResetPhysicsWorld();
}

void cAIRaceScene::PlaceOnGrid(sEntrant& e, int slot)
{
    // Rows of two, 8 m apart, the first row 6 m behind the line.
    const float back = 6.0f + 8.0f * static_cast<float>(slot / 2);
    const int n = mSpline.Count();
    const int direction = e.mBike->mDirection;
    const int node = ((n - direction * static_cast<int>(std::lround(back / kSpacing))) % n + n) % n;
    const sRepositionPoint place = RepositionPointAt(mSpline, node, slot % 2 == 0 ? -0.35f : 0.35f);
    e.mBody.Reset(place.mPosition, FacingAlong(place.mForward * static_cast<float>(direction)));
    e.mSkin.Place(e.mBody.mPosition, e.mBody.mRotation);
    e.mRacer.mRaceStarted = false;
    e.mBike->ResetRaceProgress();
    e.mBike->mPose.mPosition = place.mPosition;
    e.mBike->mTracker.Update(place.mPosition);
    const uint16_t lapPosition = e.mBike->mTracker.LapPosition(), line = mSpline.StartLapPosition();
    PlaceAtStart(e.mBike->mProgress, static_cast<uint16_t>(direction < 0 ? line - lapPosition : lapPosition - line),
                 true, mFrame);
    ResetAIRider(*e.mRider);
}

void cAIRaceScene::PutBack(sEntrant& e)
{
    const sRepositionPoint place =
        RepositionPointAt(mSpline, e.mBike->mTracker.Node(), std::clamp(e.mBike->mTracker.Lateral(), -0.8f, 0.8f));
    e.mBody.Reset(place.mPosition, FacingAlong(place.mForward * static_cast<float>(e.mBike->mDirection)));
    e.mSkin.Place(e.mBody.mPosition, e.mBody.mRotation);
    e.mBike->mPose.mPosition = place.mPosition;
    e.mRider->mState = eAIState::Recovering;
    e.mRider->mStateTimer = 1.0f;
    e.mCrashSteps = e.mStuckSteps = e.mLostSteps = 0;
}

void cAIRaceScene::Watch(sEntrant& e)
{
    sBikeFigures& f = e.mFigures;
    if (mFrame < 0 || e.mBike->mProgress.mFinished)
        return;
    ++f.mRaceSteps;
    if (e.mBody.mCrashed != 0)
    {
        if (e.mCrashSteps++ == 0)
            ++f.mCrashes;
        if (e.mCrashSteps >= kCrashResetSteps)
            PutBack(e);
        return;
    }
    const int64_t distance = e.mBike->mProgress.mDistance;
    e.mStuckSteps = distance > e.mBestDistance ? 0 : e.mStuckSteps + 1;
    e.mBestDistance = std::max(e.mBestDistance, distance);
    e.mLostSteps = std::fabs(e.mBike->mTracker.Lateral()) > kLostLateral ? e.mLostSteps + 1 : 0;
    if (e.mStuckSteps > kStuckSteps || e.mLostSteps > kLostSteps)
    {
        ++f.mRepositions;
        PutBack(e);
    }
}

void cAIRaceScene::Step()
{
    // Each bike's per-step impact values start from nothing, as the race step does before the physics.
    for (auto& e : mEntrants)
    {
        e->mBody.BeginTick();
        e->mBody.mStrongestImpact = sBikeImpact{};
    }
    PhysicsTick(kTick);
    for (auto& e : mEntrants)
        if (mFrame >= 0 && !e->mBike->mProgress.mFinished && e->mBody.mStrongestImpact.mPartnerKind != 0)
            ++e->mFigures.mContactSteps;
    for (auto& e : mEntrants)
    {
        sBikePose& pose = e->mBike->mPose;
        pose.mPreviousPosition = pose.mPosition;
        pose.mPosition = e->mBody.mPosition;
        pose.mForward = e->mBody.mRotation.mRow[2];
        pose.mUp = e->mBody.mRotation.mRow[1];
        pose.mVelocity = e->mBody.mVelocity * kTick;
    }
    mBikes.UpdateProgress(mFrame);
    mRace.mFrame = mFrame;
    for (auto& e : mEntrants)
    {
        if (!e->mIdlePlayer)
            Watch(*e);
        Input& input = e->mBike->mControls.mInput;
        UpdateAIRider(*e->mRider, input);
        if (e->mIdlePlayer)
            input.ClearControls();
        sBikeControlInput in;
        in.mSteer = input.mSteer;
        in.mLean = input.mLean;
        in.mThrottle = input.mAccelerate;
        in.mBrake = input.mBrake;
        in.mFrontBrake = input.mExtra1;
        in.mBackBrake = input.mExtra2;
        in.mPressed = static_cast<uint8_t>(input.mPressed);
        in.mPreviousBrake = e->mBike->mControls.mPreviousInput.mBrake;
        in.mSpeed = Vector3Length(e->mBody.mVelocity) * 2.2374146f;
        in.mRaceFrame = mFrame;
        e->mRacer.mRaceStarted = mFrame >= 0;
        e->mControl.ApplyControls(in, e->mBody, *e->mEntry);
        e->mBike->mControls.mPreviousInput.mBrake = input.mBrake;
        sBikeFigures& f = e->mFigures;
        const sRaceProgress& progress = e->mBike->mProgress;
        if (progress.mLaps.mLineCrossed && progress.mLap > 1)
            f.mLapFrames.push_back(progress.mLaps.mRawLastLap);
        f.mFinished = progress.mFinished;
        f.mOffTrackSteps = progress.mOffTrackSteps;
        if (progress.mLap >= 1 && !progress.mFinished && e->mLastPosition >= 0 &&
            progress.mPosition != e->mLastPosition)
            ++f.mPositionChanges;
        e->mLastPosition = progress.mPosition;
    }
    mGroups->Update();
    ++mFrame;
}

void cAIRaceScene::MakeIdlePlayer(int bike)
{
    sEntrant& e = *mEntrants[static_cast<size_t>(bike)];
    e.mIdlePlayer = true;
    e.mBike->GameData().mType.Set(static_cast<int>(eBikeType::Human));
    e.mRacer.mController = eControllerKind::Human;
}

void cAIRaceScene::Run(int maxSteps)
{
    for (int i = 0; i < maxSteps && !AllFinished(); ++i)
        Step();
}

const sBikeFigures& cAIRaceScene::Figures(int bike) const
{
    return mEntrants[static_cast<size_t>(bike)]->mFigures;
}

cAIRider& cAIRaceScene::Rider(int bike)
{
    return *mEntrants[static_cast<size_t>(bike)]->mRider;
}

cRaceBike& cAIRaceScene::RaceBike(int bike)
{
    return *mEntrants[static_cast<size_t>(bike)]->mBike;
}

const KvBike& cAIRaceScene::Body(int bike)
{
    return mEntrants[static_cast<size_t>(bike)]->mBody;
}

int cAIRaceScene::Crashes() const
{
    int sum = 0;
    for (const auto& e : mEntrants)
        sum += e->mFigures.mCrashes;
    return sum;
}

int cAIRaceScene::Repositions() const
{
    int sum = 0;
    for (const auto& e : mEntrants)
        sum += e->mFigures.mRepositions;
    return sum;
}

float cAIRaceScene::OffTrackFraction() const
{
    int64_t off = 0, steps = 0;
    for (const auto& e : mEntrants)
        off += e->mFigures.mOffTrackSteps, steps += e->mFigures.mRaceSteps;
    return steps > 0 ? static_cast<float>(off) / static_cast<float>(steps) : 0.0f;
}

float cAIRaceScene::MeanBestLap() const
{
    float sum = 0.0f;
    for (const auto& e : mEntrants)
        if (!e->mFigures.mLapFrames.empty())
            sum += static_cast<float>(*std::min_element(e->mFigures.mLapFrames.begin(), e->mFigures.mLapFrames.end()));
    return sum / static_cast<float>(std::max(BikeCount(), 1));
}

int cAIRaceScene::PositionChanges() const
{
    int sum = 0;
    for (const auto& e : mEntrants)
        sum += e->mFigures.mPositionChanges;
    return sum;
}

int cAIRaceScene::ContactSteps() const
{
    int sum = 0;
    for (const auto& e : mEntrants)
        sum += e->mFigures.mContactSteps;
    return sum;
}

bool cAIRaceScene::AllFinished() const
{
    for (const auto& e : mEntrants)
        if (!e->mBike->mProgress.mFinished)
            return false;
    return true;
}

std::string cAIRaceScene::Summary() const
{
    char line[200];
    std::string out;
    for (int i = 0; i < BikeCount(); ++i)
    {
        const sBikeFigures& f = Figures(i);
        std::snprintf(
            line, sizeof line, "bike %2d: finished %d crashes %d repositions %d off %4.1f%% laps", i, f.mFinished,
            f.mCrashes, f.mRepositions,
            f.mRaceSteps > 0 ? 100.0f * static_cast<float>(f.mOffTrackSteps) / static_cast<float>(f.mRaceSteps) : 0.0f);
        out += line;
        for (int lap : f.mLapFrames)
            out += " " + std::to_string(lap);
        out += "\n";
    }
    return out;
}

} // namespace AITest
