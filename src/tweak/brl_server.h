#pragma once
// A small TCP server with a line-based text protocol for browsing and changing a tree of typed values.
// A message is a letter and its fields on one line:
//
//     P'bike/'                 the prefix of the paths that follow
//     L'physics'               list a directory (answered with P, T, one E or S line per entry, D)
//     S'gears'NI5              set an integer; E lines carry a range ("E'gears'NI1 9 5")
//
// Types are two letters: N (single), E (indexed element) or L (list), then D, I, F, B, S or E
// (directory, integer, float, true/false, text, enumeration). Floats travel as the integer of their
// bits. Everything runs on the thread that calls Poll.
#include "platform/socket/socket.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace BRL
{

enum class eKind : int
{
    Directory = 1,
    Int = 2,
    Float = 3,
    Bool = 4,
    String = 5,
    Enum = 6,
};
inline constexpr int kList = 0x10;
inline constexpr int kElement = 0x20;

class Session;

class Server
{
public:
    enum eStart : int
    {
        Started = 0,
        AlreadyStarted = 2,
        NoSocket = 3,
        BindFailed = 4,
        ListenFailed = 5,
    };

    explicit Server(int capacity);
    ~Server();

    bool AddSession(Session* session);
    /// Listens on port (0: the system picks one) of address (0: every address).
    int Start(int port, uint32_t address = 0);
    int Port() const;
    /// One cycle: accept waiting connections and read every complete message. With wait, waits up to
    /// seconds (0: without limit) for activity first.
    void Poll(int seconds, bool wait);

private:
    int mCapacity;
    std::vector<Session*> mSessions;
    std::unique_ptr<Platform::cSocket> mListener;
};

/// One connection slot. A subclass receives the decoded messages and answers with the Send operations.
class Session
{
public:
    using BoolEnumerate = bool (*)(const void* user, int index, bool& out);
    using IntEnumerate = bool (*)(const void* user, int index, int32_t& out);
    using FloatEnumerate = bool (*)(const void* user, int index, float& out);
    using TextEnumerate = bool (*)(const void* user, int index, std::string& out);

    static constexpr size_t kNameBytes = 256;
    static constexpr size_t kValueBytes = 512;
    static constexpr int kReadTimeoutMs = 5000;
    static constexpr int kWriteTimeoutMs = 5000;

    virtual ~Session();
    virtual int Init() { return 0; }
    virtual void OnConnect() {}
    virtual void OnDisconnect() {}
    virtual void OnListRequest(const char* path);
    virtual void OnListStart(const char* path);
    virtual void OnListEnd(const char* path);
    virtual void OnListLength(const char* path, int32_t count);
    virtual void OnDirectoryEntry(const char* path);
    virtual void OnIntEntry(const char* path, int type, int32_t value, int32_t index);
    virtual void OnIntRange(const char* path, int type, int32_t min, int32_t max);
    virtual void OnFloatEntry(const char* path, int type, float value, int32_t index);
    virtual void OnFloatRange(const char* path, int type, float min, float max);
    virtual void OnBoolEntry(const char* path, int type, bool value, int32_t index);
    virtual void OnEnumNamesStart(const char* path, int type);
    virtual void OnEnumName(const char* path, int type, const char* name, int32_t number);
    virtual void OnEnumEntry(const char* path, int type, const char* valueName, int32_t index);
    virtual void OnStringEntry(const char* path, int type, const char* text, int32_t index);

    /// Takes a connection; the prefix starts empty for it.
    void Attach(Platform::cSocket socket);
    void Close();
    bool IsOpen() const { return mSocket.IsOpen(); }
    const std::string& Prefix() const { return mPrefix; }

    void SendPrefix(const char* path);
    void SendListRequest(const char* path);
    void SendListStart(const char* path);
    void SendListEnd(const char* path);
    void SendLength(const char* name, int count);
    void SendDirectoryEntry(const char* name);
    void SendIntWithRange(const char* name, int32_t min, int32_t max, int32_t value, int index);
    void SendFloatWithRange(const char* name, float min, float max, float value, int index);
    void SendBoolWithRange(const char* name, bool min, bool max, bool value, int index);
    void SendInt(const char* name, int32_t value, int index);
    void SendFloat(const char* name, float value, int index);
    void SendBool(const char* name, bool value, int index);
    void SendIntListWithRange(const char* name, int32_t min, int32_t max, int count, IntEnumerate get,
                              const void* user);
    void SendFloatListWithRange(const char* name, float min, float max, int count, FloatEnumerate get,
                                const void* user);
    void SendBoolListWithRange(const char* name, bool min, bool max, int count, BoolEnumerate get, const void* user);
    void SendIntList(const char* name, int count, IntEnumerate get, const void* user);
    void SendFloatList(const char* name, int count, FloatEnumerate get, const void* user);
    void SendBoolList(const char* name, int count, BoolEnumerate get, const void* user);
    void SendEnumWithNames(const char* name, TextEnumerate names, const void* namesUser, const char* valueName,
                           int index);
    void SendEnumListWithNames(const char* name, TextEnumerate names, const void* namesUser, int count,
                               TextEnumerate values, const void* valuesUser);
    void SendEnum(const char* name, const char* valueName, int index);
    void SendEnumList(const char* name, int count, TextEnumerate get, const void* user);
    void SendString(const char* name, const char* text, int index);
    void SendStringList(const char* name, int count, TextEnumerate get, const void* user);

    /// Reads what has arrived and handles every complete message; closes the session when the peer
    /// has gone or left a message unfinished for kReadTimeoutMs.
    void ReadMessages();

private:
    friend class Server;
    class cReader;
    void Write(const std::string& line);
    void HandleMessage(cReader& reader, char letter);
    bool HandleEntry(cReader& reader, bool withRange);

    Platform::cSocket mSocket;
    std::string mPrefix;
    std::string mInput;
    std::chrono::steady_clock::time_point mPartialSince{};
};

/// text in single quotes, with a backslash before every ' and \.
std::string Quote(std::string_view text);
/// The integer that carries a float's bits.
int32_t FloatBits(float value);
float BitsFloat(int32_t bits);

} // namespace BRL
