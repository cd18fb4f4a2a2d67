#include "audio/manager/front_end_sounds.h"

#include "audio/objects/audio_system.h"

namespace Audio
{

namespace
{

constexpr const char* kEventPaths[] = {
    "frontend/select", "frontend/back",   "frontend/move",    "frontend/refuse",   "race/start_beep",
    "race/start_go",   "hud/points_tick", "hud/points_bank",  "hud/points_drop",   "hud/helmet_blue",
    "hud/helmet_grey", "hud/countdown",   "frontend/busy_on", "frontend/busy_off",
};
static_assert(std::size(kEventPaths) == size_t(eFrontEndSound::Count));

bool IsRaceCue(int id)
{
    return id >= int(eFrontEndSound::StartBeep) && id <= int(eFrontEndSound::Countdown);
}

} // namespace

cFrontEndSounds::cFrontEndSounds(cAudioSystem& system)
    : mSystem(system), mMenuPlayer(new cAudioObjectEventOneShot()), mCuePlayer(new cAudioObjectEventOneShot()),
      mLoop(new cAudioObjectEvent())
{
    for (size_t i = 0; i < mNames.size(); ++i)
        mNames[i].Set(kEventPaths[i]);
    mSystem.AddChild(mMenuPlayer);
    mSystem.AddChild(mCuePlayer);
    mSystem.AddChild(mLoop);
    mMenuPlayer->Start();
    mCuePlayer->Start();
}

cFrontEndSounds::~cFrontEndSounds()
{
    mSystem.RemoveChild(mMenuPlayer);
    mSystem.RemoveChild(mCuePlayer);
    mSystem.RemoveChild(mLoop);
    delete mMenuPlayer;
    delete mCuePlayer;
    delete mLoop;
}

void cFrontEndSounds::Play(int id, float volume)
{
    if (id < 0 || id >= int(mNames.size()))
        return;
    cAudioObjectEventOneShot* player = IsRaceCue(id) ? mCuePlayer : mMenuPlayer;
    player->PlayAt(mNames[size_t(id)], volume, nullptr, nullptr);
}

void cFrontEndSounds::StartLoop(int cue)
{
    if (cue < 0 || cue >= int(mNames.size()))
        return;
    mLoop->SetEvent(&mNames[size_t(cue)]);
    mLoop->Start();
}

void cFrontEndSounds::StopLoop()
{
    mLoop->Stop();
}

void cFrontEndSounds::StopRaceCues()
{
    mCuePlayer->Stop();
    mLoop->Stop();
    mCuePlayer->Start();
}

} // namespace Audio
