// The HUD drawn with the game's own pictures, font and map: in every split-screen layout the elements of a
// view stay inside it and clear of each other, and a layout setting changed between two frames moves its
// element in the second.

#include "overlays/hud.h"
#include "overlays/hud_overlays.h"
#include "overlays/overlay.h"

#include "../scratch_folder.h"
#include "frontend/text/font.h"
#include "frontend/text/text_layout.h"
#include "game/settings/game_settings.h"
#include "hud_test_bikes.h"
#include "race/track_sections.h"
#include "render/legacy/legacy_transforms.h"
#include "storage/files/handles.h"
#include "storage/files/mounting/mount_table.h"
#include "storage/files/strings/language_strings.h"
#include "storage/files/ves_factory.h"
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

class HudLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path bin = std::filesystem::path(KORVAN_BINARY_DIR) / "bin";
        if (!std::filesystem::exists(bin / "pcdata" / "overlays.ark"))
            GTEST_SKIP() << "no game data built in " << bin / "pcdata";
        sMountSettings settings;
        settings.mFolders.mCommandLine = (bin / "korvan").string();
        settings.mFolders.mHome = MakeScratchFolder("hud_layout").string();
        settings.mFolders.mData = (bin / "pcdata").string();
        ASSERT_TRUE(MountFileSystems(settings));
        // The captions measured and drawn are the game's own.
        ASSERT_TRUE(LoadLanguageStrings("English", 0));
        // Every node ahead lies in a left turn, so the riding aid shows its arrow.
        std::vector<sSplinePoint> points;
        for (int i = 0; i < race.spline.Count(); ++i)
        {
            points.push_back(race.spline.Point(i));
            points.back().mTurnId = 0;
        }
        race.spline.SetPoints(points);
        race.spline.SetTurns({{0, 5, 10, 3}});
        race.rules.mLapTarget = 3;
        race.rules.mSplitCount = 2;
        for (int i = 0; i < race.bikes.Count(); ++i)
        {
            cRaceBike& bike = race.bikes.Bike(i);
            bike.mPose.mSpeedMph = 80.0f + float(i);
            bike.mPose.mVelocity = {0.0f, 0.0f, 0.6f};
            bike.mPose.mGear = 4;
            bike.mPose.mDisplayRevs = 9000.0f;
            bike.mProgress.mLap = 1;
            bike.mProgress.mLaps.mTimingActive = true;
            bike.mProgress.mSplits.mLastPassed = 0;
            bike.mProgress.mSplits.mTime[0] = 900;
            bike.mProgress.mSplits.mBest[0] = 880;
            bike.mProgress.mGridIndex = i;
            bike.mSections.mCurrent = 0;
        }
        race.bikes.UpdateStandings();
        // The tag sections of a shipped track; the nodes need not lie on the test's short spline.
        Loader map;
        ASSERT_TRUE(map.OpenQuiet("track_archive|ashford/ashford.map"));
        ASSERT_TRUE(sections.Read(map, 1 << 20, false));
        sections.Section(0).mOwner = 2;
        sections.Section(0).mBestTime = 190;
    }
    void TearDown() override
    {
        ReleaseHud();
        ReleaseFonts();
        VesClearFactories();
    }

    sHudFrame Frame(int32_t views, bool sideBySide, eHudScoring scoring) const
    {
        sHudFrame frame;
        frame.viewCount = views;
        frame.sideBySide = sideBySide;
        frame.scoring = scoring;
        frame.raceFrame = 600;
        frame.startInterval = 180;
        frame.bikes = &race.bikes;
        frame.rules = &race.rules;
        frame.sections = &sections;
        for (int v = 0; v < kMaxHudViews; ++v)
        {
            frame.views[v].bike = &race.bikes.Bike(v);
            frame.views[v].assist = true;
            frame.views[v].kmh = v == 1;
        }
        return frame;
    }
    void Load(int32_t views, bool gantry = false)
    {
        sHudLoad load;
        load.viewCount = views;
        load.mapPath = "track_archive|ashford/ashford.map";
        if (gantry)
            load.startLightsPath = "track_archive|ashford/ashford_startlights.tex";
        LoadHud(load);
    }
    // A few steps and a frame, as the race runs them.
    static void Run(const sHudFrame& frame, int steps = 20)
    {
        for (int i = 0; i < steps; ++i)
            UpdateHud(frame);
        DrawHud(frame);
    }

    sHudTestBikes race;
    cTrackSections sections;
};

