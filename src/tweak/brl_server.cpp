#include "tweak/brl_server.h"

#include "core/debug_output.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace BRL
{
namespace
{

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool IsWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// Outcome of reading a field: a value, or the line ended first (the message is abandoned).
enum class eRead
{
    Ok,
    LineEnd,
};

} // namespace

int32_t FloatBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(int32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string Quote(std::string_view text)
{
    std::string out = "'";
    for (char c : text)
    {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '\'';
    return out;
}

// Reads the fields of the messages held in complete lines.
class Session::cReader
{
public:
    explicit cReader(std::string_view text) : mText(text) {}

    bool AtEnd() const { return mPosition >= mText.size(); }

    /// Skips white space between messages; false when nothing is left.
    bool NextLetter(char& letter)
    {
        mLineEnded = false;
        while (mPosition < mText.size() && IsWhite(mText[mPosition]))
            ++mPosition;
        if (mPosition >= mText.size())
            return false;
        letter = mText[mPosition++];
        return true;
    }

    void SkipLine()
    {
        if (mLineEnded)
            return;
        while (mPosition < mText.size() && !IsLineEnd(mText[mPosition]))
            ++mPosition;
        if (mPosition < mText.size())
            ++mPosition;
        mLineEnded = true;
    }

    /// One byte of the message; LineEnd (consumed) at the end of its line.
    eRead Get(char& c)
    {
        if (mLineEnded || mPosition >= mText.size())
            return eRead::LineEnd;
        c = mText[mPosition++];
        if (IsLineEnd(c))
        {
            mLineEnded = true;
            return eRead::LineEnd;
        }
        return eRead::Ok;
    }

    eRead Quoted(size_t capacity, std::string& out)
    {
        out.clear();
        char c = 0;
        do
            if (Get(c) != eRead::Ok)
                return eRead::LineEnd;
        while (c != '\'');
        bool truncated = false;
        while (true)
        {
            if (Get(c) != eRead::Ok)
                return eRead::LineEnd;
            if (c == '\'')
                break;
            if (c == '\\' && Get(c) != eRead::Ok)
                return eRead::LineEnd;
            if (out.size() + 1 < capacity)
                out += c;
            else if (!truncated)
            {
                truncated = true;
                DebugPrintf("!Truncated [%s]\n", out.c_str());
            }
        }
        return eRead::Ok;
    }

    /// The character right after a field (the separator of list values), consumed.
    char Separator()
    {
        char c = 0;
        return Get(c) == eRead::Ok ? c : '\n';
    }

    eRead Type(int& type, std::string& word)
    {
        char c = 0;
        do
            if (Get(c) != eRead::Ok)
                return eRead::LineEnd;
        while (IsWhite(c));
        word.assign(1, c);
        type = c == 'E' ? kElement : (c == 'L' ? kList : 0);
        if (mPosition < mText.size() && !IsWhite(mText[mPosition]))
            word += mText[mPosition++];
        int kind = 0;
        if (word.size() == 2)
        {
            switch (word[1])
            {
            case 'B': kind = 4; break;
            case 'D': kind = 1; break;
            case 'E': kind = 6; break;
            case 'F': kind = 3; break;
            case 'I': kind = 2; break;
            case 'S': kind = 5; break;
            default: break;
            }
        }
        if (kind == 0)
        {
            DebugPrintf("Unrecognised type %s\n", word.c_str());
            return eRead::LineEnd;
        }
        type |= kind;
        return eRead::Ok;
    }

    /// A decimal integer; float fields allow '.' (which ends the conversion). The character after the
    /// field is consumed as its separator.
    eRead Integer(int32_t& value, bool floatField, char& separator)
    {
        char c = 0;
        do
            if (Get(c) != eRead::Ok)
                return eRead::LineEnd;
        while (c == ' ' || c == '\t' || c == '\v' || c == '\f');
        if (!(c == '-' || (c >= '0' && c <= '9')))
            return eRead::LineEnd;
        std::string digits(1, c);
        while (true)
        {
            eRead r = Get(c);
            if (r != eRead::Ok)
            {
                separator = '\n';
                break;
            }
            if (c == '-' || (c >= '0' && c <= '9') || (floatField && c == '.'))
            {
                digits += c;
                if (digits.size() > 255)
                    return eRead::LineEnd;
                continue;
            }
            separator = c;
            break;
        }
        long long v = std::strtoll(digits.c_str(), nullptr, 10);
        value = static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
        return eRead::Ok;
    }

    size_t Position() const { return mPosition; }

private:
    std::string_view mText;
    size_t mPosition = 0;
    bool mLineEnded = false;
};

Server::Server(int capacity) : mCapacity(capacity) {}

Server::~Server() = default;

bool Server::AddSession(Session* session)
{
    if (static_cast<int>(mSessions.size()) >= mCapacity)
    {
        DebugPrintf("BRL: no slot for another session\n");
        return false;
    }
    mSessions.push_back(session);
    return true;
}

int Server::Start(int port, uint32_t address)
{
    if (mListener)
        return AlreadyStarted;
    mListener = std::make_unique<Platform::cSocket>();
    for (Session* session : mSessions)
        if (int result = session->Init(); result != 0)
            return result;
    DebugPrintf("BRL::ServerPrivate::init - server listening on port %d\n", port);
    if (!mListener->Open(Platform::cSocket::eKind::Stream))
        return NoSocket;
    if (port < 0 || port > 65535 || !mListener->Bind({address, static_cast<uint16_t>(port)}))
        return BindFailed;
    if (!mListener->Listen(1))
        return ListenFailed;
    mListener->SetBlocking(false);
    return Started;
}

int Server::Port() const
{
    return mListener && mListener->IsOpen() ? mListener->LocalAddress().mPort : 0;
}

void Server::Poll(int seconds, bool wait)
{
    if (!mListener || !mListener->IsOpen())
        return;
    if (wait)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (seconds == 0 || std::chrono::steady_clock::now() < deadline)
        {
            bool ready = mListener->WaitReadable(0);
            for (Session* session : mSessions)
                ready = ready || (session->IsOpen() && session->mSocket.WaitReadable(0));
            if (ready)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    while (true)
    {
        Platform::cSocket connection = mListener->Accept();
        if (!connection.IsOpen())
            break;
        Session* free = nullptr;
        for (Session* session : mSessions)
            if (!free && !session->IsOpen())
                free = session;
        // With every session busy, the connection is closed at once.
        if (free)
            free->Attach(std::move(connection));
    }
    for (Session* session : mSessions)
        if (session->IsOpen())
            session->ReadMessages();
}

Session::~Session() = default;

void Session::OnListRequest(const char* path)
{
    DebugPrintf("list: %s\n", path);
}
void Session::OnListStart(const char* path)
{
    DebugPrintf("startlist: %s\n", path);
}
void Session::OnListEnd(const char* path)
{
    DebugPrintf("endlist: %s\n", path);
}
void Session::OnListLength(const char* path, int32_t count)
{
    DebugPrintf("len: %s (%d entries)\n", path, count);
}
void Session::OnDirectoryEntry(const char* path)
{
    DebugPrintf("entry: directory: %s\n", path);
}
void Session::OnIntEntry(const char* path, int, int32_t value, int32_t index)
{
    DebugPrintf("entry: integer: %s[%d] = %d\n", path, index, value);
}
void Session::OnIntRange(const char* path, int, int32_t min, int32_t max)
{
    DebugPrintf("entry: integer: %s  range %d - %d\n", path, min, max);
}
void Session::OnFloatEntry(const char* path, int, float value, int32_t index)
{
    DebugPrintf("entry: float: %s[%d] = %f\n", path, index, value);
}
void Session::OnFloatRange(const char* path, int, float min, float max)
{
    DebugPrintf("entry: float: %s  range %f - %f\n", path, min, max);
}
void Session::OnBoolEntry(const char* path, int, bool value, int32_t index)
{
    DebugPrintf("entry: bool: %s[%d] = %d\n", path, index, value ? 1 : 0);
}
void Session::OnEnumNamesStart(const char* path, int)
{
    DebugPrintf("entry: start enum strings %s\n", path);
}
void Session::OnEnumName(const char* path, int, const char* name, int32_t number)
{
    DebugPrintf("entry: enum %s  %d = %s\n", path, number, name);
}
void Session::OnEnumEntry(const char* path, int, const char* valueName, int32_t index)
{
    DebugPrintf("entry: enum %s[%d] = %s\n", path, index, valueName);
}
void Session::OnStringEntry(const char* path, int, const char* text, int32_t index)
{
    DebugPrintf("entry: string %s[%d] = %s\n", path, index, text);
}

void Session::Attach(Platform::cSocket socket)
{
    mSocket = std::move(socket);
    mSocket.SetBlocking(false);
    mPrefix.clear();
    mInput.clear();
    OnConnect();
}

void Session::Close()
{
    if (!mSocket.IsOpen())
        return;
    DebugPrintf("Closing socket...\n");
    mSocket.Close();
    mInput.clear();
    OnDisconnect();
}

void Session::Write(const std::string& line)
{
    if (!mSocket.IsOpen())
        return;
    // A peer that does not read loses the session instead of holding up every other one.
    if (mSocket.SendAll(line.data(), line.size(), kWriteTimeoutMs) != Platform::cSocket::eIo::Done)
    {
        DebugPrintf("***** SOCKET ERROR\n");
        Close();
    }
}

void Session::ReadMessages()
{
    char buffer[4096];
    bool closed = false;
    while (mInput.size() < (1u << 20))
    {
        size_t received = 0;
        Platform::cSocket::eIo result = mSocket.Receive(buffer, sizeof buffer, received);
        if (result == Platform::cSocket::eIo::WouldBlock)
            break;
        if (result != Platform::cSocket::eIo::Done)
        {
            closed = true;
            break;
        }
        mInput.append(buffer, received);
    }
    size_t lastLineEnd = mInput.find_last_of("\r\n");
    if (lastLineEnd != std::string::npos)
    {
        std::string complete = mInput.substr(0, lastLineEnd + 1);
        mInput.erase(0, lastLineEnd + 1);
        cReader reader(complete);
        char letter = 0;
        while (mSocket.IsOpen() && reader.NextLetter(letter))
            HandleMessage(reader, letter);
    }
    auto now = std::chrono::steady_clock::now();
    if (mInput.empty())
        mPartialSince = {};
    else if (mPartialSince == std::chrono::steady_clock::time_point{})
        mPartialSince = now;
    bool stalled = !mInput.empty() && now - mPartialSince > std::chrono::milliseconds(kReadTimeoutMs);
    if (closed || stalled || mInput.size() >= (1u << 20))
        Close();
}

void Session::HandleMessage(cReader& reader, char letter)
{
    std::string text;
    switch (letter)
    {
    case 'P':
        if (reader.Quoted(kNameBytes, text) == eRead::Ok)
            mPrefix = text;
        return;
    case 'L':
    case 'T':
    case 'D':
        if (reader.Quoted(kNameBytes, text) != eRead::Ok)
            return reader.SkipLine();
        text = mPrefix + text;
        if (letter == 'L')
            OnListRequest(text.c_str());
        else if (letter == 'T')
            OnListStart(text.c_str());
        else
            OnListEnd(text.c_str());
        return;
    case 'N': {
        int32_t count = 0;
        char separator = 0;
        if (reader.Quoted(kNameBytes, text) != eRead::Ok || reader.Integer(count, false, separator) != eRead::Ok)
            return reader.SkipLine();
        OnListLength((mPrefix + text).c_str(), count);
        return;
    }
    case 'E':
    case 'S':
        // An abandoned entry takes the rest of its line with it.
        if (!HandleEntry(reader, letter == 'E'))
            reader.SkipLine();
        return;
    default:
        DebugPrintf("Unknown message type: %c - skipping this message\n", letter);
        reader.SkipLine();
        return;
    }
}

bool Session::HandleEntry(cReader& reader, bool withRange)
{
    std::string name;
    std::string word;
    int type = 0;
    if (reader.Quoted(kNameBytes, name) != eRead::Ok || reader.Type(type, word) != eRead::Ok)
        return false;
    std::string pathText = mPrefix + name;
    const char* path = pathText.c_str();
    int kind = type & 0xF;
    char separator = 0;
    if (kind == static_cast<int>(eKind::Directory))
    {
        OnDirectoryEntry(path);
        return true;
    }
    if (withRange)
    {
        int32_t a = 0;
        int32_t b = 0;
        switch (static_cast<eKind>(kind))
        {
        case eKind::Int:
            if (reader.Integer(a, false, separator) != eRead::Ok || reader.Integer(b, false, separator) != eRead::Ok)
                return false;
            OnIntRange(path, type, a, b);
            break;
        case eKind::Float:
            if (reader.Integer(a, true, separator) != eRead::Ok || reader.Integer(b, true, separator) != eRead::Ok)
                return false;
            OnFloatRange(path, type, BitsFloat(a), BitsFloat(b));
            break;
        case eKind::Bool:
            if (reader.Integer(a, false, separator) != eRead::Ok || reader.Integer(b, false, separator) != eRead::Ok)
                return false;
            break;
        case eKind::String:
            if (reader.Integer(a, false, separator) != eRead::Ok)
                return false;
            break;
        case eKind::Enum: {
            OnEnumNamesStart(path, type);
            std::string valueName;
            int32_t number = 0;
            do
            {
                if (reader.Quoted(kValueBytes, valueName) != eRead::Ok)
                    return false;
                OnEnumName(path, type, valueName.c_str(), number++);
            } while (reader.Separator() == ',');
            break;
        }
        default: break;
        }
    }
    int32_t index = -1;
    if ((type & kElement) && reader.Integer(index, false, separator) != eRead::Ok)
        return false;
    bool list = (type & kList) != 0;
    for (int32_t position = 0;; ++position)
    {
        int32_t at = list ? position : index;
        int32_t number = 0;
        std::string text;
        switch (static_cast<eKind>(kind))
        {
        case eKind::Int:
        case eKind::Float:
        case eKind::Bool:
            // A missing number delivers nothing.
            if (reader.Integer(number, kind == static_cast<int>(eKind::Float), separator) != eRead::Ok)
                return false;
            if (kind == static_cast<int>(eKind::Int))
                OnIntEntry(path, type, number, at);
            else if (kind == static_cast<int>(eKind::Float))
                OnFloatEntry(path, type, BitsFloat(number), at);
            else
                OnBoolEntry(path, type, number != 0, at);
            break;
        case eKind::String:
        case eKind::Enum:
            // A missing text delivers nothing either.
            if (reader.Quoted(kValueBytes, text) != eRead::Ok)
                return false;
            separator = reader.Separator();
            if (kind == static_cast<int>(eKind::String))
                OnStringEntry(path, type, text.c_str(), at);
            else
                OnEnumEntry(path, type, text.c_str(), at);
            break;
        default: return false;
        }
        if (!list || separator != ',')
            break;
    }
    return true;
}

namespace
{

// Concatenates texts; plain operator+ chains trip a false warning of the compiler at -O3.
template <class... P>
std::string Join(const P&... parts)
{
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}

std::string Number(int32_t value)
{
    return std::to_string(value);
}

std::string SingleOrElement(int index)
{
    return index == -1 ? "N" : "E";
}

std::string IndexPart(int index)
{
    return index == -1 ? "" : std::to_string(index) + " ";
}

template <class Get, class Format>
std::string Values(int count, Get get, const void* user, Format format)
{
    std::string out;
    for (int i = 0; i < count; ++i)
    {
        typename std::remove_reference_t<decltype(format)>::value_type value{};
        if (!get(user, i, value))
            break;
        if (i > 0)
            out += ",";
        out += format(value);
    }
    return out;
}

template <class T, class F>
struct sFormat
{
    using value_type = T;
    F mFormat;
    std::string operator()(const T& value) const { return mFormat(value); }
};
template <class T, class F>
sFormat<T, F> MakeFormat(F format)
{
    return sFormat<T, F>{format};
}

} // namespace

void Session::SendPrefix(const char* path)
{
    Write(Join("P", Quote(path), "\n"));
}
void Session::SendListRequest(const char* path)
{
    Write(Join("L", Quote(path), "\n"));
}
void Session::SendListStart(const char* path)
{
    Write(Join("T", Quote(path), "\n"));
}
void Session::SendListEnd(const char* path)
{
    Write(Join("D", Quote(path), "\n"));
}
void Session::SendLength(const char* name, int count)
{
    Write(Join("N", Quote(name), Number(count), "\n"));
}
void Session::SendDirectoryEntry(const char* name)
{
    Write(Join("E", Quote(name), "ND\n"));
}
void Session::SendIntWithRange(const char* name, int32_t min, int32_t max, int32_t value, int index)
{
    Write(Join("E", Quote(name), SingleOrElement(index), "I", Number(min), " ", Number(max), " ", IndexPart(index),
               Number(value), "\n"));
}
void Session::SendFloatWithRange(const char* name, float min, float max, float value, int index)
{
    Write(Join("E", Quote(name), SingleOrElement(index), "F", Number(FloatBits(min)), " ", Number(FloatBits(max)), " ",
               IndexPart(index), Number(FloatBits(value)), "\n"));
}
void Session::SendBoolWithRange(const char* name, bool min, bool max, bool value, int index)
{
    Write(Join("E", Quote(name), SingleOrElement(index), "B", Number(min), " ", Number(max), " ", IndexPart(index),
               Number(value), "\n"));
}
void Session::SendInt(const char* name, int32_t value, int index)
{
    Write(Join("S", Quote(name), SingleOrElement(index), "I", IndexPart(index), Number(value), "\n"));
}
void Session::SendFloat(const char* name, float value, int index)
{
    Write(Join("S", Quote(name), SingleOrElement(index), "F", IndexPart(index), Number(FloatBits(value)), "\n"));
}
void Session::SendBool(const char* name, bool value, int index)
{
    Write(Join("S", Quote(name), SingleOrElement(index), "B", IndexPart(index), Number(value), "\n"));
}

namespace
{
auto kIntText = MakeFormat<int32_t>([](int32_t v) { return std::to_string(v); });
auto kFloatText = MakeFormat<float>([](float v) { return std::to_string(FloatBits(v)); });
auto kBoolText = MakeFormat<bool>([](bool v) { return std::string(v ? "1" : "0"); });
auto kQuotedText = MakeFormat<std::string>([](const std::string& v) { return Quote(v); });
} // namespace

void Session::SendIntListWithRange(const char* name, int32_t min, int32_t max, int count, IntEnumerate get,
                                   const void* user)
{
    SendLength(name, count);
    Write(Join("E", Quote(name), "LI", Number(min), " ", Number(max), " ", Values(count, get, user, kIntText), "\n"));
}
void Session::SendFloatListWithRange(const char* name, float min, float max, int count, FloatEnumerate get,
                                     const void* user)
{
    SendLength(name, count);
    Write(Join("E", Quote(name), "LF", Number(FloatBits(min)), " ", Number(FloatBits(max)), " ",
               Values(count, get, user, kFloatText), "\n"));
}
void Session::SendBoolListWithRange(const char* name, bool min, bool max, int count, BoolEnumerate get,
                                    const void* user)
{
    SendLength(name, count);
    Write(Join("E", Quote(name), "LB", Number(min), " ", Number(max), " ", Values(count, get, user, kBoolText), "\n"));
}
void Session::SendIntList(const char* name, int count, IntEnumerate get, const void* user)
{
    SendLength(name, count);
    Write(Join("S", Quote(name), "LI", Values(count, get, user, kIntText), "\n"));
}
void Session::SendFloatList(const char* name, int count, FloatEnumerate get, const void* user)
{
    SendLength(name, count);
    Write(Join("S", Quote(name), "LF", Values(count, get, user, kFloatText), "\n"));
}
void Session::SendBoolList(const char* name, int count, BoolEnumerate get, const void* user)
{
    SendLength(name, count);
    Write(Join("S", Quote(name), "LB", Values(count, get, user, kBoolText), "\n"));
}
void Session::SendEnumWithNames(const char* name, TextEnumerate names, const void* namesUser, const char* valueName,
                                int index)
{
    Write(Join("E", Quote(name), SingleOrElement(index), "E", Values(INT_MAX, names, namesUser, kQuotedText), " ",
               IndexPart(index), Quote(valueName), "\n"));
}
void Session::SendEnumListWithNames(const char* name, TextEnumerate names, const void* namesUser, int count,
                                    TextEnumerate values, const void* valuesUser)
{
    SendLength(name, count);
    Write(Join("E", Quote(name), "LE", Values(INT_MAX, names, namesUser, kQuotedText), " ",
               Values(count, values, valuesUser, kQuotedText), "\n"));
}
void Session::SendEnum(const char* name, const char* valueName, int index)
{
    Write(Join("S", Quote(name), SingleOrElement(index), "E", IndexPart(index), Quote(valueName), "\n"));
}
void Session::SendEnumList(const char* name, int count, TextEnumerate get, const void* user)
{
    SendLength(name, count);
    Write(Join("S", Quote(name), "LE", Values(count, get, user, kQuotedText), "\n"));
}
void Session::SendString(const char* name, const char* text, int index)
{
    Write(Join("S", Quote(name), SingleOrElement(index), "S", IndexPart(index), Quote(text), "\n"));
}
void Session::SendStringList(const char* name, int count, TextEnumerate get, const void* user)
{
    SendLength(name, count);
    Write(Join("S", Quote(name), "LS", Values(count, get, user, kQuotedText), "\n"));
}

} // namespace BRL
