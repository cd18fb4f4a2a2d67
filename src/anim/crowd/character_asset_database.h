#pragma once
// What crowd people can look like, from "crowds/crowd_asset_db.xml": the two level-of-detail models and their
// skeleton, the parts of a model (one flag bit each), the genders that say which parts combine, the atlas's
// quadrants and the named tiles in them, and the outfits (parts and a tile per quadrant) that spectators and
// crews wear. Random choices draw from the crowd generator in a fixed order.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SkinnedModel
{

class cCrowdXml;

/// The atlas's tile offsets: the offset of tile k of quadrant q, in atlas units.
class cTextureInfo
{
public:
    struct sQuadrant
    {
        float mX = 0, mY = 0, mWidth = 0, mHeight = 0; ///< 0 .. 1 of the atlas
        int32_t mRows = 0, mColumns = 0;
    };
    explicit cTextureInfo(std::vector<sQuadrant> quadrants);

    int32_t QuadrantCount() const { return int32_t(mQuadrants.size()); }
    const sQuadrant& Quadrant(int32_t q) const { return mQuadrants[size_t(q)]; }
    int32_t TileCount(int32_t q) const;
    /// (0, 0) for a quadrant or tile outside the tables.
    std::array<float, 2> TileOffset(int32_t q, int32_t tile) const;

private:
    std::vector<sQuadrant> mQuadrants;
};

class cCharacterAssetDatabase
{
public:
    static constexpr int32_t kMaxModels = 2;
    static constexpr int32_t kMaxParts = 13;
    static constexpr int32_t kMaxGenders = 2;
    static constexpr int32_t kMaxGenderParts = 4;
    static constexpr int32_t kMaxQuadrants = 22;
    static constexpr int32_t kMaxRandomTiles = 64;
    static constexpr int32_t kMaxPlacements = 16;

    struct sGender
    {
        std::string mName;
        uint32_t mBodyFlag = 0;
        uint32_t mPartMask = 0;
        std::vector<uint32_t> mTorsos, mLegs;
    };
    struct sPart
    {
        std::string mName;
        uint32_t mFlag = 0;
        int32_t mFrequency = 0;
        uint32_t mNodeHashes[kMaxModels] = {};
    };
    struct sModelEntry
    {
        std::string mName, mSkeleton;
    };
    struct sTexture
    {
        std::string mName;
        int32_t mQuadrant = -1;
        int32_t mTile = 0;
    };
    struct sQuadrantRecord
    {
        std::string mName;
        cTextureInfo::sQuadrant mArea;
        int32_t mTileWidth = 0, mTileHeight = 0;
    };
    struct sOutfit
    {
        uint32_t mParts = 0;
        std::array<int32_t, kMaxQuadrants> mTiles{};
    };
    struct sPlacement
    {
        int32_t mStart = 0, mCount = 0;
    };

    static cCharacterAssetDatabase& Get();

    /// Reads the file once; false, unloaded, with a debug line naming it, when it cannot be read or names no
    /// model, part or quadrant.
    bool Load(const char* path);
    void Release();
    bool IsLoaded() const { return mLoaded; }

    uint32_t FindPartFlag(const std::string& name) const;
    int32_t FindQuadrant(const std::string& name) const;
    int32_t FindTextureTile(const std::string& name, int32_t quadrant) const;
    uint32_t RandomParts(int32_t gender);
    const std::array<int32_t, kMaxQuadrants>& RandomTiles();
    /// Null for an index outside the outfits.
    const sOutfit* GetOutfit(int32_t index, bool crew) const;
    /// Always an existing outfit (0 when there is none at all, which Load refuses).
    int32_t ChooseOutfit(int32_t placement);
    int32_t FindPlacementOfOutfit(int32_t outfit) const;

    int32_t ModelCount() const { return int32_t(mModels.size()); }
    const sModelEntry& Model(int32_t i) const { return mModels[size_t(i)]; }
    int32_t PartCount() const { return int32_t(mParts.size()); }
    const sPart& Part(int32_t i) const { return mParts[size_t(i)]; }
    int32_t GenderCount() const { return int32_t(mGenders.size()); }
    int32_t QuadrantCount() const { return int32_t(mQuadrants.size()); }
    int32_t OutfitCount() const { return int32_t(mOutfits.size()); }
    int32_t DefinedOutfits() const { return mDefinedOutfits; }
    int32_t CrewOutfitCount() const { return int32_t(mCrewOutfits.size()); }
    int32_t PlacementCount() const { return int32_t(mPlacements.size()); }
    uint32_t AnimPropMask() const { return mAnimPropMask; }
    const cTextureInfo* TextureInfo() const { return mTextureInfo.get(); }
    /// Outfits are writable: the crowd adapts them to the weather.
    sOutfit* MutableOutfit(int32_t index);

private:
    void ReadModels(cCrowdXml& x);
    void ReadParts(cCrowdXml& x);
    void ReadGenders(cCrowdXml& x);
    void ReadQuadrants(cCrowdXml& x);
    void ReadTextures(cCrowdXml& x);
    void ReadOutfits(cCrowdXml& x, bool crew);
    void ReadPlacements(cCrowdXml& x);
    void FillPlacementOutfits();
    uint32_t PartFlags(const std::string& list) const;

    std::vector<sModelEntry> mModels;
    std::vector<sPart> mParts;
    std::vector<sGender> mGenders;
    std::vector<sQuadrantRecord> mQuadrants;
    std::vector<sTexture> mTextures;
    std::array<std::vector<int32_t>, kMaxQuadrants> mRandomTiles;
    std::array<int32_t, kMaxQuadrants> mCurrentTiles{};
    std::vector<sOutfit> mOutfits;
    int32_t mDefinedOutfits = 0;
    std::vector<sOutfit> mCrewOutfits;
    std::vector<sPlacement> mPlacements;
    uint32_t mAnimPropMask = 0;
    int32_t mTextureWidth = 0, mTextureHeight = 0;
    std::unique_ptr<cTextureInfo> mTextureInfo;
    bool mLoaded = false;
};

/// The complement of the standard CRC-32 of the text, started at all ones without the final inversion.
uint32_t CrowdNameHash(const std::string& text);

} // namespace SkinnedModel
