#include "frontend/loading/chopper_loading_screen.h"

#include "frontend/loading/corner_logo.h"
#include "frontend/loading/country_flags.h"
#include "frontend/loading/game_stats.h"
#include "frontend/loading/ui_textures.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/heap/kv_heap_interface.h"
#include "core/language_table.h"
#include "core/str.h"
#include "core/thread/performance_timer.h"
#include "data/game_tables.h"
#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "frontend/track_map/track_outlines.h"
#include "game/flow/game_state.h"
#include "game/race/race_load.h"
#include "game/settings/game_settings.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_texture.h"
#include "storage/files/handles.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Pigmo2
{
namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
constexpr const char* kFirstPicture = "frontend/ashford_main.tex";
constexpr const char* kMissingPicture = "root_archive|frontend/missing_main.tex";
constexpr const char* kOverlayPath = "root_archive|frontend/KV_MenuOverlay_LS_32Bit_08.tex";
constexpr const char* kItemKvPath = "root_archive|frontend/KV_RMenu_Overlay_Magenta_04.tex";
constexpr const char* kItemOtherPath = "root_archive|frontend/KV_RMenu_Overlay_Yellow_04.tex";
constexpr int32_t kBars = 5;
constexpr int32_t kPages = 3;

struct sWobble
{
    FloatTweakVariable mAmplitude, mFrequency, mNoise;
};

struct sChopperSettings
{
    sWobble mX{{1.5f, "HelicopterLoadingScreen/X Wobble_Amplitude", 0.0f, 10.0f},
               {0.1f, "HelicopterLoadingScreen/X Wobble_Frequency", 0.0f, 10.0f},
               {1.0f, "HelicopterLoadingScreen/X Wobble_Noise", 0.0f, 10.0f}};
    sWobble mY{{1.5f, "HelicopterLoadingScreen/Y Wobble_Amplitude", 0.0f, 10.0f},
               {0.1f, "HelicopterLoadingScreen/Y Wobble_Frequency", 0.0f, 10.0f},
               {1.0f, "HelicopterLoadingScreen/Y Wobble_Noise", 0.0f, 10.0f}};
    sWobble mAngle{{0.025f, "HelicopterLoadingScreen/Angular Wobble_Amplitude", 0.0f, 0.5f},
                   {0.1f, "HelicopterLoadingScreen/Angular Wobble_Frequency", 0.0f, 10.0f},
                   {0.1f, "HelicopterLoadingScreen/Angular Wobble_Noise", 0.0f, 10.0f}};
    IntTweakVariable mPanelX{17, "HelicopterLoadingScreen/Overlays/1: Position X", 0, 640};
    IntTweakVariable mPanelY{69, "HelicopterLoadingScreen/Overlays/2: Position Y", 0, 480};
    IntTweakVariable mPanelWidth{592, "HelicopterLoadingScreen/Overlays/3: Width", 0, 800};
    FloatTweakVariable mPanelAlpha{0.9f, "HelicopterLoadingScreen/Overlays/4: Alpha", 0.0f, 1.0f};
    FloatTweakVariable mFadeTime{0.2f, "HelicopterLoadingScreen/Overlays/Fader/05: Fade Time", 0.0f, 2.0f};
    IntTweakVariable mColumnX{267, "HelicopterLoadingScreen/Overlays/Sliding/01: Offset Position X", 0, 640};
    IntTweakVariable mColumnY{88, "HelicopterLoadingScreen/Overlays/Sliding/02: Offset Position Y", 0, 480};
    FloatTweakVariable mRowStep{-0.048f, "HelicopterLoadingScreen/Overlays/Sliding/05: Y Offset Per Item", -1.0f, 1.0f};
    FloatTweakVariable mBarWidth{267.0f, "HelicopterLoadingScreen/Overlays/Sliding/06: Sliding Item Width", 0.0f,
                                 400.0f};
    FloatTweakVariable mSlideTime{0.39f, "HelicopterLoadingScreen/Overlays/Sliding/Animation/01: Slide Time", 0.1f,
                                  3.0f};
    FloatTweakVariable mSlideDelay{0.04f, "HelicopterLoadingScreen/Overlays/Sliding/Animation/02: Slide Delay", 0.0f,
                                   1.0f};
    FloatTweakVariable mIdleTime{7.0f, "HelicopterLoadingScreen/Overlays/Sliding/Animation/03: Slide Idle Time", 0.0f,
                                 10.0f};
    FloatTweakVariable mAlphaFade{1.0f, "HelicopterLoadingScreen/Overlays/Sliding/Animation/04: Alpha Fade", 0.0f,
                                  1.0f};
    FloatTweakVariable mLeftGrey{0.2706f, "HelicopterLoadingScreen/Overlays/Sliding/Font/01: Font Left Colour", 0.0f,
                                 1.0f};
    FloatTweakVariable mRightGrey{1.0f, "HelicopterLoadingScreen/Overlays/Sliding/Font/02: Font Right Colour", 0.0f,
                                  1.0f};
    IntTweakVariable mFontSize{14, "HelicopterLoadingScreen/Overlays/Sliding/Font/03: Font Size", 6, 24};
    FloatTweakVariable mLeftX{14.8f, "HelicopterLoadingScreen/Overlays/Sliding/Font/04: Font Left Offset X", -100.0f,
                              100.0f};
    FloatTweakVariable mLeftY{26.4f, "HelicopterLoadingScreen/Overlays/Sliding/Font/05: Font Left Offset Y", -100.0f,
                              100.0f};
    FloatTweakVariable mRightX{244.9f, "HelicopterLoadingScreen/Overlays/Sliding/Font/06: Font Right Offset X", -100.0f,
                               400.0f};
    FloatTweakVariable mRightY{26.4f, "HelicopterLoadingScreen/Overlays/Sliding/Font/07: Font Right Offset Y", -100.0f,
                               100.0f};
    FloatTweakVariable mSplineX{0.2852f, "HelicopterLoadingScreen/Spline/01: Position X", 0.0f, 1.0f};
    FloatTweakVariable mSplineY{0.3922f, "HelicopterLoadingScreen/Spline/02: Position Y", 0.0f, 1.0f};
    FloatTweakVariable mSplineWidth{0.2047f, "HelicopterLoadingScreen/Spline/05: Max Width", 0.0f, 1.0f};
    FloatTweakVariable mSplineHeight{0.2406f, "HelicopterLoadingScreen/Spline/05: Max Height", 0.0f, 1.0f};
    FloatTweakVariable mLogoX{92.0f, "HelicopterLoadingScreen/KvLogo/01: Offset X", 0.0f, 640.0f};
    FloatTweakVariable mLogoY{105.0f, "HelicopterLoadingScreen/KvLogo/02: Offset Y", 0.0f, 640.0f};
    FloatTweakVariable mLogoWidth{54.53f, "HelicopterLoadingScreen/KvLogo/03: Width", 0.0f, 100.0f};
    FloatTweakVariable mFlagX{232.0f, "HelicopterLoadingScreen/KvLogo/04: Flag Offset X", 0.0f, 640.0f};
    FloatTweakVariable mFlagY{98.5f, "HelicopterLoadingScreen/KvLogo/05: Flag Offset Y", 0.0f, 640.0f};
    FloatTweakVariable mFlagWidth{40.0f, "HelicopterLoadingScreen/KvLogo/06: Flag Width", 0.0f, 640.0f};
    BoolTweakVariable mExposureReset{false, "HelicopterLoadingScreen/Exposure/02: Reset"};
    FloatTweakVariable mAddColour{1.0f, "HelicopterLoadingScreen/Exposure/03: Duplicate Add Colour", 0.0f, 1.0f};
    FloatTweakVariable mAddAlpha{1.0f, "HelicopterLoadingScreen/Exposure/04: Duplicate Add Alpha", 0.0f, 1.0f};
    FloatTweakVariable mNameSize{9171.0f, "HelicopterLoadingScreen/TrackName/01: Font Size", 10.0f, 20000.0f};
    FloatTweakVariable mNameX{92.5f, "HelicopterLoadingScreen/TrackName/02: Offset X", 0.0f, 640.0f};
    FloatTweakVariable mNameY{149.6f, "HelicopterLoadingScreen/TrackName/03: Offset Y", 0.0f, 480.0f};
    FloatTweakVariable mCountryGap{5.3f, "HelicopterLoadingScreen/TrackName/04: Country Name Offset X", 0.0f, 480.0f};
    FloatTweakVariable mValueWidth{60.0f, "newfrontend/slidingmenu/01: Value Width", 0.0f, 100.0f};
    FloatTweakVariable mCaptionWidth{155.0f, "newfrontend/slidingmenu/02: Caption Width", 0.0f, 200.0f};
};
sChopperSettings gChopper;

cChopperLoadingScreen gChopperScreen;

uint8_t Byte(float fraction)
{
    return uint8_t(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
}

MenuPoint Units(float x, float y)
{
    return {x * kUnits640, y * kUnits640};
}

bool FileExists(const char* path)
{
    Loader loader;
    return loader.OpenQuiet(path);
}

/// The statistics group of a page by the game mode and the look.
int32_t StatsGroup(eGameMode mode, int32_t page, bool kvLook)
{
    page = std::clamp(page, 0, kPages - 1);
    int32_t first = -1;
    switch (mode)
    {
    case eGameMode::KvQualify:
    case eGameMode::ExQualify: first = 4; break;
    case eGameMode::KvRace:
    case eGameMode::ExRace: first = 5; break;
    case eGameMode::Practice: first = 3; break;
    case eGameMode::Training: return page;
    case eGameMode::Lan:
    case eGameMode::Live: return page == 0 ? 7 : page;
    default: return kvLook ? (page == 1 ? 2 : 1) : 0;
    }
    return kvLook && page > 0 ? page : first;
}

} // namespace

float SlideDelay(int32_t i, int32_t n, float delay, bool in)
{
    if (n < 2)
        return 0.0f;
    const float f = float(i) / float(n - 1);
    return (in ? std::sin(f * kPi / 2.0f) : std::sin(f)) * delay * float(n);
}

float SlideOffset(cSlidingMenuItem::eSlide state, float s, float slideTime, float distance, float kept)
{
    const float t = slideTime > 0.0f ? std::clamp(s / slideTime, 0.0f, 1.0f) : 1.0f;
    switch (state)
    {
    case cSlidingMenuItem::eSlide::In: return distance * (1.0f - std::sin(t * kPi / 2.0f));
    case cSlidingMenuItem::eSlide::Shown: return 0.0f;
    case cSlidingMenuItem::eSlide::Out: return distance * (1.0f - std::cos(t * kPi / 2.0f));
    case cSlidingMenuItem::eSlide::Gone:
    default: return kept;
    }
}

cSlidingMenuItem::cSlidingMenuItem(cSlidingMenu* menu, const Texture* texture, float width, float height, int32_t index)
    : mTexture(texture), mRowOffset(float(index) * height), mWidth(width), mHeight(height), mIndex(index), mMenu(menu)
{
}

void cSlidingMenuItem::SetText(const char* caption, const char* value)
{
    StrCopy(mCaption, caption ? caption : "");
    StrCopy(mValue, value ? value : "");
}

void cSlidingMenuItem::Advance(MenuPoint position, float now)
{
    const float s = std::max(now - mStartTime - mDelay, 0.0f);
    const float slideTime = mMenu->mSlideTime;
    if (s >= slideTime)
    {
        if (mState == eSlide::In)
            mState = eSlide::Shown;
        else if (mState == eSlide::Out)
        {
            // Gone keeps the offset it left at: the far edge, even after a frame longer than the slide.
            mState = eSlide::Gone;
            mSlideOffset = 640.0f - position.x;
        }
    }
    mSlideOffset = SlideOffset(mState, s, slideTime, 640.0f - position.x, mSlideOffset);
}

void cSlidingMenuItem::Draw(MenuPoint position, float now)
{
    Advance(position, now);
    const float a = std::clamp(mMenu->mAlpha, 0.0f, 1.0f);
    const MenuPoint bar{position.x + mSlideOffset + mOffsetX, position.y + mRowOffset + mOffsetY};
    if (mTexture)
        DrawSprite(Units(bar.x, bar.y), Units(bar.x + mWidth, bar.y + mHeight), mTexture,
                   Colour(128, 128, 128, Byte(a)));
    const float distance = 640.0f - position.x;
    const float o = distance > 0.0f ? std::clamp(mSlideOffset / distance, 0.0f, 1.0f) : 0.0f;
    const float textAlpha = a * std::sin((a * o + 1.0f - o) * kPi / 2.0f);
    auto colourOf = [textAlpha](const float rgb[3]) {
        return Colour(Byte(rgb[0]), Byte(rgb[1]), Byte(rgb[2]), Byte(textAlpha));
    };
    TextStyle left = TextStyle::Init(float(mMenu->mFontSize), colourOf(mMenu->mLeftColour));
    left.letterSpacing = mMenu->mCaptionLetterSpacing;
    const MenuPoint c{bar.x + mMenu->mLeftOffset.x, bar.y + mMenu->mLeftOffset.y};
    // The offsets put the text's base line there: the box's middle sits on it.
    const float lineHalf = left.LineHeight() / 2.0f / kUnits640;
    DrawTextInBox(Units(c.x, c.y - lineHalf), Units(c.x + gChopper.mCaptionWidth.Value(), c.y + lineHalf), left,
                  mCaption, TextFlags::kShrinkToFit | TextFlags::kMiddleLeft);
    const TextStyle right = TextStyle::Init(float(mMenu->mFontSize), colourOf(mMenu->mRightColour));
    const float valueRight = bar.x + mMenu->mRightOffset.x;
    const float valueTop = bar.y + mMenu->mRightOffset.y;
    DrawTextInBox(Units(valueRight - gChopper.mValueWidth.Value(), valueTop - lineHalf),
                  Units(valueRight, valueTop + lineHalf), right, mValue,
                  TextFlags::kShrinkToFit | TextFlags::kMiddleRight);
}

bool cSlidingMenu::AddItem(const Texture* texture, float width, float height)
{
    if (mItemsMade >= size_t(kMaxItems))
        return false;
    mItems[mItemsMade] = std::make_unique<cSlidingMenuItem>(this, texture, width, height, int32_t(mItemsMade));
    ++mItemsMade;
    mCount = int32_t(mItemsMade);
    return true;
}

void cSlidingMenu::SetCount(int32_t count)
{
    mCount = std::clamp(count, 0, int32_t(mItemsMade));
}

void cSlidingMenu::SetItemOffsets(float stepX, float stepY)
{
    for (size_t i = 0; i < mItemsMade; ++i)
    {
        mItems[i]->mOffsetX = float(i) * stepX;
        mItems[i]->mOffsetY = float(i) * stepY;
    }
}

void cSlidingMenu::SetItemSize(float width, float height)
{
    for (size_t i = 0; i < mItemsMade; ++i)
    {
        mItems[i]->mWidth = width;
        mItems[i]->mHeight = height;
    }
}

void cSlidingMenu::SlideIn(float delay, float now)
{
    for (int32_t i = 0; i < mCount; ++i)
    {
        cSlidingMenuItem& item = *mItems[size_t(i)];
        item.mState = cSlidingMenuItem::eSlide::In;
        item.mStartTime = now;
        item.mDelay = SlideDelay(i, mCount, delay, true);
    }
}

void cSlidingMenu::SlideOut(float delay, float now)
{
    for (int32_t i = 0; i < mCount; ++i)
    {
        cSlidingMenuItem& item = *mItems[size_t(i)];
        item.mState = cSlidingMenuItem::eSlide::Out;
        item.mStartTime = now;
        item.mDelay = SlideDelay(i, mCount, delay, false);
    }
}

float cSlidingMenu::IdleTime(float now) const
{
    float idle = 0.0f;
    for (int32_t i = 0; i < mCount; ++i)
    {
        const cSlidingMenuItem& item = *mItems[size_t(i)];
        const float t = now - item.mStartTime - item.mDelay;
        idle = i == 0 ? t : std::min(idle, t);
    }
    return idle;
}

cSlidingMenuItem::eSlide cSlidingMenu::LowestState() const
{
    auto lowest = cSlidingMenuItem::eSlide::Gone;
    for (int32_t i = 0; i < mCount; ++i)
        lowest = std::min(lowest, mItems[size_t(i)]->mState);
    return lowest;
}

cChopperLoadingScreen::cChopperLoadingScreen() : cLoadingScreen(eLoadingScreen::Chopper, 0.2f, ColourWhite)
{
    mNoise = cRandom(cRandom::kDefaultSeed, cRandom::kDefaultMultiplier);
}

cChopperLoadingScreen::~cChopperLoadingScreen() = default;

cChopperLoadingScreen& cChopperLoadingScreen::Get()
{
    return gChopperScreen;
}

namespace
{

void ReleaseChopperPicturesOfLevel(void*)
{
    gChopperScreen.ReleaseLevelPictures();
}

} // namespace

void cChopperLoadingScreen::LoadResources()
{
    // The bars take their picture when the screen is first shown.
    while (mMenu.ItemCount() < kBars && mMenu.AddItem(nullptr, 160.0f, 40.0f))
    {
    }
    mMenu.mSlideTime = 1.0f;
    mMenu.mAlpha = 0.1f;
}

void cChopperLoadingScreen::ReadPictures()
{
    if (!mOverlay)
        mOverlay = LoadUIPicture(kOverlayPath);
    LoadThemeTextures();
    if (!mPicture)
    {
        char path[256];
        StrFormat(path, sizeof path, "root_archive|%s", kFirstPicture);
        // The path of the picture actually read, so that a coming track without its own is not read again.
        mLastPicturePath = FileExists(path) ? path : kMissingPicture;
        mPicture = LoadUIPicture(mLastPicturePath.c_str());
    }
}

void cChopperLoadingScreen::SetActive(bool active)
{
    if (!active)
        return;
    // Most loads show another screen: the pictures are read only for a load that shows this one, when it
    // begins, and go again once it has closed. What is read here comes from this load's level.
    if (cKvHeapInterface* heap = GetGameHeap(); heap && heap->GetLevelCount() > 0)
        heap->AddReleaseCallback(&ReleaseChopperPicturesOfLevel, nullptr);
    if (IsRaceUpdate(PendingState().mUpdate))
        Prepare();
    else
        ReadPictures();
}

void cChopperLoadingScreen::Closed()
{
    ReleaseLevelPictures();
}

void cChopperLoadingScreen::ReleaseLevelPictures()
{
    mPicture.reset();
    mOverlay.reset();
    mFlag.reset();
    mItem.reset();
    for (int32_t i = 0; i < mMenu.ItemCount(); ++i)
        mMenu.Item(i).mTexture = nullptr;
    mLastPicturePath.clear();
    mItemPath.clear();
}

void cChopperLoadingScreen::Prepare()
{
    cGameStatsManager::Get().Refresh();
    mTrack = RaceTrackId();
    const TrackData* track = GetTrackData(mTrack);
    char name[200] = "";
    if (track && track->mFileName.Text()[0])
        StrFormat(name, sizeof name, "%s_main%s", track->mFileName.Text(), gGameSettings.IsRainy() ? "_rainy" : "");
    char path[256];
    StrFormat(path, sizeof path, "root_archive|frontend/%s.tex", name);
    SetTrackPicture(name[0] && FileExists(path) ? path : kMissingPicture);
    if (!mOverlay)
        mOverlay = LoadUIPicture(kOverlayPath);
    LoadThemeTextures();
    mFlag.reset();
    // A track without a flag shows none; the next one with a flag makes its own texture again.
    if (const TrackData* track = GetTrackData(mTrack))
        mFlag = LoadCountryFlag(int(track->mCountry));
    mNotKvLook = !IsKvTheme();
}

void cChopperLoadingScreen::LoadThemeTextures()
{
    const char* itemPath = IsKvTheme() ? kItemKvPath : kItemOtherPath;
    if (mItemPath != itemPath)
    {
        if (auto item = LoadUIPicture(itemPath))
        {
            mItem = std::move(item);
            for (int32_t i = 0; i < mMenu.ItemCount(); ++i)
                mMenu.Item(i).mTexture = mItem.get();
        }
        mItemPath = itemPath;
    }
}

void cChopperLoadingScreen::SetTrackPicture(const char* path)
{
    if (path && mLastPicturePath != path)
    {
        mPicture = LoadUIPicture(path);
        ++mPicturesRead;
        mLastPicturePath = path;
    }
    Start();
    mCaptionColour = ColourWhite;
    mExposure = 1.0f;
    mPage = 0;
    FillStatsPage(mPage);
    mMenu.SlideIn(gChopper.mSlideDelay.Value(), GameClock().NowSeconds());

    // A split-screen race started without the menus reads its one outline here.
    mOutline = GetOrLoadTrackOutline(mTrack);
    mOutlineScale = 0.0f;
    if (mOutline && mOutline->count > 1 && mOutline->points && mOutline->scale > 0.0f)
    {
        float minX = mOutline->points[0].x, maxX = minX, minY = mOutline->points[0].y, maxY = minY;
        for (int32_t i = 1; i < mOutline->count; ++i)
        {
            minX = std::min(minX, mOutline->points[i].x), maxX = std::max(maxX, mOutline->points[i].x);
            minY = std::min(minY, mOutline->points[i].y), maxY = std::max(maxY, mOutline->points[i].y);
        }
        const float w = maxX - minX, h = maxY - minY;
        const float kx = w > 0.0f ? gChopper.mSplineWidth.Value() / w : 0.0f;
        const float ky = h > 0.0f ? gChopper.mSplineHeight.Value() / h : 0.0f;
        const float k = kx > 0.0f && ky > 0.0f ? std::min(kx, ky) : std::max(kx, ky);
        mOutlineScale = std::isfinite(k) ? k / mOutline->scale : 0.0f;
    }
}

void cChopperLoadingScreen::Start()
{
    cLoadingScreen::Start();
    mExposure = 1.0f;
}

void cChopperLoadingScreen::FillStatsPage(int32_t page)
{
    cGameStatsManager& stats = cGameStatsManager::Get();
    const int32_t group = StatsGroup(gGameSettings.Mode(), page, !mNotKvLook);
    const int32_t count = std::min(stats.CountGroupStats(group), mMenu.ItemCount());
    mMenu.SetCount(count);
    for (int32_t i = 0; i < count; ++i)
    {
        cGameStat* stat = stats.GetGroupStat(group, i);
        const char* caption = stat && stat->CaptionId() ? LanguageTable::GetString(stat->CaptionId()) : nullptr;
        const char* value = stat ? stat->Format() : nullptr;
        if (caption && value)
            mMenu.Item(i).SetText(caption, value);
        else
            mMenu.Item(i).SetText("", "");
    }
}

void cChopperLoadingScreen::UpdateWobbleNoise()
{
    for (auto& history : mWobble)
    {
        std::copy(std::begin(history) + 1, std::end(history), std::begin(history));
        history[9] = mNoise.NextSigned(1.0f);
    }
}

void cChopperLoadingScreen::DrawPicture(float now)
{
    if (Alpha() == 1.0f)
    {
        if (gChopper.mExposureReset.Value())
            mElapsed = 0.0f;
        mExposure = std::clamp(mExposure - (2.0f - mExposure) * mFrameDelta * 0.5f, 0.0f, 1.0f);
    }
    auto mean = [](const float(&h)[10]) {
        float sum = 0.0f;
        for (float v : h)
            sum += v;
        return sum / 10.0f;
    };
    auto wobble = [&](const sWobble& w, const float(&h)[10]) {
        return w.mAmplitude.Value() * (std::sin(2.0f * kPi * w.mFrequency.Value() * now) + w.mNoise.Value() * mean(h));
    };
    const float dx = wobble(gChopper.mX, mWobble[0]);
    const float dy = wobble(gChopper.mY, mWobble[1]);
    const float angle = wobble(gChopper.mAngle, mWobble[2]);
    if (!mPicture)
        return;
    const float c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](float x, float y, float u, float v, Colour colour) {
        const float rx = x - 320.0f, ry = y - 240.0f;
        const MenuPoint p = Units(320.0f + rx * c - ry * s, 240.0f + rx * s + ry * c);
        return sUIQuadCorner{p.x, p.y, u, v, colour};
    };
    auto quad = [&](Colour colour) {
        if (!UIBatch::EnterSprite(mPicture.get()))
            return;
        colour.a = UIBatch::VertexAlpha(colour.a);
        const sUIQuadCorner q[4] = {
            corner(dx - 32.0f, dy - 24.0f, 0, 0, colour), corner(dx + 672.0f, dy - 24.0f, 1, 0, colour),
            corner(dx + 672.0f, dy + 504.0f, 1, 1, colour), corner(dx - 32.0f, dy + 504.0f, 0, 1, colour)};
        EmitUIQuad(q);
    };
    const uint8_t grey = uint8_t(mExposure * 127.0f + 128.0f);
    quad(Colour(grey, grey, grey, Byte(Alpha())));
    // The same picture added over itself burns it out while the exposure is high.
    const uint8_t add = Byte(gChopper.mAddColour.Value());
    const uint8_t addAlpha = Byte(gChopper.mAddAlpha.Value() * mExposure);
    if (addAlpha == 0)
        return;
    UIBatch::Flush();
    SetRenderStateFlags(2u << LegacyFlags::kBlendShift, LegacyFlags::kBlendMask);
    quad(Colour(add, add, add, addAlpha));
    UIBatch::Flush();
    SetRenderStateFlags(1u << LegacyFlags::kBlendShift, LegacyFlags::kBlendMask);
}

