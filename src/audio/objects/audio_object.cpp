#include "audio/objects/audio_object.h"

namespace Audio
{

cAudioObject::~cAudioObject()
{
    // The derived part is gone already: only the base's (empty) stop can run here.
    if (mState != eObjectState::Idle)
    {
        cAudioObject::OnStop();
        mState = eObjectState::Idle;
    }
    while (cAudioObject* child = mChildren.Front())
        delete child;
}

void cAudioObject::Update(float dt, const cAudioParams* parent)
{
    UpdateSelf(dt, parent);
    for (cAudioObject& child : mChildren)
        child.Update(dt, &mWorld);
}

void cAudioObject::UpdateSelf(float dt, const cAudioParams* parent)
{
    CombineParams(mWorld, mLocal, parent, dt);
    if (mState == eObjectState::StartRequested)
    {
        OnStart();
        mState = eObjectState::Playing;
    }
    else if (mState == eObjectState::Playing && !IsPlaying())
        mState = eObjectState::Idle;
}

bool cAudioObject::PollTree()
{
    for (cAudioObject& child : mChildren)
        child.PollTree();
    return IsPlaying();
}

void cAudioObject::AddChild(cAudioObject* child)
{
    if (child && child != this)
        mChildren.PushFront(child);
}

void cAudioObject::AppendChild(cAudioObject* child)
{
    if (child && child != this)
        mChildren.PushBack(child);
}

void cAudioObject::RemoveChild(cAudioObject* child)
{
    if (child)
        mChildren.Remove(child);
}

bool cAudioObject::Start(bool recursive)
{
    if (recursive)
        for (cAudioObject& child : mChildren)
            child.Start(false);
    if (mState != eObjectState::Idle)
        return false;
    mState = eObjectState::StartRequested;
    return true;
}

bool cAudioObject::Stop(bool recursive)
{
    if (recursive)
        for (cAudioObject& child : mChildren)
            child.Stop(false);
    if (mState == eObjectState::Idle)
        return false;
    OnStop();
    mState = eObjectState::Idle;
    return true;
}

void cAudioObject::SetPaused(bool paused)
{
    for (cAudioObject& child : mChildren)
        child.SetPaused(paused);
    mPaused = paused;
}

} // namespace Audio
