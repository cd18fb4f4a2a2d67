#include "tweak/nserver.h"

#include "tweak/tweak_variable.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace NServer
{
namespace
{

struct sService
{
    std::unique_ptr<BRL::Server> mServer;
    std::vector<std::unique_ptr<Session>> mSessions;
    std::thread mThread;
    std::atomic<bool> mStop{false};
};

sService& Service()
{
    static sService* service = new sService;
    return *service;
}

template <class Call>
void ForEachSystem(Call call)
{
    for (int i = 0; i < TweakSystemCount(); ++i)
        call(*TweakSystemAt(i));
}

} // namespace

std::mutex& ServiceLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

template <class Call>
void Session::Broadcast(Call call)
{
    SessionTweakInterface reply(*this);
    ForEachSystem([&](TweakSystem& system) { call(system, reply); });
}

void Session::OnConnect()
{
    // A new client starts with no directory announced to it.
    mDirectory.clear();
    mAnnounced = false;
}

void Session::SetCurrentDirectory(const char* path)
{
    std::string_view next(path);
    if (next.size() > 1023)
        next = next.substr(0, 1023);
    if (mAnnounced && TweakVar::ComparePaths(next, mDirectory) == 0)
        return;
    mDirectory = next;
    mAnnounced = true;
    SendPrefix(mDirectory.empty() ? "" : (mDirectory + "/").c_str());
}

void Session::OnListRequest(const char* path)
{
    SessionTweakInterface reply(*this);
    SetCurrentDirectory(path);
    SendListStart("");
    ForEachSystem([&](TweakSystem& system) { system.List(reply, path); });
    SetCurrentDirectory(path);
    SendListEnd("");
}

void Session::OnListLength(const char* path, int32_t count)
{
    Broadcast([&](TweakSystem& system, TweakInterface& reply) { system.SetListLength(reply, path, count); });
}

void Session::OnDirectoryEntry(const char* path)
{
    Broadcast([&](TweakSystem& system, TweakInterface& reply) { system.AddDirectory(reply, path); });
}

void Session::OnIntEntry(const char* path, int type, int32_t value, int32_t index)
{
    Broadcast([&](TweakSystem& system, TweakInterface& reply) { system.SetInt(reply, path, type, value, index); });
}

void Session::OnIntRange(const char* path, int type, int32_t min, int32_t max)
{
    Broadcast([&](TweakSystem& system, TweakInterface& reply) { system.SetIntRange(reply, path, type, min, max); });
}

void Session::OnFloatEntry(const char* path, int type, float value, int32_t index)
{
    Broadcast([&](TweakSystem& system, TweakInterface& reply) { system.SetFloat(reply, path, type, value, index); });
}

void Session::OnFloatRange(const char* path, int type, float min, float max)
{
    Broadcast([&](TweakSystem& system, TweakInterface& reply) { system.SetFloatRange(reply, path, type, min, max); });
}

void Session::OnBoolEntry(const char* path, int type, bool value, int32_t index)
{
    Broadcast([&](TweakSystem& system, TweakInterface& reply) { system.SetBool(reply, path, type, value, index); });
}

void Session::OnEnumNamesStart(const char* path, int type)
{
    Broadcast([&](TweakSystem& system, TweakInterface& reply) { system.BeginEnumNames(reply, path, type); });
}

void Session::OnEnumName(const char* path, int type, const char* name, int32_t number)
{
    Broadcast([&](TweakSystem& system, TweakInterface& reply) { system.AddEnumName(reply, path, type, name, number); });
}

void Session::OnEnumEntry(const char* path, int type, const char* valueName, int32_t index)
{
    Broadcast([&](TweakSystem& system, TweakInterface& reply) { system.SetEnum(reply, path, type, valueName, index); });
}

void Session::OnStringEntry(const char* path, int type, const char* text, int32_t index)
{
    Broadcast([&](TweakSystem& system, TweakInterface& reply) { system.SetString(reply, path, type, text, index); });
}

Session& SessionTweakInterface::At(const char* path)
{
    mSession.SetCurrentDirectory(path);
    return mSession;
}

void SessionTweakInterface::ReportDirectory(const char* path, const char* name)
{
    At(path).SendDirectoryEntry(name);
}
void SessionTweakInterface::ReportBoolList(const char* path, const char* name, int count, BoolEnumerate get,
                                           const void* user)
{
    At(path).SendBoolList(name, count, get, user);
}
void SessionTweakInterface::ReportBoolListWithRange(const char* path, const char* name, bool min, bool max, int count,
                                                    BoolEnumerate get, const void* user)
{
    At(path).SendBoolListWithRange(name, min, max, count, get, user);
}
void SessionTweakInterface::ReportBool(const char* path, const char* name, bool value, int index)
{
    At(path).SendBool(name, value, index);
}
void SessionTweakInterface::ReportBoolWithRange(const char* path, const char* name, bool min, bool max, bool value,
                                                int index)
{
    At(path).SendBoolWithRange(name, min, max, value, index);
}
void SessionTweakInterface::ReportFloatList(const char* path, const char* name, int count, FloatEnumerate get,
                                            const void* user)
{
    At(path).SendFloatList(name, count, get, user);
}
void SessionTweakInterface::ReportFloatListWithRange(const char* path, const char* name, float min, float max,
                                                     int count, FloatEnumerate get, const void* user)
{
    At(path).SendFloatListWithRange(name, min, max, count, get, user);
}
void SessionTweakInterface::ReportFloat(const char* path, const char* name, float value, int index)
{
    At(path).SendFloat(name, value, index);
}
void SessionTweakInterface::ReportFloatWithRange(const char* path, const char* name, float min, float max, float value,
                                                 int index)
{
    At(path).SendFloatWithRange(name, min, max, value, index);
}
void SessionTweakInterface::ReportIntList(const char* path, const char* name, int count, IntEnumerate get,
                                          const void* user)
{
    At(path).SendIntList(name, count, get, user);
}
void SessionTweakInterface::ReportIntListWithRange(const char* path, const char* name, int32_t min, int32_t max,
                                                   int count, IntEnumerate get, const void* user)
{
    At(path).SendIntListWithRange(name, min, max, count, get, user);
}
void SessionTweakInterface::ReportInt(const char* path, const char* name, int32_t value, int index)
{
    At(path).SendInt(name, value, index);
}
void SessionTweakInterface::ReportIntWithRange(const char* path, const char* name, int32_t min, int32_t max,
                                               int32_t value, int index)
{
    At(path).SendIntWithRange(name, min, max, value, index);
}
void SessionTweakInterface::ReportEnumList(const char* path, const char* name, int count, TextEnumerate get,
                                           const void* user)
{
    At(path).SendEnumList(name, count, get, user);
}
void SessionTweakInterface::ReportEnum(const char* path, const char* name, const char* valueName, int index)
{
    At(path).SendEnum(name, valueName, index);
}
void SessionTweakInterface::ReportEnumListWithNames(const char* path, const char* name, TextEnumerate names,
                                                    const void* namesUser, int count, TextEnumerate values,
                                                    const void* valuesUser)
{
    At(path).SendEnumListWithNames(name, names, namesUser, count, values, valuesUser);
}
void SessionTweakInterface::ReportEnumWithNames(const char* path, const char* name, TextEnumerate names,
                                                const void* namesUser, const char* valueName, int index)
{
    At(path).SendEnumWithNames(name, names, namesUser, valueName, index);
}
void SessionTweakInterface::ReportStringList(const char* path, const char* name, int count, TextEnumerate get,
                                             const void* user)
{
    At(path).SendStringList(name, count, get, user);
}
void SessionTweakInterface::ReportString(const char* path, const char* name, const char* text, int index)
{
    At(path).SendString(name, text, index);
}

void Loader::OnSection(const char* path)
{
    while (*path == '/')
        ++path;
    mSection.assign(path, std::min<size_t>(std::char_traits<char>::length(path), 2047));
}

std::string Loader::Path(const char* name) const
{
    return mSection + "/" + name;
}

void Loader::OnInt(const char* name, int32_t value, bool hasRange, int32_t min, int32_t max)
{
    NullTweakInterface reply;
    std::string path = Path(name);
    ForEachSystem([&](TweakSystem& system) {
        if (hasRange)
            system.SetIntRange(reply, path.c_str(), 2, min, max);
        system.SetInt(reply, path.c_str(), 2, value, -1);
    });
}

void Loader::OnIntList(const char* name, int count, const int32_t* values, bool hasRange, int32_t min, int32_t max)
{
    SendList(Path(name), 0x12, count, values, hasRange, min, max);
}

void Loader::OnFloat(const char* name, float value, bool hasRange, float min, float max)
{
    NullTweakInterface reply;
    std::string path = Path(name);
    ForEachSystem([&](TweakSystem& system) {
        if (hasRange)
            system.SetFloatRange(reply, path.c_str(), 3, min, max);
        system.SetFloat(reply, path.c_str(), 3, value, -1);
    });
}

void Loader::OnFloatList(const char* name, int count, const float* values, bool hasRange, float min, float max)
{
    SendList(Path(name), 0x13, count, values, hasRange, min, max);
}

template <class T>
void Loader::SendList(const std::string& path, int type, int count, const T* values, bool hasRange, T min, T max)
{
    NullTweakInterface reply;
    ForEachSystem([&](TweakSystem& system) {
        if (hasRange)
        {
            if constexpr (std::is_same_v<T, float>)
                system.SetFloatRange(reply, path.c_str(), type, min, max);
            else
                system.SetIntRange(reply, path.c_str(), type, min, max);
        }
        system.SetListLength(reply, path.c_str(), count);
        for (int i = 0; i < count; ++i)
        {
            if constexpr (std::is_same_v<T, float>)
                system.SetFloat(reply, path.c_str(), type, values[i], i);
            else
                system.SetInt(reply, path.c_str(), type, values[i], i);
        }
    });
}

void Loader::OnString(const char* name, const char* text)
{
    NullTweakInterface reply;
    std::string path = Path(name);
    ForEachSystem([&](TweakSystem& system) { system.SetString(reply, path.c_str(), 5, text, -1); });
}

void Loader::OnBool(const char* name, bool value)
{
    NullTweakInterface reply;
    std::string path = Path(name);
    ForEachSystem([&](TweakSystem& system) { system.SetBool(reply, path.c_str(), 4, value, -1); });
}

int Start(int sessionCount, bool startThread, int port, uint32_t address)
{
    sService& service = Service();
    if (service.mServer)
        return BRL::Server::AlreadyStarted;
    service.mServer = std::make_unique<BRL::Server>(sessionCount);
    for (int i = 0; i < sessionCount; ++i)
    {
        service.mSessions.push_back(std::make_unique<Session>());
        service.mServer->AddSession(service.mSessions.back().get());
    }
    int result = service.mServer->Start(port, address);
    if (startThread)
    {
        service.mStop = false;
        service.mThread = std::thread([&service] {
            while (!service.mStop)
            {
                {
                    std::lock_guard<std::mutex> hold(ServiceLock());
                    service.mServer->Poll(0, false);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    return result;
}

void Poll(int seconds, bool wait)
{
    if (Service().mServer)
        Service().mServer->Poll(seconds, wait);
}

int Port()
{
    return Service().mServer ? Service().mServer->Port() : 0;
}

void Shutdown()
{
    sService& service = Service();
    service.mStop = true;
    if (service.mThread.joinable())
        service.mThread.join();
    service.mServer.reset();
    service.mSessions.clear();
}

int LoadFile(const char* path)
{
    Loader loader(path, 0);
    return loader.Parse();
}

} // namespace NServer
