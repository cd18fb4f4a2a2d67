#include "overlays/track_map.h"

#include "overlays/speedometer.h"

#include "core/debug_output.h"
#include "data/player_profile.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/font_sprites.h"
#include "frontend/text/text_layout.h"
#include "game/settings/game_settings.h"
#include "overlays/hud_overlays.h"
#include "overlays/section_classes.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "storage/files/handles.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>

namespace
{
FloatTweakVariable gMapOffX{0.011f, "overlays/map/off_x", -1.0f, 1.0f};
FloatTweakVariable gMapScale{1.6f, "overlays/map/scale", 0.1f, 5.0f};
IntTweakVariable gFlashTime{10, "overlays/map/bikes/0: flashtime", 5, 100};
FloatTweakVariable gFlashGrow{1.8f, "overlays/map/bikes/0: flashgrow", 1.0f, 2.0f};
FloatTweakVariable gDotOutline{0.002f, "overlays/map/bikes/1: dot_outline", 0.0f, 0.05f};
FloatTweakVariable gMapFontSize{10.0f, "overlays/map/font size", 5.0f, 15.0f};

constexpr float kTexelsToMenu = 1.0f / 1280.0f;
} // namespace

bool cTrackMap::Read(Loader& loader, std::string* reason)
{
    auto fail = [&](const char* why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (loader.Remaining() < 16)
        return fail("the file is shorter than its head");
    const int32_t magic = int32_t(loader.ReadU32());
    const int32_t version = int32_t(loader.ReadU32());
    loader.ReadU32(); // the node count the map was made for
    const int32_t records = int32_t(loader.ReadU32());
    if (magic != kMapFileMagic || version != kMapFileVersion)
        return fail("it has another magic or version");
    if (records < 1 || records > kMaxMapRecords)
        return fail("its section count is out of range");
    if (loader.Remaining() < uint32_t(records) * 12u + 12u)
        return fail("the file is shorter than its records");
    for (int32_t i = 0; i < records * 3; ++i)
        loader.ReadU32();
    mOffsetX = loader.ReadFloat();
    mOffsetZ = loader.ReadFloat();
    mScale = loader.ReadFloat();
    if (!std::isfinite(mOffsetX) || !std::isfinite(mOffsetZ) || !std::isfinite(mScale))
        return fail("its offset or scale is not a number");
    std::string pageReason;
    if (!ReadFontStream(loader, mPage, true, &pageReason))
        return fail("its page is damaged");
    if (mPage.glyphs.size() < 2 || mPage.textureWidth == 0 || mPage.textureHeight == 0)
        return fail("its page has no pieces");
    mPieces = int32_t(mPage.glyphs.size()) - 1;
    mWidth = mHeight = 0;
    for (int32_t i = 0; i < mPieces; ++i)
    {
        MenuPoint tl, br;
        CellBox(i, tl, br);
        if (!std::isfinite(br.x) || !std::isfinite(br.y))
            return fail("a piece lies outside the page");
        mWidth = std::max(mWidth, br.x);
        mHeight = std::max(mHeight, br.y);
    }
    return true;
}

std::unique_ptr<cTrackMap> cTrackMap::Load(const char* path)
{
    Loader loader;
    if (!path || !*path || !loader.OpenQuiet(path))
    {
        DebugPrintf("Track map %s is missing: the race has no map\n", path ? path : "");
        return nullptr;
    }
    auto map = std::make_unique<cTrackMap>();
    std::string reason;
    if (!map->Read(loader, &reason))
    {
        DebugPrintf("Track map %s is unusable (%s): the race has no map\n", path, reason.c_str());
        return nullptr;
    }
    return map;
}

MenuPoint cTrackMap::WorldToMap(float x, float z) const
{
    return {(x + mOffsetX) * mScale * 0.5f, (z + mOffsetZ) * mScale * 0.5f};
}

void cTrackMap::CellBox(int32_t cell, MenuPoint& tl, MenuPoint& br) const
{
    const FontGlyph& g = mPage.glyphs[size_t(cell)];
    const float w = float(mPage.textureWidth), h = float(mPage.textureHeight);
    tl = {w * g.padLeft, h * g.padTop};
    br = {w * (g.uRight + g.padLeft - g.uLeft), h * (g.vBottom + g.padTop - g.vTop)};
}

Colour MapBikeColour(int32_t gridSlot)
{
    static constexpr Colour kColours[] = {
        {230, 40, 40, 255},  {40, 90, 230, 255},  {40, 190, 60, 255},  {240, 200, 30, 255},  {230, 120, 30, 255},
        {150, 60, 200, 255}, {30, 200, 200, 255}, {230, 80, 160, 255}, {140, 90, 50, 255},   {250, 250, 250, 255},
        {120, 200, 40, 255}, {200, 30, 90, 255},  {60, 140, 255, 255}, {255, 150, 110, 255}, {90, 60, 160, 255},
        {180, 180, 40, 255}, {40, 130, 110, 255}, {255, 90, 60, 255},  {160, 160, 200, 255}, {100, 100, 100, 255},
    };
    constexpr int32_t count = int32_t(std::size(kColours));
    return kColours[size_t(((gridSlot % count) + count) % count)];
}

namespace
{
Colour TowardsBlack(Colour c, float keep)
{
    return Colour(uint8_t(float(c.r) * keep), uint8_t(float(c.g) * keep), uint8_t(float(c.b) * keep), c.a);
}

// The map drawn by the overlay, for the race screens that show it too.
const cTrackMap* gShownMap = nullptr;
const int32_t* gShownSplits = nullptr;
} // namespace

int32_t cMapDrawer::SectionOfPiece(int32_t piece) const
{
    if (!mFrame.sections)
        return -1;
    const int32_t cell = Cell(piece);
    for (int s = 0; s < mFrame.sections->Count(); ++s)
        if (mFrame.sections->Section(s).mName == cell)
            return s;
    return -1;
}

Colour cMapDrawer::PieceColour(int32_t piece) const
{
    if (mFrame.scoring == eHudScoring::Tag)
        if (const int32_t s = SectionOfPiece(piece); s >= 0)
            if (const int32_t owner = mFrame.sections->Section(s).mOwner; owner != kNoSectionOwner)
                return TowardsBlack(MapBikeColour(owner), 0.4f);
    return Colour(128, 128, 128, 255);
}

Colour cTelemetryMapDrawer::PieceColour(int32_t piece) const
{
    if (!mLap)
        return Colour(0, 0, 0, 255);
    const int32_t s = SectionOfPiece(piece);
    const eSectionClass shown = s >= 0 ? ClassifySection(*mLap, s, mReference) : eSectionClass::NotRaced;
    Colour c = SectionColour(shown, piece % 2 == 0);
    c.a = 255;
    return c;
}

bool UsesTelemetryMap(const sHudFrame& frame, const cRaceBike* bike)
{
    return frame.mapSetting == int32_t(eMapSetting::Telemetry) && frame.viewCount < 2 &&
           frame.scoring != eHudScoring::Tag && bike != nullptr;
}

namespace
{

// The pieces at origin, k menu units a texel, in the drawer's colours; then the split pieces again over
// their neighbours; then the labels.
void DrawMapPieces(const cTrackMap& map, const cMapDrawer& drawer, const int32_t* splits, MenuPoint origin, float k,
                   float alpha)
{
    auto piece = [&](int32_t i) {
        MenuPoint a, b;
        map.CellBox(drawer.Cell(i), a, b);
        Colour c = drawer.PieceColour(i);
        c.a = uint8_t(float(c.a) * std::clamp(alpha, 0.0f, 1.0f));
        DrawSpriteFromAtlas({origin.x + a.x * k, origin.y + a.y * k}, {origin.x + b.x * k, origin.y + b.y * k},
                            map.Page(), uint32_t(drawer.Cell(i)), c, 0);
    };
    for (int32_t i = 0; i < map.PieceCount(); ++i)
        piece(i);
    for (int32_t s = 0; splits && s < 4; ++s)
        if (splits[s] >= 0 && splits[s] < map.PieceCount())
            piece(splits[s]);
    const TextStyle style = TextStyle::Init(gMapFontSize.Value() * k * 640.0f, ColourWhite);
    for (int32_t i = 0; i < map.PieceCount(); ++i)
    {
        const std::string label = drawer.PieceLabel(i);
        if (label.empty())
            continue;
        MenuPoint a, b;
        map.CellBox(drawer.Cell(i), a, b);
        DrawTextInBox({origin.x + a.x * k, origin.y + a.y * k}, {origin.x + b.x * k, origin.y + b.y * k}, style,
                      label.c_str(), TextFlags::kMiddleCentre);
    }
}

// The riders' dots in three passes, so that local riders are on top: the computer's, the network
// players', the local players' and the bikes the views follow; ghosts and bikes out of the race have
// none. `only`, when set, is the one rider drawn as the view's own.
void DrawMapBikes(const cTrackMap& map, int32_t flashCounter, MenuPoint origin, float k, const cRaceBike* only,
                  float alpha)
{
    const sHudShared& hud = Hud();
    if (!hud.frame.bikes)
        return;
    MenuPoint da, db;
    map.CellBox(map.PieceCount(), da, db);
    const float dot = std::max(6.0f, db.x - da.x) * k * 1.2f;
    const bool grown = flashCounter <= std::max(1, gFlashTime.Value());
    const float o = gDotOutline.Value();
    const auto a = uint8_t(255.0f * std::clamp(alpha, 0.0f, 1.0f));
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < hud.frame.bikes->Count(); ++i)
        {
            const cRaceBike& bike = hud.frame.bikes->Bike(i);
            if (bike.mView.mHidden || bike.mView.mInactive || bike.Type() == eBikeType::Ghost)
                continue;
            bool mine = only == &bike || (!only && bike.Type() == eBikeType::Human);
            for (int v = 0; !only && v < std::clamp(hud.frame.viewCount, 0, kMaxHudViews); ++v)
                mine = mine || hud.frame.views[v].bike == &bike;
            const int kind = mine ? 2 : bike.Type() == eBikeType::HumanNet ? 1 : 0;
            if (kind != pass)
                continue;
            const MenuPoint m = map.WorldToMap(bike.mPose.mPosition.x, bike.mPose.mPosition.z);
            const MenuPoint c{origin.x + m.x * k, origin.y + m.y * k};
            const float s = (mine && grown ? gFlashGrow.Value() : 1.0f) * dot * 0.5f;
            Colour colour = TowardsBlack(MapBikeColour(bike.mProgress.mGridIndex), 0.55f);
            colour.a = a;
            DrawSpriteFromAtlas({c.x - s - o, c.y - s - o}, {c.x + s + o, c.y + s + o}, map.Page(),
                                uint32_t(map.PieceCount()), Colour(204, 204, 204, a), 0);
            DrawSpriteFromAtlas({c.x - s, c.y - s}, {c.x + s, c.y + s}, map.Page(), uint32_t(map.PieceCount()), colour,
                                0);
        }
}

class cMapOverlay : public Overlay
{
public:
    cMapOverlay(const cTrackMap* map, const int32_t* splits) : mMap(map)
    {
        mFadeGroup = 3;
        for (int s = 0; s < 4; ++s)
            mSplits[s] = splits ? splits[s] : -1;
        gShownMap = map;
        gShownSplits = mSplits;
    }
    ~cMapOverlay() override
    {
        if (gShownMap == mMap)
            gShownMap = nullptr, gShownSplits = nullptr;
    }
    void Reset() override { mFlash = 0; }
    void Update(const sHudView*) override
    {
        if (++mFlash >= 2 * std::max(1, gFlashTime.Value()))
            mFlash = 0;
    }
    void Draw(const sHudView*, MenuPoint tl, MenuPoint br) override
    {
        const sHudShared& hud = Hud();
        const int32_t views = hud.frame.viewCount;
        if (!mMap || !gGameSettings.mMessages.mShowMap.Value() || !UIBatch::IsSprite() ||
            hud.frame.mapSetting == int32_t(eMapSetting::Off) || (views > 1 && hud.startLightsShown))
            return;
        // Four views leave no free quarter: each view shows the map in its own lower left corner.
        if (views == 4)
        {
            const float k = kTexelsToMenu * gMapScale.Value() * 0.5f;
            for (int32_t v = 0; v < views; ++v)
                if (!hud.finishedView[v])
                {
                    const MenuPoint vtl = hud.viewTl[v], vbr = hud.viewBr[v];
                    // Above the speedometer's box where it shares the corner.
                    const float lift = SmallSpeedoOnRight(views, false, v) ? 0.0f : SmallSpeedoHeight();
                    DrawMap({vtl.x + gMapOffX.Value(), vbr.y - lift - mMap->Height() * k - gMapOffX.Value()}, k,
                            hud.frame.views[v].bike);
                }
            return;
        }
        const float k = kTexelsToMenu * gMapScale.Value() / std::max(1.0f, float(views) * 0.75f);
        DrawMap(Origin(views, hud.frame.sideBySide, tl, br, mMap->Width() * k, mMap->Height() * k), k, nullptr);
    }

private:
    // The map's top-left corner in the rectangle: beside the one view's left edge, in the left edge of the
    // left one of two views side by side, at the bottom centre of two views one above the other, and in the
    // empty quarter of three.
    static MenuPoint Origin(int32_t views, bool sideBySide, MenuPoint tl, MenuPoint br, float w, float h)
    {
        const float midY = (tl.y + br.y) * 0.5f;
        if (views == 2 && !sideBySide)
            return {(tl.x + br.x) * 0.5f - w * 0.5f, br.y - h};
        if (views == 3)
            return {tl.x + (br.x - tl.x) * 0.75f - w * 0.5f, tl.y + (br.y - tl.y) * 0.75f - h * 0.5f};
        return {tl.x + gMapOffX.Value(), midY - h * 0.5f};
    }

    void DrawMap(MenuPoint origin, float k, const cRaceBike* only) const
    {
        const sHudShared& hud = Hud();
        const float w = mMap->Width() * k, h = mMap->Height() * k;
        MarkHudExtent(origin, {origin.x + w, origin.y + h});
        const cRaceBike* followed = only ? only : hud.frame.views[0].bike;
        DrawPiecesFor(*mMap, hud.frame, followed, mSplits, origin, k, 1.0f);
        DrawMapBikes(*mMap, mFlash, origin, k, only, 1.0f);
    }

    const cTrackMap* mMap;
    int32_t mSplits[4] = {-1, -1, -1, -1};
    int32_t mFlash = 0;
};

} // namespace

