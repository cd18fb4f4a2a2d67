#include "game/race/race_report.h"

#include "game/challenge/challenge_race.h"

#include "data/game_tables.h"
#include "game/race/race_net_link.h"
#include "game/race/race_scoring.h"
#include "game/settings/game_settings.h"
#include "physics/bike/kv_bike.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

class cHash
{
public:
    void Bytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            mValue = (mValue ^ bytes[i]) * kFnvPrime;
    }
    // Floats by their bit patterns: the physics branches on low bits, so so does the comparison.
    void Float(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        Bytes(&bits, sizeof(bits));
    }
    void Vector(const Vector3& v)
    {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Int(int64_t value) { Bytes(&value, sizeof(value)); }
    uint64_t Value() const { return mValue; }

private:
    uint64_t mValue = kFnvOffset;
};

template <typename... A>
void AppendF(std::string& out, const char* format, A... args)
{
    char text[256];
    std::snprintf(text, sizeof(text), format, args...);
    out += text;
}

} // namespace

uint64_t RaceStateHash(const cRace& race)
{
    cHash hash;
    const eScoringMode scoring = gGameSettings.mScoringMode.Get();
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        const sBikePose& pose = bike.mPose;
        hash.Vector(pose.mPosition);
        hash.Vector(pose.mVelocity);
        hash.Vector(pose.mForward);
        hash.Vector(pose.mUp);
        hash.Float(pose.mOrientation.x);
        hash.Float(pose.mOrientation.y);
        hash.Float(pose.mOrientation.z);
        hash.Float(pose.mOrientation.w);
        hash.Float(pose.mLean);
        hash.Int(pose.mGear);
        hash.Int(bike.mProgress.mDistance);
        hash.Int(bike.mProgress.mLap);
        hash.Int(bike.mProgress.mPosition);
        hash.Int(bike.mProgress.mFinished ? 1 : 0);
        hash.Int(bike.mCrash.mCrashed ? 1 : 0);
        hash.Int(bike.mCrash.mRecoveries);
        // The scorings count only in the races that use them, so that other races keep their hashes.
        if (scoring == eScoringMode::Stunt)
            hash.Int(bike.mScores.mStuntScore);
        if (scoring == eScoringMode::Tag)
            hash.Int(bike.mScores.mTagScore);
        // How the rider sits, what it plays, and where a thrown rider lies.
        if (bike.mRider)
        {
            const cRiderAnimation& rider = bike.mRider->Animation();
            hash.Float(rider.State().mColumn);
            hash.Float(rider.State().mRow);
            hash.Int(rider.State().mClipFrames);
            if (rider.Crashed())
            {
                hash.Vector(rider.Crash().Position());
                hash.Int(int32_t(rider.Crash().Phase()));
            }
        }
    }
    return hash.Value();
}

namespace
{

// A challenge's verdict, for the runs that judge every course.
void AppendChallengeJson(std::string& out)
{
    const cChallengeManager* manager = CurrentChallengeManager();
    if (!manager)
        return;
    const eChallengeStatus status = manager->Status();
    const char* word = status == eChallengeStatus::Passed   ? "passed"
                       : status == eChallengeStatus::Failed ? "failed"
                                                            : "running";
    std::string reason;
    for (const char* c = manager->FailReason(); c && *c; ++c)
        if (*c != '"' && *c != '\\' && uint8_t(*c) >= 0x20)
            reason += *c;
    AppendF(out, ",\n \"challenge\": {\"status\": \"%s\", \"medal\": %d, \"result\": %.3f, \"reason\": \"%s\"}", word,
            manager->Medal(), double(manager->Result()), reason.c_str());
}

} // namespace

void cRaceReport::Begin(const cRace& race)
{
    mBikes.assign(size_t(race.mBikes.Count()), sBikeReport{});
}

void cRaceReport::Step(const cRace& race)
{
    if (mBikes.size() != size_t(race.mBikes.Count()))
        Begin(race);
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        sBikeReport& report = mBikes[size_t(i)];
        const int32_t lap = bike.mProgress.mLap;
        // Crossing the line from the grid starts lap 1; every later crossing completes a lap.
        if (lap > report.mPreviousLap && report.mPreviousLap >= 1 && bike.mProgress.mLaps.mRawLastLap != kNoTime)
            report.mLapFrames.push_back(bike.mProgress.mLaps.mRawLastLap);
        report.mPreviousLap = lap;
        if (bike.mCrash.mCrashed && !report.mWasCrashed)
            ++report.mCrashes;
        report.mWasCrashed = bike.mCrash.mCrashed;
    }
}

