#pragma once
// Hidden code words typed with a pad's buttons on the main menu: a completed word switches on unlock
// settings and flashes the screen in the word's colour.
#include "frontend/draw/colour.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class BoolTweakVariable;

/// What a press did to a word.
enum class eCodeWordFeed
{
    Ignored,   ///< Not a letter of the word here: the press belongs to the menu
    Started,   ///< The word's first letter: the press still reaches the menu
    Continued, ///< A later letter: the press is the word's alone
    Completed, ///< The last letter: the settings are on
};

class cCodeWordRecogniser
{
public:
    /// Letters: u d l r for the d-pad, a b x y for the face buttons.
    cCodeWordRecogniser(const char* word, std::initializer_list<BoolTweakVariable*> targets, Colour colour);

    /// One newly-pressed button word of a player.
    eCodeWordFeed Feed(uint32_t pressed);
    Colour FlashColour() const { return mColour; }

private:
    std::vector<BoolTweakVariable*> mTargets;
    std::string mWord;
    size_t mPosition = 0;
    Colour mColour;
};

/// Feeds every code word the newly-pressed words of the playing players; true when the menu must not see
/// this frame's presses. A completed word starts the flash.
bool FeedCodeWords();
/// Draws the flash over the whole screen while it lasts; one frame of it each call.
void DrawCodeWordFlash();
