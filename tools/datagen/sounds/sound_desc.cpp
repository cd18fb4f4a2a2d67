#include "sounds/sound_desc.h"

#include <cmath>
#include <sstream>

namespace
{

constexpr size_t kMaxPath = 63;
constexpr int kMaxInstances = 64;
constexpr size_t kMaxEngineRevs = 4; ///< Two layers each (on and off load), eight layers per event
constexpr size_t kMaxParameters = 8;
constexpr size_t kMaxCurves = 8;
constexpr size_t kMaxPoints = 32;

struct sLineReader
{
    std::istringstream mWords;
    bool Float(float& out) { return static_cast<bool>(mWords >> out) && std::isfinite(out); }
    bool Int(int& out) { return static_cast<bool>(mWords >> out); }
    bool Word(std::string& out) { return static_cast<bool>(mWords >> out); }
    bool AtEnd()
    {
        std::string rest;
        return !(mWords >> rest);
    }
};

int FindParameter(const sSoundDesc& sound, const std::string& name)
{
    for (size_t i = 0; i < sound.mParameters.size(); ++i)
        if (sound.mParameters[i].mName == name)
            return int(i);
    return -1;
}

/// One line of an event block; false with the reason.
bool ParseField(const std::string& key, sLineReader& in, sSoundDesc& sound, std::string& reason)
{
    const auto positive = [&](float& value, const char* what) {
        if (!in.Float(value) || value <= 0.0f)
        {
            reason = std::string(what) + " needs a number above 0";
            return false;
        }
        return true;
    };
    if (key == "kind")
    {
        std::string kind;
        in.Word(kind);
        if (kind == "engine")
            sound.mKind = eSoundKind::Engine;
        else if (kind == "noise")
            sound.mKind = eSoundKind::Noise;
        else if (kind == "tone")
            sound.mKind = eSoundKind::Tone;
        else if (kind == "hit")
            sound.mKind = eSoundKind::Hit;
        else
        {
            reason = "unknown kind \"" + kind + "\"";
            return false;
        }
        return true;
    }
    if (key == "cylinders")
    {
        if (!in.Int(sound.mCylinders) || sound.mCylinders < 1 || sound.mCylinders > 12)
        {
            reason = "cylinders needs a whole number from 1 to 12";
            return false;
        }
        return true;
    }
    if (key == "revs")
    {
        float value = 0.0f;
        while (in.Float(value))
        {
            if (value <= 0.0f || (!sound.mRevs.empty() && value <= sound.mRevs.back()))
            {
                reason = "revs must rise and be above 0";
                return false;
            }
            sound.mRevs.push_back(value);
        }
        if (sound.mRevs.empty() || sound.mRevs.size() > kMaxEngineRevs)
        {
            reason = "revs needs 1 to 4 values";
            return false;
        }
        return true;
    }
    if (key == "resonance")
    {
        sResonance r;
        if (!positive(r.mHertz, "resonance") || !in.Float(r.mGain) || !positive(r.mQuality, "resonance quality"))
        {
            reason = reason.empty() ? "resonance needs hertz, gain and quality" : reason;
            return false;
        }
        sound.mResonances.push_back(r);
        return true;
    }
    if (key == "roughness")
        return in.Float(sound.mRoughness) || (reason = "roughness needs a number", false);
    if (key == "tone")
        return (positive(sound.mToneHertz, "tone") && in.Float(sound.mToneGain)) ||
               (reason = "tone needs hertz and gain", false);
    if (key == "wobble")
        return (in.Float(sound.mWobbleHertz) && in.Float(sound.mWobbleDepth)) ||
               (reason = "wobble needs hertz and depth", false);
    if (key == "length")
        return positive(sound.mLength, "length");
    if (key == "decay")
        return positive(sound.mDecay, "decay");
    if (key == "volume")
        return in.Float(sound.mVolume) || (reason = "volume needs a number", false);
    if (key == "loop")
        return (sound.mLoop = true);
    if (key == "positional")
        return (sound.mPositional = true);
    if (key == "reverb")
        return (sound.mReverb = true);
    if (key == "distance")
    {
        if (!in.Float(sound.mNear) || !in.Float(sound.mFar) || sound.mNear <= 0.0f || sound.mFar <= sound.mNear)
        {
            reason = "distance needs a near and a farther far distance, in metres above 0";
            return false;
        }
        return true;
    }
    if (key == "instances")
    {
        if (!in.Int(sound.mInstances) || sound.mInstances < 1 || sound.mInstances > kMaxInstances)
        {
            reason = "instances needs a whole number from 1 to 64";
            return false;
        }
        return true;
    }
    if (key == "parameter")
    {
        sParameterDesc p;
        if (!in.Word(p.mName) || !in.Float(p.mMinimum) || !in.Float(p.mMaximum) || p.mMaximum < p.mMinimum)
        {
            reason = "parameter needs a name and a rising range";
            return false;
        }
        if (sound.mParameters.size() >= kMaxParameters)
        {
            reason = "too many parameters";
            return false;
        }
        sound.mParameters.push_back(p);
        return true;
    }
    if (key == "volume-by" || key == "pitch-by")
    {
        sCurveDesc curve;
        curve.mPitch = key == "pitch-by";
        std::string name;
        in.Word(name);
        curve.mParameter = FindParameter(sound, name);
        if (curve.mParameter < 0)
        {
            reason = "no parameter \"" + name + "\" above this line";
            return false;
        }
        float x = 0.0f, y = 0.0f;
        while (in.Float(x))
        {
            if (!in.Float(y) || (!curve.mPoints.empty() && x < curve.mPoints.back().first))
            {
                reason = "a curve needs x y pairs in rising x";
                return false;
            }
            curve.mPoints.emplace_back(x, y);
        }
        if (curve.mPoints.empty() || curve.mPoints.size() > kMaxPoints || sound.mCurves.size() >= kMaxCurves)
        {
            reason = "a curve needs 1 to 32 points, and a layer 8 curves at most";
            return false;
        }
        sound.mCurves.push_back(curve);
        return true;
    }
    reason = "unknown word \"" + key + "\"";
    return false;
}

bool CheckSound(const sSoundDesc& sound, std::string& reason)
{
    if (sound.mKind == eSoundKind::Engine && sound.mRevs.empty())
        reason = "an engine needs its revs";
    else if (sound.mKind == eSoundKind::Engine && !sound.mParameters.empty())
        reason = "an engine's parameters are fixed (revs, load, backfire)";
    else if (sound.mResonances.empty() && sound.mKind != eSoundKind::Tone)
        reason = "needs at least one resonance";
    return reason.empty();
}

} // namespace

