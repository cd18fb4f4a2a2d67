// The running game's render set-up and frame: the window's pictures, the console's screenshots, and the end
// of a run without a usable OpenGL.

#include "../../shut_down_log.h"
#include "game/render/screenshot.h"

#include "../../console_client.h"
#include "../../gl_driver_preload.h"
#include "../../program_fixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using KorvanTest::cConsoleClient;
using KorvanTest::FreePort;

std::vector<fs::path> PngsIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png")
            found.push_back(entry.path());
    return found;
}

struct sPicture
{
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    std::vector<uint8_t> mRgb;
};

bool DecodePng(const fs::path& path, sPicture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    picture.mWidth = image.width;
    picture.mHeight = image.height;
    picture.mRgb.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, picture.mRgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Answers without their colour codes.
std::vector<std::string> KeepGlDriverLoaded()
{
    const std::string preload = KorvanTest::GlDriverPreload();
    if (preload.empty())
        return {};
    return {"LD_PRELOAD=" + preload};
}

class RenderProgramTest : public cProgramTest
{
protected:
    RenderProgramTest() : cProgramTest("korvan_render_") {}
    static bool HasDisplay() { return std::getenv("DISPLAY") != nullptr; }

    std::vector<std::string> ConsoleWords()
    {
        mPort = FreePort();
        return {"telnet=true", "console/port=" + std::to_string(mPort), "console/address=127.0.0.1"};
    }

    int mPort = 0;
};

TEST_F(RenderProgramTest, ScreenshotOfTheWindowIsAWhitePictureInTheHomeFolder)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    std::vector<std::string> environment = KeepGlDriverLoaded();
    environment.push_back("LIBGL_ALWAYS_SOFTWARE=1");
    std::vector<std::string> words = ConsoleWords();
    words.push_back("vmode/width=320");
    words.push_back("vmode/height=200");
    Start(words, environment);
    cConsoleClient client;
    ASSERT_TRUE(client.Connect(mPort, 30)) << Stderr();

    EXPECT_NE(client.Line("ss").find("Requesting screenshot"), std::string::npos);
    std::vector<fs::path> shots;
    for (int i = 0; i < 200 && shots.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shots = PngsIn(Home());
    }
    ASSERT_EQ(shots.size(), 1u) << Stderr();
    EXPECT_EQ(shots[0].filename(), "korvan0000.png") << "a plain name in the home folder";
    // The next request must not overwrite the first picture.
    client.Line("ss");
    for (int i = 0; i < 200 && shots.size() < 2; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shots = PngsIn(Home());
    }
    EXPECT_TRUE(fs::exists(fs::path(Home()) / "korvan0001.png"));

    client.Line("kill");
    EXPECT_EQ(Wait(30), 0) << Stderr();

    sPicture picture;
    ASSERT_TRUE(DecodePng(fs::path(Home()) / "korvan0000.png", picture));
    EXPECT_EQ(picture.mWidth, 320u) << "the window and picture take the vmode/ size";
    EXPECT_EQ(picture.mHeight, 200u);
    size_t notWhite = 0;
    for (uint8_t value : picture.mRgb)
        notWhite += value != 255;
    EXPECT_EQ(notWhite, 0u) << "the back buffer is cleared to white each frame";
}

TEST_F(RenderProgramTest, HeadlessScreenshotIsRefusedAndTheRunStillEndsCleanly)
{
    std::vector<std::string> words = ConsoleWords();
    words.push_back("--headless");
    Start(words);
    cConsoleClient client;
    ASSERT_TRUE(client.Connect(mPort, 30)) << Stderr();

    const std::string answer = client.Line("ss");
    EXPECT_NE(answer.find("No screenshots in this build"), std::string::npos) << answer;
    EXPECT_NE(client.mLastRaw.find("\x1b[1;31m"), std::string::npos) << "an error line";
    // Frames keep being drawn (into nothing) while the request would be pending.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.Line("kill");
    EXPECT_EQ(Wait(30), 0) << Stderr();
    EXPECT_TRUE(PngsIn(Home()).empty());
    EXPECT_TRUE(EndsWithShutDownLines(ReadFile(mRoot / "home" / "korvan.log")))
        << ReadFile(mRoot / "home" / "korvan.log");
}

TEST_F(RenderProgramTest, WithoutOpenGl33TheGameEndsWithTheFatalErrorText)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    // The software renderer then offers no 3.3 core context.
    Start({"--unattended"}, {"LIBGL_ALWAYS_SOFTWARE=1", "MESA_GL_VERSION_OVERRIDE=3.0"});
    EXPECT_EQ(Wait(30), 1) << "an exit, not a signal: " << Stderr();
    EXPECT_NE(Stderr().find("Failed to set a video mode"), std::string::npos) << Stderr();
}

TEST(ScreenshotNames, TheFirstFreeNumberIsTaken)
{
    const fs::path folder = fs::temp_directory_path() / ("korvan_shot_names_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    EXPECT_EQ(NextScreenshotName(folder.string()), "korvan0000.png");
    std::ofstream(folder / "korvan0000.png");
    std::ofstream(folder / "korvan0002.png");
    EXPECT_EQ(NextScreenshotName(folder.string()), "korvan0001.png") << "a gap is filled";
    fs::remove_all(folder);
}

} // namespace
