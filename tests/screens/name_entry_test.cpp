// Name entry: the on-screen keyboard driven by the pad, typing on the PC keyboard, the limits of the text,
// and the screen that returns it.
#include "screens/framework/name_entry_screen.h"
#include "screens/framework/on_screen_keyboard.h"

#include "core/utf8.h"
#include "frontend/menu/menu_background.h"
#include "game/flow/game_flags.h"
#include "pc/text_input.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "../frontend/text/test_font.h"
#include "screen_context_test.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using eResult = cTextEntry::eResult;

/// Typed characters, past the ring's quiet time after a reset.
void Type(const std::u32string& codes)
{
    for (char32_t code : codes)
        gTextInput.Push(uint32_t(code), TickMs() + TextInputRing::kQuietMs + 1);
}

TEST(TextEntry, TheCursorMovesKeyByKeyAndAroundTheControlRow)
{
    struct sCase
    {
        bool mAccents;
        int32_t mRow, mColumn;
        uint32_t mButton;
        int32_t mToRow, mToColumn;
    };
    const sCase cases[] = {
        {true, 0, 9, MenuButton::kRight, 0, 0},  {true, 3, 7, MenuButton::kRight, 3, 0},
        {true, 3, 7, MenuButton::kLeft, 3, 5},   {true, 4, 1, MenuButton::kRight, 4, 3},
        {false, 4, 1, MenuButton::kRight, 4, 6}, {true, 4, 9, MenuButton::kRight, 4, 0},
        {true, 4, 0, MenuButton::kLeft, 4, 8},   {false, 4, 6, MenuButton::kLeft, 4, 0},
        {true, 4, 5, MenuButton::kDown, 0, 5},   {false, 3, 4, MenuButton::kDown, 0, 4},
        {true, 0, 4, MenuButton::kUp, 4, 4},     {false, 0, 4, MenuButton::kUp, 3, 4},
    };
    for (const sCase& c : cases)
    {
        cTextEntry entry;
        entry.SetAccentsAllowed(c.mAccents);
        entry.SetCursor(c.mRow, c.mColumn);
        entry.HandleInput(c.mButton);
        EXPECT_EQ(entry.Row(), c.mToRow) << c.mRow << "," << c.mColumn << " " << c.mButton;
        EXPECT_EQ(entry.Column(), c.mToColumn) << c.mRow << "," << c.mColumn << " " << c.mButton;
    }
}

TEST(TextEntry, ThePadChoosesKeysShiftsAndFinishesOnlyWithAText)
{
    cTextEntry entry;
    entry.SetCursor(1, 0);
    entry.HandleInput(MenuButton::kAccept); // a
    entry.SetCursor(4, 0);
    entry.HandleInput(MenuButton::kAccept); // shift
    entry.SetCursor(1, 1);
    entry.HandleInput(MenuButton::kAccept); // B
    entry.SetCursor(4, 4);
    entry.HandleInput(MenuButton::kAccept); // accents
    entry.SetCursor(1, 0);
    entry.HandleInput(MenuButton::kAccept); // A with a grave accent
    entry.SetCursor(3, 8);
    entry.HandleInput(MenuButton::kAccept); // space
    EXPECT_STREQ(entry.Text(), "aB\xC3\x80 ");
    entry.SetCursor(4, 9);
    EXPECT_EQ(entry.HandleInput(MenuButton::kAccept), eResult::Done);
    EXPECT_STREQ(entry.Text(), "aB\xC3\x80"); // trailing spaces go

    cTextEntry blank;
    blank.SetText("   ");
    blank.SetCursor(4, 8);
    EXPECT_EQ(blank.HandleInput(MenuButton::kAccept), eResult::GoOn);
    EXPECT_STREQ(blank.Text(), "");
    EXPECT_EQ(blank.HandleInput(MenuButton::kBack), eResult::Cancelled);
}

TEST(TextEntry, CharactersBeyondTheCountOrTheWidthAreRefused)
{
    cTextEntry entry;
    entry.SetMaxChars(3);
    for (int i = 0; i < 5; ++i)
        entry.AddChar('a');
    EXPECT_STREQ(entry.Text(), "aaa");

    ASSERT_TRUE(FontTest::UseCellFont("name_entry"));
    cTextEntry wide;
    int32_t added = 0;
    while (added < cTextEntry::kMaxChars && wide.AddChar('W'))
        ++added;
    EXPECT_GT(added, 3);
    EXPECT_LT(added, cTextEntry::kMaxChars); // stopped by the width limit, before the count
    EXPECT_TRUE(wide.DeleteLast());
    EXPECT_TRUE(wide.AddChar('W'));
}

