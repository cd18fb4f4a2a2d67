#pragma once
// A client of the running game's debug console, for the tests that start the real program.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

namespace KorvanTest
{

/// A loopback port that nothing listens on now.
inline int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}

/// The console's text without its colour codes and carriage returns.
inline std::string Plain(const std::string& text)
{
    return std::regex_replace(text, std::regex("\x1b\\[[0-9;]*m|\r"), "");
}

class cConsoleClient
{
public:
    cConsoleClient() = default;
    cConsoleClient(const cConsoleClient&) = delete;
    cConsoleClient& operator=(const cConsoleClient&) = delete;
    ~cConsoleClient()
    {
        if (mSocket >= 0)
            close(mSocket);
    }

    /// Keeps trying while the game starts.
    bool Connect(int port, int seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            mSocket = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(uint16_t(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                return !WaitForPrompt().empty();
            close(mSocket);
            mSocket = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    /// Everything received until the prompt or the connection's end, without colour codes.
    std::string WaitForPrompt()
    {
        std::string text;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end)
        {
            pollfd wait{mSocket, POLLIN, 0};
            if (poll(&wait, 1, 100) <= 0)
                continue;
            char buffer[4096];
            const ssize_t got = recv(mSocket, buffer, sizeof buffer, 0);
            if (got <= 0)
            {
                mClosed = true;
                break;
            }
            text.append(buffer, size_t(got));
            if (text.ends_with(":\x1b[0m "))
                break;
        }
        mLastRaw = text;
        return Plain(text);
    }

    void Send(const std::string& line)
    {
        const std::string bytes = line + "\r\n";
        ASSERT_EQ(send(mSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }

    std::string Line(const std::string& line)
    {
        Send(line);
        return WaitForPrompt();
    }

    bool mClosed = false; ///< The game ended the connection
    std::string mLastRaw; ///< The last answer with its colour codes, which mark error lines red

private:
    int mSocket = -1;
};

} // namespace KorvanTest
