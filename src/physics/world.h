#pragma once
// The physics world: three lists of entries that collide and move, and the fixed tick that moves them.
// One world exists at a time; it belongs to the race being played and runs on the main thread only.
#include "core/heap/newable.h"
#include "core/maths/box3.h"
#include "core/maths/vector3.h"

#include <cstdint>
#include <span>

class cBody;
class cCollSkin;
enum class eSkinKind : int32_t;

/// An entry of the physics lists. The code that registers it owns it; the world never deletes it.
class PhysObj : public DeclareNewable
{
public:
    explicit PhysObj(cCollSkin* skin = nullptr) : mSkin(skin) {}
    virtual ~PhysObj() = default;

    virtual bool IsCollidable() const { return mEnabled != 0 && mSkin != nullptr; }
    virtual bool IsAwake() const { return mEnabled != 0; }
    virtual bool CollidesWithDynamics() const { return IsCollidable(); }
    virtual bool IsSimulated() const { return mSimulated != 0; }
    virtual void PreCollide() {}
    virtual void StepContacts(float) {}
    virtual void StepForces(float) {}
    virtual void StepResolve(float) {}
    virtual void StepIntegrate(float) {}
    virtual void FollowBody(float) {}
    virtual void PostIntegrate(float) {}

    cCollSkin* mSkin = nullptr; ///< Not owned; may be null
    uint8_t mEnabled = 1;       ///< Collision enabled
    uint8_t mSimulated = 1;     ///< Takes part in stepping and detection
};

/// An entry that links a rigid body and its skin to the lists and forwards the step calls to the body.
class BodyPhysObj : public PhysObj
{
public:
    BodyPhysObj(cCollSkin* skin, cBody* body) : PhysObj(skin), mBody(body) {}

    bool IsAwake() const override;
    void PreCollide() override;
    void StepContacts(float h) override;
    void StepForces(float h) override;
    void StepResolve(float h) override;
    void StepIntegrate(float h) override;
    /// Unless the body is asleep, sweeps the skin to the body's pose.
    void FollowBody(float h) override;

    cBody* mBody = nullptr; ///< Not owned
};

enum class ePhysList
{
    Dynamic,
    Special, ///< Ghost racers: tested against the static entries and each other only
    Static,
};

inline constexpr int kDynamicListCapacity = 512;
inline constexpr int kSpecialListCapacity = 4;
inline constexpr int kStaticListCapacity = 10;

/// Appends an entry to the special list when special is set, else the static list when isStatic is set,
/// else the dynamic list. False, with a debug line, when that list is full.
bool RegisterPhysObj(PhysObj* entry, bool isStatic, bool special);
/// Takes an entry out of whichever list holds it, keeping the order of the others; false when none does.
bool UnregisterPhysObj(PhysObj* entry);
/// The entries of a list, in registration order.
std::span<PhysObj* const> PhysList(ePhysList list);

/// A narrow-phase test: the two skins in pair-table order; answers the number of contacts it made.
using PairTest = int (*)(cCollSkin* a, cCollSkin* b);
/// Fills a pair-table cell. The game's layer installs the tests of the shapes it owns (bike, rider,
/// track objects); the physics installs its own when the world is first reset.
void SetPairTest(eSkinKind first, eSkinKind second, PairTest test);
/// Narrow-phase dispatch: 0 when either skin is null or the cell is empty.
int CollideSkins(cCollSkin* a, cCollSkin* b);

/// One game tick (the race calls it with 1/60 s): two sub-steps.
void PhysicsTick(float dt);
/// One tick of the given entries alone: every other entry stands still, as if it were not simulated, and
/// keeps its own flag for the ticks after.
void PhysicsTickOnly(std::span<PhysObj* const> entries, float dt);
/// The first half of a sub-step: empties both contact pools, then detects on the dynamic and special lists.
void PhysicsDetectOnly();
void DetectCollisions(std::span<PhysObj* const> list);
void StepBodies();
void IntegrateBodies();
/// Race set-up: empties the lists, sizes the contact pools, fills the surface tables and registers the
/// race heap's level callbacks.
void ResetPhysicsWorld();

/// Hooks of the game's layer that run at the end of every world reset and when the race's heap level is
/// released (the bike's wobble noise table lives and goes with them). At most four pairs.
void AddPhysicsRaceHooks(void (*onReset)(), void (*onRelease)());
void RunPhysicsResetHooks();
void RunPhysicsReleaseHooks();

/// The race's signed tick counter (negative before the start), read for the noise time; none means 0.
void SetPhysicsRaceTickCounter(const int32_t* counter);
/// The race's tick counter as set, or 0 without one.
int32_t PhysicsRaceTick();

/// True when both points lie beyond the same face of the box (the segment may still miss it otherwise).
bool SegmentMissesBox(const Vector3& p0, const Vector3& p1, const Box3& box);

/// Length of the current sub-step in seconds.
float PhysicsSubStep();
/// Fraction in [0, 1) that the noise-driven wobble effects sample.
float PhysicsNoiseTime();
/// (0, -25, 0): y points up, 25 units per second squared.
const Vector3& PhysicsGravity();
/// Global multipliers of surface friction and surface drag.
float PhysicsFrictionScale();
float PhysicsDragScale();
