#include "race/custom_livery/livery_manager.h"

#include "core/debug_output.h"
#include "data/game_tables.h"
#include "data/rider_looks.h"
#include "race/custom_livery/leathers_pattern.h"
#include "storage/files/handles.h"

#include <cstring>
#include <utility>

namespace
{
constexpr const char* kArtFile = "root_archive|frontend/livery_art.bin";

struct sLoadedArt
{
    bool mLoaded = false;
    cLiveryArt mArt;
    std::vector<sPixelLogo> mMirrored;
    sDecalArt mDecalArt;
};

sLoadedArt& Loaded()
{
    static sLoadedArt loaded;
    return loaded;
}
} // namespace

sDecalArt MakeDecalArt(const cLiveryArt& art, const std::vector<sLogoTableEntry>& table,
                       std::vector<sPixelLogo>& mirrored)
{
    sDecalArt out;
    out.mArt = &art;
    // The mirror flag belongs to the table, the picture to the art: each entry gets its own record, kept
    // in mirrored, which is sized first so that the pointers stay put.
    mirrored.clear();
    mirrored.reserve(table.size());
    for (const sLogoTableEntry& entry : table)
    {
        const sPixelLogo* logo = art.FindLogo(entry.mTexture);
        if (!logo)
        {
            out.mLogos.push_back(nullptr);
            continue;
        }
        mirrored.push_back(*logo);
        mirrored.back().mMirror = entry.mMirror;
        out.mLogos.push_back(&mirrored.back());
    }
    return out;
}

const sDecalArt& LiveryDecalArt()
{
    sLoadedArt& loaded = Loaded();
    if (loaded.mLoaded)
        return loaded.mDecalArt;
    loaded.mLoaded = true;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytesQuiet(kArtFile, bytes) || !loaded.mArt.Read(bytes))
        DebugPrintf("%s: missing or damaged; custom liveries draw no text or pixel logos\n", kArtFile);
    std::vector<sLogoTableEntry> table;
    for (const auto& logo : GameTables().mLogos)
        table.push_back({logo ? logo->mTexture.Text() : nullptr, logo ? logo->mMirror : true});
    loaded.mDecalArt = MakeDecalArt(loaded.mArt, table, loaded.mMirrored);
    return loaded.mDecalArt;
}

void ReloadLiveryDecalArt()
{
    Loaded() = sLoadedArt{};
}

const BikeLiveryData* CustomBikeLiveryOf(const BikeCustomisation& bike)
{
    const auto& liveries = GameTables().mBikeLiveries;
    return bike.mLivery >= 0 && size_t(bike.mLivery) < liveries.size() ? liveries[size_t(bike.mLivery)].get() : nullptr;
}

std::vector<sLogoPlacement> LogoPlacementsOf(const BikeCustomisation& bike)
{
    std::vector<sLogoPlacement> placements;
    if (const BikeLiveryData* livery = CustomBikeLiveryOf(bike))
        for (const OverlayLayout& overlay : livery->mOverlays)
            if (overlay.mPresent)
                placements.push_back({overlay.mX, overlay.mY, overlay.mRotation, overlay.mFlip != 0});
    if (placements.empty())
    {
        const std::span<const sLogoPlacement> defaults = DefaultLogoPlacements();
        placements.assign(defaults.begin(), defaults.end());
    }
    return placements;
}

bool ComposeCustomBikePaint(const BikeCustomisation& bike, int number, const LiveryDecals* personal,
                            sLiveryImage& paint)
{
    if (bike.mPaint.mStyle != 0)
        return false;
    cCustomBikePaint composer;
    composer.Set(bike.mPaint, number, personal, LogoPlacementsOf(bike));
    composer.Compose(LiveryDecalArt());
    paint = composer.Image();
    return true;
}

sHelmetPaints HelmetPaintsOf(const RiderAppearance& look)
{
    sHelmetPaints paints;
    const int32_t index = look.Helmet();
    const HelmetData* entry = index > 0 ? HelmetEntry(index, look.mLookKind) : nullptr;
    if (entry)
    {
        const auto unpack = [](int rgb, float out[3]) {
            for (int i = 0; i < 3; ++i)
                out[i] = float((rgb >> (16 - 8 * i)) & 0xFF) / 255.0f;
        };
        unpack(entry->mColour, paints.mShell);
        unpack(entry->mStripe, paints.mStripe);
        return paints;
    }
    paints.mShell[0] = look.mHelmetColour.r / 255.0f;
    paints.mShell[1] = look.mHelmetColour.g / 255.0f;
    paints.mShell[2] = look.mHelmetColour.b / 255.0f;
    StripeOf(look.mBaseColour, paints.mStripe);
    return paints;
}

