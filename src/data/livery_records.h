#pragma once
// The saved records of liveries, decals, custom bikes and the custom rider. They are stored in profiles,
// settings and replay headers as they lie in memory, so every byte is a named member and every size is
// checked; the byte order is little-endian.
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "saved records are little-endian");

struct sColour4
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
};
static_assert(sizeof(sColour4) == 4);

enum class eDecalType : uint8_t
{
    Empty = 0,
    Text = 1,
    Square = 2,
    Circle = 3,
    HalfCircle = 4,
    Triangle = 5,
    PixelLogo = 6,
    PersonalLogo = 7, ///< The player's own decal set, drawn inside the layer's box
};
inline constexpr int kDecalTypes = 8;

/// One layer of a decal set. Sizes and positions are in 1/256 of the decal area, skew in 1/128 of shear.
struct DecalLayer
{
    static constexpr uint8_t kTypeMask = 0x3F;
    static constexpr uint8_t kFlipX = 0x80;
    static constexpr uint8_t kFlipY = 0x40;
    static constexpr uint8_t kMinSize = 9; ///< The smallest size the editor gives

    uint8_t mRed = 255, mGreen = 255, mBlue = 255;
    uint8_t mLogo = 0;                ///< Pixel-logo index
    uint8_t mSizeX = 64, mSizeY = 64; ///< 9..255 when edited
    uint8_t mRotation = 0;            ///< 256 steps a turn
    int8_t mSkewX = 0, mSkewY = 0;    ///< -127..127
    int8_t mPosX = 0, mPosY = 0;      ///< -127..127 from the area's centre
    uint8_t mTypeAndFlips = 0;        ///< Low 6 bits the type; kFlipX, kFlipY
    char mText[8] = {};               ///< Latin-1; not terminated when all 8 are used

    /// The stored type number (may be past the known types in a damaged record).
    int TypeNumber() const { return mTypeAndFlips & kTypeMask; }
    /// The type, Empty for a number past the known types.
    eDecalType Type() const
    {
        return TypeNumber() < kDecalTypes ? static_cast<eDecalType>(TypeNumber()) : eDecalType::Empty;
    }
    void SetType(eDecalType type) { mTypeAndFlips = uint8_t((mTypeAndFlips & ~kTypeMask) | uint8_t(type)); }
    bool FlippedX() const { return (mTypeAndFlips & kFlipX) != 0; }
    bool FlippedY() const { return (mTypeAndFlips & kFlipY) != 0; }

    /// The text as a terminated string, in a buffer that the next call overwrites.
    const char* GetText() const;
};
static_assert(sizeof(DecalLayer) == 20);
static_assert(offsetof(DecalLayer, mLogo) == 3 && offsetof(DecalLayer, mSizeX) == 4 &&
              offsetof(DecalLayer, mRotation) == 6 && offsetof(DecalLayer, mSkewX) == 7 &&
              offsetof(DecalLayer, mPosX) == 9 && offsetof(DecalLayer, mTypeAndFlips) == 11 &&
              offsetof(DecalLayer, mText) == 12);

/// Copies up to 8 characters, zero-filling the rest; returns how many were copied.
int CopyShortText8(char (&layerText)[8], const char* text);

struct LiveryDecals
{
    DecalLayer mLayers[8];
    void Reset();
};
static_assert(sizeof(LiveryDecals) == 160);

struct CustomLiveryEntry
{
    int32_t mStyle = 1; ///< 0 custom paint, 1 the preset livery
    sColour4 mBaseColour{100, 100, 100, 255};
    LiveryDecals mDecals;
    void Reset();
};
static_assert(sizeof(CustomLiveryEntry) == 168 && offsetof(CustomLiveryEntry, mDecals) == 8);

enum class eLookKind : int32_t
{
    ChampionshipRider = 0,
    StreetRacer = 1,
    StreetFighter = 2,
};

/// A rider's look: the look table entry, helmets, colours and the two decal sets.
struct LiveryDesign
{
    int32_t mLook = 0;
    eLookKind mLookKind = eLookKind::ChampionshipRider;
    int32_t mRacerHelmet = 0;
    int32_t mFighterHelmet = 0;
    sColour4 mBaseColour{0, 130, 195, 255};
    sColour4 mHelmetColour{255, 255, 255, 255};
    LiveryDecals mFront;
    LiveryDecals mRear;
    void Reset();
    /// Takes an entry of the class's look table (gameType 1 the street one) and the look kind its type
    /// names; an index past the table takes the first entry.
    void SetLook(int32_t index, int32_t gameType);
    /// The helmet index of the table the look kind wears: the street-fighter one for a street fighter.
    int32_t& Helmet() { return mLookKind == eLookKind::StreetFighter ? mFighterHelmet : mRacerHelmet; }
    int32_t Helmet() const { return mLookKind == eLookKind::StreetFighter ? mFighterHelmet : mRacerHelmet; }
};
using RiderAppearance = LiveryDesign;
static_assert(sizeof(LiveryDesign) == 344);
static_assert(offsetof(LiveryDesign, mBaseColour) == 16 && offsetof(LiveryDesign, mHelmetColour) == 20 &&
              offsetof(LiveryDesign, mFront) == 24 && offsetof(LiveryDesign, mRear) == 184);

inline constexpr int kBikePartSlots = 32;

/// The custom bike record of a career bike.
struct BikeCustomisation
{
    int32_t mLivery = 0;
    CustomLiveryEntry mPaint;
    int32_t mOwnedParts[kBikePartSlots] = {};
    int32_t mFittedParts[kBikePartSlots] = {};
    void Reset();
};
static_assert(sizeof(BikeCustomisation) == 428 && offsetof(BikeCustomisation, mOwnedParts) == 172 &&
              offsetof(BikeCustomisation, mFittedParts) == 300);

/// A rider's persistent part as saved: number and country first.
struct sSavedRiderData
{
    int32_t mNumber = 32;
    int32_t mCountry = 0;
    int32_t mBikeModel = 0;
    int32_t mCornering = 0; ///< The experience, which the credit distribution reads and writes
    int32_t mBraking = 0;
    int32_t mTopSpeed = 0;
    int32_t mAcceleration = 0;
    float mRatings[6] = {};
    int32_t mTextureNumbers[3] = {};
    int32_t mReserved = 0;
};
static_assert(sizeof(sSavedRiderData) == 68);

inline constexpr int kSavedNameLength = 120;

/// The player-made part of a custom rider.
struct CustomRiderBlock
{
    char mDisplayName[kSavedNameLength] = {};
    char mEditName[kSavedNameLength] = {};
    LiveryDecals mPersonalLogo;
    RiderAppearance mChampionshipLook;
    RiderAppearance mStreetLook;

    /// Both names to name (empty for null), both looks and the logo to their defaults.
    void Init(const char* name);
};
static_assert(sizeof(CustomRiderBlock) == 1088);

/// Copies text into a fixed field, cut at a character boundary and always terminated.
void CopySavedText(char* field, size_t size, const char* text);
template <size_t N>
void CopySavedText(char (&field)[N], const char* text)
{
    CopySavedText(field, N, text);
}
/// True when the field holds a terminator.
template <size_t N>
bool IsTerminated(const char (&field)[N])
{
    for (char c : field)
        if (c == '\0')
            return true;
    return false;
}
