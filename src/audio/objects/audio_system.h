#pragma once
// The one object through which the game reaches the event layer: it owns the event system, the root of
// the audio-object tree, the 3D listeners, the audio zoomer (which brings on-screen sounds closer when the
// camera zooms in) and the master fade, and updates the tree and the event system once per audio tick.
//
// Threads: no lock. After start-up one thread (the audio thread) drives it; the game touches it only while
// that thread is paused or not yet running.

#include "audio/objects/audio_object.h"
#include "audio/objects/audio_processor.h"
#include "platform/sound/event_system.h"

#include <array>
#include <memory>

namespace Audio
{

struct cAudioSystemConfig
{
    Sound::sSystemConfig mOutput; ///< Device choice and where trouble is reported
};

struct cAudioListener
{
    Vector3 mPosition;
    Vector3 mVelocity;
    Vector3 mSide{1.0f, 0.0f, 0.0f}; ///< up x forward
    Vector3 mUp{0.0f, 1.0f, 0.0f};
    Vector3 mForward{0.0f, 0.0f, 1.0f};
};

class cAudioListenerSet
{
public:
    static constexpr int kCapacity = Sound::kMaxListeners;

    /// Listeners at the origin, at rest, with identity axes. False (nothing changed) outside 0..capacity.
    bool Resize(int count);
    int Count() const { return mCount; }
    cAudioListener& operator[](int index) { return mListeners[size_t(index)]; }
    /// Smallest squared distance from the point to any listener; the largest float with none.
    float NearestDistanceSq(const Vector3& point) const;

private:
    int mCount = 0;
    std::array<cAudioListener, kCapacity> mListeners{};
};

class cAudioSystem
{
public:
    explicit cAudioSystem(const cAudioSystemConfig& config);
    /// Deletes the whole tree and the processors, then the event system. The event-pool registry, whose
    /// instances play from the event system, must be gone before.
    ~cAudioSystem();
    cAudioSystem(const cAudioSystem&) = delete;
    cAudioSystem& operator=(const cAudioSystem&) = delete;

    /// The system while one exists, else null.
    static cAudioSystem* Get();

    Sound::cEventSystem& EventSystem() { return *mEvents; }
    bool IsSilent() const { return mEvents->IsSilent(); }

    /// Loads "folder/fileName" and the banks it names; false (reported) when it fails.
    bool LoadEventFile(const char* folder, const char* fileName);
    /// False while any event instance exists.
    bool UnloadAllEventFiles();
    /// Copies the named preset into `out`; `out` is untouched when there is none.
    bool GetReverbPreset(const char* name, Sound::sReverbProperties& out) const;

    void AddChild(cAudioObject* object) { mRoot->AddChild(object); }
    void RemoveChild(cAudioObject* object) { mRoot->RemoveChild(object); }
    cAudioObject& Root() { return *mRoot; }
    void SetRootPaused(bool paused);

    /// Resets the listeners; false (nothing changed) outside 1..4.
    bool SetListenerCount(int count);
    int ListenerCount() const { return mListeners.Count(); }
    /// False for an index outside the set.
    bool SetListener(int index, const Vector3& position, const Vector3& velocity, const Vector3& forward,
                     const Vector3& up);
    const cAudioListenerSet& Listeners() const { return mListeners; }

    /// Field-of-view angles in radians.
    void SetZoomer(float referenceFov, float cameraFov, bool disabled, const Vector3& position, const Vector3& forward,
                   const Vector3& up);
    void SetZoomerCone(float angle, float margin, float innerScale, float outerScale);
    Vector3 ZoomPosition(const Vector3& point) const;

    void SetMasterFadeIn(float seconds);
    void SetMasterFadeOut(float seconds);

    /// Once per audio tick: the master fade, the tree, then the event system.
    void Update(float dt);
    /// Longest event-system update so far, in milliseconds.
    float PeakUpdateMilliseconds() const { return mPeakUpdateMs; }

private:
    struct sZoomer
    {
        Vector3 mPosition;
        Vector3 mSide{1.0f, 0.0f, 0.0f};
        Vector3 mUp{0.0f, 1.0f, 0.0f};
        Vector3 mForward{0.0f, 0.0f, 1.0f};
        float mInnerAngle = 1.0f;
        float mOuterAngle = 1.0f;
        float mInnerScale = 1.0f;
        float mOuterScale = 1.0f;
        float mOnScreenBorder = 0.0f;
        float mOffScreenBorder = 0.0f;
        bool mDisabled = false;
    };

    std::unique_ptr<Sound::cEventSystem> mEvents;
    std::unique_ptr<cAudioProcessorRegistry> mProcessors;
    std::unique_ptr<cAudioObject> mRoot;
    cAudioListenerSet mListeners;
    sZoomer mZoomer;
    float mFadeRate = 1.0f; ///< Volume per second
    float mFadeTarget = 1.0f;
    float mPeakUpdateMs = 0.0f;
};

} // namespace Audio
