#pragma once
// Keeps SDL's video output open for a whole test program, so that the OpenGL driver stays loaded between
// devices. Include it in one source of each drawing test program.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace RenderTest
{
class cVideoEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The software renderer is chosen before the driver first loads.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (std::getenv("DISPLAY"))
            SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
};
inline ::testing::Environment* const gVideoEnvironment = ::testing::AddGlobalTestEnvironment(new cVideoEnvironment);
} // namespace RenderTest