bool ParseSoundSet(const std::string& text, sSoundSet& set, sSoundDescError& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const auto fail = [&](int at, std::string reason) {
        error.mLine = at;
        error.mReason = std::move(reason);
        return false;
    };
    while (std::getline(lines, line))
    {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        sLineReader in{std::istringstream(line)};
        std::string key;
        if (!in.Word(key))
            continue;
        std::string reason;
        if (key == "category")
        {
            if (!in.Word(set.mCategory))
                return fail(number, "category needs a name");
        }
        else if (key == "preset")
        {
            sReverbDesc preset;
            if (!in.Word(preset.mName) || !in.Int(preset.mRoom) || !in.Float(preset.mDecay) ||
                !in.Int(preset.mReflections) || !in.Int(preset.mReverb) || !in.AtEnd())
                return fail(number, "preset needs a name, room, decay, reflections and reverb");
            if (preset.mDecay < 0.1f || preset.mDecay > 20.0f)
                return fail(number, "a preset's decay is 0.1 to 20 seconds");
            for (const sReverbDesc& other : set.mReverbs)
                if (other.mName == preset.mName)
                    return fail(number, "preset \"" + preset.mName + "\" is described twice");
            set.mReverbs.push_back(std::move(preset));
        }
        else if (key == "event")
        {
            if (!set.mSounds.empty() && !CheckSound(set.mSounds.back(), reason))
                return fail(set.mSounds.back().mLine, reason);
            sSoundDesc sound;
            sound.mLine = number;
            if (!in.Word(sound.mPath) || sound.mPath.size() > kMaxPath)
                return fail(number, "event needs a path of at most 63 characters");
            for (const sSoundDesc& other : set.mSounds)
                if (other.mPath == sound.mPath)
                    return fail(number, "event \"" + sound.mPath + "\" is described twice");
            set.mSounds.push_back(std::move(sound));
        }
        else if (set.mSounds.empty())
            return fail(number, "\"" + key + "\" before the first event");
        else if (!ParseField(key, in, set.mSounds.back(), reason))
            return fail(number, reason);
        else if (!in.AtEnd())
            return fail(number, "too many values after \"" + key + "\"");
    }
    if (set.mSounds.empty())
        return fail(0, "no events");
    std::string reason;
    if (!CheckSound(set.mSounds.back(), reason))
        return fail(set.mSounds.back().mLine, reason);
    return true;
}
