#include "overlays/overlay.h"

#include "overlays/countdown.h"
#include "overlays/hud_overlays.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct sRectCase
{
    int32_t views;
    bool sideBySide;
    int32_t view;
    bool drawn;
    MenuPoint tl, br;
};

TEST(HudViewRect, SplitsTheSafeRectangleByViewCount)
{
    const MenuPoint s0{0.05f, 0.04f}, s1{0.95f, 0.71f};
    const float sx = 0.01f, sy = 0.038f;
    const float cx = 0.5f, cy = 0.375f;
    const sRectCase cases[] = {
        {1, false, 0, true, s0, s1},
        {1, false, 1, false, {}, {}},
        {2, true, 0, true, s0, {0.5f - sx, s1.y}},
        {2, true, 1, true, {0.5f + sx, s0.y}, s1},
        {2, false, 0, true, s0, {s1.x, 0.375f - sy}},
        {2, false, 1, true, {s0.x, 0.375f + sy}, s1},
        {3, false, 2, true, {s0.x, cy + sy}, {cx - sx, s1.y}},
        {3, false, 3, false, {}, {}}, // the fourth quarter stays empty with three views
        {4, false, 3, true, {cx + sx, cy + sy}, s1},
        {0, false, 0, false, {}, {}},
        {5, false, 0, false, {}, {}},
    };
    for (const sRectCase& c : cases)
    {
        MenuPoint tl{-9, -9}, br{-9, -9};
        const bool drawn = HudViewRect(c.views, c.sideBySide, c.view, s0, s1, sx, sy, tl, br);
        ASSERT_EQ(drawn, c.drawn) << c.views << " views, view " << c.view;
        if (!drawn)
            continue;
        EXPECT_FLOAT_EQ(tl.x, c.tl.x) << c.views << "/" << c.view;
        EXPECT_FLOAT_EQ(tl.y, c.tl.y) << c.views << "/" << c.view;
        EXPECT_FLOAT_EQ(br.x, c.br.x) << c.views << "/" << c.view;
        EXPECT_FLOAT_EQ(br.y, c.br.y) << c.views << "/" << c.view;
    }
}

TEST(OverlayList, RefusesOverlaysPastItsCapacity)
{
    OverlayList list;
    for (int i = 0; i < OverlayList::kCapacity; ++i)
        ASSERT_TRUE(list.Add(std::make_unique<Overlay>()));
    EXPECT_FALSE(list.Add(std::make_unique<Overlay>()));
    EXPECT_EQ(list.Count(), OverlayList::kCapacity);
    EXPECT_FALSE(list.Add(nullptr));
}

TEST(TextureRequests, MissingFilesLeaveEveryTargetNullAndAreReportedOncePerPath)
{
    cTextureRequestList list;
    const Texture* a = reinterpret_cast<const Texture*>(1);
    const Texture* b = reinterpret_cast<const Texture*>(1);
    const Font* page = reinterpret_cast<const Font*>(1);
    ASSERT_TRUE(list.Add("root_archive|overlays/no_such_picture.tex", &a));
    ASSERT_TRUE(list.Add("root_archive|overlays/no_such_picture.tex", &b));
    ASSERT_TRUE(list.AddPage("root_archive|overlays/no_such_page.tpage", &page));
    list.Process();
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(list.Failures().size(), 2u);
}

TEST(TextureRequests, RefusesRequestsPastItsCapacity)
{
    cTextureRequestList list;
    std::vector<const Texture*> targets(cTextureRequestList::kCapacity + 1);
    for (int i = 0; i < cTextureRequestList::kCapacity; ++i)
        ASSERT_TRUE(list.Add("root_archive|overlays/x.tex", &targets[size_t(i)]));
    EXPECT_FALSE(list.Add("root_archive|overlays/x.tex", &targets.back()));
}

TEST(HudBlink, ShowsTenFramesHidesElevenAndRestartsVisibleAfterAQuietFrame)
{
    sHudBlink blink;
    std::string seen;
    for (int frame = 0; frame < 41; ++frame)
    {
        blink.requests = 1;
        blink.Step();
        seen += blink.on ? 'h' : 's';
    }
    // The first cycle starts at count 0; every later one shows the element 10 frames and hides it 11.
    EXPECT_EQ(seen.substr(0, 20), std::string(9, 's') + std::string(11, 'h'));
    EXPECT_EQ(seen.substr(20, 21), std::string(10, 's') + std::string(11, 'h'));
    blink.Step(); // no request this frame
    EXPECT_FALSE(blink.on);
    blink.requests = 1;
    blink.Step();
    EXPECT_FALSE(blink.on);
}

// The countdown's digits and the start-light gantry are read only for a race that can show them; the
// halo override shows the gantry whatever the race's phases, so it reads it too.
TEST(HudPictures, OverlaysAskOnlyForThePicturesTheRaceCanShow)
{
    auto* halo = dynamic_cast<BoolTweakVariable*>(FindTweakVariable("/Zozar/Track/Startlights/Halo Override"));
    ASSERT_NE(halo, nullptr);
    struct sCase
    {
        bool shown;
        bool haloOverride;
        int countdown, lights;
    };
    const sCase cases[] = {{true, false, 10, 13}, {false, false, 0, 0}, {false, true, 0, 13}};
    for (const sCase& c : cases)
    {
        halo->Set(c.haloOverride);
        cTextureRequestList countdown, lights;
        MakeCountdown(c.shown)->RegisterTextures(countdown);
        MakeStartLights("track_archive|ashford/ashford_startlights.tex", false, c.shown)->RegisterTextures(lights);
        EXPECT_EQ(countdown.Count(), c.countdown) << c.shown << c.haloOverride;
        EXPECT_EQ(lights.Count(), c.lights) << c.shown << c.haloOverride;
    }
    halo->Set(false);
}

} // namespace
