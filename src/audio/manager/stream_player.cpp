#include "audio/manager/stream_player.h"

#include "audio/manager/sound_database.h"

#include "core/debug_output.h"

#include <algorithm>
#include <cstdio>

namespace Audio
{

namespace
{

constexpr const char* kLogoNames[] = {"korvan", "ostrel", "quellon", "partner"};

int SlotOf(eStreamKind kind)
{
    return kind == eStreamKind::SecondVideo ? 1 : 0;
}

} // namespace

cStreamPlayer::cStreamPlayer(Sound::cEventSystem& events, std::string folder, const cSoundDatabase* database)
    : mEvents(events), mFolder(std::move(folder)), mDatabase(database)
{
}

cStreamPlayer::~cStreamPlayer()
{
    for (sSlot& slot : mSlots)
        Release(slot);
}

void cStreamPlayer::Release(sSlot& slot)
{
    if (slot.mStream)
        slot.mStream->Stop();
    slot.mStream.reset();
    slot.mKind = eStreamKind::None;
}

void cStreamPlayer::Play(const std::string& name, eStreamKind kind)
{
    if (kind == eStreamKind::None)
        return;
    for (const char* logo : kLogoNames)
        if (name == logo)
            return;
    sSlot& slot = mSlots[size_t(SlotOf(kind))];
    Release(slot);
    slot.mName = kind == eStreamKind::RaceMusic && name.empty() ? NextRaceTrack() : name;
    slot.mKind = kind;
    // The front-end music loops inside the stream, so its loop point has no gap.
    slot.mStream = mEvents.OpenStream(mFolder + slot.mName + ".ogg", kind == eStreamKind::FrontEndMusic);
    if (!slot.mStream)
        slot.mKind = eStreamKind::None;
    DebugPrintf("Stream %s %s\n", slot.mName.c_str(), slot.mStream ? "opened" : "could not be opened");
}

void cStreamPlayer::Stop(int selector)
{
    Release(mSlots[selector == int(eStreamKind::SecondVideo) ? 1 : 0]);
}

bool cStreamPlayer::IsPlaying(int slot) const
{
    const sSlot& s = mSlots[size_t(slot)];
    return s.mStream && s.mStream->State() == Sound::eStreamState::Playing;
}

float cStreamPlayer::Volume(eStreamKind kind, float raceMusic, float frontEndMusic) const
{
    float volume = 1.0f;
    if (kind == eStreamKind::RaceMusic)
        volume = std::clamp(raceMusic, 0.0f, 1.0f) * (mDatabase ? mDatabase->Master(eMasterVolume::Music) : 1.0f);
    else if (mDatabase && kind == eStreamKind::FrontEndMusic)
        volume = std::clamp(frontEndMusic, 0.0f, 1.0f) * mDatabase->Master(eMasterVolume::FrontEndMusic);
    else if (kind == eStreamKind::FrontEndMusic)
        volume = std::clamp(frontEndMusic, 0.0f, 1.0f);
    return std::clamp(volume, 0.0001f, 1.0f);
}

std::string cStreamPlayer::NextRaceTrack()
{
    // A new round never opens with the track that closed the last one.
    if (std::all_of(mPlayed.begin(), mPlayed.end(), [](bool played) { return played; }))
    {
        mPlayed.fill(false);
        if (mLastTrack >= 0)
            mPlayed[size_t(mLastTrack)] = true;
    }
    int pick = 0;
    do
    {
        mShuffle = mShuffle * 1664525u + 1013904223u;
        pick = int((mShuffle >> 16) % kRaceTracks);
    } while (mPlayed[size_t(pick)]);
    mPlayed[size_t(pick)] = true;
    mLastTrack = pick;
    char name[16];
    std::snprintf(name, sizeof(name), "track%02d", pick + 1);
    return name;
}

void cStreamPlayer::Update(float raceMusic, bool busy, float frontEndMusic)
{
    // A held game fades every stream out in about 14 updates; they come back in about 20.
    mFade = busy ? std::max(mFade - 0.075f, 0.0f) : std::min(mFade + 0.05f, 1.0f);
    for (sSlot& slot : mSlots)
    {
        if (!slot.mStream)
            continue;
        slot.mStream->SetVolume(std::max(Volume(slot.mKind, raceMusic, frontEndMusic) * mFade, 0.0001f));
        switch (slot.mStream->State())
        {
        case Sound::eStreamState::Ready: slot.mStream->Play(); break;
        case Sound::eStreamState::Failed: Release(slot); break;
        case Sound::eStreamState::Ended:
            if (slot.mKind == eStreamKind::RaceMusic)
                Play({}, eStreamKind::RaceMusic);
            else if (slot.mKind == eStreamKind::FrontEndMusic)
                Play(std::string(slot.mName), eStreamKind::FrontEndMusic);
            else
                Release(slot);
            break;
        default: break;
        }
    }
}

} // namespace Audio
