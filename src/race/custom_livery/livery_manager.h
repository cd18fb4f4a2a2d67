#pragma once
// The custom liveries of the menus, the race and its replays: logo sheets and bike paints that compose
// from their saved bytes only when those bytes change, so that one set of bytes always gives one picture
// and an unchanged record costs nothing.
#include "data/livery_records.h"
#include "race/custom_livery/bike_livery.h"
#include "scripting/records/records.h"

#include <memory>
#include <string>
#include <vector>

/// The art of the shipped data: "frontend/livery_art.bin" and the logo table's order and mirror flags.
/// Loaded on first use; a missing or damaged file leaves text and pixel logos out, with one report line.
const sDecalArt& LiveryDecalArt();
/// Reads the art anew (the data folder changed).
void ReloadLiveryDecalArt();
/// The logo-table order of the art's logos, each with its mirror flag; texture names the art lacks give
/// null entries.
struct sLogoTableEntry
{
    const char* mTexture = nullptr;
    bool mMirror = true;
};
sDecalArt MakeDecalArt(const cLiveryArt& art, const std::vector<sLogoTableEntry>& table,
                       std::vector<sPixelLogo>& mirrored);

/// The shipped livery a custom bike record names, or null for an index past the table.
const BikeLiveryData* CustomBikeLiveryOf(const BikeCustomisation& bike);
/// The logo placements of that livery (the defaults when it names none or is unknown).
std::vector<sLogoPlacement> LogoPlacementsOf(const BikeCustomisation& bike);
/// Composes a custom bike's own paint (style 0) with the shipped art; false for the preset style, whose
/// shipped paint stays.
bool ComposeCustomBikePaint(const BikeCustomisation& bike, int number, const LiveryDecals* personal,
                            sLiveryImage& paint);

/// The helmet a look wears, 0 to 1 a channel: the painted helmet (entry 0 of its table, or an index past
/// it) in the helmet colour with the leathers' stripe, another in its own colours.
struct sHelmetPaints
{
    float mShell[3];
    float mStripe[3];
};
sHelmetPaints HelmetPaintsOf(const RiderAppearance& look);

/// A custom rider's leathers sheet: the look's leathers colour with its stripe, the helmet it wears, the
/// number on the board and the front and rear logos (with the personal logo, which may be null, inside
/// their type-7 layers) on the chest and the hump, drawn with the game's decal art unless told otherwise.
void ComposeCustomLeathers(const RiderAppearance& look, int number, const LiveryDecals* personal,
                           sLiveryImage& leathers, const sDecalArt& art = LiveryDecalArt());

/// One logo sheet: what it shows (a decal set and the personal logo inside it) and its picture.
class cCustomLiveryLogo
{
public:
    /// Takes copies of the bytes; the sheet is redrawn on the next Compose when they differ from the last.
    void Set(const LiveryDecals& decals, const LiveryDecals* personal);
    /// Redraws when the bytes changed; true when it did.
    bool Compose(const sDecalArt& art);
    const sLiveryImage& Image() const { return mImage; }
    /// Counts redraws, so that callers upload only what changed.
    uint32_t Version() const { return mVersion; }

private:
    LiveryDecals mDecals{};
    LiveryDecals mPersonal{};
    bool mHasPersonal = false;
    bool mDirty = true;
    uint32_t mVersion = 0;
    sLiveryImage mImage;
};

/// A custom bike's paint: its livery, its number and its bike logo sheet.
class cCustomBikePaint
{
public:
    void Set(const CustomLiveryEntry& livery, int number, const LiveryDecals* personal,
             std::span<const sLogoPlacement> placements);
    bool Compose(const sDecalArt& art);
    const sLiveryImage& Image() const { return mImage; }
    uint32_t Version() const { return mVersion; }
    /// The livery asks for its own paint (style 0); otherwise the shipped livery stays.
    bool IsCustomPaint() const { return mLivery.mStyle == 0; }

private:
    CustomLiveryEntry mLivery{};
    int mNumber = 0;
    std::vector<sLogoPlacement> mPlacements;
    bool mDirty = true;
    uint32_t mVersion = 0;
    cCustomLiveryLogo mLogos;
    sLiveryImage mPattern; ///< The paint before the logos, kept while the colour and the number stay
    sColour4 mPatternColour{};
    int mPatternNumber = -1;
    sLiveryImage mImage;
};

/// Named logo sheets ("Bike", "Rider Front", "Rider Rear") that Refresh brings up to date.
class cCustomLiveryManager
{
public:
    /// The logo stays the caller's and must outlive its entry (RemoveLogo).
    void AddLogo(cCustomLiveryLogo* logo, const char* name);
    void RemoveLogo(cCustomLiveryLogo* logo);
    cCustomLiveryLogo* FindLogo(const char* name) const;
    /// Redraws every logo whose bytes changed; returns how many were redrawn.
    int Refresh();

private:
    struct sEntry
    {
        cCustomLiveryLogo* mLogo;
        std::string mName;
    };
    std::vector<sEntry> mLogos;
};
