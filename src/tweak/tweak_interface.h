#pragma once
// The reply channel through which tweak systems describe their entries, and the receiver of remote
// requests. The tweak tree implements a TweakSystem; the remote service drives it.
#include <cstdint>
#include <string>

namespace NServer
{

/// Element getters of the list reports: fill out with element index and return true, or return false
/// past the end.
using BoolEnumerate = bool (*)(const void* user, int index, bool& out);
using IntEnumerate = bool (*)(const void* user, int index, int32_t& out);
using FloatEnumerate = bool (*)(const void* user, int index, float& out);
using TextEnumerate = bool (*)(const void* user, int index, std::string& out);

/// Receives the reports of one request. path is the directory of the entry, name its own name.
class TweakInterface
{
public:
    virtual ~TweakInterface() = default;
    virtual void ReportDirectory(const char* path, const char* name) = 0;
    virtual void ReportBoolList(const char* path, const char* name, int count, BoolEnumerate get, const void* user) = 0;
    virtual void ReportBoolListWithRange(const char* path, const char* name, bool min, bool max, int count,
                                         BoolEnumerate get, const void* user) = 0;
    virtual void ReportBool(const char* path, const char* name, bool value, int index) = 0;
    virtual void ReportBoolWithRange(const char* path, const char* name, bool min, bool max, bool value, int index) = 0;
    virtual void ReportFloatList(const char* path, const char* name, int count, FloatEnumerate get,
                                 const void* user) = 0;
    virtual void ReportFloatListWithRange(const char* path, const char* name, float min, float max, int count,
                                          FloatEnumerate get, const void* user) = 0;
    virtual void ReportFloat(const char* path, const char* name, float value, int index) = 0;
    virtual void ReportFloatWithRange(const char* path, const char* name, float min, float max, float value,
                                      int index) = 0;
    virtual void ReportIntList(const char* path, const char* name, int count, IntEnumerate get, const void* user) = 0;
    virtual void ReportIntListWithRange(const char* path, const char* name, int32_t min, int32_t max, int count,
                                        IntEnumerate get, const void* user) = 0;
    virtual void ReportInt(const char* path, const char* name, int32_t value, int index) = 0;
    virtual void ReportIntWithRange(const char* path, const char* name, int32_t min, int32_t max, int32_t value,
                                    int index) = 0;
    virtual void ReportEnumList(const char* path, const char* name, int count, TextEnumerate get, const void* user) = 0;
    virtual void ReportEnum(const char* path, const char* name, const char* valueName, int index) = 0;
    virtual void ReportEnumListWithNames(const char* path, const char* name, TextEnumerate names, const void* namesUser,
                                         int count, TextEnumerate values, const void* valuesUser) = 0;
    virtual void ReportEnumWithNames(const char* path, const char* name, TextEnumerate names, const void* namesUser,
                                     const char* valueName, int index) = 0;
    virtual void ReportStringList(const char* path, const char* name, int count, TextEnumerate get,
                                  const void* user) = 0;
    virtual void ReportString(const char* path, const char* name, const char* text, int index) = 0;
};

/// A TweakInterface that discards every report.
class NullTweakInterface : public TweakInterface
{
public:
    void ReportDirectory(const char*, const char*) override {}
    void ReportBoolList(const char*, const char*, int, BoolEnumerate, const void*) override {}
    void ReportBoolListWithRange(const char*, const char*, bool, bool, int, BoolEnumerate, const void*) override {}
    void ReportBool(const char*, const char*, bool, int) override {}
    void ReportBoolWithRange(const char*, const char*, bool, bool, bool, int) override {}
    void ReportFloatList(const char*, const char*, int, FloatEnumerate, const void*) override {}
    void ReportFloatListWithRange(const char*, const char*, float, float, int, FloatEnumerate, const void*) override {}
    void ReportFloat(const char*, const char*, float, int) override {}
    void ReportFloatWithRange(const char*, const char*, float, float, float, int) override {}
    void ReportIntList(const char*, const char*, int, IntEnumerate, const void*) override {}
    void ReportIntListWithRange(const char*, const char*, int32_t, int32_t, int, IntEnumerate, const void*) override {}
    void ReportInt(const char*, const char*, int32_t, int) override {}
    void ReportIntWithRange(const char*, const char*, int32_t, int32_t, int32_t, int) override {}
    void ReportEnumList(const char*, const char*, int, TextEnumerate, const void*) override {}
    void ReportEnum(const char*, const char*, const char*, int) override {}
    void ReportEnumListWithNames(const char*, const char*, TextEnumerate, const void*, int, TextEnumerate,
                                 const void*) override
    {
    }
    void ReportEnumWithNames(const char*, const char*, TextEnumerate, const void*, const char*, int) override {}
    void ReportStringList(const char*, const char*, int, TextEnumerate, const void*) override {}
    void ReportString(const char*, const char*, const char*, int) override {}
};

/// Entry type codes of the remote protocol: a kind, plus kTypeList or kTypeElement.
enum class eEntryKind : uint8_t
{
    Directory = 1,
    Bool = 2,
    Float = 3,
    Int = 4,
    String = 5,
    Enum = 6,
};
inline constexpr int kTypeList = 0x10;
inline constexpr int kTypeElement = 0x20;

/// A receiver of remote requests; every operation does nothing in the base.
class TweakSystem
{
public:
    virtual ~TweakSystem() = default;
    virtual void List(TweakInterface& /*reply*/, const char* /*path*/) {}
    virtual void SetListLength(TweakInterface& /*reply*/, const char* /*path*/, int /*count*/) {}
    virtual void AddDirectory(TweakInterface& /*reply*/, const char* /*path*/) {}
    virtual void SetInt(TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, int32_t /*value*/, int /*index*/)
    {
    }
    virtual void SetIntRange(TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, int32_t /*min*/,
                             int32_t /*max*/)
    {
    }
    virtual void SetFloat(TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, float /*value*/, int /*index*/)
    {
    }
    virtual void SetFloatRange(TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, float /*min*/,
                               float /*max*/)
    {
    }
    virtual void SetBool(TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, bool /*value*/, int /*index*/)
    {
    }
    virtual void BeginEnumNames(TweakInterface& /*reply*/, const char* /*path*/, int /*type*/) {}
    virtual void AddEnumName(TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, const char* /*name*/,
                             int /*number*/)
    {
    }
    virtual void SetEnum(TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, const char* /*valueName*/,
                         int /*index*/)
    {
    }
    virtual void SetString(TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, const char* /*text*/,
                           int /*index*/)
    {
    }
};

/// The process-wide registry of tweak systems (at most kMaxTweakSystems).
inline constexpr int kMaxTweakSystems = 12;
bool AddTweakSystem(TweakSystem* system);
void RemoveTweakSystem(TweakSystem* system);
int TweakSystemCount();
TweakSystem* TweakSystemAt(int index);

} // namespace NServer
