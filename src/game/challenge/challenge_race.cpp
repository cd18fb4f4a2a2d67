#include "game/challenge/challenge_race.h"

#include "game/challenge/challenge_boxes.h"
#include "game/challenge/challenge_hud.h"
#include "game/challenge/challenge_requirements.h"
#include "game/challenge/challenge_table.h"
#include "game/challenge/challenge_tuning.h"
#include "game/race/race_load.h"
#include "game/race/race_state.h"
#include "game/settings/game_settings.h"

#include "core/debug_output.h"
#include "data/game_tables.h"
#include "game/settings/player_blocks.h"
#include "overlays/overlay.h"
#include "overlays/time_overlays.h"
#include "physics/bike/kv_bike.h"
#include "physics/bike/track_objects.h"
#include "race/direct_start.h"
#include "tweak/settings_file.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

constexpr int32_t kStepsPerSecond = 60;

/// The clock as the HUD's time-left box shows it.
class cHudChallengeClock : public IHudChallengeTimer
{
public:
    int32_t TicksLeft() const override
    {
        const float left = ChallengeTimeLeft();
        return left > 0.0f ? int32_t(std::ceil(left * float(kStepsPerSecond))) : 0;
    }
    Colour TimeColour(int32_t raceFrame) const override
    {
        // The last five seconds blink red, and so does the clock while a penalty's grace runs.
        const bool warn = ChallengeTimeLeft() < 5.0f || ChallengeInstanceGraceActive();
        return warn && (raceFrame / 15) % 2 == 0 ? Colour(230, 40, 30, 255) : Colour(255, 255, 255, 255);
    }
};

struct sChallengeRace
{
    std::unique_ptr<cChallengeManager> mManager;
    cBoxRequirement* mCourse = nullptr;
    cInstancePenalty* mPenalty = nullptr;
    const void* mPlayerBody = nullptr;
    std::vector<sChallengeBike> mBikes;
    cHudChallengeClock mClock;
    std::unique_ptr<cTextureRequestList> mTextures;
};
sChallengeRace gChallenge;

ChallengeResultAction gPassedAction = nullptr;
ChallengeResultAction gFailedAction = nullptr;

void OnPassed(void*)
{
    if (const cChallengeManager* manager = CurrentChallengeManager())
        DebugPrintf("Challenge passed: medal %d, result %.2f\n", manager->Medal(), double(manager->Result()));
    if (gPassedAction)
        gPassedAction();
}

void OnFailed(void*)
{
    if (const char* reason = ChallengeFailReason())
        DebugPrintf("Challenge failed: %s\n", reason);
    if (gFailedAction)
        gFailedAction();
}

void OnPenalty(float seconds)
{
    ShowChallengeTimePenalty(seconds);
}

void OnObjectHit(cBodyCollInfo* contact, void*)
{
    if (!contact || !gChallenge.mPenalty || !gChallenge.mPlayerBody)
        return;
    if (contact->mBody == gChallenge.mPlayerBody || contact->mPartner == gChallenge.mPlayerBody)
        gChallenge.mPenalty->OnPlayerContact();
}

