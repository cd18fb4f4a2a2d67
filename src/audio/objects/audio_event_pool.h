#pragma once
// Prepared event instances. Every event that the game names gets one pool, which fetches all the instances
// that the event allows when it is first named; audio objects borrow instances and give them back, so
// playing a sound never creates anything in the event layer.
//
// Threads: pools and the registry have no lock. They are used from the thread that drives the audio
// objects; the game changes them only while that thread is paused or not yet running.

#include "core/intrusive_list.h"
#include "core/string_base.h"
#include "platform/sound/event_system.h"

#include <memory>

namespace Pemm
{
class cSerialise;
}

namespace Audio
{

class cAudioEventPool;

/// One prepared instance of an event, listed in its pool while it is free.
class cAudioEventInstance : public Core::cIntrusiveListItem<cAudioEventInstance>
{
public:
    cAudioEventInstance(std::unique_ptr<Sound::cEventInstance> event, cAudioEventPool& pool);

    Sound::cEventInstance& Event() const { return *mEvent; }
    cAudioEventPool& Pool() const { return mPool; }
    int ParameterCount() const { return mParameterCount; }
    /// By index (engine revs 0, load 1, ...); false when the event has no parameter there.
    bool SetParameter(int index, float value);
    float GetParameter(int index) const;

private:
    std::unique_ptr<Sound::cEventInstance> mEvent;
    int mParameterCount;
    cAudioEventPool& mPool;
};

class cAudioEventPool : public Core::cIntrusiveListItem<cAudioEventPool>
{
public:
    /// Fetches every instance that the event of that path allows; an unknown path leaves the pool empty.
    cAudioEventPool(Sound::cEventSystem* system, const char* name);
    ~cAudioEventPool();
    cAudioEventPool(const cAudioEventPool&) = delete;
    cAudioEventPool& operator=(const cAudioEventPool&) = delete;

    const char* Name() const { return mName.CStr(); }
    /// The first free instance, or null when none is free. Instances come back at the end of the list, so
    /// the pool hands them out in turn.
    cAudioEventInstance* TakeFree();
    void GiveBack(cAudioEventInstance* instance);
    int FreeCount() const { return mFree.Count(); }
    int InstanceCount() const { return int(mAll.size()); }

private:
    Core::cFixedString<64> mName;
    Core::cIntrusiveList<cAudioEventInstance> mFree;
    std::vector<std::unique_ptr<cAudioEventInstance>> mAll; ///< Owner of every instance, free or lent
};

/// The process-wide list of pools, made by the sound manager's start-up over its event system and
/// destroyed (with every pool) before that system.
class cAudioEventPoolRegistry
{
public:
    explicit cAudioEventPoolRegistry(Sound::cEventSystem* system);
    ~cAudioEventPoolRegistry();
    cAudioEventPoolRegistry(const cAudioEventPoolRegistry&) = delete;
    cAudioEventPoolRegistry& operator=(const cAudioEventPoolRegistry&) = delete;

    /// The registry while one exists, else null.
    static cAudioEventPoolRegistry* Get();

    /// The pool of that name (compared without regard to case), made and appended when there is none.
    cAudioEventPool* FindOrCreate(const char* name);
    int Count() const { return mPools.Count(); }

private:
    Sound::cEventSystem* mSystem;
    Core::cIntrusiveList<cAudioEventPool> mPools;
};

/// What data files and sound classes hold: an event's path and the pool it resolves to.
struct EventName
{
    Core::cFixedString<64> mName;
    cAudioEventPool* mPool = nullptr;

    /// Stores the name and resolves its pool through the registry (none without a registry).
    void Set(const char* name);
    /// Skipped by the tweak-variable serialiser; a read resolves the pool as Set does.
    void Serialise(Pemm::cSerialise& serialiser, const char* key);
};

} // namespace Audio
