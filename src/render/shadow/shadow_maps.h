#pragma once
// Real-time shadows of moving objects: for each local player a tight map close around the player's own bike
// and a wide map over the other bikes, both orthographic depth maps drawn from the sun and fitted every frame
// around their casters' bounding spheres. Receiving materials read both through global registers.

#include "core/maths/matrix33.h"
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"
#include "render/bucket/view.h"
#include "render/device/render_device.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Pigmo2
{
class cDepthBufferTexture;
class cRenderTargetTexture;
class cShaderRegisterDataFloat;
class cShaderRegisterDataSampler;
class cTexture;
} // namespace Pigmo2

namespace DualResShadowMap
{

/// The game's walk over the objects that cast into one map.
class cDRSMCasterIterator
{
public:
    virtual ~cDRSMCasterIterator() = default;
    virtual void Reset() = 0;
    /// Moves to the next caster (the first after Reset); false when there is none.
    virtual bool Next() = 0;
    virtual void GetSphere(Vector3& centre, float& radius) = 0;
    /// Puts the current caster's render items into the buckets.
    virtual void AddToBuckets() = 0;
    virtual void UpdateForView(Pigmo2::cView& lightView) = 0;
    /// Fraction of the casters' depth range by which the map reaches towards the sun.
    virtual float GetDepthExtension() = 0;
};

/// The world-to-map rows and the map of one half.
struct sShadowMapRegisters
{
    /// filtered: linear filtering with a white border (the wide map), else point sampling (the tight map).
    void Bind(const char* rowPrefix, const char* lookup, bool filtered = false);
    /// Every lookup reads as unshadowed.
    void Reset(const Pigmo2::cTexture* white);

    std::array<Pigmo2::cShaderRegisterDataFloat*, 4> mRows{};
    Pigmo2::cShaderRegisterDataSampler* mLookup = nullptr;
};

class cShadowMapPair;

class cShadowMapManager
{
public:
    static constexpr uint32_t kDefaultSize = 1024;
    static constexpr uint32_t kTightLimit = 512;

    /// Becomes the manager: binds the registers and makes the 1 x 1 white and black textures.
    cShadowMapManager();
    ~cShadowMapManager();
    cShadowMapManager(const cShadowMapManager&) = delete;
    cShadowMapManager& operator=(const cShadowMapManager&) = delete;
    static cShadowMapManager* Get();
    void ClearInstance();

    /// At race set-up: the map size and the shared depth buffer.
    void Prepare(uint32_t size);
    /// At race end: the depth buffer goes and the registers read as unshadowed.
    void Release();
    void ResetRegisters();

    /// The pair of the view being drawn; its maps are uploaded once for that view.
    void SetActivePair(cShadowMapPair* pair);
    cShadowMapPair* ActivePair() const { return mActivePair; }
    /// Receivers call it when applied; the first call for a view uploads the active pair's registers.
    void UploadForFrame(bool cutScene, float zBias);
    void ResetForObject();

    bool IsPrepared() const { return mPrepared; }
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    uint32_t Size() const { return mSize; }
    Pigmo2::cDepthBufferTexture* DepthBuffer() const { return mDepth.get(); }
    sShadowMapRegisters& TightRegisters() { return mTight; }
    sShadowMapRegisters& WideRegisters() { return mWide; }
    const Pigmo2::cTexture* WhiteTexture() const { return mWhite.get(); }
    const sClearParams& Clear() const { return mClear; }

private:
    sShadowMapRegisters mTight;
    sShadowMapRegisters mWide;
    std::unique_ptr<Pigmo2::cDepthBufferTexture> mDepth;
    std::unique_ptr<Pigmo2::cTexture> mWhite;
    std::unique_ptr<Pigmo2::cTexture> mBlack;
    sClearParams mClear;
    bool mPrepared = false;
    bool mEnabled = true;
    uint32_t mSize = kDefaultSize;
    cShadowMapPair* mActivePair = nullptr;
    bool mUploaded = false;
};

class cShadowMapPair
{
public:
    enum eHalf : uint32_t
    {
        kTight,
        kWide,
        kHalves,
    };

    /// After the manager's Prepare; simple shaders get no wide map.
    explicit cShadowMapPair(bool simpleShaders = false);
    ~cShadowMapPair();
    cShadowMapPair(const cShadowMapPair&) = delete;
    cShadowMapPair& operator=(const cShadowMapPair&) = delete;

    /// The direction the sunlight travels; kept at least 0.75 downwards.
    void SetLightDirection(const Vector3& direction);
    void SetIterators(eHalf half, cDRSMCasterIterator* fit, cDRSMCasterIterator* render);
    /// Draws both maps for the camera's view.
    void Render(Pigmo2::cView& camera);
    void UploadRegisters(float zBias);
    void ReleaseMaps();

    /// How casters are tested against the camera before the maps are fitted.
    enum class eSilhouette : uint32_t
    {
        Frustum,  ///< The sun is behind every side of the view: the view's frustum
        Everyone, ///< Every caster passes
        Planes,   ///< Two planes through the camera along the light bound what can shadow the view
    };
    /// Chooses the test for the camera, and for Planes builds the two planes.
    void ComputeViewSilhouette(const Pigmo2::cView& camera);
    /// Whether a caster may throw its shadow into the view last given to ComputeViewSilhouette.
    bool CasterInView(const Pigmo2::cView& camera, const Vector3& centre, float radius) const;
    eSilhouette Silhouette() const { return mSilhouette; }
    /// The Planes test's planes: normal, distance.
    const std::array<Vector4, 2>& SilhouettePlanes() const { return mSilhouettePlanes; }

    const Vector3& LightDirection() const { return mLight; }
    const Matrix33& LightBasis() const { return mBasis; }
    uint32_t CasterCount(eHalf half) const { return mHalves[half].mCasters; }
    Pigmo2::cView* LightView(eHalf half) { return mHalves[half].mView.get(); }
    Pigmo2::cRenderTargetTexture* Map(eHalf half) const { return mHalves[half].mMap.get(); }

private:
    struct sHalf
    {
        cDRSMCasterIterator* mFit = nullptr;
        cDRSMCasterIterator* mRender = nullptr;
        uint32_t mCasters = 0;
        bool mDrawn = false; ///< Drawn for the last view given to Render
        std::unique_ptr<Pigmo2::cView> mView;
        std::unique_ptr<Pigmo2::cRenderTargetTexture> mMap;
        std::unique_ptr<sRenderTargetSetup> mSetup;
        std::array<Vector4, 4> mPlanes{}; ///< World planes of the fitted map's sides: normal, distance
        Matrix44 mLightView;
        Matrix44 mLightProjection;
        sShadowMapRegisters* mRegisters = nullptr;
        uint32_t mSize = 0;
    };

    void MakeHalf(sHalf& half, uint32_t size, sShadowMapRegisters* registers);
    void FitLightView(sHalf& half, const Pigmo2::cView& camera);
    /// False when the half could not be drawn.
    bool DrawHalf(sHalf& half);

    Vector3 mLight{0.0f, -1.0f, 0.0f};
    Matrix33 mBasis;
    std::array<sHalf, kHalves> mHalves;
    eSilhouette mSilhouette = eSilhouette::Everyone;
    std::array<Vector4, 2> mSilhouettePlanes{};
};

/// The world-to-light rotation: x = normalise(up × L), y = L × x, z = L.
Matrix33 BuildLightBasis(const Vector3& light);
/// False when the sphere lies wholly behind one of the planes (normal, distance).
bool SphereInsidePlanes(const std::array<Vector4, 4>& planes, const Vector3& centre, float radius);

} // namespace DualResShadowMap
