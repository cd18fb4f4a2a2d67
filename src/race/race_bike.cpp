#include "race/race_bike.h"

namespace
{

const sRaceRules& DefaultRules()
{
    static const sRaceRules rules;
    return rules;
}

} // namespace

Matrix43 sBikePose::Matrix() const
{
    Matrix43 matrix;
    Vector3Cross(matrix.Row(0), mUp, mForward);
    matrix.Row(1) = mUp;
    matrix.Row(2) = mForward;
    matrix.Translation() = mPosition;
    return matrix;
}

cRaceBike::cRaceBike(int index, PlayerGameData& data, const BikeModelData* model, const TrackSpline& spline)
    : mTracker(spline), mRider(std::make_unique<RaceRider>(*this)), mIndex(index), mGameData(&data), mModel(model),
      mRules(&DefaultRules())
{
    mProgress.mGridIndex = data.mPos;
    mControls.mManualGears = data.mManualGears;
    // The two enumerations share their values.
    mRacer.mController = static_cast<eControllerKind>(data.mType.Get());
    mRacer.mGridIndex = data.mPos;
    mRacer.mWetWeather = data.mWetWeather;
}

cRaceBike::~cRaceBike() = default;

void cRaceBike::ResetRaceProgress()
{
    const int32_t grid = mProgress.mGridIndex;
    mProgress = sRaceProgress{};
    mProgress.mGridIndex = grid;
    mEvents = sBikeEvents{};
    mSections = sSectionProgress{};
    mCrash.mRepositionedThisLap = false;
}

void cRaceBike::UpdateProgress(int32_t frame, bool leaderFinished)
{
    mTracker.Update(mPose.mPosition, 0);
    AdvanceProgress(frame, leaderFinished);
}

void cRaceBike::StartProgressWhereItStands(int32_t frame)
{
    mTracker.Update(mPose.mPosition, 0);
    const uint16_t fromLine = LapPositionFromLine();
    PlaceAtStart(mProgress, fromLine, fromLine >= kLapUnits / 2, frame);
}

uint16_t cRaceBike::LapPositionFromLine() const
{
    const uint16_t line = mTracker.Spline().StartLapPosition();
    return static_cast<uint16_t>(mDirection < 0 ? line - mTracker.LapPosition() : mTracker.LapPosition() - line);
}

void cRaceBike::AdvanceProgress(int32_t frame, bool leaderFinished)
{
    const uint16_t fromLine = LapPositionFromLine();
    const bool offTrack = mTracker.Lateral() < -1.0f || mTracker.Lateral() > 1.0f;
    StepProgress(mProgress, fromLine, offTrack, frame, leaderFinished, *mRules);
    if (mProgress.mLaps.mLineCrossed)
        mCrash.mRepositionedThisLap = false;
    mRacer.mFinishedRace = mProgress.mFinished;
}
