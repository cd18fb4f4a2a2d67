#pragma once
// What the event files (".evt") and sample banks (".bnk") hold, with their writers (for the data builder)
// and their readers. The layouts are described in docs/formats.md, "Sound events and banks". Readers check
// every count, length and offset against the file and against the limits below, and fail with a text that
// names the fault; they never read outside the bytes they are given.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Sound
{

constexpr uint32_t kEventFileVersion = 1;
constexpr uint32_t kBankVersion = 1;

constexpr size_t kMaxEventPath = 63;      ///< Characters of an event's path, as game data stores it
constexpr size_t kMaxSampleName = 31;     ///< Characters of a bank sample's name (32-byte field)
constexpr uint32_t kMaxParameters = 8;    ///< Per event
constexpr uint32_t kMaxLayers = 8;        ///< Per event
constexpr uint32_t kMaxCurves = 8;        ///< Per layer
constexpr uint32_t kMaxCurvePoints = 32;  ///< Per curve
constexpr uint32_t kMaxInstances = 64;    ///< Per event
constexpr uint32_t kMaxBanksPerFile = 16; ///< Banks that one event file names
constexpr uint32_t kMaxCategories = 32;   ///< Per event file
constexpr uint32_t kMaxSampleRate = 192000;
constexpr uint16_t kMaxSampleChannels = 2;

/// The room level at or below which a reverb is off (millibels).
constexpr int32_t kReverbRoomOff = -10000;

/// Environmental reverb in the usual interactive-audio units (levels in millibels, times in seconds,
/// diffusion and density in per cent, reference in hertz).
struct sReverbProperties
{
    float mWetDryMix = 100.0f;
    int32_t mRoom = kReverbRoomOff;
    int32_t mRoomHF = 0;
    float mRoomRolloffFactor = 0.0f;
    float mDecayTime = 1.49f;
    float mDecayHFRatio = 0.83f;
    int32_t mReflections = -2602;
    float mReflectionsDelay = 0.007f;
    int32_t mReverb = 200;
    float mReverbDelay = 0.011f;
    float mDiffusion = 100.0f;
    float mDensity = 100.0f;
    float mHFReference = 5000.0f;

    bool IsOff() const { return mRoom <= kReverbRoomOff; }
};

enum class eCurveTarget : uint8_t
{
    Volume = 0, ///< Linear gain multiplier
    Pitch = 1,  ///< Frequency multiplier
};

struct sCurvePoint
{
    float mX = 0.0f; ///< Parameter value
    float mY = 1.0f; ///< Multiplier at that value
};

/// A piecewise-linear map from one parameter to a multiplier of a layer's volume or pitch. Points are in
/// ascending order of `mX`; outside the first and last point the end values hold.
struct sLayerCurve
{
    uint8_t mParameter = 0; ///< Index into the event's parameters
    eCurveTarget mTarget = eCurveTarget::Volume;
    std::vector<sCurvePoint> mPoints;

    float Evaluate(float x) const;
};

struct sEventLayer
{
    uint16_t mBank = 0;   ///< Index into the event file's bank names
    uint16_t mSample = 0; ///< Index into that bank's samples
    float mVolume = 1.0f; ///< Linear gain
    float mPitch = 1.0f;  ///< Frequency multiplier
    std::vector<sLayerCurve> mCurves;
};

struct sEventParameter
{
    std::string mName;
    float mMinimum = 0.0f; ///< Values set are clamped to this range
    float mMaximum = 1.0f;
};

enum class eEventFlags : uint32_t
{
    None = 0,
    Loop = 1,       ///< Layers loop over their sample's loop region until stopped
    Positional = 2, ///< Placed in 3D; otherwise played straight to the front speakers
    Reverb = 4,     ///< Sends to the system-wide reverb
};
constexpr eEventFlags operator|(eEventFlags a, eEventFlags b)
{
    return static_cast<eEventFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(eEventFlags set, eEventFlags flag)
{
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

struct sEventDesc
{
    std::string mPath;           ///< "group/subgroup/name", compared without regard to case
    uint16_t mCategory = 0;      ///< Index into the event file's categories
    uint16_t mInstanceCount = 1; ///< Instances the game may fetch at once
    eEventFlags mFlags = eEventFlags::None;
    float mVolume = 1.0f;          ///< Linear gain
    float mPitch = 1.0f;           ///< Frequency multiplier
    float mMinDistance = 1.0f;     ///< Metres within which a positional event is at full volume
    float mMaxDistance = 10000.0f; ///< Metres beyond which it gets no quieter
    std::vector<sEventParameter> mParameters;
    std::vector<sEventLayer> mLayers;
};

struct sReverbPreset
{
    std::string mName;
    sReverbProperties mProperties;
};

struct sEventFile
{
    std::vector<std::string> mBanks;      ///< Bank file names, relative to the event file's folder
    std::vector<std::string> mCategories; ///< Category names; every file has at least one
    std::vector<sEventDesc> mEvents;
    std::vector<sReverbPreset> mReverbs;
};

struct sBankSample
{
    std::string mName;
    uint32_t mSampleRate = 48000;
    uint16_t mChannels = 1;
    uint32_t mLoopStart = 0;      ///< Frames; the loop region is [start, end)
    uint32_t mLoopEnd = 0;        ///< 0: the loop region ends with the sample
    std::vector<int16_t> mFrames; ///< Interleaved signed 16-bit samples

    uint32_t FrameCount() const { return mChannels ? uint32_t(mFrames.size() / mChannels) : 0; }
};

struct sBank
{
    std::vector<sBankSample> mSamples;
};

std::vector<uint8_t> WriteEventFile(const sEventFile& file);
/// False, with a text in `error`, when the bytes are not a whole, consistent event file.
bool ReadEventFile(std::span<const uint8_t> bytes, sEventFile& file, std::string& error);

std::vector<uint8_t> WriteBank(const sBank& bank);
bool ReadBank(std::span<const uint8_t> bytes, sBank& bank, std::string& error);

} // namespace Sound
