#include "overlays/rider_icons.h"

#include "frontend/draw/ui_batch.h"
#include "frontend/text/font.h"
#include "frontend/text/font_sprites.h"
#include "overlays/hud_sounds.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>

namespace
{

IntTweakVariable gHelmetFadeOff{120, "overlays/helmets/fade off frames", 0, 300};
FloatTweakVariable gHelmetSize{0.0508f, "overlays/helmets/helmet_size", 0.0f, 1.0f};
FloatTweakVariable gHelmetGap{0.0223f, "overlays/helmets/helmet_gap", 0.0f, 1.0f};
FloatTweakVariable gHelmetMax{0.07f, "overlays/helmets/max_size", 0.0f, 1.0f};
IntTweakVariable gHelmetPeriod{10, "overlays/helmets/period", 0, 300};

FloatTweakVariable gIconFade{0.05f, "overlays/track_achievements_icon/0: fade rate", 0.0f, 1.0f};
FloatTweakVariable gIconHold{120.0f, "overlays/track_achievements_icon/0: one time", 0.0f, 480.0f};
FloatTweakVariable gIconX{0.1f, "overlays/track_achievements_icon/1: x", 0.0f, 1.0f};
FloatTweakVariable gIconY{0.15f, "overlays/track_achievements_icon/1: y", 0.0f, 0.75f};
FloatTweakVariable gIconSize{0.03f, "overlays/track_achievements_icon/2: size", 0.0f, 1.0f};

BoolTweakVariable gCrashEnable{false, "bike/code/crashindicator/enable"};
BoolTweakVariable gCrashGeneral{false, "bike/code/crashindicator/enable_general_collision"};
BoolTweakVariable gCrashSlide{false, "bike/code/crashindicator/enable_slide_collision"};
BoolTweakVariable gCrashSteer{false, "bike/code/crashindicator/enable_steer_collision"};
BoolTweakVariable gCrashLean{false, "bike/code/crashindicator/enable_lean_collision"};
BoolTweakVariable gCrashTilt{true, "bike/code/crashindicator/enable_tilt_collision"};
BoolTweakVariable gCrashDamage{false, "bike/code/crashindicator/enable_damage_collision"};

constexpr Audio::eFrontEndSound kHelmetCues[4] = {Audio::eFrontEndSound::Count, Audio::eFrontEndSound::HelmetGrey,
                                                  Audio::eFrontEndSound::HelmetBlue, Audio::eFrontEndSound::PointsBank};
constexpr Colour kHelmetColours[4] = {{0, 0, 0, 255}, {153, 153, 153, 255}, {0, 0, 255, 255}, {101, 1, 1, 255}};

class cHelmets : public Overlay
{
public:
    void RegisterTextures(cTextureRequestList&) override { mCountdown = gHelmetFadeOff.Value(); }
    void Draw(const sHudView* view, MenuPoint tl, MenuPoint br) override
    {
        const sHudFrame& f = Hud().frame;
        const sHudShared& hud = Hud();
        if (!view || !view->helmets || f.scoring != eHudScoring::Championship || !f.bikes || !f.rules)
            return;
        // The helmets start once the leader is on the second lap.
        const auto& order = f.bikes->CurrentRaceOrder();
        if (order.empty() || order.front()->mProgress.mLap < 2)
            return;
        int32_t drawn = 0;
        const float size = gHelmetSize.Value();
        for (int i = 0; i < kHelmetSlots; ++i)
        {
            const sHelmetSlot& slot = view->helmets[i];
            if (slot.startFrame != mStart[i])
                mStart[i] = slot.startFrame, mEnd[i] = -1;
            if (slot.kind < 1 || slot.kind > 3 || slot.startFrame < 0 || f.raceFrame < slot.startFrame)
                continue;
            // Once per helmet, as it pops: both drawing passes and a paused frame sound it once, and a frame
            // drawn a few steps late (fast playback) still does.
            constexpr int32_t kCueLateness = 4;
            if (f.raceFrame - slot.startFrame <= kCueLateness && mSounded[i] != slot.startFrame)
            {
                mSounded[i] = slot.startFrame;
                PlayHudSound(kHelmetCues[slot.kind]);
            }
            const int32_t end = slot.endFrame >= 0 ? slot.endFrame : mEnd[i];
            const int32_t sinceEnd = end >= 0 && f.raceFrame > end ? f.raceFrame - end : -1;
            const sHelmetLook look = HelmetLook(f.raceFrame - slot.startFrame, sinceEnd, gHelmetPeriod.Value());
            if (look.opacity <= 0.0f)
                continue;
            ++drawn;
            const MenuPoint c{tl.x + i * (size + gHelmetGap.Value()) + size * 0.5f, br.y - size * 0.5f};
            const float half = look.width * (size * (1.0f - look.grow) + look.grow * gHelmetMax.Value()) * 0.5f;
            const Colour k = kHelmetColours[slot.kind];
            const Colour tint(uint8_t(k.r / 2), uint8_t(k.g / 2), uint8_t(k.b / 2), uint8_t(look.opacity * 255.0f));
            MarkHudExtent({c.x - half, c.y - half}, {c.x + half, c.y + half});
            if (hud.helmet)
                DrawSprite({c.x - half, c.y - half}, {c.x + half, c.y + half}, hud.helmet, tint);
        }
        // Once every split of the lap has shown, the helmets go after a while, one after another.
        if (drawn == f.rules->mSplitCount + 1)
        {
            if (--mCountdown == 0)
                for (int i = 0; i < kHelmetSlots; ++i)
                    mEnd[i] = f.raceFrame + 20 - 5 * i;
        }
        else
            mCountdown = gHelmetFadeOff.Value();
    }

private:
    int32_t mCountdown = 0;
    int32_t mStart[kHelmetSlots] = {-1, -1, -1, -1};
    int32_t mEnd[kHelmetSlots] = {-1, -1, -1, -1};     ///< When the helmets go once the lap's have all shown
    int32_t mSounded[kHelmetSlots] = {-1, -1, -1, -1}; ///< The start frame whose cue has played
};

class cCrashIndicator : public Overlay
{
public:
    void RegisterTextures(cTextureRequestList& list) override
    {
        list.AddPage("root_archive|overlays/replay_rider.tpage", &mPage);
    }
    void Reset() override { mDanger = 0.0f; }
    void Update(const sHudView* view) override
    {
        if (!gCrashEnable.Value() || !view || !view->bike || view->bike->mCrash.mCrashed)
            return;
        mDanger = view->crashMeasures ? CrashDanger(*view->crashMeasures) : 0.0f;
    }
    void Draw(const sHudView* view, MenuPoint tl, MenuPoint br) override
    {
        if (!gCrashEnable.Value() || !mPage || !view || !view->bike || view->bike->mCrash.mCrashed ||
            mPage->glyphCount == 0 || mDanger <= 0.0f)
            return;
        const FontGlyph& g = mPage->glyphs[0];
        const float hx = float(mPage->textureWidth) * (g.uRight - g.uLeft) * 2.0f / 640.0f;
        const float hy = float(mPage->textureHeight) * (g.vBottom - g.vTop) * 2.0f / 640.0f;
        const MenuPoint c{(tl.x + br.x) * 0.5f, (tl.y + br.y) * 0.5f};
        MarkHudExtent({c.x - hx, c.y - hy}, {c.x + hx, c.y + hy});
        DrawSpriteFromAtlas({c.x - hx, c.y - hy}, {c.x + hx, c.y + hy}, *mPage, 0,
                            Colour(255, 0, 0, uint8_t(std::clamp(mDanger, 0.0f, 1.0f) * 255.0f)), 0);
    }

private:
    const Font* mPage = nullptr;
    float mDanger = 0.0f;
};

class cTrackAchievementIcon : public Overlay
{
public:
    void RegisterTextures(cTextureRequestList& list) override
    {
        list.Add("root_archive|overlays/track_achievement.tex", &mIcon);
    }
    void Reset() override { mState = 0, mAlpha = 0.0f, mHold = 0; }
    void Update(const sHudView* view) override
    {
        if (view && view->newAchievement)
            mState = 1;
        const float rate = gIconFade.Value();
        switch (mState)
        {
        case 1:
            // A fade rate of 0 shows the icon at once.
            mAlpha = rate > 0.0f ? std::min(1.0f, mAlpha + rate) : 1.0f;
            if (mAlpha >= 1.0f)
                mState = 2, mHold = 0;
            break;
        case 2:
            if (float(++mHold) > gIconHold.Value())
                mState = 3;
            break;
        case 3:
            mAlpha = rate > 0.0f ? std::max(0.0f, mAlpha - rate) : 0.0f;
            if (mAlpha <= 0.0f)
                mState = 0;
            break;
        default: break;
        }
    }
    void Draw(const sHudView*, MenuPoint tl, MenuPoint) override
    {
        if (mState == 0 || !mIcon)
            return;
        const MenuPoint c{tl.x + gIconX.Value(), tl.y + gIconY.Value()};
        const float s = gIconSize.Value();
        MarkHudExtent({c.x - s, c.y - s}, {c.x + s, c.y + s});
        DrawSprite({c.x - s, c.y - s}, {c.x + s, c.y + s}, mIcon, Colour(128, 128, 128, uint8_t(mAlpha * 255.0f)));
    }

private:
    const Texture* mIcon = nullptr;
    int32_t mState = 0; ///< 0 hidden, 1 fading in, 2 holding, 3 fading out
    float mAlpha = 0.0f;
    int32_t mHold = 0;
};

} // namespace

