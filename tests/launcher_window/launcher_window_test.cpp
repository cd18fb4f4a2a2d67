// The launcher on a display of the test's own, driven by real clicks and keys. Each launcher runs in a
// child of the test, which can plug software joysticks into it; with --verbose its dialogs print where
// their controls are ("control N X Y W H", "row N I X Y W H", "shown TITLE"), and its message boxes what
// they say ("message: TEXT").
#include "../console_client.h"
#include "../pc/private_display.cpp"
#include "launcher/start_up.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// In the child: "joystick" plugs a joystick of no standard layout, "pad" a standard pad, "button N" presses
// and releases button N of the joystick.
void ServeCommands(int fd)
{
    FILE* in = fdopen(fd, "r");
    SDL_Joystick* joystick = nullptr;
    char line[64];
    while (in && std::fgets(line, sizeof line, in))
    {
        const bool pad = std::strncmp(line, "pad", 3) == 0;
        if (pad || std::strncmp(line, "joystick", 8) == 0)
        {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = pad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_FLIGHT_STICK;
            desc.naxes = pad ? SDL_CONTROLLER_AXIS_MAX : 4;
            desc.nbuttons = pad ? SDL_CONTROLLER_BUTTON_MAX : 12;
            desc.vendor_id = 0x7a7b;
            desc.product_id = pad ? 0x0b0c : 0x0d0e;
            desc.name = pad ? "Test pad" : "Test stick";
            const int index = SDL_JoystickAttachVirtualEx(&desc);
            SDL_Joystick* opened = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
            if (!pad)
                joystick = opened;
            std::fprintf(stderr, "plugged %s\n", pad ? "pad" : "joystick");
        }
        else if (std::strncmp(line, "button ", 7) == 0 && joystick)
        {
            const int button = std::atoi(line + 7);
            SDL_JoystickSetVirtualButton(joystick, button, 1);
            std::this_thread::sleep_for(300ms);
            SDL_JoystickSetVirtualButton(joystick, button, 0);
        }
    }
}

