#include "audio/objects/audio_object_event.h"

#include "audio/objects/audio_system.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace Audio
{

namespace
{
std::atomic<float> gPeakStartMs{0.0f};

Sound::sVector ToSound(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

Vector3 Zoomed(const Vector3& position, bool zoom)
{
    cAudioSystem* system = zoom ? cAudioSystem::Get() : nullptr;
    return system ? system->ZoomPosition(position) : position;
}

void Release(cAudioEventInstance* instance)
{
    instance->Event().SetEffect(nullptr);
    instance->Event().Stop();
    instance->Pool().GiveBack(instance);
}

/// Gives back every instance of the list that has stopped sounding.
void ReleaseEnded(Core::cIntrusiveList<cAudioEventInstance>& list)
{
    for (cAudioEventInstance& instance : list)
        if (!instance.Event().IsSounding())
        {
            list.Remove(&instance);
            Release(&instance);
        }
}

void ReleaseAll(Core::cIntrusiveList<cAudioEventInstance>& list)
{
    while (cAudioEventInstance* instance = list.Front())
    {
        list.Remove(instance);
        Release(instance);
    }
}
} // namespace

cAudioObjectEvent::cAudioObjectEvent(const EventName* event)
{
    SetEvent(event);
}

cAudioObjectEvent::~cAudioObjectEvent()
{
    if (mCurrent)
        mCurrent->Event().SetEffect(nullptr);
    mProcessor.reset();
    SetEvent(nullptr);
    ReleaseAll(mOneShots);
}

void cAudioObjectEvent::Place(Sound::cEventInstance& event) const
{
    event.Set3D(ToSound(Zoomed(mWorld.mPosition, mZoom)), ToSound(mWorld.mVelocity));
}

void cAudioObjectEvent::Update(float dt, const cAudioParams* parent)
{
    cAudioObject::Update(dt, parent);
    for (cAudioEventInstance& instance : mOneShots)
    {
        instance.Event().SetPaused(mPaused);
        if (instance.Event().IsSounding())
            Place(instance.Event());
    }
    ReleaseEnded(mOneShots);
    if (mCurrent)
    {
        Sound::cEventInstance& event = mCurrent->Event();
        if (mWorld.mDirtyFlags & (kDirtyPosition | kDirtyVelocity))
            Place(event);
        if (mWorld.mDirtyFlags & kDirtyVolume)
            event.SetVolume(mWorld.mVolumeTarget);
        event.SetPaused(mPaused);
    }
    ClearDirty();
}

bool cAudioObjectEvent::IsPlaying() const
{
    return mCurrent && mCurrent->Event().IsSounding();
}

void cAudioObjectEvent::StartCurrent()
{
    const auto begin = std::chrono::steady_clock::now();
    mCurrent->Event().Start();
    if (mProcessor)
        mCurrent->Event().SetEffect(mProcessor.get());
    const float ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - begin).count();
    float peak = gPeakStartMs.load();
    while (ms > peak && !gPeakStartMs.compare_exchange_weak(peak, ms))
    {
    }
}

void cAudioObjectEvent::SetEvent(const EventName* event)
{
    if (event && event->mPool == mPool)
        return;
    const bool wasPlaying = IsPlaying();
    if (mCurrent)
        Release(mCurrent);
    mPool = nullptr;
    mCurrent = nullptr;
    if (!event)
        return;
    mPool = event->mPool;
    mCurrent = mPool ? mPool->TakeFree() : nullptr;
    if (mCurrent && wasPlaying)
        StartCurrent();
}

void cAudioObjectEvent::PlayOneShot(const EventName& event, float volume, float pitchOffset)
{
    cAudioEventInstance* instance = event.mPool ? event.mPool->TakeFree() : nullptr;
    if (!instance)
        return;
    Sound::cEventInstance& sound = instance->Event();
    sound.Start();
    Place(sound);
    sound.SetVolume(volume);
    sound.SetPitch(std::exp2(pitchOffset));
    mOneShots.PushBack(instance);
}

bool cAudioObjectEvent::SetParameter(int index, float value)
{
    return mCurrent && mCurrent->SetParameter(index, value);
}

float cAudioObjectEvent::GetParameter(int index) const
{
    return mCurrent ? mCurrent->GetParameter(index) : 0.0f;
}

void cAudioObjectEvent::AttachProcessor(const char* name, int argument)
{
    cAudioProcessorRegistry* registry = cAudioProcessorRegistry::Get();
    IAudioProcessor* processor = registry ? registry->Find(name) : nullptr;
    if (!processor)
        return;
    // The event must let go of the old effect before it is destroyed.
    if (mCurrent && mProcessor)
        mCurrent->Event().SetEffect(nullptr);
    mProcessor = processor->CreateInstance(argument);
    if (mCurrent && mProcessor && IsPlaying())
        mCurrent->Event().SetEffect(mProcessor.get());
}

void cAudioObjectEvent::SetProcessorParameter(int index, float value)
{
    if (mProcessor)
        mProcessor->SetParameter(index, value);
}

float cAudioObjectEvent::PeakStartMilliseconds()
{
    return gPeakStartMs.load();
}

void cAudioObjectEvent::OnStart()
{
    for (cAudioEventInstance& instance : mOneShots)
        instance.Event().Start();
    if (mCurrent)
        StartCurrent();
    mPaused = false;
}

void cAudioObjectEvent::OnStop()
{
    for (cAudioEventInstance& instance : mOneShots)
        instance.Event().Stop();
    if (mCurrent)
    {
        mCurrent->Event().Stop();
        mCurrent->Event().SetEffect(nullptr);
    }
}

cAudioObjectEventOneShot::~cAudioObjectEventOneShot()
{
    ReleaseAll(mInstances);
}

void cAudioObjectEventOneShot::Update(float dt, const cAudioParams* parent)
{
    cAudioObject::Update(dt, parent);
    if (mWorld.mDirtyFlags & kDirtyVolume)
        for (cAudioEventInstance& instance : mInstances)
            instance.Event().SetVolume(mWorld.mVolumeTarget);
    ReleaseEnded(mInstances);
    ClearDirty();
}

bool cAudioObjectEventOneShot::IsPlaying() const
{
    for (const cAudioEventInstance& instance : mInstances)
        if (instance.Event().IsSounding())
            return true;
    return false;
}

void cAudioObjectEventOneShot::SetInstancesPaused(bool paused)
{
    for (cAudioEventInstance& instance : mInstances)
        instance.Event().SetPaused(paused);
}

cAudioEventInstance* cAudioObjectEventOneShot::PlayAt(const EventName& event, float volume, const Vector3* offset,
                                                      const Vector3* velocityOffset)
{
    cAudioEventInstance* instance = event.mPool ? event.mPool->TakeFree() : nullptr;
    if (!instance)
        return nullptr;
    const Vector3 position = (offset ? *offset : Vector3{}) + mWorld.mPosition;
    const Vector3 velocity = (velocityOffset ? *velocityOffset : Vector3{}) + mWorld.mVelocity;
    Sound::cEventInstance& sound = instance->Event();
    sound.Start();
    sound.Set3D(ToSound(position), ToSound(velocity));
    mLocal.SetVolume(volume);
    sound.SetVolume(volume);
    mInstances.PushBack(instance);
    return instance;
}

void cAudioObjectEventOneShot::OnStart()
{
    for (cAudioEventInstance& instance : mInstances)
        instance.Event().Start();
    mPaused = false;
}

void cAudioObjectEventOneShot::OnStop()
{
    for (cAudioEventInstance& instance : mInstances)
        instance.Event().Stop();
}

} // namespace Audio
