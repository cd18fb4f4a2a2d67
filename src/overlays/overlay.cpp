#include "overlays/overlay.h"

#include "core/debug_output.h"
#include "frontend/text/font.h"
#include "frontend/text/text_layout.h"
#include "render/legacy/legacy_texture.h"
#include "storage/files/handles.h"

#include <algorithm>

cTextureRequestList::cTextureRequestList() = default;
cTextureRequestList::~cTextureRequestList() = default;

bool cTextureRequestList::Add(const char* path, const Texture** target)
{
    if (!path || !target || Count() >= kCapacity)
        return false;
    *target = nullptr;
    mRequests.push_back({std::string(path).substr(0, 255), target, nullptr});
    return true;
}

bool cTextureRequestList::AddPage(const char* path, const Font** target)
{
    if (!path || !target || Count() >= kCapacity)
        return false;
    *target = nullptr;
    mRequests.push_back({std::string(path).substr(0, 255), nullptr, target});
    return true;
}

std::unique_ptr<Texture> LoadHudTexture(const char* path)
{
    Loader loader;
    if (!loader.OpenQuiet(path))
    {
        DebugPrintf("HUD picture %s is missing\n", path);
        return nullptr;
    }
    auto texture = std::make_unique<Texture>(loader, true);
    if (texture->Failed())
    {
        DebugPrintf("HUD picture %s is damaged\n", path);
        return nullptr;
    }
    return texture;
}

std::unique_ptr<Font> LoadHudPage(const char* path)
{
    Loader loader;
    if (!loader.OpenQuiet(path))
    {
        DebugPrintf("HUD page %s is missing\n", path);
        return nullptr;
    }
    auto page = std::make_unique<Font>();
    std::string reason;
    if (!ReadFontStream(loader, *page, true, &reason))
    {
        DebugPrintf("HUD page %s is damaged: %s\n", path, reason.c_str());
        return nullptr;
    }
    return page;
}

void cTextureRequestList::Process()
{
    mFailures.clear();
    std::stable_sort(mRequests.begin(), mRequests.end(),
                     [](const sRequest& a, const sRequest& b) { return a.path < b.path; });
    const Texture* lastTexture = nullptr;
    const Font* lastPage = nullptr;
    for (size_t i = 0; i < mRequests.size(); ++i)
    {
        sRequest& r = mRequests[i];
        const bool same = i > 0 && r.path == mRequests[i - 1].path;
        if (!same)
        {
            lastTexture = nullptr;
            lastPage = nullptr;
            bool wantTexture = r.texture != nullptr;
            if (wantTexture)
            {
                if (auto t = LoadHudTexture(r.path.c_str()))
                {
                    lastTexture = t.get();
                    mTextures.push_back(std::move(t));
                }
            }
            else if (auto p = LoadHudPage(r.path.c_str()))
            {
                lastPage = p.get();
                mPages.push_back(std::move(p));
            }
            if (!lastTexture && !lastPage)
                mFailures.push_back(r.path);
        }
        // A path asked for as a texture and as a page gives each kind only what was loaded for it.
        if (r.texture)
            *r.texture = lastTexture;
        if (r.page)
            *r.page = lastPage;
    }
    mRequests.clear();
}

void cTextureRequestList::Release()
{
    mRequests.clear();
    mTextures.clear();
    mPages.clear();
    mFailures.clear();
}

bool OverlayList::Add(std::unique_ptr<Overlay> overlay)
{
    if (!overlay || Count() >= kCapacity)
        return false;
    items.push_back(std::move(overlay));
    return true;
}

bool HudViewRect(int32_t viewCount, bool sideBySide, int32_t view, MenuPoint s0, MenuPoint s1, float sx, float sy,
                 MenuPoint& tl, MenuPoint& br)
{
    if (viewCount < 1 || viewCount > 4 || view < 0 || view >= viewCount)
        return false;
    const float cx = (s0.x + s1.x) * 0.5f, cy = (s0.y + s1.y) * 0.5f;
    if (viewCount == 1)
    {
        tl = s0, br = s1;
    }
    else if (viewCount == 2 && sideBySide)
    {
        tl = {view == 0 ? s0.x : 0.5f + sx, s0.y};
        br = {view == 0 ? 0.5f - sx : s1.x, s1.y};
    }
    else if (viewCount == 2)
    {
        tl = {s0.x, view == 0 ? s0.y : 0.375f + sy};
        br = {s1.x, view == 0 ? 0.375f - sy : s1.y};
    }
    else
    {
        const bool right = view & 1, bottom = view & 2;
        tl = {right ? cx + sx : s0.x, bottom ? cy + sy : s0.y};
        br = {right ? s1.x : cx - sx, bottom ? s1.y : cy - sy};
    }
    return true;
}

void sHudBlink::Step()
{
    const int32_t c = counter++;
    if (c == -1)
        on = false;
    else if (c == 9)
        on = true;
    else if (c == 19)
        counter = -1;
    if (requests == 0)
    {
        counter = 0;
        on = false;
    }
    requests = 0;
}

sHudShared& Hud()
{
    static sHudShared shared;
    return shared;
}

namespace
{
sHudExtent* gMarking = nullptr;
} // namespace

void sHudExtent::Add(MenuPoint a, MenuPoint b)
{
    const MenuPoint lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    if (empty)
        tl = lo, br = hi, empty = false;
    else
        tl = {std::min(tl.x, lo.x), std::min(tl.y, lo.y)}, br = {std::max(br.x, hi.x), std::max(br.y, hi.y)};
}

bool sHudExtent::Overlaps(const sHudExtent& o) const
{
    return !empty && !o.empty && tl.x < o.br.x && o.tl.x < br.x && tl.y < o.br.y && o.tl.y < br.y;
}

void SetMarkedHudExtent(sHudExtent* extent)
{
    gMarking = extent;
}

void MarkHudExtent(MenuPoint tl, MenuPoint br)
{
    if (gMarking)
        gMarking->Add(tl, br);
}

void TextExtentAt(MenuPoint at, float width, float height, uint32_t flags, MenuPoint& tl, MenuPoint& br)
{
    using namespace TextFlags;
    float x = at.x, y = at.y;
    if (flags & (kTopCentre | kMiddleCentre | kBottomCentre))
        x -= width * 0.5f;
    else if (flags & (kTopRight | kMiddleRight | kBottomRight))
        x -= width;
    if (flags & (kMiddleLeft | kMiddleCentre | kMiddleRight))
        y -= height * 0.5f;
    else if (flags & (kBottomLeft | kBottomCentre | kBottomRight))
        y -= height;
    tl = {x, y};
    br = {x + width, y + height};
}