TEST_F(HudLayout, ElementsOfAViewStayInsideItAndClearOfEachOther)
{
    struct sLayout
    {
        int32_t views;
        bool sideBySide;
    };
    const sLayout layouts[] = {{1, false}, {2, true}, {2, false}, {3, false}, {4, false}};
    // On a 4:3 display and in the widened space of a wide one, where the views and the title-safe area
    // reach further out and some elements take their wide positions.
    // The last lap adds the banner of one view and the chequered flag of split views.
    for (bool wide : {false, true})
        for (const sLayout& layout : layouts)
            for (eHudScoring scoring : {eHudScoring::Championship, eHudScoring::Stunt, eHudScoring::Tag})
                for (int32_t lap : {1, 3})
                {
                    SetWidescreenOutput(wide);
                    Load(layout.views);
                    for (int i = 0; i < race.bikes.Count(); ++i)
                        race.bikes.Bike(i).mProgress.mLap = lap;
                    const sHudFrame frame = Frame(layout.views, layout.sideBySide, scoring);
                    Run(frame);
                    const std::string where = std::string(wide ? "wide, " : "") + std::to_string(layout.views) +
                                              (layout.sideBySide ? " side by side" : "") + " scoring " +
                                              std::to_string(int(scoring)) + " lap " + std::to_string(lap);
                    const sHudShared& hud = Hud();
                    for (int v = 0; v < layout.views; ++v)
                    {
                        MenuPoint tl, br;
                        ASSERT_TRUE(HudViewRect(layout.views, layout.sideBySide, v, hud.safeTl, hud.safeBr, 0.01f,
                                                0.038f, tl, br));
                        // The speedometer (the first element) reaches past the title-safe edge into the view's margin,
                        // but stays on its part of the screen.
                        MenuPoint screenTl, screenBr;
                        ASSERT_TRUE(HudViewRect(layout.views, layout.sideBySide, v, hud.screenTl, hud.screenBr, 0.0f,
                                                0.0f, screenTl, screenBr));
                        const std::vector<sHudExtent> extents = HudExtents(v);
                        int drawn = 0;
                        for (size_t a = 0; a < extents.size(); ++a)
                        {
                            const sHudExtent& e = extents[a];
                            if (e.empty)
                                continue;
                            ++drawn;
                            constexpr float kSlack = 0.002f;
                            MenuPoint inTl = a == 0 ? screenTl : tl, inBr = a == 0 ? screenBr : br;
                            // The last-lap banner runs in from the screen's left edge.
                            if (a == 1 && layout.views == 1)
                                inTl.x = screenTl.x;
                            EXPECT_TRUE(e.tl.x >= inTl.x - kSlack && e.tl.y >= inTl.y - kSlack &&
                                        e.br.x <= inBr.x + kSlack && e.br.y <= inBr.y + kSlack)
                                << where << ", view " << v << ": element " << a << " (" << e.tl.x << ", " << e.tl.y
                                << ")-(" << e.br.x << ", " << e.br.y << ") leaves (" << tl.x << ", " << tl.y << ")-("
                                << br.x << ", " << br.y << ")";
                            for (size_t b = a + 1; b < extents.size(); ++b)
                                EXPECT_FALSE(e.Overlaps(extents[b]))
                                    << where << ", view " << v << ": elements " << a << " and " << b << " overlap: ("
                                    << e.tl.x << ", " << e.tl.y << ")-(" << e.br.x << ", " << e.br.y << ") and ("
                                    << extents[b].tl.x << ", " << extents[b].tl.y << ")-(" << extents[b].br.x << ", "
                                    << extents[b].br.y << ")";
                        }
                        // Speedometer, lap counter, lap times, the arrow, and the scoring's own element.
                        EXPECT_GE(drawn, scoring == eHudScoring::Championship ? 4 : 5) << where << ", view " << v;
                    }
                    ReleaseHud();
                }
    SetWidescreenOutput(false);
}