struct sRect
{
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

class LauncherWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDisplay.IsRunning());
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        mHome = fs::temp_directory_path() / ("launcher_window_" + std::to_string(getpid()) + "_" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mHome);
        fs::create_directories(mHome);
        mLog = mHome / "launcher.log";
    }

    void TearDown() override
    {
        if (mChild > 0)
        {
            kill(mChild, SIGKILL);
            waitpid(mChild, nullptr, 0);
        }
        if (mCommands >= 0)
            close(mCommands);
        AwaitNoProgramOnHome(20s);
        std::error_code error;
        fs::remove_all(mHome, error);
    }

    /// Whether a process started with this test's home is still running, such as a game the launcher
    /// started, which goes on writing its log and saves until it has ended.
    bool ProgramOnHome() const
    {
        const std::string word = "--home=" + Home();
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc"))
        {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos || name == std::to_string(getpid()))
                continue;
            std::string line = ReadFile(entry.path() / "cmdline");
            for (char& c : line)
                c = c == '\0' ? '\n' : c;
            if (line.find("\n" + word + "\n") != std::string::npos || line.ends_with("\n" + word))
                return true;
        }
        return false;
    }

    bool AwaitNoProgramOnHome(std::chrono::milliseconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (ProgramOnHome())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    std::string Home() const { return mHome.string(); }
    fs::path HomeFile(const char* name) const { return mHome / name; }

    /// The launcher's own program, which finds the game beside it.
    void StartProgram()
    {
        mLogOffset = Lines(ReadFile(mLog)).size();
        mChild = fork();
        if (mChild == 0)
        {
            FILE* log = std::fopen(mLog.c_str(), "a");
            dup2(fileno(log), 2);
            const std::string program = std::string(KORVAN_BINARY_DIR) + "/bin/launcher";
            const std::string home = "--home=" + Home();
            execl(program.c_str(), program.c_str(), home.c_str(), "--verbose", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    void Start()
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        mLogOffset = Lines(ReadFile(mLog)).size();
        mChild = fork();
        if (mChild == 0)
        {
            close(fds[1]);
            FILE* log = std::fopen(mLog.c_str(), "a");
            dup2(fileno(log), 2);
            std::thread(ServeCommands, fds[0]).detach();
            signal(SIGSEGV, [](int) {
                void* frames[64];
                backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
                _exit(139);
            });
            const std::string home = "--home=" + Home();
            const std::string data = std::string("--data=") + KORVAN_BINARY_DIR + "/bin/pcdata";
            std::vector<char*> argv = {const_cast<char*>("launcher"), const_cast<char*>(home.c_str()),
                                       const_cast<char*>(data.c_str()), const_cast<char*>("--verbose")};
            argv.push_back(nullptr);
            std::fflush(stderr);
            _exit(RunLauncher(int(argv.size()) - 1, argv.data()));
        }
        close(fds[0]);
        mCommands = fds[1];
    }

    void Command(const std::string& line)
    {
        const std::string text = line + "\n";
        ASSERT_EQ(write(mCommands, text.data(), text.size()), ssize_t(text.size()));
    }

    /// Waits for a line of the log that begins so, after the ones already waited for.
    bool Await(const std::string& start, std::chrono::milliseconds timeout = 20s)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end)
        {
            const std::vector<std::string> lines = Lines(ReadFile(mLog));
            for (size_t i = mLogOffset; i < lines.size(); ++i)
                if (lines[i].rfind(start, 0) == 0)
                {
                    ReadRects(lines, i);
                    mLogOffset = i + 1;
                    return true;
                }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    int Exit(std::chrono::milliseconds timeout = 20s)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end)
        {
            int status = 0;
            if (waitpid(mChild, &status, WNOHANG) == mChild)
            {
                mChild = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    /// Back on a dialog shown before, once the one over it has closed.
    void Back(const std::string& title)
    {
        std::this_thread::sleep_for(500ms);
        mRects = mDialogs[title].mRects;
        mRows = mDialogs[title].mRows;
    }

    bool IsGreyed(int control) const { return mGreyed.count(control) != 0; }

    /// The controls of the dialog shown last before the awaited line.
    bool Has(int control) const { return mRects.count(control) != 0; }

    void Click(int control)
    {
        ASSERT_TRUE(Has(control)) << control;
        const sRect r = mRects.at(control);
        ClickAt(r.mX + r.mWidth / 2, r.mY + r.mHeight / 2);
    }

    void ClickRow(int list, int row)
    {
        ASSERT_TRUE(mRows.count({list, row})) << list << " " << row;
        const sRect r = mRows.at({list, row});
        ClickAt(r.mX + r.mWidth / 2, r.mY + r.mHeight / 2);
    }

    void ClickAt(int x, int y)
    {
        ASSERT_EQ(KorvanTest::RunShell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                                       " sleep 0.1 click 1"),
                  0);
        std::this_thread::sleep_for(300ms);
    }

    /// Keys for the window under the pointer, which has the focus without a window manager.
    void Keys(const std::string& keys)
    {
        ASSERT_EQ(KorvanTest::RunShell("xdotool key --delay 150 " + keys), 0);
        std::this_thread::sleep_for(300ms);
    }

    /// Keys for a message box, which is centred on the screen.
    void Answer(const std::string& keys)
    {
        ASSERT_EQ(KorvanTest::RunShell("xdotool mousemove $(xdotool getdisplaygeometry | awk '{print int($1 / 2), "
                                       "int($2 / 2)}') key --delay 150 " +
                                       keys),
                  0);
        std::this_thread::sleep_for(300ms);
    }

    std::string Log() const { return ReadFile(mLog); }

    /// The keys of a settings file, in order.
    static std::vector<std::string> Keys(const fs::path& file, std::map<std::string, std::string>* values)
    {
        std::vector<std::string> keys;
        for (const std::string& line : Lines(ReadFile(file)))
        {
            const size_t equals = line.find(" = ");
            if (equals == std::string::npos)
                continue;
            keys.push_back(line.substr(0, equals));
            if (values && !values->count(keys.back()))
                (*values)[keys.back()] = line.substr(equals + 3);
        }
        return keys;
    }

    KorvanTest::cPrivateDisplay mDisplay;
    fs::path mHome;
    fs::path mLog;
    pid_t mChild = -1;
    int mCommands = -1;

private:
    // The rectangles printed for the dialog that the line at index ends.
    void ReadRects(const std::vector<std::string>& lines, size_t index)
    {
        if (lines[index].rfind("shown ", 0) != 0)
            return;
        mRects.clear();
        mRows.clear();
        mGreyed.clear();
        for (size_t i = index; i-- > 0 && lines[i].rfind("shown ", 0) != 0;)
        {
            sRect r;
            int id = 0;
            int row = 0;
            if (std::sscanf(lines[i].c_str(), "control %d %d %d %d %d", &id, &r.mX, &r.mY, &r.mWidth, &r.mHeight) == 5)
            {
                mRects.emplace(id, r);
                if (lines[i].ends_with(" greyed"))
                    mGreyed.insert(id);
            }
            else if (std::sscanf(lines[i].c_str(), "row %d %d %d %d %d %d", &id, &row, &r.mX, &r.mY, &r.mWidth,
                                 &r.mHeight) == 6)
                mRows.emplace(std::make_pair(id, row), r);
        }
        mDialogs[lines[index].substr(6)] = {mRects, mRows};
    }

    struct sDialogRects
    {
        std::map<int, sRect> mRects;
        std::map<std::pair<int, int>, sRect> mRows;
    };

    size_t mLogOffset = 0;
    std::map<std::string, sDialogRects> mDialogs;
    std::map<int, sRect> mRects;
    std::map<std::pair<int, int>, sRect> mRows;
    std::set<int> mGreyed;
};

constexpr const char* kMainTitle = "shown Korvan Launcher";
constexpr int kWrittenKeys = 49;

TEST_F(LauncherWindowTest, FirstQuitWritesTheDefaultsAndALaterOneLeavesTheFileAlone)
{
    std::ofstream(HomeFile("korvan.cfg")) << "language = 7\n";
    Start();
    ASSERT_TRUE(Await(kMainTitle)) << Log();
    for (int control : {1000, 1001, 1002, 1004, 1070})
        EXPECT_TRUE(Has(control)) << control;
    EXPECT_FALSE(Has(1050)); // no language list
    Keys("Escape");
    EXPECT_EQ(Exit(), 0) << Log();
    std::map<std::string, std::string> values;
    const std::vector<std::string> keys = Keys(HomeFile("korvan.cfg"), &values);
    ASSERT_EQ(keys.size(), size_t(1 + kWrittenKeys));
    EXPECT_EQ(keys[0], "language");
    EXPECT_EQ(values["language"], "7");
    EXPECT_EQ(keys[1], "GraphicsDetail/Vegetation");
    EXPECT_EQ(keys.back(), "skids/density");

    const std::string written = ReadFile(HomeFile("korvan.cfg"));
    const auto stamp = fs::last_write_time(HomeFile("korvan.cfg"));
    std::this_thread::sleep_for(20ms);
    Start();
    ASSERT_TRUE(Await(kMainTitle));
    Click(1004);
    EXPECT_EQ(Exit(), 0) << Log();
    EXPECT_EQ(ReadFile(HomeFile("korvan.cfg")), written);
    EXPECT_EQ(fs::last_write_time(HomeFile("korvan.cfg")), stamp);
}

TEST_F(LauncherWindowTest, ConfigureGameEditsVideoAndDetailThenStoresThemOnOk)
{
    std::ofstream(HomeFile("korvan.cfg")) << "language = 7\ntelnet = true\n";
    Start();
    ASSERT_TRUE(Await(kMainTitle)) << Log();
    Click(1001);
    ASSERT_TRUE(Await("shown Game Settings")) << Log();
    Click(1072);
    ASSERT_TRUE(Await("message: Warning: changing these settings"));
    Answer("Return");
    ASSERT_TRUE(Await("shown Advanced Video Mode Settings")) << Log();
    Click(1075); // windowed
    Click(1);
    Back("Game Settings");

    Click(1073);
    ASSERT_TRUE(Await("message: Warning: changing these settings"));
    Answer("Return");
    ASSERT_TRUE(Await("shown Korvan - Advanced Graphics Options")) << Log();
    Click(1068);
    Keys("Up Up Up Return"); // Medium, from Custom
    Click(1068);
    Keys("Down Down Down Return"); // Custom
    Click(1087);
    Keys("Home"); // shadows off
    Click(1);
    Back("Game Settings");

    // The second press of each button shows no warning.
    Click(1072);
    ASSERT_TRUE(Await("shown Advanced Video Mode Settings")) << Log();
    Click(2);
    Back("Game Settings");
    Click(1);
    Back("Korvan Launcher");
    Click(1004);
    EXPECT_EQ(Exit(), 0) << Log();

    const std::string log = Log();
    size_t warnings = 0;
    for (size_t at = log.find("message: Warning: changing"); at != std::string::npos;
         at = log.find("message: Warning: changing", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 2u);

    std::map<std::string, std::string> values;
    const std::vector<std::string> keys = Keys(HomeFile("korvan.cfg"), &values);
    ASSERT_EQ(keys.size(), size_t(2 + kWrittenKeys));
    EXPECT_EQ(keys[0], "language");
    EXPECT_EQ(keys[1], "telnet");
    EXPECT_EQ(values["language"], "7");
    EXPECT_EQ(values["vmode/width"], "1024");
    EXPECT_EQ(values["vmode/height"], "768");
    EXPECT_EQ(values["vmode/windowed"], "1");
    EXPECT_EQ(values["GraphicsDetail/Preset"], "4");
    EXPECT_EQ(values["GraphicsDetail/Shadows"], "0");
    EXPECT_EQ(values["lod/shadow_bias"], "0");
    EXPECT_EQ(values["GraphicsDetail/Vegetation"], "2");
    EXPECT_EQ(values["GraphicsDetail/MaxBikes"], "20");
    EXPECT_EQ(values["GraphicsDetail/DrawDistance"], "7");
    EXPECT_EQ(values["GraphicsDetail/TextureResolution"], "1");
}

TEST_F(LauncherWindowTest, OneLauncherAtATime)
{
    Start();
    ASSERT_TRUE(Await(kMainTitle)) << Log();
    const std::string second = std::string(KORVAN_BINARY_DIR) + "/bin/launcher --verbose --home=" + Home();
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(KorvanTest::ShellOutput(second + " 2>&1"), ""); // no window, no word
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    const std::string game = std::string(KORVAN_BINARY_DIR) + "/bin/korvan --headless --home=" + Home();
    EXPECT_NE(KorvanTest::ShellOutput(game + " 2>&1").find("The launcher is still running"), std::string::npos);
    EXPECT_EQ(KorvanTest::RunShell(game + " >/dev/null 2>&1"), 1);
    Keys("Escape");
    EXPECT_EQ(Exit(), 0) << Log();
}

TEST_F(LauncherWindowTest, DamagedSettingsAreReportedAndReplacedByValidOnes)
{
    std::string noise = "language = 7\r\n";
    noise += std::string("bad = a") + '\0' + "b\n";
    noise += "\x01\x02\x03 = \xff\xfe\n";
    noise += std::string(3000, 'x') + " = long\n";
    noise += "dx/adapter = 7\nvmode/width = -99999999999\nGraphicsDetail/Preset = 77\n";
    std::ofstream(HomeFile("korvan.cfg"), std::ios::binary) << noise;
    std::ofstream(HomeFile("controls.cfg")) << "1.shift_up_key = key:nonsense\n2.brake_key = key:down\n";
    Start();
    ASSERT_TRUE(Await(kMainTitle)) << Log();
    EXPECT_NE(Log().find("korvan.cfg: 2 damaged lines left out"), std::string::npos) << Log();
    Click(1001);
    ASSERT_TRUE(Await("shown Game Settings")) << Log();
    Click(1);
    Back("Korvan Launcher");
    Click(1002);
    ASSERT_TRUE(Await("shown Configure Controllers")) << Log();
    EXPECT_NE(Log().find("controls.cfg: 1 line that do not parse keep their defaults"), std::string::npos) << Log();
    Click(2);
    Back("Korvan Launcher");
    Click(1004);
    EXPECT_EQ(Exit(), 0) << Log();
    std::map<std::string, std::string> values;
    Keys(HomeFile("korvan.cfg"), &values);
    EXPECT_EQ(values["dx/adapter"], "0");
    EXPECT_EQ(values["GraphicsDetail/Preset"], "77"); // the dialog changes nothing it does not show
    EXPECT_EQ(values["vmode/width"].empty(), false);
    EXPECT_NE(values["vmode/width"], "-2147483648");
}

TEST_F(LauncherWindowTest, AFailedWriteIsReported)
{
    fs::create_directories(HomeFile("korvan.cfg")); // a folder where the file should be
    Start();
    ASSERT_TRUE(Await(kMainTitle)) << Log();
    Click(1004);
    ASSERT_TRUE(Await("message: The settings could not be written")) << Log();
    Answer("Return");
    EXPECT_EQ(Exit(), 0) << Log();
}

TEST_F(LauncherWindowTest, AJoystickJoinsPlayerOneAndItsButtonShiftsUp)
{
    Start();
    ASSERT_TRUE(Await(kMainTitle)) << Log();
    Command("joystick");
    ASSERT_TRUE(Await("plugged joystick"));
    Click(1002);
    ASSERT_TRUE(Await("shown Configure Controllers")) << Log();
    EXPECT_EQ(Log().find("message: Changes made here to pads"), std::string::npos); // no standard pad
    Click(2003);        // player 1's third device: keyboard, mouse, then the joystick
    ClickRow(2050, 17); // shift_up_button
    Click(2060);        // Assign
    Command("button 7");
    std::this_thread::sleep_for(1s);
    ClickRow(2050, 18); // shift_up_key
    Click(2060);
    Keys("Alt_L");
    Click(1);
    ASSERT_TRUE(Await("message: Warning:  By assigning controls to the keys Ctrl, Alt")) << Log();
    Answer("Return");
    Back("Korvan Launcher");

    Command("pad");
    ASSERT_TRUE(Await("plugged pad"));
    Click(1002);
    ASSERT_TRUE(Await("message: Changes made here to pads with the standard layout")) << Log();
    Answer("Return");
    ASSERT_TRUE(Await("shown Configure Controllers")) << Log();
    Click(2);
    Back("Korvan Launcher");
    Click(1004);
    EXPECT_EQ(Exit(), 0) << Log();

    std::map<std::string, std::string> values;
    Keys(HomeFile("korvan.cfg"), &values);
    EXPECT_EQ(values["PCcontrol/0/count"], "2") << ReadFile(HomeFile("korvan.cfg"));
    EXPECT_EQ(values["PCcontrol/0/controller0/portion0"], std::to_string(int32_t(0x6F1D2B61u)));
    EXPECT_NE(values["PCcontrol/0/controller1/portion0"], "");
    const std::string bindings = ReadFile(HomeFile("controls.cfg"));
    EXPECT_NE(bindings.find("1.shift_up_button = controller:button7"), std::string::npos) << bindings;
    EXPECT_NE(bindings.find("1.shift_up_key = key:left_alt"), std::string::npos) << bindings;
}

TEST_F(LauncherWindowTest, PlayEndsTheLauncherAndStartsTheGameOnItsSettings)
{
    const int port = KorvanTest::FreePort();
    std::ofstream(HomeFile("korvan.cfg"))
        << "telnet = true\nconsole/port = " << port
        << "\ndx/adapter = 0\nvmode/width = 1024\nvmode/height = 768\n"
           "vmode/windowed = 1\nGraphicsDetail/Shadows = 0\n"
           "GraphicsDetail/TextureResolution = 1\nGraphicsDetail/PostProcessing = 0\n";
    StartProgram();
    ASSERT_TRUE(Await(kMainTitle)) << Log();
    Keys("Return"); // Enter plays
    EXPECT_EQ(Exit(), 0) << Log();

    KorvanTest::cConsoleClient console;
    ASSERT_TRUE(console.Connect(port, 60)) << Log();
    const std::string detail = console.Line("ls /GraphicsDetail");
    EXPECT_NE(detail.find("Shadows = 0"), std::string::npos) << detail;
    EXPECT_NE(detail.find("TextureResolution = 1"), std::string::npos) << detail;
    EXPECT_NE(detail.find("PostProcessing = 0"), std::string::npos) << detail;
    const std::string mode = console.Line("ls /vmode");
    EXPECT_NE(mode.find("width = 1024"), std::string::npos) << mode;
    EXPECT_NE(mode.find("windowed = true"), std::string::npos) << mode;
    EXPECT_EQ(KorvanTest::ShellOutput("xdotool search --name '^Korvan$' getwindowgeometry %@ | grep Geometry"),
              "  Geometry: 1024x768");
    EXPECT_TRUE(fs::exists(HomeFile("korvan.log"))) << "the game runs on the launcher's home";
    const std::string launcher = std::string(KORVAN_BINARY_DIR) + "/bin/launcher --verbose --home=" + Home();
    EXPECT_EQ(KorvanTest::ShellOutput(launcher + " 2>&1"), "") << "no launcher while the game runs";
    console.Send("kill");
    EXPECT_TRUE(AwaitNoProgramOnHome(30s)) << "the game ends on the console's kill";
}

// A display server without the OpenGL extension, which DISPLAY names while it lives.
class cDisplayWithoutGl
{
public:
    cDisplayWithoutGl()
    {
        mOld = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        int fds[2];
        if (pipe(fds) != 0)
            return;
        mPid = fork();
        if (mPid == 0)
        {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   "-extension", "GLX", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~cDisplayWithoutGl()
    {
        setenv("DISPLAY", mOld.c_str(), 1);
        if (mPid > 0)
        {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }

private:
    pid_t mPid = -1;
    std::string mOld;
};

TEST_F(LauncherWindowTest, WithoutOpenGlPlayIsGreyedAndEnterSaysSo)
{
    cDisplayWithoutGl display;
    Start();
    ASSERT_TRUE(Await("message: Error: OpenGL 3.3 graphics are not available")) << Log(); // the first run's
    Answer("Return");
    ASSERT_TRUE(Await(kMainTitle)) << Log();
    EXPECT_TRUE(IsGreyed(1000));
    EXPECT_FALSE(IsGreyed(1001));
    Keys("Return");
    ASSERT_TRUE(Await("message: Error: OpenGL 3.3 graphics are not available")) << Log();
    Answer("Return");
    Keys("Escape");
    EXPECT_EQ(Exit(), 0) << Log();
}

} // namespace
