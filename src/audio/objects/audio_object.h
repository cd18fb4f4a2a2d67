#pragma once
// A node of the audio-object tree. Every sound that the game plays is one: it carries its own (local)
// parameters, takes its parent's combined (world) ones under its inherit flags, and is brought up to date
// once per audio tick by a walk from the root.
//
// Playback state: idle -> Start -> start requested -> next update: OnStart, playing -> the sound ends by
// itself (IsPlaying false) or Stop -> idle.
//
// Threads: no lock. The tree is walked by one thread (the audio thread, which need not be the main one);
// the game adds or deletes objects only while that thread is paused or not yet running.

#include "audio/objects/audio_params.h"
#include "core/intrusive_list.h"

#include <cstdint>

namespace Audio
{

enum class eObjectState : int32_t
{
    Idle = 0,
    StartRequested = 1,
    Playing = 2,
};

class cAudioObject : public Core::cIntrusiveListItem<cAudioObject>
{
public:
    cAudioObject() = default;
    /// Stops the object when it is not idle, then deletes every child.
    virtual ~cAudioObject();
    cAudioObject(const cAudioObject&) = delete;
    cAudioObject& operator=(const cAudioObject&) = delete;

    /// The common update (world parameters, state machine, children); derived classes call it first and
    /// then pass the values on to the event layer. `parent` is null for the root.
    virtual void Update(float dt, const cAudioParams* parent);
    virtual bool IsPlaying() const { return mState != eObjectState::Idle; }
    /// Polls every child (their answers are ignored) and returns IsPlaying.
    virtual bool PollTree();
    /// Links the object at the front of the child list; the child is owned from then on.
    virtual void AddChild(cAudioObject* child);
    /// Unlinks it without deleting it.
    virtual void RemoveChild(cAudioObject* child);

    /// When recursive, starts every child first (not recursively). True when the object was idle.
    bool Start(bool recursive = false);
    /// When recursive, stops every child first (not recursively). True when the object was not idle.
    bool Stop(bool recursive = false);
    /// On the object and its whole subtree, children first.
    void SetPaused(bool paused);

    eObjectState State() const { return mState; }
    bool IsPaused() const { return mPaused; }
    cAudioParams& Local() { return mLocal; }
    const cAudioParams& Local() const { return mLocal; }
    const cAudioParams& World() const { return mWorld; }
    const Core::cIntrusiveList<cAudioObject>& Children() const { return mChildren; }

protected:
    /// The common update without the children: for nodes that update their children themselves (a pool
    /// that scales each child's share of its volume).
    void UpdateSelf(float dt, const cAudioParams* parent);
    /// Links the object at the end of the child list.
    void AppendChild(cAudioObject* child);
    virtual void OnStart() {}
    virtual void OnStop() {}
    /// Both dirty words, once the values have reached the event layer.
    void ClearDirty()
    {
        mLocal.mDirtyFlags = 0;
        mWorld.mDirtyFlags = 0;
    }

    eObjectState mState = eObjectState::Idle;
    cAudioParams mLocal;
    cAudioParams mWorld;
    bool mPaused = true; ///< A new object stays paused until its OnStart clears it

private:
    Core::cIntrusiveList<cAudioObject> mChildren;
};

/// A node that owns `count` children of one kind, made with their default constructors. Playing while any
/// child is.
template <typename T>
class cAudioObjectPool : public cAudioObject
{
public:
    explicit cAudioObjectPool(int count)
    {
        for (int i = 0; i < count; ++i)
            AddChild(new T());
    }
    bool IsPlaying() const override
    {
        for (const cAudioObject& child : Children())
            if (child.IsPlaying())
                return true;
        return false;
    }
};

} // namespace Audio
