#pragma once
// The player options on the main menu's walk: shown from the main menu, each option's editor opened from its
// row and a value chosen, and the line the options log with their choices.
#include "career_walk.h"

#include <regex>
#include <string>

namespace KorvanTest
{

template <class tGameTest>
class cOptionsWalk : public cCareerWalk<tGameTest>
{
protected:
    using cCareerWalk<tGameTest>::Press;
    using cCareerWalk<tGameTest>::PressOnce;
    using cCareerWalk<tGameTest>::PressToScreen;
    using cCareerWalk<tGameTest>::Log;

    /// From the main menu: the player options, and the line they log when shown.
    std::string ShowOptions()
    {
        for (int item = 1; item <= 2; ++item)
            if (!Press("dpdown", "Menu selection moves to item " + std::to_string(item)))
                return "";
        const size_t before = Log().size();
        if (!PressToScreen("a"))
            return "";
        return OptionsLine(before, "shown");
    }
    /// The options line logged after that offset when they were shown or left.
    std::string OptionsLine(size_t from, const char* when) const
    {
        std::smatch line;
        const std::string log = Log().substr(from);
        const std::regex pattern(std::string("Player options ") + when + " for [^\\n]*");
        return std::regex_search(log, line, pattern) ? line.str() : "";
    }
    /// An option's editor from the options list: down to its row, open, down the choices, accept.
    bool ChooseValue(int row, int& at, int downs)
    {
        for (; at < row; ++at)
            if (!Press("dpdown", "Menu selection moves to item " + std::to_string(at + 1)))
                return false;
        if (!PressToScreen("a"))
            return false;
        for (int i = 0; i < downs; ++i)
            if (!Press("dpdown", "Menu selection moves to item " + std::to_string(i + 1)))
                return false;
        PressOnce("a");
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return true;
    }
    /// A number option's editor from the options list: down to its row, open, steps to the left (negative) or
    /// right, accept.
    bool StepValue(int row, int& at, int steps)
    {
        for (; at < row; ++at)
            if (!Press("dpdown", "Menu selection moves to item " + std::to_string(at + 1)))
                return false;
        if (!PressToScreen("a"))
            return false;
        for (int i = 0; i < std::abs(steps); ++i)
        {
            PressOnce(steps < 0 ? "dpleft" : "dpright");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        PressOnce("a");
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return true;
    }
};

} // namespace KorvanTest
