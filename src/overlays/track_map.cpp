#include "overlays/track_map.h"

#include "overlays/speedometer.h"

#include "core/debug_output.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/font_sprites.h"
#include "game/settings/game_settings.h"
#include "overlays/hud_overlays.h"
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

namespace
{

class cMapOverlay : public Overlay
{
public:
    explicit cMapOverlay(const cTrackMap* map) : mMap(map) { mFadeGroup = 3; }
    void Reset() override { mFlash = 0; }
    void Update(const sHudView*) override { ++mFlash; }
    void Draw(const sHudView*, MenuPoint tl, MenuPoint br) override
    {
        const sHudShared& hud = Hud();
        const int32_t views = hud.frame.viewCount;
        if (!mMap || !gGameSettings.mMessages.mShowMap.Value() || !UIBatch::IsSprite() ||
            (views > 1 && hud.startLightsShown))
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

    // The pieces and the riders' dots at origin; `only`, when set, is the one rider drawn as the view's own.
    void DrawMap(MenuPoint origin, float k, const cRaceBike* only) const
    {
        const sHudShared& hud = Hud();
        const float w = mMap->Width() * k, h = mMap->Height() * k;
        MarkHudExtent(origin, {origin.x + w, origin.y + h});
        for (int32_t i = 0; i < mMap->PieceCount(); ++i)
        {
            MenuPoint a, b;
            mMap->CellBox(i, a, b);
            DrawSpriteFromAtlas({origin.x + a.x * k, origin.y + a.y * k}, {origin.x + b.x * k, origin.y + b.y * k},
                                mMap->Page(), uint32_t(i), Colour(118, 118, 118, 230), 0);
        }
        if (!hud.frame.bikes)
            return;
        MenuPoint da, db;
        mMap->CellBox(mMap->PieceCount(), da, db);
        const float dot = std::max(6.0f, db.x - da.x) * k * 1.2f;
        const int32_t period = std::max(1, gFlashTime.Value());
        const bool flash = (mFlash / period) & 1;
        // Others first, the riders the views follow on top.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < hud.frame.bikes->Count(); ++i)
            {
                const cRaceBike& bike = hud.frame.bikes->Bike(i);
                if (bike.mView.mHidden || bike.mView.mInactive)
                    continue;
                bool mine = only == &bike;
                for (int v = 0; !only && v < std::clamp(hud.frame.viewCount, 0, kMaxHudViews); ++v)
                    mine = mine || hud.frame.views[v].bike == &bike;
                if (mine != (pass == 1))
                    continue;
                const MenuPoint m = mMap->WorldToMap(bike.mPose.mPosition.x, bike.mPose.mPosition.z);
                const MenuPoint c{origin.x + m.x * k, origin.y + m.y * k};
                const float s = (mine && flash ? gFlashGrow.Value() : 1.0f) * dot * 0.5f;
                const float o = gDotOutline.Value();
                DrawSpriteFromAtlas({c.x - s - o, c.y - s - o}, {c.x + s + o, c.y + s + o}, mMap->Page(),
                                    uint32_t(mMap->PieceCount()), Colour(0, 0, 0, 255), 0);
                DrawSpriteFromAtlas({c.x - s, c.y - s}, {c.x + s, c.y + s}, mMap->Page(), uint32_t(mMap->PieceCount()),
                                    mine ? Colour(128, 110, 0, 255) : Colour(128, 128, 128, 255), 0);
            }
    }

    const cTrackMap* mMap;
    int32_t mFlash = 0;
};

} // namespace

std::unique_ptr<Overlay> MakeMap(const cTrackMap* map)
{
    return std::make_unique<cMapOverlay>(map);
}
