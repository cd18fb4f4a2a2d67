#include "pc/game_window.h"
#include "pc/process_exits.h"
#include "pc/text_input.h"

#include <gtest/gtest.h>

namespace
{

TEST(TextInputRingTest, FifteenCodesFitAndTheSixteenthIsDropped)
{
    TextInputRing ring;
    for (uint32_t c = 'a'; c < 'a' + 16; ++c)
        ring.Push(c, 1000);
    for (uint32_t c = 'a'; c < 'a' + 15; ++c)
        EXPECT_EQ(ring.Pop(), c);
    EXPECT_EQ(ring.Pop(), 0u);
}

TEST(TextInputRingTest, CodesAreDroppedForAMomentAfterAReset)
{
    TextInputRing ring;
    ring.Reset(5000);
    ring.Push('x', 5199);
    EXPECT_EQ(ring.Pop(), 0u);
    ring.Push('y', 5200);
    ring.Push('z', 5201);
    EXPECT_EQ(ring.Pop(), uint32_t('y'));
    EXPECT_EQ(ring.Pop(), uint32_t('z'));
}

TEST(WindowEventTest, CharactersAndEditingKeysFeedTheRingOnce)
{
    while (TextInputPop() != 0)
    {
    }
    int quit = 0;
    auto character = [&quit](char32_t c) {
        Platform::sEvent e;
        e.mKind = Platform::eEventKind::Character;
        e.mChar = c;
        HandleWindowEvent(e, quit);
    };
    auto key = [&quit](Platform::eEventKind kind, Platform::eKey k) {
        Platform::sEvent e;
        e.mKind = kind;
        e.mKey = k;
        HandleWindowEvent(e, quit);
    };
    character(U'é');
    character(13); // return
    character(1);  // control-A
    character(21); // control-U
    character(9);  // other control codes are dropped
    key(Platform::eEventKind::KeyDown, Platform::eKey::Left);
    EXPECT_EQ(KeyTable[kGameKeyLeft], 1);
    key(Platform::eEventKind::KeyUp, Platform::eKey::Left);
    EXPECT_EQ(KeyTable[kGameKeyLeft], 0);
    key(Platform::eEventKind::KeyDown, Platform::eKey::LeftAlt);
    key(Platform::eEventKind::KeyDown, Platform::eKey::Home); // with alt held: no editing code
    key(Platform::eEventKind::KeyUp, Platform::eKey::LeftAlt);
    key(Platform::eEventKind::KeyUp, Platform::eKey::Home);

    const uint32_t expected[] = {U'é', kTextEnter, kTextHome, kTextEscape, kTextCursorLeft};
    for (uint32_t code : expected)
        EXPECT_EQ(TextInputPop(), code);
    EXPECT_EQ(TextInputPop(), 0u);
}

TEST(WindowEventTest, LanguageNames)
{
    EXPECT_STREQ(GetLanguageName(), GetLanguageName());
    const char* text;
    const char* caption;
    AlreadyRunningTexts(17, text, caption);
    EXPECT_STREQ(text, "Korvan is already running");
    AlreadyRunningTexts(21, text, caption);
    EXPECT_STREQ(caption, "Błąd");
    AlreadyRunningTexts(19, text, caption);
    EXPECT_STREQ(caption, "Error");
}

TEST(WindowEventTest, KeyCodesOfTheTable)
{
    using Platform::eKey;
    const struct
    {
        eKey mKey;
        int mCode;
    } cases[] = {{eKey::Backspace, 8}, {eKey::Enter, 10},  {eKey::LeftShift, 253}, {eKey::RightControl, 254},
                 {eKey::LeftAlt, 255}, {eKey::PageUp, 5},  {eKey::End, 15},        {eKey::Up, 1},
                 {eKey::Delete, 7},    {eKey::Escape, 27}, {eKey::A, 'A'},         {eKey::Digit7, '7'},
                 {eKey::Space, 32},    {eKey::PadPlus, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(TranslateVirtualKey(c.mKey), c.mCode) << Platform::KeyName(c.mKey);
}

} // namespace
