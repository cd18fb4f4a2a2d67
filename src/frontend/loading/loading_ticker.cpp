#include "frontend/loading/loading_ticker.h"

#include "frontend/loading/loading_screen.h"

#include "core/language_table.h"
#include "core/maths/random.h"
#include "core/thread/performance_timer.h"
#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "gen/text_ids.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <chrono>

namespace
{

struct sTickerSettings
{
    FloatTweakVariable mSpeed{0.15f, "loadscreen/ticker/speed", 0.0f, 1.0f}; ///< 640 units per millisecond
    FloatTweakVariable mOriginY{410.0f, "loadscreen/ticker/origin_y", 0.0f, 480.0f};
    FloatTweakVariable mSizeY{40.0f, "loadscreen/ticker/size_y", 0.0f, 480.0f};
    FloatTweakVariable mFadeWidth{50.0f, "loadscreen/ticker/fade_width", 0.0f, 640.0f};
    FloatTweakVariable mBlackWidth{100.0f, "loadscreen/ticker/black_width", 0.0f, 640.0f};
    FloatTweakVariable mFontSize{10000.0f, "loadscreen/ticker/font_size", 0.0f, 100000.0f};
    FloatTweakVariable mGreyness{0.35f, "loadscreen/ticker/font_greyness", 0.0f, 1.0f};
};
sTickerSettings gTicker;

constexpr int32_t kHints[kLoadingHintCount] = {
    TextId::kHint1,  TextId::kHint2,  TextId::kHint3,  TextId::kHint4,  TextId::kHint5,  TextId::kHint6,
    TextId::kHint7,  TextId::kHint8,  TextId::kHint9,  TextId::kHint10, TextId::kHint11, TextId::kHint12,
    TextId::kHint13, TextId::kHint14, TextId::kHint15, TextId::kHint16,
};

// The race's random sequence must not depend on how long a load took, so the hints draw from their own.
uint64_t gHintRandom = 0x4B56'4C4F'4144ull;
bool gHintRandomSeeded = false;
bool gCentreNext = false; ///< The next hint drawn starts in the middle of the band
int32_t gHint = -1;
float gX = 640.0f;
uint32_t gStampMs = 0;

TextStyle HintStyle()
{
    const uint8_t grey = uint8_t(std::clamp(gTicker.mGreyness.Value(), 0.0f, 1.0f) * 255.0f);
    return TextStyle::Init(gTicker.mFontSize.Value() / Pigmo2::kLoadingFontUnits, Colour(grey, grey, grey, 255));
}

const char* HintText()
{
    const char* text = gHint >= 0 ? LanguageTable::GetString(gHint) : nullptr;
    return text ? text : "";
}

uint32_t NowMs()
{
    return uint32_t(GameClock().NowSeconds() * 1000.0f);
}

} // namespace

const int32_t* LoadingHintIds()
{
    return kHints;
}

int32_t PickLoadingHint()
{
    if (!gHintRandomSeeded)
    {
        // Each run of the game begins with another hint.
        gHintRandom += uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        gHintRandomSeeded = true;
    }
    int32_t next = gHint;
    // Each draw gives one of 16 with chance 1/16, so the loop ends.
    while (next == gHint)
        next = kHints[(RandomNext(&gHintRandom) >> 21) & 15u];
    gHint = next;
    return gHint;
}

int32_t CurrentLoadingHint()
{
    return gHint;
}

void ResetLoadingTicker(uint32_t nowMs)
{
    gX = 640.0f;
    gStampMs = nowMs;
    PickLoadingHint();
}

void ResetLoadingTicker()
{
    ResetLoadingTicker(NowMs());
    // A load is often shorter than a hint's way in from the right edge, so a run's first hint starts
    // in the middle of the band, where it can be read at once.
    gCentreNext = true;
}

void ScrollLoadingTicker(uint32_t nowMs, float hintWidth)
{
    const uint32_t passed = nowMs - gStampMs;
    gX -= float(passed) * gTicker.mSpeed.Value();
    gStampMs = nowMs;
    if (gX + hintWidth < ScreenLeftWide(true) * 640.0f)
        ResetLoadingTicker(nowMs);
}

float LoadingTickerX()
{
    return gX;
}

void DrawLoadingTicker()
{
    const float k = Pigmo2::kUnits640;
    const float top = (gTicker.mOriginY.Value() - gTicker.mSizeY.Value()) * k;
    const float bottom = (gTicker.mOriginY.Value() + gTicker.mSizeY.Value()) * k;
    const float left = ScreenLeftWide(true), right = ScreenRightWide(true);
    const TextStyle style = HintStyle();
    DrawTextInBoxClipped({gX * k, top}, {right, bottom}, style, HintText(), {left, top}, {right, bottom},
                         TextFlags::kMiddleLeft | TextFlags::kNoEllipsis);
    const float black = gTicker.mBlackWidth.Value() * k, fade = gTicker.mFadeWidth.Value() * k;
    const Colour clear(0, 0, 0, 0);
    DrawRect({left, top}, {left + black, bottom}, ColourBlack);
    DrawRect({right - black, top}, {right, bottom}, ColourBlack);
    DrawSplitRect({left + black, top}, {left + black + fade, bottom}, ColourBlack, clear, 0.4f, 0);
    DrawSplitRect({right - black - fade, top}, {right - black, bottom}, clear, ColourBlack, 0.4f, 0);
}

void ScrollAndDrawLoadingTicker()
{
    const float width = MeasureTextWidth(HintStyle(), HintText()) * 640.0f;
    if (gCentreNext)
    {
        const float inner = ScreenLeftWide(true) * 640.0f + gTicker.mBlackWidth.Value() + gTicker.mFadeWidth.Value();
        gX = std::max(inner, 320.0f - width / 2.0f);
        gCentreNext = false;
    }
    ScrollLoadingTicker(NowMs(), width);
    DrawLoadingTicker();
}
