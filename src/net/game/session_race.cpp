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
