#pragma once
// The ring of bikes on stands that the pickers show behind their panels: the selected bike at the front,
// the next one beside it, turning to bring the next selection round. The bikes are the race's own drawn
// bikes, read by the background loader (bike_loader.h) from the class archives and drawn through the
// renderer's main pass into a box of the menu: first as the floor reflects them, then a glossy floor over
// that, then the bikes themselves. One carousel exists while the menus run.

#include "frontend/carousel/bike_loader.h"
#include "frontend/carousel/carousel_camera.h"
#include "frontend/carousel/carousel_ring.h"
#include "frontend/draw/menu_space.h"
#include "race/bike_draw/drawn_bike.h"

#include <array>
#include <memory>
#include <vector>

struct sRenderTargetSetup;

class cCarousel
{
public:
    /// Views of the rider and bike pickers: the ring, and the close view of the front bike.
    enum class eView
    {
        Ring,
        Close,
        Count
    };

    cCarousel();
    ~cCarousel();
    cCarousel(const cCarousel&) = delete;
    cCarousel& operator=(const cCarousel&) = delete;

    /// The menus' carousel, or null outside the menus.
    static cCarousel* Get();

    /// Empties the ring, then fills it with these bikes in ring order, the selected one at the front at once.
    void SetItems(std::vector<sBikeLook> looks, int32_t selected);
    /// Everything loaded goes; the ring draws nothing until it is filled again.
    void Clear();
    /// The ring turns toward index (any integer: it wraps); snap puts it there at once.
    void SetSelection(int32_t index, bool snap);
    /// Whether a move of the selection onto index may start: its bike is loaded or cannot be.
    bool CanSelect(int32_t index) const;
    /// A new custom paint for an item (wrapped): its bike wears it at once when built, and when built later.
    /// True when a built bike took it.
    bool Repaint(int32_t item, std::shared_ptr<const sLiveryImage> paint);
    /// The item's bike while it is built, else null.
    const cDrawnBike* Bike(int32_t item) const;
    /// Eases the camera toward a view.
    void ShowView(eView view);

    /// Once a tick: loads the front bike and its neighbours, builds what the loader read, turns the ring
    /// and places the bikes.
    void Update();
    /// Draws the front and next bikes and their reflections into a box of the menu (menu space, wide
    /// form), over what is drawn there; alpha (0..1) fades the floor.
    void Draw(MenuPoint topLeft, MenuPoint bottomRight, float alpha);

    /// What the carousel shows: each of the front and next bikes and its reflection in the floor.
    enum class ePass
    {
        Front,
        Next,
        FrontReflection,
        NextReflection,
        Count
    };
    /// The item a pass shows (unwrapped ring slot) for the ring's position now.
    int32_t PassSlot(ePass pass) const;
    /// 0..1: how much of a pass's bike shows, by its angle on the ring and its own fade-in.
    float PassAlpha(ePass pass) const;

    int32_t Count() const { return int32_t(mLooks.size()); }
    int32_t Selection() const { return mSelected; }
    float Position() const { return mPosition; }
    bool FrontLoaded() const;
    const cBikeLoader& Loader() const { return *mLoader; }
    cCarouselCamera& Camera() { return mCamera; }

private:
    std::vector<sBikeLook> mLooks;
    std::vector<std::unique_ptr<cDrawnBike>> mBikes;
    std::vector<float> mFades;
    std::unique_ptr<cBikeLoader> mLoader;
    cCarouselCamera mCamera;
    std::array<sCarouselView, size_t(eView::Count)> mViews;
    int32_t mSelected = 0;
    float mPosition = 0.0f;
    bool mWaitingForFirst = false;

    bool ReadItem(int32_t item);
    bool BuildItem(int32_t item, bool wanted);
    void QueueAround();
    /// Places the bikes of the two ring slots (the second may be kNoSlot) and every other one out of sight.
    void PlaceBikes(int32_t frontSlot, int32_t nextSlot);
    void RenderPass(bool reflection, sRenderTargetSetup& setup, float aspect);
    /// 0..1 down the box: where the front stand's foot shows.
    float FloorLine() const;
    void DrawFloor(MenuPoint topLeft, MenuPoint bottomRight, float alpha) const;
};

/// The menus make the carousel at their start and free it, its thread stopped and every bike gone,
/// before the race's load.
void CreateCarousel();
void ReleaseCarousel();