// The start lights belong to the whole screen: they keep clear of each view's own elements, also while they
// fade out after the start; so does a track's gantry with its frame.
TEST_F(HudLayout, TheStartLightsKeepClearOfEveryView)
{
    const std::pair<int32_t, bool> layouts[] = {{1, false}, {2, true}, {2, false}, {3, false}, {4, false}};
    for (const bool gantry : {false, true})
        for (const auto& [views, sideBySide] : layouts)
        {
            Load(views, gantry);
            sHudFrame frame = Frame(views, sideBySide, eHudScoring::Championship);
            frame.startLights = true;
            frame.raceFrame = -60;
            Run(frame);
            // The first of the whole screen's elements.
            const sHudExtent lights = HudExtents(kMaxHudViews).at(0);
            ASSERT_FALSE(lights.empty) << views << " views";
            // The gantry with its frame is wider than the box of lamps that stands in without a picture.
            EXPECT_EQ(lights.br.x - lights.tl.x > 0.38f, gantry && views == 1) << views << " views";
            // The view elements are hidden before the start; their places are those of the first frame after it.
            frame.startLights = false;
            frame.raceFrame = 1;
            Run(frame, 1);
            for (int v = 0; v < views; ++v)
                for (const sHudExtent& e : HudExtents(v))
                    EXPECT_FALSE(!e.empty && lights.Overlaps(e))
                        << (gantry ? "gantry, " : "") << views << (sideBySide ? " side by side" : "") << ", view " << v
                        << ": (" << e.tl.x << ", " << e.tl.y << ")-(" << e.br.x << ", " << e.br.y << ")";
            ReleaseHud();
        }
}

