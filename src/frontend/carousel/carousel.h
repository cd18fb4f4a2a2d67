#pragma once
// The ring of bikes on stands that the pickers show behind their panels: the selected bike at the front,
// the next one beside it, turning to bring the next selection round. The bikes are the race's own drawn
// bikes, read by the background loader (bike_loader.h) from the class archives and drawn through the
// renderer's main pass, each bike with its rider into a picture of its own (carousel_targets.h), which the
// menu's box then shows at that bike's fade: first as the floor reflects them, then a glossy floor over that,
// then the bikes themselves. One carousel exists while the menus run.

#include "frontend/carousel/bike_loader.h"
#include "frontend/carousel/carousel_camera.h"
#include "frontend/carousel/carousel_ring.h"
#include "frontend/carousel/carousel_stand.h"
#include "frontend/carousel/carousel_targets.h"
#include "frontend/carousel/menu_rider.h"
#include "frontend/carousel/mesh_spinner.h"
#include "frontend/draw/menu_space.h"
#include "race/bike_draw/drawn_bike.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct sRenderTargetSetup;
namespace Pigmo2
{
class cTextureManager;
}

/// One choice on the ring: a bike, and the rider seated on it when there is one.
struct sCarouselItem
{
    sBikeLook mBike;
    std::optional<sRiderLook> mRider;
};

class cCarousel
{
public:
    /// Views of the rider and bike pickers: the ring, and the close view of the front bike; the garage's
    /// far view of the front bike, and a view that a screen places itself (a part looked at).
    enum class eView
    {
        Ring,
        Close,
        Far,
        Placed,
        Count
    };

    cCarousel();
    ~cCarousel();
    cCarousel(const cCarousel&) = delete;
    cCarousel& operator=(const cCarousel&) = delete;

    /// The menus' carousel, or null outside the menus.
    static cCarousel* Get();

    /// Empties the ring, then fills it with these items in ring order, the selected one at the front at once.
    void SetItems(std::vector<sCarouselItem> items, int32_t selected);
    /// Everything loaded goes; the ring draws nothing until it is filled again.
    void Clear();
    /// Builds the item's bike, stand and rider at once, draws them a single time into a corner of the
    /// picture, clears the picture and empties the ring again. The graphics device makes the programs they
    /// draw with, and the driver its code for the states they draw in, on their first draw: done here while
    /// the loading screen shows, that no longer stalls a picker's first frames with a bike.
    void WarmUp(sCarouselItem item);
    /// The ring turns toward index (any integer: it wraps); snap puts it there at once.
    void SetSelection(int32_t index, bool snap);
    /// Whether a move of the selection onto index may start: its bike is loaded or cannot be.
    bool CanSelect(int32_t index) const;
    /// A new custom paint for an item (wrapped): its bike wears it at once when built, and when built later.
    /// True when a built bike took it.
    bool Repaint(int32_t item, std::shared_ptr<const sLiveryImage> paint);
    /// New custom leathers for an item's rider, kept for a rider seated later as well. True when a seated
    /// rider took them.
    bool RepaintRider(int32_t item, std::shared_ptr<const sLiveryImage> leathers);
    /// Whether the riders pick their idles at random (on) or all sit up and breathe, riders seated later too.
    void SetRiderIdles(bool random);
    /// The item's bike while it is built, else null.
    const cDrawnBike* Bike(int32_t item) const;
    /// Eases the camera toward a view.
    void ShowView(eView view);
    const sCarouselView& View(eView view) const { return mViews[size_t(view)]; }
    /// Eases the camera toward a view of the front stand that the caller places; the front bike then
    /// turns back to face the way it stands, so that the view sees the side it was set for.
    void ShowPlacedView(const sCarouselView& view, bool atOnce = false);
    /// Once a tick before Update, with the connected players' sticks: in the close view the right stick
    /// turns the front bike on its stand and zooms, and the bike turns slowly by itself while nobody
    /// touches it; in the ring the bike eases back to face the ring.
    void Spin(std::span<const sSpinnerControls> players);
    /// While the bike view is shown the sticks also tilt the front bike and pan the camera, and the
    /// triggers zoom.
    void SetFullControl(bool on) { mSpinner.SetFullControl(on); }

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
    /// 0..1: how much of a pass's bike and rider shows, by its angle on the ring, its own fade-in and the
    /// whole ring's.
    float PassAlpha(ePass pass) const;
    /// 0..1: the whole ring fades in once its first bike is there, a hundredth a tick.
    float Fade() const { return mFade; }