void DrawPiecesFor(const cTrackMap& map, const sHudFrame& frame, const cRaceBike* followed, const int32_t* splits,
                   MenuPoint origin, float k, float alpha)
{
    if (UsesTelemetryMap(frame, followed))
    {
        const sSectionProgress& laps = followed->mSections;
        const cTelemetryMapDrawer drawer(frame, frame.reversedMap, map.PieceCount(), &laps.mLap,
                                         laps.mBestLap.mLapTime > 0 ? &laps.mBestLap : nullptr);
        DrawMapPieces(map, drawer, splits, origin, k, alpha);
        return;
    }
    DrawMapPieces(map, cMapDrawer(frame, frame.reversedMap, map.PieceCount()), splits, origin, k, alpha);
}

bool DrawMapForScreen(MenuPoint topLeft, MenuPoint bottomRight, const cRaceBike* bike, float alpha)
{
    const cTrackMap* map = gShownMap;
    if (!map || !UIBatch::IsSprite() || !(map->Width() > 0.0f) || !(map->Height() > 0.0f))
        return false;
    const float boxW = bottomRight.x - topLeft.x, boxH = bottomRight.y - topLeft.y;
    // Half the HUD's scale, smaller still where the rectangle is smaller than that.
    const float k =
        std::min(kTexelsToMenu * gMapScale.Value() * 0.5f * 2.0f, std::min(boxW / map->Width(), boxH / map->Height()));
    if (!(k > 0.0f))
        return false;
    const MenuPoint origin{topLeft.x + (boxW - map->Width() * k) * 0.5f, topLeft.y + (boxH - map->Height() * k) * 0.5f};
    DrawPiecesFor(*map, Hud().frame, bike, gShownSplits, origin, k, alpha);
    DrawMapBikes(*map, 0, origin, k, bike, alpha);
    return true;
}

std::unique_ptr<Overlay> MakeMap(const cTrackMap* map, const int32_t* splitPieces)
{
    return std::make_unique<cMapOverlay>(map, splitPieces);
}
