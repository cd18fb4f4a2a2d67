#pragma once
// A piece of music as its editable description gives it: a tempo, a loop of bars, instruments and parts.
//
//     tempo 112                  beats a minute
//     bars 8                     the loop's length
//     steps 16                   steps of a bar (a part's token is one step)
//     echo STEPS FEEDBACK         an echo STEPS steps late, each repeat FEEDBACK (0 to 0.9) of the last
//     instrument NAME WAVE key=value ...
//         WAVE: sine, triangle, saw, square, kick, snare, hat
//         keys: attack, decay, release (seconds), sustain, volume (0 to 1), pan (-1 left to 1 right),
//               detune (cents between two voices), vibrato (cents), bright (0 dull to 1 bright),
//               echo (0 to 1: how much goes to the echo)
//     part NAME FIRST-LAST TOKEN ...
//         bars FIRST to LAST (from 1) of instrument NAME; the tokens run on from bar to bar and start again
//         when they run out. A token is a note (C4, F#3, Bb2), several sounded together (A3+C4+E4), "x" for
//         a drum hit, "." for silence or "-" to hold what sounds.
//     # a comment, to the end of the line

#include <string>
#include <vector>

enum class eWave
{
    Sine,
    Triangle,
    Saw,
    Square,
    Kick,
    Snare,
    Hat,
};

struct sInstrument
{
    std::string mName;
    eWave mWave = eWave::Sine;
    float mAttack = 0.005f; ///< Seconds
    float mDecay = 0.2f;    ///< Seconds
    float mSustain = 0.6f;  ///< Of the peak
    float mRelease = 0.15f; ///< Seconds
    float mVolume = 0.5f;
    float mPan = 0.0f;
    float mDetune = 0.0f;  ///< Cents between the two voices
    float mVibrato = 0.0f; ///< Cents
    float mBright = 0.5f;
    float mEcho = 0.0f; ///< Share sent to the tune's echo
};

/// One sounded note: where it starts and how long it is held, in steps of the loop.
struct sNote
{
    int mInstrument = 0;
    int mStart = 0;
    int mLength = 1;
    float mPitch = 0.0f; ///< MIDI note number; drums ignore it
};

struct sTune
{
    float mTempo = 120.0f;
    int mBars = 4;
    int mSteps = 16;
    int mEchoSteps = 3;
    float mEchoFeedback = 0.0f;
    std::vector<sInstrument> mInstruments;
    std::vector<sNote> mNotes;
};

struct sTuneError
{
    int mLine = 0;
    std::string mReason;
};

bool ParseTune(const std::string& source, sTune& tune, sTuneError& error);
