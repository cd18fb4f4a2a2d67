#pragma once
// The editable description of a set of sounds (assets/sounds/*.sounds): one block per event, each naming
// how its samples are made. Lines are "word values...", "#" starts a comment, and a line that begins
// with "event" opens the next block.
//
//   event bikes/kv/engine      path of the event
//   kind engine                engine | noise | tone | hit
//   cylinders 4                engine: firings per two revolutions (four-stroke)
//   revs 3000 6500 10000 13500 engine: revolutions per minute of the recorded layers, ascending, 1..4
//   resonance 190 0.9 6        centre hertz, gain, quality: a resonance of the exhaust or a noise band
//   roughness 0.2              engine: 0..1 spread of the firing pulses' strength
//   tone 2400 0.5              hertz and gain of a steady tone (a tyre's squeal, a beep)
//   wobble 7 0.03              a tone's vibrato: hertz and depth as a fraction of its frequency
//   length 0.6                 seconds; looping sounds loop over all of it
//   decay 0.12                 hit and tone: seconds in which a one-shot falls to a tenth
//   volume 0.8                 gain of the event
//   loop / positional / reverb event flags
//   distance 30 600            positional: full volume within the first, no quieter beyond the second (4 400)
//   instances 5                instances the game may play at once
//   parameter speed 0 80       name and range, in index order
//   volume-by speed 0 0 40 1   a curve of the layer's volume: parameter, then x y pairs
//   pitch-by speed 0 0.8 80 1.2
//
// A line "preset NAME room decay reflections reverb" outside or inside any block names a reverb of the
// whole mix: room, reflections and reverb levels in millibels (room -10000 is off), decay in seconds.

#include <string>
#include <vector>

enum class eSoundKind
{
    Engine,
    Noise,
    Tone,
    Hit,
};

struct sResonance
{
    float mHertz = 0.0f;
    float mGain = 1.0f;
    float mQuality = 4.0f;
};

struct sCurveDesc
{
    bool mPitch = false; ///< Else volume
    int mParameter = 0;
    std::vector<std::pair<float, float>> mPoints;
};

struct sParameterDesc
{
    std::string mName;
    float mMinimum = 0.0f;
    float mMaximum = 1.0f;
};

struct sSoundDesc
{
    std::string mPath;
    int mLine = 0; ///< Of the "event" line, for faults found later
    eSoundKind mKind = eSoundKind::Noise;
    int mCylinders = 4;
    std::vector<float> mRevs;
    std::vector<sResonance> mResonances;
    float mRoughness = 0.0f;
    float mToneHertz = 0.0f;
    float mToneGain = 0.0f;
    float mWobbleHertz = 0.0f;
    float mWobbleDepth = 0.0f;
    float mLength = 0.5f;
    float mDecay = 0.1f;
    float mVolume = 1.0f;
    bool mLoop = false;
    bool mPositional = false;
    bool mReverb = false;
    int mInstances = 1;
    float mNear = 4.0f;  ///< Positional: metres within which it is at full volume
    float mFar = 400.0f; ///< Positional: metres beyond which it gets no quieter
    std::vector<sParameterDesc> mParameters;
    std::vector<sCurveDesc> mCurves;
};

struct sReverbDesc
{
    std::string mName;
    int mRoom = -10000;
    float mDecay = 1.0f;
    int mReflections = -2602;
    int mReverb = 200;
};

struct sSoundSet
{
    std::string mCategory = "sfx";
    std::vector<sSoundDesc> mSounds;
    std::vector<sReverbDesc> mReverbs;
};

struct sSoundDescError
{
    int mLine = 0;
    std::string mReason;
};

bool ParseSoundSet(const std::string& text, sSoundSet& set, sSoundDescError& error);
