#pragma once
// The overlay framework: the base of every HUD element, the bounded lists of each view and of the whole
// screen, the texture requests made at race load, the HUD blink and the rectangles of split-screen views.

#include "frontend/draw/menu_space.h"
#include "overlays/hud.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Texture;
struct Font;

class Overlay;

/// Texture and page requests of the race load. Requests for one path load the file once; a file that is
/// missing or damaged leaves its targets null and is reported once.
class cTextureRequestList
{
public:
    static constexpr int kCapacity = 256;

    cTextureRequestList();
    ~cTextureRequestList();

    /// False (and nothing added) when the list is full.
    bool Add(const char* path, const Texture** target);
    bool AddPage(const char* path, const Font** target);
    /// Loads every request and empties the list. The loaded objects are kept by the list until Release.
    void Process();
    void Release();
    int Count() const { return int(mRequests.size()); }
    /// Paths that failed to load in the last Process, once each.
    const std::vector<std::string>& Failures() const { return mFailures; }

private:
    struct sRequest
    {
        std::string path;
        const Texture** texture = nullptr;
        const Font** page = nullptr;
    };
    std::vector<sRequest> mRequests;
    std::vector<std::unique_ptr<Texture>> mTextures;
    std::vector<std::unique_ptr<Font>> mPages;
    std::vector<std::string> mFailures;
};

/// Opens and reads one texture or page; null, with one line of report, when it is missing or damaged.
std::unique_ptr<Texture> LoadHudTexture(const char* path);
std::unique_ptr<Font> LoadHudPage(const char* path);

/// The rectangle an overlay covered in the last frame, in menu units; empty when it drew nothing.
struct sHudExtent
{
    MenuPoint tl{0.0f, 0.0f};
    MenuPoint br{0.0f, 0.0f};
    bool empty = true;

    void Add(MenuPoint a, MenuPoint b);
    bool Overlaps(const sHudExtent& other) const;
};

/// The overlay whose extent the drawing grows, or null.
void SetMarkedHudExtent(sHudExtent* extent);
/// Grows the extent of the overlay being drawn; outside an overlay's drawing it does nothing.
void MarkHudExtent(MenuPoint tl, MenuPoint br);
/// The box a text of that width and height takes when drawn at a point with the given alignment flags.
void TextExtentAt(MenuPoint at, float width, float height, uint32_t flags, MenuPoint& tl, MenuPoint& br);

class Overlay
{
public:
    virtual ~Overlay() = default;
    virtual void RegisterTextures(cTextureRequestList&) {}
    virtual void Reset() {}
    /// view is null for the overlays of the whole screen.
    virtual void Update(const sHudView*) {}
    /// Runs twice a frame (the solid pass, then the sprite pass): it changes no state that the second call
    /// would see differently, except for blink requests.
    virtual void Draw(const sHudView*, MenuPoint, MenuPoint) {}
    /// A pass after every list has drawn.
    virtual void DrawLate(const sHudView*, MenuPoint, MenuPoint) {}

    int32_t mFadeGroup = 0;
    bool mUsesPlayerOpacity = true;
    sHudExtent mExtent; ///< Filled while the HUD draws
};

/// The overlays of one view or of the whole screen, in drawing order.
struct OverlayList
{
    static constexpr int kCapacity = 30;
    std::vector<std::unique_ptr<Overlay>> items;

    /// False (and the overlay dropped) when the list is full.
    bool Add(std::unique_ptr<Overlay> overlay);
    void Clear() { items.clear(); }
    int Count() const { return int(items.size()); }
};

/// The rectangle of each view in menu units for the safe rectangle (tl, br) and its split gaps; false
/// for a view the count does not draw.
bool HudViewRect(int32_t viewCount, bool sideBySide, int32_t view, MenuPoint safeTl, MenuPoint safeBr, float splitX,
                 float splitY, MenuPoint& tl, MenuPoint& br);

/// The HUD blink: elements that blink ask for it in Draw and hide while it is on.
struct sHudBlink
{
    int32_t counter = 0;
    int32_t requests = 0;
    bool on = false;
    /// Once per frame, before the overlays draw.
    void Step();
};

/// The shared state of the HUD while a race is loaded.
struct sHudShared
{
    sHudFrame frame;
    sHudBlink blink;
    float startFade = 1.0f;
    MenuPoint safeTl, safeBr, screenTl, screenBr;
    bool startLightsShown = false;
    bool assistHidden = false; ///< A training course that ignores the track's line has no riding aid
    bool finishedView[kMaxHudViews] = {};
    MenuPoint viewTl[kMaxHudViews] = {}, viewBr[kMaxHudViews] = {}; ///< Each view's rectangle this frame
    bool speedoShown = false; ///< The speedometer of the view being drawn, so others keep clear of it
    MenuPoint speedoTl{0.0f, 0.0f};
    const Font* arrows = nullptr;
    const Texture* helmet = nullptr;
    const Texture* cockpitDial = nullptr; ///< The cockpit's rev dial and its needle page
    const Font* cockpitPage = nullptr;
};

sHudShared& Hud();

/// The extents of the overlays of a view's list (0..3) or of the whole screen's (4), in list order, as the
/// last frame drew them.
std::vector<sHudExtent> HudExtents(int list);