    int32_t Count() const { return int32_t(mItems.size()); }
    /// Whether the item's rider is seated on its bike (its bike and rider are built).
    bool RiderLoaded(int32_t item) const;
    int32_t Selection() const { return mSelected; }
    float Position() const { return mPosition; }
    bool FrontLoaded() const;
    const cBikeLoader& Loader() const { return *mLoader; }
    cCarouselCamera& Camera() { return mCamera; }
    const cMeshSpinner& Spinner() const { return mSpinner; }

private:
    std::vector<sCarouselItem> mItems;
    std::vector<std::unique_ptr<cDrawnBike>> mBikes;
    Model::cSharedModels mStandModels; ///< Outlives the stands
    std::vector<std::unique_ptr<cCarouselStand>> mStands;
    Model::cSharedModels mRiderModels; ///< Outlives the riders, whose copies draw its geometry
    std::vector<std::unique_ptr<cMenuRider>> mRiders;
    bool mRandomIdles = true;
    std::vector<float> mFades;
    std::unique_ptr<cBikeLoader> mLoader;
    cCarouselCamera mCamera;
    std::array<sCarouselView, size_t(eView::Count)> mViews;
    eView mView = eView::Ring;
    std::array<sCarouselView, 2> mPlacedViews;
    int32_t mPlacedSlot = 0;
    cMeshSpinner mSpinner;
    int32_t mSelected = 0;
    float mPosition = 0.0f;
    float mFade = 0.0f;
    bool mWaitingForFirst = false;
    cCarouselTargets mTargets{uint32_t(ePass::Count), 2}; ///< the reflections at half size
    std::string mHeldArchive; ///< The class archive held in memory; the loader thread's while it reads
    /// Each class's generic texture set, read the first time a bike of the class is drawn; null when it
    /// could not be read.
    std::array<std::unique_ptr<Pigmo2::cTextureManager>, 2> mClassTextures;
    std::array<bool, 2> mClassTexturesTried{};
    /// Binds the studio cube of the class's generic set as the cube map the paint reflects; the default for
    /// a class without one.
    void SetBikeClassTexture(int bikeClass);

    /// What the bench reads of a picker's visit, logged as it is left.
    struct sTimings
    {
        int32_t mFrames = 0;
        double mSeconds = 0.0;
        double mLongestFrame = 0.0; ///< Seconds between two drawn frames
        int32_t mBuilds = 0;
        double mLongestBuild = 0.0;           ///< Seconds on the main thread
        std::atomic<int64_t> mLongestRead{0}; ///< Microseconds on the loader thread
        std::chrono::steady_clock::time_point mLastDraw;
        int64_t mDrawn = 0; ///< Frames drawn since the carousel was made
    };
    sTimings mTimings;
    void CountFrame();
    void ReportTimings();

    bool ReadItem(int32_t item);
    /// Lets go of the class archive held for the next bike of its class.
    void ReleaseArchive();
    bool BuildItem(int32_t item, bool wanted);
    /// Seats the item's rider on its bike just built; a rider that cannot be read leaves the bike alone.
    void BuildRider(int32_t item);
    void QueueAround();
    /// Places the bikes of the two ring slots (the second may be kNoSlot) and every other one out of sight.
    void PlaceBikes(int32_t frontSlot, int32_t nextSlot);
    static constexpr int32_t kEverySlot = 0x7FFFFFFF;
    /// Which of the placed bikes with their stands, and of the riders, the passes drawn next show: those of
    /// one ring slot, or of every slot for kEverySlot.
    void SetDrawn(bool bikes, bool riders, int32_t slot);
    /// The pass's ring slot's bike and rider, each under its own light and culled in the slot's own views.
    void RenderLit(ePass pass, sRenderTargetSetup& setup, float aspect);
    /// The pass's bike and rider into its own picture.
    void RenderToTarget(ePass pass, float aspect);
    /// The scene's view of that index, clearing the depth first when asked.
    void RenderPass(bool reflection, uint32_t viewIndex, bool clearDepth, sRenderTargetSetup& setup, float aspect);
    /// The camera's view with the spinner's zoom, which brings it toward the front stand.
    sCarouselView ShownView() const;
    /// 0..1 down the box: where the front stand's foot shows.
    float FloorLine() const;
    void DrawFloor(MenuPoint topLeft, MenuPoint bottomRight, float alpha) const;
};

/// The menus make the carousel at their start and free it, its thread stopped and every bike gone,
/// before the race's load.
void CreateCarousel();
void ReleaseCarousel();