TEST_F(HudLayout, ALayoutSettingMovesItsElementInTheNextFrame)
{
    struct sCase
    {
        const char* path;
        const char* value;
        int32_t views;
        eHudScoring scoring;
        bool startLights;
        bool lastLap = false;
    };
    const sCase cases[] = {
        {"overlays/speedo_singleplayer/offset_x", "0.0", 1, eHudScoring::Championship, false},
        {"newfrontend/SinglePlayerSpeedo/Gear/01: Offset X", "0.3", 2, eHudScoring::Championship, false},
        {"overlays/speedo_multi/width", "0.2", 4, eHudScoring::Championship, false},
        {"overlays/text/size", "40", 1, eHudScoring::Championship, false},
        {"overlays/arrows/1_split_yoff", "0.1", 1, eHudScoring::Championship, false},
        {"overlays/arrows/2_split_vert_xoff", "0.3", 2, eHudScoring::Championship, false},
        {"overlays/arrows/4_split_yoff", "0.05", 4, eHudScoring::Championship, false},
        {"overlays/multi_split_x", "0.05", 2, eHudScoring::Championship, false},
        {"overlays/map/off_x", "0.1", 1, eHudScoring::Championship, false},
        {"overlays/map/scale", "1.0", 1, eHudScoring::Championship, false},
        {"overlays/startlights/count", "3", 1, eHudScoring::Championship, true},
        {"overlays/box/10: Extra Indent", "0.05", 1, eHudScoring::Stunt, false},
        {"overlays/box_helper/font_size", "19", 1, eHudScoring::Stunt, false},
        {"overlays/box_helper/02: edge_ygap", "0.02", 1, eHudScoring::Stunt, false},
        {"overlays/arcadepoints/muti_split_y", "0.05", 2, eHudScoring::Stunt, false},
        {"overlays/tag_times/font_size", "20", 1, eHudScoring::Tag, false},
        {"overlays/tag_times/mp4_left_percentage", "0.5", 4, eHudScoring::Tag, false},
        {"overlays/pos_tester/brx", "0.6", 1, eHudScoring::Championship, false},
        {"overlays/lastlap/04: Height 4by3", "0.08", 1, eHudScoring::Stunt, false, true},
        {"overlays/lastlap/05: Spacer 1 4by3", "0.3", 1, eHudScoring::Stunt, false, true},
        {"overlays/lastlap/06: Spacer 2 4by3", "0.05", 1, eHudScoring::Stunt, false, true},
        {"overlays/lastlap/07: Text Offset X", "0.2", 1, eHudScoring::Stunt, false, true},
        {"overlays/lastlap/08: Text Offset Y", "0.15", 1, eHudScoring::Stunt, false, true},
        {"overlays/lastlap/09: Font Size", "24", 1, eHudScoring::Stunt, false, true},
        {"overlays/multiplayer_lap_counter/flag_height", "0.06", 2, eHudScoring::Stunt, false, true},
        {"overlays/multiplayer_lap_counter/flag_ygap", "0.02", 4, eHudScoring::Stunt, false, true},
    };
    for (const sCase& c : cases)
    {
        Load(c.views);
        sHudFrame frame = Frame(c.views, c.views == 2, c.scoring);
        if (c.startLights)
            frame.startLights = true, frame.raceFrame = -60;
        for (int i = 0; i < race.bikes.Count(); ++i)
            race.bikes.Bike(i).mProgress.mLap = c.lastLap ? race.rules.mLapTarget : 1;
        TweakVariable* variable = FindTweakVariable(c.path);
        ASSERT_NE(variable, nullptr) << c.path;
        TweakVariable* tester = FindTweakVariable("overlays/pos_tester/show");
        ASSERT_NE(tester, nullptr);
        tester->SetFromText("true");
        Run(frame);
        std::vector<sHudExtent> before = HudExtents(0), beforeGlobal = HudExtents(kMaxHudViews);
        before.insert(before.end(), beforeGlobal.begin(), beforeGlobal.end());
        std::string old;
        variable->FormatValue(old);
        variable->SetFromText(c.value);
        DrawHud(frame);
        std::vector<sHudExtent> after = HudExtents(0), afterGlobal = HudExtents(kMaxHudViews);
        after.insert(after.end(), afterGlobal.begin(), afterGlobal.end());
        variable->SetFromText(old.c_str());
        tester->SetFromText("false");
        ASSERT_EQ(before.size(), after.size()) << c.path;
        bool moved = false;
        for (size_t i = 0; i < before.size(); ++i)
            moved |= before[i].empty != after[i].empty || before[i].tl.x != after[i].tl.x ||
                     before[i].tl.y != after[i].tl.y || before[i].br.x != after[i].br.x ||
                     before[i].br.y != after[i].br.y;
        EXPECT_TRUE(moved) << c.path << " = " << c.value << " moved nothing";
        ReleaseHud();
    }
}

// Each view reads its own player's opacity: a player at 0 sees nothing of their own view's HUD.
TEST_F(HudLayout, APlayerWithNoHudOpacitySeesNoOverlays)
{
    Load(2);
    sHudFrame frame = Frame(2, true, eHudScoring::Championship);
    frame.views[1].opacity = 0.0f;
    Run(frame);
    int drawn[2] = {};
    for (int v = 0; v < 2; ++v)
        for (const sHudExtent& e : HudExtents(v))
            drawn[v] += e.empty ? 0 : 1;
    EXPECT_GE(drawn[0], 4);
    EXPECT_EQ(drawn[1], 0);
}

// A race nobody sees builds its overlays without their pictures; they still step and lay out as before.
TEST_F(HudLayout, OverlaysBuiltWithoutPicturesLoadNoneAndStillLayOut)
{
    sHudLoad load;
    load.viewCount = 1;
    load.mapPath = "track_archive|ashford/ashford.map";
    load.pictures = false;
    LoadHud(load);
    EXPECT_EQ(Hud().helmet, nullptr);
    EXPECT_EQ(Hud().arrows, nullptr);
    Run(Frame(1, false, eHudScoring::Championship));
    int drawn = 0;
    for (const sHudExtent& e : HudExtents(0))
        drawn += e.empty ? 0 : 1;
    EXPECT_GE(drawn, 4);
    ReleaseHud();

    Load(1);
    EXPECT_NE(Hud().helmet, nullptr);
    EXPECT_NE(Hud().arrows, nullptr);
}

