#pragma once
// The remote tweak service: sessions of the text protocol (brl_server.h) whose requests go to every
// registered tweak system, the tweak tree's among them. The game never starts it; a tool-facing
// program (or a test) calls Start and then Poll from its own loop, or starts the service thread and
// holds ServiceLock() whenever it touches tweak values itself.
#include "tweak/brl_server.h"
#include "tweak/nfile_loader.h"
#include "tweak/tweak_interface.h"

#include <mutex>
#include <string>

namespace NServer
{

class Session : public BRL::Session
{
public:
    void OnConnect() override;
    void OnListRequest(const char* path) override;
    void OnListLength(const char* path, int32_t count) override;
    void OnDirectoryEntry(const char* path) override;
    void OnIntEntry(const char* path, int type, int32_t value, int32_t index) override;
    void OnIntRange(const char* path, int type, int32_t min, int32_t max) override;
    void OnFloatEntry(const char* path, int type, float value, int32_t index) override;
    void OnFloatRange(const char* path, int type, float min, float max) override;
    void OnBoolEntry(const char* path, int type, bool value, int32_t index) override;
    void OnEnumNamesStart(const char* path, int type) override;
    void OnEnumName(const char* path, int type, const char* name, int32_t number) override;
    void OnEnumEntry(const char* path, int type, const char* valueName, int32_t index) override;
    void OnStringEntry(const char* path, int type, const char* text, int32_t index) override;

    /// Announces path (with "/" appended) to the peer unless it is the directory announced last.
    void SetCurrentDirectory(const char* path);

private:
    template <class Call>
    void Broadcast(Call call);
    std::string mDirectory;
    bool mAnnounced = false;
};

/// Answers reports on a session: each announces its directory, then sends the entry.
class SessionTweakInterface : public TweakInterface
{
public:
    explicit SessionTweakInterface(Session& session) : mSession(session) {}
    void ReportDirectory(const char* path, const char* name) override;
    void ReportBoolList(const char* path, const char* name, int count, BoolEnumerate get, const void* user) override;
    void ReportBoolListWithRange(const char* path, const char* name, bool min, bool max, int count, BoolEnumerate get,
                                 const void* user) override;
    void ReportBool(const char* path, const char* name, bool value, int index) override;
    void ReportBoolWithRange(const char* path, const char* name, bool min, bool max, bool value, int index) override;
    void ReportFloatList(const char* path, const char* name, int count, FloatEnumerate get, const void* user) override;
    void ReportFloatListWithRange(const char* path, const char* name, float min, float max, int count,
                                  FloatEnumerate get, const void* user) override;
    void ReportFloat(const char* path, const char* name, float value, int index) override;
    void ReportFloatWithRange(const char* path, const char* name, float min, float max, float value,
                              int index) override;
    void ReportIntList(const char* path, const char* name, int count, IntEnumerate get, const void* user) override;
    void ReportIntListWithRange(const char* path, const char* name, int32_t min, int32_t max, int count,
                                IntEnumerate get, const void* user) override;
    void ReportInt(const char* path, const char* name, int32_t value, int index) override;
    void ReportIntWithRange(const char* path, const char* name, int32_t min, int32_t max, int32_t value,
                            int index) override;
    void ReportEnumList(const char* path, const char* name, int count, TextEnumerate get, const void* user) override;
    void ReportEnum(const char* path, const char* name, const char* valueName, int index) override;
    void ReportEnumListWithNames(const char* path, const char* name, TextEnumerate names, const void* namesUser,
                                 int count, TextEnumerate values, const void* valuesUser) override;
    void ReportEnumWithNames(const char* path, const char* name, TextEnumerate names, const void* namesUser,
                             const char* valueName, int index) override;
    void ReportStringList(const char* path, const char* name, int count, TextEnumerate get, const void* user) override;
    void ReportString(const char* path, const char* name, const char* text, int index) override;

private:
    Session& At(const char* path);
    Session& mSession;
};

/// Applies a tuning file to every registered tweak system, as if its entries came over the network.
class Loader : public NFile::Loader
{
public:
    using NFile::Loader::Loader;
    void OnSection(const char* path) override;
    void OnInt(const char* name, int32_t value, bool hasRange, int32_t min, int32_t max) override;
    void OnIntList(const char* name, int count, const int32_t* values, bool hasRange, int32_t min,
                   int32_t max) override;
    void OnFloat(const char* name, float value, bool hasRange, float min, float max) override;
    void OnFloatList(const char* name, int count, const float* values, bool hasRange, float min, float max) override;
    void OnString(const char* name, const char* text) override;
    void OnBool(const char* name, bool value) override;

private:
    std::string Path(const char* name) const;
    template <class T>
    void SendList(const std::string& path, int type, int count, const T* values, bool hasRange, T min, T max);
    std::string mSection;
};

/// Listens with sessionCount sessions on port (0: the system picks one; see Port). With startThread,
/// a service thread polls; otherwise the owner calls Poll. Returns the server's start result.
int Start(int sessionCount, bool startThread, int port, uint32_t address = 0);
void Poll(int seconds, bool wait);
int Port();
void Shutdown();
/// Parse result of an NServer::Loader over path.
int LoadFile(const char* path);
/// Held by the service thread around each poll; others hold it while they touch tweak values.
std::mutex& ServiceLock();

} // namespace NServer
