#pragma once
// The helicopter loading screen, shown while a race loads from the menus: the coming track's picture
// drifting and turning as if filmed from the air, over-exposed at first, an overlay panel with the track's
// name and country, its outline, the class logo, the country flag, and a column of five bars that slide in
// from the right with the player's figures, stay, slide out and come back with the next of three pages.

#include "frontend/loading/loading_screen.h"

#include "core/maths/random.h"
#include "frontend/draw/menu_space.h"

#include <memory>
#include <string>

class Texture;
struct TrackOutline;

namespace Pigmo2
{

class cSlidingMenu;

/// One bar of the column.
class cSlidingMenuItem
{
public:
    enum class eSlide : int32_t
    {
        In,
        Shown,
        Out,
        Gone,
    };

    cSlidingMenuItem(cSlidingMenu* menu, const Texture* texture, float width, float height, int32_t index);

    /// Moves the slide on to now and draws the bar with its texts, the column's corner at position (640 x 480
    /// units).
    void Draw(MenuPoint position, float now);
    /// Copies both texts, each cut at a character boundary to 64 bytes.
    void SetText(const char* caption, const char* value);
    /// The slide at now without drawing.
    void Advance(MenuPoint position, float now);

    float mStartTime = 0.0f;
    eSlide mState = eSlide::Gone;
    const Texture* mTexture = nullptr;
    float mSlideOffset = 0.0f;
    /// The row's place in the column: index x the height the bar was made with; a later size leaves it, so a
    /// taller bar overlaps its neighbours and the column keeps its span.
    float mRowOffset = 0.0f;
    float mWidth = 160.0f, mHeight = 40.0f;
    float mDelay = 0.0f;
    float mOffsetX = 0.0f, mOffsetY = 0.0f;
    int32_t mIndex = 0;
    cSlidingMenu* mMenu = nullptr;
    char mCaption[64] = "Call SetText()";
    char mValue[64] = "3,610 m";
};

class cSlidingMenu
{
public:
    static constexpr int32_t kMaxItems = 10;

    cSlidingMenu() = default;
    cSlidingMenu(const cSlidingMenu&) = delete;
    cSlidingMenu& operator=(const cSlidingMenu&) = delete;

    /// False, adding nothing, once the column holds ten.
    bool AddItem(const Texture* texture, float width, float height);
    void SetItemOffsets(float stepX, float stepY);
    void SetItemSize(float width, float height);
    /// Every shown bar starts sliding in, each a little after the one above it.
    void SlideIn(float delay, float now);
    void SlideOut(float delay, float now);
    /// The shortest time any bar has stood still since its slide began; 0 without bars.
    float IdleTime(float now) const;
    /// The earliest slide state of the shown bars; Gone without any.
    cSlidingMenuItem::eSlide LowestState() const;

    int32_t Count() const { return mCount; }
    /// How many of the bars are shown, at most the number made.
    void SetCount(int32_t count);
    int32_t ItemCount() const { return int32_t(mItemsMade); }
    cSlidingMenuItem& Item(int32_t i) { return *mItems[size_t(i)]; }

    MenuPoint mPosition{};
    float mSlideTime = 1.0f;
    float mAlpha = 0.1f;
    MenuPoint mLeftOffset{}, mRightOffset{};
    float mLeftColour[3] = {0.2706f, 0.2706f, 0.2706f};
    float mRightColour[3] = {1.0f, 1.0f, 1.0f};
    int32_t mFontSize = 14;
    float mCaptionLetterSpacing = -1.5f;

private:
    int32_t mCount = 0;
    size_t mItemsMade = 0;
    std::unique_ptr<cSlidingMenuItem> mItems[kMaxItems];
};

/// The delay of bar i of n on a slide: in, along a quarter sine; out, along the sine of the plain fraction.
/// A single bar has none.
float SlideDelay(int32_t i, int32_t n, float delay, bool in);
/// The bar's horizontal offset s seconds into a slide of slideTime across distance.
float SlideOffset(cSlidingMenuItem::eSlide state, float s, float slideTime, float distance, float kept);

class cChopperLoadingScreen : public cLoadingScreen
{
public:
    cChopperLoadingScreen();
    ~cChopperLoadingScreen() override;
    static cChopperLoadingScreen& Get();

    void LoadResources() override;
    /// When shown: the figures refreshed, the coming track's picture, bar picture, flag and outline.
    void SetActive(bool active) override;
    void Closed() override;
    void Start() override;

    /// The picture at path, read only when it is not the one loaded; the start of a run.
    void SetTrackPicture(const char* path);
    /// The figures of a page into the bars.
    void FillStatsPage(int32_t page);
    void UpdateWobbleNoise();
    void DrawPicture(float now);
    void DrawOverlays(float now);

    const std::string& LastPicturePath() const { return mLastPicturePath; }
    int32_t PicturesRead() const { return mPicturesRead; }
    int32_t Page() const { return mPage; }
    float Exposure() const { return mExposure; }
    cSlidingMenu& Menu() { return mMenu; }
    /// Moves the page on when every bar has gone, slides out once the bars have stood long enough.
    void StepPages(float now);

    /// The pictures read for a load live on its level: they go before the level does, and the next load
    /// reads them again.
    void ReleaseLevelPictures();

private:
    void Prepare();
    /// The overlay, the bars' picture and the first picture, for a load that is not a race's.
    void ReadPictures();
    void LoadThemeTextures();

    std::unique_ptr<Texture> mPicture, mOverlay, mFlag, mItem;
    std::string mLastPicturePath;
    std::string mItemPath;
    int32_t mPicturesRead = 0;
    float mWobble[3][10] = {};
    cRandom mNoise;
    cSlidingMenu mMenu;
    int32_t mPage = 0;
    bool mNotKvLook = false;
    float mExposure = 1.0f;
    float mOutlineScale = 0.0f;
    const TrackOutline* mOutline = nullptr;
    int32_t mTrack = -1;
};

/// The draw function of the helicopter screen.
void ChopperLoadingDraw();

} // namespace Pigmo2