// A rider alone on the track, as in a time trial with its ghosts, has nobody to show a gap to, so the gaps'
// box stays away; with a rival it shows.
TEST_F(HudLayout, TheGapsBoxNeedsAnotherRider)
{
    constexpr size_t kRiderDiff = 4; // its place in the one-view list
    RaceBikeList alone;
    auto bike = std::make_unique<cRaceBike>(0, CompetitorBlock(0), nullptr, race.spline);
    bike->SetRules(race.rules);
    bike->mProgress.mLap = 1;
    alone.Add(std::move(bike));
    // The time trial's ghosts are no rivals.
    for (int i = 1; i < 3; ++i)
    {
        PlayerGameData& data = CompetitorBlock(i);
        data.mType.Set(int(eBikeType::Ghost));
        auto ghost = std::make_unique<cRaceBike>(i, data, nullptr, race.spline);
        ghost->SetRules(race.rules);
        ghost->mProgress.mLap = 1;
        alone.Add(std::move(ghost));
    }
    alone.UpdateStandings();
    Load(1);
    sHudFrame frame = Frame(1, false, eHudScoring::Championship);
    frame.bikes = &alone;
    frame.views[0].bike = &alone.Bike(0);
    Run(frame);
    ASSERT_GT(HudExtents(0).size(), kRiderDiff);
    EXPECT_TRUE(HudExtents(0)[kRiderDiff].empty);
    Run(Frame(1, false, eHudScoring::Championship));
    EXPECT_FALSE(HudExtents(0)[kRiderDiff].empty);
}

} // namespace

