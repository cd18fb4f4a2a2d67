#include "screens/front_end/code_words.h"

#include "frontend/draw/menu_space.h"
#include "frontend/draw/ui_batch.h"
#include "game/settings/career_settings.h"
#include "pc/input.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/local_players.h"
#include "tweak/enum_tweak_variable.h"

#include "core/debug_output.h"

#include <algorithm>
#include <array>

namespace
{

constexpr int32_t kFlashFramesPerWord = 4;

/// The button that gives each letter, tried in this order.
struct sLetter
{
    uint32_t mButtons;
    char mLetter;
};
constexpr std::array<sLetter, 8> kAlphabet = {{{kButtonPadUp, 'u'},
                                               {kButtonPadDown, 'd'},
                                               {kButtonPadLeft, 'l'},
                                               {kButtonPadRight, 'r'},
                                               {kButtonAccept, 'a'},
                                               {kButtonBack, 'b'},
                                               {kButtonCloseView, 'x'},
                                               {kButtonExtra | kButtonY, 'y'}}};

char LetterOf(uint32_t pressed)
{
    for (const sLetter& letter : kAlphabet)
        if (pressed & letter.mButtons)
            return letter.mLetter;
    return 0;
}

struct sCodeWords
{
    // Two words begin with a "y": without it their first letters (back, accept) would leave the main menu
    // before the word was done.
    std::array<cCodeWordRecogniser, 7> mWords{{
        {"dlxaubrydxlbud", {&gCareerSettings.mUnlocks.mUsSecretRider}, Colour{255, 0, 0, 255}},
        {"xubdlarxu", {&gCareerSettings.mUnlocks.mTracks}, Colour{0, 0, 255, 255}},
        {"dyxlaruxbyl", {&gCareerSettings.mUnlocks.mAllRiders}, Colour{255, 255, 0, 255}},
        {"ybxyudalxr", {&gCareerSettings.mUnlocks.mAllChallenges}, Colour{0, 255, 255, 255}},
        {"uxbdraxyl", {&gCareerSettings.mUnlocks.mLiveries}, Colour{255, 0, 255, 255}},
        {"yaldxyubdlxay", {&gCareerSettings.mUnlocks.mChampionships}, Colour{101, 1, 1, 255}},
        {"drabyxludxba",
         {&gCareerSettings.mUnlocks.mTracks, &gCareerSettings.mUnlocks.mLiveries, &gCareerSettings.mUnlocks.mVideos,
          &gCareerSettings.mUnlocks.mAllRiders, &gCareerSettings.mUnlocks.mAllChallenges},
         Colour{255, 64, 128, 255}},
    }};
    int32_t mFlashFrames = 0;
    Colour mFlashColour;
};

sCodeWords& CodeWords()
{
    static sCodeWords words;
    return words;
}

} // namespace

cCodeWordRecogniser::cCodeWordRecogniser(const char* word, std::initializer_list<BoolTweakVariable*> targets,
                                         Colour colour)
    : mTargets(targets), mWord(word), mColour(colour)
{
}

eCodeWordFeed cCodeWordRecogniser::Feed(uint32_t pressed)
{
    // A press that only says some pad button went down (a stick click) is no letter and breaks no word.
    if ((pressed & ~uint32_t(kButtonActivity)) == 0)
        return eCodeWordFeed::Ignored;
    if (mWord.empty() ||
        std::all_of(mTargets.begin(), mTargets.end(), [](const BoolTweakVariable* target) { return target->Value(); }))
        return eCodeWordFeed::Ignored;
    if (LetterOf(pressed) != mWord[mPosition])
    {
        mPosition = 0;
        return eCodeWordFeed::Ignored;
    }
    if (++mPosition < mWord.size())
        return mPosition == 1 ? eCodeWordFeed::Started : eCodeWordFeed::Continued;
    for (BoolTweakVariable* target : mTargets)
        target->ApplyAllowed(true);
    mPosition = 0;
    return eCodeWordFeed::Completed;
}

bool FeedCodeWords()
{
    sCodeWords& words = CodeWords();
    bool held = false;
    for (int32_t i = 0; i < LocalPlayers::OrderCount(); ++i)
    {
        sMenuInput input;
        if (!ReadMenuInput(LocalPlayers::OrderPort(i), input) || input.mPressed == 0)
            continue;
        for (size_t w = 0; w < words.mWords.size(); ++w)
        {
            const eCodeWordFeed fed = words.mWords[w].Feed(input.mPressed);
            held = held || fed == eCodeWordFeed::Continued || fed == eCodeWordFeed::Completed;
            if (fed != eCodeWordFeed::Completed)
                continue;
            DebugPrintf("Code word %d entered\n", int(w) + 1);
            words.mFlashFrames += kFlashFramesPerWord;
            words.mFlashColour = words.mWords[w].FlashColour();
        }
    }
    return held;
}

void DrawCodeWordFlash()
{
    sCodeWords& words = CodeWords();
    if (words.mFlashFrames <= 0)
        return;
    --words.mFlashFrames;
    MenuPoint topLeft;
    MenuPoint bottomRight;
    ScreenRect(true, topLeft, bottomRight);
    Colour colour = words.mFlashColour;
    colour.a = uint8_t(colour.a * 3 / 5);
    DrawRect(topLeft, bottomRight, colour);
}
