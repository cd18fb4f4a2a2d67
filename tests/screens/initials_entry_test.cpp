// The initials entry: the cursor, the rolling letters and typed letters, and the text in and out.
#include "screens/framework/initials_entry.h"

#include "screens/framework/screen_data.h"

#include <gtest/gtest.h>

namespace
{

void Frames(cInitialsEntry& entry, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        entry.Update();
}

TEST(InitialsEntry, TheCursorWrapsAndLettersRollInSixFramesWithWrap)
{
    cInitialsEntry entry;
    entry.HandleInput(MenuButton::kLeft);
    EXPECT_EQ(entry.Cursor(), 2);
    entry.HandleInput(MenuButton::kRight);
    EXPECT_EQ(entry.Cursor(), 0);

    // Up from A rolls back to the space, then Z.
    entry.HandleInput(MenuButton::kUp);
    EXPECT_TRUE(entry.Rolling(0));
    Frames(entry, 5);
    EXPECT_EQ(entry.Letter(0), 0);
    // A press during a roll is not taken.
    entry.HandleInput(MenuButton::kDown);
    entry.Update();
    EXPECT_FALSE(entry.Rolling(0));
    EXPECT_EQ(entry.Letter(0), cInitialsEntry::kSpace);
    entry.HandleInput(MenuButton::kUp);
    Frames(entry, 6);
    EXPECT_EQ(entry.Letter(0), 25);
    entry.HandleInput(MenuButton::kDown);
    Frames(entry, 6);
    entry.HandleInput(MenuButton::kDown);
    Frames(entry, 6);
    EXPECT_EQ(entry.Letter(0), 0);
    EXPECT_EQ(entry.Text(), "AAA");
}

TEST(InitialsEntry, TypedLettersSetTheSlotAndMoveOnOthersAreIgnored)
{
    cInitialsEntry entry;
    entry.HandleInput(0, U"k1 v\u00e9r");
    EXPECT_EQ(entry.Text(), "KVR");
    EXPECT_EQ(entry.Cursor(), 0);
    // The fourth letter goes round to the first slot.
    entry.HandleInput(MenuButton::kRight, U"qz");
    EXPECT_EQ(entry.Text(), "KQZ");
    EXPECT_EQ(entry.Cursor(), 0);
    entry.Clear();
    EXPECT_EQ(entry.Text(), "AAA");
    EXPECT_EQ(entry.Cursor(), 0);
}

TEST(InitialsEntry, TextInAndOut)
{
    struct sCase
    {
        const char* in;
        const char* out;
    };
    const sCase cases[] = {{"KOR", "KOR"},    {"A B", "A B"}, {"ko?", "AAA"},
                           {"KORVAN", "KOR"}, {"", "AAA"},    {"Q", "QAA"}};
    cInitialsEntry entry;
    for (const sCase& c : cases)
    {
        entry.SetText(c.in);
        EXPECT_EQ(entry.Text(), c.out) << c.in;
    }
}

} // namespace
