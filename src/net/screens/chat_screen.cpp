#include "net/screens/chat_screen.h"

#include <cstring>

#include "core/chat_log.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "pc/text_input.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/local_players.h"

namespace
{
using namespace NetGame;

constexpr int32_t kChatLayer = 6;
constexpr uint32_t kNewline = 10;
constexpr uint32_t kReturn = 13;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kBackspace = 8;

char gLine[kChatLineBytes + 1] = {};

bool Typable(uint32_t code)
{
    return code >= 32 && code != 127 && !(code >= 0x80 && code < 0xA0) && code <= 0x10FFFF &&
           !(code >= 0xD800 && code <= 0xDFFF);
}

int32_t EncodeUtf8(uint32_t code, char (&out)[4])
{
    if (code < 0x80)
    {
        out[0] = char(code);
        return 1;
    }
    if (code < 0x800)
    {
        out[0] = char(0xC0 | (code >> 6));
        out[1] = char(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000)
    {
        out[0] = char(0xE0 | (code >> 12));
        out[1] = char(0x80 | ((code >> 6) & 0x3F));
        out[2] = char(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (code >> 18));
    out[1] = char(0x80 | ((code >> 12) & 0x3F));
    out[2] = char(0x80 | ((code >> 6) & 0x3F));
    out[3] = char(0x80 | (code & 0x3F));
    return 4;
}

/// An established session of the local network or the internet, in the menus.
bool ChatPossible()
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game ? game->CurrentMode() : nullptr;
    return mode && mode->Mode() != eNetMode::Splitscreen && mode->Session().mActive && mode->LocalPeer() &&
           mode->LocalPeer()->mStatus == Net::kPeerIn && GetLayerScreen(ScreenLayer::kMenu) != nullptr;
}

void Send()
{
    cNetGame* game = cNetGame::Get();
    cNetPeer* local = game->CurrentMode()->LocalPeer();
    const char* name =
        LocalPlayers::OrderCount() > 0 ? LocalPlayers::Slot(LocalPlayers::OrderPort(0)).mName.c_str() : "";
    ChatLog::Add(name, PlayerColour(local->mPlayerCount > 0 ? local->Player(0).mColourIndex : 0), gLine);
    game->Chat().Post(gLine);
}

class cChatScreen final : public Screen
{
public:
    cChatScreen() : Screen(kChatLayer, 0, 0, 0) {}
    void Leave(sScreenData&) override { gLine[0] = 0; }
    int32_t HandleInput(sScreenData&, uint32_t) override
    {
        if (!ChatPossible())
        {
            Close();
            return ScreenResult::kNothing;
        }
        for (uint32_t code = TextInputPop(); code != 0; code = TextInputPop())
        {
            if (code == kNewline || code == kReturn)
            {
                if (gLine[0] != 0)
                    Send();
                Close();
                return ScreenResult::kNothing;
            }
            if (code == kEscape)
            {
                Close();
                return ScreenResult::kNothing;
            }
            if (code == kBackspace)
            {
                RemoveLastChatCharacter(gLine);
                return ScreenResult::kNothing;
            }
            AppendChatCharacter(gLine, code);
        }
        return ScreenResult::kNothing;
    }

private:
    static void Close()
    {
        gLine[0] = 0;
        TextEntryActive = false;
        CloseScreenLayer(kChatLayer, false);
    }
};

tRegisteredScreen<cChatScreen> gChat{ScreenContext::kFrontEnd};
} // namespace

bool AppendChatCharacter(char (&line)[kChatLineBytes + 1], uint32_t code)
{
    if (!Typable(code))
        return false;
    char bytes[4];
    const int32_t n = EncodeUtf8(code, bytes);
    const size_t length = std::strlen(line);
    // The whole character or nothing: a letter cut in two would spoil the line on every machine.
    if (length + size_t(n) > size_t(kChatLineBytes))
        return false;
    std::memcpy(line + length, bytes, size_t(n));
    line[length + size_t(n)] = 0;
    return true;
}

void RemoveLastChatCharacter(char (&line)[kChatLineBytes + 1])
{
    size_t length = std::strlen(line);
    while (length > 0 && (static_cast<uint8_t>(line[length - 1]) & 0xC0) == 0x80)
        --length;
    if (length > 0)
        --length;
    line[length] = 0;
}

bool OpenChatOnTyping()
{
    if (IsChatOpen() || !ChatPossible())
        return false;
    const uint32_t code = TextInputPop();
    // A space is the menus' accept on the keyboard: it does not open the line.
    if (code == 0 || code == ' ' || !Typable(code))
        return false;
    gLine[0] = 0;
    AppendChatCharacter(gLine, code);
    TextEntryActive = true;
    ShowScreen(gChat.Get(), &NoScreenCallback, -1, ScreenLayer::kOwn, false, false);
    return true;
}

bool IsChatOpen()
{
    return IsScreenShown(gChat.Get());
}

const char* ChatInputLine()
{
    return gLine;
}
