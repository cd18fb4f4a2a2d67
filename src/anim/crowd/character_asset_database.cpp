#include "anim/crowd/character_asset_database.h"

#include "anim/crowd/crowd_frame.h"
#include "anim/crowd/crowd_xml.h"

#include "core/crc.h"
#include "core/debug_output.h"
#include "core/utf8.h"

#include <algorithm>
#include <sstream>

namespace SkinnedModel
{

namespace
{
std::vector<std::string> Words(const std::string& list)
{
    std::istringstream in(list);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool SameName(const std::string& a, const std::string& b)
{
    return Utf8CompareNoCase(a.c_str(), b.c_str()) == 0;
}

/// Runs read over every child of the section, when the section is there.
template <typename Read>
void ForEachChild(cCrowdXml& x, const char* section, Read&& read)
{
    if (!x.Enter(section))
        return;
    if (x.FirstChild())
    {
        do
            read();
        while (x.NextSibling());
        x.Leave();
    }
    x.Leave();
}
} // namespace

uint32_t CrowdNameHash(const std::string& text)
{
    return ~Crc32(text.data(), text.size(), 0xFFFFFFFFu);
}

cTextureInfo::cTextureInfo(std::vector<sQuadrant> quadrants) : mQuadrants(std::move(quadrants)) {}

int32_t cTextureInfo::TileCount(int32_t q) const
{
    if (q < 0 || q >= QuadrantCount())
        return 0;
    return mQuadrants[size_t(q)].mRows * mQuadrants[size_t(q)].mColumns;
}

std::array<float, 2> cTextureInfo::TileOffset(int32_t q, int32_t tile) const
{
    if (tile < 0 || tile >= TileCount(q))
        return {0.0f, 0.0f};
    const sQuadrant& r = mQuadrants[size_t(q)];
    return {float(tile % r.mColumns) * r.mWidth / float(r.mColumns),
            float(tile / r.mColumns) * r.mHeight / float(r.mRows)};
}

cCharacterAssetDatabase& cCharacterAssetDatabase::Get()
{
    static cCharacterAssetDatabase database;
    return database;
}

bool cCharacterAssetDatabase::Load(const char* path)
{
    if (mLoaded)
        return true;
    Release();
    std::unique_ptr<cCrowdXml> x = cCrowdXml::Open(path);
    if (!x)
        return false;
    ReadModels(*x);
    ReadParts(*x);
    ReadGenders(*x);
    ReadQuadrants(*x);
    ReadTextures(*x);
    ReadOutfits(*x, false);
    ReadOutfits(*x, true);
    ReadPlacements(*x);
    if (mModels.empty() || mParts.empty() || mQuadrants.empty() || mGenders.empty() || mOutfits.empty())
    {
        DebugPrintf("The crowd database '%s' lacks its models, parts, genders, quadrants or outfits\n", path);
        Release();
        return false;
    }
    FillPlacementOutfits();
    mLoaded = true;
    return true;
}

void cCharacterAssetDatabase::Release()
{
    mModels.clear();
    mParts.clear();
    mGenders.clear();
    mQuadrants.clear();
    mTextures.clear();
    for (std::vector<int32_t>& tiles : mRandomTiles)
        tiles.clear();
    mCurrentTiles.fill(0);
    mOutfits.clear();
    mCrewOutfits.clear();
    mPlacements.clear();
    mDefinedOutfits = 0;
    mAnimPropMask = 0;
    mTextureInfo.reset();
    mLoaded = false;
}

void cCharacterAssetDatabase::ReadModels(cCrowdXml& x)
{
    ForEachChild(x, "Models", [&] {
        if (int32_t(mModels.size()) < kMaxModels)
            mModels.push_back({x.Text("Name"), x.Text("Skeleton")});
        else
            DebugPrintf("The crowd database names more than %d models\n", int(kMaxModels));
    });
}

void cCharacterAssetDatabase::ReadParts(cCrowdXml& x)
{
    ForEachChild(x, "Parts", [&] {
        if (int32_t(mParts.size()) >= kMaxParts)
        {
            DebugPrintf("The crowd database names more than %d parts\n", int(kMaxParts));
            return;
        }
        sPart p;
        p.mName = x.Text("Name");
        p.mFlag = uint32_t(x.Int("Flag", 0));
        p.mFrequency = x.Int("Frequency", 0);
        const std::vector<std::string> nodes = Words(x.Text("Node_Names"));
        for (size_t k = 0; k < nodes.size() && k < size_t(kMaxModels); ++k)
            p.mNodeHashes[k] = CrowdNameHash(nodes[k]);
        if (x.Bool("Anim_Prop", false))
            mAnimPropMask |= p.mFlag;
        mParts.push_back(p);
    });
}

uint32_t cCharacterAssetDatabase::FindPartFlag(const std::string& name) const
{
    for (const sPart& p : mParts)
        if (SameName(p.mName, name))
            return p.mFlag;
    return 0;
}

uint32_t cCharacterAssetDatabase::PartFlags(const std::string& list) const
{
    uint32_t flags = 0;
    for (const std::string& w : Words(list))
        flags |= FindPartFlag(w);
    return flags;
}

void cCharacterAssetDatabase::ReadGenders(cCrowdXml& x)
{
    ForEachChild(x, "Genders", [&] {
        if (int32_t(mGenders.size()) >= kMaxGenders)
            return;
        sGender g;
        g.mName = x.Text("Name");
        g.mPartMask = PartFlags(x.Text("Part_Names"));
        g.mBodyFlag = FindPartFlag(x.Text("Body_Name"));
        for (const std::string& w : Words(x.Text("Torso_Names")))
            if (g.mTorsos.size() < size_t(kMaxGenderParts))
                g.mTorsos.push_back(FindPartFlag(w));
        for (const std::string& w : Words(x.Text("Leg_Names")))
            if (g.mLegs.size() < size_t(kMaxGenderParts))
                g.mLegs.push_back(FindPartFlag(w));
        mGenders.push_back(g);
    });
}

void cCharacterAssetDatabase::ReadQuadrants(cCrowdXml& x)
{
    if (!x.Enter("Quadrants"))
        return;
    mTextureWidth = x.Int("Texture_Width", 0);
    mTextureHeight = x.Int("Texture_Height", 0);
    const int32_t scale = x.Int("Scale_Factor", 1);
    x.Leave();
    if (scale <= 0 || mTextureWidth <= 0 || mTextureHeight <= 0)
    {
        DebugPrintf("The crowd database's atlas size or scale factor is not usable: no quadrants\n");
        return;
    }
    ForEachChild(x, "Quadrants", [&] {
        if (int32_t(mQuadrants.size()) >= kMaxQuadrants)
            return;
        sQuadrantRecord q;
        q.mName = x.Text("Name");
        const float w = x.Float("width", 0.0f), h = x.Float("height", 0.0f);
        q.mArea.mX = x.Float("x", 0.0f) / float(mTextureWidth);
        q.mArea.mY = x.Float("y", 0.0f) / float(mTextureHeight);
        q.mArea.mWidth = w / float(mTextureWidth);
        q.mArea.mHeight = h / float(mTextureHeight);
        q.mArea.mRows = std::max(0, x.Int("rows", 0));
        q.mArea.mColumns = std::max(0, x.Int("columns", 0));
        q.mTileWidth = int32_t(w) / scale;
        q.mTileHeight = int32_t(h) / scale;
        mQuadrants.push_back(q);
    });
    mTextureWidth /= scale;
    mTextureHeight /= scale;
    std::vector<cTextureInfo::sQuadrant> areas;
    for (const sQuadrantRecord& q : mQuadrants)
        areas.push_back(q.mArea);
    mTextureInfo = std::make_unique<cTextureInfo>(std::move(areas));
}

int32_t cCharacterAssetDatabase::FindQuadrant(const std::string& name) const
{
    for (size_t i = 0; i < mQuadrants.size(); ++i)
        if (SameName(mQuadrants[i].mName, name))
            return int32_t(i);
    return -1;
}

int32_t cCharacterAssetDatabase::FindTextureTile(const std::string& name, int32_t quadrant) const
{
    for (const sTexture& t : mTextures)
        if (t.mQuadrant == quadrant && SameName(t.mName, name))
            return t.mTile;
    return -1;
}

void cCharacterAssetDatabase::ReadTextures(cCrowdXml& x)
{
    ForEachChild(x, "Textures", [&] {
        sTexture t;
        t.mName = x.Text("Name");
        const std::string quadrant = x.Text("Quadrant");
        t.mQuadrant = FindQuadrant(quadrant);
        t.mTile = x.Int("Tile", 0);
        if (t.mQuadrant < 0)
        {
            DebugPrintf("The crowd texture '%s' names no known quadrant ('%s'): skipped\n", t.mName.c_str(),
                        quadrant.c_str());
            return;
        }
        const int32_t tiles = mTextureInfo ? mTextureInfo->TileCount(t.mQuadrant) : 0;
        std::vector<int32_t>& random = mRandomTiles[size_t(t.mQuadrant)];
        if (!x.Bool("Exclude_Random", false) && int32_t(random.size()) < std::min(tiles, kMaxRandomTiles) &&
            t.mTile >= 0 && t.mTile < tiles)
            random.push_back(t.mTile);
        mTextures.push_back(t);
    });
}

const std::array<int32_t, cCharacterAssetDatabase::kMaxQuadrants>& cCharacterAssetDatabase::RandomTiles()
{
    for (size_t q = 0; q < mQuadrants.size(); ++q)
    {
        const std::vector<int32_t>& tiles = mRandomTiles[q];
        const int32_t pick = RandomRange(int32_t(tiles.size()));
        mCurrentTiles[q] = tiles.empty() ? 0 : tiles[size_t(pick)];
    }
    return mCurrentTiles;
}

uint32_t cCharacterAssetDatabase::RandomParts(int32_t gender)
{
    if (gender < 0 || gender >= GenderCount())
        return 0;
    const sGender& g = mGenders[size_t(gender)];
    uint32_t result = g.mBodyFlag;
    if (!g.mTorsos.empty())
        result |= g.mTorsos[size_t(RandomRange(int32_t(g.mTorsos.size())))];
    if (!g.mLegs.empty())
        result |= g.mLegs[size_t(RandomRange(int32_t(g.mLegs.size())))];
    for (const sPart& p : mParts)
    {
        const int32_t r = RandomRange(100);
        if (r < p.mFrequency && (g.mPartMask & p.mFlag))
            result |= p.mFlag;
    }
    return result;
}

void cCharacterAssetDatabase::ReadOutfits(cCrowdXml& x, bool crew)
{
    if (!x.Enter(crew ? "CrewOutfits" : "Outfits"))
        return;
    const int32_t max = std::max(0, x.Int("Max_Outfits", 0));
    x.Leave();
    std::vector<sOutfit>& outfits = crew ? mCrewOutfits : mOutfits;
    outfits.assign(size_t(max), sOutfit{});
    int32_t n = 0;
    ForEachChild(x, crew ? "CrewOutfits" : "Outfits", [&] {
        sOutfit o;
        o.mParts = PartFlags(x.Text("Parts"));
        RandomTiles();
        if (x.FirstChild())
        {
            do
            {
                const int32_t q = FindQuadrant(x.Text("Quadrant"));
                const int32_t t = FindTextureTile(x.Text("Name"), q);
                if (q >= 0 && t >= 0 && mTextureInfo && t < mTextureInfo->TileCount(q))
                    mCurrentTiles[size_t(q)] = t;
            } while (x.NextSibling());
            x.Leave();
        }
        o.mTiles = mCurrentTiles;
        if (n < max)
            outfits[size_t(n)] = o;
        ++n;
    });
    if (!crew)
    {
        mDefinedOutfits = std::min(n, max);
        return;
    }
    // Crew outfits the file does not define are made at random, every one of them.
    for (int32_t i = n; i < max; ++i)
    {
        const int32_t g = RandomRange(GenderCount());
        RandomTiles();
        sOutfit& o = outfits[size_t(i)];
        o.mParts = RandomParts(g);
        o.mTiles = mCurrentTiles;
    }
}

void cCharacterAssetDatabase::ReadPlacements(cCrowdXml& x)
{
    ForEachChild(x, "Placements", [&] {
        if (int32_t(mPlacements.size()) >= kMaxPlacements)
            return;
        sPlacement p;
        p.mStart = mDefinedOutfits;
        p.mCount = std::max(0, x.Int("Count", 0));
        mDefinedOutfits += p.mCount;
        mPlacements.push_back(p);
    });
}

void cCharacterAssetDatabase::FillPlacementOutfits()
{
    const int32_t max = OutfitCount();
    for (sPlacement& p : mPlacements)
    {
        for (int32_t j = 0; j < p.mCount; ++j)
        {
            const int32_t g = RandomRange(GenderCount());
            const uint32_t parts = RandomParts(g) & ~mAnimPropMask;
            RandomTiles();
            if (p.mStart + j < max)
                mOutfits[size_t(p.mStart + j)] = {parts, mCurrentTiles};
        }
        // A block reaching past the outfits keeps only what fits.
        p.mCount = std::clamp(max - p.mStart, 0, p.mCount);
    }
    for (int32_t i = mDefinedOutfits; i < max; ++i)
    {
        const int32_t g = RandomRange(GenderCount());
        RandomTiles();
        mOutfits[size_t(i)] = {RandomParts(g), mCurrentTiles};
    }
    mDefinedOutfits = std::min(mDefinedOutfits, max);
}

const cCharacterAssetDatabase::sOutfit* cCharacterAssetDatabase::GetOutfit(int32_t index, bool crew) const
{
    const std::vector<sOutfit>& outfits = crew ? mCrewOutfits : mOutfits;
    return index >= 0 && index < int32_t(outfits.size()) ? &outfits[size_t(index)] : nullptr;
}

cCharacterAssetDatabase::sOutfit* cCharacterAssetDatabase::MutableOutfit(int32_t index)
{
    return index >= 0 && index < OutfitCount() ? &mOutfits[size_t(index)] : nullptr;
}

int32_t cCharacterAssetDatabase::ChooseOutfit(int32_t placement)
{
    const int32_t max = OutfitCount();
    if (max <= 0)
        return 0;
    if (placement < 0)
    {
        // Outfits made purely at random; without any, one of the defined ones.
        if (max > mDefinedOutfits)
            return mDefinedOutfits + RandomRange(max - mDefinedOutfits);
        return RandomRange(max);
    }
    if (placement >= PlacementCount() || mPlacements[size_t(placement)].mCount <= 0)
        return 0;
    const sPlacement& p = mPlacements[size_t(placement)];
    return std::min(max - 1, p.mStart + RandomRange(p.mCount));
}

int32_t cCharacterAssetDatabase::FindPlacementOfOutfit(int32_t outfit) const
{
    for (size_t i = 0; i < mPlacements.size(); ++i)
        if (outfit >= mPlacements[i].mStart && outfit < mPlacements[i].mStart + mPlacements[i].mCount)
            return int32_t(i);
    return -1;
}

} // namespace SkinnedModel