void cChopperLoadingScreen::StepPages(float now)
{
    const auto lowest = mMenu.LowestState();
    const float delay = gChopper.mSlideDelay.Value();
    if (lowest == cSlidingMenuItem::eSlide::Shown && mMenu.IdleTime(now) > gChopper.mIdleTime.Value())
        mMenu.SlideOut(delay, now);
    else if (lowest == cSlidingMenuItem::eSlide::Gone)
    {
        mPage = (mPage + 1) % kPages;
        FillStatsPage(mPage);
        mMenu.SlideIn(delay, now);
    }
}

void cChopperLoadingScreen::DrawOverlays(float now)
{
    if (mElapsed < 0.0f)
        return;
    const float fade = gChopper.mFadeTime.Value();
    const float r = fade > 0.0f ? std::min(mElapsed / fade, 1.0f) : 1.0f;
    const float alpha = Alpha();
    const uint8_t a = Byte(gChopper.mPanelAlpha.Value() * alpha * r);
    const Colour grey(128, 128, 128, a);
    const float px = float(gChopper.mPanelX.Value()), py = float(gChopper.mPanelY.Value());
    const float pw = float(gChopper.mPanelWidth.Value());
    if (mOverlay)
        DrawSprite(Units(px, py), Units(px + pw, py + pw / 2.0f), mOverlay.get(), grey);

    // The track's name, and outside the championship look its country beside it.
    if (const TrackData* track = GetTrackData(mTrack))
    {
        const TextStyle style =
            TextStyle::Init(gChopper.mNameSize.Value() / kLoadingFontUnits, Colour(255, 255, 255, a));
        const char* name = !mNotKvLook && track->mKvName.Text()[0] ? track->mKvName.Text() : track->mName.Text();
        const MenuPoint at = Units(gChopper.mNameX.Value(), gChopper.mNameY.Value());
        DrawText(at, style, name ? name : "", 0);
        if (mNotKvLook && track->mLocationName.Text()[0])
            DrawText(
                {at.x + MeasureTextWidth(style, name ? name : "") + gChopper.mCountryGap.Value() * kUnits640, at.y},
                style, track->mLocationName.Text(), 0);
    }

    // The column of bars.
    const float barWidth = gChopper.mBarWidth.Value();
    mMenu.SetItemOffsets(0.0f, gChopper.mRowStep.Value() * barWidth);
    mMenu.SetItemSize(barWidth, barWidth / 4.0f);
    mMenu.mAlpha = alpha * gChopper.mAlphaFade.Value();
    mMenu.mSlideTime = gChopper.mSlideTime.Value();
    mMenu.mFontSize = gChopper.mFontSize.Value();
    mMenu.mLeftOffset = {gChopper.mLeftX.Value(), gChopper.mLeftY.Value()};
    mMenu.mRightOffset = {gChopper.mRightX.Value(), gChopper.mRightY.Value()};
    std::fill(std::begin(mMenu.mLeftColour), std::end(mMenu.mLeftColour), gChopper.mLeftGrey.Value());
    std::fill(std::begin(mMenu.mRightColour), std::end(mMenu.mRightColour), gChopper.mRightGrey.Value());
    StepPages(now);
    mMenu.mPosition = {px + float(gChopper.mColumnX.Value()), py + float(gChopper.mColumnY.Value())};
    for (int32_t i = 0; i < mMenu.Count(); ++i)
        mMenu.Item(i).Draw(mMenu.mPosition, now);
    mMenu.mAlpha = alpha;
    UIBatch::End();

    if (mOutline && mOutlineScale > 0.0f)
    {
        const uint8_t oa = Byte(alpha);
        DrawTrackMap(*mOutline, {gChopper.mSplineX.Value(), gChopper.mSplineY.Value()}, mOutlineScale, 0,
                     mOutline->count - 1, 0.0f, Colour(255, 255, 255, oa), Colour(0, 0, 0, oa), 0);
        UIBatch::End();
    }

    const float lx = gChopper.mLogoX.Value(), ly = gChopper.mLogoY.Value(), lw = gChopper.mLogoWidth.Value();
    if (!mNotKvLook)
    {
        if (const Texture* logo = UITexture(eUITexture::NegativeLogo))
            DrawSprite(Units(lx, ly), Units(lx + lw, ly + lw / 2.0f), logo, grey);
    }
    else if (const Texture* logo = UITexture(eUITexture::StreetLogo))
        DrawSprite(Units(lx - 7.0f, ly), Units(lx - 7.0f + 2.0f * lw, ly + lw / 2.0f), logo, grey);
    if (mFlag)
    {
        const float fx = gChopper.mFlagX.Value(), fy = gChopper.mFlagY.Value(), fw = gChopper.mFlagWidth.Value();
        DrawSprite(Units(fx, fy), Units(fx + fw, fy + fw), mFlag.get(), grey);
    }
}

void ChopperLoadingDraw()
{
    cChopperLoadingScreen& screen = gChopperScreen;
    ClearBackBuffer();
    screen.Tick();
    BeginLoading2D();
    const float now = GameClock().NowSeconds();
    screen.UpdateWobbleNoise();
    // The picture on the 640 x 480 projection stretched over the whole screen, so that a wide screen shows
    // no edge of it; the overlays keep their 4:3 layout on the widened projection.
    UIBatch::Begin2DNarrow();
    screen.DrawPicture(now);
    BeginLoading2D();
    screen.DrawOverlays(now);
    UIBatch::End();
    DrawLoadingCaption(screen);
    UIBatch::End();
}

} // namespace Pigmo2
