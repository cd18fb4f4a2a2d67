#include "overlays/countdown.h"

#include "audio/manager/front_end_sounds.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "overlays/hud_sounds.h"
#include "overlays/time_overlays.h"
#include "race/race_bike.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cstdio>

namespace
{

IntTweakVariable gAttack{15, "overlays/countdown/attack", 0, 1200};
IntTweakVariable gHold{0, "overlays/countdown/hold", 0, 1200};
IntTweakVariable gDecay{90, "overlays/countdown/decay", 0, 1200};
FloatTweakVariable gY{0.03f, "overlays/countdown/y", -1.0f, 1.0f};

constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kMostSeconds = 10;
constexpr int32_t kStuntTicks = 600;     ///< A stunt race counts its last ten seconds
constexpr int32_t kChallengeTicks = 300; ///< A timed challenge its last five
constexpr float kDigitSide = 0.140625f;  ///< Menu units, one view
constexpr float kDigitCentreY = 0.0703125f;

sCountdownWindow WindowFor(const sHudFrame& frame, const sHudView* view)
{
    sCountdownWindow window;
    if (frame.scoring == eHudScoring::Stunt && frame.raceEndFrame >= 0)
    {
        if (view && view->bike && view->bike->mProgress.mFinished)
            return window;
        window.mEnd = frame.raceEndFrame;
        window.mStart = window.mEnd - kStuntTicks;
    }
    else if (const IHudChallengeTimer* timer = frame.training ? HudChallengeTimer() : nullptr)
    {
        window.mEnd = frame.raceFrame + std::max(0, timer->TicksLeft());
        window.mStart = window.mEnd - kChallengeTicks;
    }
    return window;
}

bool SameButShifted(const sCountdownWindow& a, const sCountdownWindow& b)
{
    const int32_t shift = a.mStart - b.mStart;
    return (shift == 1 || shift == -1) && a.mEnd - b.mEnd == shift;
}

// 0 at the start of a growth, 1 at full size; an attack or decay of 0 ticks is at once.
float Ramp(int32_t ticks, int32_t length)
{
    return length <= 0 ? 1.0f : std::clamp(float(ticks) / float(length), 0.0f, 1.0f);
}

class cCountdown : public Overlay
{
public:
    explicit cCountdown(bool pictures) : mPictures(pictures) {}
    void RegisterTextures(cTextureRequestList& list) override
    {
        if (!mPictures)
            return;
        char path[64];
        for (int32_t n = 1; n <= kMostSeconds; ++n)
        {
            std::snprintf(path, sizeof path, "root_archive|overlays/countdown_%02d.tex", n);
            list.Add(path, &mDigits[n - 1]);
        }
    }
    void Reset() override
    {
        mPrevious = {};
        mPreviousFrame = INT32_MIN;
    }
    void Update(const sHudView* view) override
    {
        const sHudFrame& f = Hud().frame;
        mWindow = WindowFor(f, view);
        // A window that slides by a tick a step (a paused or shifted deadline) neither misses a mark nor
        // sounds one twice.
        bool beep = Beeps(mWindow, f.raceFrame);
        if (!beep && SameButShifted(mWindow, mPrevious) && f.raceFrame == mPreviousFrame + 1)
            beep = Beeps(mPrevious, f.raceFrame);
        if (beep)
            PlayHudSound(Audio::eFrontEndSound::Countdown);
        mPrevious = mWindow;
        mPreviousFrame = f.raceFrame;
    }
    void Draw(const sHudView*, MenuPoint tl, MenuPoint br) override
    {
        const sHudFrame& f = Hud().frame;
        const int32_t now = f.raceFrame;
        const int32_t attack = gAttack.Value(), hold = gHold.Value(), decay = gDecay.Value();
        const int32_t seconds = mWindow.Seconds();
        if (mWindow.IsNone() || seconds < 1 || now < mWindow.mStart - attack || now >= mWindow.mEnd + hold + decay)
            return;
        const float views = float(std::max(f.viewCount, 1));
        for (int32_t k = 0; k < seconds; ++k)
        {
            const int32_t mark = mWindow.mStart + kTicksPerSecond * k;
            if (now < mark - attack || now > mark + hold + decay)
                continue;
            float scale = 1.0f, opacity = 1.0f;
            if (now < mark)
                scale = opacity = Ramp(now + attack - mark, attack);
            else if (now > mark + hold)
            {
                const float t = Ramp(now - mark - hold, decay);
                scale = 1.0f + t;
                opacity = 1.0f - t;
            }
            if (opacity <= 0.0f)
                continue;
            const float half = scale * kDigitSide / views * 0.5f;
            const MenuPoint centre{(tl.x + br.x) * 0.5f, tl.y + gY.Value() + kDigitCentreY};
            const MenuPoint a{centre.x - half, centre.y - half}, b{centre.x + half, centre.y + half};
            MarkHudExtent(a, b);
            const int32_t shown = seconds - k;
            if (const Texture* picture = mDigits[shown - 1])
            {
                DrawSprite(a, b, picture, Colour(128, 128, 128, uint8_t(opacity * 255.0f)));
                continue;
            }
            char digit[12];
            std::snprintf(digit, sizeof digit, "%d", shown);
            const TextStyle style =
                TextStyle::Init(96.0f * scale / views, Colour(255, 255, 255, uint8_t(opacity * 255.0f)));
            DrawTextInBox(a, b, style, digit, TextFlags::kMiddleCentre | TextFlags::kShadow | TextFlags::kShrinkToFit);
        }
    }

private:
    static bool Beeps(const sCountdownWindow& window, int32_t frame)
    {
        return !window.IsNone() && frame >= window.mStart && frame <= window.mEnd && window.IsMark(frame);
    }

    bool mPictures;
    const Texture* mDigits[kMostSeconds] = {}; ///< Null where a picture is missing: the digit is drawn as text
    sCountdownWindow mWindow;
    sCountdownWindow mPrevious;
    int32_t mPreviousFrame = INT32_MIN;
};

} // namespace

int32_t sCountdownWindow::Seconds() const
{
    return IsNone() ? 0 : std::min((mEnd - mStart) / kTicksPerSecond, kMostSeconds);
}

bool sCountdownWindow::IsMark(int32_t frame) const
{
    const int32_t since = frame - mStart;
    return since >= 0 && since % kTicksPerSecond == 0 && since / kTicksPerSecond < Seconds();
}

std::unique_ptr<Overlay> MakeCountdown(bool pictures)
{
    return std::make_unique<cCountdown>(pictures);
}
