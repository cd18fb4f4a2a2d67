#pragma once
// The vegetation manager: the face-me card sets that grass renderables share, the tree types, the wind, the
// vegetation shader registers and the four vegetation buckets. Vegetation renderables and tree parts write
// their constants through it just before they are drawn.

#include "core/maths/matrix44.h"
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class cRenderableBucketManager;

namespace Pigmo2
{
class cRenderableBucket;
class cShaderRegisterDataFloat;
} // namespace Pigmo2

namespace Veggie
{

/// One card shape of a face-me set: size, texture rectangle and fade.
struct sFaceMeCard
{
    float mWidth = 0.0f, mHeight = 0.0f;                          ///< Metres
    float mUMin = 0.0f, mVMin = 0.0f, mUMax = 0.0f, mVMax = 0.0f; ///< Texture rectangle
    float mFade0 = 0.0f, mFade1 = 0.0f;
};

/// The card shapes of vegetation renderables; stored in the model as the header and the used entries.
struct sFaceMeSet
{
    static constexpr uint32_t kMaxCards = 16;
    static constexpr uint32_t kBoosterAKind = 1;

    uint32_t mCount = 0;    ///< Cards used, at most kMaxCards
    uint32_t mKind = 0;     ///< kBoosterAKind selects alpha booster A, any other value B
    float mDistance = 0.0f; ///< Metres added to a renderable's sphere radius for its cull distance
    uint32_t mReserved = 0; ///< Read nowhere; still part of the set's identity
    std::array<sFaceMeCard, kMaxCards> mCards{};
};
static_assert(sizeof(sFaceMeSet) == 16 + 16 * 32);

/// One card of a tree type's leaves.
struct sTreeCardParameter
{
    Vector3 mSize;  ///< x width, y height (metres), z kept
    Vector3 mPivot; ///< x and y as fractions of the width and height, z kept
};

struct sTreeType
{
    static constexpr uint32_t kMaxCards = 8;
    /// Room in the face-me vectors: two cards of eight vectors.
    static constexpr uint32_t kFacingCards = 2;
    static constexpr uint32_t kFaceMeVectors = 16;

    uint32_t mKey = 0;
    std::vector<sTreeCardParameter> mCards;
    std::array<Vector4, kFaceMeVectors> mFaceMe{};
};

/// Values the manager starts with; the race may change them between frames.
struct sVeggieSettings
{
    float mTreeAlphaNear = 1.0f;
    float mTreeAlphaFar = 1.0f;
    float mTreeAlphaDistance = 200.0f; ///< Metres
    float mWindStrength = 0.3f;
    float mAlphaBoosterA = 1.0f;
    float mAlphaBoosterB = 1.0f;
    Vector3 mTint{1.0f, 1.0f, 1.0f};
};

/// How a vegetation bucket draws its see-through cards.
enum class eVeggieBucketMode : uint32_t
{
    AlphaTest = 0,
    AlphaTestStrict = 2,
    Blend = 3,
};

class cVeggieManager
{
public:
    static constexpr uint32_t kMaxFaceMeSets = 64;
    static constexpr uint32_t kMaxTreeTypes = 64;
    static constexpr uint32_t kWindMatrices = 4;
    static constexpr uint32_t kBucketCapacity = 4096;
    static constexpr float kAlphaReference = 84.0f;

    /// Becomes the manager that Get answers; finds the vegetation registers in the global register table.
    cVeggieManager();
    ~cVeggieManager();
    cVeggieManager(const cVeggieManager&) = delete;
    cVeggieManager& operator=(const cVeggieManager&) = delete;

    /// Null when there is none.
    static cVeggieManager* Get();

    /// "veggie_alphatomask", "veggie_opaque", "faceme_veggie_trees" and "faceme_veggies", then their states.
    void CreateBuckets(cRenderableBucketManager& manager);
    /// Records each see-through bucket's states for its mode.
    void ApplyBucketStates();
    /// Once a frame before the views: bucket modes, tint, the trees' facing cards, the wind and the clock.
    void FrameUpdate(float dt, bool paused);

    /// The index of an equal set already held, or of the set added; -1 (with a debug line) when full.
    int32_t AddFaceMeSet(const sFaceMeSet& set);
    void ApplyFaceMeSet(int32_t index);
    /// The index of the type with this key (whose cards stay), or of the type added; -1 when full.
    int32_t AddTreeType(uint32_t key, std::span<const sTreeCardParameter> cards);
    void SetTreeConstants(int32_t type, const Vector3& position);
    /// Where a vegetation renderable's cards are placed from.
    void SetWorldOffset(const Vector3& offset);
    void UpdateTreeFaceMe();
    void UpdateWind(float dt);

    /// The camera of the view about to be drawn. The next vegetation renderable writes its set again.
    void BeginView(const Vector3& position, const Vector3& forward);
    void SetCurrentSet(int32_t index) { mCurrentSet = index; }
    int32_t CurrentSet() const { return mCurrentSet; }

    /// A new track: no face-me sets and no tree types.
    void ResetForTrack();
    /// Forgets the tree types and stops being the manager that Get answers.
    void Release();

    uint32_t FaceMeSetCount() const { return uint32_t(mSets.size()); }
    const sFaceMeSet& FaceMeSet(uint32_t i) const { return mSets[i]; }
    uint32_t TreeTypeCount() const { return uint32_t(mTreeTypes.size()); }
    const sTreeType& TreeType(uint32_t i) const { return mTreeTypes[i]; }
    const Matrix44& WindMatrix(uint32_t i) const { return mWind[i]; }
    float Time() const { return mTime; }
    eVeggieBucketMode BucketMode(uint32_t i) const { return mBucketModes[i]; }

    sVeggieSettings mSettings;

private:
    enum eRegister : uint32_t
    {
        kTreeWind,
        kTreeWorldPos,
        kTreeFaceMe,
        kTreeSelfShadow,
        kTreeAlphaBooster,
        kWorldOffset,
        kScale,
        kExpand,
        kUvAndFade,
        kAlphaBooster,
        kTint,
        kRegisterCount,
    };
    /// The see-through buckets whose states follow a mode.
    static constexpr uint32_t kModeBuckets = 3;

    void Write(eRegister r, std::span<const Vector4> values);
    void WriteOne(eRegister r, const Vector4& value) { Write(r, {&value, 1}); }

    std::vector<sFaceMeSet> mSets;
    std::vector<sTreeType> mTreeTypes;
    int32_t mCurrentSet = -1;
    Vector3 mCameraPosition;
    Vector3 mCameraForward{-1.0f, 0.0f, 0.0f};
    std::array<Matrix44, kWindMatrices> mWind{};
    std::array<float, kWindMatrices> mWindPhase{};
    float mPreviousWindStrength = 0.0f;
    bool mWindStarted = false;
    float mTime = 0.0f; ///< Seconds
    std::array<Pigmo2::cShaderRegisterDataFloat*, kRegisterCount> mRegisters{};
    std::array<Pigmo2::cRenderableBucket*, kModeBuckets> mModeBuckets{};
    std::array<eVeggieBucketMode, kModeBuckets> mBucketModes{};
    std::array<float, kModeBuckets> mAlphaReferences{kAlphaReference, kAlphaReference, kAlphaReference};
};

} // namespace Veggie