bool ReadCourseFile(const std::string& path, bool required, std::vector<uint8_t>& bytes, std::string& error)
{
    std::string text;
    if (!TweakVar::ReadWholeFile(path.c_str(), 0, text))
    {
        if (required)
            error = path + ": missing";
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}

/// The arrows of the course, each on the track below its point where the track is found there.
bool LoadArrows(const cRace& race, const std::string& folder, std::vector<sChallengeArrow>& arrows, std::string& error)
{
    const std::string path = folder + "arrows.clg";
    std::vector<uint8_t> bytes;
    if (!ReadCourseFile(path, false, bytes, error))
        return true;
    std::vector<sArrowRecord> records;
    std::string reason;
    if (!ParseArrowFile(bytes, records, reason))
    {
        error = path + ": " + reason;
        return false;
    }
    for (const sArrowRecord& record : records)
    {
        sChallengeArrow arrow{record.mPosition, record.mPicture, record.mId};
        const Vector3 above = record.mPosition + Vector3(0.0f, 100.0f, 0.0f);
        const Vector3 below = record.mPosition - Vector3(0.0f, 100.0f, 0.0f);
        float fraction = 0.0f;
        if (race.mTrack.LineTest(above, below, fraction))
            arrow.mGround = above + (below - above) * fraction;
        arrows.push_back(arrow);
    }
    return true;
}

bool AddCourse(const cRace& race, const std::string& folder, cChallengeManager& manager, std::string& error)
{
    std::vector<sChallengeArrow> arrows;
    if (!LoadArrows(race, folder, arrows, error))
        return false;
    const std::string path = folder + "boxes.clg";
    std::vector<uint8_t> bytes;
    if (!ReadCourseFile(path, true, bytes, error))
        return false;
    std::vector<sBoxRecord> boxes;
    std::string reason;
    if (!ParseBoxFile(bytes, boxes, reason))
    {
        error = path + ": " + reason;
        return false;
    }
    auto course = std::make_unique<cBoxRequirement>(manager, std::move(arrows), boxes);
    gChallenge.mCourse = course.get();
    manager.AddRequirement(std::move(course));
    return true;
}

template <class T>
T* Add(cChallengeManager& manager)
{
    auto requirement = std::make_unique<T>(manager);
    T* kept = requirement.get();
    return manager.AddRequirement(std::move(requirement)) ? kept : nullptr;
}

sChallengeBike BikeState(const cRace& race, const cRaceBike& bike)
{
    sChallengeBike s;
    const sBikePose& pose = bike.mPose;
    s.mPosition = pose.mPosition;
    s.mForward = pose.mForward;
    s.mSpeedMph = pose.mSpeedMph;
    const Vector3 velocity = pose.mVelocity * float(kStepsPerSecond);
    s.mSpeedSquared = Vector3Dot(velocity, velocity);
    s.mWheelie = bike.mWheels.mWheelie;
    s.mEndo = bike.mWheels.mStoppie;
    s.mCrashed = bike.mCrash.mCrashed;
    if (const KvBike* body = bike.mPhysicalBike.Body())
    {
        for (int w = 0; w < 2; ++w)
        {
            s.mSurface[w] = body->Wheel(w).mSurface;
            s.mOnGround[w] = body->Wheel(w).mOnGround != 0;
        }
        const KvBikeWheel& rear = body->Wheel(1);
        s.mBurnout = bike.mWheels.mBurnout || (rear.mSpinAmount > 0.0f && rear.mOnGround != 0);
        s.mSliding = body->mPowerslideActive != 0;
    }
    const uint16_t node = uint16_t(bike.mTracker.Node() - int(race.mTrack.Spline().StartSegment()));
    s.mProgress = int64_t(bike.mProgress.mLap) * 65536 + int64_t(node);
    return s;
}

/// A built-in rider found by name, for the rider to chase.
const BuiltInRiderData* RiderNamed(const char* name)
{
    for (const auto& rider : GameTables().mRiders)
        if (rider->mName.Text() && std::strcmp(rider->mName.Text(), name) == 0)
            return rider.get();
    return nullptr;
}

/// The first enabled rider of a class, whose bike the player rides.
const BuiltInRiderData* FirstRiderOf(GameType type)
{
    for (const auto& rider : GameTables().mRiders)
        if (rider->mEnabled && rider->mType == type)
            return rider.get();
    return nullptr;
}

void SetUpChallengeGrid()
{
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
    {
        PlayerGameData& block = CompetitorBlock(slot);
        if (!block.mType.IsLocked())
            block.mType.Set(int(eBikeType::Off));
    }
    PlayerGameData& player = CompetitorBlock(0);
    player.mType.Set(int(eBikeType::Human));
    player.mPlayerNumber.SetClamped(0);
    // Street-bike tasks ride a street bike.
    if (gChallengeTuning.mBike.Get() != eChallengeBike::Kv)
        if (const BuiltInRiderData* rider = FirstRiderOf(GameType::Extreme))
            ApplyBuiltInRider(*rider, player);
    const char* followed = gChallengeTuning.mFollowName.Text();
    if (followed[0] == '\0')
        return;
    PlayerGameData& leader = CompetitorBlock(1);
    leader.mType.Set(int(eBikeType::Ai));
    if (const BuiltInRiderData* rider = RiderNamed(followed))
        ApplyBuiltInRider(*rider, leader);
    else
        DebugPrintf("The challenge's rider \"%s\" is not a built-in rider\n", followed);
}

} // namespace

bool ChallengeRaceActive()
{
    return gGameSettings.Mode() == eGameMode::Training && CurrentChallenge() != nullptr;
}

bool SetUpChallengeRace()
{
    const sChallengeEntry* entry = CurrentChallenge();
    if (!entry)
        return false;
    ResetChallengeSettings();
    LoadChallengeSettings(-1, -1);
    SetRaceTrack(TrackKey(entry->mTrackId));
    gGameSettings.mInstancesFile.Printf("challenges|%s/instances.clg", entry->mFolder.c_str());
    gGameSettings.mStartPointFile.Printf("challenges|%s/start.clg", entry->mFolder.c_str());
    // Bit 0 settles the start points on the ground. A course with "challenge/auto_forward" off keeps its
    // points as the start file gives them and sets bit 1 in its place.
    const int32_t flags = gGameSettings.mStartPointFlags.Value();
    gGameSettings.mStartPointFlags.SetClamped(gChallengeTuning.mAutoForward.Value() ? (flags & 1) : ((flags & ~1) | 2));
    SetUpChallengeGrid();
    return true;
}