void ComposeCustomLeathers(const RiderAppearance& look, int number, const LiveryDecals* personal,
                           sLiveryImage& leathers, const sDecalArt& art)
{
    float base[3], stripe[3];
    base[0] = look.mBaseColour.r / 255.0f, base[1] = look.mBaseColour.g / 255.0f, base[2] = look.mBaseColour.b / 255.0f;
    StripeOf(look.mBaseColour, stripe);
    const sHelmetPaints helmet = HelmetPaintsOf(look);
    const float dark[3] = {0.07f, 0.07f, 0.08f}, visor[3] = {0.05f, 0.07f, 0.11f}, slider[3] = {0.62f, 0.63f, 0.66f},
                rim[3] = {0.55f, 0.56f, 0.6f};
    const float* colours[kLeathersPaints] = {base, stripe, dark, visor, helmet.mShell, helmet.mStripe, slider, rim};
    leathers = sLiveryImage(kLeathersSide, kLeathersSide);
    PaintLeathers(leathers, colours, number);
    // Each logo on a tile of its own, so that a layer reaching past its area never paints the next one.
    for (const auto& [decals, left] :
         {std::pair{&look.mFront, kLeathersFrontLogoLeft}, std::pair{&look.mRear, kLeathersRearLogoLeft}})
    {
        sLiveryImage tile(kLeathersLogoSide, kLeathersLogoSide);
        tile.Fill(look.mBaseColour.r, look.mBaseColour.g, look.mBaseColour.b, 255);
        ComposeDecals(tile, {0.0f, 0.0f, float(kLeathersLogoSide), float(kLeathersLogoSide)}, *decals, personal, art);
        for (int y = 0; y < kLeathersLogoSide; ++y)
            std::memcpy(leathers.At(left, kLeathersLogoTop + y), tile.At(0, y), size_t(kLeathersLogoSide) * 4);
    }
}

void cCustomLiveryLogo::Set(const LiveryDecals& decals, const LiveryDecals* personal)
{
    const LiveryDecals none{};
    const LiveryDecals& own = personal ? *personal : none;
    if (std::memcmp(&decals, &mDecals, sizeof decals) != 0 || std::memcmp(&own, &mPersonal, sizeof own) != 0 ||
        mHasPersonal != (personal != nullptr))
        mDirty = true;
    std::memcpy(&mDecals, &decals, sizeof decals);
    std::memcpy(&mPersonal, &own, sizeof own);
    mHasPersonal = personal != nullptr;
}

bool cCustomLiveryLogo::Compose(const sDecalArt& art)
{
    if (!mDirty)
        return false;
    ComposeLogoSheet(mImage, mDecals, mHasPersonal ? &mPersonal : nullptr, art);
    mDirty = false;
    ++mVersion;
    return true;
}

void cCustomBikePaint::Set(const CustomLiveryEntry& livery, int number, const LiveryDecals* personal,
                           std::span<const sLogoPlacement> placements)
{
    if (std::memcmp(&livery, &mLivery, sizeof livery) != 0 || number != mNumber ||
        placements.size() != mPlacements.size() ||
        !std::equal(placements.begin(), placements.end(), mPlacements.begin(), [](const auto& a, const auto& b) {
            return a.mX == b.mX && a.mY == b.mY && a.mRotation == b.mRotation && a.mFlip == b.mFlip;
        }))
        mDirty = true;
    std::memcpy(&mLivery, &livery, sizeof livery);
    mNumber = number;
    mPlacements.assign(placements.begin(), placements.end());
    mLogos.Set(livery.mDecals, personal);
}

bool cCustomBikePaint::Compose(const sDecalArt& art)
{
    const bool logos = mLogos.Compose(art);
    if (!mDirty && !logos)
        return false;
    if (mPatternNumber != mNumber || std::memcmp(&mPatternColour, &mLivery.mBaseColour, sizeof mPatternColour) != 0)
    {
        ComposeBikePaint(mPattern, mLivery, mNumber, sLiveryImage{}, {});
        mPatternColour = mLivery.mBaseColour;
        mPatternNumber = mNumber;
    }
    mImage = mPattern;
    for (const sLogoPlacement& at : mPlacements)
        StampLogoSheet(mImage, mLogos.Image(), at);
    mDirty = false;
    ++mVersion;
    return true;
}

void cCustomLiveryManager::AddLogo(cCustomLiveryLogo* logo, const char* name)
{
    if (logo && name)
        mLogos.push_back({logo, name});
}

void cCustomLiveryManager::RemoveLogo(cCustomLiveryLogo* logo)
{
    std::erase_if(mLogos, [logo](const sEntry& e) { return e.mLogo == logo; });
}

cCustomLiveryLogo* cCustomLiveryManager::FindLogo(const char* name) const
{
    for (const sEntry& e : mLogos)
        if (name && e.mName == name)
            return e.mLogo;
    return nullptr;
}

int cCustomLiveryManager::Refresh()
{
    int redrawn = 0;
    for (const sEntry& e : mLogos)
        redrawn += e.mLogo->Compose(LiveryDecalArt()) ? 1 : 0;
    return redrawn;
}