float CrashDanger(const sCrashMeasures& m)
{
    float danger = 0.0f;
    auto take = [&danger](bool on, float value) {
        if (on)
            danger = std::max(danger, std::max(0.0f, value));
    };
    take(gCrashGeneral.Value(), m.generalCollision);
    take(gCrashSlide.Value(), m.slide);
    take(gCrashSteer.Value(), m.steer);
    take(gCrashLean.Value(), m.lean);
    take(gCrashTilt.Value(), m.tilt - 0.5f);
    take(gCrashDamage.Value(), m.damage);
    danger = danger > 0.1f ? danger + 0.2f : 0.0f;
    return std::clamp(danger, 0.0f, 1.0f);
}

sHelmetLook HelmetLook(int32_t t, int32_t sinceEnd, int32_t period)
{
    sHelmetLook look;
    if (t < 0)
        return look;
    if (period <= 0)
    {
        // No animation: the helmet stands at its size until it ends.
        look.opacity = look.width = sinceEnd >= 0 ? 0.0f : 1.0f;
        return look;
    }
    const float p = float(period), ft = float(t);
    if (t < period)
        look.grow = ft / p;
    else if (t < 2 * period)
    {
        const float back = 1.0f - (ft - p) / p;
        look.grow = back * back;
    }
    look.opacity = std::min(1.0f, ft / (2.0f * p));
    look.width = std::min(1.0f, ft / p);
    if (sinceEnd >= 0)
    {
        look.opacity = std::max(0.0f, 1.0f - float(sinceEnd) / p);
        look.width = look.opacity;
    }
    return look;
}

std::unique_ptr<Overlay> MakeHelmets()
{
    return std::make_unique<cHelmets>();
}
std::unique_ptr<Overlay> MakeCrashIndicator()
{
    return std::make_unique<cCrashIndicator>();
}
std::unique_ptr<Overlay> MakeTrackAchievementIcon()
{
    return std::make_unique<cTrackAchievementIcon>();
}