TEST(TextEntry, TypedCharactersAllGoInAndPutTheCursorOnDone)
{
    cTextEntry entry;
    entry.SetText("Old Name");
    entry.SetClearOnNext(true);
    Type(U"Al\u00e9x");
    Type(std::u32string(1, char32_t(kTextBackspace)));
    Type(U"\u4e00s"); // a character of no set is not taken
    EXPECT_EQ(entry.HandleInput(0), eResult::GoOn);
    EXPECT_STREQ(entry.Text(), "Al\xC3\xA9s");
    EXPECT_TRUE(cTextEntry::IsDoneKey(entry.Row(), entry.Column()));
    EXPECT_TRUE(TextEntryActive);

    // What is typed with the accepting Enter is dropped.
    Type(U"zz");
    entry.SetCursor(1, 0);
    entry.HandleInput(MenuButton::kAccept);
    EXPECT_STREQ(entry.Text(), "Al\xC3\xA9sa");
    entry.Reset();
    EXPECT_FALSE(TextEntryActive);
}

TEST(TextEntry, ALongNameIsCutAtAWholeCharacter)
{
    std::string name;
    for (int i = 0; i < 200; ++i)
        name += "\xC3\xA9"; // 400 bytes
    cTextEntry entry;
    entry.SetText(name.c_str());
    const std::string kept = entry.Text();
    EXPECT_LE(kept.size(), size_t(cTextEntry::kMaxBytes));
    EXPECT_EQ(kept.size() % 2, 0u);
    EXPECT_EQ(Utf8Length(kept.c_str()), int32_t(kept.size() / 2));
    EXPECT_FALSE(entry.AddChar('x')); // no byte left
}

// The keyboard window holds its keys and typed text below its title and inside its sides, in the front end
// and in the race; the race's window is as high as what it holds, with no empty band above the keys or
// below the text.
TEST(KeyboardWindow, HoldsTheKeysBelowItsTitleAndTheRacesEndsWithThem)
{
    const uint32_t saved = GameFlags;
    const cTextEntry entry;
    for (const uint32_t flags : {uint32_t(kGameFlagFrontEnd), uint32_t(0)})
    {
        GameFlags = flags;
        const sKeyboardWindow window = DrawKeyboardWindow(entry, "Save replay", 1.0f, 0.0f, 0u);
        const MenuPoint keysTl = window.mKeyboardTopLeft;
        const MenuPoint keysBr{keysTl.x + window.mKeyboardSize.x, keysTl.y + window.mKeyboardSize.y};
        const float titleBottom = window.mBoxTopLeft.y + cMenuBackgroundPopup::HeaderHeight() * 0.6f;
        EXPECT_GE(keysTl.y, titleBottom) << flags;
        EXPECT_LE(keysBr.y, window.mBoxBottomRight.y) << flags;
        EXPECT_GT(keysTl.x, window.mBoxTopLeft.x) << flags;
        EXPECT_LT(keysBr.x, window.mBoxBottomRight.x) << flags;
        if (flags == 0)
        {
            EXPECT_LE(keysTl.y - titleBottom, 0.05f);
            EXPECT_LE(window.mBoxBottomRight.y - keysBr.y, 0.05f);
        }
    }
    GameFlags = saved;
}

// The screen, shown by a caller, returns the edited text or the back-out.
int32_t gCalls = 0, gResult = 0;
std::string gText;
void Finished(sScreenData& data, int32_t result)
{
    ++gCalls, gResult = result;
    gText = static_cast<const sNameEntryData&>(data).mText;
}

class NameEntry : public ScreenTest::cScreenContextTest
{
protected:
    void SetUp() override
    {
        gCalls = 0, gResult = 0, gText.clear();
        StartContext(ScreenContext::kFrontEnd, kGameFlagFrontEnd);
        ASSERT_NE(SharedNameEntryScreen(), nullptr);
    }
    static void PressShown(uint32_t buttons)
    {
        AwaitShown(ScreenLayer::kMenu);
        Press(buttons);
    }
};

TEST_F(NameEntry, DoneReturnsTheEditedTextAndBackReportsTheBackOut)
{
    sNameEntryData data;
    data.mTitle = "RIDER NAME";
    data.mText = "Kes";
    data.mMaxChars = 16;
    ShowNameEntry(data, &Finished);
    PressShown(MenuButton::kUp); // to the control row: shift
    PressShown(MenuButton::kLeft);
    PressShown(MenuButton::kLeft); // delete
    PressShown(MenuButton::kAccept);
    PressShown(MenuButton::kRight); // done
    PressShown(MenuButton::kAccept);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gResult, 0);
    EXPECT_EQ(gText, "Ke");
    EXPECT_FALSE(TextEntryActive);

    ShowNameEntry(data, &Finished);
    PressShown(MenuButton::kBack);
    EXPECT_EQ(gCalls, 2);
    EXPECT_EQ(gResult, ScreenResult::kBack);
    for (int i = 0; i < 30; ++i)
        UpdateScreens();
    EXPECT_FALSE(IsScreenShown(SharedNameEntryScreen()));

    // A proposed name opens on done, so the first accept takes it.
    data.mText = "Rider";
    data.mFlags = NameEntryFlags::kCursorOnDone;
    ShowNameEntry(data, &Finished);
    PressShown(MenuButton::kAccept);
    EXPECT_EQ(gCalls, 3);
    EXPECT_EQ(gResult, 0);
    EXPECT_EQ(gText, "Rider");
}

} // namespace
