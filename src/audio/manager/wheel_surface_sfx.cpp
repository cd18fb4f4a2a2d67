#include "audio/manager/wheel_surface_sfx.h"

#include "audio/manager/sound_database.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>

namespace Audio
{

namespace
{

FloatTweakVariable gBankPan{-1.0f, "sound/Surfaces/BankPan", -5.0f, 5.0f}; ///< Metres sideways per unit of bank

constexpr float kLockSpeed = 2.2347221f; ///< 5 mph: below it a locked wheel is not heard
constexpr int kSurfaceParameterPitch = 1;

bool IsWetTrack(eSurface surface)
{
    return surface == eSurface::Track || surface == eSurface::DarkTrack;
}

} // namespace

cWheelSurfaceSFX::cWheelSurfaceSFX(eWheel wheel, int patch) : mWheel(wheel), mPatchKind(patch)
{
    // Half a wheelbase ahead of and behind the bike's centre.
    Local().SetPosition(Vector3(0.0f, 0.0f, wheel == eWheel::Front ? 1.0f : -1.0f));
}

void cWheelSurfaceSFX::Bind(const sAudioBike* bike)
{
    Silence();
    mLastRetrigger = bike ? bike->mPosition : Vector3();
    if (bike)
        Start();
    else
        Stop();
}

void cWheelSurfaceSFX::Silence()
{
    mSurface = eSurface::None;
    mPatch = nullptr;
    mTravel = 0.0f;
    mSuspensionSpeed = 0.0f;
    mGrounded = false;
    mVolume = 0.0f;
    SetEvent(nullptr);
}

void cWheelSurfaceSFX::Follow(const sAudioBike& bike, const sVehicleMix& mix, const sSoundModel* model,
                              float speedFactor, float lateralFactor, float dt)
{
    const cSoundDatabase& database = *mix.mDatabase;
    const sAudioWheel& w = bike.mWheels[size_t(mWheel)];
    const int forced = database.Debug().mForceWheelSurface;
    const eSurface surface = forced != 0 ? eSurface(forced) : w.mOnGround ? w.mSurface : eSurface::None;
    // A wheel in the air keeps the sound of where it left the ground.
    const eSurface current = surface != eSurface::None ? surface : mSurface;
    const bool wet = mix.mRainy && IsWetTrack(current);
    const sSurfaceMaterial* material = wet ? database.WetSurface() : database.MaterialForSurface(int(current));
    const sWheelPatch* patch = material ? material->mWheelPatches[mPatchKind] : nullptr;
    if (!patch)
    {
        if (mPatch)
            Silence();
        mSurface = current;
        mSuspensionSpeed = 0.0f;
        mGrounded = false;
        return;
    }
    if (current != mSurface || patch != mPatch || wet != mWetBound)
    {
        mSurface = current;
        mPatch = patch;
        mWetBound = wet;
        SetEvent(&patch->mEvent);
        if (!IsPlaying())
            Start();
        mFirstUpdate = true;
    }
    const sWheelPatch& k = *patch;
    float target = 0.0f;
    mGrounded = w.mOnGround;
    if (w.mOnGround)
    {
        const float offset = model ? model->mSuspensionOffset : 0.0f;
        const float scale = model ? model->mSuspensionScale : 1.0f;
        const float travel = std::clamp((offset + w.mSuspension) * scale, 0.0f, 1.0f);
        mSuspensionSpeed = dt > 1e-6f ? (travel - mTravel) / dt : 0.0f;
        mTravel = travel;
        const bool locked = w.mLock > 0.1f && bike.mSpeed > kLockSpeed;
        float v = k.Volume(ePatchVolume::MinSpeed) +
                  speedFactor * (k.Volume(ePatchVolume::MaxSpeed) - k.Volume(ePatchVolume::MinSpeed));
        if (speedFactor < 0.025f)
            v *= speedFactor * 40.0f;
        v += k.Volume(ePatchVolume::SideSpeed) * lateralFactor + k.Volume(ePatchVolume::Wheelspin) * w.mSpin;
        if (locked)
            v += k.Volume(ePatchVolume::WheelLock);
        if (mFirstUpdate)
            v += k.Volume(ePatchVolume::AttackLevel);
        v *= (speedFactor * k.Volume(ePatchVolume::Steer) * std::abs(bike.mSteer) + 1.0f) *
             (k.Volume(ePatchVolume::Acc) * bike.mLoad + 1.0f);
        v -= (1.0f - mTravel) * k.Volume(ePatchVolume::Suspension) * v;
        v *= k.Volume(ePatchVolume::Volume);
        target = v < k.Volume(ePatchVolume::MinThreshold)
                     ? 0.0f
                     : v * database.Master(eMasterVolume::Surface) * mix.mProfile->Volume(eProfileVolume::Surface);

        const float wheel = mWheel == eWheel::Rear ? 1.0f : 0.0f;
        float pitch = k.Pitch(ePatchPitch::Pitch) + k.Pitch(ePatchPitch::Speed) * speedFactor +
                      k.Pitch(ePatchPitch::SideSpeed) * lateralFactor + k.Pitch(ePatchPitch::Wheelspin) * w.mSpin +
                      k.Pitch(ePatchPitch::Steer) * std::abs(bike.mSteer) + k.Pitch(ePatchPitch::Acc) * bike.mLoad +
                      k.Pitch(ePatchPitch::WheelDiff) * wheel + k.Pitch(ePatchPitch::Suspension) * mTravel;
        if (locked)
            pitch += k.Pitch(ePatchPitch::WheelLock);
        Local().SetPitch(pitch);
        SetParameter(kSurfaceParameterPitch, pitch);

        if (k.mRetriggerRate > 1e-6f)
        {
            Vector3 moved;
            Vec3Sub(moved, bike.mPosition, mLastRetrigger);
            if (mFirstUpdate || moved.LengthSq() > k.mRetriggerRate * k.mRetriggerRate)
            {
                PlayOneShot(k.mEvent, std::max(target, mVolume), 0.0f);
                mLastRetrigger = bike.mPosition;
            }
        }
        const float pan = mix.mProfile->mPanWheelSFX ? bike.mBank * gBankPan.Value() : 0.0f;
        Local().SetPosition(Vector3(pan, 0.0f, mWheel == eWheel::Front ? 1.0f : -1.0f));
    }
    else
        mTravel = mSuspensionSpeed = 0.0f;
    // Rises are immediate; falls release at the patch's decay rate.
    if (target < mVolume)
        target = std::max(mVolume - (1.0f - k.Volume(ePatchVolume::DecayRate)) * (mVolume - target), 0.0f);
    mVolume = target;
    Local().SetVolume(mVolume);
    mFirstUpdate = false;
}

} // namespace Audio
