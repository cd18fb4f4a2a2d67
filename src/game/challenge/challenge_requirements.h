#pragma once
// The requirements that judge a challenge besides its boxes: the clock, the penalty for hitting
// trackside objects, the speed at the finish, no crash, a minimum speed, staying on the track, and the
// clock running double while off it. Race steps are 1/60 s.
#include "game/challenge/challenge_manager.h"

#include <cstdint>

class cChallengeTimer : public cChallengeRequirement
{
public:
    static constexpr int kMaxPenaltyListeners = 10;
    using PenaltyListener = void (*)(float seconds);

    /// The limit is "challenge/target_timed/bronze" when it is set, else "challenge/time_limit".
    explicit cChallengeTimer(cChallengeManager& manager);
    void Reset() override;
    void Update(const sChallengeStep& step) override;
    int Grade() override;

    void StartClock() { mRunning = true; }
    /// Only while running and for a positive amount: the time left falls and the listeners hear it.
    void AddPenalty(float seconds);
    /// False when ten listen already.
    bool AddPenaltyListener(PenaltyListener listener);
    void SetLimit(float seconds) { mLimit = seconds; }
    void SetFailReason(const char* reason) { mFailReason = reason; }
    void SetRate(float rate) { mRate = rate; }

    float TimeLeft() const { return mTimeLeft; }
    float Elapsed() const { return mElapsed; }
    bool Running() const { return mRunning; }
    float Rate() const { return mRate; }

private:
    float mTimeLeft = 0.0f;
    float mElapsed = 0.0f;
    float mLimit = 0.0f;
    bool mRunning = false;
    const char* mFailReason;
    PenaltyListener mListeners[kMaxPenaltyListeners] = {};
    int mListenerCount = 0;
    float mRate = 1.0f;
};

/// Seconds off the clock for the player's bike touching anything (the cones in practice), one penalty
/// per grace time.
class cInstancePenalty : public cChallengeRequirement
{
public:
    using cChallengeRequirement::cChallengeRequirement;
    void Reset() override;
    void Update(const sChallengeStep& step) override;
    /// The player's bike touched another body.
    void OnPlayerContact();
    bool GraceActive() const;

private:
    int32_t GraceSteps() const;
    int32_t mPending = 0;      ///< Whole seconds
    int32_t mGraceCounter = 0; ///< Steps since the last contact
};

/// The speed at the moment the challenge passes, against the speed targets.
class cTargetSpeedRequirement : public cChallengeRequirement
{
public:
    using cChallengeRequirement::cChallengeRequirement;
    void Reset() override {}
    void Update(const sChallengeStep&) override {}
    /// Below the bronze speed it fails the challenge with the speed in the reason.
    int Grade() override;
    /// km/h, truncated.
    int32_t LastSpeed() const { return mLastSpeed; }

private:
    char mReason[256] = {};
    int32_t mLastSpeed = 0;
};

class cCrashRequirement : public cChallengeRequirement
{
public:
    using cChallengeRequirement::cChallengeRequirement;
    void Reset() override {}
    void Update(const sChallengeStep& step) override;
};

class cMinimumSpeedRequirement : public cChallengeRequirement
{
public:
    using cChallengeRequirement::cChallengeRequirement;
    void Reset() override { mTimeBelow = 0.0f; }
    void Update(const sChallengeStep& step) override;

private:
    float mTimeBelow = 0.0f; ///< Seconds
};

class cOnTrackRequirement : public cChallengeRequirement
{
public:
    using cChallengeRequirement::cChallengeRequirement;
    void Reset() override { mTimeOff = 0.0f; }
    void Update(const sChallengeStep& step) override;

private:
    float mTimeOff = 0.0f; ///< Seconds
};

class cOnTrackDoubleTimeRequirement : public cChallengeRequirement
{
public:
    using cChallengeRequirement::cChallengeRequirement;
    void Reset() override {}
    void Update(const sChallengeStep& step) override;
};

/// Speeds: the race bike holds mph; km/h = mph x 1.609, and shown mph = km/h x 0.62150407.
inline constexpr float kKmhPerMph = 1.609f;
inline constexpr float kMphPerKmh = 0.62150407f;
/// "%.1f km/h" or, in imperial units, the same speed in mph.
void FormatChallengeSpeed(char* out, size_t size, float kmh, bool imperial);
/// The first local player's profile uses mph.
bool ChallengeImperialUnits();
