#pragma once
// Included by one source of each drawing test program: SDL's video output stays open for the whole run, so
// that the OpenGL driver stays loaded between devices and the leak checker can name what it reports at exit.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

// What the system's own libraries keep until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace
{
class cVideoEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (std::getenv("DISPLAY"))
            SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
};

const auto* const gVideo = ::testing::AddGlobalTestEnvironment(new cVideoEnvironment);
} // namespace
