#include "tweak/nserver.h"
#include "tweak/tweak.h"

#include "test_mount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <vector>

namespace
{

using Platform::cSocket;

// Records every callback as a line of text.
class cRecordingSession : public BRL::Session
{
public:
    std::vector<std::string> mEvents;
    void OnListRequest(const char* path) override { Add("L " + S(path)); }
    void OnListLength(const char* path, int32_t count) override { Add("N " + S(path) + " " + I(count)); }
    void OnIntEntry(const char* path, int type, int32_t value, int32_t index) override
    {
        Add("int " + S(path) + " " + I(type) + " " + I(value) + " " + I(index));
    }
    void OnIntRange(const char* path, int type, int32_t min, int32_t max) override
    {
        Add("intrange " + S(path) + " " + I(type) + " " + I(min) + " " + I(max));
    }
    void OnFloatEntry(const char* path, int type, float value, int32_t index) override
    {
        Add("float " + S(path) + " " + I(type) + " " + std::to_string(value) + " " + I(index));
    }
    void OnEnumNamesStart(const char* path, int) override { Add("names " + S(path)); }
    void OnEnumName(const char*, int, const char* name, int32_t number) override { Add("name " + S(name) + I(number)); }
    void OnEnumEntry(const char* path, int, const char* value, int32_t) override
    {
        Add("enum " + S(path) + " " + value);
    }
    void OnStringEntry(const char* path, int, const char* text, int32_t index) override
    {
        Add("text " + S(path) + " [" + text + "] " + I(index));
    }

private:
    static std::string S(const char* s) { return s; }
    static std::string I(int v) { return std::to_string(v); }
    void Add(std::string s) { mEvents.push_back(std::move(s)); }
};

cSocket Connect(int port)
{
    cSocket socket;
    socket.Open(cSocket::eKind::Stream);
    socket.Connect({Platform::sSocketAddress::kLoopback, static_cast<uint16_t>(port)});
    return socket;
}

// Polls until the condition holds or a second has passed.
template <class Poll, class Done>
void PollUntil(Poll poll, Done done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < deadline)
    {
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(BrlProtocol, DecodesMessages)
{
    cRecordingSession session;
    BRL::Server server(1);
    server.AddSession(&session);
    ASSERT_EQ(server.Start(0, Platform::sSocketAddress::kLoopback), 0);
    cSocket client = Connect(server.Port());
    std::string lines = "P'bike/'\nS'gears'NI5\nE'gears'NI1 9 5\nE'gears'EI1 9 3 5\n"
                        "S'gains'LF1065353216,1073741824\nS'mode'NE'fast'\nE'mode'NE'slow','fast' 'fast'\n"
                        "S'names'LS'a','b'\nX anything\nS'x'NQ5 S'y'NI1\nS'missing'NS\nS'n'NI\n"
                        "N'lst'3\nL'dir' P'' S'it\\'s'NI7\n";
    ASSERT_EQ(client.SendAll(lines.data(), lines.size(), 1000), cSocket::eIo::Done);
    std::vector<std::string> expected = {"int bike/gears 2 5 -1",
                                         "intrange bike/gears 2 1 9",
                                         "int bike/gears 2 5 -1",
                                         "intrange bike/gears 34 1 9",
                                         "int bike/gears 34 5 3",
                                         "float bike/gains 19 1.000000 0",
                                         "float bike/gains 19 2.000000 1",
                                         "enum bike/mode fast",
                                         "names bike/mode",
                                         "name slow0",
                                         "name fast1",
                                         "enum bike/mode fast",
                                         "text bike/names [a] 0",
                                         "text bike/names [b] 1",
                                         "N bike/lst 3",
                                         "L bike/dir",
                                         "int it's 2 7 -1"};
    PollUntil([&] { server.Poll(0, false); }, [&] { return session.mEvents.size() >= expected.size(); });
    EXPECT_EQ(session.mEvents, expected);
}

TEST(BrlProtocol, WritesMessages)
{
    struct cSender : BRL::Session
    {
    } session;
    BRL::Server server(1);
    server.AddSession(&session);
    ASSERT_EQ(server.Start(0, Platform::sSocketAddress::kLoopback), 0);
    cSocket client = Connect(server.Port());
    PollUntil([&] { server.Poll(0, false); }, [&] { return session.IsOpen(); });
    session.SendString("title", "it's", -1);
    session.SendLength("lst", 3);
    session.SendFloatWithRange("g", 0.0f, 1.0f, 1.0f, -1);
    std::string text;
    PollUntil(
        [&] {
            char buffer[256];
            size_t n = 0;
            if (client.Receive(buffer, sizeof buffer, n) == cSocket::eIo::Done)
                text.append(buffer, n);
        },
        [&] { return text.size() >= 52; });
    EXPECT_EQ(text, "S'title'NS'it\\'s'\nN'lst'3\nE'g'NF0 1065353216 1065353216\n");
}

TEST(RemoteService, ListsAndSetsTweakValues)
{
    IntTweakVariable a(3, "remote/dir/a", 0, 10);
    IntTweakVariable b(4, "remote/dir/b", 0, 10);
    ASSERT_EQ(NServer::Start(2, false, 0, Platform::sSocketAddress::kLoopback), 0);
    cSocket client = Connect(NServer::Port());
    auto exchange = [&](const std::string& request, size_t until) {
        client.SendAll(request.data(), request.size(), 1000);
        std::string text;
        PollUntil(
            [&] {
                NServer::Poll(0, false);
                char buffer[512];
                size_t n = 0;
                if (client.Receive(buffer, sizeof buffer, n) == cSocket::eIo::Done)
                    text.append(buffer, n);
            },
            [&] { return text.find("D''\n") != std::string::npos || text.size() >= until; });
        return text;
    };
    EXPECT_EQ(exchange("L'remote/dir'\n", 1000), "P'remote/dir/'\nT''\nE'a'NI0 10 3\nE'b'NI0 10 4\nD''\n");
    EXPECT_EQ(exchange("L'remote/dir'\n", 1000), "T''\nE'a'NI0 10 3\nE'b'NI0 10 4\nD''\n");
    exchange("P'remote/dir/'\nS'a'NI7\nS'b'NS\n", 0);
    PollUntil([&] { NServer::Poll(0, false); }, [&] { return a.Value() == 7; });
    EXPECT_EQ(a.Value(), 7);
    EXPECT_EQ(b.Value(), 4);

    // A new connection starts with no prefix and no directory announced.
    client.Close();
    for (int i = 0; i < 50; ++i)
    {
        NServer::Poll(0, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    client = Connect(NServer::Port());
    EXPECT_EQ(exchange("L'remote/dir'\n", 1000), "P'remote/dir/'\nT''\nE'a'NI0 10 7\nE'b'NI0 10 4\nD''\n");
    NServer::Shutdown();
}

TEST(RemoteService, LoadFileSetsThroughTheTree)
{
    FloatTweakVariable gravity(1.0f, "/bike/physics/gravity", 0.0f, 2.0f);
    IntTweakVariable gears(1, "/bike/physics/gears", 0, 10);
    std::ofstream(TestExeFolder() / "remote.params") << "/bike/physics:\n\tgears = 5 (0, 20);\n\tgravity = 9.5;\n";
    EXPECT_EQ(NServer::LoadFile("exe|remote.params"), 0);
    EXPECT_EQ(gears.Value(), 5);
    EXPECT_EQ(gravity.Value(), 9.5f); // the tree's nodes store without clamping
}

TEST(RemoteService, ThreadServesAndShutsDown)
{
    IntTweakVariable value(1, "remote/threaded/value", 0, 10);
    ASSERT_EQ(NServer::Start(1, true, 0, Platform::sSocketAddress::kLoopback), 0);
    cSocket client = Connect(NServer::Port());
    std::string request = "S'remote/threaded/value'NI9\n";
    client.SendAll(request.data(), request.size(), 1000);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int seen = 0;
    while (seen != 9 && std::chrono::steady_clock::now() < deadline)
    {
        std::lock_guard<std::mutex> hold(NServer::ServiceLock());
        seen = value.Value();
    }
    EXPECT_EQ(seen, 9);
    NServer::Shutdown();
}

} // namespace
