// A code word typed with pad buttons: which presses reach the menu, and what a completed word switches on.
#include "screens/front_end/code_words.h"

#include "pc/input.h"
#include "tweak/enum_tweak_variable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using F = eCodeWordFeed;

uint32_t Button(char letter)
{
    switch (letter)
    {
    case 'u': return kButtonPadUp;
    case 'd': return kButtonPadDown;
    case 'l': return kButtonPadLeft;
    case 'r': return kButtonPadRight;
    case 'a': return kButtonAccept;
    case 'b': return kButtonBack;
    case 'x': return kButtonCloseView;
    case 'y': return kButtonY;
    default: return kButtonActivity; // a press that is no letter at all: a stick click
    }
}

std::vector<F> Type(cCodeWordRecogniser& word, const char* presses)
{
    std::vector<F> fed;
    for (const char* p = presses; *p; ++p)
        fed.push_back(word.Feed(Button(*p) | kButtonActivity));
    return fed;
}

TEST(CodeWords, OnlyTheLettersAfterTheFirstAreHeldAndTheLastSwitchesTheTargetsOn)
{
    BoolTweakVariable first(false, "test/code_words/first");
    BoolTweakVariable second(false, "test/code_words/second");
    cCodeWordRecogniser word("xuby", {&first, &second}, Colour{1, 2, 3, 255});
    EXPECT_EQ(Type(word, "xub"), (std::vector<F>{F::Started, F::Continued, F::Continued}));
    EXPECT_FALSE(first.Value());
    EXPECT_EQ(Type(word, "y"), std::vector<F>{F::Completed});
    EXPECT_TRUE(first.Value());
    EXPECT_TRUE(second.Value());
    // With every target on, the word lets every press through.
    EXPECT_EQ(Type(word, "xuby"), (std::vector<F>{F::Ignored, F::Ignored, F::Ignored, F::Ignored}));
}

TEST(CodeWords, AWrongLetterStartsAgainAndAStickClickChangesNothing)
{
    BoolTweakVariable target(false, "test/code_words/target");
    cCodeWordRecogniser word("uudr", {&target}, Colour{});
    struct sCase
    {
        const char* mPresses;
        std::vector<F> mFed;
    };
    const sCase cases[] = {
        // The press that broke the word is not tried again as its first letter.
        {"uuu", {F::Started, F::Continued, F::Ignored}},
        {"u-udr", {F::Started, F::Ignored, F::Continued, F::Continued, F::Completed}},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(Type(word, c.mPresses), c.mFed) << c.mPresses;
    EXPECT_TRUE(target.Value());
}

} // namespace
