#pragma once
// The outdoor light that every lit material shares: ambient, diffuse and specular colours, the sun's
// direction and the daylight scattering constants, all global shader registers. They start as a built-in
// clear day; while a track loads, the first of its materials that gives a register values replaces it.
// The same materials give the cloud shadow: a texture the lit surfaces read through two world-to-texture
// rows, whose w scrolls at the speed the loaded rows hold in w.

#include "core/maths/matrix44.h"
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"

#include <array>

namespace Pigmo2
{
class cShaderRegisterDataFloat;
class cTexture;
} // namespace Pigmo2

struct sDaylight
{
    Vector4 mAmbient{0.32f, 0.36f, 0.42f, 1.0f};
    Vector4 mDiffuse{1.05f, 0.98f, 0.88f, 1.0f};
    Vector4 mSpecular{0.9f, 0.88f, 0.82f, 32.0f};    ///< w: shininess
    Vector4 mSunDirection{0.36f, 0.8f, 0.48f, 0.0f}; ///< Towards the sun, unit
    /// Extinction per metre (r, g, b); w: the Mie phase offset added to the cosine.
    Vector4 mScatterC1{0.00022f, 0.0003f, 0.00045f, 1.05f};
    Vector4 mScatterC2{0.30f, 0.38f, 0.50f, 0.0f}; ///< Rayleigh in-scattering colour
    Vector4 mScatterC3{0.10f, 0.09f, 0.07f, 0.0f}; ///< Mie in-scattering colour
    Vector4 mTerrainReflectance{0.1f, 0.1f, 0.1f, 0.0f};
};

class cEnvironmentLighting
{
public:
    enum eRegister
    {
        kAmbient,
        kDiffuse,
        kSpecular,
        kSunDirection,
        kScatterC1,
        kScatterC2,
        kScatterC3,
        kTerrainReflectance,
        kRegisters,
    };

    /// Becomes the instance; finds the registers and writes the built-in daylight into them.
    cEnvironmentLighting();
    ~cEnvironmentLighting();
    cEnvironmentLighting(const cEnvironmentLighting&) = delete;
    cEnvironmentLighting& operator=(const cEnvironmentLighting&) = delete;
    static cEnvironmentLighting* Get();

    /// Before a track's model loads: the built-in daylight again, and its materials may replace it.
    void BeginTrackLoad();
    /// After the track's objects are built: materials leave the registers alone and the values are cached.
    void EndTrackLoad();
    /// While set, the first material record that names a register stores its values there.
    void SetAcceptFromMaterial(bool accept);
    /// Caches the registers' values (the colours the scale functions start from).
    void ReadBack();

    /// The cached colour's r, g, b times factor into its register; w stays.
    void ApplyAmbientScale(float factor);
    void ApplyDiffuseScale(float factor);
    void ApplySpecularScale(float factor);
    /// The cached ambient colour moved towards colour's r, g, b by amount (0: as cached, 1: that colour).
    void ApplyAmbientTowards(const Vector4& colour, float amount);

    /// Extinction and in-scattering between a point and the camera. view: world to view; sun: towards the sun.
    void ComputeScattering(const Vector3& position, Vector3& extinction, Vector3& inscattering, const Matrix44& view,
                           const Vector3& camera, const Vector3& sun) const;

    /// Binds the cube map that the bike paint reflects, or the shared default cube (transparent: the paint
    /// reflects the sky) for none. Each track load puts the default back.
    void SetCloudShadowCubemap(const Pigmo2::cTexture* cube);

    /// Moves the cloud shadow on by the frame's time step (seconds) at the speeds the track's rows give in w.
    void UpdateCloudShadow(float dt);
    /// The cloud shadow's texture rows for u and v; w is each one's scrolled offset.
    const Vector4& CloudRow(int which) const { return mCloudRows[which & 1]; }
    float CloudSpeed(int which) const { return mCloudSpeeds[which & 1]; }

    const Vector4& Cached(eRegister which) const { return mCached[which]; }
    const sDaylight& Daylight() const { return mDaylight; }

private:
    void WriteDaylight();
    void ApplyScale(eRegister which, float factor);

    sDaylight mDaylight;
    std::array<Pigmo2::cShaderRegisterDataFloat*, kRegisters> mRegisters{};
    std::array<Vector4, kRegisters> mCached{};
    /// "cloudshadow_Cloud_Shadow_MatU" and "..._MatV"; null when the register file has none.
    std::array<Pigmo2::cShaderRegisterDataFloat*, 2> mCloudRegisters{};
    std::array<Vector4, 2> mCloudRows{};
    std::array<float, 2> mCloudSpeeds{}; ///< Texture widths a second
};
