#pragma once
// Audio objects that play events: one borrowed instance of a named event plus fire-and-forget copies
// (cAudioObjectEvent), or fire-and-forget copies only (cAudioObjectEventOneShot). Instances come from the
// event's pool and always go back to it.

#include "audio/objects/audio_event_pool.h"
#include "audio/objects/audio_object.h"
#include "audio/objects/audio_processor.h"

#include <memory>

namespace Audio
{

class cAudioObjectEvent : public cAudioObject
{
public:
    explicit cAudioObjectEvent(const EventName* event = nullptr);
    /// Deletes the processor, sets no event and gives every fire-and-forget instance back.
    ~cAudioObjectEvent() override;

    void Update(float dt, const cAudioParams* parent) override;
    /// False without a current instance, else whether its event is sounding.
    bool IsPlaying() const override;

    /// Changes the event; a playing object starts the new one at once. With every instance of the event in
    /// use the object stays silent until the next SetEvent. The same event again changes nothing.
    void SetEvent(const EventName* event);
    /// A fire-and-forget copy at the object's place. `pitchOffset` is in octaves, 0 leaving it unchanged.
    /// Dropped when no instance is free.
    void PlayOneShot(const EventName& event, float volume, float pitchOffset);

    /// Event parameter by index on the current instance (engine revs 0, load 1, ...); false without one.
    bool SetParameter(int index, float value);
    float GetParameter(int index) const;
    /// Hangs a new instance of the named processor on the event; nothing when none has that name.
    void AttachProcessor(const char* name, int argument);
    /// Forwarded to the processor instance, when there is one.
    void SetProcessorParameter(int index, float value);
    IAudioProcessorInstance* Processor() const { return mProcessor.get(); }

    /// Positions handed to the event layer go through the audio zoomer first.
    void SetZoom(bool zoom) { mZoom = zoom; }
    cAudioEventInstance* CurrentInstance() const { return mCurrent; }
    int OneShotCount() const { return mOneShots.Count(); }

    /// Longest start of an event by SetEvent so far, in milliseconds (all objects).
    static float PeakStartMilliseconds();

protected:
    void OnStart() override;
    void OnStop() override;

private:
    void Place(Sound::cEventInstance& event) const;
    void StartCurrent();

    cAudioEventPool* mPool = nullptr;
    cAudioEventInstance* mCurrent = nullptr;
    std::unique_ptr<IAudioProcessorInstance> mProcessor;
    Core::cIntrusiveList<cAudioEventInstance> mOneShots;
    bool mZoom = false;
};

class cAudioObjectEventOneShot : public cAudioObject
{
public:
    cAudioObjectEventOneShot() = default;
    ~cAudioObjectEventOneShot() override;

    void Update(float dt, const cAudioParams* parent) override;
    bool IsPlaying() const override;
    virtual void SetInstancesPaused(bool paused);

    /// Starts a copy at the object's world place plus the offsets (either may be null) and takes `volume`
    /// as the object's volume. Null when no instance is free.
    cAudioEventInstance* PlayAt(const EventName& event, float volume, const Vector3* offset,
                                const Vector3* velocityOffset);
    int InstanceCount() const { return mInstances.Count(); }

protected:
    void OnStart() override;
    void OnStop() override;

private:
    Core::cIntrusiveList<cAudioEventInstance> mInstances;
};

} // namespace Audio
