#include "net/game/session_race.h"

namespace NetGame
{
void sParticipant::Reset()
{
    mIsAI = false;
    mGridValue = 0;
    mReportedResult = -1;
    mConfirmedResult = -1;
    mFinished = 0;
    mScore = 0;
    mInfo.Clear();
    mOwnerId = 0;
    mControllerId = 0;
}

void sSessionRace::Reset()
{
    mParticipantCount = 0;
    for (sParticipant& entry : mParticipants)
        entry.Reset();
    mRaceNumber = 0;
    mAcknowledgedRaceNumber = 0;
    mRaceKind = eRaceKind::Normal;
    mTrack = 0;
    mQualifying = 0;
    mOptionsChanged = false;
    mJoinable = false;
    mSpectatorCount = 0;
    mSecondsLeft = -1;
    mProgress = -1;
    mLaps = 0;
    mStartPending = false;
    mScheduleMovedFor = 0;
}

uint32_t sSessionRace::ConfirmedResultsDigest() const
{
    if (mParticipantCount <= 0)
        return 0;
    uint32_t digest = 2166136261u;
    const auto mix = [&digest](uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8)
            digest = (digest ^ ((word >> shift) & 0xFFu)) * 16777619u;
    };
    mix(mRaceNumber);
    mix(static_cast<uint32_t>(mParticipantCount));
    for (int32_t i = 0; i < mParticipantCount; ++i)
    {
        if (mParticipants[i].mConfirmedResult < 0)
            return 0;
        mix(static_cast<uint32_t>(mParticipants[i].mConfirmedResult));
    }
    return digest == 0 ? 1 : digest;
}

bool sSessionRace::IsSpectator(uint16_t peerId) const
{
    for (int32_t i = 0; i < mSpectatorCount; ++i)
        if (MachineOf(mSpectators[i]) == MachineOf(peerId))
            return true;
    return false;
}

bool RaceOptionsInRange(const RaceOptions& o, int32_t trackCount)
{
    if (o.mTrackOrder > 2 || o.mWeather > 3 || o.mMirrored > 2 || o.mReversed > 2 ||
        o.mScheduleCount > kScheduleLength || o.mScheduleCursor > kScheduleLength || o.mAiSkill > 100 ||
        o.mCollisions > 2 || o.mGrid > 5 || o.mAiDifficulty > 4 || o.mScoring > 5 || o.mTagMode > 2 || o.mLaps > 50)
        return false;
    for (int32_t i = 0; i < o.mScheduleCount; ++i)
        if (ScheduleEntryTrack(o.mSchedule[i]) >= trackCount || ScheduleEntryOption(o.mSchedule[i]) > 2)
            return false;
    return true;
}
} // namespace NetGame
