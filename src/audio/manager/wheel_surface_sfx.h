#pragma once
// One wheel's sound on the surface under it: the loop of one of the two wheel patches of the surface's
// material (a kerb's rumble over the tyres' roll, say), its volume and pitch shaped by the bike's speed,
// sliding, steering, throttle and suspension with the coefficients of the patch.

#include "audio/manager/engine_sfx.h"

namespace Audio
{

struct sSoundModel;
struct sWheelPatch;

class cWheelSurfaceSFX : public cAudioObjectEvent
{
public:
    enum class eWheel : int32_t
    {
        Front = 0,
        Rear = 1,
    };

    /// `patch` 0 plays the material's first wheel patch, 1 its second.
    cWheelSurfaceSFX(eWheel wheel, int patch);

    /// A new bike, or none: silent until the next surface is bound.
    void Bind(const sAudioBike* bike);
    /// `speedFactor` and `lateralFactor` are the vehicle sound's, 0..1; the wheel's own ground, suspension and
    /// slip are its block of the bike's state.
    void Follow(const sAudioBike& bike, const sVehicleMix& mix, const sSoundModel* model, float speedFactor,
                float lateralFactor, float dt);

    const sWheelPatch* Patch() const { return mPatch; }
    float Volume() const { return mVolume; }
    eWheel Wheel() const { return mWheel; }
    /// 0..1 as the sound model maps the wheel's travel; 0 in the air.
    float Travel() const { return mTravel; }
    /// Per second; 0 in the air.
    float SuspensionSpeed() const { return mSuspensionSpeed; }
    /// The wheel touched a surface with a sound at the last update.
    bool Grounded() const { return mGrounded; }

private:
    void Silence();

    eWheel mWheel;
    int mPatchKind;
    eSurface mSurface = eSurface::None;  ///< Under the wheel, kept while it is in the air
    const sWheelPatch* mPatch = nullptr; ///< Bound to the current surface
    bool mWetBound = false;
    float mTravel = 0.0f;
    float mSuspensionSpeed = 0.0f;
    bool mGrounded = false;
    float mVolume = 0.0f;
    bool mFirstUpdate = true;
    Vector3 mLastRetrigger;
};

} // namespace Audio
