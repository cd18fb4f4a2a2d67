// The on-screen telemetry panels: channel order and duplicates, the lines' layout, and the panel list.
#include "physics/bike/on_screen_telemetry.h"
#include "tweak/tweak_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

/// Adds four channels (one a duplicate name) to an empty panel and checks its lines, then clears it.
void ExpectLaidOutInByteOrder(cOnScreenTelemetry<float>& panel);

TEST(OnScreenTelemetry, ChannelsAreDrawnInByteOrderBelowTheTitleAndTheFirstOfANameStays)
{
    const size_t panels = OnScreenTelemetryPanels().size();
    {
        cOnScreenTelemetry<float> panel("Test panel", 0.1f, 0.2f, true);
        EXPECT_EQ(OnScreenTelemetryPanels().size(), panels + 1);
        EXPECT_NE(TweakVar::FindNode("bike/on_screen_telemetry/Test panel_show"), nullptr);
        ExpectLaidOutInByteOrder(panel);
    }
    // A panel that goes leaves the list and the tree.
    EXPECT_EQ(OnScreenTelemetryPanels().size(), panels);
    EXPECT_EQ(TweakVar::FindNode("bike/on_screen_telemetry/Test panel_show"), nullptr);
}

void ExpectLaidOutInByteOrder(cOnScreenTelemetry<float>& panel)
{
    float speed = 12.5f, other = 99.0f, accel = 1.0f, brake = 2.0f;
    panel.AddChannel("Speed", &speed);
    panel.AddChannel("brake", &brake);
    panel.AddChannel("Accel", &accel);
    panel.AddChannel("Speed", &other);
    EXPECT_EQ(panel.ChannelCount(), 3);

    sTelemetryLine lines[8];
    ASSERT_EQ(panel.Draw(lines), 4);
    EXPECT_STREQ(lines[0].mText, "Test panel");
    EXPECT_EQ(lines[0].mSize, 16);
    EXPECT_FLOAT_EQ(lines[0].mY, 0.2f);
    EXPECT_STREQ(lines[1].mText, "Accel : 1.000000");
    EXPECT_STREQ(lines[2].mText, "Speed : 12.500000");
    EXPECT_STREQ(lines[3].mText, "brake : 2.000000");
    const float ys[3] = {0.24f, 0.26f, 0.28f};
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(lines[i].mX, 0.1f);
        EXPECT_NEAR(lines[i].mY, ys[i - 1], 1e-6f);
        EXPECT_EQ(lines[i].mSize, 14);
        EXPECT_EQ(lines[i].mRed, 255);
        EXPECT_EQ(lines[i].mBlue, 0);
    }
    EXPECT_EQ(panel.Draw(std::span<sTelemetryLine>(lines, 2)), 2); // never past the room given

    panel.Clear();
    EXPECT_EQ(panel.ChannelCount(), 0);
    EXPECT_EQ(panel.Draw(lines), 1);
}

TEST(OnScreenTelemetry, TheNinePanelsAreListedWithOnlyTheCapabilitiesShownAndSwitchThroughTheTree)
{
    int shown = 0, bikePanels = 0;
    for (cOnScreenTelemetryBase* panel : OnScreenTelemetryPanels())
    {
        ++bikePanels;
        shown += panel->mShow ? 1 : 0;
    }
    EXPECT_EQ(bikePanels, 9);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(gTelemetryCapabilities.mShow);
    EXPECT_NE(TweakVar::FindNode("bike/on_screen_telemetry/Accel_show"), nullptr);
    EXPECT_NE(TweakVar::FindNode("bike/on_screen_telemetry/Bike Capabilities_x_coord"), nullptr);

    float value = 3.0f;
    gTelemetryAccel.AddChannel("acc", &value);
    ClearOnScreenTelemetry();
    EXPECT_EQ(gTelemetryAccel.ChannelCount(), 0);
}
