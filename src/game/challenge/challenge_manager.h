#pragma once
// The challenge of a race in training mode: a list of requirements, updated every race step, that pass
// or fail it; then the medal and the result, and the callbacks of the result screens.
#include "core/heap/newable.h"
#include "core/maths/vector3.h"

#include <cstdint>
#include <memory>
#include <span>

class cChallengeManager;
class cChallengeTimer;
class cTargetSpeedRequirement;

/// What the challenge reads of one race bike in a step.
struct sChallengeBike
{
    Vector3 mPosition;
    Vector3 mForward{0.0f, 0.0f, 1.0f};
    float mSpeedMph = 0.0f;
    float mSpeedSquared = 0.0f;   ///< (m/s) squared
    int32_t mSurface[2] = {2, 2}; ///< Front, rear: the surface each wheel last touched
    bool mOnGround[2] = {true, true};
    bool mWheelie = false;
    bool mEndo = false;
    bool mBurnout = false;
    bool mSliding = false;
    bool mCrashed = false;
    /// Laps x 65,536 + the spline node counted from the start node, as an unsigned 16-bit value.
    int64_t mProgress = 0;

    bool BothWheelsDown() const { return mOnGround[0] && mOnGround[1]; }
    /// Both wheels on a road surface (the kerb counts).
    bool OnTrack() const;
};

/// One race step of the challenge: the bikes in grid order, the player's first.
struct sChallengeStep
{
    std::span<const sChallengeBike> mBikes;
};

enum class eChallengeStatus : uint32_t
{
    Running = 0,
    Passed = 0x11,
    Failed = 0x21,
};

enum class eChallengeTargetKind : int32_t
{
    Timed = 0,
    Speed = 1,
    Follow = 2,
    None = 3,
};
/// From the current targets.
eChallengeTargetKind ChallengeTargetKind();

/// The base of every requirement.
class cChallengeRequirement : public DeclareNewable
{
public:
    explicit cChallengeRequirement(cChallengeManager& manager) : mManager(manager) {}
    virtual ~cChallengeRequirement() = default;
    cChallengeRequirement(const cChallengeRequirement&) = delete;
    cChallengeRequirement& operator=(const cChallengeRequirement&) = delete;

    virtual void Reset() = 0;
    virtual void Update(const sChallengeStep& step) = 0;
    /// 0 not achieved, else 1 to 3; a requirement may fail the challenge while it answers.
    virtual int Grade() { return 3; }
    virtual bool AllowsFail() { return true; }

protected:
    cChallengeManager& mManager;
};

class cChallengeManager : public DeclareNewable
{
public:
    using Callback = void (*)(void* argument);
    static constexpr int kMaxCallbacks = 30;
    static constexpr int kMaxRequirements = 10;

    cChallengeManager();
    ~cChallengeManager();
    cChallengeManager(const cChallengeManager&) = delete;
    cChallengeManager& operator=(const cChallengeManager&) = delete;

    /// False when the list is full; the callback is then not kept.
    bool AddFailCallback(Callback callback, void* argument);
    bool AddPassCallback(Callback callback, void* argument);
    bool AddEndCallback(Callback callback, void* argument);
    /// Takes the requirement; false (and it is dropped) when ten are held already.
    bool AddRequirement(std::unique_ptr<cChallengeRequirement> requirement);
    /// The three requirements that others reach; set once they are in the list.
    void SetTimer(cChallengeTimer* timer) { mTimer = timer; }
    void SetTargetSpeed(cTargetSpeedRequirement* speed) { mTargetSpeed = speed; }

    void Reset();
    /// Nothing once the challenge is over.
    void Update(const sChallengeStep& step);
    /// The first verdict stands: both do nothing once the challenge is over.
    void Pass(cChallengeRequirement& from);
    void Fail(cChallengeRequirement& from, const char* reason);

    eChallengeStatus Status() const { return mStatus; }
    bool Over() const { return (uint32_t(mStatus) & 1u) != 0; }
    const char* FailReason() const { return mFailReason; }
    /// 0 none, 1 bronze, 2 silver, 3 gold; 0 after a failure.
    int Medal() const { return mMedal; }
    /// Seconds, or km/h for a speed challenge.
    float Result() const { return mResult; }
    /// The grade the player would have if the challenge passed now (the HUD's medal).
    int CurrentGrade() const;
    cChallengeTimer* Timer() const { return mTimer; }
    int RequirementCount() const { return mRequirementCount; }
    /// The player's bike of the step being run, or null between steps.
    const sChallengeBike* Player() const;
    const sChallengeStep* Step() const { return mStep; }
    float* MedalWeights() { return mMedalWeights; }

private:
    struct sCallback
    {
        Callback mFunction = nullptr;
        void* mArgument = nullptr;
    };
    struct sCallbackList
    {
        sCallback mEntries[kMaxCallbacks];
        int mCount = 0;
        bool Add(Callback callback, void* argument);
        void Run() const;
    };
    int GradeOf(eChallengeTargetKind kind) const;
    float ResultValue() const;

    sCallbackList mFail;
    sCallbackList mPass;
    sCallbackList mEnd;
    std::unique_ptr<cChallengeRequirement> mRequirements[kMaxRequirements];
    int mRequirementCount = 0;
    cChallengeTimer* mTimer = nullptr;
    cTargetSpeedRequirement* mTargetSpeed = nullptr;
    const sChallengeStep* mStep = nullptr;
    const char* mFailReason = nullptr;
    eChallengeStatus mStatus = eChallengeStatus::Running;
    int mMedal = 0;
    float mResult = 0.0f;
    float mMedalWeights[3] = {0.4f, 0.4f, 0.4f};
    float mLastPlayerKmh = 0.0f;
};