bool CreateChallengeManager(const cRace& race, std::string& error)
{
    ReleaseChallenge();
    const sChallengeEntry* entry = CurrentChallenge();
    if (gGameSettings.Mode() != eGameMode::Training || !entry)
        return true;
    const std::string folder = "challenges|" + entry->mFolder + "/";
    auto manager = std::make_unique<cChallengeManager>();
    cChallengeTimer* timer = Add<cChallengeTimer>(*manager);
    manager->SetTimer(timer);
    if (gChallengeTuning.mBoxes.Value() && !AddCourse(race, folder, *manager, error))
        return false;
    gChallenge.mPenalty = Add<cInstancePenalty>(*manager);
    manager->SetTargetSpeed(Add<cTargetSpeedRequirement>(*manager));
    if (gChallengeTuning.mMustNotCrash.Value())
        Add<cCrashRequirement>(*manager);
    if (gChallengeTuning.mMinimumSpeedActive.Value())
        Add<cMinimumSpeedRequirement>(*manager);
    if (gChallengeTuning.mStayOnTrack.Value())
        Add<cOnTrackRequirement>(*manager);
    Add<cOnTrackDoubleTimeRequirement>(*manager);
    if (timer)
        timer->AddPenaltyListener(&OnPenalty);
    manager->AddPassCallback(&OnPassed, nullptr);
    manager->AddFailCallback(&OnFailed, nullptr);
    if (race.mBikes.Count() > 0)
        gChallenge.mPlayerBody = race.mBikes.Bike(0).mPhysicalBike.Body();
    RegisterObjectHitHandler(&OnObjectHit, nullptr);
    gChallenge.mManager = std::move(manager);
    gChallenge.mManager->Reset();
    SetHudChallengeTimer(&gChallenge.mClock);
    gChallenge.mTextures = std::make_unique<cTextureRequestList>();
    LoadChallengeHudTextures(*gChallenge.mTextures);
    return true;
}

void UpdateChallenge(const cRace& race)
{
    cChallengeManager* manager = gChallenge.mManager.get();
    if (!manager || gGameSettings.Mode() != eGameMode::Training || race.mBikes.Count() == 0)
        return;
    gChallenge.mBikes.clear();
    for (int i = 0; i < race.mBikes.Count(); ++i)
        gChallenge.mBikes.push_back(BikeState(race, race.mBikes.Bike(i)));
    sChallengeStep step;
    step.mBikes = gChallenge.mBikes;
    manager->Update(step);
}

void ResetChallenge()
{
    if (gChallenge.mManager)
        gChallenge.mManager->Reset();
}

void ReleaseChallenge()
{
    if (gChallenge.mManager)
        SetHudChallengeTimer(nullptr);
    gChallenge.mManager.reset();
    if (gChallenge.mTextures)
        gChallenge.mTextures->Release();
    gChallenge.mTextures.reset();
    gChallenge.mCourse = nullptr;
    gChallenge.mPenalty = nullptr;
    gChallenge.mPlayerBody = nullptr;
    gChallenge.mBikes.clear();
}

cChallengeManager* CurrentChallengeManager()
{
    return gChallenge.mManager.get();
}

const cBoxRequirement* ChallengeCourse()
{
    return gChallenge.mManager ? gChallenge.mCourse : nullptr;
}

eChallengeStatus ChallengeStatus()
{
    return gChallenge.mManager ? gChallenge.mManager->Status() : eChallengeStatus::Running;
}

const char* ChallengeFailReason()
{
    return gChallenge.mManager ? gChallenge.mManager->FailReason() : nullptr;
}

float ChallengeTimeLeft()
{
    const cChallengeTimer* timer = gChallenge.mManager ? gChallenge.mManager->Timer() : nullptr;
    return timer ? timer->TimeLeft() : 0.0f;
}

bool ChallengeInstanceGraceActive()
{
    return gChallenge.mManager && gChallenge.mPenalty && gChallenge.mPenalty->GraceActive();
}

void SetChallengeResultActions(ChallengeResultAction passed, ChallengeResultAction failed)
{
    gPassedAction = passed;
    gFailedAction = failed;
}
