#include "sounds/sound_events.h"

#include "sounds/sound_synth.h"

#include <algorithm>

namespace
{

constexpr float kMaxRevs = 20000.0f;
constexpr float kIdleRevsGain = 0.6f; ///< Volume of an engine's lowest layer against its highest
constexpr float kCrossFade = 0.15f;   ///< Half the width of the band in which two engine layers overlap, as a
                                      ///< fraction of the revs between them

Sound::sLayerCurve Curve(uint8_t parameter, Sound::eCurveTarget target, std::vector<Sound::sCurvePoint> points)
{
    Sound::sLayerCurve curve;
    curve.mParameter = parameter;
    curve.mTarget = target;
    curve.mPoints = std::move(points);
    return curve;
}

/// An engine layer sounds from the revs below its own to those above, fading in and out against its
/// neighbours, and is played faster or slower in proportion to the revs, so that the firing frequency
/// follows them exactly. An engine grows louder with its revs and much louder with the throttle: the
/// lowest layer stands kIdleRevsGain below the highest, and the closed-throttle layers, which carry the
/// idle, sit well under the open ones.
void AddEngineLayers(const sSoundDesc& sound, Sound::sEventDesc& event, uint16_t firstSample)
{
    using Sound::eCurveTarget;
    event.mParameters = {{"revs", 0.0f, kMaxRevs}, {"load", 0.0f, 1.0f}, {"backfire", 0.0f, 1.0f}};
    const std::vector<float>& revs = sound.mRevs;
    for (size_t i = 0; i < revs.size(); ++i)
    {
        const float r = revs[i];
        const float below = i > 0 ? revs[i - 1] : 0.5f * r;
        const float above = i + 1 < revs.size() ? revs[i + 1] : 1.5f * r;
        // Neighbours overlap only in a narrow band around their midpoint: where two layers sound together
        // their firing tones, locked to the same revs, can partly cancel.
        std::vector<Sound::sCurvePoint> fade;
        if (i > 0)
        {
            const float mid = 0.5f * (below + r), half = kCrossFade * (r - below);
            fade.push_back({mid - half, 0.0f});
            fade.push_back({mid + half, 1.0f});
        }
        if (i + 1 < revs.size())
        {
            const float mid = 0.5f * (r + above), half = kCrossFade * (above - r);
            fade.push_back({mid - half, 1.0f});
            fade.push_back({mid + half, 0.0f});
        }
        if (fade.empty())
            fade.push_back({r, 1.0f});
        const float top = revs.size() > 1 ? float(i) / float(revs.size() - 1) : 1.0f;
        const float gain = kIdleRevsGain + (1.0f - kIdleRevsGain) * top;
        for (Sound::sCurvePoint& point : fade)
            point.mY *= gain;
        const std::vector<Sound::sCurvePoint> pitch = {{below, below / r}, {above, above / r}};
        for (int load = 0; load < 2; ++load)
        {
            const bool on = load == 0;
            Sound::sEventLayer layer;
            layer.mBank = 0;
            layer.mSample = uint16_t(firstSample + 2 * i + size_t(load));
            layer.mCurves.push_back(Curve(0, eCurveTarget::Volume, fade));
            layer.mCurves.push_back(Curve(0, eCurveTarget::Pitch, pitch));
            layer.mCurves.push_back(Curve(1, eCurveTarget::Volume,
                                          on ? std::vector<Sound::sCurvePoint>{{0.0f, 0.05f}, {1.0f, 1.0f}}
                                             : std::vector<Sound::sCurvePoint>{{0.0f, 0.5f}, {1.0f, 0.15f}}));
            event.mLayers.push_back(std::move(layer));
        }
    }
}

void AddPlainLayer(const sSoundDesc& sound, Sound::sEventDesc& event, uint16_t sample)
{
    for (const sParameterDesc& p : sound.mParameters)
        event.mParameters.push_back({p.mName, p.mMinimum, p.mMaximum});
    Sound::sEventLayer layer;
    layer.mSample = sample;
    for (const sCurveDesc& c : sound.mCurves)
    {
        std::vector<Sound::sCurvePoint> points;
        for (const auto& [x, y] : c.mPoints)
            points.push_back({x, y});
        layer.mCurves.push_back(
            Curve(uint8_t(c.mParameter), c.mPitch ? Sound::eCurveTarget::Pitch : Sound::eCurveTarget::Volume, points));
    }
    event.mLayers.push_back(std::move(layer));
}

} // namespace

sSoundFiles BuildSoundFiles(const sSoundSet& set, const std::string& bankName)
{
    sSoundFiles files;
    files.mEvents.mBanks = {bankName};
    files.mEvents.mCategories = {set.mCategory};
    for (const sSoundDesc& sound : set.mSounds)
    {
        const uint16_t first = uint16_t(files.mBank.mSamples.size());
        std::vector<sMadeSample> made = MakeSamples(sound);
        for (size_t i = 0; i < made.size(); ++i)
        {
            Sound::sBankSample sample;
            std::string name = sound.mPath.substr(sound.mPath.rfind('/') + 1);
            if (made.size() > 1)
                name += "_" + std::to_string(int(made[i].mRevs)) + (made[i].mOnLoad ? "_on" : "_off");
            for (char& c : name)
                c = c == '/' ? '_' : c;
            sample.mName = name.substr(0, Sound::kMaxSampleName);
            sample.mSampleRate = kSoundRate;
            sample.mChannels = 1;
            sample.mFrames = std::move(made[i].mFrames);
            files.mBank.mSamples.push_back(std::move(sample));
        }

        Sound::sEventDesc event;
        event.mPath = sound.mPath;
        event.mInstanceCount = uint16_t(sound.mInstances);
        event.mVolume = sound.mVolume;
        Sound::eEventFlags flags = Sound::eEventFlags::None;
        if (sound.mLoop)
            flags = flags | Sound::eEventFlags::Loop;
        if (sound.mPositional)
        {
            flags = flags | Sound::eEventFlags::Positional;
            event.mMinDistance = sound.mNear;
            event.mMaxDistance = sound.mFar;
        }
        if (sound.mReverb)
            flags = flags | Sound::eEventFlags::Reverb;
        event.mFlags = flags;
        if (sound.mKind == eSoundKind::Engine)
            AddEngineLayers(sound, event, first);
        else
            AddPlainLayer(sound, event, first);
        files.mEvents.mEvents.push_back(std::move(event));
    }
    for (const sReverbDesc& desc : set.mReverbs)
    {
        Sound::sReverbPreset preset;
        preset.mName = desc.mName;
        preset.mProperties.mRoom = desc.mRoom;
        preset.mProperties.mDecayTime = desc.mDecay;
        preset.mProperties.mReflections = desc.mReflections;
        preset.mProperties.mReverb = desc.mReverb;
        files.mEvents.mReverbs.push_back(std::move(preset));
    }
    return files;
}
