// The drawing tests keep SDL's video output open for the whole run, so that the OpenGL driver stays loaded
// between devices and the leak checker can name what it reports at exit.

#include <SDL.h>
#include <gtest/gtest.h>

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