namespace
{

// What the player's bike was built from: the set-up as its body read it, and its final drive.
void AppendSetupJson(std::string& out, const cRaceBike& bike)
{
    const sKvBikeRacer& r = bike.mRacer;
    AppendF(out,
            ",\n   \"setup\": {\"tyres_front\": %.2f, \"tyres_rear\": %.2f, \"suspension_front\": %.2f, "
            "\"suspension_rear\": %.2f, \"raketrail\": %.2f, \"gearratio_multiplier\": %.2f, \"gearratios\": [",
            double(r.mTyresFront), double(r.mTyresRear), double(r.mSuspensionFront), double(r.mSuspensionRear),
            double(r.mRakeTrail), double(r.mGearRatioMultiplier));
    for (int gear = 1; gear < kGearRatios; ++gear)
        AppendF(out, "%s%.2f", gear > 1 ? ", " : "", double(r.mGearRatios[gear]));
    const KvBike* body = bike.mPhysicalBike.Body();
    AppendF(out, "], \"top_speed_cap_kmh\": %.1f, \"final_ratio\": %.3f", body ? double(body->mTopSpeedCap) : 0.0,
            body ? double(body->mGearbox.mFinalRatio) : 0.0);
    // The capabilities before and after the upgrades, which the garage's bars preview.
    if (body)
    {
        const sBikeCapabilities& c = body->mCapabilities;
        out += ", \"capabilities\": {";
        const char* sep = "";
        for (const auto& [name, stage] : {std::pair{"base", &c.mBase}, std::pair{"after_upgrades", &c.mAfterUpgrades}})
        {
            AppendF(out,
                    "%s\"%s\": {\"top_speed\": %.4f, \"acceleration\": %.6f, \"cornering\": %.6f, "
                    "\"braking\": %.6f}",
                    sep, name, double(stage->mTopSpeed), double(stage->mAccel), double(stage->mCornering),
                    double(stage->mBraking));
            sep = ", ";
        }
        out += "}";
    }
    out += "}";
}

} // namespace

std::string cRaceReport::ToJson(const cRace& race, double loadSeconds, double raceSeconds, int32_t drawnFrames) const
{
    std::string out;
    const int32_t frames = gRaceState.mFrame > 0 ? gRaceState.mFrame : 0;
    AppendF(out, "{\"track\": \"%s\", \"track_length_m\": %.1f, \"race_frames\": %d, \"drawn_frames\": %d,\n",
            TrackKey(race.mTrackId), double(race.mTrack.Spline().Length()), frames, drawnFrames);
    AppendF(out, " \"load_seconds\": %.3f, \"race_seconds\": %.3f, \"state_hash\": \"%016llx\",\n \"bikes\": [",
            loadSeconds, raceSeconds, (unsigned long long)RaceStateHash(race));
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        const sBikeReport* report = size_t(i) < mBikes.size() ? &mBikes[size_t(i)] : nullptr;
        // Between machines the results are the ones the host confirmed, the same on every machine.
        const bool networked = RaceIsBetweenMachines();
        const int32_t position = networked ? ConfirmedPlace(i) : bike.mProgress.mPosition + 1;
        const bool finished = networked ? ConfirmedResult(i) >= 0 : bike.HasFinishedRace();
        AppendF(out, "%s\n  {\"slot\": %d, \"position\": %d, \"finished\": %s,", i ? "," : "", bike.GameData().mSlot,
                position, finished ? "true" : "false");
        if (networked)
            AppendF(out, " \"result_frames\": %d,", ConfirmedResult(i));
        out += " \"lap_frames\": [";
        if (report)
            for (size_t lap = 0; lap < report->mLapFrames.size(); ++lap)
                AppendF(out, "%s%d", lap ? ", " : "", report->mLapFrames[lap]);
        AppendF(out, "], \"crashes\": %d, \"repositions\": %d, \"off_track_frames\": %d,",
                report ? report->mCrashes : 0, bike.mCrash.mRecoveries, bike.mProgress.mOffTrackSteps);
        AppendF(out, " \"stunt_score\": %d, \"tag_score\": %d, \"gear\": %d", bike.mScores.mStuntScore,
                ShownTagScore(race, bike), bike.mPose.mGear);
        if (bike.mRacer.mController == eControllerKind::Human)
            AppendSetupJson(out, bike);
        out += "}";
    }
    out += "]";
    AppendChallengeJson(out);
    out += "}\n";
    return out;
}
