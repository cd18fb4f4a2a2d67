#include "core/maths/pid_controller.h"

#include "core/maths/scalar.h"

PidController::PidController(float gainP, float gainI, float gainD, float responseTime, float userA, float userB)
    : mUserA(userA), mUserB(userB), mResponseTime(responseTime), mGainP(gainP), mGainI(gainI), mGainD(gainD)
{
}

void PidController::Reset()
{
    mOutput = 0.0f;
    mTermP = 0.0f;
    mTermI = 0.0f;
    mTermD = 0.0f;
    mPreviousInput = 0.0f;
    mFirst = true;
}

void PidController::Update(float dt, float inputP, float inputI, float inputD)
{
    if (dt == 0.0f)
        return;
    mTermP = inputP * mGainP;
    ClampFloat(mTermP, -1.0f, 1.0f);
    if (mGainI == 0.0f)
    {
        mTermI = 0.0f;
    }
    else if (mOutput > -1.0f && mOutput < 1.0f)
    {
        // No wind-up: the integral only moves while the output is free to follow it.
        mTermI += dt * mGainI * inputI;
        ClampFloat(mTermI, -1.0f, 1.0f);
    }
    if (mGainD == 0.0f || mFirst)
    {
        mTermD = 0.0f;
    }
    else
    {
        mTermD = (inputD - mPreviousInput) / dt * mGainD;
        ClampFloat(mTermD, -1.0f, 1.0f);
    }
    mFirst = false;
    mPreviousInput = inputD;
    MoveOutput(dt, mTermP + mTermI + mTermD);
}

void PidController::MoveOutput(float dt, float target)
{
    ClampFloat(target, -1.0f, 1.0f);
    if (mResponseTime == 0.0f)
    {
        mOutput = target;
        return;
    }
    const float step = dt / mResponseTime;
    if (mOutput < target)
        mOutput = mOutput + step < target ? mOutput + step : target;
    else if (mOutput > target)
        mOutput = mOutput - step > target ? mOutput - step : target;
}
