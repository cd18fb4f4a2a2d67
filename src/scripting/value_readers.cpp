#include "scripting/value_readers.h"

#include "tweak/tweak_text.h"

#include <cstring>
#include <set>
#include <string>

namespace Scripting
{
namespace
{

constexpr size_t kEnumTextBytes = 80;

InternFunction gIntern = nullptr;

const char* InternLocally(const char* text)
{
    static auto* pool = new std::set<std::string, std::less<>>;
    return pool->emplace(text).first->c_str();
}

} // namespace

Spaghetto::Spaghetto() : mText(Intern("")) {}

void SetStringPool(InternFunction intern)
{
    gIntern = intern;
}

const char* Intern(const char* text)
{
    return gIntern ? gIntern(text) : InternLocally(text);
}

int32_t ReadInt(const LuaObject* object)
{
    return object ? object->ToInt() : 0;
}

double ReadDouble(const LuaObject* object)
{
    return object ? object->ToNumber() : 0.0;
}

float ReadFloat(const LuaObject* object)
{
    return static_cast<float>(ReadDouble(object));
}

bool ReadBool(const LuaObject* object)
{
    return object && object->ToBool();
}

const char* ReadString(const LuaObject* object)
{
    return object ? object->ToString() : "";
}

char ReadChar(const LuaObject* object)
{
    return ReadString(object)[0];
}

unsigned char ReadUChar(const LuaObject* object)
{
    return static_cast<unsigned char>(ReadInt(object) & 0xFF);
}

Spaghetto ReadSpaghetto(const LuaObject* object)
{
    return Spaghetto(Intern(ReadString(object)));
}

int32_t ReadEnumByName(const LuaObject* object, std::initializer_list<const char*> names, int32_t fallback)
{
    size_t length = 0;
    const char* text = object ? object->ToString(&length) : "";
    if (length >= kEnumTextBytes)
        return fallback;
    int32_t index = 0;
    for (const char* name : names)
    {
        if (std::strcmp(text, name) == 0)
            return index;
        ++index;
    }
    return fallback;
}

int32_t ReadEnumByName(const LuaObject* object, int count, const char* (*name)(int), int32_t fallback)
{
    size_t length = 0;
    const char* text = object ? object->ToString(&length) : "";
    if (length >= kEnumTextBytes)
        return fallback;
    for (int i = 0; i < count; ++i)
        if (const char* candidate = name(i); candidate && std::strcmp(text, candidate) == 0)
            return i;
    return fallback;
}

int32_t ReadDifficulty(const LuaObject* object)
{
    return ReadEnumByName(object, {"off", "easy", "normal", "hard", "legend"}, 2);
}

int32_t ReadTrackEffect(const LuaObject* object)
{
    return ReadEnumByName(object,
                          {"none", "mirror_track", "reverse_track", "toon", "wireframe", "grow_color", "sketch",
                           "brring_a_ding_ding", "emboss", "kill_color", "turbo", "pop_video", "mosaic", "edged",
                           "kaleidoscope"},
                          0);
}

} // namespace Scripting
