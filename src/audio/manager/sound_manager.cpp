#include "audio/manager/sound_manager.h"

#include "audio/manager/front_end_sounds.h"
#include "audio/manager/race_sounds.h"
#include "audio/manager/sound_boxes.h"
#include "audio/manager/sound_database.h"
#include "audio/manager/stream_player.h"
#include "audio/objects/audio_event_pool.h"
#include "audio/objects/audio_system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace Audio
{

namespace
{

constexpr float kAudioStep = 1.0f / 60.0f; ///< Seconds per audio update

cSoundManager* gSoundManager = nullptr;

} // namespace

cSoundManager::cSoundManager(const sSoundManagerConfig& config) : mConfig(config)
{
    gSoundManager = this;
    if (!mConfig.mEnableSound)
        return;
    cAudioSystemConfig systemConfig;
    systemConfig.mOutput.mTryDevice = mConfig.mTryDevice;
    systemConfig.mOutput.mReport = mConfig.mReport;
    systemConfig.mOutput.mReportUser = mConfig.mReportUser;
    mSystem = std::make_unique<cAudioSystem>(systemConfig);
    mPools = std::make_unique<cAudioEventPoolRegistry>(&mSystem->EventSystem());
    mDatabase = std::make_unique<cSoundDatabase>();
}

cSoundManager::~cSoundManager()
{
    if (mThread.joinable())
    {
        mThreadState.store(eThreadState::Exit);
        mThread.join();
    }
    mRace.reset();
    mBoxes.reset();
    mStreams.reset();
    mFrontEnd.reset();
    // The database's event names point into the pools.
    mDatabase.reset();
    // Pools hold instances that play from the event system's banks.
    mPools.reset();
    mSystem.reset();
    gSoundManager = nullptr;
}

cSoundManager* cSoundManager::Get()
{
    return gSoundManager;
}

bool cSoundManager::IsSilent() const
{
    return !mSystem || mSystem->IsSilent();
}

bool cSoundManager::LoadSoundBanks()
{
    if (!mConfig.mEnableSound)
        return false;
    PauseThread();
    // The event layer reports the first missing or damaged file itself, once.
    bool loaded = true;
    for (const char* file : kEventFiles)
    {
        std::string error;
        if (!mSystem->EventSystem().LoadEventFile(mConfig.mFolder + "/" + file, error))
            loaded = false;
    }
    // Pools look their events up when first named, so the players and the database come after the files.
    // Missing sound files are one piece of news: the database is reported only when the event files
    // were not, and only once.
    std::string error;
    if (!mDatabase->LoadFile(mConfig.mFolder + "/" + cSoundDatabase::kFileName, error))
    {
        if (loaded && !mFilesReported)
            Report("sound database: " + error + "; its defaults are used");
        loaded = false;
    }
    mFilesReported = mFilesReported || !loaded;
    mDatabase->BindTweaks();
    mAmbienceReverb = Sound::sReverbProperties{};
    mSystem->EventSystem().GetReverbPreset("AmbienceReverb", mAmbienceReverb);
    if (!mFrontEnd)
        mFrontEnd = std::make_unique<cFrontEndSounds>(*mSystem);
    if (!mStreams && mConfig.mEnableStreams)
        mStreams = std::make_unique<cStreamPlayer>(mSystem->EventSystem(), mConfig.mMusicFolder, mDatabase.get());
    mState = eManagerState::BanksLoaded;
    return loaded;
}

void cSoundManager::SyncGameState(const sAudioSnapshot& snapshot)
{
    if (!mConfig.mEnableSound)
        return;
    {
        std::lock_guard lock(mProxyLock);
        mGameSnapshot = snapshot;
        mSnapshotDirty = true;
    }
    mThreadState.store(eThreadState::Run);
    if (!mThread.joinable())
        mThread = std::thread([this] { ThreadMain(); });
}

void cSoundManager::PauseThread()
{
    if (!mThread.joinable())
        return;
    mThreadState.store(eThreadState::Pause);
    const uint32_t request = mPauseRequest.fetch_add(1) + 1;
    while (mPauseAck.load() != request)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void cSoundManager::ThreadMain()
{
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(kAudioStep));
    for (;;)
    {
        const auto start = Clock::now();
        // The request number is read before the state: the game thread writes the state first, so a pass
        // that sees a request also sees the pause that came with it.
        const uint32_t request = mPauseRequest.load();
        const eThreadState state = mThreadState.load();
        if (state == eThreadState::Exit)
            break;
        if (state == eThreadState::Run)
            UpdateAudioThread(kAudioStep);
        else
            mPauseAck.store(request);
        const auto elapsed = Clock::now() - start;
        if (elapsed < step)
            std::this_thread::sleep_for(step - elapsed);
    }
}

void cSoundManager::UpdateAudioThread(float dt)
{
    {
        std::lock_guard lock(mProxyLock);
        if (mSnapshotDirty)
        {
            mThreadSnapshot = mGameSnapshot;
            mSnapshotDirty = false;
        }
        if (mGameQueue.mCount != 0)
        {
            std::copy_n(mGameQueue.mEntries.begin(), mGameQueue.mCount, mThreadQueue.mEntries.begin());
            // Until the slots say what they play, a stream taken from the queue still counts as pending.
            for (int i = 0; i < mGameQueue.mCount; ++i)
                if (mGameQueue.mEntries[size_t(i)].mKind == eSoundCommand::PlayStream)
                    mStreamInFlight.store(true);
            mThreadQueue.mCount = mGameQueue.mCount;
            mGameQueue.mCount = 0;
        }
    }
    ProcessCommands();
    if (mState == eManagerState::RaceLoaded && mRace)
    {
        mRace->Update(mThreadSnapshot, dt, std::atomic_ref<bool>(mDatabase->Debug().mUpdate).load());
    }
    UpdateDatabaseControls();
    UpdateReverb();
    if (mStreams)
    {
        mStreams->Update(mThreadSnapshot.mRaceMusicLevel,
                         mState == eManagerState::RaceLoaded && mThreadSnapshot.mPaused, mFrontEndMusicLevel.load());
        for (int slot = 0; slot < 2; ++slot)
            mSlotKinds[size_t(slot)].store(int32_t(mStreams->Kind(slot)));
    }
    mStreamInFlight.store(false);
    mSystem->Update(dt);
    mUpdates.fetch_add(1);
}

void cSoundManager::ProcessCommands()
{
    for (int i = 0; i < mThreadQueue.mCount; ++i)
    {
        const sSoundCommand& command = mThreadQueue.mEntries[size_t(i)];
        if (command.mKind == eSoundCommand::PlayStream || command.mKind == eSoundCommand::StopStream)
        {
            if (!mStreams)
                continue;
            if (command.mKind == eSoundCommand::PlayStream)
                mStreams->Play(command.mName, eStreamKind(command.mStreamKind));
            else
                mStreams->Stop(command.mId);
            continue;
        }
        if (command.mKind == eSoundCommand::AssetPosition)
        {
            if (mState == eManagerState::RaceLoaded && mRace)
                mRace->Assets().SetGroupPosition(command.mId, command.mPosition);
            continue;
        }
        if (!mFrontEnd)
            break;
        switch (command.mKind)
        {
        case eSoundCommand::OneShot: mFrontEnd->Play(command.mId, command.mValue); break;
        case eSoundCommand::StartLoop: mFrontEnd->StartLoop(command.mId); break;
        case eSoundCommand::StopLoop: mFrontEnd->StopLoop(); break;
        default: break;
        }
    }
    mThreadQueue.mCount = 0;
}

void cSoundManager::PauseAll()
{
    if (!mConfig.mEnableSound || mState == eManagerState::Idle)
        return;
    PauseThread();
    mSystem->SetListenerCount(1);
    mState = eManagerState::Idle;
}

void cSoundManager::UpdateDatabaseControls()
{
    // The buttons are settings that the console's thread may press at any time.
    cSoundDatabase::sDebug& debug = mDatabase->Debug();
    if (std::atomic_ref<bool>(debug.mSave).exchange(false) && !mConfig.mSaveFolder.empty())
        mDatabase->SaveFile(mConfig.mSaveFolder + "/" + cSoundDatabase::kFileName);
    std::atomic_ref<bool>(debug.mUpdate).store(false);
    std::atomic_ref<bool>(debug.mDumpStats).store(false);
}

void cSoundManager::LoadTrack(int viewCount, std::string_view soundBoxes, bool practice)
{
    if (!mConfig.mEnableSound)
        return;
    PauseThread();
    mRace.reset();
    mBoxes = std::make_unique<cSoundBoxSet>();
    mSystem->SetListenerCount(std::clamp(viewCount, 1, kMaxAudioViews));
    mRace = std::make_unique<cRaceSounds>(*mSystem, *mDatabase, practice);
    if (!soundBoxes.empty())
    {
        std::string error;
        if (!mBoxes->LoadText(soundBoxes, error))
            Report("sound boxes: " + error);
        mBoxes->BuildZones(mSystem->EventSystem());
        for (const sSoundBox& box : mBoxes->SoundBoxes())
            mRace->Assets().AddStatic(box.mName, box.mPosition);
    }
    mReverbApplied = false;
    mState = eManagerState::RaceLoaded;
}

void cSoundManager::UpdateReverb()
{
    Sound::sReverbProperties wanted;
    if (mState == eManagerState::RaceLoaded && mBoxes)
    {
        const Sound::sReverbProperties* zone = mBoxes->FindReverbZone(mThreadSnapshot.mViews[0].mPosition);
        wanted = zone ? *zone : mAmbienceReverb;
    }
    if (mReverbApplied && std::memcmp(&wanted, &mAppliedReverb, sizeof(wanted)) == 0)
        return;
    mSystem->EventSystem().SetReverb(wanted);
    mAppliedReverb = wanted;
    mReverbApplied = true;
}

void cSoundManager::Report(const std::string& text) const
{
    if (mConfig.mReport)
        mConfig.mReport(text.c_str(), mConfig.mReportUser);
}

void cSoundManager::UnloadRace()
{
    if (!mConfig.mEnableSound)
        return;
    // The thread goes idle first: the cue players and the race objects are its own until then.
    PauseThread();
    if (mFrontEnd)
        mFrontEnd->StopRaceCues();
    // The race's music ends with it.
    if (mStreams && mStreams->Kind(0) == eStreamKind::RaceMusic)
    {
        mStreams->Stop(0);
        mSlotKinds[0].store(int32_t(eStreamKind::None));
    }
    mRace.reset();
    mBoxes.reset();
    mSystem->SetListenerCount(1);
    mState = eManagerState::Idle;
}

void cSoundManager::EndRace()
{
    if (mConfig.mEnableSound && mState == eManagerState::RaceLoaded)
        UnloadRace();
}

void cSoundManager::Push(const sSoundCommand& command)
{
    std::lock_guard lock(mProxyLock);
    mGameQueue.Push(command);
}

void cSoundManager::PushIdCommand(eSoundCommand kind, int id, float value)
{
    if (!mConfig.mEnableSound)
        return;
    sSoundCommand command;
    command.mKind = kind;
    command.mId = id;
    command.mValue = value;
    Push(command);
}

void cSoundManager::QueueSound(int id, float volume)
{
    PushIdCommand(eSoundCommand::OneShot, id, volume);
}

void cSoundManager::PlaySound(int id, float volume)
{
    QueueSound(id, volume * mFrontEndVolume);
}

void cSoundManager::PlayStream(const char* name, int kind)
{
    if (!mConfig.mEnableSound || !mConfig.mEnableStreams)
        return;
    sSoundCommand command;
    command.mKind = eSoundCommand::PlayStream;
    std::snprintf(command.mName, sizeof(command.mName), "%s", name ? name : "");
    command.mStreamKind = kind;
    Push(command);
}

void cSoundManager::StopStream(int selector)
{
    PushIdCommand(eSoundCommand::StopStream, selector);
}

bool cSoundManager::IsStreamPending(int selector)
{
    if (!mConfig.mEnableSound || !mConfig.mEnableStreams || !mStreams)
        return false;
    {
        std::lock_guard lock(mProxyLock);
        for (int i = 0; i < mGameQueue.mCount; ++i)
            if (mGameQueue.mEntries[size_t(i)].mKind == eSoundCommand::PlayStream)
                return true;
    }
    const size_t slot = selector == int(eStreamKind::SecondVideo) ? 1 : 0;
    return mStreamInFlight.load() || mSlotKinds[slot].load() != int32_t(eStreamKind::None);
}

int cSoundManager::AddMovingAssetSound(const char* name)
{
    if (!mConfig.mEnableSound || !mRace || !name)
        return -1;
    // The groups are the thread's; it rests until the next hand-over.
    PauseThread();
    return mRace->Assets().AddMoving(name);
}

void cSoundManager::QueueAssetSound(int index, const Vector3& position)
{
    if (!mConfig.mEnableSound)
        return;
    sSoundCommand command;
    command.mKind = eSoundCommand::AssetPosition;
    command.mId = index;
    command.mPosition = position;
    Push(command);
}

void cSoundManager::StartLoop(int cue, float value)
{
    PushIdCommand(eSoundCommand::StartLoop, cue, value);
}

void cSoundManager::StopLoop(int cue)
{
    PushIdCommand(eSoundCommand::StopLoop, cue);
}

} // namespace Audio
