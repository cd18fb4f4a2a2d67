// Random and mutated input for the text readers: nothing may crash, hang or write out of bounds
// (the asan build checks the latter). Fixed seeds keep the runs repeatable.
#include "tweak/debug_console.h"
#include "tweak/korvan_loader.h"
#include "tweak/nserver.h"
#include "tweak/settings_file.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace
{

constexpr const char* kSeeds[] = {
    "fuzz/int = 5 (0, 3)\nfuzz/float = 1.5 #! k ca 3 7\nfuzz/list = [ 1, 2.5, -3 ]\n",
    "fuzz/text = hello world # note\nfuzz/enum = GAME (attract game)\nfuzz/bool = yes\n",
    "/fuzz/section:\n\tint = 5 (0, 10);\n\tfloat = 1.5;\n\tlist = [1.5 2];\n\ttext = 'a\\'b';\n\tbool = TRUE;\n",
    "!directory: x\n/fuzz/section:\n\tcolour_g = 0.5;\n\tvec = [1 2 3];\n",
};

// The readers report what they skip; thousands of such lines say nothing here.
struct sQuiet
{
    sQuiet() { DisableDebugOutput(); }
    ~sQuiet() { EnableDebugOutput(); }
};

struct sFuzzVariables
{
    sQuiet mQuiet;
    IntTweakVariable mInt{0, "fuzz/int", -100, 100};
    FloatTweakVariable mFloat{0.0f, "fuzz/float", -1.0f, 1.0f};
    FloatTweakList<5> mList{"fuzz/list", -10.0f, 10.0f};
    StringTweakVariable<16> mText{"", "fuzz/text"};
    BoolTweakVariable mBool{false, "fuzz/bool"};
    UCharTweakVariable mByte{0, "fuzz/byte"};
    VectorTweakVariable mVector{0, 0, 0, "fuzz/vector", -1, 1};
    IntTweakVariable mSectionInt{0, "/fuzz/section/int", 0, 10};
    FloatTweakVariable mSectionFloat{0.0f, "/fuzz/section/float", 0.0f, 10.0f};
    FloatTweakList<3> mSectionList{"/fuzz/section/list", 0.0f, 10.0f};
    StringTweakVariable<4> mSectionText{"", "/fuzz/section/text"};
    BoolTweakVariable mSectionBool{false, "/fuzz/section/bool"};
    float mRgb[3] = {};
    ColourTweakVariable mColour{"/fuzz/section/colour", mRgb};
};

std::string Mutate(std::mt19937& random, std::string text)
{
    static const char kAlphabet[] = "=#!:;[](),'\"\\/ \t\r\n-.0123456789abcxyzEINFLSPD\xff\xc3\xa9";
    int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits; ++i)
    {
        size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 4)
        {
        case 0: text.insert(at, 1, kAlphabet[random() % (sizeof kAlphabet - 1)]); break;
        case 1:
            if (!text.empty() && at < text.size())
                text.erase(at, 1 + random() % 4);
            break;
        case 2: text.insert(at, std::string(random() % 600, kAlphabet[random() % (sizeof kAlphabet - 1)])); break;
        default:
            if (!text.empty() && at < text.size())
                text[at] = static_cast<char>(random());
            break;
        }
    }
    return text;
}

TEST(Fuzz, SettingsAndTuningTexts)
{
    sFuzzVariables variables;
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round)
    {
        std::string text = Mutate(random, kSeeds[round % 4]);
        TweakVar::ReadSettingsLines(text, round % 2 == 0);
        KorvanLoader loader;
        loader.SetText(text);
        loader.Parse();
        NServer::Loader remote;
        remote.SetText(text);
        remote.Parse();
        EXPECT_LE(std::strlen(variables.mText.Text()), 16u);
    }
    std::string saved = TweakVar::FormatSettings(true);
    EXPECT_FALSE(saved.empty());
}

TEST(Fuzz, ConsoleAndRemoteLines)
{
    sFuzzVariables variables;
    TweakVar::cDebugConsole console;
    ASSERT_TRUE(console.Start("127.0.0.1", 0));
    TweakVar::sConsoleHooks hooks;
    hooks.mKill = [] {};
    console.SetHooks(hooks);
    ASSERT_EQ(NServer::Start(1, false, 0, Platform::sSocketAddress::kLoopback), 0);
    std::mt19937 random(99);
    const std::string consoleSeeds[] = {"cd /fuzz\r\n", "ls\r\nrange ..\r\n", "fuzz/int = 5\r\n7\r\n",
                                        "msg hello\r\ncd ../../x\r\n"};
    const std::string remoteSeeds[] = {"P'fuzz/'\nS'int'NI5\n", "L'fuzz'\nE'list'LF1 2 3,4\n",
                                       "S'text'NS'abc'\nE'e'NE'a','b' 'a'\n", "N'x'3\nS'y'EI2 5\n"};
    for (int connection = 0; connection < 20; ++connection)
    {
        Platform::cSocket a, b;
        a.Open(Platform::cSocket::eKind::Stream);
        a.Connect({Platform::sSocketAddress::kLoopback, static_cast<uint16_t>(console.Port())});
        b.Open(Platform::cSocket::eKind::Stream);
        b.Connect({Platform::sSocketAddress::kLoopback, static_cast<uint16_t>(NServer::Port())});
        a.SetBlocking(false);
        b.SetBlocking(false);
        for (int round = 0; round < 40; ++round)
        {
            std::string line = Mutate(random, consoleSeeds[random() % 4]);
            // Neither quitting nor saving files belongs in this test.
            if (line.find("save") != std::string::npos || line.find("mem") != std::string::npos)
                continue;
            size_t sent = 0;
            a.Send(line.data(), line.size(), sent);
            std::string message = Mutate(random, remoteSeeds[random() % 4]);
            b.Send(message.data(), message.size(), sent);
            console.Poll();
            NServer::Poll(0, false);
            char drain[65536];
            size_t n = 0;
            a.Receive(drain, sizeof drain, n);
            b.Receive(drain, sizeof drain, n);
        }
    }
    NServer::Shutdown();
}

} // namespace
