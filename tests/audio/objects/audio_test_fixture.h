#pragma once
// An audio system over the event files of the sound layer's own tests, with its pool registry.

#include "../../platform/sound/sound_test_data.h"
#include "audio/objects/audio_event_pool.h"
#include "audio/objects/audio_system.h"

#include <gtest/gtest.h>

#include <memory>

namespace AudioTest
{

struct sAudioSetup
{
    explicit sAudioSetup(bool tryDevice, const char* folderName = "korvan_audio_objects")
    {
        Audio::cAudioSystemConfig config;
        config.mOutput.mTryDevice = tryDevice;
        config.mOutput.mReport = [](const char*, void* user) { ++*static_cast<int*>(user); };
        config.mOutput.mReportUser = &mReports;
        mSystem = std::make_unique<Audio::cAudioSystem>(config);
        mFolder = SoundTest::WriteTestFiles(folderName);
        mLoaded = mSystem->LoadEventFile(mFolder.c_str(), "test.evt");
        mRegistry = std::make_unique<Audio::cAudioEventPoolRegistry>(&mSystem->EventSystem());
    }
    /// Pools go first: their instances must not outlive the event system.
    ~sAudioSetup()
    {
        mRegistry.reset();
        mSystem.reset();
    }
    Audio::EventName Name(const char* path)
    {
        Audio::EventName name;
        name.Set(path);
        return name;
    }

    int mReports = 0;
    std::filesystem::path mFolder;
    bool mLoaded = false;
    std::unique_ptr<Audio::cAudioSystem> mSystem;
    std::unique_ptr<Audio::cAudioEventPoolRegistry> mRegistry;
};

} // namespace AudioTest
