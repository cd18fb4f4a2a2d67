#pragma once
// Small event files and banks for the sound tests: a looping test tone whose pitch follows parameter 0, a
// positional copy of it, and a short one-shot.

#include "platform/sound/sound_data.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace SoundTest
{

constexpr uint32_t kRate = 48000;
constexpr float kToneHz = 480.0f; ///< 100 samples a period: one second loops without a seam

inline Sound::sBankSample Tone(const char* name, float seconds, float amplitude)
{
    Sound::sBankSample sample;
    sample.mName = name;
    sample.mSampleRate = kRate;
    const uint32_t frames = uint32_t(seconds * kRate);
    for (uint32_t i = 0; i < frames; ++i)
        sample.mFrames.push_back(
            int16_t(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * kToneHz * i / kRate))));
    return sample;
}

inline Sound::sEventFile TestEvents()
{
    using namespace Sound;
    sEventFile file;
    file.mBanks = {"test.bnk"};
    file.mCategories = {"master", "engines"};
    sEventDesc tone;
    tone.mPath = "test/tone";
    tone.mCategory = 1;
    tone.mInstanceCount = 2;
    tone.mFlags = eEventFlags::Loop;
    tone.mParameters = {{"rpm", 0.0f, 1.0f}, {"load", 0.0f, 1.0f}};
    sEventLayer layer;
    layer.mCurves = {{0, eCurveTarget::Pitch, {{0.0f, 1.0f}, {1.0f, 2.0f}}}};
    tone.mLayers = {layer};
    sEventDesc moving = tone;
    moving.mPath = "test/moving";
    moving.mFlags = eEventFlags::Loop | eEventFlags::Positional;
    moving.mMinDistance = 5.0f;
    sEventDesc beep;
    beep.mPath = "test/beep";
    beep.mInstanceCount = 3;
    beep.mFlags = eEventFlags::Reverb;
    beep.mLayers = {sEventLayer{0, 1}};
    file.mEvents = {tone, moving, beep};
    sReverbPreset tunnel;
    tunnel.mName = "Tunnel";
    tunnel.mProperties.mRoom = 0;
    tunnel.mProperties.mReverb = 1000;
    tunnel.mProperties.mDecayTime = 4.0f;
    file.mReverbs = {tunnel};
    return file;
}

inline Sound::sBank TestBank()
{
    Sound::sBank bank;
    bank.mSamples = {Tone("tone", 1.0f, 0.5f), Tone("beep", 0.25f, 0.5f)};
    return bank;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// A folder holding "test.evt" and "test.bnk".
inline std::filesystem::path WriteTestFiles(const char* folderName)
{
    // One folder per process: test programs may run side by side.
    const auto folder =
        std::filesystem::temp_directory_path() / (std::string(folderName) + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    WriteFile(folder / "test.evt", Sound::WriteEventFile(TestEvents()));
    WriteFile(folder / "test.bnk", Sound::WriteBank(TestBank()));
    return folder;
}

} // namespace SoundTest
