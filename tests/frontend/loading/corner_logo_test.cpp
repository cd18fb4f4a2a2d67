// A line of the title band kept clear of the corner logo.
#include "frontend/loading/corner_logo.h"

#include <gtest/gtest.h>

namespace
{

// The small logo's box on a 4:3 screen: the name ends under it there, and starts under it on a wide screen
// when it is long.
TEST(CornerLogo, ALineMovesLeftOfTheLogoItWouldRunIntoAndOnlyThen)
{
    const MenuPoint logoTopLeft{0.734f, 0.104f}, logoBottomRight{0.839f, 0.156f};
    const struct
    {
        float right, width, top;
        float expected;
    } cases[] = {
        {0.898f, 0.12f, 0.12f, 0.724f}, // its end under the logo
        {0.898f, 0.20f, 0.12f, 0.724f}, // its start under the logo
        {0.700f, 0.12f, 0.12f, 0.700f}, // wholly left of it
        {0.898f, 0.05f, 0.12f, 0.898f}, // wholly right of it
        {0.898f, 0.12f, 0.16f, 0.898f}, // below it
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(RightEdgeClearOf(c.right, c.width, c.top, c.top + 0.03f, logoTopLeft, logoBottomRight, 0.01f),
                        c.expected)
            << c.right << " " << c.width << " " << c.top;
}

} // namespace
