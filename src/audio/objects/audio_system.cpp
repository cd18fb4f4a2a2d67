#include "audio/objects/audio_system.h"

#include "core/debug_output.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

namespace Audio
{

namespace
{
std::atomic<cAudioSystem*> gSystem{nullptr};

struct sAudioZoomerTweaks
{
    FloatTweakVariable mOnScreenBorder{0.8f, "sound/AudioZoomer/OnScreenBorder", 0.0f, 3.0f};
    FloatTweakVariable mOffScreenBorder{2.5f, "sound/AudioZoomer/OffScreenBorder", 0.0f, 3.0f};
    FloatTweakVariable mOutsideZoom{0.8f, "sound/AudioZoomer/OutsideZoom", 0.0f, 3.0f};
    FloatTweakVariable mInsideZoomFactor{0.42f, "sound/AudioZoomer/InsideZoomFactor", 0.0f, 1.0f};
};
sAudioZoomerTweaks gZoomerTweaks;

// Squared speed above which a listener's velocity reaches the event layer as zero: about 223.5 m/s.
constexpr float kMaxListenerSpeedSq = 49939.836f;
constexpr float kPi = 3.14159265f;
constexpr float kMaxConeAngle = 3.0415928f; ///< pi - 0.1

Sound::sVector ToSound(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

Vector3 CrossProduct(const Vector3& a, const Vector3& b)
{
    Vector3 out;
    Vector3Cross(out, a, b);
    return out;
}

void ReportToLog(const char* text, void*)
{
    DebugPrintf("Audio: %s\n", text);
}
} // namespace

bool cAudioListenerSet::Resize(int count)
{
    if (count < 0 || count > kCapacity)
        return false;
    mCount = count;
    mListeners.fill(cAudioListener{});
    return true;
}

float cAudioListenerSet::NearestDistanceSq(const Vector3& point) const
{
    float nearest = std::numeric_limits<float>::max();
    for (int i = 0; i < mCount; ++i)
        nearest = std::min(nearest, (point - mListeners[size_t(i)].mPosition).LengthSq());
    return nearest;
}

cAudioSystem::cAudioSystem(const cAudioSystemConfig& config)
{
    gSystem.store(this);
    mListeners.Resize(1);
    mRoot = std::make_unique<cAudioObject>();

    Sound::sSystemConfig output = config.mOutput;
    if (!output.mReport)
        output.mReport = &ReportToLog;
    mEvents = Sound::cEventSystem::Create(output);
    mEvents->SetListenerCount(1);

    mProcessors = std::make_unique<cAudioProcessorRegistry>();
    mProcessors->Register(std::make_unique<cDistortion>());
}

cAudioSystem::~cAudioSystem()
{
    // Processor instances belong to the objects, which go with the tree; the processors themselves next.
    mRoot.reset();
    mProcessors.reset();
    mEvents->UnloadAll();
    mEvents.reset();
    cAudioSystem* self = this;
    gSystem.compare_exchange_strong(self, nullptr);
}

cAudioSystem* cAudioSystem::Get()
{
    return gSystem.load();
}

bool cAudioSystem::LoadEventFile(const char* folder, const char* fileName)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += fileName;
    std::string error;
    if (mEvents->LoadEventFile(path, error))
        return true;
    DebugPrintf("Audio: Failed to load event file '%s\\%s'\n", folder, fileName);
    return false;
}

bool cAudioSystem::UnloadAllEventFiles()
{
    return mEvents->UnloadAll();
}

bool cAudioSystem::GetReverbPreset(const char* name, Sound::sReverbProperties& out) const
{
    Sound::sReverbProperties found;
    if (!mEvents->GetReverbPreset(name, found))
        return false;
    out = found;
    return true;
}

void cAudioSystem::SetRootPaused(bool paused)
{
    if (mRoot->IsPaused() != paused)
        mRoot->SetPaused(paused);
}

bool cAudioSystem::SetListenerCount(int count)
{
    if (count < 1 || !mListeners.Resize(count))
        return false;
    mEvents->SetListenerCount(count);
    return true;
}

bool cAudioSystem::SetListener(int index, const Vector3& position, const Vector3& velocity, const Vector3& forward,
                               const Vector3& up)
{
    if (index < 0 || index >= mListeners.Count())
        return false;
    cAudioListener& listener = mListeners[index];
    listener.mPosition = position;
    listener.mVelocity = velocity;
    listener.mForward = forward;
    listener.mUp = up;
    listener.mSide = CrossProduct(up, forward);
    const Vector3 passed = velocity.LengthSq() > kMaxListenerSpeedSq ? Vector3{} : velocity;
    mEvents->SetListener(index, ToSound(position), ToSound(passed), ToSound(forward), ToSound(up));
    return true;
}

void cAudioSystem::SetZoomer(float referenceFov, float cameraFov, bool disabled, const Vector3& position,
                             const Vector3& forward, const Vector3& up)
{
    mZoomer.mDisabled = disabled;
    mZoomer.mPosition = position;
    mZoomer.mForward = forward;
    mZoomer.mUp = up;
    mZoomer.mSide = CrossProduct(forward, up);

    const float fov = std::clamp(cameraFov, 0.1f, 2.0f);
    mZoomer.mOnScreenBorder = gZoomerTweaks.mOnScreenBorder.Value();
    mZoomer.mOffScreenBorder = gZoomerTweaks.mOffScreenBorder.Value();
    float inner = fov * mZoomer.mOnScreenBorder / 2.0f;
    float outer = fov * mZoomer.mOffScreenBorder / 2.0f;
    if (inner >= kPi)
        inner = kMaxConeAngle;
    if (outer >= kPi)
        outer = kMaxConeAngle;
    mZoomer.mInnerAngle = inner;
    mZoomer.mOuterAngle = std::max(outer, inner);

    const float share = gZoomerTweaks.mInsideZoomFactor.Value();
    mZoomer.mInnerScale = std::tan(referenceFov / 2.0f) / std::tan(fov / 2.0f) * share + (1.0f - share);
    mZoomer.mOuterScale = gZoomerTweaks.mOutsideZoom.Value();
}

void cAudioSystem::SetZoomerCone(float angle, float margin, float innerScale, float outerScale)
{
    mZoomer.mInnerAngle = angle / 2.0f;
    mZoomer.mOuterAngle = angle / 2.0f + margin;
    mZoomer.mInnerScale = innerScale;
    mZoomer.mOuterScale = outerScale;
}

Vector3 cAudioSystem::ZoomPosition(const Vector3& point) const
{
    if (mZoomer.mDisabled)
        return point;
    const Vector3 d = point - mZoomer.mPosition;
    Vector3 local{Vector3Dot(d, mZoomer.mSide), Vector3Dot(d, mZoomer.mUp), Vector3Dot(d, mZoomer.mForward)};
    const float r = std::sqrt(local.LengthSq());
    if (r == 0.0f)
        return point;
    const float angle = std::acos(std::clamp(local.z / r, -1.0f, 1.0f));
    const sZoomer& z = mZoomer;
    float scale;
    if (angle <= z.mInnerAngle)
        scale = z.mInnerScale;
    else if (angle >= z.mOuterAngle)
        scale = z.mOuterScale;
    else
        scale =
            z.mInnerScale + (angle - z.mInnerAngle) / (z.mOuterAngle - z.mInnerAngle) * (z.mOuterScale - z.mInnerScale);
    if (scale > 0.0f)
        local = local * (1.0f / scale);
    return mZoomer.mPosition + mZoomer.mSide * local.x + mZoomer.mUp * local.y + mZoomer.mForward * local.z;
}

void cAudioSystem::SetMasterFadeIn(float seconds)
{
    mFadeTarget = 1.0f;
    mFadeRate = 1.0f / (seconds < 1e-6f ? 0.001f : seconds);
}

void cAudioSystem::SetMasterFadeOut(float seconds)
{
    mFadeTarget = 0.0f;
    mFadeRate = 1.0f / (seconds < 1e-6f ? 0.001f : seconds);
}

void cAudioSystem::Update(float dt)
{
    cAudioParams& root = mRoot->Local();
    if (root.mVolumeTarget != mFadeTarget)
    {
        const float step = dt * mFadeRate;
        if (std::fabs(mFadeTarget - root.mVolumeTarget) <= step)
            root.mVolumeTarget = mFadeTarget;
        else
            root.mVolumeTarget += mFadeTarget > root.mVolumeTarget ? step : -step;
        root.mDirtyFlags |= kDirtyVolume;
    }
    mRoot->Update(dt, nullptr);

    const auto begin = std::chrono::steady_clock::now();
    mEvents->Update(dt);
    const float ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - begin).count();
    mPeakUpdateMs = std::max(mPeakUpdateMs, ms);
}

} // namespace Audio
