#pragma once

/// PID controller whose output lies in [−1, 1] and moves towards its target at a limited rate. Each
/// term is clamped to [−1, 1]; the integral term holds while the output is at a limit.
class PidController
{
public:
    /// userA and userB are kept for the owner, which reads them itself; the controller never does.
    PidController(float gainP, float gainI, float gainD, float responseTime, float userA = 0.0f, float userB = 0.0f);

    /// Output, terms and previous input 0, the next update the first; the parameters stay.
    void Reset();
    /// One step; dt = 0 does nothing.
    void Update(float dt, float inputP, float inputI, float inputD);
    /// One step with the same error for all three inputs.
    void Update(float dt, float error) { Update(dt, error, error, error); }
    /// Moves the output towards target (clamped to [−1, 1]) by at most dt/responseTime; at once when the
    /// response time is 0.
    void MoveOutput(float dt, float target);

    float Output() const { return mOutput; }
    float TermP() const { return mTermP; }
    float TermI() const { return mTermI; }
    float TermD() const { return mTermD; }

    float mUserA;
    float mUserB;
    float mResponseTime; ///< Seconds the output needs to travel a distance of 1; 0 = no limit
    float mOutput = 0.0f;
    float mGainP;
    float mGainI;
    float mGainD;
    float mTermP = 0.0f;
    float mTermI = 0.0f;
    float mTermD = 0.0f;
    float mPreviousInput = 0.0f; ///< Derivative input of the previous update
    bool mFirst = true;          ///< No derivative on the first update
};
