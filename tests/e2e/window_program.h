#pragma once
// The real program in a window: a display server of the test's own, so that tests side by side take no
// keyboard focus from each other, the software renderer, and the words of a race that one player on the
// keyboard rides at once.
#include "../pc/private_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace KorvanTest
{

/// The player on the keyboard, in slot 0, at Ashford; every phase that waits, the start lights too, is off.
/// Words given go first, since the first assignment of a setting holds: they may change any of these.
inline std::vector<std::string> PlayerRace(std::vector<std::string> words = {})
{
    words.insert(words.end(), {
                                  "main/start_mode=game",
                                  "game/mode=quick_race",
                                  "game/track=ashford",
                                  "game/phase/scenery=off",
                                  "game/phase/prerace_cutscene=off",
                                  "game/phase/starting_grid=off",
                                  "game/phase/spin_camera=off",
                                  "game/phase/starting_lights=off",
                                  "gamedata/bike/0/type=human",
                                  "gamedata/bike/0/player_number=0",
                              });
    return words;
}

/// A program test (cRaceProgramTest or cInProcessGameTest) whose games open their window on the private
/// display and draw with the software renderer.
template <class tProgramTest>
class cWindowTest : public tProgramTest
{
protected:
    void SetUp() override
    {
        tProgramTest::SetUp();
        ASSERT_TRUE(mDisplay.IsRunning());
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }

    cPrivateDisplay mDisplay;
};

} // namespace KorvanTest