// The split-screen counter's line: what each pair shows and how wide it is, by the riders, the laps, the
// scoring and the number of views; and the rows of the one-view stack by the scoring and the clock.
TEST_F(HudLayout, TheLapCounterShowsTheRowsTheRaceCallsFor)
{
    Load(2);
    const TextStyle style = TextStyle::InitDefault();
    const auto pairWidth = [&](const char* caption, const char* templ) {
        return MeasureTextWidth(style, caption) + MeasureTextWidth(style, templ) + 0.01f;
    };
    // Ten riders: 3/10 in a box sized for 88/88; with nine, 8/8 sizes it.
    race.bikes.Bike(0).mProgress.mPosition = 2;
    for (int i = race.bikes.Count(); i < 10; ++i)
    {
        auto bike = std::make_unique<cRaceBike>(i, CompetitorBlock(i), nullptr, race.spline);
        bike->SetRules(race.rules);
        bike->mProgress.mLap = 1;
        race.bikes.Add(std::move(bike));
    }
    for (bool& finished : Hud().finishedView)
        finished = false;
    sHudFrame frame = Frame(2, true, eHudScoring::Other);
    sCounterLine line;
    BuildCounterLine(race.bikes.Bike(0), frame, 0, line);
    ASSERT_EQ(line.count, 2);
    EXPECT_STREQ(line.pairs[0].caption, "POS");
    EXPECT_STREQ(line.pairs[0].value, "3/10");
    EXPECT_FLOAT_EQ(line.pairs[0].width, pairWidth("POS", "88/88"));
    EXPECT_STREQ(line.pairs[1].value, "1/3");
    EXPECT_FLOAT_EQ(line.pairs[1].width, pairWidth("LAP", "8/8"));
    EXPECT_FALSE(line.rightAligned);
    RaceBikeList nine;
    for (int i = 0; i < 9; ++i)
    {
        auto bike = std::make_unique<cRaceBike>(i, CompetitorBlock(i), nullptr, race.spline);
        bike->SetRules(race.rules);
        nine.Add(std::move(bike));
    }
    frame.bikes = &nine;
    BuildCounterLine(race.bikes.Bike(0), frame, 1, line);
    EXPECT_STREQ(line.pairs[0].value, "3/9");
    EXPECT_FLOAT_EQ(line.pairs[0].width, pairWidth("POS", "8/8"));
    EXPECT_TRUE(line.rightAligned);

    // Four views: the place alone, one width for every pair, and the right-hand views lead with the lap.
    frame = Frame(4, false, eHudScoring::Other);
    BuildCounterLine(race.bikes.Bike(0), frame, 3, line);
    ASSERT_EQ(line.count, 2);
    EXPECT_TRUE(line.rightAligned);
    EXPECT_STREQ(line.pairs[0].caption, "LAP");
    EXPECT_STREQ(line.pairs[1].value, "3");
    EXPECT_FLOAT_EQ(line.pairs[0].width, line.pairs[1].width);

    // A championship not run over a fixed number of laps shows no lap; against the clock it tells the time
    // left, a part second as a whole one.
    frame = Frame(2, false, eHudScoring::Championship);
    BuildCounterLine(race.bikes.Bike(0), frame, 0, line);
    EXPECT_EQ(line.count, 2) << "a championship over a fixed number of laps";
    gGameSettings.mScoringMode.Set(int(eScoringMode::Championship));
    BuildCounterLine(race.bikes.Bike(0), frame, 0, line);
    EXPECT_EQ(line.count, 1);
    frame.raceEndFrame = frame.raceFrame + 61;
    BuildCounterLine(race.bikes.Bike(0), frame, 0, line);
    ASSERT_EQ(line.count, 2);
    EXPECT_STREQ(line.pairs[1].caption, "TIME");
    EXPECT_STREQ(line.pairs[1].value, "0:02");
    gGameSettings.mScoringMode.Set(int(eScoringMode::ChampionshipFixedLength));

    // Once any split-screen player is home, every view drops its lap.
    frame = Frame(2, true, eHudScoring::Other);
    race.bikes.Bike(1).mProgress.mLap = race.rules.mLapTarget + 1;
    BuildCounterLine(race.bikes.Bike(0), frame, 0, line);
    EXPECT_EQ(line.count, 1);
    race.bikes.Bike(1).mProgress.mLap = 1;
    ReleaseHud();

    // One view stacks a box per row: the place, then the time left in a race against the clock, then the lap
    // unless it is a championship.
    float heights[4] = {};
    const struct
    {
        eScoringMode scoring;
        bool timed;
    } stacks[] = {{eScoringMode::Championship, false},
                  {eScoringMode::Championship, true},
                  {eScoringMode::ChampionshipFixedLength, true},
                  {eScoringMode::ChampionshipFixedLength, false}};
    for (int i = 0; i < 4; ++i)
    {
        gGameSettings.mScoringMode.Set(int(stacks[i].scoring));
        Load(1);
        frame = Frame(1, false, eHudScoring::Championship);
        frame.raceEndFrame = stacks[i].timed ? 3600 : -1;
        Run(frame, 1);
        const sHudExtent e = HudExtents(0)[1];
        ASSERT_FALSE(e.empty);
        heights[i] = e.br.y - e.tl.y;
        ReleaseHud();
    }
    gGameSettings.mScoringMode.Set(int(eScoringMode::ChampionshipFixedLength));
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
    EXPECT_FLOAT_EQ(heights[1], heights[3]);
}

// A training course that ignores the track's line draws no riding aid; elsewhere the setting changes nothing.
TEST_F(HudLayout, IgnoringTheSplineInTrainingHidesOnlyTheRidingAid)
{
    auto shownExtents = [&](bool training, bool ignoreSpline) {
        sHudLoad load;
        load.mapPath = "track_archive|ashford/ashford.map";
        load.training = training;
        load.ignoreSpline = ignoreSpline;
        LoadHud(load);
        Run(Frame(1, false, eHudScoring::Championship));
        int shown = 0;
        for (const sHudExtent& extent : HudExtents(0))
            shown += extent.empty ? 0 : 1;
        ReleaseHud();
        return shown;
    };
    const int training = shownExtents(true, false);
    EXPECT_EQ(shownExtents(true, true), training - 1);
    EXPECT_EQ(shownExtents(false, true), shownExtents(false, false));
}
